// The eight movement operations of the record editor: between records
// (the current field kept) and between fields.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

void MoveHome(EditorState& s);
void MoveEnd(EditorState& s);
void MoveUp(EditorState& s);
void MoveDown(EditorState& s);
void PageUp(EditorState& s);
void PageDown(EditorState& s);
void FieldLeft(EditorState& s);
void FieldRight(EditorState& s);

}  // namespace vtl::editor
