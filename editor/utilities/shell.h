// F9: a DOS prompt until EXIT, then back to the start-up drive and directory.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

void ShellToDos(EditorState& s);

}  // namespace vtl::editor
