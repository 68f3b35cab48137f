// The check that MENUNME.FIL lists the menus of a non-empty data file,
// rebuilding it through VTLFM when it holds no menu.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// Sets s.menus.pointerState, s.menus.entries and s.menus.pointerLength; may run VTLFM once;
// shows the no-menu notice in states 1 and 2.
void CheckPointerFile(EditorState& s);

// The notice of pointer state 1 or 2, left standing on the overlay page.
void ShowNoMenus(EditorState& s);

}  // namespace vtl::editor
