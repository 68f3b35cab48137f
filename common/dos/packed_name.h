// A DOS name of up to 12 bytes packed into two integers, so that names
// compare, sort and hash as numbers: the bytes stand big-endian and
// zero-padded, so the numbers order as the names do byte by byte (no name
// holds a zero byte, and a shorter name sorts before its longer forms).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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

}  // namespace vtl::dos::detail
