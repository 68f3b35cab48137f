#include "editor/record_editor/file_finder.h"

#include "common/base/error_code.h"
#include "common/console/console.h"
#include "common/dos/files.h"
#include "common/invocation.h"
#include "common/location_record.h"
#include "editor/item_search.h"
#include "editor/locations.h"
#include "editor/record_editor/add_mode.h"
#include "editor/record_editor/commit_field.h"
#include "editor/record_editor/info_windows.h"
#include "editor/record_editor/key_panel.h"
#include "editor/record_editor/record_access.h"
#include "editor/record_editor/record_fields.h"
#include "editor/record_editor/record_moves.h"
#include "editor/record_editor/record_screen.h"
#include "editor/tree_call.h"
#include "editor/widgets/level_question.h"
#include "editor/widgets/line_editor.h"
#include "editor/widgets/message_window.h"
#include "editor/widgets/notices.h"
#include "editor/widgets/shown_text.h"

namespace vtl::editor {

std::string BrowserCommand(const EditorState& s) {
    return "VTLTREE " + InvocationToken() + (s.mode.adding ? " FLOC2 " : " FLOC3 ") +
           std::to_string(s.screen.basePage);
}

bool RunBrowser(EditorState& s) {
    s.location = "HDIR";
    const bool fresh = ForgetLocations();
    con::Locate(1, 1, 0);
    RunVtltree(BrowserCommand(s));
    // VTLTREE shows this page again when it ends; one that ended through its
    // error trap has not, and the editor goes on drawing here.
    ShowBasePage(s);
    ShowKeyPanel(s);
    --s.screen.windowIndex;
    ToggleInfo(s);
    return fresh;
}

FilesFound FindFiles(EditorState& s) {
    // The panels keep their text while the finder runs.
    s.mode.findingFiles = true;
    s.location = "MAIN21";
    std::string level;
    if (!AskLevel(s, level)) {
        s.mode.findingFiles = false;
        return {true, {}};
    }
    s.location = "MAIN24";
    const bool fresh = RunBrowser(s);
    s.location = "MAIN23";
    FilesFound found;
    if (fresh) {
        dos::RecordFile& data = DataFile(s);
        const LocationTarget target =
            s.mode.adding ? LocationTarget{data.Records() + 1, true}
                          : LocationTarget{RecordNumberAt(s, s.cursor.position), false};
        found.taken = ReadLocations(s, data, target, s.recordBuffer, level);
    } else {
        OldLocationsLeft(s);
    }
    s.location = "MAIN25";
    s.mode.findingFiles = false;
    dos::CloseAll();
    if (s.selection.WholeFile()) s.selection.recordCount = static_cast<int>(DataFileRecords(s));
    return found;
}

void ShowFoundFiles(EditorState& s, const FilesFound& found) {
    if (found.cancelled) return;
    if (!s.mode.adding) {
        s.location = "MAIN26";
        // The current record's line shows the file it now names.
        if (s.selection.recordCount > 0) WriteListLine(s, ScreenRow(s.cursor.row), s.recordBuffer);
        // The field to redraw is on this line now, and from this record; the
        // line the cursor came from was redrawn after the move already.
        s.cursor.previousRow = s.cursor.row;
        s.cursor.previousCopy = s.recordBuffer;
        return;
    }
    s.location = "MAIN27";
    if (!s.selection.WholeFile()) ScanItems(s, s.selection.menu);
    if (s.selection.recordCount == 0) {
        // Nothing chosen for a menu without records: edit mode would show a
        // line no typing could be written to; add mode goes on with a fresh
        // blank record, as Alt+A does there.
        OfferBlankRecordAgain(s);
        return;
    }
    s.location = "MAIN28";
    MoveEnd(s);
    s.mode.adding = false;
    ShowMode(s);
}

}  // namespace vtl::editor
