// The list of menus under the options box, labelled A to T.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// Number of menus the chooser lists (at most 20): none unless the pointer
// state is 0.
int ChooserMenuCount(const EditorState& s);

// Draws the list (pointer state 0), then runs the key loop; returns what
// was chosen, with the menu by name where one was.
Choice ChooseMenu(EditorState& s);

}  // namespace vtl::editor
