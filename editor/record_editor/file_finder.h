// The record editor's side of the file finder: VTLTREE picks the files and
// leaves them in FLOC.DAT.
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "editor/locations.h"

namespace vtl::editor {

// What the file finder did: left at its level question, or took over what
// was chosen (nothing, or records from a record number on).
struct FilesFound {
    bool cancelled = false;
    TakenOver taken;
};

// Alt+F, or Alt+F in a path warning: asks for the level, runs the browser
// and takes the chosen files over: into the current record in edit mode,
// as new records in add mode.
FilesFound FindFiles(EditorState& s);

// The record editor after the finder: in edit mode the current line shows
// the file it now names; in add mode the editor goes back to edit mode on
// the last record, or, when the view still holds no record, stays in add
// mode with a fresh blank record.
void ShowFoundFiles(EditorState& s, const FilesFound& found);

// "VTLTREE <token> FLOC3 <page>" in edit mode, "... FLOC2 <page>" in add mode.
std::string BrowserCommand(const EditorState& s);
// Runs it and redraws what the lower panel needs afterwards. False when an
// old FLOC.DAT could not be deleted first: it holds no choice of this run.
bool RunBrowser(EditorState& s);

}  // namespace vtl::editor
