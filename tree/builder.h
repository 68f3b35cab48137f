// The automated menu data builder: every matching file on the chosen drives
// written to FLOC.DAT.
#pragma once

#include "tree/tree_state.h"

namespace vtl::tree {

void RunBuilder(TreeState& state);

}  // namespace vtl::tree
