/*
 * Drives the console's drawing calls within one process and reads characters, attributes and
 * cursor back from the video memory. Rows and columns count from 1, pages from 0 to 3, and the
 * page drawn on may differ from the page shown. Where scrolling matters, a test first numbers all
 * rows, so that a row that moved gives itself away. Several tests turn on the wrap at column 80: a
 * filled row leaves the cursor on its last column, and the new line comes only with the next
 * output.
 */
#include <climits>
#include <string>

#include "common/base/error_code.h"
#include "common/console/console.h"
#include "tests/console/console_fixture.h"

namespace vtl::con {
namespace {

using ScreenTest = ConsoleTest;

// Rows 1..25 of page 0 numbered, so that a scroll shows.
void NumberRows() {
    // Each row is reached with Locate and not with a line end, so writing row 25 does not scroll.
    // The cursor stays on row 25 afterwards.
    for (int r = 1; r <= kRows; ++r) {
        Locate(r, 1);
        Print("row" + std::to_string(r));
    }
}

TEST_F(ScreenTest, AFreshScreenIsBlankWhiteOnBlack) {
    EXPECT_EQ(CharAt(0, 1, 1), ' ');
    EXPECT_EQ(AttributeAt(3, 25, 80), 7);
    EXPECT_EQ(ActivePage(), 0);
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_EQ(CursorRow(), 1);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(Foreground(), 7);
    EXPECT_EQ(Background(), 0);
}

// After 80 characters the wrap is due but not done, so the cursor still reads column 80. Wrapping
// at once would scroll "row1" away.
TEST_F(ScreenTest, FillingTheLastRowWithoutLineEndDoesNotScroll) {
    NumberRows();
    Locate(25, 1);
    Print(std::string(80, 'x'));
    EXPECT_EQ(Text(0, 1, 1, 4), "row1");
    EXPECT_EQ(Text(0, 24, 1, 5), "row24");
    EXPECT_EQ(Text(0, 25, 1, 80), std::string(80, 'x'));
    EXPECT_EQ(CursorRow(), 25);
    EXPECT_EQ(CursorColumn(), 80);
}

// The line end uses up the wrap that was due. Two scrolls would leave "row3" at the top and the x
// row on row 23.
TEST_F(ScreenTest, FillingTheLastRowWithLineEndScrollsOnce) {
    NumberRows();
    Locate(25, 1);
    PrintLine(std::string(80, 'x'));
    EXPECT_EQ(Text(0, 1, 1, 4), "row2");
    EXPECT_EQ(Text(0, 24, 1, 80), std::string(80, 'x'));
    EXPECT_EQ(Text(0, 25, 1, 80), std::string(80, ' '));
    EXPECT_EQ(CursorRow(), 25);
    EXPECT_EQ(CursorColumn(), 1);
}

// "abc" fills columns 78 to 80, "de" goes to columns 1 and 2 of row 4, and the cursor stands at 3.
TEST_F(ScreenTest, OutputPastColumn80GoesOnAtTheNextRow) {
    Locate(3, 78);
    Print("abcde");
    EXPECT_EQ(Text(0, 3, 78, 3), "abc");
    EXPECT_EQ(Text(0, 4, 1, 2), "de");
    EXPECT_EQ(CursorRow(), 4);
    EXPECT_EQ(CursorColumn(), 3);
}

TEST_F(ScreenTest, ALineEndAtTheWindowsLastRowScrollsOnlyTheWindow) {
    NumberRows();
    SetColours(14, 1);
    SetPrintWindow(5, 10);
    Locate(10, 1);
    PrintLine("new");
    // Rows 4 and 11 border the window on either side. The length is 4 for "row4" and 5 from row 10
    // on, as in "row11".
    for (int r : {1, 4, 11, 25}) EXPECT_EQ(Text(0, r, 1, 4 + (r > 9)), "row" + std::to_string(r));
    EXPECT_EQ(Text(0, 5, 1, 4), "row6");
    // Only three characters are compared, because "new" overwrote the start of "row10" and the row
    // now reads "new10".
    EXPECT_EQ(Text(0, 9, 1, 3), "new");
    EXPECT_EQ(Text(0, 10, 1, 80), std::string(80, ' '));
    EXPECT_EQ(AttributeAt(10, 1), 0x1E);  // the new row takes the current background
    EXPECT_EQ(CursorRow(), 10);
}

TEST_F(ScreenTest, ClearFillsThePrintWindowInTheCurrentColours) {
    NumberRows();
    SetColours(7, 1);
    SetPrintWindow(3, 4);
    Clear();
    EXPECT_EQ(Text(0, 2, 1, 4), "row2");
    EXPECT_EQ(Text(0, 3, 1, 80), std::string(80, ' '));
    // Background 1 times 16 plus foreground 7 gives 0x17.
    EXPECT_EQ(AttributeAt(4, 80), 0x17);
    EXPECT_EQ(Text(0, 5, 1, 4), "row5");
    EXPECT_EQ(CursorRow(), 3);
    EXPECT_EQ(CursorColumn(), 1);
    ResetPrintWindow();
    Clear();
    EXPECT_EQ(Text(0, 25, 1, 5), "     ");
}

// The foreground folds to 0..31 and its bit 16 becomes the blink bit 0x80: 20 is 16 + 4, giving
// 0x84, and -1 folds to 31, giving 0x8F. The background folds to 0..7, so 9 counts as 1 and -1 as
// 7.
TEST_F(ScreenTest, ColoursMakeTheAttributeAndOutOfRangeNumbersFold) {
    struct Case {
        int foreground, background, attribute;
    };
    const Case cases[] = {
        {7, 0, 0x07},  {15, 7, 0x7F}, {20, 0, 0x84},  // 20: red, blinking
        {31, 1, 0x9F}, {36, 0, 0x04}, {-1, 0, 0x8F}, {9, 9, 0x19}, {0, -1, 0x70},
    };
    for (const Case& c : cases) {
        SetColours(c.foreground, c.background);
        Locate(1, 1);
        Print("A");
        EXPECT_EQ(AttributeAt(1, 1), c.attribute) << c.foreground << " on " << c.background;
    }
    SetColours(20, std::nullopt, 20);
    EXPECT_EQ(Border(), 4);
    SetColours(std::nullopt, 2);
    // Foreground() gives back the number as it was set, blink included, while the border of 20 was
    // folded to 4.
    EXPECT_EQ(Foreground(), 20);
    EXPECT_EQ(Background(), 2);
    EXPECT_EQ(Border(), 4);
}

TEST_F(ScreenTest, LocateKeepsLeftOutArgumentsAndRefusesCellsOffTheScreen) {
    Locate(5, 7);
    Locate(std::nullopt, 9);
    EXPECT_EQ(CursorRow(), 5);
    EXPECT_EQ(CursorColumn(), 9);
    Locate(8, std::nullopt, 0, 0, 7);
    EXPECT_EQ(CursorRow(), 8);
    EXPECT_EQ(CursorColumn(), 9);
    struct Bad {
        int row, column, visible, start;
    };
    // Each entry has one bad argument and is otherwise valid, so no check can hide behind another.
    for (Bad b : {Bad{0, 1, 1, 6}, Bad{26, 1, 1, 6}, Bad{1, 0, 1, 6}, Bad{1, 81, 1, 6},
                  Bad{1, 1, 2, 6}, Bad{1, 1, 1, 32}}) {
        try {
            Locate(b.row, b.column, b.visible, b.start);
            ADD_FAILURE() << b.row << "," << b.column << " accepted";
        } catch (const ErrorCode& e) {
            EXPECT_EQ(e.code(), err::kIllegalCall);
        }
    }
    EXPECT_EQ(CursorRow(), 8);  // a refused call changes nothing
    EXPECT_THROW(CharAt(26, 1), ErrorCode);
    EXPECT_THROW(SetPages(4, 0), ErrorCode);
    EXPECT_THROW(CopyPage(0, -1), ErrorCode);
    EXPECT_THROW(SetPrintWindow(10, 5), ErrorCode);
}

TEST_F(ScreenTest, CopiedPageRestoresTheScreenCellForCell) {
    SetColours(14, 1);
    NumberRows();
    std::string before = PageCells(0);
    CopyPage(0, 1);
    // The first argument is the page drawn on, the second the page shown.
    SetPages(1, 1);
    SetColours(15, 4);
    Locate(10, 20);
    Print("a window over the screen");
    EXPECT_EQ(PageCells(0), before);  // drawing on page 1 leaves page 0 alone
    SetPages(0, 0);
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_EQ(PageCells(0), before);
    EXPECT_EQ(Text(1, 10, 20, 8), "a window");
}

TEST_F(ScreenTest, EachPageKeepsItsOwnCursor) {
    Locate(4, 10);
    SetPages(2, 0);
    Locate(7, 3);
    Print("p2");
    SetPages(0, 0);
    EXPECT_EQ(CursorRow(), 4);
    EXPECT_EQ(CursorColumn(), 10);
    EXPECT_EQ(Text(2, 7, 3, 2), "p2");
    EXPECT_EQ(CharAt(0, 7, 3), ' ');
}

TEST_F(ScreenTest, AProgramStartsOnTheVisiblePage) {
    SetPages(0, 1);
    // Keeping the video memory carries the visible page over to the restarted console, which then
    // draws on page 1 although page 0 was active before.
    Restart("", nullptr, /*freshVideo=*/false);
    EXPECT_EQ(ActivePage(), 1);
    Print("here");
    EXPECT_EQ(Text(1, 1, 1, 4), "here");
}

TEST_F(ScreenTest, NumbersBlanksAndTabs) {
    struct Case {
        long value;
        std::string text;
    };
    // Numbers that are not negative get a blank in place of the sign. LONG_MIN has no positive
    // counterpart in a long, so negating it before formatting would overflow.
    for (const Case& c : {Case{61, " 61 "}, Case{-5, "-5 "}, Case{0, " 0 "},
                          Case{LONG_MIN, "-" + std::to_string(LONG_MIN).substr(1) + " "}})
        EXPECT_EQ(FormatNumber(c.value), c.text);

    Locate(2, 1);
    PrintNumber(42);
    PrintBlanks(2);
    Print("|");
    EXPECT_EQ(Text(0, 2, 1, 7), " 42   |");
    TabTo(20);
    Print("t");
    EXPECT_EQ(CharAt(2, 20), 't');
    TabTo(5);  // already past column 5: a new line first
    Print("u");
    EXPECT_EQ(CursorRow(), 3);
    EXPECT_EQ(CharAt(3, 5), 'u');
    Locate(4, 1);
    Print(std::string(80, '-'));
    TabTo(3);  // the wrap was due: one new line, not two
    Print("v");
    EXPECT_EQ(CharAt(5, 3), 'v');
}

TEST_F(ScreenTest, ControlCodesAreGlyphsExceptBellAndLineEnd) {
    Locate(1, 1);
    // The length is given because the string holds a zero byte, at which a plain literal would
    // end.
    Print(std::string("\x01\x10\x00\x0A", 4));
    EXPECT_EQ(CharAt(1, 1), 1);
    EXPECT_EQ(CharAt(1, 2), 16);
    EXPECT_EQ(CharAt(1, 3), 0);
    EXPECT_EQ(CharAt(1, 4), 10);
    // The literal is split because a hex escape takes every hex digit that follows: "\x07b" would
    // be one character.
    Print(
        "a\x07"
        "b\rc");
    EXPECT_EQ(Text(0, 1, 5, 3), "ab ");
    EXPECT_EQ(CharAt(2, 1), 'c');
    EXPECT_EQ(ToneLog(), "beep\n");
}

}  // namespace
}  // namespace vtl::con
