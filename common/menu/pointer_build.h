// The pointer build: the distinct menus of MAINMENU.DAT in order of first
// appearance with the lowest level of each, sorted by name, make MENUNME.FIL.
// On the way, records that were never filled get the new-item name, stale
// "OM" flags are cleared, and every record of a menu past the 20th is
// flagged "OM". Records with the new-item name or flagged "OI" count for no
// menu.
#pragma once

#include <string>
#include <vector>

#include "common/menu/data_bytes.h"
#include "common/pointer_file.h"

namespace vtl {

struct MenuTable {
    // Menus 1.. in order of first appearance (at most 20).
    std::vector<MenuNameEntry> menus;
    // A menu past the 20th was met.
    bool tooMany = false;
    // A record got the new-item name or gained or lost "OM".
    bool recordsChanged = false;
};

// Walks the records of `data`, changing them in place as described above.
MenuTable CollectMenus(DataBytes& data);
MenuTable CollectMenus(std::string& data);
// The table's entries in the order of the pointer file (by name).
std::vector<MenuNameEntry> SortedMenus(const std::vector<MenuNameEntry>& menus);
// The pointer file for a sorted table: the header, then one entry per menu.
std::string PointerFileBytes(const std::vector<MenuNameEntry>& menus);

// Puts `bytes` in place as MENUNME.FIL, the old file kept as MENUNME.BAK
// (ReplaceMenuFile).
void ReplacePointerFile(std::string_view bytes);

}  // namespace vtl
