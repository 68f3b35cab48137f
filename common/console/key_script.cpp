#include "common/console/key_script.h"

#include <charconv>

#include "common/console/cp437.h"
#include "common/console/scan_codes.h"

namespace vtl::con {
namespace {

// The key of a name between angle brackets: the table's names, "lt" for
// '<' and "#n" for the character with code n.
std::optional<Key> KeyOfName(std::string_view name) {
    if (auto key = KeyNamed(name)) return key;
    if (name == "lt" || name == "LT" || name == "Lt" || name == "lT") return Key::Character('<');
    if (name.size() > 1 && name[0] == '#') {
        int n = 0;
        auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        if (ec == std::errc() && end == name.data() + name.size() && n >= 0 && n <= 255)
            return Key::Character(n);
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
            return ScriptKey{Key::Character('<'), at + 1};
        }
        auto [code, len] = DecodeUtf8(script, at);
        at += len;
        int cp = UnicodeToCp437(code);
        if (cp >= 0) return ScriptKey{Key::Character(cp), at};
    }
    return std::nullopt;
}

}  // namespace vtl::con
