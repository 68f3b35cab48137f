/*
 * Draws the text screen as bytes in the video memory the run shares, and passes keys, tones, the
 * clock and the change-over to child programs to one backend. The console opens itself on first
 * use through S() and At(). Drawing calls change only the memory; the device follows when Present
 * runs, which happens before key reads, signals, pauses and child programs. Cursor positions,
 * visible page and border lie in the shared memory, while the active page, colours, print window
 * and a due wrap belong to the process.
 */
#include "common/console/console.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "common/base/error_code.h"
#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/console/backend.h"
#include "common/console/terminal_signals.h"
#include "common/console/testing.h"
#include "common/console/video_file.h"
#include "common/console/video_memory.h"

namespace vtl::con {
namespace {

// What each program keeps for itself; the adapter state lives in the video
// memory that the whole run shares.
struct ConsoleState {
    bool open = false;
    std::unique_ptr<Backend> backend;
    std::uint8_t* mem = nullptr;
    int activePage = 0;
    // 0..31; 16 and above mean the colour less 16, blinking.
    int foreground = 7;
    int background = 0;
    // First and last row of the print window, counted from 1, both included.
    int windowFirst = 1;
    int windowLast = kRows;
    // The last column was written: the next character goes to the next row.
    bool pendingWrap = false;
};

ConsoleState state;
// Kept outside ConsoleState, which Open and Reset replace, so that reopening does not register the
// exit handler a second time.
bool closeRegistered = false;

// Held by every call that changes the screen or talks to the backend, and by
// the terminal's own updates between calls, so that they never meet halfway.
std::recursive_mutex consoleLock;
// The mutex is recursive because calls nest: PrintLine takes it, then Print, then Beep for a code
// 7.
struct Guard {
    std::lock_guard<std::recursive_mutex> hold{consoleLock};
};

void CloseAtExit() {
    Close();
}

// An empty setting counts as none. "terminal" goes through the same checks as no setting, so it
// too ends with the plain backend when either stream is no terminal or the terminal cannot be
// driven.
std::unique_ptr<Backend> ChooseBackend() {
    const char* choice = std::getenv("VTL_CONSOLE");
    std::string name = choice ? choice : "";
    if (name == "headless") return MakeHeadlessBackend();
    if (!name.empty() && name != "terminal") {
        std::fprintf(stderr, "%s: VTL_CONSOLE must be \"headless\" or \"terminal\", not \"%s\"\n",
                     program_invocation_short_name, name.c_str());
        std::exit(status::kBadUse);
    }
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        if (auto terminal = MakeTerminalBackend()) return terminal;
    }
    return MakePlainBackend();
}

ConsoleState& S() {
    if (!state.open) Open();
    return state;
}

// The offset is not checked here; callers check page, row and column first.
std::uint8_t& At(std::size_t offset) {
    return S().mem[offset];
}

void CheckPage(int page) {
    if (page < 0 || page >= kPages) Throw(err::kIllegalCall);
}

void CheckCell(int row, int column) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) Throw(err::kIllegalCall);
}

// Packs the colours into the attribute byte: foreground in bits 0-3, background in bits 4-6,
// blinking in bit 7. Foreground 30 on background 1 gives 14 + 16 + 128 = 158 (0x9E).
std::uint8_t CurrentAttribute() {
    const ConsoleState& s = S();
    return static_cast<std::uint8_t>((s.foreground & 15) | (s.background & 7) << 4 |
                                     (s.foreground >= 16 ? 0x80 : 0));
}

// Each page has two bytes, row then column, so page 2 uses bytes 4 and 5 of the table. Both are
// references, so assigning to them moves the cursor.
std::uint8_t& CursorRowByte(int page) {
    return At(video::kCursorPositions + page * 2);
}
std::uint8_t& CursorColumnByte(int page) {
    return At(video::kCursorPositions + page * 2 + 1);
}

void FillRow(int page, int row, std::uint8_t attribute) {
    std::uint8_t* cell = S().mem + video::CellOffset(page, row, 1);
    for (int c = 0; c < kColumns; ++c) {
        cell[c * 2] = ' ';
        cell[c * 2 + 1] = attribute;
    }
}

