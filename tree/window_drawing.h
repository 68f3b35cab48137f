// Small drawing steps shared by VTLTREE's browser and builder windows.
#pragma once

#include <string>
#include <string_view>

#include "common/console/console.h"
#include "tree/tree_state.h"

namespace vtl::tree {

// Box, legend and shadow characters of code page 437.
inline constexpr char kTopLeft = '\xDA';
inline constexpr char kTopRight = '\xBF';
inline constexpr char kBottomLeft = '\xC0';
inline constexpr char kBottomRight = '\xD9';
inline constexpr char kHorizontal = '\xC4';
inline constexpr char kVertical = '\xB3';
inline constexpr char kTeeDown = '\xC2';
inline constexpr char kTeeUp = '\xC1';
inline constexpr char kTeeRight = '\xC3';
inline constexpr char kTeeLeft = '\xB4';
inline constexpr char kShadow = '\xB0';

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
