// The CP field's two flags: C asks the user for command-line parameters each
// time the item runs, P pauses after it. Never typed, only switched.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// Alt+C switches the command-line flag, Alt+P the pause flag.
void ToggleCpFlag(EditorState& s, int keyNumber);

}  // namespace vtl::editor