void ScrollWindow() {
    ConsoleState& s = S();
    std::uint8_t* first = s.mem + video::CellOffset(s.activePage, s.windowFirst, 1);
    std::size_t rowBytes = kColumns * 2;
    // Source and target overlap, hence memmove. With a window of rows 3..10, rows 4..10 (7 x 160
    // bytes) move to 3..9 and row 10 is then blanked; a window of one row moves nothing.
    std::memmove(first, first + rowBytes, rowBytes * (s.windowLast - s.windowFirst));
    FillRow(s.activePage, s.windowLast, CurrentAttribute());
}

// The cursor goes to column 1 of the next row, scrolling the print window
// when it stood on the window's last row. Below the window on row 25 there
// is nothing to scroll: the row is used again.
void NewLine() {
    ConsoleState& s = S();
    std::uint8_t& row = CursorRowByte(s.activePage);
    if (row == s.windowLast) {
        ScrollWindow();
    } else if (row < kRows) {
        ++row;
    }
    CursorColumnByte(s.activePage) = 1;
    s.pendingWrap = false;
}

void PutCharacter(unsigned char code) {
    ConsoleState& s = S();
    // A due wrap is carried out before the cell is worked out, since it changes the cursor's row
    // and column.
    if (s.pendingWrap) NewLine();
    int page = s.activePage;
    std::uint8_t* cell =
        s.mem + video::CellOffset(page, CursorRowByte(page), CursorColumnByte(page));
    cell[0] = code;
    cell[1] = CurrentAttribute();
    // The cursor stays on column 80 until something more is written. This is what lets the last
    // cell of row 25 be filled without scrolling the screen.
    if (CursorColumnByte(page) == kColumns) {
        s.pendingWrap = true;
    } else {
        ++CursorColumnByte(page);
    }
}

void LineEnd() {
    // After the last column the wrap is already due; the line end completes it.
    NewLine();
}

}  // namespace

void Open() {
    Guard guard;
    if (state.open) return;
    // Starts again from the default colours and window, also when the console is reopened after
    // Close.
    state = ConsoleState{};
    // The setting is checked first, so that a refusal leaves no video memory behind.
    state.backend = ChooseBackend();
    bool firstOfRun = video::Attach();
    state.mem = video::Memory();
    // Drawing begins on the page the run is showing; the mask keeps the number within 0..3.
    state.activePage = state.mem[video::kVisiblePage] & 3;
    // Set before Start, so that a console call made while the backend starts finds the console
    // open and does not enter Open again.
    state.open = true;
    ArmEndingSignals(false);
    if (!closeRegistered) {
        std::atexit(CloseAtExit);
        closeRegistered = true;
    }
    state.backend->Start(firstOfRun);
}

// The last drawing is shown and the device put back while the video memory is still attached; the
// backend is destroyed before the memory is let go.
void Close() {
    Guard guard;
    if (!state.open) return;
    state.backend->Present();
    state.backend->Stop();
    state.open = false;
    state.backend.reset();
    video::Detach(false);
    state.mem = nullptr;
}

std::recursive_mutex& ConsoleLock() {
    return consoleLock;
}

// Close returns at once when the console is not open, so the memory is detached here in either
// case. The next call opens the console afresh.
void testing::Reset() {
    Guard guard;
    Close();
    video::Detach(true);
    state = ConsoleState{};
}

// --- screen -----------------------------------------------------------------

void SetTextMode(int active, int visible) {
    Guard guard;
    // Only the pages change: cells, colours and the print window stay as they are.
    SetPages(active, visible);
}

void SetPages(int active, int visible) {
    Guard guard;
    CheckPage(active);
    CheckPage(visible);
    ConsoleState& s = S();
    // A due wrap belongs to the page it arose on. Carried over, it would push the first character
    // on the new page down a row.
    if (active != s.activePage) s.pendingWrap = false;
    s.activePage = active;
    At(video::kVisiblePage) = static_cast<std::uint8_t>(visible);
}

