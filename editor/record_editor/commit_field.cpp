/*
 * Takes a confirmed value into the record buffer and from there into the data file. StoreField
 * checks and sets the value, and a refusal ends the commit before anything is written. In edit
 * mode CommitField then rewrites the current record at once; in add mode the record stays in the
 * buffer until IsComplete passes it, and after it is appended NewBlankRecord starts the next one.
 */
#include "editor/record_editor/commit_field.h"

#include <string>

#include "common/base/text.h"
#include "common/console/box_chars.h"
#include "common/console/console.h"
#include "common/console/tones.h"
#include "common/item_scan.h"
#include "editor/record_editor/add_mode.h"
#include "editor/record_editor/field_checks.h"
#include "editor/record_editor/record_access.h"
#include "editor/record_editor/record_fields.h"
#include "editor/record_editor/record_moves.h"
#include "editor/record_editor/record_screen.h"
#include "editor/widgets/digits.h"
#include "editor/widgets/shown_text.h"

namespace vtl::editor {
namespace {

constexpr long kHighestLevel = 100;

// Stores the typed text into its field; false when it is refused.
bool StoreField(EditorState& s, const FieldText& typed, bool& findFiles) {
    const std::string text(TrimBlanks(typed.text));
    MenuRecord& r = s.recordBuffer;
    switch (typed.field) {
        case field::kCp:
            r.Set(menu_record::kCp, AsciiCapitals(text));
            return true;
        case field::kLevel:
            // The digit test comes first, so DigitsValue is asked only about digits. The limit
            // itself is allowed: 100 is stored, 101 is refused.
            if (IsAllDigits(text) == 1 && DigitsValue(text) <= kHighestLevel) {
                r.Set(menu_record::kLevel, text);
                s.changes.menu = true;
                return true;
            }
            OutOfRange(s);
            return false;
        case field::kMenu:
            r.Set(menu_record::kMenu, text);
            s.changes.menu = true;
            return true;
        case field::kItem:
            r.Set(menu_record::kItem, text);
            s.changes.item = true;
            return true;
        case field::kPath:
        case field::kFile: {
            const bool path = typed.field == field::kPath;
            const CheckResult check = CheckPath(s, typed.field, text);
            // Handed on before the refusal below, because the answer that asks for the file finder
            // also refuses the value.
            findFiles = check.findFiles;
            // A refused value leaves the record as it was.
            if (!check.store) return false;
            // The text comes from the check, which takes the ending backslash off a path. Only a
            // path is put in capitals; a file name keeps its typed case.
            r.Set(path ? menu_record::kPath : menu_record::kFile,
                  path ? AsciiCapitals(check.text) : check.text);
            return true;
        }
        case field::kCmd:
            r.Set(menu_record::kCommand, text);
            return true;
        default:
            return false;
    }
}

bool IsComplete(const MenuRecord& r) {
    // The command line and the CP flags are not in this list, so a record can be appended without
    // them.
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

bool CommitField(EditorState& s, const std::optional<FieldText>& typed, bool onToNextField) {
    s.location = "CFD";
    bool findFiles = false;
    // A plain refusal returns false here; true comes back only when the file finder was asked for.
    if (typed && !StoreField(s, *typed, findFiles)) return findFiles;
    if (!s.mode.adding) {
        WriteCurrentRecord(s);
        return false;
    }
    if (!IsComplete(s.recordBuffer)) {
        if (onToNextField) FieldRight(s);
        return false;
    }
    // The count goes up before the write, because RecordNumberAt gives 0 for a position beyond it.
    // With 12 records in the view, the count and the position both become 13.
    ++s.selection.recordCount;
    s.cursor.position = s.selection.recordCount;
    // Only a menu's view has this limit. When it is passed, the count goes back to the limit and
    // the new record stays in the buffer, unwritten.
    if (!s.selection.WholeFile() && s.selection.recordCount > static_cast<int>(kMaxMenuItems)) {
        s.selection.recordCount = static_cast<int>(kMaxMenuItems);
        s.cursor.position = s.selection.recordCount;
        TooManyItems(s);
        return false;
    }
    // The index entry must stand before the write, which looks up the record number through it:
    // with 40 records in the file the new one becomes 41. In the whole-file view the position is
    // already the record number.
    if (!s.selection.WholeFile()) s.selection.itemIndex[s.cursor.position] = DataFileRecords(s) + 1;
    WriteCurrentRecord(s);
    NewBlankRecord(s);
    return false;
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
    // Forty characters are enough to cover the 27 of the message.
    con::Print(std::string(40, con::box::kLowerHalf));
}

}  // namespace vtl::editor
