// A DOS name of up to 12 bytes packed into two integers, so that names
// compare, sort and hash as numbers: the bytes stand big-endian and
// zero-padded, so the numbers order as the names do byte by byte (no name
// holds a zero byte, and a shorter name sorts before its longer forms).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace vtl::dos::detail {

struct PackedName {
    std::uint64_t high = 0;  // bytes 0-7
    std::uint64_t low = 0;   // bytes 8-11, in the top half

    static constexpr std::size_t kWidth = 12;

    // `name` must hold at most kWidth bytes.
    static PackedName Of(std::string_view name) {
        unsigned char bytes[16] = {};
        std::memcpy(bytes, name.data(), name.size() < kWidth ? name.size() : kWidth);
        PackedName p;
        for (int i = 0; i < 8; ++i) p.high = p.high << 8 | bytes[i];
        for (int i = 8; i < 16; ++i) p.low = p.low << 8 | bytes[i];
        return p;
    }

    std::size_t Length() const {
        std::size_t n = 0;
        for (int i = 0; i < 8 && (high >> (56 - 8 * i) & 0xFF) != 0; ++i) ++n;
        if (n < 8) return n;
        for (int i = 0; i < 4 && (low >> (56 - 8 * i) & 0xFF) != 0; ++i) ++n;
        return n;
    }

    // The name's bytes into `out` (kWidth bytes of room); returns how many.
    std::size_t CopyTo(char* out) const {
        std::size_t n = Length();
        for (std::size_t i = 0; i < n; ++i) {
            std::uint64_t word = i < 8 ? high : low;
            out[i] = static_cast<char>(word >> (56 - 8 * (i % 8)) & 0xFF);
        }
        return n;
    }

    std::string Text() const {
        char out[kWidth];
        return std::string(out, CopyTo(out));
    }

    bool Empty() const { return high == 0 && low == 0; }
    friend bool operator==(const PackedName& a, const PackedName& b) {
        return a.high == b.high && a.low == b.low;
    }
    friend bool operator<(const PackedName& a, const PackedName& b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    }
    std::uint64_t Hash() const {
        std::uint64_t h = high * 0x9E3779B97F4A7C15ull ^ (low + 0x632BE59BD9B4E019ull);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 32);
    }
};

// Numbers (an entry's position) in an open table, found by the packed name
// each stands for in `names`: four bytes a slot, no allocation per name.
// A number must have its name in `names` before it is put in.
class PackedNameTable {
  public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    PackedNameTable(const std::vector<PackedName>& names, std::size_t expected) : names_(names) {
        Grow(expected);
    }

    // The number held for `name`, or kNone.
    std::uint32_t Find(const PackedName& name) const {
        for (std::size_t at = name.Hash() & mask_;; at = (at + 1) & mask_) {
            const std::uint32_t v = slots_[at];
            if (v == kNone || names_[v] == name) return v;
        }
    }
    bool Holds(const PackedName& name) const { return Find(name) != kNone; }

    // Holds `value` unless a number of its name is held already; returns
    // the number held.
    std::uint32_t Insert(std::uint32_t value) {
        std::uint32_t& slot = SlotOf(names_[value]);
        if (slot != kNone) return slot;
        slot = value;
        if (++count_ * 4 > slots_.size() * 3) Grow(count_ + 1);
        return value;
    }
    // Holds `value` in place of any number held for its name.
    void Set(std::uint32_t value) {
        std::uint32_t& slot = SlotOf(names_[value]);
        const bool fresh = slot == kNone;
        slot = value;
        if (fresh && ++count_ * 4 > slots_.size() * 3) Grow(count_ + 1);
    }

  private:
    std::uint32_t& SlotOf(const PackedName& name) {
        for (std::size_t at = name.Hash() & mask_;; at = (at + 1) & mask_) {
            std::uint32_t& v = slots_[at];
            if (v == kNone || names_[v] == name) return v;
        }
    }

    // Room for `wanted` numbers at most three quarters full.
    void Grow(std::size_t wanted) {
        std::size_t size = 16;
        while (size * 3 < wanted * 4) size *= 2;
        if (size <= slots_.size()) return;
        std::vector<std::uint32_t> old = std::move(slots_);
        slots_.assign(size, kNone);
        mask_ = size - 1;
        for (std::uint32_t v : old) {
            if (v != kNone) SlotOf(names_[v]) = v;
        }
    }

    const std::vector<PackedName>& names_;
    std::vector<std::uint32_t> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

}  // namespace vtl::dos::detail
