// The MENU EDITOR: the records of one menu or of the whole data file, one
// field under the cursor, edited in place; every confirmed field is written
// at once. Runs until Esc.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"

namespace vtl::editor {

// Where the record editor starts: at the view's first record, at the first
// of the records an automated build appended (the whole-file view), or, for
// a menu just added, in add mode on its empty list.
struct RecordEditorStart {
    enum class At { kFirstRecord, kNewRecords, kNewMenu };
    At at = At::kFirstRecord;
    std::int64_t record = 0;  // kNewRecords: the first new record
};

// Draws the screen and runs the edit cycle until Esc; the leaving step
// (maintenance run when asked for) has run when it returns.
void RunRecordEditor(EditorState& s, RecordEditorStart start = {});

}  // namespace vtl::editor
