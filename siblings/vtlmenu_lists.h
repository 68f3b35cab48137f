// The users' view of the menu files: the menus of the pointer file and the
// items of one menu, with what no user may see left out.
#pragma once

#include <string>
#include <vector>

#include "common/menu_record.h"

namespace vtl::menu {

// The users' menus show at most this many items per menu.
inline constexpr std::size_t kMaxItems = 100;

struct UserMenu {
    std::string name;  // the 15 bytes of the menu-name field, blanks kept
    long lowestLevel = 0;
};

// Records 2 onward of MENUNME.FIL (at most 20 menus), less the menus whose
// lowest level is above `userLevel`. A missing file lists no menu.
std::vector<UserMenu> ReadUserMenus(int userLevel);

// The records of `menuName` in file order, less those flagged "OI" or "OM",
// marked deleted, carrying the new-item name or above `userLevel`; at most
// 100. A missing data file lists no item.
std::vector<MenuRecord> ReadUserItems(const std::string& menuName, int userLevel);

// A field as it may be drawn: trailing blanks off, control codes as blanks.
std::string Shown(std::string_view field);

}  // namespace vtl::menu
