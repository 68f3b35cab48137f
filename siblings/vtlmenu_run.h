// Running a menu item: its parameters, its drive and directory, the program
// through the command interpreter, the pause after it.
#pragma once

#include "common/menu_record.h"
#include "siblings/vtlmenu_state.h"

namespace vtl::menu {

// Runs the item and comes back to the start directory. The caller redraws
// its screen afterwards; a run left undone leaves a message in the state.
void RunItem(MenuState& state, const MenuRecord& item);

}  // namespace vtl::menu
