// Add mode: blank records offered below the end of the view, each appended
// to the data file once it is complete.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// Offers the next blank record in add mode, below the end of the view.
void NewBlankRecord(EditorState& s);

// Alt+A: edit mode to add mode and back.
void SwitchAddMode(EditorState& s);

}  // namespace vtl::editor
