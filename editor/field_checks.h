// Before a Path or Filename is stored, it is tested against the disk; a
// failed test brings a warning from which the user may keep the value, type
// it again or call the file finder. Drives A: and B: are never tested.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// Tests s.changedText (already trimmed) for the current field, Path or
// Filename. Returns 1 to store it, 0 to refuse it. A Path comes back in
// s.changedText without its final backslash.
int CheckPath(EditorState& s);

// The warning window for s.checkKind and s.errorNumber, and the user's
// answer: Enter keeps the value, Esc refuses it, Alt+F refuses it and asks
// for the file finder.
void ShowPathWarning(EditorState& s);

}  // namespace vtl::editor
