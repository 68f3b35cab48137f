// The command interpreter: exactly the forms the suite issues, run without
// any shell, so no name or path can change what runs.
//
//   "if exist X del X"     "if exist X ren X Y"     "C:" (a drive change)
//   a program name with its command tail            "" (the user's shell)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vtl::dos {

// Runs one command and waits for it. A program that cannot be found is
// reported on the screen as COMMAND.COM did ("Bad command or file name") and
// the call returns; the caller learns the outcome from the files. The empty
// command's shell is the user's: it gets the environment as the user had it
// (common/base/suite_settings.h); a named program is one of the suite's.
void RunCommand(std::string_view commandLine);

// Runs `program` (found as RunCommand finds it) with `arguments`, each one
// word to the program as it stands: no interpreter form, no expansion. Not
// found, it is reported as RunCommand reports it. For the programs of a
// user's menu, which take their parameters as separate words; they get the
// environment as the user had it, as the shell does.
void RunProgram(std::string_view program, const std::vector<std::string>& arguments);

// Runs the host program at `path` (a host path, as FindHostProgram gives
// it) as RunProgram runs one, and gives how it ended: its exit status, or
// 128 + the signal that ended it. One that cannot be started is reported as
// RunProgram reports it, and nothing comes back. The program's standard
// output goes to the descriptor `output` and its standard error to `errors`
// instead, where those are descriptors (not -1).
std::optional<int> RunHostProgram(const std::string& path,
                                  const std::vector<std::string>& arguments, int output = -1,
                                  int errors = -1);

// Replaces the running program by `program` (found as RunCommand finds it)
// with the command tail `tail`. Throws 53 when it cannot be started.
[[noreturn]] void HandOverTo(std::string_view program, std::string_view tail);

// Where a program of that name would be found, or "" (for tests and checks).
std::string FindProgram(std::string_view name);

// A program a setting names: a value with a "/" is a host path (relative to
// the working directory), found when it is an executable file; any other
// value is a name found as FindProgram finds it. "" when there is none.
std::string FindHostProgram(std::string_view setting);

}  // namespace vtl::dos
