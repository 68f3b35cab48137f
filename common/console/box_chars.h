// The box, shade and block characters of code page 437 that the suite's
// screens are drawn with, by name. One table for every program.
#pragma once

#include <cstddef>
#include <string>

namespace vtl::con::box {

// Single lines.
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

// Double lines.
inline constexpr char kDoubleTopLeft = '\xC9';
inline constexpr char kDoubleTopRight = '\xBB';
inline constexpr char kDoubleBottomLeft = '\xC8';
inline constexpr char kDoubleBottomRight = '\xBC';
inline constexpr char kDoubleHorizontal = '\xCD';
inline constexpr char kDoubleVertical = '\xBA';
inline constexpr char kDoubleTeeRight = '\xCC';
inline constexpr char kDoubleTeeLeft = '\xB9';

// Shades and blocks.
inline constexpr char kLightShade = '\xB0';
inline constexpr char kMediumShade = '\xB1';
inline constexpr char kDarkShade = '\xB2';
inline constexpr char kFullBlock = '\xDB';
inline constexpr char kLowerHalf = '\xDC';
inline constexpr char kLeftHalf = '\xDD';
inline constexpr char kRightHalf = '\xDE';
inline constexpr char kUpperHalf = '\xDF';

// One line of a box: `left`, `inner` times `fill`, `right`.
inline std::string Edge(char left, char fill, std::size_t inner, char right) {
    return left + std::string(inner, fill) + right;
}

}  // namespace vtl::con::box
