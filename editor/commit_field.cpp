/*
 * Takes a finished field entry into the record buffer and decides when the buffer goes to the data
 * file. Outside add mode CommitField writes the record after each accepted field; in add mode it
 * waits until the record is complete, gives it the next position and then offers a new blank one.
 * The change flags set along the way are read by LeaveRecordEditor, which runs the maintenance
 * when a deletion, an item name, a menu name or a level calls for it.
 */
#include "editor/commit_field.h"

#include <cctype>
#include <string>

#include "common/base/text.h"
#include "common/console/box_chars.h"
#include "common/console/console.h"
#include "common/console/tones.h"
#include "common/dos/files.h"
#include "common/item_scan.h"
#include "editor/digits.h"
#include "editor/field_checks.h"
#include "editor/function_keys.h"
#include "editor/line_editor.h"
#include "editor/maintenance_call.h"
#include "editor/record_access.h"
#include "editor/record_fields.h"
#include "editor/record_moves.h"
#include "editor/record_screen.h"
#include "editor/shown_text.h"

namespace vtl::editor {
namespace {

constexpr int kSeparatorRow = 16;
constexpr long kHighestLevel = 100;

// Keys whose command has put its value into the record buffer already.
bool ValueAlreadyInBuffer(int k) {
    return k == key::kAltC || k == key::kAltP || IsFunctionKey(k) || k == key::kAltD ||
           IsShiftedLevelKey(k);
}

// Empties the typed text and the pending key; the record buffer is left to the caller.
void Refuse(EditorState& s) {
    s.changedText.clear();
    s.keyNumber = key::kNone;
}

// Stores the changed text into the current field; false when it is refused.
bool StoreField(EditorState& s) {
    const std::string text(TrimBlanks(s.changedText));
    MenuRecord& r = s.recordBuffer;
    switch (s.currentField) {
        case field::kCp:
            r.Set(menu_record::kCp, AsciiCapitals(text));
            return true;
        case field::kLevel:
            // The digit test comes first, so DigitsValue sees digits only. 100 is accepted, 101 is
            // refused.
            if (IsAllDigits(text) == 1 && DigitsValue(text) <= kHighestLevel) {
                r.Set(menu_record::kLevel, text);
                s.menuFlag = 1;
                return true;
            }
            OutOfRange(s);
            Refuse(s);
            return false;
        case field::kMenu:
            r.Set(menu_record::kMenu, text);
            s.menuFlag = 1;
            return true;
        case field::kItem:
            r.Set(menu_record::kItem, text);
            s.itemFlag = 1;
            return true;
        case field::kPath:
        case field::kFile: {
            // CheckPath works on the state, not on `text`, so the trimmed value is handed over in
            // changedText, and what stands there after the check is what gets stored.
            s.changedText = text;
            const menu_record::Field f =
                s.currentField == field::kPath ? menu_record::kPath : menu_record::kFile;
            // A refused value leaves the record as it was, even when a warning
            // on the way had put it into the buffer.
            const std::string before(r.Get(f));
            if (CheckPath(s) == 0) {
                r.Set(f, before);
                Refuse(s);
                return false;
            }
            r.Set(f, s.currentField == field::kPath ? AsciiCapitals(s.changedText) : s.changedText);
            return true;
        }
        case field::kCmd:
            r.Set(menu_record::kCommand, text);
            return true;
        // An unknown field number counts as refused, so CommitField returns without writing.
        default:
            return false;
    }
}

// CP and Command may stay blank. As NewBlankRecord presets the level and carries the menu name
// over, a new record usually waits for its item, file and path.
bool IsComplete(const MenuRecord& r) {
    for (menu_record::Field f : {menu_record::kMenu, menu_record::kItem, menu_record::kLevel,
                                 menu_record::kFile, menu_record::kPath})
        if (TrimRight(r.Get(f)).empty()) return false;
    return true;
}

void TooManyItems(EditorState& s) {
    con::Signal(con::tones::kWarning);
    con::SetColours(s.colours.key, s.colours.background);
    con::Locate(kSeparatorRow, 2, 0);
    con::Print(" Too many menu items.  100 items max.  Exit ADD mode or press ESC to continue.");
}

}  // namespace

void CommitField(EditorState& s, int keyNumber) {
    s.location = "CFD";
    // For these keys StoreField is skipped, as it would put changedText over the value the command
    // has set.
    if (!ValueAlreadyInBuffer(keyNumber)) {
        if (!StoreField(s)) return;
    }
    if (!InAddMode(s)) {
        WriteCurrentRecord(s);
        return;
    }
    // An incomplete new record stays in the buffer only, uncounted and unwritten; Enter leads on
    // to the next field.
    if (!IsComplete(s.recordBuffer)) {
        if (keyNumber == key::kEnter) FieldRight(s);
        return;
    }
    ++s.recordCount;
    s.currentPosition = s.recordCount;
    // The count is raised first and taken back when it passes the limit: the 101st item makes 101,
    // which returns to 100, and the record is not written. The whole-file view has no such limit.
    if (!IsWholeFileView(s) && s.recordCount > static_cast<int>(kMaxMenuItems)) {
        s.recordCount = static_cast<int>(kMaxMenuItems);
        s.currentPosition = s.recordCount;
        TooManyItems(s);
        return;
    }
    // A new record goes after the last one of the data file: with 240 records there it gets number
    // 241. The number must be set before the write, while the count does not yet include the new
    // record.
    if (!IsWholeFileView(s)) s.itemIndex[s.currentPosition] = DataFileRecords(s) + 1;
    WriteCurrentRecord(s);
    NewBlankRecord(s);
}

void OutOfRange(EditorState& s) {
    s.location = "NAN";
    con::Locate(kSeparatorRow, 2, 0);
    con::Signal(con::tones::kOutOfRange);
    con::SetColours(s.colours.key, s.colours.background);
    con::Print("<< Entry is out of range >>");
    con::Pause(2);
    con::SetColours(s.colours.frame, s.colours.background);
    con::Locate(kSeparatorRow, 2, 0);
    // 40 half blocks cover the 27 characters of the notice and restore the separator line.
    con::Print(std::string(40, con::box::kLowerHalf));
}

// Puts an empty record into the buffer on the line below the last one, with the cursor on the item
// name. The menu name is copied out first, because the buffer is replaced further down.
void NewBlankRecord(EditorState& s) {
    s.location = "ADR";
    const std::string menu(s.recordBuffer.Menu());
    // State 1 skips MoveEnd once, for the first blank record of a new menu; from state 2 on the
    // cursor goes to the end first.
    if (s.newMenuState == 1)
        s.newMenuState = 2;
    else
        MoveEnd(s);
    // With no record in the view the line below the last one is line 1.
    if (s.recordCount < 1) s.currentRow = 0;
    ++s.currentRow;
    s.previousRow = s.currentRow;
    s.currentField = s.previousField = field::kItem;
    s.previousCopy = s.recordBuffer;
    MenuRecord blank;
    blank.Set(menu_record::kMenu, menu);
    blank.Set(menu_record::kLevel, "50");
    s.recordBuffer = blank;
    s.previousCopy = blank;
    con::SetColours(s.colours.text, s.colours.background);
    con::Locate(ScreenRow(s.currentRow), PlaceOf(field::kLevel).column, 0);
    con::Print(blank.Level());
    con::Locate(ScreenRow(s.currentRow), PlaceOf(field::kMenu).column, 0);
    con::Print(ShownText(blank.Menu()));
}

// Turns add mode on, or off again once the view has a record. With no record there is nothing to
// go back to, so add mode stays on and a blank record is offered again.
void SwitchAddMode(EditorState& s) {
    if (!InAddMode(s)) {
        s.addMarker = "add";
        ShowMode(s);
        NewBlankRecord(s);
        return;
    }
    if (s.recordCount == 0) {
        // A menu without records yet: a fresh blank record on the same line.
        --s.currentRow;
        ShowMode(s);
        NewBlankRecord(s);
        return;
    }
    // The marker is cleared before ShowMode and MoveHome, so both run with add mode off. Nothing
    // here writes the buffer, so an unfinished new record is not stored by this step.
    s.addMarker.clear();
    ShowMode(s);
    MoveHome(s);
}

// Does nothing in add mode or in an empty view, where the cursor is on no stored record. The flag
// makes LeaveRecordEditor run the maintenance.
void MarkDeleted(EditorState& s) {
    if (InAddMode(s) || s.recordCount < 1) return;
    s.deletedFlag = 1;
    KeyLevel(s, key::kAltD);
    MoveDown(s);
}

void LeaveRecordEditor(EditorState& s) {
    s.newMenuState = 0;
    con::Locate(kSeparatorRow, 1, 0);
    if (s.menuDeletionFlag != 1) {
        con::SetColours(s.colours.frame, s.colours.background);
        con::Print(std::string(60, con::box::kLowerHalf));
    }
    // Any one of the three flags is enough. The files are closed before the maintenance runs and
    // again below, so they are closed on return whether or not it ran.
    if (s.deletedFlag == 1 || s.itemFlag == 1 || s.menuFlag == 1) {
        dos::CloseAll();
        RunMaintenance(s);
    }
    dos::CloseAll();
    s.keyNumber = key::kNone;
    s.changedText.clear();
    s.addMarker.clear();
    s.afterBuildFlag = 0;
}

}  // namespace vtl::editor
