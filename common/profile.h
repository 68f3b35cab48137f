// VTLMENU.PRO, the menu system's profile: the five colours of the screen
// scheme. Read once at start, never written; opening it leaves an empty file
// where there was none.
#pragma once

namespace vtl {

inline constexpr const char* kProfileFile = "VTLMENU.PRO";

namespace profile {
inline constexpr int kRecordLength = 101;
inline constexpr int kBytesRead = 99;
inline constexpr int kKeyColourOffset = 89;
inline constexpr int kTextColourOffset = 91;
inline constexpr int kFrameColourOffset = 93;
inline constexpr int kBackgroundColourOffset = 95;
inline constexpr int kBorderColourOffset = 97;
}  // namespace profile

struct ColourScheme {
    int key = 4;         // titles, key names, warnings
    int text = 7;        // ordinary text; background of windows
    int frame = 8;       // box lines, dimmed text
    int background = 0;  // screen background; text inside windows
    int border = 8;
};

// The scheme from the profile, or the defaults when the file is empty or was
// missing.
ColourScheme ReadProfile();

// VTLEDIT's emphasis colour, derived from the text and background colours.
int BrightColour(const ColourScheme& colours);

}  // namespace vtl
