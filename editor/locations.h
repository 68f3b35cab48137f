// The files chosen or found in VTLTREE, taken over from FLOC.DAT into menu
// records: by the file finder and by the automated build.
#pragma once

#include <cstdint>
#include <string>

#include "common/dos/files.h"
#include "common/menu_record.h"
#include "editor/editor_state.h"

namespace vtl::editor {

// Deletes FLOC.DAT before VTLTREE runs, so choices of an earlier run never
// come back when VTLTREE cannot be started: then nothing was chosen. False
// when a FLOC.DAT that holds records stays because it could not be deleted
// (read-only): what it holds afterwards is no choice of this run.
bool ForgetLocations();

// Where the choices go: the record number of the first, and whether every
// active choice is appended as a record of its own, with an Item named
// after its file, or only the first one goes into that one record (the
// current record in edit mode).
struct LocationTarget {
    std::int64_t record = 0;  // below 1: nowhere, nothing is taken over
    bool appending = false;
};

// What was taken over: `records` records from record number `first` on.
struct TakenOver {
    std::int64_t first = 0;
    std::int64_t records = 0;
};

// Turns the active records of FLOC.DAT into menu records with `level` in
// `data`, from `record`: its Menu field (and in edit mode its Item) stays,
// the rest comes from the choice; `record` is left as the last one written.
// All files are closed afterwards. Stores its location word in `s`.
TakenOver ReadLocations(EditorState& s, dos::RecordFile& data, const LocationTarget& target,
                        MenuRecord& record, const std::string& level);

}  // namespace vtl::editor
