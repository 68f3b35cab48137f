// An item's parameters as the words its program gets: blanks part them,
// quotes hold words together, nothing else means anything.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vtl::menu {

// Blanks and tabs separate words. A double or single quote opens a part that
// runs to the same quote (or to the end of the text) and keeps its blanks; the
// quotes themselves go, so "" is an empty word and a"b c"d is one word. No
// other character is special: a backslash, $, * and ~ reach the program as
// they stand. A NUL ends the text, as a command tail ended at CR.
std::vector<std::string> ParameterWords(std::string_view text);

}  // namespace vtl::menu
