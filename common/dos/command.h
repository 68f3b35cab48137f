// The command interpreter: exactly the forms the suite issues, run without
// any shell, so no name or path can change what runs.
//
//   "if exist X del X"     "if exist X ren X Y"     "C:" (a drive change)
//   a program name with its command tail            "" (the user's shell)
#pragma once

#include <string>
#include <string_view>

namespace vtl::dos {

// Runs one command and waits for it. A program that cannot be found is
// reported on the screen as COMMAND.COM did ("Bad command or file name") and
// the call returns; the caller learns the outcome from the files.
void RunCommand(std::string_view commandLine);

// Replaces the running program by `program` (found as RunCommand finds it)
// with the command tail `tail`. Throws 53 when it cannot be started.
[[noreturn]] void HandOverTo(std::string_view program, std::string_view tail);

// Where a program of that name would be found, or "" (for tests and checks).
std::string FindProgram(std::string_view name);

}  // namespace vtl::dos
