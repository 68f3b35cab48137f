// The MENU EDITOR: the records of one menu or of the whole data file, one
// field under the cursor, edited in place; every confirmed field is written
// at once. Runs until Esc.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// Draws the screen and runs the edit cycle until Esc; the leaving step
// (maintenance run when asked for) has run when it returns.
void RunRecordEditor(EditorState& s);

}  // namespace vtl::editor
