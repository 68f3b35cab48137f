// Small drawing steps shared by VTLTREE's browser and builder windows.
#pragma once

#include <string>
#include <string_view>

#include "common/console/box_chars.h"
#include "common/console/console.h"
#include "tree/tree_state.h"

namespace vtl::tree {

// The box and shadow characters, named once for the suite.
namespace box = con::box;

inline std::string Repeat(char c, int count) {
    return std::string(static_cast<std::size_t>(count), c);
}

inline void At(int row, int column, std::string_view text) {
    con::Locate(row, column);
    con::Print(text);
}

// The window's three inks on the window background.
inline void Ink(const TreeState& state) {
    con::SetColours(state.colours.ink, state.colours.window);
}
inline void Accent(const TreeState& state) {
    con::SetColours(state.colours.accent, state.colours.window);
}
inline void Lines(const TreeState& state) {
    con::SetColours(state.colours.line, state.colours.window);
}

}  // namespace vtl::tree
