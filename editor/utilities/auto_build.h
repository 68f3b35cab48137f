// F2: VTLTREE searches drives for program files and VTLEDIT appends one
// record per file found, under the new-item name.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace vtl::editor {

// Returns the chooser result: 27 when the level question was left with Esc,
// else 68 (s.mode.firstNewRecord is -1 when nothing was found).
int AutoBuild(EditorState& s);

}  // namespace vtl::editor
