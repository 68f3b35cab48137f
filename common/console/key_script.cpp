#include "common/console/key_script.h"

#include <array>
#include <cctype>
#include <charconv>

#include "common/console/cp437.h"

namespace vtl::con {
namespace {

struct NamedKey {
    std::string_view name;
    int scan;  // the extended code after 0; negative: the ordinary code, negated
};

constexpr NamedKey kNamed[] = {
    {"Enter", -13}, {"Esc", -27}, {"Tab", -9},  {"BS", -8},   {"lt", -'<'},  {"S-Tab", 15},
    {"Home", 71},   {"Up", 72},   {"PgUp", 73}, {"Left", 75}, {"Right", 77}, {"End", 79},
    {"Down", 80},   {"PgDn", 81}, {"Ins", 82},  {"Del", 83},
};

// Alt+letter scan codes, a to z.
constexpr std::array<int, 26> kAltLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string Extended(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}

// A number 1..10 after a function key's prefix ("F", "S-F", ...).
std::optional<int> FunctionNumber(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || !SameName(name.substr(0, prefix.size()), prefix))
        return std::nullopt;
    std::string_view digits = name.substr(prefix.size());
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > 10)
        return std::nullopt;
    return n;
}

std::optional<std::string> KeyOfName(std::string_view name) {
    for (const NamedKey& k : kNamed) {
        if (!SameName(name, k.name)) continue;
        return k.scan < 0 ? std::string(1, static_cast<char>(-k.scan)) : Extended(k.scan);
    }
    struct FunctionRow {
        std::string_view prefix;
        int firstScan;
    };
    for (FunctionRow row : {FunctionRow{"F", 59}, FunctionRow{"S-F", 84}, FunctionRow{"C-F", 94},
                            FunctionRow{"A-F", 104}}) {
        if (auto n = FunctionNumber(name, row.prefix)) return Extended(row.firstScan + *n - 1);
    }
    if (name.size() == 3 && SameName(name.substr(0, 2), "A-") &&
        std::isalpha(static_cast<unsigned char>(name[2]))) {
        return Extended(kAltLetters[std::tolower(static_cast<unsigned char>(name[2])) - 'a']);
    }
    if (name.size() > 1 && name[0] == '#') {
        int n = 0;
        auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        if (ec == std::errc() && end == name.data() + name.size() && n >= 0 && n <= 255)
            return std::string(1, static_cast<char>(n));
    }
    return std::nullopt;
}

// One UTF-8 character at `at`: its code point and length; a stray byte
// counts as a character of one byte that the code page lacks.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view s, std::size_t at) {
    unsigned char b = static_cast<unsigned char>(s[at]);
    std::size_t len = b < 0x80         ? 1
                      : (b >> 5) == 6  ? 2
                      : (b >> 4) == 14 ? 3
                      : (b >> 3) == 30 ? 4
                                       : 0;
    if (len == 0 || at + len > s.size()) return {0xFFFD, 1};
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t i = 1; i < len; ++i) {
        unsigned char cont = static_cast<unsigned char>(s[at + i]);
        if ((cont >> 6) != 2) return {0xFFFD, 1};
        c = (c << 6) | (cont & 0x3F);
    }
    return {c, len};
}

}  // namespace

std::optional<ScriptKey> NextScriptKey(std::string_view script, std::size_t offset) {
    std::size_t at = offset;
    while (at < script.size()) {
        char ch = script[at];
        if (ch == '\r' || ch == '\n') {
            ++at;
            continue;
        }
        if (ch == '<') {
            std::size_t close = script.find('>', at + 1);
            if (close != std::string_view::npos) {
                if (auto key = KeyOfName(script.substr(at + 1, close - at - 1)))
                    return ScriptKey{*key, close + 1};
            }
            return ScriptKey{"<", at + 1};
        }
        auto [code, len] = DecodeUtf8(script, at);
        at += len;
        int cp = UnicodeToCp437(code);
        if (cp >= 0) return ScriptKey{std::string(1, static_cast<char>(cp)), at};
    }
    return std::nullopt;
}

}  // namespace vtl::con
