// The three small dialogs of the utilities screen and the file searches:
// Delete a Menu (F3), Add a Menu (F4) and the level question. None of them
// changes the data file; they only set the state the driver acts on.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace vtl::editor {

// Asks for the exact name of the menu to delete. Enter: s.keyNumber 61,
// selectedMenu = searchKey = the 15 characters typed, menuDeletionFlag 1, and
// the window stays on the overlay page for the maintenance run. Esc:
// s.keyNumber 27, menuDeletionFlag 0, a 200 Hz tone, the base page shown.
void DeleteMenuDialog(EditorState& s);

// Asks for the name of a new menu. Enter: s.keyNumber 62 with the record
// editor set up to start add mode on an empty list; Esc: s.keyNumber 27.
// The base page is shown again either way.
void AddMenuDialog(EditorState& s);

// Asks for the level (1 to 100) to give the items a search adds. True with
// the level (trailing blanks removed); false on Esc (s.keyNumber 27).
bool AskLevel(EditorState& s, std::string& level);

}  // namespace vtl::editor
