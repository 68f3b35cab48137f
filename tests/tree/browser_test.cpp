// The browser as the editor starts it: drive prompt, panes, choices into
// FLOC.DAT, and the pages it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/console/console.h"
#include "common/console/video_memory.h"
#include "tests/tree/tree_run.h"

namespace vtl::tree::test {
namespace {

// Frequencies in hertz, in the order they sound. The tests expect this pair when a key is refused
// or a move has nowhere to go.
const std::vector<int> kAttention = {1300, 600};
// The same two notes the other way round, expected when a choice is taken back. Comparing whole
// vectors tells the two signals apart by order alone.
const std::vector<int> kReverse = {600, 1300};

// Attribute bytes: ink 0 on window 7, and the highlight 7 on 0.
constexpr int kPlain = 0x70;
// Swaps the two halves of kPlain, so a lit cell and an unlit one differ in the attribute while the
// text stays the same.
constexpr int kHighlight = 0x07;

// Builds the tones expected from n identical signals in a row: Times(kAttention, 2) gives 1300,
// 600, 1300, 600, and n = 0 gives an empty list, meaning silence.
std::vector<int> Times(const std::vector<int>& signal, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.insert(out.end(), signal.begin(), signal.end());
    return out;
}

// C:\DOS with a subdirectory and files of every kind, C:\GAMES with one game.
void ProgramTree(const Scratch& s) {
    // Writing the nested file is what makes UTIL exist, so DOS has one subdirectory and the
    // browser opens it with DIRECTORIES active. The files are empty because the tests look at
    // names, not contents.
    s.Write("DOS/UTIL/X.EXE", "");
    s.Write("DOS/FORMAT.COM", "");
    s.Write("DOS/README.TXT", "");
    // A name with no dot that the program filter is still expected to list. README.TXT is the file
    // in DOS that the filter drops.
    s.Write("DOS/XBAT", "");
    s.Write("GAMES/CHESS.BAS", "");
    s.Write("AUTOEXEC.BAT", "");
}

TEST(BrowserTest, ChoicesAreWrittenInOrderAndTheWorkListsGo) {
    Scratch s;
    ProgramTree(s);
    // C:, into DOS; files pane: FORMAT.COM, then XBAT; back up, into GAMES,
    // CHESS.BAS; up to the root, AUTOEXEC.BAT.
    auto run = RunTree(s, "FLOC2 0",
                       "c<Enter><Right><Enter><Down><Enter><F1><Down><Enter><Enter><F1>"
                       "<Right><Enter><Esc>");
    ASSERT_EQ(run.status, 0) << run.err;
    // Records stand in the order of choosing, across directories. A file in the root has the path
    // "C:" with no trailing backslash.
    EXPECT_EQ(s.Read(kLocationFile),
              Location("C:\\DOS", "FORMAT.COM") + Location("C:\\DOS", "XBAT") +
                  Location("C:\\GAMES", "CHESS.BAS") + Location("C:", "AUTOEXEC.BAT"));
    // Both lists exist while browsing, as the unfiltered listing in
    // WithoutTheFilterTheWorkFilesAreListedToo shows, so their absence here means they were
    // removed on the way out.
    EXPECT_FALSE(s.Exists("DIR.LST"));
    EXPECT_FALSE(s.Exists("FIL.LST"));
    EXPECT_EQ(run.tones, "");
    EXPECT_EQ(vtl::test::VisiblePage(run.video), 0) << "the caller's page again";
}

// The key script stops inside C:\DOS on purpose: the run then ends with status 3 and leaves the
// browser's window in video memory to be examined.
TEST(BrowserTest, ProgramFilterListsOnlyProgramFiles) {
    struct Case {
        const char* mode;
        std::vector<std::string> files;  // FILES pane of C:\DOS, rows 6 on
    } cases[] = {
        {"FLOC2 0", {"FORMAT.COM", "XBAT"}},
        {"FLOC 0", {"FORMAT.COM", "README.TXT", "XBAT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Scratch s;
        ProgramTree(s);
        auto run = RunTree(s, c.mode, "c<Enter>");
        EXPECT_EQ(run.status, 3) << "the key script ran out while browsing";
        // Checks one row more than the longer list has, so surplus entries are caught too: with
        // FLOC2, rows 8 and 9 must be blank.
        for (std::size_t i = 0; i < 4; ++i) {
            std::string want = i < c.files.size() ? c.files[i] : "";
            EXPECT_EQ(ScreenText(run.video, 1, 6 + static_cast<int>(i), 64, 12), Padded(want, 12))
                << vtl::test::ScreenDump(run.video, 1);
        }
        EXPECT_EQ(ScreenText(run.video, 1, 6, 47, 12), Padded("UTIL", 12));
        EXPECT_EQ(ScreenAttribute(run.video, 1, 6, 47), kHighlight) << "DIRECTORIES active";
        // The header is 18 cells of label and 38 of path, 56 from column 21 to column 76. The
        // padding also proves that nothing stale follows the path.
        EXPECT_EQ(ScreenText(run.video, 1, 2, 21, 56),
                  Padded("Contents of Path:", 18) + Padded("C:\\DOS\\*.*", 38));
        // Column 39 is the first cell of the path: 21 plus the 18 cells of the label.
        EXPECT_EQ(ScreenAttribute(run.video, 1, 2, 39), 0x74) << "path in accent colour";
    }
}

TEST(BrowserTest, WindowIsDrawnOnThePageAfterTheCallers) {
    Scratch s;
    ProgramTree(s);
    // A first run leaves page 1 as "the caller's" screen with something on it.
    auto first = RunTree(s, "FLOC2 0", "c<Esc>");
    ASSERT_EQ(first.status, 0);
    // Page 1 is the second block of 4096 bytes in the image. The copy is compared after the next
    // run, which is told that page 1 is its caller's.
    std::string callerPage = first.video.substr(4096, 4096);
    // The last argument keeps the video memory of the first run; with a fresh image there would be
    // no earlier page 1 to compare with.
    auto run = RunTree(s, "FLOC2 1", "<Esc>", {}, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(vtl::test::VisiblePage(run.video), 1);
    EXPECT_EQ(run.video.substr(4096, 4096), callerPage) << "the caller's page untouched";
    // The caller's page is 1, so the window is looked for on page 2.
    EXPECT_EQ(ScreenText(run.video, 2, 2, 21, 35), "Enter the Drive you want to search:");
    EXPECT_EQ(s.Read(kLocationFile), "") << "left with Esc: present and empty";
    EXPECT_FALSE(s.Exists("DIR.LST"));
}

// The work page is the one after the caller's, except that page 3 has no successor and uses page
// 2. Page numbers beyond the last are taken as 3, so "9" and "99999" behave like "3".
TEST(BrowserTest, WorkPageAlwaysExistsAndTheCallersPageIsKept) {
    struct Case {
        const char* page;
        int caller;
        int work;
    } cases[] = {
        {"0", 0, 1}, {"2", 2, 3}, {"3", 3, 2}, {"9", 3, 2}, {"99999", 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        Scratch s;
        ProgramTree(s);
        // Every page full of a pattern that tells the pages apart.
        std::string video(con::video::kFileSize, '\0');
        for (int page = 0; page < con::kPages; ++page) {
            // A cell is two bytes, character then attribute, hence the step of 2. Page 2, for
            // instance, is filled with the digit 2 in attribute 0x1F.
            for (std::size_t i = 0; i < con::video::kPageBytes; i += 2) {
                video[page * con::video::kPageBytes + i] = static_cast<char>('0' + page);
                video[page * con::video::kPageBytes + i + 1] = 0x1F;
            }
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the program opens the file.
        std::ofstream(s.VideoFile(), std::ios::binary) << video;
        auto run =
            RunTree(s, std::string("FLOC2 ") + c.page, "c<Enter><Tab><Enter><Esc>", {}, true);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.tones, "") << "no fatal report";
        EXPECT_EQ(s.Read(kLocationFile), Location("C:\\DOS", "FORMAT.COM"));
        EXPECT_EQ(vtl::test::VisiblePage(run.video), c.caller);
        // Byte offset of the caller's page in the image; the same range is compared in the image
        // before and after the run.
        const std::size_t at = c.caller * con::video::kPageBytes;
        EXPECT_EQ(run.video.substr(at, con::video::kPageBytes),
                  video.substr(at, con::video::kPageBytes))
            << "the caller's page untouched";
        EXPECT_EQ(ScreenText(run.video, c.work, 2, 21, 17), "Contents of Path:");
        // Row 25 lies below the window and its shadow, so it still shows the background. With
        // caller 2 and work page 3 the cell must hold 2; a 3 would mean the work page had kept its
        // own old content.
        EXPECT_EQ(ScreenText(run.video, c.work, 25, 1, 1), std::string(1, '0' + c.caller))
            << "drawn over a copy of the caller's page";
    }
}

TEST(BrowserTest, ShadowAndBorderComeFromTheProfile) {
    Scratch s;
    // Screen background 1 at offset 95, border 5 at offset 97.
    std::string profile(101, '\0');
    // Gives the shadow the attribute 0x17: background 1 in the high half, ink 7 in the low half.
    profile[95] = 1;
    profile[97] = 5;
    s.Write("VTLMENU.PRO", profile);
    auto run = RunTree(s, "FLOC 0", "");
    EXPECT_EQ(run.status, 3);
    // The window covers rows 1 to 19 and columns 19 to 77. Its shadow is shifted one row down and
    // one column left, so these cells sample column 18 and row 20, including the corner where they
    // meet.
    for (auto [row, column] : {std::pair{2, 18}, {19, 18}, {20, 18}, {20, 76}}) {
        EXPECT_EQ(ScreenAttribute(run.video, 1, row, column), 0x17) << row << "," << column;
    }
    EXPECT_EQ(ScreenAttribute(run.video, 1, 1, 19), 0x78) << "fixed line colour on window";
    // The border colour belongs to no cell; it has a byte of its own in the image.
    EXPECT_EQ(static_cast<unsigned char>(run.video[con::video::kBorder]), 5);
}

TEST(BrowserTest, WithoutTheFilterTheWorkFilesAreListedToo) {
    // They are files of the directory like any other.
    Scratch s;
    // The one file the test itself puts in the root; the other names expected below come from
    // running the browser there.
    s.Write("GO.EXE", "");
    struct Case {
        const char* mode;
        std::vector<std::string> files;
    } cases[] = {
        {"FLOC 0", {"DIR.LST", "FIL.LST", "FLOC.DAT", "GO.EXE", "VTLMENU.PRO"}},
        {"FLOC2 0", {"GO.EXE", ""}},
    };
    // Both modes run in the same scratch directory, so the FLOC2 run also starts among the files
    // the first run left and must still list GO.EXE alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto run = RunTree(s, c.mode, "c<Enter>");
        EXPECT_EQ(run.status, 3);
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            EXPECT_EQ(ScreenText(run.video, 1, 6 + static_cast<int>(i), 64, 12),
                      Padded(c.files[i], 12));
        }
    }
}

// No key is typed, so this is the window as it stands at the drive prompt, with both panes still
// empty.
TEST(BrowserTest, FrameAndLegendCells) {
    Scratch s;
    auto run = RunTree(s, "FLOC 0", "");
    EXPECT_EQ(run.status, 3);
    const std::string& v = run.video;
    struct Cell {
        // Characters are code page 437 values, such as 0xDA for a top left corner, kept as int
        // because many lie above 0x7F. Attribute 0xF0 at the prompt's input cell is the plain 0x70
        // with the top bit set, the blink bit of text mode.
        int row, column, character, attribute;
    } cells[] = {
        {1, 19, 0xDA, 0x78}, {1, 77, 0xBF, 0x78},  {19, 19, 0xC0, 0x78}, {19, 77, 0xD9, 0x78},
        {2, 18, 0xB0, 0x07}, {20, 76, 0xB0, 0x07}, {4, 45, 0xDA, 0x78},  {4, 61, 0xC2, 0x78},
        {4, 77, 0xB4, 0x78}, {19, 45, 0xC1, 0x78}, {19, 61, 0xC1, 0x78}, {5, 21, '[', 0x74},
        {5, 26, ' ', 0x70},  {8, 23, 0x10, 0x74},  {9, 23, 0x11, 0x74},  {14, 27, 0x18, 0x70},
        {2, 57, 0xB2, 0xF0},
    };
    for (const auto& c : cells) {
        // Without the cast a signed char would turn 0xDA into -38, which does not equal the 218 in
        // the table.
        EXPECT_EQ(static_cast<unsigned char>(ScreenText(v, 1, c.row, c.column, 1)[0]), c.character)
            << c.row << "," << c.column;
        EXPECT_EQ(ScreenAttribute(v, 1, c.row, c.column), c.attribute) << c.row << "," << c.column;
    }
    EXPECT_EQ(ScreenText(v, 1, 4, 47, 13), " DIRECTORIES ");
    EXPECT_EQ(ScreenText(v, 1, 4, 66, 7), " FILES ");
    EXPECT_EQ(ScreenText(v, 1, 7, 21, 23), "[Enter] Select/UnSelect");
    EXPECT_EQ(ScreenText(v, 1, 12, 21, 14), "Movement Keys:");
    EXPECT_EQ(ScreenText(v, 1, 18, 21, 13), "End   \x19  PgDn");
    EXPECT_EQ(vtl::test::VisiblePage(v), 1);
}

// Withdrawing marks the old record where it stands and removes nothing, so later records keep
// their places. Choosing the file again appends a new record and does not revive the old one.
TEST(BrowserTest, TakingAChoiceBackWithdrawsItsRecordInPlace) {
    Scratch s;
    ProgramTree(s);
    // FORMAT.COM chosen, XBAT chosen, FORMAT.COM taken back and chosen again.
    auto run = RunTree(s, "FLOC2 0", "c<Enter><Tab><Enter><Down><Enter><Up><Enter><Enter><Esc>");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(s.Read(kLocationFile),
              Location("C:\\DOS", "FORMAT.COM", location_record::kWithdrawn) +
                  Location("C:\\DOS", "XBAT") + Location("C:\\DOS", "FORMAT.COM"));
    // One reversed signal for the whole run: the choices themselves are silent, and just the
    // taking back sounds.
    EXPECT_EQ(Hertz(run.tones), kReverse);
}

// After the second listing FORMAT.COM carries no mark, so Enter adds a second record. The next
// Enter finds it marked and withdraws the first live record of that name, leaving the newer one
// valid.
TEST(BrowserTest, MarksAreForgottenWhenTheDirectoryIsListedAgain) {
    Scratch s;
    ProgramTree(s);
    // Chosen, listed again (up and back in), chosen again: two records; taken
    // back: the earlier one is withdrawn.
    auto run = RunTree(s, "FLOC2 0",
                       "c<Enter><Tab><Enter><F1><Enter><Tab><Enter>"
                       "<Enter><Esc>");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(s.Read(kLocationFile),
              Location("C:\\DOS", "FORMAT.COM", location_record::kWithdrawn) +
                  Location("C:\\DOS", "FORMAT.COM"));
}

TEST(BrowserTest, MarkIsShownBesideAChosenFile) {
    Scratch s;
    ProgramTree(s);
    auto run = RunTree(s, "FLOC2 0", "c<Enter><Tab><Enter>");
    EXPECT_EQ(run.status, 3);
    // The mark has column 63 to itself and the name starts at column 64, so 13 cells cover both.
    EXPECT_EQ(ScreenText(run.video, 1, 6, 63, 13), "\x10" + Padded("FORMAT.COM", 12));
    // The highlight covers the name but not the mark cell to its left.
    EXPECT_EQ(ScreenAttribute(run.video, 1, 6, 63), kPlain);
    EXPECT_EQ(ScreenAttribute(run.video, 1, 6, 64), kHighlight);
    EXPECT_EQ(ScreenAttribute(run.video, 1, 6, 47), kPlain) << "DIRECTORIES no longer lit";
}

TEST(BrowserTest, SinglePickEndsAtTheFirstChoice) {
    Scratch s;
    ProgramTree(s);
    auto run = RunTree(s, "FLOC3 0", "c<Enter><Tab><Enter>");
    // Status 0 is the proof: had the browser asked for another key, the script would have run out
    // and the status would be 3.
    EXPECT_EQ(run.status, 0) << "no further key read";
    EXPECT_EQ(s.Read(kLocationFile), Location("C:\\DOS", "FORMAT.COM"));
    EXPECT_EQ(vtl::test::VisiblePage(run.video), 0);
    EXPECT_FALSE(s.Exists("FIL.LST"));
}

// What each mode word asks of the browser: FLOC1 and FLOC3 end at the first
// choice, FLOC and FLOC2 go on choosing; FLOC2 and FLOC3 list programs only.
TEST(BrowserTest, EachModeWordPicksAndListsAsItSays) {
    // DOS lists FORMAT.COM, README.TXT, XBAT without the filter and FORMAT.COM, XBAT with it. One
    // Down therefore lands on README.TXT or on XBAT, and the record written tells which list was
    // shown.
    struct Case {
        const char* mode;
        bool singlePick;
        bool programsOnly;
    } cases[] = {
        {"FLOC 0", false, false},
        {"FLOC1 0", true, false},
        {"FLOC2 0", false, true},
        {"FLOC3 0", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Scratch s;
        ProgramTree(s);
        // C:, into DOS, over to the files, down one, Enter chooses.
        auto run = RunTree(s, c.mode, "c<Enter><Tab><Down><Enter>");
        // A single pick ends the program normally, while the other modes go on to read a key that
        // is not there.
        EXPECT_EQ(run.status, c.singlePick ? 0 : 3) << run.err;
        EXPECT_EQ(s.Read(kLocationFile),
                  Location("C:\\DOS", c.programsOnly ? "XBAT" : "README.TXT"));
    }
}

TEST(BrowserTest, DrivePromptRefusals) {
    Scratch s;
    // The second drive is a folder beside C:, not inside it, and it must exist for "d" to be
    // accepted. The folder given for E: is deliberately not created.
    std::filesystem::create_directories(s.Root() / "d");
    struct Case {
        const char* keys;
        std::vector<int> tones;
        const char* message;  // left on row 3 when the script ran out there
    } cases[] = {
        {"a", kAttention, ""}, {"B", kAttention, ""},
        {"q", kAttention, ""}, {"<Enter>", kAttention, ""},
        {"e", kAttention, ""},  // mapped to a missing directory: not ready
        {"<F1>1 ", {}, ""},     // neither letters nor Enter: nothing happens
        {"d", {}, ""},          // a ready second drive is listed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        auto run = RunTree(s, "FLOC 0", c.keys,
                           {{"VTL_DRIVE_D", (s.Root() / "d").string()},
                            {"VTL_DRIVE_E", (s.Root() / "missing").string()}});
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(Hertz(run.tones), c.tones);
        EXPECT_EQ(ScreenText(run.video, 1, 3, 20, 25), std::string(25, ' '))
            << "messages are blanked again";
        // The keys are a C string, so one side is made a std::string to compare the text and not
        // the pointers.
        bool listed = std::string(c.keys) == "d";
        // Both texts are cut to 17 cells, enough to tell the header of a listed directory from a
        // prompt that is still waiting.
        EXPECT_EQ(ScreenText(run.video, 1, 2, 21, 17),
                  listed ? "Contents of Path:" : "Enter the Drive y");
    }
}

// DOS has one subdirectory and two program files, so a highlight on row 7 can only be in FILES.
// Leaving that pane and returning puts the highlight on row 6 again.
TEST(BrowserTest, PanesSwitchAndForgetTheirPlace) {
    struct Case {
        const char* keys;
        bool filesActive;
        int row;  // highlight row in the active pane
    } cases[] = {
        {"", false, 6},
        {"<Tab><Down><S-Tab>", false, 6},
        {"<Tab><Down><Left>", false, 6},
        {"<Tab><Down><Left><Right>", true, 6},  // FILES from its first entry again
        {"<Right><Down><Tab>", true, 7},        // already in FILES: nothing
        {"<Left>", false, 6},                   // already in DIRECTORIES: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Scratch s;
        ProgramTree(s);
        auto run = RunTree(s, "FLOC2 0", std::string("c<Enter>") + c.keys);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.tones, "");
        // Looks at both file rows so that a highlight left behind on the old row is caught, as
        // well as one missing from the new row.
        for (int row = 6; row <= 7; ++row) {
            bool lit = row == c.row;
            EXPECT_EQ(ScreenAttribute(run.video, 1, row, 64),
                      lit && c.filesActive ? kHighlight : kPlain)
                << row;
        }
        EXPECT_EQ(ScreenAttribute(run.video, 1, 6, 47), c.filesActive ? kPlain : kHighlight);
        EXPECT_EQ(ScreenText(run.video, 1, 6, 47, 12), Padded("UTIL", 12));
        EXPECT_EQ(ScreenText(run.video, 1, 7, 64, 12), Padded("XBAT", 12)) << "left pane kept";
    }
    // With no subdirectories there is nothing to switch to.
    Scratch s;
    // A folder with a file but no subdirectory opens with FILES active, and Left and Shift-Tab
    // must leave it so.
    s.Write("ONLY/A.EXE", "");
    auto run = RunTree(s, "FLOC2 0", "c<Enter><Left><S-Tab>");
    EXPECT_EQ(ScreenAttribute(run.video, 1, 6, 64), kHighlight);
    EXPECT_EQ(ScreenText(run.video, 1, 6, 47, 13), "No Directory ");
}

TEST(BrowserTest, EmptyDirectoryShowsBothEmptyTexts) {
    struct Case {
        const char* mode;
        const char* files[3];
    } cases[] = {
        {"FLOC 0", {"No Files     ", "found        ", "              "}},
        {"FLOC2 0", {"No BAT, BAS  ", "COM or EXE   ", "files found   "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Scratch s;
        std::filesystem::create_directories(s.Path("EMPTY"));
        // Into EMPTY; movement keys only sound; Enter is ignored.
        auto run = RunTree(s, c.mode, "c<Enter><Up><Down><PgUp><PgDn><Home><End><Enter><Tab>");
        EXPECT_EQ(run.status, 3);
        // Six movement keys are typed but four signals are expected. Up, Down, PgUp and PgDn
        // account for four in the one-entry folder of ThirteenEntriesPageAndEnd as well; Enter and
        // Tab add none.
        EXPECT_EQ(Hertz(run.tones), Times(kAttention, 4));
        EXPECT_EQ(ScreenText(run.video, 1, 2, 39, 10), "C:\\EMPTY\\*");
        EXPECT_EQ(ScreenText(run.video, 1, 6, 47, 13), "No Directory ");
        EXPECT_EQ(ScreenText(run.video, 1, 7, 47, 13), "found        ");
        for (int i = 0; i < 3; ++i) {
            std::string want = c.files[i];
            // The empty text starts in column 63, the mark's column, and not in column 64 where
            // names start. Its lines differ in length, 13 or 14 cells, so the width is taken from
            // the expected string.
            EXPECT_EQ(ScreenText(run.video, 1, 6 + i, 63, static_cast<int>(want.size())), want);
        }
        // Rows 6 to 17 are the twelve lines of the pane.
        for (int row = 6; row <= 17; ++row) {
            EXPECT_EQ(ScreenAttribute(run.video, 1, row, 64), kPlain) << "nothing lit";
        }
    }
}

// Where the pane stands after some keys in a folder of `entries` files
// F01.EXE..: the entry shown at row 6, the current one and its row.
struct PaneCase {
    const char* keys;
    // Together with `row` this fixes the scroll position: the current entry is firstShown + row -
    // 6, so first 2 and row 17 mean entry 13.
    int firstShown;  // entry at row 6
    int current;
    int row;
};

// Builds a fresh folder for each case and checks the top entry, the current entry and that exactly
// one of the twelve rows is lit. MANY has no subdirectory, so the keys act on FILES from the
// start.
void ExpectPanes(int entries, const std::vector<PaneCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Scratch s;
        for (int i = 1; i <= entries; ++i) {
            // The leading zero makes the order by name the order by number, F02 before F10. This
            // holds up to 99 entries.
            s.Write("MANY/F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".EXE", "");
        }
        auto run = RunTree(s, "FLOC2 0", std::string("c<Enter>") + c.keys);
        EXPECT_EQ(run.status, 3);
        auto name = [](int n) {
            return Padded("F" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".EXE", 12);
        };
        EXPECT_EQ(ScreenText(run.video, 1, 6, 64, 12), name(c.firstShown))
            << vtl::test::ScreenDump(run.video, 1);
        EXPECT_EQ(ScreenText(run.video, 1, c.row, 64, 12), name(c.current));
        for (int row = 6; row <= 17; ++row) {
            EXPECT_EQ(ScreenAttribute(run.video, 1, row, 64), row == c.row ? kHighlight : kPlain)
                << row;
        }
    }
}

TEST(BrowserTest, ThirteenEntriesPageAndEnd) {
    // PgDn first moves to the bottom line (1 to 12), then makes that entry the top one. End shows
    // the last twelve entries with the highlight on the first of them: 13 - 12 + 1 = 2. Down from
    // the bottom line scrolls by one, so 12 becomes 13 with 2 at the top.
    ExpectPanes(13, {
                        {"", 1, 1, 6},
                        {"<PgDn>", 1, 12, 17},
                        {"<PgDn><PgDn>", 12, 12, 6},
                        {"<End>", 2, 2, 6},
                        {"<End><Home>", 1, 1, 6},
                        {"<Down><Down><PgUp>", 1, 1, 6},
                        {"<PgDn><Down>", 2, 13, 17},
                        {"<PgDn><Down><Up><Up>", 2, 11, 15},
                        {"<End><Up>", 1, 1, 6},             // scrolls back up at row 6
                        {"<PgDn><PgDn><Up>", 11, 11, 6},    // entries 11 to 13
                        {"<PgDn><Down><PgDn>", 2, 13, 17},  // the last entry shown: nothing moves
                        {"<PgDn><PgDn><PgUp>", 1, 1, 6},    // below 1: back to the first
                    });
    // Past either end: the attention signal.
    Scratch s;
    // With a single entry each of the four keys below is at an end already, so each must sound
    // once.
    s.Write("MANY/ONE.EXE", "");
    auto run = RunTree(s, "FLOC2 0", "c<Enter><Up><Down><PgDn><PgUp>");
    EXPECT_EQ(Hertz(run.tones), Times(kAttention, 4));
}

// PgUp goes back eleven entries, one less than the pane holds, and shows
// the new current entry at the top; the old one is then the bottom line.
TEST(BrowserTest, PgUpGoesBackOneEntryLessThanAPane) {
    // With 30 entries End puts 30 - 12 + 1 = 19 at the top. PgUp then gives 19 - 11 = 8, and
    // another gives 8 - 11 = -3, which is held at 1. From entry 14, two lines below the top, PgUp
    // gives 3.
    ExpectPanes(30, {
                        {"<PgDn><PgDn><PgDn><PgDn><PgUp>", 12, 12, 6},
                        {"<PgDn><PgDn><Down><Down><PgUp>", 3, 3, 6},
                        {"<End><PgUp>", 8, 8, 6},
                        {"<End><PgUp><PgUp>", 1, 1, 6},
                    });
}

TEST(BrowserTest, F1AtARootAsksForADriveAgainAndKeepsTheChoices) {
    Scratch s;
    ProgramTree(s);
    // The first F1 goes from DOS up to the root, the second from the root to the drive prompt.
    auto run = RunTree(s, "FLOC2 0", "c<Enter><Tab><Enter><F1><F1>");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(ScreenText(run.video, 1, 2, 21, 38), "Enter the Drive you want to search: \xB2 ");
    EXPECT_EQ(ScreenText(run.video, 1, 6, 47, 12), Padded("", 12)) << "window drawn afresh";
    // The record is already in the file although the browser has not been left, and returning to
    // the prompt does not clear it.
    EXPECT_EQ(s.Read(kLocationFile), Location("C:\\DOS", "FORMAT.COM"));
}

TEST(BrowserTest, UpOneLevelLeavesNothingOfTheLongerPathInTheHeader) {
    Scratch s;
    s.Write("DIRECTO1/DIRECTO2/DIRECTO3/A.EXE", "");
    // Three Enters go down to DIRECTO3 and the fourth acts on A.EXE, so F1 leads from a path text
    // of 33 characters to one of 24. The nine cells between must be blanked.
    auto run = RunTree(s, "FLOC2 0", "c<Enter><Enter><Enter><Enter><F1>");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(ScreenText(run.video, 1, 2, 21, 56),
              Padded("Contents of Path:", 18) + Padded("C:\\DIRECTO1\\DIRECTO2\\*.*", 38));
}

// A record holds 30 characters of path: a file deeper down is refused with
// a message, which stays while that directory is listed, instead of
// a record whose cut path leads nowhere.
TEST(BrowserTest, AFileWhosePathARecordWouldCutIsRefused) {
    const std::string message = "Path longer than 30 characters: cannot be chosen";
    struct Case {
        const char* keys;
        bool messageStays;
    } cases[] = {
        {"c<Enter><Enter><Enter><Enter><Enter><Esc>", true},
        {"c<Enter><Enter><Enter><Enter><Enter><F1><Esc>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Scratch s;
        // The path C:\DIRECTO1\DIRECTO2\DIRECTO3\DIRECTO4 has 2 + 4 * 9 = 38 characters. One level
        // less would give 29 and still fit in a record.
        s.Write("DIRECTO1/DIRECTO2/DIRECTO3/DIRECTO4/A.EXE", "");
        auto run = RunTree(s, "FLOC3 0", c.keys);
        ASSERT_EQ(run.status, 0) << run.err;
        // Status 0 alone would also fit a successful single pick; the empty file shows that the
        // run was ended by Esc instead.
        EXPECT_EQ(s.Read(kLocationFile), "") << "nothing chosen, and single pick goes on";
        EXPECT_EQ(Hertz(run.tones), kAttention);
        // The message is 48 characters long, so the same 48 cells must be blank once F1 has listed
        // the parent directory.
        EXPECT_EQ(ScreenText(run.video, 1, 3, 21, 48), c.messageStays ? message : Padded("", 48));
        // After F1 the pane shows another directory, so the mark and the message colour are
        // checked just while the refused file is still listed.
        if (c.messageStays) {
            EXPECT_EQ(ScreenText(run.video, 1, 6, 63, 1), " ") << "not marked";
            EXPECT_EQ(ScreenAttribute(run.video, 1, 3, 21), 0x74) << "accent on window";
        }
    }
}

}  // namespace
}  // namespace vtl::tree::test
