// The one line editor through which every text the user types in VTLEDIT
// passes: record fields, function-key names, the command line, the dialogs.
#pragma once

#include <string>

#include "common/console/scan_codes.h"
#include "editor/editor_state.h"

namespace vtl::editor {

// Key numbers with which the line editor ends. Function and cursor keys keep
// their scan codes; the Alt letters get numbers no other ending key uses.
namespace key {
inline constexpr int kNone = 0;
inline constexpr int kEnter = 13;  // also Alt+E, with the text blanked
inline constexpr int kEsc = 27;
inline constexpr int kTab = 9;
inline constexpr int kShiftTab = 15;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kF1 = 59;  // F1..F10: 59..68
inline constexpr int kF3 = 61;
inline constexpr int kF4 = 62;
inline constexpr int kF10 = 68;
inline constexpr int kShiftF7 = 90;  // Shift+F7..F10: 90..93
inline constexpr int kShiftF10 = 93;
inline constexpr int kAltF1 = 104;  // Alt+F1..F10: 104..113
inline constexpr int kAltF10 = 113;
inline constexpr int kAltC = 3;
inline constexpr int kAltP = 16;
inline constexpr int kAltD = 84;
inline constexpr int kAltA = 85;
inline constexpr int kAltF = 94;
inline constexpr int kAltI = 95;
inline constexpr int kAltH = 96;
}  // namespace key

// Scan codes of the extended keys.
namespace scan = con::scan;

// Waits for a key. An ordinary key gives its character code (1..255), an
// extended key 256 times its scan code.
int ReadKey(EditorState& s);

// Edits `text` in place at row, column, `width` characters wide, in the given
// colours, until an ending key; returns its key number (and leaves it in
// s.keyNumber). Only Enter and Alt+E keep what was typed; every other ending
// key gives the text back as it came. The text keeps the length `width`.
// With `typingRefused` printable keys are ignored (the CP field). The cursor
// is left where it was, visible.
int EditLine(EditorState& s, std::string& text, int row, int column, int width, int foreground,
             int background, int border, bool typingRefused);

}  // namespace vtl::editor
