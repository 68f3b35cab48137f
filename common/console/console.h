// The PC text screen, keyboard, speaker and clock, as the programs use them.
// Every screen of the suite is drawn through these calls at absolute rows and
// columns (rows 1..25, columns 1..80). Text is CP437 bytes throughout.
//
// The video memory is shared by all programs of one run (see video_memory.h);
// what stays per program is the active page, the current colours and the print
// window, as it did under BASIC.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/console/pc_key.h"
#include "common/console/tone_step.h"
#include "common/console/video_memory.h"

namespace vtl::con {

// Attaches to the run's video memory (creating it for the first program of a
// run) and starts the backend chosen by VTL_CONSOLE. Every call below opens
// the console on first use; calling it early only fixes the moment.
void Open();
// Puts the terminal back as it was found, leaving what the screen shows
// readable. Registered to run on every way out; safe to call twice.
void Close();

// --- screen -----------------------------------------------------------------

// 80x25 colour text mode; `active` receives output, `visible` is shown.
void SetTextMode(int active, int visible);
void SetPages(int active, int visible);
void CopyPage(int source, int target);

// Foreground 0..15, 16..31 blinking; background 0..7; border 0..15. A left-out
// argument keeps its value. Out-of-range numbers (a hand-edited profile) are
// folded into range rather than refused: foreground modulo 32, background
// modulo 8, border modulo 16.
void SetColours(std::optional<int> foreground, std::optional<int> background = std::nullopt,
                std::optional<int> border = std::nullopt);
// Added to a foreground colour: the same colour, blinking.
inline constexpr int kBlink = 16;

// Moves the cursor of the active page. `visible` 0 hides, 1 shows; `start`
// and `stop` are the scan lines (0..7) of the cursor shape. Left-out
// arguments keep their values. A row or column outside the screen throws 5.
void Locate(std::optional<int> row, std::optional<int> column,
            std::optional<int> visible = std::nullopt, std::optional<int> start = std::nullopt,
            std::optional<int> stop = std::nullopt);

// Writes at the cursor in the current colours. Past column 80 output goes on
// at column 1 of the next row; moving below the print window's last row
// scrolls the window. Code 7 rings the bell and 13 is a line end; every other
// code is drawn with its CP437 glyph. Filling the last cell of the screen
// without a line end does not scroll.
void Print(std::string_view text);
// Print followed by a line end.
void PrintLine(std::string_view text = {});
// A blank (or minus), the digits, one trailing blank; no line end.
void PrintNumber(long value);
std::string FormatNumber(long value);
void PrintBlanks(int count);
// Blanks up to `column`; a new line first when the cursor is already past it.
void TabTo(int column);

// Fills the print window with blanks in the current colours and puts the
// cursor at its first row, column 1.
void Clear();
void SetPrintWindow(int first, int last);
void ResetPrintWindow();

// Cell of the active page.
int CharAt(int row, int column);
int AttributeAt(int row, int column);
// Cell of any page (for tests and the renderer).
int CharAt(int page, int row, int column);
int AttributeAt(int page, int row, int column);

int ActivePage();
int VisiblePage();
int CursorRow();
int CursorColumn();
int Foreground();
int Background();
int Border();

// What must stay readable when the terminal's own screen comes back: what
// the program ends with (a banner, a refusal, the error trap's line), or
// what it shows before the user's shell (BeforeChild(true)). Rows `first`
// to `last` of the visible page as they stand then are written again, as
// plain lines, on the terminal's own screen after the run's screen gives
// way to it; nothing else of the run's screen stays there.
void KeepOnLeaving(int first, int last);
inline void KeepOnLeaving(int row) {
    KeepOnLeaving(row, row);
}

// --- keyboard -----------------------------------------------------------------

// The PC's read key: returns at once, no key when none waits (the named keys
// stand in scan_codes.h).
Key PollKey();
// Waits for a key. In a headless run whose key script is used up the program
// ends with exit status 3.
Key WaitKey();
// Ends the program now (status 1) when no key could ever come: neither a
// terminal nor the headless setting. A program that needs keys calls it
// before it makes any file, so that a run that cannot go on leaves none.
void RequireKeyboard();

// --- speaker and clock ----------------------------------------------------------

// One signal: tones played one after the other. The terminal rings its bell
// once per signal; a headless run appends one line per tone to VTL_TONES.
void Signal(std::initializer_list<ToneStep> tones);
// A named signal of tones.h.
void Signal(std::span<const ToneStep> tones);
// A signal of a single tone.
void Tone(int hertz, int ticks);
// The standard short bell.
void Beep();
// Seconds since midnight, with fractions.
double Clock();
// Polls the clock until it has moved on by more than `seconds`, across
// midnight too.
void Pause(double seconds);

// --- child programs ---------------------------------------------------------------

// Around a child program started by the command interpreter. A program of the
// suite takes the terminal over without the screen flashing; the user's shell
// gets the terminal in its normal state and the screen is shown again after.
void BeforeChild(bool userShell);
void AfterChild(bool userShell);
// Before replacing this program by another (exec).
void BeforeHandOver();
// While a user's program has the terminal (between BeforeChild(true) and
// AfterChild(true)): shows `prompt` after what that program left on the
// terminal and waits for a key, so that its last screen can be read. Headless
// and plain runs print the prompt at the cursor.
Key WaitKeyAfterUserProgram(std::string_view prompt);

}  // namespace vtl::con
