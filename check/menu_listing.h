// vtlcheck --list: every menu of MAINMENU.DAT and its items as plain text,
// for grep, diff and version control. One item a line, its fields separated
// by tabs in the record's order (menu, item, file, path, level, CP,
// parameters), trailing blanks gone, CP437 written as UTF-8. The menus come
// by name as the pointer file orders them, the records without a menu yet
// last; a menu's items keep their order in the file.
#pragma once

#include <string>
#include <string_view>

namespace vtl::check {

std::string MenuListing(std::string_view data);

}  // namespace vtl::check
