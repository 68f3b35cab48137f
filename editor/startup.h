// VTLEDIT's start: the display set-up and the check that the menu system
// called it (the marker file PASS.IT), with the version word VER.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace vtl::editor {

inline constexpr const char* kVersionBanner = "VTLEDIT Ver 2.0  BETA  [891130-5]";

// Base and overlay page 0; colour text mode with page 0 active and visible.
void SetUpScreen(EditorState& s);

// What the start-up check found; on anything but kEdit the editor ends, the
// banner or the refusal on the screen.
enum class StartUp { kEdit, kVersionShown, kNoMarker, kFolderInUse };

// On VER it prints the banner, without the marker file the refusal. With no
// terminal to edit on it refuses before the folder is touched: the marker
// stays, no file is made. A normal start deletes the marker file; the bypass
// word leaves it alone.
StartUp StartUpCheck(EditorState& s, const std::string& tail);

}  // namespace vtl::editor
