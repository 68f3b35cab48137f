// The information window in the lower right corner of the record editor:
// 1 the command keys and level keys, 2 the field under the cursor, 3 the
// movement keys. Alt+I steps through them.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// Next window: 1, 2, 3, 1, ...
void ToggleInfo(EditorState& s);
void ShowInfoKeys(EditorState& s);
void ShowInfoField(EditorState& s);
void ShowInfoMoves(EditorState& s);
// Blanks rows 17..25 from column 42.
void ClearInfoArea(EditorState& s);

}  // namespace vtl::editor
