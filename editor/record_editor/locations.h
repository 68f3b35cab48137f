// The files chosen or found in VTLTREE, taken over from FLOC.DAT into menu
// records: by the file finder and by the automated build.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace vtl::editor {

// Deletes FLOC.DAT before VTLTREE runs, so choices of an earlier run never
// come back when VTLTREE cannot be started: then nothing was chosen. False
// when a FLOC.DAT that holds records stays because it could not be deleted
// (read-only): what it holds afterwards is no choice of this run.
bool ForgetLocations();

// Turns the active records of FLOC.DAT into menu records with `level`: in
// add mode appended after the end of the data file, in edit mode the first
// one into the current record (nothing when the view holds no record).
void ReadLocations(EditorState& s, const std::string& level);

}  // namespace vtl::editor
