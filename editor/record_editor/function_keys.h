// The preset values on keys put into the current record: F1..F10 a menu
// name into the Menu field, Shift+F7..F10 a level into the Level field, and
// Alt+D the deletion mark.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// The commands below put their value into the record buffer and show it;
// the record editor then writes the record as it does a confirmed field.

// F1..F10 (n 1..10): the key's menu name into the Menu field.
void KeyMenuName(EditorState& s, int n);

// The level Shift+F7..F10 (n 7..10) give, as the key table holds it.
std::string LevelOfKey(const EditorState& s, int n);
// A level into the Level field (a key's level, or the deletion mark).
void KeyLevel(EditorState& s, std::string_view level);

// Alt+D in edit mode: the record gets the deletion mark (the record editor
// writes it and moves the cursor down).
void MarkDeleted(EditorState& s);

}  // namespace vtl::editor
