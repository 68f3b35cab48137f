/*
 * Paints the browser's window at fixed screen positions and fills its two panes from record files.
 * DrawBrowserWindow has to come first, since the other functions write inside the frame it leaves.
 * No state is kept here between calls: colours and lists come from the TreeState, and the caller
 * says which entries go on which rows. DrawPane passes a run of entries to ShowEntry, which adds a
 * file's mark through ShowMark. Several helpers print at the cursor in the colours last set, so
 * the order of calls matters.
 */
#include "tree/browser_screen.h"

#include "common/base/text.h"
#include "common/console/console.h"
#include "tree/list_entry.h"
#include "tree/window_drawing.h"

namespace vtl::tree {
namespace {

constexpr char kInputCell = box::kDarkShade;
// Codes below 32 are control characters in ASCII but arrow glyphs in code page 437, which the
// legend counts on.
constexpr char kRightArrow = '\x10';
constexpr char kLeftArrow = '\x11';
constexpr char kUpArrow = '\x18';
constexpr char kDownArrow = '\x19';

constexpr int kWindowLeft = 19;
constexpr int kWindowRight = 77;
constexpr int kWindowTop = 1;
constexpr int kWindowBottom = 19;
constexpr int kTextColumn = 21;
constexpr int kHeaderRow = 2;
constexpr int kMessageRow = 3;
constexpr int kPaneLeft = 45;
constexpr int kPaneHeadingRow = 4;
constexpr int kDirectoryColumn = 47;
constexpr int kMarkColumn = 63;
constexpr int kFileColumn = 64;
constexpr int kPatternColumn = 39;
constexpr int kDriveInputColumn = 57;
// Columns 21 to 76, 56 cells: blanking the message row stops just short of the frame at column 77.
constexpr int kMessageWidth = kWindowRight - kTextColumn;
// The pattern is cut from the front so that it ends inside the frame.
constexpr std::size_t kPatternWidth = kWindowRight - kPatternColumn;

void Shadow(const TreeState& state, int row, int column, int count) {
    con::SetColours(state.colours.window, state.colours.shadowBackground);
    At(row, column, Repeat(box::kLightShade, count));
}

// A key name in accent colour followed by what it does.
void Legend(const TreeState& state, int row, std::string_view key, std::string_view text) {
    // The text follows the key at the cursor, so its leading blanks do the aligning: "[Esc]" is 5
    // cells plus 3 blanks, "[Enter]" is 7 plus 1, and both descriptions start at column 29.
    Accent(state);
    At(row, kTextColumn, key);
    Ink(state);
    con::Print(text);
}

void ShowPattern(const TreeState& state, std::string_view pattern) {
    // 38 cells are free from column 39 to 76. A pattern of 45 characters loses its first 7, which
    // keeps the deepest directories and the file part in view.
    if (pattern.size() > kPatternWidth) {
        pattern = pattern.substr(pattern.size() - kPatternWidth);
    }
    Accent(state);
    At(kHeaderRow, kPatternColumn, pattern);
    // Nothing of a longer path shown before stays behind.
    Ink(state);
    con::PrintBlanks(static_cast<int>(kPatternWidth - pattern.size()));
}

void ShowHeader(const TreeState& state, std::string_view label, std::size_t width,
                std::string_view pattern) {
    // The padded label runs past column 39 (21 + 46 cells ends at 66), wiping the drive question
    // but also the pattern's place, so the pattern has to be written after it. Blanking the
    // message row takes away a notice about the directory listed before.
    Ink(state);
    At(kMessageRow, kTextColumn, Repeat(' ', kMessageWidth));
    At(kHeaderRow, kTextColumn, PaddedTo(label, width));
    ShowPattern(state, pattern);
}

const dos::RecordFile& ListOf(const TreeState& state, Pane pane) {
    return pane == Pane::kDirectories ? state.directoryList : state.fileList;
}

}  // namespace

// Frame, shadow, legend and panes are laid over each other in that order; the panes come last
// because they replace part of the frame's right and bottom edges.
void DrawBrowserWindow(const TreeState& state) {
    const int inner = kWindowRight - kWindowLeft - 1;
    con::SetColours(state.colours.line, state.colours.window, state.colours.border);
    At(kWindowTop, kWindowLeft, box::kTopLeft + Repeat(box::kHorizontal, inner) + box::kTopRight);
    for (int row = kWindowTop + 1; row < kWindowBottom; ++row) {
        // The shadow cell at column 18 leaves the cursor on column 19, where the frame row is
        // printed without a Locate of its own. Putting anything between the two that moves the
        // cursor would shift the row.
        Shadow(state, row, kWindowLeft - 1, 1);
        Lines(state);
        con::Print(box::kVertical + Repeat(' ', inner) + box::kVertical);
    }
    Shadow(state, kWindowBottom, kWindowLeft - 1, 1);
    Lines(state);
    con::Print(box::kBottomLeft + Repeat(box::kHorizontal, inner) + box::kBottomRight);
    // 59 cells from column 18 to 76: the shadow falls to the left and below, so it ends one column
    // before the frame does.
    Shadow(state, kWindowBottom + 1, kWindowLeft - 1, inner + 2);

    Legend(state, 5, "[Esc]", "   Exit");
    Legend(state, 6, "[F1]", "    Previous Screen");
    Legend(state, 7, "[Enter]", " Select/UnSelect");
    // The std::string is needed: a bare literal plus a char would move the pointer instead of
    // appending the glyph.
    Legend(state, 8, std::string("[-") + kRightArrow + box::kVertical + "]", "   Move Right");
    Legend(state, 9, std::string("[") + box::kVertical + kLeftArrow + "-]", "   Move Left");
    Accent(state);
    At(12, kTextColumn, "Movement Keys:");
    Ink(state);
    At(14, kTextColumn, std::string("Home  ") + kUpArrow + "  PgUp");
    At(16, kTextColumn, std::string(1, kLeftArrow) + "-" + Repeat(' ', 9) + "-" + kRightArrow);
    At(18, kTextColumn, std::string("End   ") + kDownArrow + "  PgDn");

    Lines(state);
    // The pane grid is 33 cells wide, three lines and two fields of 15, so it spans columns 45 to
    // 77 and its last line falls exactly on the window's right edge.
    At(kPaneHeadingRow, kPaneLeft,
       std::string(1, box::kTopLeft) + box::kHorizontal + " DIRECTORIES " + box::kHorizontal +
           box::kTeeDown + Repeat(box::kHorizontal, 4) + " FILES " + Repeat(box::kHorizontal, 4) +
           box::kTeeLeft);
    for (int row = kPaneHeadingRow + 1; row < kWindowBottom; ++row) {
        At(row, kPaneLeft,
           box::kVertical + Repeat(' ', 15) + box::kVertical + Repeat(' ', 15) + box::kVertical);
    }
    At(kWindowBottom, kPaneLeft,
       box::kTeeUp + Repeat(box::kHorizontal, 15) + box::kTeeUp + Repeat(box::kHorizontal, 15) +
           box::kBottomRight);
}

void ShowDrivePrompt(const TreeState& state) {
    Ink(state);
    At(kHeaderRow, kTextColumn, "Enter the Drive you want to search:   ");
    // The question fills columns 21 to 58 with three blanks at its end; the blinking cell goes
    // over the middle one, so it must be drawn after the text.
    con::SetColours(state.colours.ink + con::kBlink, state.colours.window);
    At(kHeaderRow, kDriveInputColumn, std::string(1, kInputCell));
    con::Locate(kHeaderRow, kDriveInputColumn, 0);
}

void ShowSearching(const TreeState& state, std::string_view pattern) {
    ShowHeader(state, "Searching Path:", 46, pattern);
}

void ShowContents(const TreeState& state, std::string_view pattern) {
    ShowHeader(state, "Contents of Path:", 40, pattern);
}

void ShowInvalidDrive(const TreeState& state) {
    // The call blocks during the pause, then blanks 15 cells, enough for the 13 letters of the
    // message.
    Accent(state);
    At(kMessageRow, kTextColumn, "Invalid Drive");
    con::Pause(2);
    At(kMessageRow, kTextColumn, Repeat(' ', 15));
}

void ShowPathTooLong(const TreeState& state) {
    Accent(state);
    At(kMessageRow, kTextColumn, "Path longer than 30 characters: cannot be chosen");
}

long EntryCount(const TreeState& state, Pane pane) {
    const dos::RecordFile& list = ListOf(state, pane);
    // A list that is not open counts as empty, so DrawPane shows its empty text instead of reading
    // from it. EntryAt makes no such check and wants an index within this count.
    return list.IsOpen() ? static_cast<long>(list.Records()) : 0;
}

std::string EntryAt(const TreeState& state, Pane pane, long index) {
    return ListOf(state, pane).Read(index);
}

bool DrawPane(const TreeState& state, Pane pane, long top, long bottom) {
    Ink(state);
    long count = EntryCount(state, pane);
    int freeRow = kFirstEntryRow;
    bool empty = count == 0;
    if (empty) {
        const char* const directoryText[] = {"No Directory ", "found        ", "             "};
        const char* const fileText[] = {"No Files     ", "found        ", "              "};
        const char* const programText[] = {"No BAT, BAS  ", "COM or EXE   ", "files found   "};
        const char* const* text = pane == Pane::kDirectories
                                      ? directoryText
                                      : (state.programFilter ? programText : fileText);
        int column = pane == Pane::kDirectories ? kDirectoryColumn : kMarkColumn;
        for (int i = 0; i < 3; ++i) At(kFirstEntryRow + i, column, text[i]);
        freeRow = kFirstEntryRow + 3;
    } else {
        // Indexes run from 1 up to and including the count. With 20 entries, top 13 and bottom 24,
        // entries 13 to 20 land on rows 6 to 13 and rows 14 to 17 are blanked below. Rows are not
        // clipped here, so the caller keeps the range within kPaneRows.
        for (long index = top; index <= bottom && index <= count; ++index) {
            ShowEntry(state, pane, index, freeRow++, false);
        }
    }
    for (int row = freeRow; row <= kLastEntryRow; ++row) {
        if (pane == Pane::kDirectories) {
            At(row, kDirectoryColumn, Repeat(' ', 12));
        } else {
            At(row, kMarkColumn, Repeat(' ', 13));
        }
    }
    return empty;
}

void ShowEntry(const TreeState& state, Pane pane, long index, int row, bool highlighted) {
    std::string entry = EntryAt(state, pane, index);
    if (pane == Pane::kFiles) {
        // The mark goes first because ShowMark sets the ink colours; called after the highlight
        // colours are set, it would undo them. It also keeps the mark itself out of the inverted
        // bar.
        ShowMark(state, row, entry[list_entry::kMark.offset] == list_entry::kChosen);
    }
    if (highlighted) {
        con::SetColours(state.colours.window, state.colours.ink);
    } else {
        Ink(state);
    }
    At(row, pane == Pane::kDirectories ? kDirectoryColumn : kFileColumn,
       entry.substr(list_entry::kName.offset, list_entry::kName.width));
    // Back to ink, so that the inverted colours do not leak into whatever is printed next.
    Ink(state);
}

void ShowMark(const TreeState& state, int row, bool chosen) {
    Ink(state);
    At(row, kMarkColumn, std::string(1, chosen ? list_entry::kChosen : ' '));
}

}  // namespace vtl::tree
