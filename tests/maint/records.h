// Small MAINMENU.DAT fixtures for the maintenance tests.
#pragma once

#include <string>

#include "common/menu_record.h"
#include "tests/support/menu_files.h"

namespace vtl::test {

// The path takes at most eight characters of the item, while the command carries it whole, so
// records with different items differ in several fields.
inline std::string Rec(const std::string& menu, const std::string& item,
                       const std::string& level = "10", const std::string& cp = "") {
    return MenuRecordBytes({.menu = menu,
                            .item = item,
                            .file = "PROG.EXE",
                            .path = "C:\\APPS\\" + item.substr(0, 8),
                            .level = level,
                            .cp = cp,
                            .command = "/x " + item});
}

// `n` counts from 1: record 3 starts at byte 228. Zero wraps to a huge offset and substr throws.
inline std::string RecordOf(const std::string& data, int n) {
    return data.substr(static_cast<std::size_t>(n - 1) * menu_record::kLength,
                       menu_record::kLength);
}

// The padding stays on, so compare with "  " or trim.
inline std::string FieldOf(const std::string& record, menu_record::Field f) {
    return record.substr(f.offset, f.width);
}

}  // namespace vtl::test
