// The browser: a drive's directories in two panes, program files chosen into
// FLOC.DAT.
#pragma once

#include "tree/tree_state.h"

namespace vtl::tree {

void RunBrowser(TreeState& state);

}  // namespace vtl::tree
