// The list of menus under the options box, labelled A to T.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// Number of menus the chooser lists (at most 20): none unless the pointer
// state is 0.
int ChooserMenuCount(const EditorState& s);

// Draws the list (pointer state 0), then runs the key loop; ends with
// s.chooserResult and, for a menu letter, s.selectedMenu.
void ChooseMenu(EditorState& s);

// Ends the chooser with the menu of a letter ("A" = entry 1).
void ChooseEntry(EditorState& s, int entry);

}  // namespace vtl::editor
