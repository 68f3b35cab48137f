/*
 * Each call reads one key from the script at a byte offset the caller keeps and returns the offset
 * to pass next, so nothing is remembered here between calls.
 */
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
        // The end check rejects trailing text: "#65" gives 'A', while "#6x" and "#300" give no
        // key.
        if (ec == std::errc() && end == name.data() + name.size() && n >= 0 && n <= 255)
            return Key::Character(n);
    }
    return std::nullopt;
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
            // Only the '<' is consumed, so "<foo>" yields five keys: '<', 'f', 'o', 'o', '>'.
            return ScriptKey{Key::Character('<'), at + 1};
        }
        auto [code, len] = DecodeUtf8(script, at);
        // Advancing before the code page check lets an unmapped character be skipped instead of
        // decoded again for ever.
        at += len;
        int cp = UnicodeToCp437(code);
        if (cp >= 0) return ScriptKey{Key::Character(cp), at};
    }
    // Also reached from an offset inside the script when only line ends or unmapped characters
    // remain.
    return std::nullopt;
}

}  // namespace vtl::con
