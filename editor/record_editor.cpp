#include "editor/record_editor.h"

#include <string>

#include "common/console/console.h"
#include "editor/commit_field.h"
#include "editor/digits.h"
#include "editor/file_finder.h"
#include "editor/function_keys.h"
#include "editor/help_call.h"
#include "editor/info_windows.h"
#include "editor/line_editor.h"
#include "editor/record_access.h"
#include "editor/record_fields.h"
#include "editor/record_moves.h"
#include "editor/record_screen.h"

namespace vtl::editor {
namespace {

bool IsRecordMove(int k) {
    return InRange(k, scan::kHome, scan::kPgUp) || InRange(k, scan::kEnd, scan::kPgDn);
}

void StartView(EditorState& s) {
    if (s.afterBuildFlag == 1) {
        s.afterBuildFlag = 0;
        s.location = "MAIN12";
        if (IsWholeFileView(s)) s.recordCount = static_cast<int>(DataFileRecords(s));
        ShowRecords(s, s.firstNewRecord, s.firstNewRecord + kWindowLines - 1);
        // MAIN12 again, not MAIN13: after a build the step behind the first
        // list has always been logged under this word.
        s.location = "MAIN12";
        s.currentPosition = s.firstNewRecord;
    } else {
        s.location = "MAIN12";
        ShowRecords(s, 1, kWindowLines);
        s.location = "MAIN13";
        s.currentPosition = 1;
    }
    s.currentRow = s.previousRow = 1;
    s.currentField = s.previousField = field::kItem;
    if (IsWholeFileView(s)) s.recordCount = static_cast<int>(DataFileRecords(s));
    ReadCurrentRecord(s);
    s.previousCopy = s.recordBuffer;
}

// The line edit of the current field; leaves the ending key in s.keyNumber
// and what changed in s.changedText.
void EditStep(EditorState& s) {
    if (s.currentField == field::kCmd) {
        if (!TrimRight(s.fieldText).empty()) {
            CommandLineEntry(s);
            s.location = "MAIN15";
            // Stored already; Enter opens the entry again on the same field.
            s.changedText.clear();
            if (s.keyNumber == key::kEnter) s.keyNumber = key::kNone;
            return;
        }
        s.fieldText = "N";
        s.editWidth = 1;
    }
    s.location = "MAIN14";
    s.editText = s.fieldText;
    // A deletion mark keeps its key colour under the cursor too.
    const int ink = s.currentField == field::kLevel && IsDeletedMark(s.fieldText)
                        ? s.colours.key
                        : s.colours.background;
    EditLine(s, s.editText, ScreenRow(s.currentRow), s.editColumn, s.editWidth, ink, s.colours.text,
             s.colours.border, s.currentField == field::kCp);
    s.location = "MAIN15";
    con::Locate(std::nullopt, std::nullopt, 0);
    s.changedText.clear();
    if (TrimBlanks(s.fieldText) != TrimBlanks(s.editText)) s.changedText = s.editText;

    if (s.currentField == field::kCmd) {
        const std::string typed(TrimBlanks(s.changedText));
        if (typed == "Y" || typed == "y") {
            CommandLineEntry(s);
            s.location = "MAIN15";
            s.changedText.clear();
            if (s.keyNumber == key::kEnter) s.keyNumber = key::kNone;
        } else {
            // Only a "Y" opens the command line; anything else changes nothing.
            s.changedText.clear();
            s.editText.clear();
        }
    }
}

// Enter on a field: what changed is committed, an unchanged field moves on.
void CommitOrMoveOn(EditorState& s, int k) {
    if (s.changedText.empty()) {
        FieldRight(s);
        return;
    }
    s.location = "MAIN19";
    CommitField(s, k);
    s.location = "MAIN20";
    if (s.findFilesRequest == 1) FindFiles(s);
}

using Command = void (*)(EditorState& s, int keyNumber);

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
    {scan::kF1, scan::kF10, KeyMenuName},
    {scan::kAltF1, scan::kAltF10, ProgramKey},
    {scan::kShiftF7, scan::kShiftF10, KeyLevel},
    {scan::kHome, scan::kHome, [](EditorState& s, int) { MoveHome(s); }},
    {scan::kUp, scan::kUp, [](EditorState& s, int) { MoveUp(s); }},
    {scan::kPgUp, scan::kPgUp, [](EditorState& s, int) { PageUp(s); }},
    {scan::kEnd, scan::kEnd, [](EditorState& s, int) { MoveEnd(s); }},
    {scan::kDown, scan::kDown, [](EditorState& s, int) { MoveDown(s); }},
    {scan::kPgDn, scan::kPgDn, [](EditorState& s, int) { PageDown(s); }},
    {scan::kShiftTab, scan::kShiftTab, [](EditorState& s, int) { FieldLeft(s); }},
    {key::kTab, key::kTab, [](EditorState& s, int) { FieldRight(s); }},
    {key::kAltA, key::kAltA, [](EditorState& s, int) { SwitchAddMode(s); }},
    {key::kAltD, key::kAltD, [](EditorState& s, int) { MarkDeleted(s); }},
    {key::kAltF, key::kAltF,
     [](EditorState& s, int) {
         s.findFilesRequest = 1;
         FindFiles(s);
     }},
    {key::kAltI, key::kAltI, [](EditorState& s, int) { ToggleInfo(s); }},
    {key::kAltH, key::kAltH, [](EditorState& s, int) { ShowHelp(s, kRecordEditorHelp); }},
    {key::kAltC, key::kAltC, ToggleCpFlag},
    {key::kAltP, key::kAltP, ToggleCpFlag},
};

// Returns false on Esc.
bool Dispatch(EditorState& s) {
    s.location = "MAIN17";
    const int k = s.keyNumber;
    if (k == key::kEsc) return false;
    for (const CommandKey& c : kCommands) {
        if (InRange(k, c.first, c.last)) {
            c.run(s, k);
            break;
        }
    }
    return true;
}

}  // namespace

void RunRecordEditor(EditorState& s) {
    DrawEditorScreen(s);
    s.location = "MAIN11";
    ShowMode(s);

    if (s.newMenuState == 1) {
        // A menu just created: straight into add mode on an empty list.
        s.currentField = s.previousField = field::kItem;
        s.previousRow = s.currentRow;
        s.keyNumber = key::kAltA;
        s.changedText.clear();
        Dispatch(s);
    } else {
        StartView(s);
    }

    for (;;) {
        s.location = "MAIN18";
        MarkField(s);
        EditStep(s);
        s.location = "MAIN16";
        if (InAddMode(s) && IsRecordMove(s.keyNumber)) {
            s.keyNumber = key::kNone;
            s.changedText.clear();
            continue;
        }
        if (!Dispatch(s)) break;
        s.keyNumber = key::kNone;
        s.changedText.clear();
    }
    LeaveRecordEditor(s);
}

}  // namespace vtl::editor
