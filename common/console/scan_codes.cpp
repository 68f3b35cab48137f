/*
 * Names become keys by a scan of kNamedKeys, and plain keys become their modified forms by a scan
 * of kKeyForms; AltOf and FunctionKey only prepare the input for these scans.
 */
#include "common/console/scan_codes.h"

#include <string>

namespace vtl::con {
namespace {

char Small(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Small(a[i]) != Small(b[i])) return false;
    return true;
}

}  // namespace

std::optional<Key> KeyNamed(std::string_view name) {
    for (const NamedKey& k : kNamedKeys)
        if (SameName(name, k.name)) return k.key;
    return std::nullopt;
}

std::optional<Key> AltOf(char c) {
    // No terminator is stored, so the length must come from sizeof; 'X' makes "A-X", which matches
    // "A-x" and gives Ext(45).
    const char name[] = {'A', '-', c};
    return KeyNamed(std::string_view(name, sizeof name));
}

Key WithModifier(Key plain, Modifier modifier) {
    for (const KeyForms& f : kKeyForms) {
        if (f.plain != plain) continue;
        switch (modifier) {
            case Modifier::kShift:
                return f.shift;
            case Modifier::kCtrl:
                return f.ctrl;
            case Modifier::kAlt:
                return f.alt;
            // Leaves only the switch; the scan finds no further match and plain is returned.
            case Modifier::kNone:
                break;
        }
    }
    return plain;
}

static_assert(kKeyForms[0].plain == keys::kF1 && kKeyForms[11].plain == keys::kF12,
              "the function keys lead the forms, in order");

Key FunctionKey(int n, Modifier modifier) {
    // Needs n in 1..12: 11 with kCtrl reads row 10, Ext(133), and gives Ext(137).
    return WithModifier(kKeyForms[static_cast<std::size_t>(n - 1)].plain, modifier);
}

}  // namespace vtl::con
