// The video memory of the colour text adapter, shared by every program of a
// run: one memory file (an anonymous one, or the file VTL_VIDEO names) that
// the first program opens and every program of the run maps.
//
// Bytes 0..16383: four display pages of 4096 bytes. The cell at row r,
// column c of page p is at p*4096 + ((r-1)*80 + (c-1))*2: the CP437 code,
// then the attribute (bits 0-3 foreground, 4-6 background, 7 blink).
//
// From byte 16384 the adapter state and the run's bookkeeping:
//   16384  visible page
//   16385  border colour
//   16386  cursor visible (0/1)
//   16387  cursor start scan line
//   16388  cursor stop scan line
//   16392  cursor row and column of pages 0..3 (two bytes each, 1-based)
//   16400  headless key script: byte offset of the next key (uint32)
//   16408  headless clock: seconds after midnight (double)
//   16416  terminal shadow valid (0/1)
//   16417  rows the terminal shows: 0 all 25, 1 rows 1..24, 2 rows 2..25
//   16418  rows the terminal had before the run asked it for 25 (0: never
//          asked)
//   16420  pid of the program of this run that asked (uint32), which gives
//          them back
//   16424  what the terminal shows of the cursor: row, column, visible,
//          start, stop
//   16432  what the terminal shows: 2000 cells of code and attribute
//   20432  pid of the program whose end ends the run's screen (uint32): the
//          first program, and what it hands over to
// The file is 20480 bytes long.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vtl::con {

// The colour adapter's text screen: pages of 25 rows of 80 columns.
inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kPages = 4;

}  // namespace vtl::con

namespace vtl::con::video {

inline constexpr std::size_t kPageBytes = 4096;
inline constexpr std::size_t kStateOffset = 16384;
inline constexpr std::size_t kVisiblePage = 16384;
inline constexpr std::size_t kBorder = 16385;
inline constexpr std::size_t kCursorVisible = 16386;
inline constexpr std::size_t kCursorStart = 16387;
inline constexpr std::size_t kCursorStop = 16388;
inline constexpr std::size_t kCursorPositions = 16392;
inline constexpr std::size_t kKeyOffset = 16400;
inline constexpr std::size_t kHeadlessClock = 16408;
inline constexpr std::size_t kShadowValid = 16416;
inline constexpr std::size_t kShownRows = 16417;
inline constexpr std::size_t kRowsBeforeAsking = 16418;
inline constexpr std::size_t kAskingPid = 16420;
inline constexpr std::size_t kShadowCursor = 16424;
inline constexpr std::size_t kShadowCells = 16432;
inline constexpr std::size_t kRunScreenPid = 20432;
inline constexpr std::size_t kFileSize = 20480;

inline constexpr std::size_t CellOffset(int page, int row, int column) {
    return page * kPageBytes + ((row - 1) * 80 + (column - 1)) * 2;
}

// The mapped video memory of this process (attached by con::Open).
std::uint8_t* Memory();

}  // namespace vtl::con::video
