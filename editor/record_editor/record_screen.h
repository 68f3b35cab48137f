// The MENU EDITOR screen: its fixed parts, the list of records, the field
// under the cursor and the mode label.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"

namespace vtl::editor {

// The fixed parts, the key panel and information window 1; loads the
// function-key table.
void DrawEditorScreen(EditorState& s);

// Lists the records at positions first..last (at most ten) from row 6 and
// blanks the window lines below them. The record buffer stays as it was.
void ShowRecords(EditorState& s, std::int64_t first, std::int64_t last);

// One record as a list line on a screen row, in normal colours.
void WriteListLine(EditorState& s, int screenRow, const MenuRecord& r);

// Redraws the field the cursor left and shows the current one in edit
// colours.
void MarkField(EditorState& s);

// " EDIT MODE " or " ADD MODE " on the separator line.
void ShowMode(EditorState& s);

// The column labels Path and Filename: bright while the cursor is in them.
void ShowPathLabel(EditorState& s, bool bright);
void ShowFileLabel(EditorState& s, bool bright);

}  // namespace vtl::editor
