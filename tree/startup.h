// VTLTREE's start: the command words, the invocation check, the colours, and
// the dispatch to the browser or the builder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tree/tree_state.h"

namespace vtl::tree {

// The tail cut at every blank into a table of kMaxWords words.
std::vector<std::string> CutTreeWords(std::string_view tail);
// The leading decimal number of a page word; 0 when there is none.
int PageNumber(std::string_view word);

// The whole run after the trap is armed; returns the exit status.
int RunTree(TreeState& state, int argc, char** argv);

}  // namespace vtl::tree
