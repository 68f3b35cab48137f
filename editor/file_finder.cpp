#include "editor/file_finder.h"

#include "common/console/console.h"
#include "common/dos/command.h"
#include "common/dos/files.h"
#include "common/error_code.h"
#include "common/invocation.h"
#include "common/location_record.h"
#include "editor/auto_build.h"
#include "editor/commit_field.h"
#include "editor/function_keys.h"
#include "editor/info_windows.h"
#include "editor/item_search.h"
#include "editor/line_editor.h"
#include "editor/menu_dialogs.h"
#include "editor/message_window.h"
#include "editor/notices.h"
#include "editor/record_access.h"
#include "editor/record_fields.h"
#include "editor/record_moves.h"
#include "editor/record_screen.h"
#include "editor/shown_text.h"

namespace vtl::editor {

std::string BrowserCommand(const EditorState& s) {
    return "VTLTREE " + InvocationToken() + (InAddMode(s) ? " FLOC2 " : " FLOC3 ") +
           std::to_string(s.basePage);
}

bool RunBrowser(EditorState& s) {
    s.location = "HDIR";
    const bool fresh = ForgetLocations();
    con::Locate(1, 1, 0);
    dos::RunCommand(BrowserCommand(s));
    // VTLTREE shows this page again when it ends; one that ended through its
    // error trap has not, and the editor goes on drawing here.
    ShowBasePage(s);
    ShowKeyPanel(s);
    --s.windowIndex;
    ToggleInfo(s);
    return fresh;
}

void FindFiles(EditorState& s) {
    s.location = "MAIN21";
    std::string level;
    if (!AskLevel(s, level)) {
        s.keyNumber = key::kNone;
        s.findFilesRequest = 0;
        return;
    }
    s.location = "MAIN24";
    const bool fresh = RunBrowser(s);
    s.location = "MAIN23";
    if (fresh) {
        ReadLocations(s, level);
    } else {
        OldLocationsLeft(s);
    }
    s.location = "MAIN25";
    s.findFilesRequest = 0;
    dos::CloseAll();
    s.keyNumber = key::kNone;
    s.changedText.clear();
    if (IsWholeFileView(s)) s.recordCount = static_cast<int>(DataFileRecords(s));
    if (!InAddMode(s)) {
        s.location = "MAIN26";
        // The current record's line shows the file it now names.
        if (s.recordCount > 0) WriteListLine(s, ScreenRow(s.currentRow), s.recordBuffer);
        // The field to redraw is on this line now, and from this record; the
        // line the cursor came from was redrawn after the move already.
        s.previousRow = s.currentRow;
        s.previousCopy = s.recordBuffer;
        return;
    }
    s.location = "MAIN27";
    if (!IsWholeFileView(s)) ScanItems(s);
    s.location = "MAIN28";
    MoveEnd(s);
    s.addMarker.clear();
    ShowMode(s);
}

void CommandLineEntry(EditorState& s) {
    s.location = "CMDLN";
    con::SetColours(s.colours.background, s.colours.text);
    con::Locate(ScreenRow(s.currentRow), PlaceOf(field::kCmd).column, 0);
    con::Print("Y");
    MessageWindow(s, 17, 9, 5);
    con::SetColours(s.colours.background, s.colours.text);
    con::Locate(18, 12, 0);
    con::Print("The Command Line Entry for this record is: ");
    const std::string_view file = TrimRight(s.recordBuffer.File());
    con::Locate(19, 12, 0);
    con::Print(ShownText(file));
    s.editText = std::string(s.recordBuffer.Command());
    const int k = EditLine(s, s.editText, 19, 13 + static_cast<int>(file.size()),
                           static_cast<int>(menu_record::kCommand.width), s.colours.text,
                           s.colours.background, s.colours.border, false);
    s.changedText = s.editText;
    // Every ending key but Enter and Alt+E gives back the old line. A line
    // that comes back as it was is not stored again: stored trimmed, a line
    // that begins with blanks would change though nothing was typed.
    if (TrimRight(s.editText) != TrimRight(s.recordBuffer.Command())) {
        const int field = s.currentField;
        s.currentField = field::kCmd;
        CommitField(s, key::kNone);
        s.currentField = field;
    }
    s.keyNumber = k;
    ShowBasePage(s);
}

void ToggleCpFlag(EditorState& s, int keyNumber) {
    s.location = "CPFLD";
    std::string cp(s.recordBuffer.Cp());
    const std::size_t at = keyNumber == key::kAltC ? 0 : 1;
    const char mark = keyNumber == key::kAltC ? 'C' : 'P';
    cp[at] = cp[at] == ' ' ? mark : ' ';
    s.recordBuffer.Set(menu_record::kCp, cp);
    if (s.currentField == field::kCp)
        con::SetColours(s.colours.background, s.colours.text);
    else
        con::SetColours(s.colours.text, s.colours.background);
    con::Locate(ScreenRow(s.currentRow), PlaceOf(field::kCp).column, 0);
    con::Print(s.recordBuffer.Cp());
    // The field the cursor left is redrawn from this copy: it shows the new
    // flags too, as the file holds them.
    s.previousRow = s.currentRow;
    s.previousCopy = s.recordBuffer;
    CommitField(s, keyNumber);
}

}  // namespace vtl::editor
