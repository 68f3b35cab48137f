// The level question of the file finder and the automated build.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace vtl::editor {

// Asks for the level (1 to 100) to give the items a search adds. True with
// the level (trailing blanks removed); false on Esc.
bool AskLevel(EditorState& s, std::string& level);

}  // namespace vtl::editor
