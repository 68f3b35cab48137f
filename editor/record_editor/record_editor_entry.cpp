#include "editor/record_editor/record_editor_entry.h"

#include "common/dos/files.h"
#include "editor/record_editor/record_access.h"
#include "editor/record_editor/record_editor.h"

namespace vtl::editor {

void EnterRecordEditor(EditorState& s) {
    s.location = "MAINOMMD";
    // Opened once for the whole session.
    const std::int64_t records = DataFile(s).Records();
    if (s.selection.menu == kWholeFileName) s.selection.recordCount = static_cast<int>(records);
    RunRecordEditor(s);
    dos::CloseAll();
    s.mode.newMenu = NewMenu::kNone;
    s.mode.afterBuild = false;
    s.mode.adding = false;
}

}  // namespace vtl::editor
