// What the programs that work on a menu folder from the command line and
// answer in text (vtlcheck, vtlimport) share: the refusal of a command line,
// reading a whole input file, and the run in the folder with its error trap.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vtl::tool {

// A command line the program cannot use: `text` and the pointer to --help on
// standard error. Gives the status to end with (bad use).
int BadUse(const char* program, std::string_view text);

// The whole file `name` (standard input when `standardInput`), or nothing
// with the reason on standard error.
std::optional<std::string> ReadInput(const char* program, const std::string& name,
                                     bool standardInput = false);

// Runs `work` in `folder` (where the program is when "") and gives its
// status. The folder is entered before `work` reads the drives, so that with
// no mapping C: is the folder, as for a program started there; one that
// cannot be entered is bad use. An error code, no memory left or standard
// output that cannot be written ends the run as failed, said on standard
// error.
int RunInFolder(const char* program, const std::string& folder, const std::function<int()>& work);

}  // namespace vtl::tool
