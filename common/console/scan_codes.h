// The keys of the PC keyboard by name: the scan codes of the extended keys
// (the second byte read key gives after 0), the ordinary keys the programs
// test, and one table of every key by the name key scripts give it, with
// the codes of its Shift, Ctrl and Alt forms. The terminal decoder, the key
// scripts and VTLKEYS all take their keys from here.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "common/console/pc_key.h"

namespace vtl::con {

namespace keys {

constexpr Key Ch(int c) {
    return Key::Character(c);
}
constexpr Key Ext(int scan) {
    return Key::Extended(scan);
}

inline constexpr Key kBackspace = Ch(8);
inline constexpr Key kTab = Ch(9);
inline constexpr Key kEnter = Ch(13);
inline constexpr Key kEsc = Ch(27);

inline constexpr Key kCtrlAt = Ext(3);
inline constexpr Key kShiftTab = Ext(15);
inline constexpr Key kAltEnter = Ext(28);
inline constexpr Key kF1 = Ext(59);
inline constexpr Key kF2 = Ext(60);
inline constexpr Key kF3 = Ext(61);
inline constexpr Key kF4 = Ext(62);
inline constexpr Key kF9 = Ext(67);
inline constexpr Key kF10 = Ext(68);
inline constexpr Key kHome = Ext(71);
inline constexpr Key kUp = Ext(72);
inline constexpr Key kPgUp = Ext(73);
inline constexpr Key kLeft = Ext(75);
inline constexpr Key kRight = Ext(77);
inline constexpr Key kEnd = Ext(79);
inline constexpr Key kDown = Ext(80);
inline constexpr Key kPgDn = Ext(81);
inline constexpr Key kIns = Ext(82);
inline constexpr Key kDel = Ext(83);
inline constexpr Key kShiftF1 = Ext(84);
inline constexpr Key kShiftF7 = Ext(90);
inline constexpr Key kShiftF10 = Ext(93);
inline constexpr Key kCtrlF1 = Ext(94);
inline constexpr Key kAltF1 = Ext(104);
inline constexpr Key kAltF10 = Ext(113);
inline constexpr Key kCtrlLeft = Ext(115);
inline constexpr Key kCtrlRight = Ext(116);
inline constexpr Key kCtrlEnd = Ext(117);
inline constexpr Key kCtrlPgDn = Ext(118);
inline constexpr Key kCtrlHome = Ext(119);
inline constexpr Key kCtrlPgUp = Ext(132);
inline constexpr Key kF11 = Ext(133);
inline constexpr Key kF12 = Ext(134);
// No key of the PC has it: the decoder's key for what the PC could not type
// (a character outside code page 437); every program refuses it as it
// refuses any key it does not know.
inline constexpr Key kNoPcKey = Ext(255);

// The Alt letters the programs act on.
inline constexpr Key kAltE = Ext(18);
inline constexpr Key kAltI = Ext(23);
inline constexpr Key kAltP = Ext(25);
inline constexpr Key kAltA = Ext(30);
inline constexpr Key kAltD = Ext(32);
inline constexpr Key kAltF = Ext(33);
inline constexpr Key kAltH = Ext(35);
inline constexpr Key kAltC = Ext(46);

// F1..F10 and Alt+F1..F10.
inline constexpr KeyRun kFunctionKeys{kF1, kF10};
inline constexpr KeyRun kAltFunctionKeys{kAltF1, kAltF10};

}  // namespace keys

// A key by its script name ("F1", "A-x", "C-Left").
struct NamedKey {
    std::string_view name;
    Key key;
};

// Every key the terminal and the key scripts give, besides the characters.
// The Alt letters follow the keyboard's letter rows, not the alphabet.
inline constexpr auto kNamedKeys = std::to_array<NamedKey>({
    // Ordinary keys with names, and Ctrl+@, which the PC reports as 0 3.
    {"Enter", keys::Ch(13)},
    {"Esc", keys::Ch(27)},
    {"Tab", keys::Ch(9)},
    {"BS", keys::Ch(8)},
    {"C-@", keys::Ext(3)},
    {"S-Tab", keys::Ext(15)},
    // The cursor and editing keys, and those of them that have Ctrl forms.
    {"Home", keys::Ext(71)},
    {"Up", keys::Ext(72)},
    {"PgUp", keys::Ext(73)},
    {"Left", keys::Ext(75)},
    {"Right", keys::Ext(77)},
    {"End", keys::Ext(79)},
    {"Down", keys::Ext(80)},
    {"PgDn", keys::Ext(81)},
    {"Ins", keys::Ext(82)},
    {"Del", keys::Ext(83)},
    {"C-Left", keys::Ext(115)},
    {"C-Right", keys::Ext(116)},
    {"C-End", keys::Ext(117)},
    {"C-PgDn", keys::Ext(118)},
    {"C-Home", keys::Ext(119)},
    {"C-PgUp", keys::Ext(132)},
    // Function keys.
    {"F1", keys::Ext(59)},
    {"F2", keys::Ext(60)},
    {"F3", keys::Ext(61)},
    {"F4", keys::Ext(62)},
    {"F5", keys::Ext(63)},
    {"F6", keys::Ext(64)},
    {"F7", keys::Ext(65)},
    {"F8", keys::Ext(66)},
    {"F9", keys::Ext(67)},
    {"F10", keys::Ext(68)},
    {"F11", keys::Ext(133)},
    {"F12", keys::Ext(134)},
    {"S-F1", keys::Ext(84)},
    {"S-F2", keys::Ext(85)},
    {"S-F3", keys::Ext(86)},
    {"S-F4", keys::Ext(87)},
    {"S-F5", keys::Ext(88)},
    {"S-F6", keys::Ext(89)},
    {"S-F7", keys::Ext(90)},
    {"S-F8", keys::Ext(91)},
    {"S-F9", keys::Ext(92)},
    {"S-F10", keys::Ext(93)},
    {"S-F11", keys::Ext(135)},
    {"S-F12", keys::Ext(136)},
    {"C-F1", keys::Ext(94)},
    {"C-F2", keys::Ext(95)},
    {"C-F3", keys::Ext(96)},
    {"C-F4", keys::Ext(97)},
    {"C-F5", keys::Ext(98)},
    {"C-F6", keys::Ext(99)},
    {"C-F7", keys::Ext(100)},
    {"C-F8", keys::Ext(101)},
    {"C-F9", keys::Ext(102)},
    {"C-F10", keys::Ext(103)},
    {"C-F11", keys::Ext(137)},
    {"C-F12", keys::Ext(138)},
    {"A-F1", keys::Ext(104)},
    {"A-F2", keys::Ext(105)},
    {"A-F3", keys::Ext(106)},
    {"A-F4", keys::Ext(107)},
    {"A-F5", keys::Ext(108)},
    {"A-F6", keys::Ext(109)},
    {"A-F7", keys::Ext(110)},
    {"A-F8", keys::Ext(111)},
    {"A-F9", keys::Ext(112)},
    {"A-F10", keys::Ext(113)},
    {"A-F11", keys::Ext(139)},
    {"A-F12", keys::Ext(140)},
    // Alt and a letter (small or capital), a digit, minus or equals.
    {"A-q", keys::Ext(16)},
    {"A-w", keys::Ext(17)},
    {"A-e", keys::Ext(18)},
    {"A-r", keys::Ext(19)},
    {"A-t", keys::Ext(20)},
    {"A-y", keys::Ext(21)},
    {"A-u", keys::Ext(22)},
    {"A-i", keys::Ext(23)},
    {"A-o", keys::Ext(24)},
    {"A-p", keys::Ext(25)},
    {"A-a", keys::Ext(30)},
    {"A-s", keys::Ext(31)},
    {"A-d", keys::Ext(32)},
    {"A-f", keys::Ext(33)},
    {"A-g", keys::Ext(34)},
    {"A-h", keys::Ext(35)},
    {"A-j", keys::Ext(36)},
    {"A-k", keys::Ext(37)},
    {"A-l", keys::Ext(38)},
    {"A-z", keys::Ext(44)},
    {"A-x", keys::Ext(45)},
    {"A-c", keys::Ext(46)},
    {"A-v", keys::Ext(47)},
    {"A-b", keys::Ext(48)},
    {"A-n", keys::Ext(49)},
    {"A-m", keys::Ext(50)},
    {"A-1", keys::Ext(120)},
    {"A-2", keys::Ext(121)},
    {"A-3", keys::Ext(122)},
    {"A-4", keys::Ext(123)},
    {"A-5", keys::Ext(124)},
    {"A-6", keys::Ext(125)},
    {"A-7", keys::Ext(126)},
    {"A-8", keys::Ext(127)},
    {"A-9", keys::Ext(128)},
    {"A-0", keys::Ext(129)},
    {"A--", keys::Ext(130)},
    {"A-=", keys::Ext(131)},
});

// The key of a script name, matched ignoring case ("a-X" is Alt+X).
std::optional<Key> KeyNamed(std::string_view name);
// The key of Alt and a character ('x', 'X', '1', '-'), none for one the PC
// has no Alt form of.
std::optional<Key> AltOf(char c);

// Held with a key: at most one modifier counts, as the PC reports it.
enum class Modifier { kNone, kShift, kCtrl, kAlt };

// A key and the keys its Shift, Ctrl and Alt forms give; a form the PC has
// no code of its own for is the key itself.
struct KeyForms {
    Key plain;
    Key shift;
    Key ctrl;
    Key alt;
};
inline constexpr auto kKeyForms = std::to_array<KeyForms>({
    {keys::Ext(59), keys::Ext(84), keys::Ext(94), keys::Ext(104)},     // F1
    {keys::Ext(60), keys::Ext(85), keys::Ext(95), keys::Ext(105)},     // F2
    {keys::Ext(61), keys::Ext(86), keys::Ext(96), keys::Ext(106)},     // F3
    {keys::Ext(62), keys::Ext(87), keys::Ext(97), keys::Ext(107)},     // F4
    {keys::Ext(63), keys::Ext(88), keys::Ext(98), keys::Ext(108)},     // F5
    {keys::Ext(64), keys::Ext(89), keys::Ext(99), keys::Ext(109)},     // F6
    {keys::Ext(65), keys::Ext(90), keys::Ext(100), keys::Ext(110)},    // F7
    {keys::Ext(66), keys::Ext(91), keys::Ext(101), keys::Ext(111)},    // F8
    {keys::Ext(67), keys::Ext(92), keys::Ext(102), keys::Ext(112)},    // F9
    {keys::Ext(68), keys::Ext(93), keys::Ext(103), keys::Ext(113)},    // F10
    {keys::Ext(133), keys::Ext(135), keys::Ext(137), keys::Ext(139)},  // F11
    {keys::Ext(134), keys::Ext(136), keys::Ext(138), keys::Ext(140)},  // F12
    {keys::Ext(75), keys::Ext(75), keys::Ext(115), keys::Ext(75)},     // Left
    {keys::Ext(77), keys::Ext(77), keys::Ext(116), keys::Ext(77)},     // Right
    {keys::Ext(79), keys::Ext(79), keys::Ext(117), keys::Ext(79)},     // End
    {keys::Ext(81), keys::Ext(81), keys::Ext(118), keys::Ext(81)},     // PgDn
    {keys::Ext(71), keys::Ext(71), keys::Ext(119), keys::Ext(71)},     // Home
    {keys::Ext(73), keys::Ext(73), keys::Ext(132), keys::Ext(73)},     // PgUp
});

// The form of `plain` with `modifier` held; a key of no row is itself.
Key WithModifier(Key plain, Modifier modifier);
// Function key 1..12 with a modifier.
Key FunctionKey(int n, Modifier modifier);

}  // namespace vtl::con
