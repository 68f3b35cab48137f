// MAINMENU.DAT as text, both ways: what vtlcheck --list prints and vtlimport
// reads back. One record a line, in file order; its seven fields (menu, item,
// file, path, level, CP, parameters) separated by tabs, trailing blanks gone,
// code page 437 written as UTF-8. Lines starting with "#" and blank lines
// are no records; CR LF line ends are taken; fields missing at the end of a
// line are blank.
//
// A field whose bytes plain text cannot carry is written quoted: it starts
// and ends with a double quote, and inside it \xHH is the byte HH (two hex
// digits), \\ a backslash and \" a quote; every other character stands for
// its code as in a plain field. The listing quotes a field only when it has
// to: a byte 0-31, 127 or 255 (no character a reader could see or an editor
// keep), a field that starts with a quote (or, for the menu name, with "#"),
// and a level or CP field that plain text may not hold (a blank level
// among them, so no record's line is blank). Backslashes of plain fields
// are backslashes: C:\GAMES stays C:\GAMES.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/menu_record.h"

namespace vtl {

// The fields of a record in the order of the line, with their names as the
// messages give them.
struct TextField {
    RecordField place;
    const char* name;
};
inline constexpr TextField kTextFields[] = {
    {menu_record::kMenu, "menu name"},     {menu_record::kItem, "item name"},
    {menu_record::kFile, "file name"},     {menu_record::kPath, "path"},
    {menu_record::kLevel, "level"},        {menu_record::kCp, "CP field"},
    {menu_record::kCommand, "parameters"},
};

// Field `field` (of kTextFields) in quotes for a message: the plain text, or
// the quoted form where the listing quotes it.
std::string ShownField(std::size_t field, std::string_view bytes);

// One whole record as its line, the line end included.
std::string RecordLine(std::string_view record);

// Every whole record of `data` in file order; bytes after the last whole
// record are named in a comment at the end (an import keeps those of the
// file it replaces).
std::string MenuListing(std::string_view data);

struct TextProblem {
    std::int64_t line = 0;
    std::string text;
};

struct MenuText {
    // The records, 114 bytes each, in the order of their lines.
    std::vector<std::string> records;
    // The line (from 1) of each record.
    std::vector<std::int64_t> lines;
    // Every problem of the text, line by line.
    std::vector<TextProblem> problems;
};

// Reads the text; a record with a problem is left out of `records`.
MenuText ReadMenuText(std::string_view text);

}  // namespace vtl
