// What vtlcheck reports: one finding per line, naming the file and, where
// there is one, the record (counted from 1), as compilers name a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vtl::check {

struct Finding {
    std::string file;
    std::int64_t record = 0;  // 0: the file as a whole
    std::string text;
};

using Findings = std::vector<Finding>;

// In the order they are read: file by file as first named, record by record,
// what concerns a file as a whole after its records.
void SortFindings(Findings& findings);

// "MAINMENU.DAT:7: text" or "MENUNME.FIL: text".
std::string FindingLine(const Finding& f);

// A field of a record as the user knows it: trailing blanks gone, in quotes,
// CP437 shown as UTF-8.
std::string Quoted(std::string_view field);

}  // namespace vtl::check
