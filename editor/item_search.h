// Finding the records of the chosen menu, and flagging those past the 100th.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// The shaded field closes over the chooser and says " < Searching... > ".
void ShowSearching(EditorState& s);

// Fills s.itemIndex (entries 1..) and s.recordCount with the records whose
// menu name is s.searchKey; a 101st record brings the overflow tones and
// FlagOverflow.
void ScanItems(EditorState& s);

// The overflow notice, then "OI" on every record of the menu after its
// 100th and on none before.
void FlagOverflow(EditorState& s);

}  // namespace vtl::editor
