/*
 * Gathers the distinct menu names of the data records, with the lowest level of each, and turns
 * them into the bytes of the pointer file. CollectMenus builds the table and may rewrite record
 * fields on the way; SortedMenus orders a copy of its entries, PointerFileBytes puts the header in
 * front, and ReplacePointerFile installs the result.
 */
#include "common/menu/pointer_build.h"

#include <utility>

#include "common/menu/menu_file_replace.h"
#include "common/menu/menu_records.h"
#include "common/menu/sort_keys.h"

namespace vtl {

namespace {

// True only when all 15 bytes are zero; a name of blanks does not match and is counted as a menu.
bool IsZeroName(std::string_view record) {
    return FieldIn(record, menu_record::kMenu).find_first_not_of('\0') == std::string_view::npos;
}

}  // namespace

MenuTable CollectMenus(DataBytes& data) {
    using menu_name_entry::kMaxMenus;
    MenuTable table;
    // The names and lowest level values of the menus met so far, for a
    // quick look-up: every record is looked up.
    struct Known {
        std::string name;
        long value;
    };
    std::vector<Known> known;
    known.reserve(kMaxMenus);
    data.ForEachRecord([&](char* bytes) {
        const std::string_view record(bytes, menu_record::kLength);
        if (IsZeroName(record)) {
            StoreFieldIn(bytes, menu_record::kMenu, kNewItemName);
            table.recordsChanged = true;
        }
        const std::string_view name = FieldIn(record, menu_record::kMenu);
        const std::string_view level = FieldIn(record, menu_record::kLevel);
        if (TrimRight(name) == kNewItemNameTrimmed) return;
        // Remembered before the flag is cleared, so that a record cleared here and flagged again
        // below does not count as changed.
        const bool wasFlagged = FieldIn(record, menu_record::kCp) == kOverflowMenu;
        if (wasFlagged) {
            StoreFieldIn(bytes, menu_record::kCp, "");
        } else if (FieldIn(record, menu_record::kCp) == kOverflowItem) {
            return;
        }
        std::size_t found = 0;
        while (found < known.size() && known[found].name != name) ++found;
        bool flagged = false;
        // `known` and `table.menus` grow together, so one index serves both. Levels 50, 30, 40
        // leave 30 in the entry; on a tie the earlier text stays.
        if (found < known.size()) {
            const long value = LevelValue(level);
            if (value < known[found].value) {
                known[found].value = value;
                table.menus[found].Set(menu_name_entry::kLevel, level);
            }
        } else if (static_cast<int>(table.menus.size()) >= kMaxMenus) {
            // The menu is not added to `known`, so its later records come here again and are
            // flagged too.
            table.tooMany = true;
            StoreFieldIn(bytes, menu_record::kCp, kOverflowMenu);
            flagged = true;
        } else {
            MenuNameEntry e;
            e.Set(menu_name_entry::kMenu, name);
            e.Set(menu_name_entry::kLevel, level);
            table.menus.push_back(e);
            known.push_back({std::string(name), LevelValue(level)});
        }
        if (flagged != wasFlagged) table.recordsChanged = true;
    });
    return table;
}

MenuTable CollectMenus(std::string& data) {
    DataBytes bytes(std::move(data));
    MenuTable table = CollectMenus(bytes);
    data = std::move(bytes).Joined();
    return table;
}

std::vector<MenuNameEntry> SortedMenus(const std::vector<MenuNameEntry>& menus) {
    // Sorted as whole 48-byte entries by their menu-name field.
    std::vector<std::string> entries;
    for (const MenuNameEntry& e : menus) entries.emplace_back(e.Bytes());
    ShellSort(entries, menu_name_entry::kMenu);
    std::vector<MenuNameEntry> sorted;
    for (const std::string& e : entries) sorted.push_back(MenuNameEntry::FromBytes(e));
    return sorted;
}

// An empty table gives the 48-byte header alone, one byte short of kUsableLength; 20 menus give 21
// * 48 = 1008 bytes.
std::string PointerFileBytes(const std::vector<MenuNameEntry>& menus) {
    std::string bytes(MenuNameEntry::Header().Bytes());
    for (const MenuNameEntry& e : menus) bytes.append(e.Bytes());
    return bytes;
}

void ReplacePointerFile(std::string_view bytes) {
    ReplaceMenuFile(kPointerFile, bytes, kPointerBackup);
}

}  // namespace vtl
