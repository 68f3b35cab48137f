// The PC keyboard's scan codes: the second character ReadKey returns for an
// extended key (the first is code 0). One table for the whole suite.
#pragma once

#include <array>
#include <cstddef>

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
inline constexpr int kF2 = 60;
inline constexpr int kF3 = 61;
inline constexpr int kF4 = 62;
inline constexpr int kF9 = 67;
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
// No key of the PC has it: the decoder's key for what the PC could not type.
inline constexpr int kNoPcKey = 255;

// Alt+A..Alt+Z, in the order of the alphabet: the keyboard's letter rows.
inline constexpr std::array<int, 26> kAltLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                    36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                    31, 20, 22, 47, 17, 45, 21, 44};
// The scan code of Alt and a letter, small or capital.
constexpr int AltLetter(char letter) {
    return kAltLetters[static_cast<std::size_t>((letter >= 'a' ? letter - 'a' : letter - 'A'))];
}
static_assert(AltLetter('e') == kAltE && AltLetter('I') == kAltI && AltLetter('p') == kAltP &&
              AltLetter('a') == kAltA && AltLetter('d') == kAltD && AltLetter('f') == kAltF &&
              AltLetter('h') == kAltH && AltLetter('c') == kAltC);

// The number a key reader gives an extended key: 256 times its scan code,
// above every character code.
inline constexpr int kExtendedKey = 256;
constexpr int Extended(int scanCode) {
    return kExtendedKey * scanCode;
}
constexpr bool IsExtended(int code) {
    return code >= kExtendedKey;
}
constexpr int ScanCodeOf(int code) {
    return code / kExtendedKey;
}

}  // namespace vtl::con::scan
