// The framed pop-up with a shadow that every notice, warning and dialog of
// the editor is drawn in, on the overlay page over a copy of the base page.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// Box 50 columns wide from `left`, inner rows top+1..top+rows, shadow down
// column left-1 and along row top+rows+2. The caller writes into it and
// closes it with ShowBasePage.
void MessageWindow(EditorState& s, int top, int left, int rows);

// Makes the base page active and visible again: a window on the overlay page
// disappears and the screen underneath shows unchanged.
void ShowBasePage(EditorState& s);

}  // namespace vtl::editor
