// The fourteen preset values on keys and the panel that shows them: the
// menu names of F1..F10, changed with Alt+F1..F10 and kept in VTLFKEY, and
// the levels of Shift+F7..F10.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

inline constexpr const char* kFunctionKeyFile = "VTLFKEY";
inline constexpr int kKeyEntries = 14;
inline constexpr int kKeyEntryWidth = 15;
// Entries 1..10 are the menu names of F1..F10, 11..14 the levels of
// Shift+F7..F10.
constexpr int LevelEntry(int shiftedKey) {
    return shiftedKey + 4;
}

// Reads VTLFKEY into the table, gives never-written entries their defaults
// and writes all fourteen back.
void LoadKeyTable(EditorState& s);

// Alt+F1..F10 (n 1..10): edits that key's menu name in the panel and saves it.
void ProgramKey(EditorState& s, int n);

// The lower left panel: the ten menu names with their keys.
void ShowKeyPanel(EditorState& s);
void ClearLeftPanel(EditorState& s);

}  // namespace vtl::editor
