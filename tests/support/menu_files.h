// The records of the suite's data files for the tests, each field given by
// name: menu records, pointer files and FLOC.DAT records, built in the test.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/location_record.h"
#include "common/menu_record.h"
#include "common/pointer_file.h"

namespace vtl::test {

// `text` cut to `width` or blank-padded to it.
inline std::string Padded(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// The fields of one MAINMENU.DAT record; a field left out is blank.
struct MenuItem {
    std::string menu{}, item{}, file{}, path{}, level{}, cp{}, command{};
};

inline std::string MenuRecordBytes(const MenuItem& i) {
    MenuRecord r;
    r.Set(menu_record::kMenu, i.menu);
    r.Set(menu_record::kItem, i.item);
    r.Set(menu_record::kFile, i.file);
    r.Set(menu_record::kPath, i.path);
    r.Set(menu_record::kLevel, i.level);
    r.Set(menu_record::kCp, i.cp);
    r.Set(menu_record::kCommand, i.command);
    return std::string(r.Bytes());
}

// MAINMENU.DAT of these items, one record each in their order.
inline std::string MenuRecords(const std::vector<MenuItem>& items) {
    std::string out;
    for (const MenuItem& i : items) out += MenuRecordBytes(i);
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

// One FLOC.DAT record, spelt out field by field.
inline std::string LocationBytes(const std::string& path, const std::string& file,
                                 char state = location_record::kActive) {
    return Padded(path, location_record::kPath.width) + Padded(file, location_record::kFile.width) +
           std::string(1, state);
}

}  // namespace vtl::test