void CopyPage(int source, int target) {
    Guard guard;
    CheckPage(source);
    CheckPage(target);
    // memcpy must not be given overlapping blocks, and a page copied onto itself overlaps fully.
    if (source == target) return;
    std::uint8_t* mem = S().mem;
    std::memcpy(mem + target * video::kPageBytes, mem + source * video::kPageBytes,
                video::kPageBytes);
}

void SetColours(std::optional<int> foreground, std::optional<int> background,
                std::optional<int> border) {
    Guard guard;
    ConsoleState& s = S();
    // Two's complement makes & fold negative numbers too.
    if (foreground) s.foreground = *foreground & 31;
    // Folding by mask: 9 becomes 1 and -1 becomes 7. Cells already drawn keep their attribute.
    if (background) s.background = *background & 7;
    if (border) At(video::kBorder) = static_cast<std::uint8_t>(*border & 15);
}

void Locate(std::optional<int> row, std::optional<int> column, std::optional<int> visible,
            std::optional<int> start, std::optional<int> stop) {
    Guard guard;
    ConsoleState& s = S();
    int r = row.value_or(CursorRowByte(s.activePage));
    int c = column.value_or(CursorColumnByte(s.activePage));
    // Everything is checked before anything is stored, so a refused call leaves the cursor as it
    // was.
    CheckCell(r, c);
    if (visible && (*visible < 0 || *visible > 1)) Throw(err::kIllegalCall);
    if (start && (*start < 0 || *start > 31)) Throw(err::kIllegalCall);
    if (stop && (*stop < 0 || *stop > 31)) Throw(err::kIllegalCall);
    CursorRowByte(s.activePage) = static_cast<std::uint8_t>(r);
    CursorColumnByte(s.activePage) = static_cast<std::uint8_t>(c);
    // Any Locate drops a due wrap, even one that changes only the cursor's look.
    s.pendingWrap = false;
    if (visible) At(video::kCursorVisible) = static_cast<std::uint8_t>(*visible);
    if (start) At(video::kCursorStart) = static_cast<std::uint8_t>(*start);
    if (stop) At(video::kCursorStop) = static_cast<std::uint8_t>(*stop);
}

void Print(std::string_view text) {
    Guard guard;
    for (unsigned char code : text) {
        if (code == 7) {
            // Beep presents the screen first, so the text before the bell is visible when it
            // sounds.
            Beep();
        } else if (code == 13) {
            LineEnd();
        } else {
            PutCharacter(code);
        }
    }
}

void PrintLine(std::string_view text) {
    Guard guard;
    Print(text);
    LineEnd();
}

std::string FormatNumber(long value) {
    // Negated as unsigned, because the smallest long has no positive counterpart. 5 gives " 5 "
    // and -5 gives "-5 ".
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    return (value < 0 ? "-" : " ") + std::to_string(magnitude) + " ";
}

void PrintNumber(long value) {
    Guard guard;
    Print(FormatNumber(value));
}

// A count of zero or less writes nothing.
void PrintBlanks(int count) {
    Guard guard;
    for (int i = 0; i < count; ++i) PutCharacter(' ');
}

void TabTo(int column) {
    Guard guard;
    if (column < 1 || column > kColumns) Throw(err::kIllegalCall);
    ConsoleState& s = S();
    // A due wrap puts the cursor past column 80.
    int at = s.pendingWrap ? kColumns + 1 : CursorColumnByte(s.activePage);
    // From column 30 to 20, the line ends and 19 blanks follow, leaving the cursor on 20. A due
    // wrap counts as 81 and so takes a new line for every column; a cursor already on the column
    // writes nothing.
    if (at > column) {
        LineEnd();
        at = 1;
    }
    PrintBlanks(column - at);
}

void Clear() {
    Guard guard;
    ConsoleState& s = S();
    std::uint8_t attribute = CurrentAttribute();
    // Rows outside the print window keep their contents.
    for (int r = s.windowFirst; r <= s.windowLast; ++r) FillRow(s.activePage, r, attribute);
    CursorRowByte(s.activePage) = static_cast<std::uint8_t>(s.windowFirst);
    CursorColumnByte(s.activePage) = 1;
    s.pendingWrap = false;
}

