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
    return "VTLTREE " + InvocationToken() + (s.mode.adding ? " FLOC2 " : " FLOC3 ") +
           std::to_string(s.screen.basePage);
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
    --s.screen.windowIndex;
    ToggleInfo(s);
    return fresh;
}

void FindFiles(EditorState& s) {
    s.location = "MAIN21";
    std::string level;
    if (!AskLevel(s, level)) {
        s.mode.findingFiles = false;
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
    s.mode.findingFiles = false;
    dos::CloseAll();
    if (s.selection.WholeFile()) s.selection.recordCount = static_cast<int>(DataFileRecords(s));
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
    s.location = "MAIN28";
    MoveEnd(s);
    s.mode.adding = false;
    ShowMode(s);
}

int CommandLineEntry(EditorState& s) {
    s.location = "CMDLN";
    con::SetColours(s.colours.background, s.colours.text);
    con::Locate(ScreenRow(s.cursor.row), PlaceOf(field::kCmd).column, 0);
    con::Print("Y");
    MessageWindow(s, 17, 9, 5);
    con::SetColours(s.colours.background, s.colours.text);
    con::Locate(18, 12, 0);
    con::Print("The Command Line Entry for this record is: ");
    const std::string_view file = TrimRight(s.recordBuffer.File());
    con::Locate(19, 12, 0);
    con::Print(ShownText(file));
    std::string line(s.recordBuffer.Command());
    const int k = EditLine(s, line, 19, 13 + static_cast<int>(file.size()),
                           static_cast<int>(menu_record::kCommand.width), s.colours.text,
                           s.colours.background, s.colours.border, false);
    // Every ending key but Enter and Alt+E gives back the old line. A line
    // that comes back as it was is not stored again: stored trimmed, a line
    // that begins with blanks would change though nothing was typed.
    if (TrimRight(line) != TrimRight(s.recordBuffer.Command()))
        CommitField(s, key::kNone, FieldText{field::kCmd, line});
    ShowBasePage(s);
    return k;
}

void ToggleCpFlag(EditorState& s, int keyNumber) {
    s.location = "CPFLD";
    std::string cp(s.recordBuffer.Cp());
    const std::size_t at = keyNumber == key::kAltC ? 0 : 1;
    const char mark = keyNumber == key::kAltC ? 'C' : 'P';
    cp[at] = cp[at] == ' ' ? mark : ' ';
    s.recordBuffer.Set(menu_record::kCp, cp);
    if (s.cursor.field == field::kCp)
        con::SetColours(s.colours.background, s.colours.text);
    else
        con::SetColours(s.colours.text, s.colours.background);
    con::Locate(ScreenRow(s.cursor.row), PlaceOf(field::kCp).column, 0);
    con::Print(s.recordBuffer.Cp());
    // The field the cursor left is redrawn from this copy: it shows the new
    // flags too, as the file holds them.
    s.cursor.previousRow = s.cursor.row;
    s.cursor.previousCopy = s.recordBuffer;
    CommitField(s, keyNumber);
}

}  // namespace vtl::editor
