// The Cmd field: the command line a menu item is started with, entered in a
// window of its own.
#pragma once

#include "editor/editor_state.h"
#include "editor/widgets/line_editor.h"

namespace vtl::editor {

// Edits the current record's command line in a window and stores it;
// returns how the edit ended.
LineEnd CommandLineEntry(EditorState& s);

}  // namespace vtl::editor
