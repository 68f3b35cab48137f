// Leaving the editor towards VTLMENU or VTLCTRL.
#pragma once

#include <string_view>

#include "editor/editor_state.h"

namespace vtl::editor {

// Leaves an empty PASS.IT and replaces the editor by `program`. A program
// that cannot be started goes to the error trap.
[[noreturn]] void HandOver(EditorState& s, std::string_view program);

}  // namespace vtl::editor
