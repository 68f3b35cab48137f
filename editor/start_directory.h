// The drive and directory that were current when VTLEDIT started; the DOS
// shell and the disk checks come back to them.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// Fills s.startDirectory ("C:\" or "C:\DIR1\DIR2"), cut at the first blank
// and at 80 characters.
void GetStartDirectory(EditorState& s);

}  // namespace vtl::editor
