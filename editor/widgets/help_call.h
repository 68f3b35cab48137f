// Alt+H: the suite's help viewer over a copy of the screen, or a small window
// when the viewer is not there.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

inline constexpr int kUtilitiesHelp = 1;     // EDIT1.HLP
inline constexpr int kRecordEditorHelp = 2;  // EDIT2.HLP

// Runs VTLHLP with EDIT1.HLP (1) or EDIT2.HLP (2) on the overlay page and
// shows the base page again afterwards, unchanged. Without the viewer: two
// tones and "Help not available." until a key is pressed.
void ShowHelp(EditorState& s, int helpNumber);

}  // namespace vtl::editor
