// The PC keyboard's scan codes: the second character ReadKey returns for an
// extended key (the first is code 0). One table for the whole suite.
#pragma once

namespace vtl::con::scan {

inline constexpr int kShiftTab = 15;
inline constexpr int kAltE = 18;
inline constexpr int kAltI = 23;
inline constexpr int kAltP = 25;
inline constexpr int kAltEnter = 28;
inline constexpr int kAltA = 30;
inline constexpr int kAltD = 32;
inline constexpr int kAltF = 33;
inline constexpr int kAltH = 35;
inline constexpr int kAltC = 46;
inline constexpr int kF1 = 59;  // F1..F10: 59..68
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kShiftF1 = 84;  // Shift+F1..F10: 84..93
inline constexpr int kShiftF7 = 90;
inline constexpr int kShiftF10 = 93;
inline constexpr int kCtrlF1 = 94;  // Ctrl+F1..F10: 94..103
inline constexpr int kAltF1 = 104;  // Alt+F1..F10: 104..113
inline constexpr int kAltF10 = 113;
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlEnd = 117;
inline constexpr int kCtrlPgDn = 118;
inline constexpr int kCtrlHome = 119;
inline constexpr int kAlt1 = 120;  // Alt+1..Alt+9, Alt+0: 120..129
inline constexpr int kAltMinus = 130;
inline constexpr int kAltEquals = 131;
inline constexpr int kCtrlPgUp = 132;
inline constexpr int kF11 = 133;  // F11, F12: 133, 134
inline constexpr int kShiftF11 = 135;
inline constexpr int kCtrlF11 = 137;
inline constexpr int kAltF11 = 139;

}  // namespace vtl::con::scan
