#include "common/console/key_decoder.h"

#include <array>
#include <cstdlib>
#include <optional>

#include "common/console/scan_codes.h"

namespace vtl::con {
namespace {

constexpr char kEsc = 27;

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
Modifier FromParameter(int m) {
    if (m < 2) return Modifier::kNone;
    int bits = m - 1;
    if (bits & 4) return Modifier::kCtrl;
    if (bits & 2) return Modifier::kAlt;
    if (bits & 1) return Modifier::kShift;
    return Modifier::kNone;
}

}  // namespace

std::string FunctionKey(int n, Modifier modifier) {
    if (n >= 11) {
        int i = n - 11;
        switch (modifier) {
            case Modifier::kShift:
                return ExtendedKey(scan::kShiftF11 + i);
            case Modifier::kCtrl:
                return ExtendedKey(scan::kCtrlF11 + i);
            case Modifier::kAlt:
                return ExtendedKey(scan::kAltF11 + i);
            case Modifier::kNone:
                return ExtendedKey(scan::kF11 + i);
        }
    }
    int i = n - 1;
    switch (modifier) {
        case Modifier::kShift:
            return ExtendedKey(scan::kShiftF1 + i);
        case Modifier::kCtrl:
            return ExtendedKey(scan::kCtrlF1 + i);
        case Modifier::kAlt:
            return ExtendedKey(scan::kAltF1 + i);
        case Modifier::kNone:
            break;
    }
    return ExtendedKey(scan::kF1 + i);
}

namespace {

// A cursor or editing key; Ctrl gives the PC's Ctrl codes where it has them,
// other modifiers leave the key as it is.
std::string EditingKey(int plain, Modifier modifier) {
    if (modifier == Modifier::kCtrl) {
        switch (plain) {
            case scan::kLeft:
                return ExtendedKey(scan::kCtrlLeft);
            case scan::kRight:
                return ExtendedKey(scan::kCtrlRight);
            case scan::kHome:
                return ExtendedKey(scan::kCtrlHome);
            case scan::kEnd:
                return ExtendedKey(scan::kCtrlEnd);
            case scan::kPgUp:
                return ExtendedKey(scan::kCtrlPgUp);
            case scan::kPgDn:
                return ExtendedKey(scan::kCtrlPgDn);
            default:
                break;
        }
    }
    return ExtendedKey(plain);
}

// The key of a final byte shared by CSI and SS3: cursor keys and F1..F4.
std::string LetterFinal(char final, Modifier modifier) {
    switch (final) {
        case 'A':
            return EditingKey(scan::kUp, modifier);
        case 'B':
            return EditingKey(scan::kDown, modifier);
        case 'C':
            return EditingKey(scan::kRight, modifier);
        case 'D':
            return EditingKey(scan::kLeft, modifier);
        case 'H':
            return EditingKey(scan::kHome, modifier);
        case 'F':
            return EditingKey(scan::kEnd, modifier);
        case 'P':
            return FunctionKey(1, modifier);
        case 'Q':
            return FunctionKey(2, modifier);
        case 'R':
            return FunctionKey(3, modifier);
        case 'S':
            return FunctionKey(4, modifier);
        default:
            return {};
    }
}

// CSI n ~ of Shift+F3..F10 on the Linux console and rxvt.
constexpr std::array<int, 8> kShiftedNumbers = {25, 26, 28, 29, 31, 32, 33, 34};

// The numbered keys of CSI n ~ (VT220, xterm, rxvt, Linux console).
std::string TildeKey(int n, Modifier modifier) {
    switch (n) {
        case 1:
        case 7:
            return EditingKey(scan::kHome, modifier);
        case 2:
            return EditingKey(scan::kIns, modifier);
        case 3:
            return EditingKey(scan::kDel, modifier);
        case 4:
        case 8:
            return EditingKey(scan::kEnd, modifier);
        case 5:
            return EditingKey(scan::kPgUp, modifier);
        case 6:
            return EditingKey(scan::kPgDn, modifier);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return FunctionKey(n - 10, modifier);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return FunctionKey(n - 11, modifier);
        case 23:
        case 24:
            return FunctionKey(n - 12, modifier);
        default:
            break;
    }
    // The Linux console and rxvt send Shift+F3..F10 as 25..34 (their Shift+F1
    // and F2 are the same bytes as F11 and F12); Ctrl with it stays Ctrl.
    for (int i = 0; i < static_cast<int>(kShiftedNumbers.size()); ++i) {
        if (kShiftedNumbers[i] == n) {
            return FunctionKey(i + 3,
                               modifier == Modifier::kCtrl ? Modifier::kCtrl : Modifier::kShift);
        }
    }
    return {};
}

std::vector<int> Parameters(std::string_view text) {
    std::vector<int> values;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        int value = 0;
        for (std::size_t i = start; i < end; ++i) {
            char c = text[i];
            if (c < '0' || c > '9') break;
            value = value * 10 + (c - '0');
            if (value > 9999) value = 9999;
        }
        values.push_back(value);
        start = end + 1;
    }
    return values;
}

// The key of a complete CSI sequence, "" when it is none of ours.
std::string CsiKey(std::string_view parameters, char final) {
    std::vector<int> p = Parameters(parameters);
    int first = p.empty() ? 0 : p[0];
    Modifier modifier = p.size() >= 2 ? FromParameter(p[1]) : Modifier::kNone;
    if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > '9')) {
        return {};  // private forms (mouse reports and the like)
    }
    switch (final) {
        case 'Z':
            return ExtendedKey(scan::kShiftTab);
        case '~':
            return TildeKey(first, modifier);
        case '$':
            return TildeKey(first, Modifier::kShift);  // rxvt
        case '^':
        case '@':
            return TildeKey(first, Modifier::kCtrl);  // rxvt: Ctrl, Ctrl+Shift
        default:
            return LetterFinal(final, modifier);
    }
}

