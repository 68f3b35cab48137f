// The MENU UTILITIES screen and its key loop.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// Title frame, shaded field and the options box on the base page.
void DrawUtilitiesScreen(EditorState& s);

// Waits for keys until one ends the loop and returns what was chosen.
// `menuCount` is the number of menus listed (0 when none is). Esc and F10
// hand over and do not return.
Choice UtilitiesKeyLoop(EditorState& s, int menuCount);

}  // namespace vtl::editor
