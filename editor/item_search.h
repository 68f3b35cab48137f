// Finding the records of the chosen menu, and flagging those past the 100th.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace vtl::editor {

// The shaded field closes over the chooser and says " < Searching... > ".
void ShowSearching(EditorState& s);

// Fills the selection's item index (entries 1..) and record count with the
// records of `menu`; a 101st record brings the overflow tones and
// FlagOverflow.
void ScanItems(EditorState& s, const std::string& menu);

// The overflow notice, then "OI" on every record of `menu` after its 100th
// and on none before.
void FlagOverflow(EditorState& s, const std::string& menu);

}  // namespace vtl::editor
