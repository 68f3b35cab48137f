// The two small dialogs of the utilities screen: Delete a Menu (F3) and Add
// a Menu (F4). Neither changes the data file; the driver acts on the names.
#pragma once

#include <optional>
#include <string>

#include "editor/editor_state.h"

namespace vtl::editor {

// Asks for the exact name of the menu to delete and returns the 15
// characters typed; the window stays on the overlay page for the
// maintenance run. Esc: nothing, a 200 Hz tone, the base page shown.
std::optional<std::string> DeleteMenuDialog(EditorState& s);

// Asks for the name of a new menu. Enter: the name, with the record editor
// set up to start add mode on an empty list; Esc: nothing. The base page is
// shown again either way.
std::optional<std::string> AddMenuDialog(EditorState& s);

}  // namespace vtl::editor
