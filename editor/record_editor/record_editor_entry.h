// Entering the record editor from the utilities side.
#pragma once

#include "editor/editor_state.h"
#include "editor/record_editor/record_editor.h"

namespace vtl::editor {

// Opens the data file for the selected menu (or the whole file) and runs the
// record editor until it is left; back at the restart point afterwards.
void EnterRecordEditor(EditorState& s, const RecordEditorStart& start = {});

}  // namespace vtl::editor
