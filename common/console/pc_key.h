// A key of the PC keyboard as a value: an ordinary key by its character
// code, an extended key (the keyboard reports it after a zero byte) by its
// scan code, or no key at all. The named keys stand in scan_codes.h.
#pragma once

#include <cstdint>
#include <string>

namespace vtl::con {

struct Key {
    enum class Kind : std::uint8_t { kNone, kCharacter, kExtended };

    Kind kind = Kind::kNone;
    int code = 0;  // 0..255

    static constexpr Key Character(int c) { return {Kind::kCharacter, c & 0xFF}; }
    static constexpr Key Extended(int scan) { return {Kind::kExtended, scan & 0xFF}; }

    constexpr bool None() const { return kind == Kind::kNone; }
    constexpr bool IsCharacter() const { return kind == Kind::kCharacter; }
    constexpr bool IsExtended() const { return kind == Kind::kExtended; }
    // A character from 32 up: what typing puts into a text.
    constexpr bool Printable() const { return IsCharacter() && code >= ' '; }
    constexpr char Char() const { return static_cast<char>(code); }

    // The bytes the PC's read key gives for it: the character, or 0 and the
    // scan code; "" for no key.
    std::string PcBytes() const {
        if (IsCharacter()) return std::string(1, static_cast<char>(code));
        if (IsExtended()) return std::string{'\0', static_cast<char>(code)};
        return {};
    }

    friend constexpr bool operator==(Key, Key) = default;
};

// An unbroken run of extended keys (F1..F10): where a key stands in it.
struct KeyRun {
    Key first;
    Key last;

    constexpr bool Holds(Key k) const {
        return k.kind == first.kind && k.code >= first.code && k.code <= last.code;
    }
    // 1 for the first key of the run.
    constexpr int NumberOf(Key k) const { return k.code - first.code + 1; }
};

}  // namespace vtl::con
