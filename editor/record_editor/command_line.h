// The Cmd field: the command line a menu item is started with, entered in a
// window of its own.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// Edits the current record's command line in a window and stores it;
// returns the key that ended the edit.
int CommandLineEntry(EditorState& s);

}  // namespace vtl::editor
