// The MENU EDITOR screen as it opens, the list lines, the field under the
// cursor, the column labels and the information windows.
#include <gtest/gtest.h>

#include "tests/editor/record_editor_fixture.h"

namespace vtl::test::editor {
namespace {

// Colours all different, so that every attribute tells its role.
constexpr int kKey = 14, kText = 7, kFrame = 3, kBack = 1, kBorder = 2;

// Must run before RunEditor, because the editor takes its colours from the profile in the scratch
// directory. Tests that skip it get the default profile instead.
void WriteProfile(const Scratch& scratch) {
    scratch.Write("VTLMENU.PRO", Profile(kKey, kText, kFrame, kBack, kBorder));
}

// Gives the colour of the highlighted column label and of the marker behind an open Path field. It
// is computed from the same five constants, in the same order, as WriteProfile stores, so a change
// to one list must be made in the other too.
int Bright() {
    return BrightColour(ColourScheme{kKey, kText, kFrame, kBack, kBorder});
}

TEST(RecordEditorScreen, OpensWithTheFixedPartsTheListAndWindowOne) {
    Scratch scratch;
    WriteProfile(scratch);
    // Each record covers its own case: a path of 24 characters that has to be cut, a line with
    // DEL, CP and a command, and a plain one. Record n stands on screen row n + 5, so three
    // records fill rows 6 to 8 and leave rows 9 to 15 of the ten-line window empty.
    std::string data = Rec({.item = "Chess", .path = "C:\\A\\VERY\\LONG\\PATH\\NAME"}) +
                       Rec({.item = "Go", .level = "DEL", .cp = "CP", .command = "/x"}) +
                       Rec({.item = "Othello"});
    WriteData(scratch, data, {"Games"});
    RunResult r = RunEditor(scratch, "a");
    // Asserted rather than expected, since every check below reads page 0 of this one run and
    // would only add noise if the editor had not come up.
    ASSERT_EQ(r.status, 3) << r.err;
    const std::string& v = r.video;
    ASSERT_EQ(VisiblePage(v), 0);

    EXPECT_EQ(ScreenText(v, 0, 2, 33, 14), "MENU EDITOR   ");
    EXPECT_EQ(ScreenAttribute(v, 0, 2, 33), Attribute(kKey, kBack));
    EXPECT_EQ(ScreenText(v, 0, 3, 2, 1), "\xC8");
    EXPECT_EQ(ScreenText(v, 0, 3, 79, 1), "\xBC");
    // The literal is split before "CP" and "Cmd" because a hex escape takes in every hex digit
    // that follows it: written together, \xB3 and the C would be read as one number too large for
    // a char.
    EXPECT_EQ(Row(r, 4),
              "\xB3"
              "CP\xB3Lev\xB3     Menu      \xB3        Item        \xB3       Path      "
              "\xB3  Filename  \xB3"
              "Cmd\xB3");
    EXPECT_EQ(ScreenAttribute(v, 0, 4, 1), Attribute(kFrame, kBack));
    // Column 53 is the P of the Path label. With the cursor on Item the label has the ordinary key
    // colour, not the bright one.
    EXPECT_EQ(ScreenAttribute(v, 0, 4, 53), Attribute(kKey, kBack));
    EXPECT_EQ(Row(r, 5), std::string(80, '\xDF'));

    // The list: path cut to 16, Cmd as Y or N, DEL in the key colour.
    EXPECT_EQ(Row(r, 6),
              "    50  Games           Chess                C:\\A\\VERY\\LONG\\P  "
              "PROG.EXE      N  ");
    EXPECT_EQ(Row(r, 7),
              " CP DEL Games           Go                   C:\\PROG           "
              "PROG.EXE      Y  ");
    EXPECT_EQ(ScreenAttribute(v, 0, 7, 5), Attribute(kKey, kBack));
    EXPECT_EQ(ScreenAttribute(v, 0, 7, 9), Attribute(kText, kBack));
    for (int row = 9; row <= 15; ++row) {
        EXPECT_EQ(Row(r, row), std::string(80, ' ')) << row;
        // Foreground equals background on an unused line, so a character left there would not be
        // seen. The text check above is therefore needed as well as this one.
        EXPECT_EQ(ScreenAttribute(v, 0, row, 1), Attribute(kBack, kBack)) << row;
    }
    // The cursor on the Item of the first record, in edit colours.
    EXPECT_EQ(ScreenAttribute(v, 0, 6, 25), Attribute(kBack, kText));
    // Columns 25 and 44 are the two ends of the 20-character Item field. "Chess" ends at column
    // 29, so this one shows that the padding is in edit colours too.
    EXPECT_EQ(ScreenAttribute(v, 0, 6, 44), Attribute(kBack, kText));

    // Separator, mode label, information window 1 and the key panel.
    EXPECT_EQ(Row(r, 16), std::string(29, '\xDC') + " EDIT MODE " + std::string(25, '\xDC') +
                              " info 1 of 3 " + std::string(2, '\xDC'));
    EXPECT_EQ(ScreenAttribute(v, 0, 16, 30), Attribute(kFrame, kBack));
    // Screen rows 17 to 25. Column 41 is the divider: the menu names stay to its left, while the
    // 39 columns from 42 on belong to the information window.
    const char* const panel[] = {
        "              Menu Names                \xDE               Levels                  ",
        " F1 Communications  F2 Data Base        \xDE     Shft-F7 25   Shft-F8 50           ",
        " F3 Educational     F4 Games            \xDE     Shft-F9 75   Shft-F10 100         ",
        " F5 Graphics        F6 Money            \xDE               CP field                ",
        " F7 Printer         F8 Programming      \xDE  Alt+(C)ommand       Alt+(P)ause      ",
        " F9 Utilities       F10 Word Processors \xDE               Misc.                   ",
        " Alt+F1 - F10 Change Menu Names         \xDE  Alt+(A)dd records (toggle on/off)    ",
        " Alt+(H)elp                             \xDE  Alt+(D)elete a Record                ",
        " Alt+(I)nformation window (toggle)      \xDE  Alt+(F)ind files on disk             ",
    };
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Row(r, 17 + i), panel[i]) << 17 + i;
    // Columns 2 and 47 are the first letters of "F1" and "Shft-F7", columns 5 and 55 the start of
    // the values beside them. Key names and values differ in foreground only.
    EXPECT_EQ(ScreenAttribute(v, 0, 18, 2), Attribute(kKey, kText));
    EXPECT_EQ(ScreenAttribute(v, 0, 18, 5), Attribute(kBack, kText));
    EXPECT_EQ(ScreenAttribute(v, 0, 18, 41), Attribute(kFrame, kText));
    EXPECT_EQ(ScreenAttribute(v, 0, 18, 47), Attribute(kKey, kText));
    EXPECT_EQ(ScreenAttribute(v, 0, 18, 55), Attribute(kBack, kText));
    EXPECT_EQ(Lines(r.tones), std::vector<std::string>{"300 1"});

