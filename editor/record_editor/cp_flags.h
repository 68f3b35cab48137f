// The CP field's two flags: C asks the user for command-line parameters each
// time the item runs, P pauses after it. Never typed, only switched.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// Alt+C switches the command-line flag (place 0, mark 'C'), Alt+P the pause
// flag (place 1, mark 'P'); the record editor writes the record.
void ToggleCpFlag(EditorState& s, std::size_t place, char mark);

}  // namespace vtl::editor
