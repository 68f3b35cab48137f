// Small MAINMENU.DAT fixtures for the maintenance tests.
#pragma once

#include <string>

#include "common/menu_record.h"

namespace vtl::test {

inline std::string Rec(const std::string& menu, const std::string& item,
                       const std::string& level = "10", const std::string& cp = "") {
    MenuRecord r;
    r.Set(menu_record::kMenu, menu);
    r.Set(menu_record::kItem, item);
    r.Set(menu_record::kFile, "PROG.EXE");
    r.Set(menu_record::kPath, "C:\\APPS\\" + item.substr(0, 8));
    r.Set(menu_record::kLevel, level);
    r.Set(menu_record::kCp, cp);
    r.Set(menu_record::kCommand, "/x " + item);
    return std::string(r.Bytes());
}

inline std::string RecordOf(const std::string& data, int n) {
    return data.substr(static_cast<std::size_t>(n - 1) * menu_record::kLength,
                       menu_record::kLength);
}

inline std::string FieldOf(const std::string& record, menu_record::Field f) {
    return record.substr(f.offset, f.width);
}

}  // namespace vtl::test
