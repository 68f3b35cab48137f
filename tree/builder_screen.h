// The builder's window on page 0: explanation, the chosen types and drives,
// and the prompt lines.
#pragma once

#include <string_view>

#include "tree/tree_state.h"

namespace vtl::tree {

// The whole window with its headings and explanation, lists empty.
void DrawBuilderWindow(const TreeState& state);
void ShowDrivesPrompt(const TreeState& state);
void ShowTypesPrompt(const TreeState& state);
// A chosen drive ("C:") or type ("EXE") at its place in the list, from 1.
void ShowDrive(const TreeState& state, int position, char letter);
void ShowType(const TreeState& state, int position, std::string_view letters);
void BlankTypes(const TreeState& state);
// The missing-input message with its tones, for three seconds.
void ShowMissingInput(const TreeState& state);
// "Please Wait" blinking on row 22 while the search runs.
void ShowPleaseWait(const TreeState& state);
// Row 21 cleared for the "Found: " lines.
void ClearFoundLine(const TreeState& state);
// After the search: how many programs were left out for their long paths,
// and that a key goes on.
void ShowLeftOut(const TreeState& state, long count);

}  // namespace vtl::tree
