// VTLMENU's two screens: the menus, and the items of one menu.
#pragma once

#include "siblings/vtlmenu_lists.h"
#include "siblings/vtlmenu_state.h"

namespace vtl::menu {

// The menus screen until Esc; E hands over to the editor.
void MenusScreen(MenuState& state);
// The items of `menu` until Esc; each chosen item runs.
void ItemsScreen(MenuState& state, const UserMenu& menu);

}  // namespace vtl::menu
