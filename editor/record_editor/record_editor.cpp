#include "editor/record_editor/record_editor.h"

#include <string>

#include "common/console/box_chars.h"
#include "common/console/console.h"
#include "common/dos/files.h"
#include "editor/maintenance_call.h"
#include "editor/record_editor/add_mode.h"
#include "editor/record_editor/command_line.h"
#include "editor/record_editor/commit_field.h"
#include "editor/record_editor/cp_flags.h"
#include "editor/record_editor/file_finder.h"
#include "editor/record_editor/function_keys.h"
#include "editor/record_editor/info_windows.h"
#include "editor/record_editor/key_panel.h"
#include "editor/record_editor/record_access.h"
#include "editor/record_editor/record_fields.h"
#include "editor/record_editor/record_moves.h"
#include "editor/record_editor/record_screen.h"
#include "editor/widgets/digits.h"
#include "editor/widgets/help_call.h"
#include "editor/widgets/line_editor.h"

namespace vtl::editor {
namespace {

bool IsRecordMove(int k) {
    return InRange(k, scan::kHome, scan::kPgUp) || InRange(k, scan::kEnd, scan::kPgDn);
}

void StartView(EditorState& s) {
    if (s.mode.afterBuild) {
        s.mode.afterBuild = false;
        s.location = "MAIN12";
        if (s.selection.WholeFile()) s.selection.recordCount = static_cast<int>(DataFileRecords(s));
        ShowRecords(s, s.mode.firstNewRecord, s.mode.firstNewRecord + kWindowLines - 1);
        // MAIN12 again, not MAIN13: after a build the step behind the first
        // list has always been logged under this word.
        s.location = "MAIN12";
        s.cursor.position = s.mode.firstNewRecord;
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

// What the line edit of one field ended with: the ending key, and the text
// when it differs from what the field holds (empty when nothing changed).
struct Edit {
    int key = key::kNone;
    std::string changed;
};

// The command line's own window; Enter there opens it again on the same field.
Edit CommandLine(EditorState& s) {
    const int k = CommandLineEntry(s);
    s.location = "MAIN15";
    return {k == key::kEnter ? key::kNone : k, ""};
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
    const int k = EditLine(s, text, ScreenRow(s.cursor.row), place.column, width, ink,
                           s.colours.text, s.colours.border, s.cursor.field == field::kCp);
    s.location = "MAIN15";
    con::Locate(std::nullopt, std::nullopt, 0);
    Edit edit{k, TrimBlanks(fieldText) != TrimBlanks(text) ? text : ""};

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
    const bool findFiles = CommitField(s, e.key, FieldText{s.cursor.field, e.changed});
    s.location = "MAIN20";
    if (findFiles) {
        s.mode.findingFiles = true;
        FindFiles(s);
    }
}

using Command = void (*)(EditorState& s, const Edit& e);

// One row per key number, or run of key numbers, that the record editor acts
// on; a key with no row does nothing. A new command key needs its row here
// and, for an Alt letter, its number in editor/keys.h.
struct CommandKey {
    int first;
    int last;
    Command run;
};

const CommandKey kCommands[] = {
    {key::kEnter, key::kEnter, CommitOrMoveOn},
    {scan::kF1, scan::kF10, [](EditorState& s, const Edit& e) { KeyMenuName(s, e.key); }},
    {scan::kAltF1, scan::kAltF10, [](EditorState& s, const Edit& e) { ProgramKey(s, e.key); }},
    {scan::kShiftF7, scan::kShiftF10, [](EditorState& s, const Edit& e) { KeyLevel(s, e.key); }},
    {scan::kHome, scan::kHome, [](EditorState& s, const Edit&) { MoveHome(s); }},
    {scan::kUp, scan::kUp, [](EditorState& s, const Edit&) { MoveUp(s); }},
    {scan::kPgUp, scan::kPgUp, [](EditorState& s, const Edit&) { PageUp(s); }},
    {scan::kEnd, scan::kEnd, [](EditorState& s, const Edit&) { MoveEnd(s); }},
    {scan::kDown, scan::kDown, [](EditorState& s, const Edit&) { MoveDown(s); }},
    {scan::kPgDn, scan::kPgDn, [](EditorState& s, const Edit&) { PageDown(s); }},
    {scan::kShiftTab, scan::kShiftTab, [](EditorState& s, const Edit&) { FieldLeft(s); }},
    {key::kTab, key::kTab, [](EditorState& s, const Edit&) { FieldRight(s); }},
    {key::kAltA, key::kAltA, [](EditorState& s, const Edit&) { SwitchAddMode(s); }},
    {key::kAltD, key::kAltD, [](EditorState& s, const Edit&) { MarkDeleted(s); }},
    {key::kAltF, key::kAltF,
     [](EditorState& s, const Edit&) {
         s.mode.findingFiles = true;
         FindFiles(s);
     }},
    {key::kAltI, key::kAltI, [](EditorState& s, const Edit&) { ToggleInfo(s); }},
    {key::kAltH, key::kAltH, [](EditorState& s, const Edit&) { ShowHelp(s, kRecordEditorHelp); }},
    {key::kAltC, key::kAltC, [](EditorState& s, const Edit& e) { ToggleCpFlag(s, e.key); }},
    {key::kAltP, key::kAltP, [](EditorState& s, const Edit& e) { ToggleCpFlag(s, e.key); }},
};

// Returns false on Esc.
bool Dispatch(EditorState& s, const Edit& e) {
    s.location = "MAIN17";
    if (e.key == key::kEsc) return false;
    for (const CommandKey& c : kCommands) {
        if (InRange(e.key, c.first, c.last)) {
            c.run(s, e);
            break;
        }
    }
    return true;
}

// Esc: the maintenance run when a change flag asks for one; every file closed.
void LeaveRecordEditor(EditorState& s) {
    s.mode.newMenu = NewMenu::kNone;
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
    s.mode.afterBuild = false;
}

}  // namespace

void RunRecordEditor(EditorState& s) {
    DrawEditorScreen(s);
    s.location = "MAIN11";
    ShowMode(s);

    if (s.mode.newMenu == NewMenu::kJustAdded) {
        // A menu just created: straight into add mode on an empty list.
        s.cursor.field = s.cursor.previousField = field::kItem;
        s.cursor.previousRow = s.cursor.row;
        Dispatch(s, Edit{key::kAltA, ""});
    } else {
        StartView(s);
    }

    for (;;) {
        s.location = "MAIN18";
        MarkField(s);
        const Edit edit = EditStep(s);
        s.location = "MAIN16";
        if (s.mode.adding && IsRecordMove(edit.key)) continue;
        if (!Dispatch(s, edit)) break;
    }
    LeaveRecordEditor(s);
}

}  // namespace vtl::editor
