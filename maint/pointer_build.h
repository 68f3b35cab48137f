// The pointer build: the distinct menus of MAINMENU.DAT in order of first
// appearance with the lowest level of each, sorted by name and written as a
// new MENUNME.FIL (the old one kept as MENUNME.BAK). On the way, records that
// were never filled get the new-item name, stale "OM" flags are cleared, and
// every record of a menu past the 20th is flagged "OM".
#pragma once

#include <string>
#include <vector>

#include "common/pointer_file.h"
#include "maint/maint_state.h"

namespace vtl::maint {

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

// The whole job with its messages and the 20-menu notice (location words
// "GP", "GP2", "MW").
void BuildPointerFile(MaintState& state);

}  // namespace vtl::maint
