// The seven fields of the record editor: where each stands in the record and
// on the screen, and how a list line shows it.
#pragma once

#include <string>

#include "common/menu_record.h"

namespace vtl::editor {

namespace field {
inline constexpr int kCp = 1;
inline constexpr int kLevel = 2;
inline constexpr int kMenu = 3;
inline constexpr int kItem = 4;
inline constexpr int kPath = 5;
inline constexpr int kFile = 6;
inline constexpr int kCmd = 7;
inline constexpr int kFirst = kCp;
inline constexpr int kLast = kCmd;
}  // namespace field

struct FieldPlace {
    menu_record::Field record;
    int column;
    int editWidth;
};

// Field number 1..7.
const FieldPlace& PlaceOf(int fieldNumber);

// The edit window: line n (1..10) is screen row n + 5.
inline constexpr int kWindowLines = 10;
inline constexpr int kFirstListRow = 6;
// The line under the window: the mode label and short notices.
inline constexpr int kSeparatorRow = 16;
inline int ScreenRow(int line) {
    return line + kFirstListRow - 1;
}

// How a list line shows a field: the Path cut to 16 characters and three
// blanks, the Filename and two blanks, the command line as "Y" or "N".
std::string ListText(const MenuRecord& r, int fieldNumber);

// "Y" when the command line holds anything but blanks.
bool HasCommandLine(const MenuRecord& r);

bool IsDeletedMark(std::string_view level);

}  // namespace vtl::editor
