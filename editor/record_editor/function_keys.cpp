/*
 * Puts a preset menu name, a preset level or the deletion mark into the record buffer, redraws
 * that field on the current row and copies the buffer to previousCopy, leaving the write to disk
 * to the caller.
 */
#include "editor/record_editor/function_keys.h"

#include "common/base/text.h"
#include "common/console/console.h"
#include "editor/record_editor/key_panel.h"
#include "editor/record_editor/record_fields.h"
#include "editor/widgets/shown_text.h"

namespace vtl::editor {

void KeyMenuName(EditorState& s, int n) {
    s.location = "CGMNK";
    s.cursor.previousRow = s.cursor.row;
    s.recordBuffer.Set(menu_record::kMenu, s.keyTable[n]);
    con::SetColours(s.colours.text, s.colours.background);
    con::Locate(ScreenRow(s.cursor.row), PlaceOf(field::kMenu).column, 0);
    con::Print(ShownText(s.recordBuffer.Menu()));
    s.cursor.previousCopy = s.recordBuffer;
    s.changes.menu = true;
}

std::string LevelOfKey(const EditorState& s, int n) {
    // Shift+F7 reads entry 11; leading blanks go, padding behind the level stays.
    return std::string(TrimLeft(s.keyTable[LevelEntry(n)]));
}

void KeyLevel(EditorState& s, std::string_view newLevel) {
    s.location = "CGL";
    s.cursor.previousRow = s.cursor.row;
    s.recordBuffer.Set(menu_record::kLevel, newLevel);
    // Read back from the buffer, so the screen shows the field as the record now holds it.
    const std::string_view level = s.recordBuffer.Level();
    con::SetColours(IsDeletedMark(level) ? s.colours.key : s.colours.text, s.colours.background);
    con::Locate(ScreenRow(s.cursor.row), PlaceOf(field::kLevel).column, 0);
    con::Print(ShownText(level));
    s.cursor.previousCopy = s.recordBuffer;
}

void MarkDeleted(EditorState& s) {
    s.changes.deleted = true;
    KeyLevel(s, kDeletedMark);
}

}  // namespace vtl::editor
