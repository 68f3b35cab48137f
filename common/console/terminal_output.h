// What the renderer may send to the terminal, from what the terminal's
// terminfo entry and the locale declare: how to place the cursor and clear,
// which colours (16, 8 with bold for the bright ones, or none, the PC's
// inverse fields then shown in the terminal's reverse), the glyph of every
// CP437 code in the locale's character set or the terminal's line-drawing
// set or ASCII, and the cursor's shape and visibility where declared. A
// line-drawing set whose glyphs are not 7-bit (TERM=ansi: the PC's own font)
// serves only where the locale's set is the PC's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vtl::con {

struct OutputForm {
    // The sequences are the ANSI ones (the renderer's compact forms apply).
    bool ansiCursor = true;
    bool ansiColours = true;
    std::string cup;                         // cursor address (terminfo form), when not ANSI
    std::string reset;                       // all attributes off (sgr0)
    std::string clear;                       // home and clear the screen
    std::array<std::string, 256> attribute;  // the whole look of each PC attribute, from reset
    std::array<std::string, 256> glyph;      // what to send for each CP437 code
    std::array<bool, 256> alternate{};       // the glyph is in the line-drawing set
    std::string startAlternate;              // smacs, rmacs, enacs
    std::string endAlternate;
    std::string enableAlternate;
    std::string hideCursor;  // civis, cnorm ("" where not declared)
    std::string showCursor;
    std::string cursorShape;  // Ss with %p1 (block 2, underline 4); "" where not declared
    std::string cursorShapeReset;
    bool usesAlternate = false;  // some glyph is in the line-drawing set
    std::string enterScreen;     // the alternate screen: smcup, rmcup ("" where not declared)
    std::string leaveScreen;

    // xterm in UTF-8: the form with no terminal to ask.
    static OutputForm Xterm();
    // The cursor address and a cursor shape's sequence.
    std::string MoveTo(int row, int column) const;
    std::string Shape(bool block) const;
    // What puts the terminal back: attributes, character set, cursor.
    std::string Restore() const;
    // What ends the run's screen: back to the terminal's own screen, or
    // where there is no alternate one, that screen cleared in the
    // terminal's own colours.
    std::string LeaveRunScreen() const;
    // CP437 text in the locale's set without the line-drawing set, for
    // lines written on the terminal's own screen.
    std::string PlainText(std::string_view cp437) const;
};

// The form for the terminal that `fd` is, as TERM names it, and the locale of
// LC_ALL / LC_CTYPE / LANG. An error text instead when the terminal cannot
// be driven (no description, or it cannot address the cursor).
struct DescribedOutput {
    std::optional<OutputForm> form;
    std::string refusal;
};
DescribedOutput DescribeOutput(int fd);

// The character set the locale declares (for example "UTF-8",
// "ANSI_X3.4-1968", "ISO-8859-1"); for a locale named but not installed,
// the set its name gives where iconv knows it. Keys are read in it too.
std::string LocaleCharset();
// True for the PC's own character set, code page 437, by any of its names.
bool IsPcCharset(const std::string& charset);
// Glyph table and line-drawing flags for `charset`, with `acsc` the
// terminal's line-drawing pairs ("" for none).
void FillGlyphs(OutputForm& form, const std::string& charset, const std::string& acsc);

// ANSI colour number of a PC colour 0..7 (the PC counts blue as 1, ANSI red).
int AnsiColour(int pc);
// SGR parameters of a PC attribute byte: "0;fg;bg" plus ";5" for blink.
std::string AttributeSgr(std::uint8_t attribute);
// A cursor whose shape starts in the upper half of the cell (start line 3
// or above) shows as a block, any other as an underline.
bool BlockCursor(int start);

// SGR numbers of a PC foreground colour 0..15 and background colour 0..7.
int ForegroundSgr(int pc);
int BackgroundSgr(int pc);

}  // namespace vtl::con