// The cursor is not moved, so it may stand outside the new window until Locate or Clear places it.
void SetPrintWindow(int first, int last) {
    if (first < 1 || last > kRows || first > last) Throw(err::kIllegalCall);
    ConsoleState& s = S();
    s.windowFirst = first;
    s.windowLast = last;
}

void ResetPrintWindow() {
    SetPrintWindow(1, kRows);
}

int CharAt(int row, int column) {
    return CharAt(S().activePage, row, column);
}
int AttributeAt(int row, int column) {
    return AttributeAt(S().activePage, row, column);
}

int CharAt(int page, int row, int column) {
    CheckPage(page);
    CheckCell(row, column);
    return At(video::CellOffset(page, row, column));
}

int AttributeAt(int page, int row, int column) {
    CheckPage(page);
    CheckCell(row, column);
    // A cell is two bytes, the character and then its attribute.
    return At(video::CellOffset(page, row, column) + 1);
}

int ActivePage() {
    return S().activePage;
}
int VisiblePage() {
    return At(video::kVisiblePage);
}
int CursorRow() {
    return CursorRowByte(S().activePage);
}
int CursorColumn() {
    return CursorColumnByte(S().activePage);
}
int Foreground() {
    return S().foreground;
}
int Background() {
    return S().background;
}
int Border() {
    return At(video::kBorder);
}

void KeepOnLeaving(int first, int last) {
    Guard guard;
    // Column 1 is valid in every row, so this checks the row alone.
    CheckCell(first, 1);
    CheckCell(last, 1);
    S().backend->KeepOnLeaving(first, last);
}

// --- keyboard -----------------------------------------------------------------

Key PollKey() {
    Guard guard;
    Backend& b = *S().backend;
    // Shows what was drawn since the last update, so that the user answers the current screen.
    b.Present();
    return b.PollKey(0);
}

Key WaitKey() {
    Guard guard;
    Backend& b = *S().backend;
    b.Present();
    return b.PollKey(-1);
}

void RequireKeyboard() {
    Guard guard;
    if (!S().backend->ReadsKeys()) RefuseWithoutTerminal();
}

// Inside the class, Present and PollKey are the backend's own, and Print is the console's. The
// prompt must therefore be presented here, as no console call does it before the wait.
Key Backend::KeyAfterUserProgram(std::string_view prompt) {
    Print(prompt);
    Present();
    return PollKey(-1);
}

Key WaitKeyAfterUserProgram(std::string_view prompt) {
    Guard guard;
    // Nothing is presented first: the user's program still has the terminal, and its last screen
    // is to stay readable.
    return S().backend->KeyAfterUserProgram(prompt);
}

// --- speaker and clock ----------------------------------------------------------

void Signal(std::span<const ToneStep> tones) {
    Guard guard;
    Backend& b = *S().backend;
    b.Present();
    b.Signal(tones);
}

void Signal(std::initializer_list<ToneStep> tones) {
    // The span only points into the list, which lives until the call returns.
    Signal(std::span<const ToneStep>(tones.begin(), tones.size()));
}

void Tone(int hertz, int ticks) {
    Signal({{hertz, ticks}});
}

void Beep() {
    Guard guard;
    Backend& b = *S().backend;
    b.Present();
    b.Beep();
}

double Clock() {
    return S().backend->Clock();
}

void Pause(double seconds) {
    Guard guard;
    Backend& b = *S().backend;
    b.Present();
    b.Pause(seconds);
}

// --- child programs ---------------------------------------------------------------

void BeforeChild(bool userShell) {
    Guard guard;
    Backend& b = *S().backend;
    // The screen is brought up to date while this program still has the terminal; only then does
    // the backend make way for the child.
    b.Present();
    video::Sync();
    b.BeforeChild(userShell);
}

void AfterChild(bool userShell) {
    Guard guard;
    // Colours, active page and print window are this process's own and come through unchanged,
    // while cursor and visible page are as the child left them in the shared memory.
    S().backend->AfterChild(userShell);
}

// A successful exec runs no exit handlers, so Close does not get its turn and the screen has to be
// brought up to date here.
void BeforeHandOver() {
    Guard guard;
    Backend& b = *S().backend;
    b.Present();
    video::Sync();
    b.BeforeHandOver();
}

}  // namespace vtl::con
