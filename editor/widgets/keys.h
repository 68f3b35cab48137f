// The key numbers VTLEDIT acts on. An ordinary key is its character code and
// an extended key its scan code (common/console/scan_codes.h); the Alt
// letters of the record editor have numbers of their own, which no other key
// that ends a line edit uses.
#pragma once

#include <array>

#include "common/console/scan_codes.h"

namespace vtl::editor {

namespace scan = con::scan;

namespace key {
inline constexpr int kNone = 0;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;  // also Alt+E, with the text blanked
inline constexpr int kEsc = 27;
inline constexpr int kAltC = 3;
inline constexpr int kAltP = 16;
inline constexpr int kAltD = 84;
inline constexpr int kAltA = 85;  // also the add-mode key the driver hands the record editor
inline constexpr int kAltF = 94;
inline constexpr int kAltI = 95;
inline constexpr int kAltH = 96;
}  // namespace key

// Extended keys that end a line edit with their own scan code.
struct ScanRange {
    int first;
    int last;
};
inline constexpr std::array<ScanRange, 6> kEndingScanCodes{{
    {scan::kF1, scan::kF10},
    {scan::kAltF1, scan::kAltF10},
    {scan::kShiftF7, scan::kShiftF10},
    {scan::kShiftTab, scan::kShiftTab},
    {scan::kHome, scan::kPgUp},  // Home, Up, PgUp
    {scan::kEnd, scan::kPgDn},   // End, Down, PgDn
}};

// The Alt letters that end a line edit, with the number each ends it with.
struct AltKey {
    int scanCode;
    int keyNumber;
};
inline constexpr std::array<AltKey, 7> kEndingAltKeys{{
    {scan::kAltC, key::kAltC},
    {scan::kAltP, key::kAltP},
    {scan::kAltD, key::kAltD},
    {scan::kAltA, key::kAltA},
    {scan::kAltF, key::kAltF},
    {scan::kAltI, key::kAltI},
    {scan::kAltH, key::kAltH},
}};

constexpr bool InRange(int k, int first, int last) {
    return k >= first && k <= last;
}
constexpr bool IsFunctionKey(int k) {
    return InRange(k, scan::kF1, scan::kF10);
}
constexpr bool IsShiftedLevelKey(int k) {
    return InRange(k, scan::kShiftF7, scan::kShiftF10);
}
constexpr bool IsAltFunctionKey(int k) {
    return InRange(k, scan::kAltF1, scan::kAltF10);
}
// F1..F10, and Alt+F1..F10, as 1..10.
constexpr int FunctionKeyNumber(int k) {
    return k - scan::kF1 + 1;
}
constexpr int AltFunctionKeyNumber(int k) {
    return k - scan::kAltF1 + 1;
}
// Shift+F7..F10 as 7..10.
constexpr int ShiftedKeyNumber(int k) {
    return k - scan::kShiftF1 + 1;
}

}  // namespace vtl::editor
