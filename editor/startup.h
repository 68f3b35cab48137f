// VTLEDIT's start: the display set-up and the check that the menu system
// called it (the marker file PASS.IT), with the version word VER.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace vtl::editor {

inline constexpr const char* kVersionBanner = "VTLEDIT Ver 2.0  BETA  [891130-5]";

// Base and overlay page 0; colour text mode with page 0 active and visible.
void SetUpScreen(EditorState& s);

// Returns true when the editor may run. On VER it has printed the banner,
// without the marker file it has printed the refusal; the caller then ends.
// A normal start deletes the marker file; the bypass word leaves it alone.
bool StartUpCheck(EditorState& s, const std::string& tail);

}  // namespace vtl::editor
