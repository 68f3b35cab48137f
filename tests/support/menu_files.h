// Small data and pointer files for the program tests, written out field by
// field.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/menu_record.h"
#include "common/pointer_file.h"

namespace vtl::test {

struct MenuItem {
    std::string menu, item, file, path, level, cp, command;
};

// MAINMENU.DAT of these items, one record each in their order.
inline std::string MenuRecords(const std::vector<MenuItem>& items) {
    std::string out;
    for (const MenuItem& i : items) {
        MenuRecord r;
        r.Set(menu_record::kMenu, i.menu);
        r.Set(menu_record::kItem, i.item);
        r.Set(menu_record::kFile, i.file);
        r.Set(menu_record::kPath, i.path);
        r.Set(menu_record::kLevel, i.level);
        r.Set(menu_record::kCp, i.cp);
        r.Set(menu_record::kCommand, i.command);
        out += r.Bytes();
    }
    return out;
}

// MENUNME.FIL: the header, then one entry per (menu, lowest level).
inline std::string PointerEntries(const std::vector<std::pair<std::string, std::string>>& menus) {
    std::string out(MenuNameEntry::Header().Bytes());
    for (const auto& [name, level] : menus) {
        MenuNameEntry e;
        e.Set(menu_name_entry::kMenu, name);
        e.Set(menu_name_entry::kLevel, level);
        out += e.Bytes();
    }
    return out;
}

}  // namespace vtl::test
