#include "editor/record_editor/record_editor.h"

#include <string>

#include "common/base/error_code.h"
#include "common/console/box_chars.h"
#include "common/console/console.h"
#include "common/dos/files.h"
#include "editor/item_search.h"
#include "editor/maintenance_call.h"
#include "editor/record_editor/command_line.h"
#include "editor/record_editor/commands.h"
#include "editor/record_editor/commit_field.h"
#include "editor/record_editor/file_finder.h"
#include "editor/record_editor/record_access.h"
#include "editor/record_editor/record_fields.h"
#include "editor/record_editor/record_moves.h"
#include "editor/record_editor/record_screen.h"
#include "editor/widgets/digits.h"
#include "editor/widgets/line_editor.h"
#include "editor/widgets/notices.h"

namespace vtl::editor {
namespace {

// The first list: from record 1, or from the first record a build appended.
void StartView(EditorState& s, const RecordEditorStart& start) {
    if (start.at == RecordEditorStart::At::kNewRecords) {
        s.location = "MAIN12";
        if (s.selection.WholeFile()) s.selection.recordCount = static_cast<int>(DataFileRecords(s));
        ShowRecords(s, start.record, start.record + kWindowLines - 1);
        // MAIN12 again, not MAIN13: after a build the step behind the first
        // list has always been logged under this word.
        s.location = "MAIN12";
        s.cursor.position = start.record;
    } else {
        s.location = "MAIN12";
        ShowRecords(s, 1, kWindowLines);
        s.location = "MAIN13";
        s.cursor.position = 1;
    }
    s.cursor.row = s.cursor.previousRow = 1;
    s.cursor.field = s.cursor.previousField = field::kItem;
    if (s.selection.WholeFile()) s.selection.recordCount = static_cast<int>(DataFileRecords(s));
    ReadCurrentRecord(s);
    s.cursor.previousCopy = s.recordBuffer;
}

// How the line edit of one field ended, and the text when it differs from
// what the field holds (empty when nothing changed).
struct Edit {
    LineEnd end;
    std::string changed;
};

// The command line's own window; Enter there opens it again on the same field.
Edit CommandLine(EditorState& s) {
    const LineEnd end = CommandLineEntry(s);
    s.location = "MAIN15";
    return {end.kept ? LineEnd{} : end, ""};
}

// The line edit of the current field.
Edit EditStep(EditorState& s) {
    const FieldPlace& place = PlaceOf(s.cursor.field);
    std::string fieldText(s.recordBuffer.Get(place.record));
    int width = place.editWidth;
    if (s.cursor.field == field::kCmd) {
        // Stored already: the command line is edited in its window.
        if (!TrimRight(fieldText).empty()) return CommandLine(s);
        fieldText = "N";
        width = 1;
    }
    s.location = "MAIN14";
    std::string text = fieldText;
    // A deletion mark keeps its key colour under the cursor too.
    const int ink = s.cursor.field == field::kLevel && IsDeletedMark(fieldText)
                        ? s.colours.key
                        : s.colours.background;
    const LineEnd end = EditLine(s, text, ScreenRow(s.cursor.row), place.column, width, ink,
                                 s.colours.text, s.colours.border, s.cursor.field == field::kCp);
    s.location = "MAIN15";
    con::Locate(std::nullopt, std::nullopt, 0);
    Edit edit{end, TrimBlanks(fieldText) != TrimBlanks(text) ? text : ""};

    if (s.cursor.field == field::kCmd) {
        const std::string_view typed = TrimBlanks(edit.changed);
        // Only a "Y" opens the command line; anything else changes nothing.
        if (typed == "Y" || typed == "y") return CommandLine(s);
        edit.changed.clear();
    }
    return edit;
}

// Enter on a field: what changed is committed, an unchanged field moves on.
void CommitOrMoveOn(EditorState& s, const Edit& e) {
    if (e.changed.empty()) {
        FieldRight(s);
        return;
    }
    s.location = "MAIN19";
    const bool findFiles =
        CommitField(s, FieldText{s.cursor.field, e.changed}, /*onToNextField=*/true);
    s.location = "MAIN20";
    if (findFiles) ShowFoundFiles(s, FindFiles(s));
}

bool Applies(When when, const EditorState& s) {
    switch (when) {
        case When::kEditMode:
            return !s.mode.adding;
        case When::kEditModeWithRecords:
            return !s.mode.adding && s.selection.recordCount >= 1;
        case When::kAlways:
            break;
    }
    return true;
}

// A command key's row: its handler, the record written when the handler
// put its value into the buffer, then what follows. False on Esc.
bool Dispatch(EditorState& s, const Edit& e) {
    s.location = "MAIN17";
    if (e.end.key == keys::kEsc) return false;
    if (e.end.kept) {
        CommitOrMoveOn(s, e);
        return true;
    }
    const Command* c = CommandOf(e.end.key);
    if (c == nullptr || !Applies(c->when, s)) return true;
    c->run(s, e.end.key);
    if (c->presetsField) CommitField(s);
    if (c->after != nullptr) c->after(s);
    return true;
}

// Esc: the maintenance run when a change flag asks for one; every file closed.
void LeaveRecordEditor(EditorState& s) {
    con::Locate(kSeparatorRow, 1, 0);
    if (!s.changes.menuDeletion) {
        con::SetColours(s.colours.frame, s.colours.background);
        con::Print(std::string(60, con::box::kLowerHalf));
    }
    if (s.changes.Any()) {
        dos::CloseAll();
        RunMaintenance(s);
    }
    dos::CloseAll();
    s.mode.adding = false;
}

// The view built again from the data file another program put under the
// name of the one the record editor had open: the menu's records found
// anew, or the whole file's counted. What was typed went nowhere, so nothing
// is left for a maintenance run either. False when no record is left.
bool BuildViewAgain(EditorState& s) {
    dos::CloseAll();
    s.selection.dataFile = {};
    s.changes = ChangeFlags{};
    s.mode.adding = false;
    s.mode.findingFiles = false;
    if (s.selection.WholeFile()) {
        s.selection.recordCount = static_cast<int>(DataFileRecords(s));
    } else {
        ScanItems(s, s.selection.menu);
    }
    return s.selection.recordCount > 0;
}

// The first list of the view; a menu just created goes straight into add
// mode on an empty list.
void BeginView(EditorState& s, const RecordEditorStart& start) {
    if (start.at == RecordEditorStart::At::kNewMenu) {
        s.cursor.field = s.cursor.previousField = field::kItem;
        s.cursor.previousRow = s.cursor.row;
        Dispatch(s, Edit{LineEnd{keys::kAltA}, ""});
    } else {
        StartView(s, start);
    }
}

}  // namespace

void RunRecordEditor(EditorState& s, RecordEditorStart start) {
    DrawEditorScreen(s);
    s.location = "MAIN11";
    ShowMode(s);

    bool viewShown = false;
    for (;;) {
        try {
            if (!viewShown) {
                BeginView(s, start);
                viewShown = true;
            }
            s.location = "MAIN18";
            MarkField(s);
            const Edit edit = EditStep(s);
            s.location = "MAIN16";
            if (!Dispatch(s, edit)) break;
        } catch (const ErrorCode& e) {
            // Another program replaced MAINMENU.DAT: nothing was written, and
            // the record numbers of the view may now stand for other items.
            if (e.code() != err::kFileReplaced) throw;
            const bool menuLeft = BuildViewAgain(s);
            DataFileReplaced(s,
                             menuLeft ? AfterReplaced::kViewReadAgain : AfterReplaced::kMenuGone);
            if (!menuLeft) return;  // the utilities screen comes back
            ShowMode(s);
            // The new file's view starts at its first record.
            start = RecordEditorStart{};
            viewShown = false;
        }
    }
    LeaveRecordEditor(s);
}

}  // namespace vtl::editor
