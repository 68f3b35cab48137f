#include "editor/record_editor/function_keys.h"

#include "common/base/text.h"
#include "common/console/console.h"
#include "editor/record_editor/commit_field.h"
#include "editor/record_editor/key_panel.h"
#include "editor/record_editor/record_fields.h"
#include "editor/record_editor/record_moves.h"
#include "editor/widgets/keys.h"
#include "editor/widgets/shown_text.h"

namespace vtl::editor {

void KeyMenuName(EditorState& s, int keyNumber) {
    s.location = "CGMNK";
    const int n = FunctionKeyNumber(keyNumber);
    s.cursor.previousRow = s.cursor.row;
    s.recordBuffer.Set(menu_record::kMenu, s.keyTable[n]);
    con::SetColours(s.colours.text, s.colours.background);
    con::Locate(ScreenRow(s.cursor.row), PlaceOf(field::kMenu).column, 0);
    con::Print(ShownText(s.recordBuffer.Menu()));
    s.cursor.previousCopy = s.recordBuffer;
    CommitField(s, keyNumber);
    s.changes.menu = true;
}

void KeyLevel(EditorState& s, int keyNumber) {
    s.location = "CGL";
    s.cursor.previousRow = s.cursor.row;
    if (keyNumber == key::kAltD) {
        s.recordBuffer.Set(menu_record::kLevel, kDeletedMark);
    } else {
        s.recordBuffer.Set(menu_record::kLevel,
                           TrimLeft(s.keyTable[LevelEntry(ShiftedKeyNumber(keyNumber))]));
        s.changes.menu = true;
    }
    const std::string_view level = s.recordBuffer.Level();
    con::SetColours(IsDeletedMark(level) ? s.colours.key : s.colours.text, s.colours.background);
    con::Locate(ScreenRow(s.cursor.row), PlaceOf(field::kLevel).column, 0);
    con::Print(ShownText(level));
    s.cursor.previousCopy = s.recordBuffer;
    CommitField(s, keyNumber);
}

void MarkDeleted(EditorState& s) {
    if (s.mode.adding || s.selection.recordCount < 1) return;
    s.changes.deleted = true;
    KeyLevel(s, key::kAltD);
    MoveDown(s);
}

}  // namespace vtl::editor
