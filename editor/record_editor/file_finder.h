// The record editor's side of the file finder: VTLTREE picks the files and
// leaves them in FLOC.DAT.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace vtl::editor {

// Alt+F, or Alt+F in a path warning: asks for the level, runs the browser
// and takes the chosen files over: into the current record in edit mode,
// as new records in add mode (after which the editor is in edit mode).
void FindFiles(EditorState& s);

// "VTLTREE <token> FLOC3 <page>" in edit mode, "... FLOC2 <page>" in add mode.
std::string BrowserCommand(const EditorState& s);
// Runs it and redraws what the lower panel needs afterwards. False when an
// old FLOC.DAT could not be deleted first: it holds no choice of this run.
bool RunBrowser(EditorState& s);

}  // namespace vtl::editor
