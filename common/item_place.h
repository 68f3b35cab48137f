// Where a menu item runs, as the menu program takes its record: the drive and
// directory of its path, and how its program file is started.
#pragma once

#include <string_view>

namespace vtl {

// The drive an item runs on: the one its path names, else the current drive.
char ItemDrive(std::string_view path);

// CHDIR to an item's path: "C:\DIR1\DIR2", "C:" for the root of a drive, or a
// path on the current drive; an empty path stays where it is. Throws what
// the layer throws (68 no such drive, 71 not ready, 76 no such directory).
void ChangeToItemDirectory(std::string_view path);

// A program file that runs under the BASIC interpreter (".BAS", any case).
bool IsBasicProgram(std::string_view file);

}  // namespace vtl