    // Entering a fresh drive leaves the fourteen entries of VTLFKEY.
    std::string keys = scratch.Read("VTLFKEY");
    // Fourteen entries of 15 characters without separators, 14 * 15 = 210. Entries 0 to 9 are the
    // names for F1 to F10 and 10 to 13 the levels for Shift+F7 to F10, so the last one starts at
    // offset 195.
    ASSERT_EQ(keys.size(), 210u);
    EXPECT_EQ(keys.substr(0, 15), "Communications ");
    EXPECT_EQ(keys.substr(9 * 15, 15), "Word Processors");
    EXPECT_EQ(keys.substr(13 * 15, 15), Padded("100", 15));
}

TEST(RecordEditorScreen, TheFieldUnderTheCursorAndTheColumnLabels) {
    Scratch scratch;
    WriteProfile(scratch);
    WriteData(scratch,
              Rec({.item = "Chess", .path = "C:\\A\\VERY\\LONG\\PATH\\NAME"}) + Rec({.item = "Go"}),
              {"Games"});
    struct Case {
        const char* keys;
        int pathLabel, fileLabel;
    };
    // The fields form a ring of seven: CP, Level, Menu, Item, Path, Filename, Cmd. From Item, one
    // Tab or six Shift+Tabs reach Path, two Tabs or five Shift+Tabs reach Filename, and seven
    // Shift+Tabs come back to Item. Only Path and Filename light up their label here; on the other
    // stops both keep the key colour. The runs just move the cursor, so they can share one data
    // file.
    for (Case c : {Case{"a<Tab>", Bright(), kKey}, Case{"a<Tab><Tab>", kKey, Bright()},
                   Case{"a<Tab><Tab><Tab>", kKey, kKey}, Case{"a<S-Tab>", kKey, kKey},
                   Case{"a<S-Tab><S-Tab><S-Tab><S-Tab>", kKey, kKey},
                   Case{"a<S-Tab><S-Tab><S-Tab><S-Tab><S-Tab>", kKey, Bright()},
                   Case{"a<S-Tab><S-Tab><S-Tab><S-Tab><S-Tab><S-Tab>", Bright(), kKey},
                   Case{"a<S-Tab><S-Tab><S-Tab><S-Tab><S-Tab><S-Tab><S-Tab>", kKey, kKey}}) {
        RunResult r = RunEditor(scratch, c.keys);
        EXPECT_EQ(ScreenAttribute(r.video, 0, 4, 53), Attribute(c.pathLabel, kBack)) << c.keys;
        EXPECT_EQ(ScreenAttribute(r.video, 0, 4, 66), Attribute(c.fileLabel, kBack)) << c.keys;
    }

    // In Path all 30 characters and the two markers; after it, 17 of them
    // and the file name until the line is listed again.
    RunResult inPath = RunEditor(scratch, "a<Tab>");
    // The open field takes columns 46 to 75 and so covers the Filename column, which starts at 64.
    // The markers follow at 76 and 77, just short of the Cmd letter at 78.
    EXPECT_EQ(ScreenText(inPath.video, 0, 6, 46, 32),
              Padded("C:\\A\\VERY\\LONG\\PATH\\NAME", 30) + "\xB0\xDD");
    EXPECT_EQ(ScreenAttribute(inPath.video, 0, 6, 46), Attribute(kBack, kText));
    EXPECT_EQ(ScreenAttribute(inPath.video, 0, 6, 76), Attribute(Bright(), kBack));
    RunResult left = RunEditor(scratch, "a<Tab><Down>");
    // 17 characters and one blank fill columns 46 to 63, so the file name is back at its usual
    // column 64.
    EXPECT_EQ(ScreenText(left.video, 0, 6, 46, 32), "C:\\A\\VERY\\LONG\\PA PROG.EXE      ");

    // A one-line scroll lists the line the old record moved to as every line
    // is listed: 16 characters of its path and three blanks.
    std::string many;
    // Eleven records are one more than the window holds, so a single step past either edge scrolls
    // by one line. The path has 19 characters, long enough to tell a cut at 16 from a cut at 17.
    for (int i = 1; i <= 11; ++i)
        many += Rec({.item = "Item " + std::to_string(i), .path = "C:\\A\\VERY\\LONG\\PATH"});
    WriteData(scratch, many, {"Games"});
    const std::string listed = "C:\\A\\VERY\\LONG\\P  PROG.EXE      ";
    RunResult down = RunEditor(scratch,
                               "a<Tab><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
                               "<Down>");
    EXPECT_EQ(ScreenText(down.video, 0, 14, 46, 32), listed) << "line 9 after scrolling down";
    RunResult up = RunEditor(scratch,
                             "a<Tab><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
                             "<Down><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up>");
    EXPECT_EQ(ScreenText(up.video, 0, 7, 46, 32), listed) << "line 2 after scrolling up";

    // A deletion mark under the cursor stays in the key colour.
    WriteData(scratch, Rec({.item = "Chess", .level = "DEL"}), {"Games"});
    // Two Shift+Tabs go from Item over Menu to Level. Columns 5 and 7 are the first and last
    // letters of DEL: the background becomes that of the edit colours, the foreground does not.
    RunResult marked = RunEditor(scratch, "a<S-Tab><S-Tab>");
    EXPECT_EQ(ScreenText(marked.video, 0, 6, 5, 3), "DEL");
    EXPECT_EQ(ScreenAttribute(marked.video, 0, 6, 5), Attribute(kKey, kText));
    EXPECT_EQ(ScreenAttribute(marked.video, 0, 6, 7), Attribute(kKey, kText));
    // WriteData replaces the whole data file, so the two-record data has to be put back before the
    // runs below.
    WriteData(scratch,
              Rec({.item = "Chess", .path = "C:\\A\\VERY\\LONG\\PATH\\NAME"}) + Rec({.item = "Go"}),
              {"Games"});

    // Cmd from CP backwards, CP from Cmd forwards: the wrap both ways.
    RunResult cmd = RunEditor(scratch, "a<S-Tab><S-Tab><S-Tab><S-Tab>");
    EXPECT_EQ(ScreenAttribute(cmd.video, 0, 6, 78), Attribute(kBack, kText)) << "the N offered";
    RunResult cp = RunEditor(scratch, "a<Tab><Tab><Tab><Tab>");
    EXPECT_EQ(ScreenAttribute(cp.video, 0, 6, 2), Attribute(kBack, kText));
}

// Returns ten strings: the label in row 16 as it stands, then rows 17 to 25 of the right half
// without their trailing blanks. Leading blanks are kept and count in comparisons. A check on the
// exact width has to use ScreenText directly.
std::vector<std::string> InfoRows(const RunResult& r) {
    std::vector<std::string> rows;
    rows.push_back(ScreenText(r.video, 0, 16, 66, 13));
    for (int row = 17; row <= 25; ++row)
        rows.push_back(Trimmed(ScreenText(r.video, 0, row, 42, 39)));
    return rows;
}

TEST(RecordEditorScreen, AltIStepsThroughTheThreeWindows) {
    Scratch scratch;
    WriteProfile(scratch);
    WriteData(scratch, Rec({}), {"Games"});
    // One label and nine text rows. The empty strings matter: they fail if anything of the levels
    // panel is left below the shorter help text.
    const std::vector<std::string> itemHelp{" info 2 of 3 ",
                                            " This field contains the ITEM name",
                                            " that you want to call this item in",
                                            " the menu.",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            ""};
    const std::vector<std::string> pathHelp{" info 2 of 3 ",
                                            " This field contains the Path to this",
                                            " File.  Enter the Drive and Directory",
                                            " in which this file is located.",
                                            " Example: C:\\dir1\\dir2",
                                            "",
                                            "",
                                            "",
                                            "",
                                            ""};
    const std::vector<std::string> moves{" info 3 of 3 ",
                                         "            Movement Keys",
                                         "            Home  \x18   PgUp",
                                         "",
                                         "            \x11-          -\x10",
                                         "",
                                         "            End   \x19   PgDn",
                                         " Alt+(E)rase Field",
                                         " Tab      Move Right one Field",
                                         " Shft+Tab Move Left one Field"};
    RunResult first = RunEditor(scratch, "a");
    RunResult two = RunEditor(scratch, "a<A-i>");
    EXPECT_EQ(InfoRows(two), itemHelp);
    // Once for the switch, once as the cursor takes its field again.
    EXPECT_EQ(Lines(two.tones), (std::vector<std::string>{"300 1", "200 1", "200 1"}));
    RunResult follows = RunEditor(scratch, "a<A-i><Tab>");
    EXPECT_EQ(InfoRows(follows), pathHelp) << "the text follows the cursor";
    // The Menu text's first line fills the area to column 80.
    RunResult menu = RunEditor(scratch, "a<A-i><S-Tab>");
    EXPECT_EQ(ScreenText(menu.video, 0, 17, 42, 39), " This field contains the Menu Name that");
    EXPECT_EQ(ScreenText(menu.video, 0, 22, 42, 39),
              Padded(" programed by using Alt F(1-10).", 39));
    RunResult three = RunEditor(scratch, "a<A-i><A-i>");
    EXPECT_EQ(InfoRows(three), moves);
    // Column 54 of row 18 is the H of "Home", so the key names in this window have the key colour
    // as well.
    EXPECT_EQ(ScreenAttribute(three.video, 0, 18, 54), Attribute(kKey, kText));
    RunResult one = RunEditor(scratch, "a<A-i><A-i><A-i>");
    EXPECT_EQ(InfoRows(one), InfoRows(first));

    // Left on window 3 and entered again: window 1, and Alt+I gives window 2.
    RunResult again = RunEditor(scratch, "a<A-i><A-i><Esc>a<A-i>");
    EXPECT_EQ(InfoRows(again), itemHelp);
}

TEST(RecordEditorScreen, HelpComesBackToTheSameScreen) {
    Scratch scratch;
    WriteProfile(scratch);
    WriteData(scratch, MenuRecords("Games", 3), {"Games"});
    RunResult before = RunEditor(scratch, "a<Down>");
    // The same keys as the run before plus a visit to help, so any difference between the two
    // screens comes from that visit.
    RunResult after = RunEditor(scratch, "a<Down><A-h><Esc>");
    EXPECT_EQ(VisiblePage(after.video), 0);
    // 80 * 25 cells of one character and one attribute byte make 4000 bytes, so colours are
    // compared along with the text. Other pages are left out.
    EXPECT_EQ(after.video.substr(0, 4000), before.video.substr(0, 4000))
        << ScreenDump(after.video, 0);
}

}  // namespace
}  // namespace vtl::test::editor