std::string AltOf(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return ExtendedKey(scan::AltLetter(c));
    if (c >= '1' && c <= '9') return ExtendedKey(scan::kAlt1 + (c - '1'));
    if (c == '0') return ExtendedKey(scan::kAlt1 + 9);
    if (c == '-') return ExtendedKey(scan::kAltMinus);
    if (c == '=') return ExtendedKey(scan::kAltEquals);
    return {};
}

bool IsPlainFunctionKey(const std::string& key) {
    if (key.size() != 2 || key[0] != 0) return false;
    int code = static_cast<unsigned char>(key[1]);
    return (code >= scan::kF1 && code < scan::kF1 + 10) || code == scan::kF11 ||
           code == scan::kF11 + 1;
}

std::string WithAlt(const std::string& key) {
    int code = static_cast<unsigned char>(key[1]);
    if (code >= scan::kF11) return ExtendedKey(scan::kAltF11 + code - scan::kF11);
    return ExtendedKey(scan::kAltF1 + code - scan::kF1);
}

// The outcome of reading an escape sequence from the front of the buffer.
struct Escape {
    bool complete = false;
    std::size_t length = 0;
    std::string key;  // "" with complete: swallowed
};

Escape Incomplete() {
    return {};
}
Escape Done(std::size_t length, std::string key) {
    return {true, length, std::move(key)};
}
Escape LoneEsc() {
    return Done(1, std::string(1, kEsc));
}

bool IsDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Parameters and intermediates, then the final byte, from `start`.
Escape ControlSequence(std::string_view b, std::size_t start, bool timedOut, bool ss3) {
    std::size_t i = start;
    while (i < b.size() && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
    std::size_t parametersEnd = i;
    // rxvt ends its shifted keys with "$", which is an intermediate byte in
    // other sequences: after plain digits it is taken as the final byte.
    if (!ss3 && i < b.size() && b[i] == '$' && i > start && IsDigits(b.substr(start, i - start))) {
        return Done(i + 1, CsiKey(b.substr(start, i - start), '$'));
    }
    while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2F) ++i;
    if (i >= b.size()) return timedOut ? Done(b.size(), {}) : Incomplete();
    unsigned char final = b[i];
    if (final < 0x40 || final > 0x7E) return Done(i, {});  // broken off: drop what came
    std::string_view parameters = b.substr(start, parametersEnd - start);
    if (ss3) {
        // SS3 may carry a modifier as its only parameter (ESC O 2 P).
        std::vector<int> p = Parameters(parameters);
        Modifier modifier = parameters.empty() ? Modifier::kNone : FromParameter(p.back());
        return Done(i + 1, LetterFinal(static_cast<char>(final), modifier));
    }
    if (parametersEnd != i) return Done(i + 1, {});  // intermediates: not a key
    return Done(i + 1, CsiKey(parameters, static_cast<char>(final)));
}

