/*
 * Keeps a blank record on offer in the record buffer and on screen while add mode is on.
 * SwitchAddMode sets the mode flag and has it shown before the blank record is drawn; nothing here
 * writes to the data file, which is left to CommitField.
 */
#include "editor/record_editor/add_mode.h"

#include <string>

#include "common/console/console.h"
#include "editor/record_editor/record_fields.h"
#include "editor/record_editor/record_moves.h"
#include "editor/record_editor/record_screen.h"
#include "editor/widgets/shown_text.h"

namespace vtl::editor {

void NewBlankRecord(EditorState& s) {
    s.location = "ADR";
    // Copied out before the move and before the buffer is replaced, so the new record starts in
    // the menu the user was in.
    const std::string menu(s.recordBuffer.Menu());
    MoveEnd(s);
    // With no record in the view the line below the last one is line 1.
    if (s.selection.recordCount < 1) s.cursor.row = 0;
    ++s.cursor.row;
    s.cursor.previousRow = s.cursor.row;
    s.cursor.field = s.cursor.previousField = field::kItem;
    s.cursor.previousCopy = s.recordBuffer;
    MenuRecord blank;
    blank.Set(menu_record::kMenu, menu);
    blank.Set(menu_record::kLevel, "50");
    s.recordBuffer = blank;
    // The copy has to match the blank record, because a field the cursor leaves is redrawn from
    // it.
    s.cursor.previousCopy = blank;
    con::SetColours(s.colours.text, s.colours.background);
    con::Locate(ScreenRow(s.cursor.row), PlaceOf(field::kLevel).column, 0);
    con::Print(blank.Level());
    con::Locate(ScreenRow(s.cursor.row), PlaceOf(field::kMenu).column, 0);
    con::Print(ShownText(blank.Menu()));
}

void OfferBlankRecordAgain(EditorState& s) {
    --s.cursor.row;
    ShowMode(s);
    NewBlankRecord(s);
}

void SwitchAddMode(EditorState& s) {
    if (!s.mode.adding) {
        s.mode.adding = true;
        ShowMode(s);
        NewBlankRecord(s);
        return;
    }
    if (s.selection.recordCount == 0) {
        OfferBlankRecordAgain(s);
        return;
    }
    s.mode.adding = false;
    ShowMode(s);
    MoveHome(s);
}

}  // namespace vtl::editor
