#include "editor/record_editor/record_editor_entry.h"

#include "common/dos/files.h"
#include "editor/record_editor/record_access.h"
#include "editor/record_editor/record_editor.h"

namespace vtl::editor {

void EnterRecordEditor(EditorState& s, const RecordEditorStart& start) {
    s.location = "MAINOMMD";
    // Opened once for the whole session (a menu's view opens it with its
    // first list, where a file replaced since the item scan is noticed).
    if (s.selection.WholeFile()) s.selection.recordCount = static_cast<int>(DataFileRecords(s));
    RunRecordEditor(s, start);
    dos::CloseAll();
    s.mode.adding = false;
}

}  // namespace vtl::editor