Escape ReadEscape(std::string_view b, bool timedOut) {
    if (b.size() < 2) return timedOut ? LoneEsc() : Incomplete();
    unsigned char c = b[1];
    if (c == kEsc) {
        // Esc before a function key's sequence is Alt (meta sends Esc);
        // otherwise the first Esc is a key of its own.
        Escape inner = ReadEscape(b.substr(1), timedOut);
        if (!inner.complete) return Incomplete();
        if (inner.length > 1 && IsPlainFunctionKey(inner.key)) {
            return Done(inner.length + 1, WithAlt(inner.key));
        }
        return LoneEsc();
    }
    if (c == '[') {
        if (b.size() < 3) return timedOut ? LoneEsc() : Incomplete();
        if (b[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
            if (b.size() < 4) return timedOut ? Done(3, {}) : Incomplete();
            char final = b[3];
            if (final >= 'A' && final <= 'E') return Done(4, FunctionKey(final - 'A' + 1, {}));
            return Done(4, {});
        }
        return ControlSequence(b, 2, timedOut, false);
    }
    if (c == 'O') {
        if (b.size() < 3) return timedOut ? Done(2, AltOf('o')) : Incomplete();
        return ControlSequence(b, 2, timedOut, true);
    }
    std::string alt = AltOf(c);
    if (!alt.empty()) return Done(2, alt);
    return LoneEsc();  // Esc, then the character as a key of its own
}

}  // namespace

int EscapeDelayMs(const char* setting) {
    if (setting == nullptr || *setting == '\0') return kEscapeDelayMs;
    char* end = nullptr;
    long ms = std::strtol(setting, &end, 10);
    if (*end != '\0' || ms < 0 || ms > 10000) return kEscapeDelayMs;
    return static_cast<int>(ms);
}

std::string ExtendedKey(int scan) {
    return std::string{'\0', static_cast<char>(scan)};
}

std::string UnknownKey() {
    return ExtendedKey(scan::kNoPcKey);
}

KeyDecoder::KeyDecoder(std::vector<KeyString> terminalKeys, const std::string& charset)
    : terminalKeys_(std::move(terminalKeys)), characters_(charset) {
    std::erase_if(terminalKeys_, [](const KeyString& k) { return k.sequence.empty(); });
}

void KeyDecoder::Feed(std::string_view bytes) {
    buffer_.append(bytes);
}

std::string KeyDecoder::Next(bool timedOut) {
    while (!buffer_.empty()) {
        std::string_view b = buffer_;
        // The terminal's own description first.
        bool prefix = false;
        for (const KeyString& k : terminalKeys_) {
            if (b.starts_with(k.sequence)) {
                buffer_.erase(0, k.sequence.size());
                return k.key;
            }
            if (k.sequence.starts_with(b)) prefix = true;
        }
        if (prefix && !timedOut) return {};

        unsigned char c = b[0];
        if (c == kEsc) {
            Escape e = ReadEscape(b, timedOut);
            if (!e.complete) return {};
            buffer_.erase(0, e.length);
            if (e.key.empty()) continue;  // a sequence of no key: swallowed whole
            return e.key;
        }
        if (c < 0x80) {
            buffer_.erase(0, 1);
            switch (c) {
                case 127:
                case 8:
                    return std::string(1, 8);  // Backspace
                case 10:
                case 13:
                    return std::string(1, 13);  // Enter
                case 0:
                    return ExtendedKey(3);  // Ctrl+@
                default:
                    return std::string(1, static_cast<char>(c));
            }
        }
        TypedCharacters::Character typed = characters_.Take(b, timedOut);
        if (typed.length == 0) return {};  // the rest is on its way
        buffer_.erase(0, typed.length);
        if (typed.code < 0) return UnknownKey();
        return std::string(1, static_cast<char>(typed.code));
    }
    return {};
}

}  // namespace vtl::con
