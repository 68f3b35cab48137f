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
    return k == key::kHome || k == key::kUp || k == key::kPgUp || k == key::kEnd ||
           k == key::kDown || k == key::kPgDn;
}

void StartView(EditorState& s) {
    if (s.afterBuildFlag == 1) {
        s.afterBuildFlag = 0;
        s.location = "MAIN12";
        if (IsWholeFileView(s)) s.recordCount = static_cast<int>(DataFileRecords(s));
        ShowRecords(s, s.firstNewRecord, s.firstNewRecord + kWindowLines - 1);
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

// Returns false on Esc.
bool Dispatch(EditorState& s) {
    s.location = "MAIN17";
    const int k = s.keyNumber;
    if (k == key::kEsc) return false;
    if (k == key::kNone) return true;
    if (k >= key::kF1 && k <= key::kF10) {
        KeyMenuName(s, k);
    } else if (k >= key::kAltF1 && k <= key::kAltF10) {
        ProgramKey(s, k);
    } else if (k >= key::kShiftF7 && k <= key::kShiftF10) {
        KeyLevel(s, k);
    } else if ((k >= 86 && k <= 89) || (k >= 97 && k <= 103)) {
        // keys without a command
    } else {
        switch (k) {
            case key::kHome:
                MoveHome(s);
                break;
            case key::kUp:
                MoveUp(s);
                break;
            case key::kPgUp:
                PageUp(s);
                break;
            case key::kEnd:
                MoveEnd(s);
                break;
            case key::kDown:
                MoveDown(s);
                break;
            case key::kPgDn:
                PageDown(s);
                break;
            case key::kShiftTab:
                FieldLeft(s);
                break;
            case key::kTab:
                FieldRight(s);
                break;
            case key::kAltA:
                SwitchAddMode(s);
                break;
            case key::kAltD:
                MarkDeleted(s);
                break;
            case key::kAltF:
                s.findFilesRequest = 1;
                FindFiles(s);
                break;
            case key::kAltI:
                ToggleInfo(s);
                break;
            case key::kAltH:
                ShowHelp(s, kRecordEditorHelp);
                break;
            case key::kAltC:
            case key::kAltP:
                ToggleCpFlag(s, k);
                break;
            default:
                if (s.changedText.empty()) {
                    FieldRight(s);
                } else {
                    s.location = "MAIN19";
                    CommitField(s, k);
                    s.location = "MAIN20";
                    if (s.findFilesRequest == 1) FindFiles(s);
                }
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
