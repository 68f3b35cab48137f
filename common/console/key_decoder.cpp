#include "common/console/key_decoder.h"

#include <array>
#include <cstdlib>
#include <optional>

#include "common/console/scan_codes.h"

namespace vtl::con {
namespace {

constexpr char kEsc = 27;

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl); where several
// are held the PC reports Ctrl before Alt before Shift.
Modifier FromParameter(int m) {
    if (m < 2) return Modifier::kNone;
    int bits = m - 1;
    if (bits & 4) return Modifier::kCtrl;
    if (bits & 2) return Modifier::kAlt;
    if (bits & 1) return Modifier::kShift;
    return Modifier::kNone;
}

// The final byte of CSI and SS3 for the cursor keys and F1..F4.
struct FinalKey {
    char final;
    Key key;
};
constexpr FinalKey kFinals[] = {
    {'A', keys::kUp},   {'B', keys::kDown}, {'C', keys::kRight}, {'D', keys::kLeft},
    {'H', keys::kHome}, {'F', keys::kEnd},  {'P', keys::kF1},    {'Q', keys::kF2},
    {'R', keys::kF3},   {'S', keys::kF4},
};

// The numbers of CSI n ~ (VT220, xterm, rxvt, the Linux console).
struct NumberedKey {
    int number;
    Key key;
};
constexpr NumberedKey kNumbered[] = {
    {1, keys::kHome},    {2, keys::kIns},     {3, keys::kDel},     {4, keys::kEnd},
    {5, keys::kPgUp},    {6, keys::kPgDn},    {7, keys::kHome},    {8, keys::kEnd},
    {11, keys::kF1},     {12, keys::kF2},     {13, keys::kF3},     {14, keys::kF4},
    {15, keys::Ext(63)}, {17, keys::Ext(64)}, {18, keys::Ext(65)}, {19, keys::Ext(66)},
    {20, keys::Ext(67)}, {21, keys::kF10},    {23, keys::kF11},    {24, keys::kF12},
};
// The Linux console and rxvt send Shift+F3..F10 as 25..34 (their Shift+F1
// and F2 are the same bytes as F11 and F12); Ctrl with it stays Ctrl.
constexpr NumberedKey kShiftedNumbered[] = {
    {25, keys::kF3},     {26, keys::kF4},     {28, keys::Ext(63)}, {29, keys::Ext(64)},
    {31, keys::Ext(65)}, {32, keys::Ext(66)}, {33, keys::Ext(67)}, {34, keys::kF10},
};

Key LetterFinal(char final, Modifier modifier) {
    for (const FinalKey& f : kFinals)
        if (f.final == final) return WithModifier(f.key, modifier);
    return {};
}

Key TildeKey(int n, Modifier modifier) {
    for (const NumberedKey& k : kNumbered)
        if (k.number == n) return WithModifier(k.key, modifier);
    for (const NumberedKey& k : kShiftedNumbered) {
        if (k.number == n)
            return WithModifier(k.key,
                                modifier == Modifier::kCtrl ? Modifier::kCtrl : Modifier::kShift);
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

// The key of a complete CSI sequence, none when it is none of ours.
Key CsiKey(std::string_view parameters, char final) {
    std::vector<int> p = Parameters(parameters);
    int first = p.empty() ? 0 : p[0];
    Modifier modifier = p.size() >= 2 ? FromParameter(p[1]) : Modifier::kNone;
    if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > '9')) {
        return {};  // private forms (mouse reports and the like)
    }
    switch (final) {
        case 'Z':
            return keys::kShiftTab;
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

Key AltKey(unsigned char c) {
    return AltOf(static_cast<char>(c)).value_or(Key{});
}

bool IsPlainFunctionKey(Key key) {
    for (int n = 1; n <= 12; ++n)
        if (key == FunctionKey(n, Modifier::kNone)) return true;
    return false;
}

// The outcome of reading an escape sequence from the front of the buffer.
struct Escape {
    bool complete = false;
    std::size_t length = 0;
    Key key;  // none with complete: swallowed
};

Escape Incomplete() {
    return {};
}
Escape Done(std::size_t length, Key key) {
    return {true, length, key};
}
Escape LoneEsc() {
    return Done(1, keys::kEsc);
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
            return Done(inner.length + 1, WithModifier(inner.key, Modifier::kAlt));
        }
        return LoneEsc();
    }
    if (c == '[') {
        if (b.size() < 3) return timedOut ? LoneEsc() : Incomplete();
        if (b[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
            if (b.size() < 4) return timedOut ? Done(3, {}) : Incomplete();
            char final = b[3];
            if (final >= 'A' && final <= 'E')
                return Done(4, FunctionKey(final - 'A' + 1, Modifier::kNone));
            return Done(4, {});
        }
        return ControlSequence(b, 2, timedOut, false);
    }
    if (c == 'O') {
        if (b.size() < 3) return timedOut ? Done(2, AltKey('o')) : Incomplete();
        return ControlSequence(b, 2, timedOut, true);
    }
    if (Key alt = AltKey(c); !alt.None()) return Done(2, alt);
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

KeyDecoder::KeyDecoder(std::vector<KeyString> terminalKeys, const std::string& charset)
    : terminalKeys_(std::move(terminalKeys)), characters_(charset) {
    std::erase_if(terminalKeys_, [](const KeyString& k) { return k.sequence.empty(); });
}

void KeyDecoder::Feed(std::string_view bytes) {
    buffer_.append(bytes);
}

Key KeyDecoder::Next(bool timedOut) {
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
            if (e.key.None()) continue;  // a sequence of no key: swallowed whole
            return e.key;
        }
        if (c < 0x80) {
            buffer_.erase(0, 1);
            switch (c) {
                case 127:
                case 8:
                    return keys::kBackspace;
                case 10:
                case 13:
                    return keys::kEnter;
                case 0:
                    return keys::kCtrlAt;
                default:
                    return Key::Character(c);
            }
        }
        TypedCharacters::Character typed = characters_.Take(b, timedOut);
        if (typed.length == 0) return {};  // the rest is on its way
        buffer_.erase(0, typed.length);
        if (typed.code < 0) return keys::kNoPcKey;
        return Key::Character(typed.code);
    }
    return {};
}

}  // namespace vtl::con
