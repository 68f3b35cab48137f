// The preset values on keys put into the current record: F1..F10 a menu
// name into the Menu field, Shift+F7..F10 a level into the Level field, and
// Alt+D the deletion mark.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// F1..F10: the key's menu name into the Menu field.
void KeyMenuName(EditorState& s, int keyNumber);

// Shift+F7..F10: the key's level into the Level field; Alt+D puts the
// deletion mark there.
void KeyLevel(EditorState& s, int keyNumber);

// Alt+D in edit mode: the record gets the deletion mark, is written, and the
// cursor moves down.
void MarkDeleted(EditorState& s);

}  // namespace vtl::editor
