// F2: VTLTREE searches drives for program files and VTLEDIT appends one
// record per file found, under the new-item name.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_state.h"

namespace vtl::editor {

// What a build did: cancelled (the level question left with Esc, a
// read-only data file, an old FLOC.DAT that could not be deleted), nothing
// found, or records appended from a record number on.
struct BuildResult {
    enum class Ended { kCancelled, kNothingFound, kRecords };
    Ended ended = Ended::kCancelled;
    std::int64_t firstNew = 0;
};

BuildResult AutoBuild(EditorState& s);

}  // namespace vtl::editor
