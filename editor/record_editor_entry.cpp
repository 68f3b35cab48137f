/*
 * Opens the data file, runs the record editor until it returns, then closes the files and resets
 * the session's markers.
 */
#include "editor/record_editor_entry.h"

#include "common/dos/files.h"
#include "editor/record_access.h"
#include "editor/record_editor.h"

namespace vtl::editor {

void EnterRecordEditor(EditorState& s) {
    s.location = "MAINOMMD";
    // Opened once for the whole session.
    const std::int64_t records = DataFile(s).Records();
    // A menu's view does not take its count from here.
    if (s.selectedMenu == kWholeFileName) s.recordCount = static_cast<int>(records);
    RunRecordEditor(s);
    dos::CloseAll();
    s.newMenuState = 0;
    s.afterBuildFlag = 0;
    s.keyNumber = 0;
    s.changedText.clear();
    s.addMarker.clear();
}

}  // namespace vtl::editor
