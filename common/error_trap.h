// The fatal error traps of VTLEDIT and VTLFM and the error log vtlerr.dat.
#pragma once

#include <string>
#include <string_view>

#include "common/profile.h"

namespace vtl {

inline constexpr const char* kErrorLogFile = "vtlerr.dat";

// "VTLEDIT " / "DELM" / 61 -> "VTLEDIT /DELM/ 61 "
std::string TrapLine(std::string_view programWord, std::string_view location, int code);

// VTLEDIT's trap: the line at row 1, column 1 in the key colour, the cursor at
// row 16, column 5, all files closed, the line appended to vtlerr.dat. The
// caller then ends the program.
void EditorFatalTrap(const ColourScheme& colours, std::string_view location, int code);

// VTLFM's trap: page 0, colours 7 on 0, cleared, the FATAL PROGRAM ERROR line
// with the command words and the menu name, a 4-second pause.
void MaintenanceFatalTrap(std::string_view location, int code, std::string_view modeWord,
                          std::string_view flagWords, std::string_view menuName);

}  // namespace vtl
