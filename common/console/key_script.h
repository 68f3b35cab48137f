// The key script of a headless run (VTL_KEYS): UTF-8 text in which a
// character stands for its CP437 code, line ends are ignored and names in
// angle brackets stand for the other keys: <Enter> <Esc> <Tab> <S-Tab> <BS>
// <F1>..<F10> <S-F1>..<S-F10> <C-F1>..<C-F10> <A-F1>..<A-F10> <Home> <Up>
// <PgUp> <Left> <Right> <End> <Down> <PgDn> <Ins> <Del> <A-a>..<A-z> and
// every other name of the key table (scan_codes.h), <lt> for a literal '<'
// and <#n> for the character with code n (0..255). Names are matched
// ignoring case. A '<' that opens no known name is itself.
// A character the code page lacks is left out.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "common/console/pc_key.h"

namespace vtl::con {

struct ScriptKey {
    Key key;
    std::size_t next;  // byte offset of the key after it
};

// The key that starts at or after byte `offset`; nothing when the script is
// used up.
std::optional<ScriptKey> NextScriptKey(std::string_view script, std::size_t offset);

}  // namespace vtl::con
