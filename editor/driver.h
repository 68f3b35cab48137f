// The utilities loop of VTLEDIT: the restart point, the pointer-file check,
// the chooser and what each chooser result leads to. It never returns; the
// editor ends by handing over to another program or through the error trap.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

[[noreturn]] void RunDriver(EditorState& s);

}  // namespace vtl::editor
