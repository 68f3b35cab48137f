#include "editor/record_editor_entry.h"

#include "common/console/console.h"
#include "common/dos/files.h"
#include "editor/message_window.h"

namespace vtl::editor {

void EnterRecordEditor(EditorState& s) {
    s.location = "MAINOMMD";
    dos::RecordFile data(kMenuDataFile, menu_record::kLength);
    if (s.selectedMenu == kWholeFileName) s.recordCount = static_cast<int>(data.Records());

    // The record editor comes with a later version; until then say so plainly
    // and go back to the utilities screen with nothing changed.
    con::Signal({{1300, 1}, {600, 1}, {1300, 1}});
    MessageWindow(s, 17, 15, 2);
    con::Locate(18, 18, 0);
    con::Print("The record editor is not in this version yet.");
    con::SetColours(s.colours.key);
    con::Locate(19, 18, 0);
    con::Print("Press any key to continue.");
    con::WaitKey();
    ShowBasePage(s);

    data.Close();
    dos::CloseAll();
    s.newMenuState = 0;
    s.afterBuildFlag = 0;
    s.keyNumber = 0;
    s.changedText.clear();
    s.addMarker.clear();
}

}  // namespace vtl::editor
