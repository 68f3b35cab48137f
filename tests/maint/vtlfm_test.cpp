// VTLFM run as a program on data files built here: every file it leaves is
// compared byte for byte, and what it shows is read from the video memory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "common/base/exit_status.h"
#include "common/console/video_memory.h"
#include "common/dos/folder_lock.h"
#include "common/invocation.h"
#include "common/pointer_file.h"
#include "tests/maint/records.h"
#include "tests/support/program_run.h"

namespace vtl::test {
namespace {

// The program is accepted when the first word of its command line equals VTL_TOKEN in its
// environment; the tests set both from this value.
constexpr const char* kToken = "TESTTOK1";

// For the tests that call RunProgram on a scratch drive of their own; VtlfmTest::Run adds the
// token itself.
RunOptions WithToken(const std::string& keys = "") {
    RunOptions o;
    o.keys = keys;
    o.env.emplace_back("VTL_TOKEN", kToken);
    return o;
}

// `flags` is three digits with blanks between: the first removes deleted records, the second sorts
// the menu's items, the third rebuilds the pointer file. The name goes through EncodeName, so
// lines with a raw or missing name are spelled out in the tests.
std::string Line(const std::string& mode, const std::string& flags, const std::string& name) {
    return std::string(kToken) + " " + mode + " " + flags + " " + EncodeName(name);
}

// The header is 3 + 12 + 3 + 27 + 3 = 48 bytes, spelled out here so that it is checked apart from
// MenuNameEntry::Header. Entries follow in the order given, so a caller lists the menus as the
// program should sort them; an empty list gives the header alone.
std::string PointerFile(const std::vector<std::pair<std::string, std::string>>& menus) {
    std::string f = "RES" + std::string(12, ' ') + "RES" + std::string(27, ' ') + "2.0";
    for (const auto& [name, level] : menus) {
        MenuNameEntry e;
        e.Set(menu_name_entry::kMenu, name);
        e.Set(menu_name_entry::kLevel, level);
        f += e.Bytes();
    }
    return f;
}

// The frequencies of the tone log; every tone of VTLFM lasts one tick.
std::vector<int> Tones(const std::string& log) {
    std::vector<int> hz;
    std::istringstream in(log);
    int f, ticks;
    // An empty log gives an empty vector. A wrong length is reported without ending the loop, so
    // the frequencies are still returned for the caller to compare.
    while (in >> f >> ticks) {
        hz.push_back(f);
        EXPECT_EQ(ticks, 1) << log;
    }
    return hz;
}

// The files of the folder besides the lock file of its hold, which every
// run that may write there makes.
std::set<std::string> Files(const Scratch& s) {
    // A set, so the order in which the directory is read does not matter to the comparisons.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(s.Drive()))
        if (e.path().filename() != dos::kHoldFile) names.insert(e.path().filename().string());
    return names;
}

// What the adapter state of a run's video memory says of the cursor of page
// 0 and of the clock the run's pauses moved on.
struct CursorState {
    int row, column, visible;
    bool operator==(const CursorState&) const = default;
};
CursorState Cursor(const std::string& video) {
    namespace v = con::video;
    // Page 0 has the first pair of position bytes, row before column. The casts keep values above
    // 127 from turning negative where char is signed.
    return {static_cast<unsigned char>(video[v::kCursorPositions]),
            static_cast<unsigned char>(video[v::kCursorPositions + 1]),
            static_cast<unsigned char>(video[v::kCursorVisible])};
}
// Lets a failed comparison print the three values by name instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const CursorState& c) {
    return o << "row " << c.row << " column " << c.column << " visible " << c.visible;
}
double ClockOf(const std::string& video) {
    double clock;
    // Copied rather than read through a pointer, since the offset need not be aligned for a
    // double.
    std::memcpy(&clock, video.data() + con::video::kHeadlessClock, sizeof clock);
    return clock;
}

// The screen a caller leaves behind: every cell of pages 0 and 1 holds a
// letter of its own in colours of its own, and `visible` is shown.
std::string CallerScreen(int visible) {
    namespace v = con::video;
    std::string video(v::kFileSize, '\0');
    for (int page = 0; page < 2; ++page)
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column) {
                const std::size_t at = v::CellOffset(page, row, column);
                // Row 1, column 1 gives C on page 0 and D on page 1, and neighbours in a row
                // differ too. Text that is written or copied one cell or one page off therefore
                // shows up.
                video[at] = static_cast<char>('A' + (row + column + page) % 26);
                video[at + 1] = static_cast<char>(page ? 0x2E : 0x1F);
            }
    // Pages 2 and 3 are plain blanks in attribute 7; an entry is two bytes, character first, hence
    // the step of 2.
    for (int page = 2; page < 4; ++page)
        for (std::size_t at = page * v::kPageBytes; at < (page + 1) * v::kPageBytes; at += 2) {
            video[at] = ' ';
            video[at + 1] = 7;
        }
    video[v::kVisiblePage] = static_cast<char>(visible);
    video[v::kCursorVisible] = 1;
    video[v::kCursorStart] = 6;
    video[v::kCursorStop] = 7;
    // Row and column of each of the four pages start at 1, 1.
    for (int p = 0; p < 4; ++p)
        video[v::kCursorPositions + p * 2] = video[v::kCursorPositions + p * 2 + 1] = 1;
    return video;
}

// Forty cells from column 5 reach to column 44, which is why runs that end after the strip leave
// the cursor at column 45.
const std::string kStrip(40, '\xDC');
// Default scheme: key 4, text 7, frame 8, background 0, border 8.
constexpr int kStripAttribute = 0x08;
// An attribute is the blink bit 0x80, the background times 16 and the foreground: 0x80 + 0 * 16 +
// 4 here, and 0x80 + 7 * 16 + 4 = 0xF4 for the DM message.
constexpr int kFmMessageAttribute = 0x84;  // key blinking on the background
constexpr int kDmMessageAttribute = 0xF4;  // key blinking on the text colour
constexpr int kDmErasedAttribute = 0x70;
constexpr int kWindowAttribute = 0x74;
constexpr int kWindowTextAttribute = 0x70;

class VtlfmTest : public ::testing::Test {
  protected:
    // `keys` replaces whatever `o.keys` held, and the token is added behind the caller's
    // environment entries. The status is checked here, so a test for a failing run has to pass the
    // status it expects.
    RunResult Run(const std::string& tail, const std::string& keys = "", RunOptions o = {},
                  int status = status::kDone) {
        o.keys = keys;
        o.env.emplace_back("VTL_TOKEN", kToken);
        RunResult r = RunProgram(s, "vtlfm", {tail}, o);
        EXPECT_EQ(r.status, status) << tail << r.err;
        return r;
    }
    std::string Row(const RunResult& r, int page, int row, int column, int length) {
        return ScreenText(r.video, page, row, column, length);
    }
    void ExpectText(const RunResult& r, int page, int row, int column, const std::string& text,
                    int attribute) {
        // Compares exactly as many cells as `text` has; to prove that a message ends there, add a
        // blank to the text.
        EXPECT_EQ(Row(r, page, row, column, static_cast<int>(text.size())), text)
            << "row " << row << "\n"
            << ScreenDump(r.video, page);
        // The assertion leaves this helper at the first wrong colour, not the test, so one bad
        // message does not give an error per cell.
        for (std::size_t i = 0; i < text.size(); ++i)
            ASSERT_EQ(ScreenAttribute(r.video, page, row, column + static_cast<int>(i)), attribute)
                << "row " << row << " column " << column + i;
    }
    // One drive for the whole test: a second Run finds the files the first one left. Cases that
    // must start clean make a Scratch of their own.
    Scratch s;
};

// The version word works in either case, without a token, and wins over the words after it. A
// wrong token and an empty line are both refused. Even these runs create an empty VTLMENU.PRO, the
// one file they leave.
TEST_F(VtlfmTest, VersionBannerAndRefusalTouchNothingButTheProfile) {
    struct Case {
        std::string tail;
        std::string text;
        int status;
    } cases[] = {
        {"VER", "VTLFM Ver 2.0  BETA [891115-3]", status::kDone},
        {"ver FM 1 1 1 x", "VTLFM Ver 2.0  BETA [891115-3]", status::kDone},
        {"NOTTOKEN FM 1 1 1 x", "This program can not be called from DOS...", status::kFailed},
        {"", "This program can not be called from DOS...", status::kFailed},
    };
    for (const Case& c : cases) {
        Scratch fresh;
        RunResult r = RunProgram(fresh, "vtlfm", {c.tail}, WithToken());
        EXPECT_EQ(r.status, c.status) << c.tail;
        // A refusal points to the manual on standard error; the banner does not.
        EXPECT_EQ(r.err.find("see man vtlfm") != std::string::npos, c.status != status::kDone)
            << r.err;
        // One cell more than the text is read, so a longer message than expected fails.
        EXPECT_EQ(ScreenText(r.video, 0, 1, 1, static_cast<int>(c.text.size()) + 1), c.text + " ")
            << c.tail;
        EXPECT_EQ(VisiblePage(r.video), 0);
        EXPECT_EQ(Files(fresh), std::set<std::string>{"VTLMENU.PRO"}) << c.tail;
        EXPECT_EQ(fresh.Read("VTLMENU.PRO"), "");
    }
}

// The message runs mode, flags and name together behind the slash. In the second case the two
// blanks after the token make an empty mode word, and FM slips into the place of the first flag.
// The deleted record in the data would vanish if compaction began before the mode was checked.
TEST_F(VtlfmTest, InvalidModeWordIsFatalBeforeAnyDataFileIsTouched) {
    const std::string data = Rec("Games", "a", "DEL") + Rec("Games", "b");
    struct Case {
        std::string tail;
        std::string line;
    } cases[] = {
        {Line("XM", "1 1 1", "Games"), "FATAL PROGRAM ERROR VTLFM INVALID COMMAND  0 XM/111Games"},
        {std::string(kToken) + "  FM 1 1 1", "FATAL PROGRAM ERROR VTLFM INVALID COMMAND  0 /FM111"},
    };
    for (const Case& c : cases) {
        s.Write("MAINMENU.DAT", data);
        RunResult r = Run(c.tail, "", {}, status::kBadUse);
        EXPECT_EQ(Row(r, 0, 1, 1, static_cast<int>(c.line.size()) + 1), c.line + " ")
            << ScreenDump(r.video, 0);
        EXPECT_EQ(s.Read("MAINMENU.DAT"), data);
        EXPECT_EQ(Files(s), (std::set<std::string>{"MAINMENU.DAT", "VTLMENU.PRO"}));
    }
}

// With FM and three zeros no job runs: no data file is made, although compaction would make one
// when it is missing, and no tone sounds.
TEST_F(VtlfmTest, NoFlagsOpensNothingButTheProfile) {
    RunResult r = Run(Line("FM", "0 0 0", "Games"));
    EXPECT_EQ(Files(s), std::set<std::string>{"VTLMENU.PRO"});
    EXPECT_EQ(r.tones, "");
}

TEST_F(VtlfmTest, CompactionKeepsTheOldDataAsBackupAndRebuildsThePointerFile) {
    // Items 2 and 5 are deleted, the others have levels 11, 13, 14 and 16, so the pointer entry
    // must say 11.
    std::string data;
    for (int n = 1; n <= 6; ++n)
        data += Rec("Menu", "Item" + std::to_string(n),
                    n == 2 || n == 5 ? "DEL" : "1" + std::to_string(n));
    s.Write("MAINMENU.DAT", data);
    RunResult r = Run(Line("FM", "1 0 0", "Menu"));
    EXPECT_EQ(s.Read("MAINMENU.DAT"),
              RecordOf(data, 1) + RecordOf(data, 3) + RecordOf(data, 4) + RecordOf(data, 6));
    EXPECT_EQ(s.Read("MAINMENU.BAK"), data);
    // The third flag is 0, yet the pointer file is built: in FM mode removing records brings the
    // rebuild with it.
    EXPECT_EQ(s.Read("MENUNME.FIL"), PointerFile({{"Menu", "11"}}));
    // One tone belongs to the compaction and three to the FM pointer build; compare the runs that
    // do just one of the two.
    EXPECT_EQ(Tones(r.tones), (std::vector<int>{1300, 1300, 1300, 1300}));
    ExpectText(r, 0, 16, 5, kStrip, kStripAttribute);
    EXPECT_EQ(VisiblePage(r.video), 0);
}

// Two jobs meet here: compaction makes one zero record out of nothing, and the pointer build then
// gives it the new item name. New items are not listed, so the pointer file is the header alone. A
// backup of length 0 is left even when there was no data file to back up.
TEST_F(VtlfmTest, CompactionOfAMissingOrEmptyDataFileGivesOneNamedNewItem) {
    std::string named(114, '\0');
    named.replace(0, 15, kNewItemName);
    for (bool present : {false, true}) {
        Scratch fresh;
        if (present) fresh.Write("MAINMENU.DAT", "");
        RunResult r = RunProgram(fresh, "vtlfm", {Line("FM", "1 0 0", "")}, WithToken());
        EXPECT_EQ(fresh.Read("MAINMENU.DAT"), named);
        EXPECT_TRUE(fresh.Exists("MAINMENU.BAK"));
        EXPECT_EQ(fresh.Read("MAINMENU.BAK"), "");
        EXPECT_EQ(fresh.Read("MENUNME.FIL"), PointerFile({}));
    }
}

TEST_F(VtlfmTest, DeletingAMenuDropsOnlyItsExactNameAndDeletedRecords) {
    const std::string data = Rec("Games", "Chess", "50") + Rec("Games Extra", "Go") +
                             Rec("GAMES", "Loud") + Rec("Tools", "Del", "DEL") +
                             Rec("Games", "Tetris", "DEL") + Rec("Tools", "Edit", "20");
    s.Write("MAINMENU.DAT", data);
    // DM mode compacts by itself with all flags 0. It drops Chess and Tetris by their menu and Del
    // by its level, while "Games Extra" and "GAMES" are other menus.
    RunResult r = Run(Line("DM", "0 0 0", "Games"));
    EXPECT_EQ(s.Read("MAINMENU.DAT"), RecordOf(data, 2) + RecordOf(data, 3) + RecordOf(data, 6));
    EXPECT_EQ(s.Read("MAINMENU.BAK"), data);
    // Unlike FM, DM builds the pointer file just when the third flag asks for it.
    EXPECT_FALSE(s.Exists("MENUNME.FIL"));
    EXPECT_EQ(Tones(r.tones), std::vector<int>{1300});
    // The place of the maintenance message is blanked even when no message follows.
    ExpectText(r, 0, 8, 17, std::string(30, ' '), kDmErasedAttribute);
}

TEST_F(VtlfmTest, TheEditorsRebuildLineDropsOnlyDeletedRecords) {
    const std::string data = Rec("Games", "Chess", "50") + Rec("Tools", "x") +
                             Rec("Tools", "Del", "DEL") + Rec("Games", "Go", "40");
    s.Write("MAINMENU.DAT", data);
    // The name fills all 15 characters of the menu field and matches no record here, so DM mode
    // has no menu to drop and takes out the deleted record alone.
    RunResult r = Run(std::string(kToken) + " DM 0 0 1 MAINMENU.DATVTL");
    EXPECT_EQ(s.Read("MAINMENU.DAT"), RecordOf(data, 1) + RecordOf(data, 2) + RecordOf(data, 4));
    EXPECT_EQ(s.Read("MENUNME.FIL"), PointerFile({{"Games", "40"}, {"Tools", "10"}}));
    // One tone for the compaction and one for the pointer build, which sounds three in FM mode.
    EXPECT_EQ(Tones(r.tones), (std::vector<int>{1300, 1300}));
    ExpectText(r, 0, 8, 17, " File maintenance in progress", kDmMessageAttribute);
}

TEST_F(VtlfmTest, DmRunWithTheRemoveFlagCompactsTwice) {
    const std::string data =
        Rec("Games", "Chess") + Rec("Tools", "Del", "DEL") + Rec("Tools", "Edit");
    s.Write("MAINMENU.DAT", data);
    // DM mode compacts once on its own and the remove flag asks for it again. The second pass
    // finds nothing to drop but still makes its backup, so the three original records are in
    // neither file afterwards.
    Run(Line("DM", "1 0 1", "Games"));
    EXPECT_EQ(s.Read("MAINMENU.DAT"), RecordOf(data, 3));
    // The second pass backs up the result of the first.
    EXPECT_EQ(s.Read("MAINMENU.BAK"), RecordOf(data, 3));
    EXPECT_EQ(s.Read("MENUNME.FIL"), PointerFile({{"Tools", "10"}}));
}

TEST_F(VtlfmTest, PointerFileListsMenusByNameWithTheirLowestLevel) {
    const std::string data = Rec("B", "b1", "30") + Rec("A", "a1", "20") + Rec("B", "b2", "10") +
                             Rec("C", "c1", "5") + Rec("beta", "x", "7") +
                             Rec(kNewItemNameTrimmed, "n", "1");
    s.Write("MAINMENU.DAT", data);
    s.Write("MENUNME.FIL", "previous pointer file");
    s.Write("MENUNME.BAK", "older backup");
    RunResult r = Run(Line("FM", "0 0 1", "A"));
    // Names sort without regard to case: in byte order "beta" would come after C. B shows 10, the
    // lower of its two levels, and the new item is missing in spite of its level 1.
    EXPECT_EQ(s.Read("MENUNME.FIL"),
              PointerFile({{"A", "20"}, {"B", "10"}, {"beta", "7"}, {"C", "5"}}));
    // The pointer file that was there becomes the backup and the older backup is lost.
    EXPECT_EQ(s.Read("MENUNME.BAK"), "previous pointer file");
    EXPECT_EQ(s.Read("MAINMENU.DAT"), data);
    // No name or flag had to change, so the data file was not written and got no backup.
    EXPECT_FALSE(s.Exists("MAINMENU.BAK"));
    EXPECT_EQ(Tones(r.tones), (std::vector<int>{1300, 1300, 1300}));
    ExpectText(r, 0, 16, 5, kStrip, kStripAttribute);
}

TEST_F(VtlfmTest, WithoutAnOldPointerFileNoOlderBackupIsLeft) {
    s.Write("MAINMENU.DAT", Rec("A", "a"));
    s.Write("MENUNME.BAK", "older backup");
    Run(Line("FM", "0 0 1", "A"));
    EXPECT_EQ(s.Read("MENUNME.FIL"), PointerFile({{"A", "10"}}));
    // There was no pointer file to back up, and a backup left from earlier would pass for the one
    // before the new file, so it has to go.
    EXPECT_FALSE(s.Exists("MENUNME.BAK"));
}

TEST_F(VtlfmTest, ZeroNamesBecomeNewItemsAndStaleOmFlagsGo) {
    const std::string zero(114, '\0');
    const std::string data = zero + Rec("Back", "y", "7", "OM") + Rec("Hidden", "z", "1", "OI");
    s.Write("MAINMENU.DAT", data);
    Run(Line("FM", "0 0 1", ""));
    std::string named = zero;
    named.replace(0, 15, kNewItemName);
    // The zero record gets its 15-byte name and keeps zeros behind it, and Back loses OM. Hidden
    // keeps OI and stays out of the pointer file, although its level 1 is the lowest.
    EXPECT_EQ(s.Read("MAINMENU.DAT"), named + Rec("Back", "y", "7") + RecordOf(data, 3));
    EXPECT_EQ(s.Read("MENUNME.FIL"), PointerFile({{"Back", "7"}}));
}

TEST_F(VtlfmTest, MenusPastTheTwentiethAreFlaggedAndTheUserIsTold) {
    for (int count : {21, 22}) {
        Scratch fresh;
        std::string data, expected;
        std::vector<std::pair<std::string, std::string>> listed;
        // Names in reverse so the pointer file's order differs from the file's.
        for (int m = 1; m <= count; ++m) {
            // Menu 1 is M99 and menu 20 is M80, so the names fall while the levels rise; M79 and
            // M78 are the ones past the limit.
            const std::string name = "M" + std::to_string(100 - m);
            data += Rec(name, "a", std::to_string(m));
            expected += Rec(name, "a", std::to_string(m), m > 20 ? "OM" : "");
            // Inserting at the front turns the falling names into the rising order of the pointer
            // file.
            if (m <= 20) listed.insert(listed.begin(), {name, std::to_string(m)});
        }
        // This record comes after the table is full. Its menu is already listed, so it must not be
        // flagged, and its level 3 must not replace the 1 found first.
        data += Rec("M99", "again", "3");
        expected += Rec("M99", "again", "3");
        fresh.Write("MAINMENU.DAT", data);
        // The single blank answers the notice; without a key the run would stop there.
        RunResult r = RunProgram(fresh, "vtlfm", {Line("FM", "0 0 1", "")}, WithToken(" "));
        EXPECT_EQ(fresh.Read("MAINMENU.DAT"), expected) << count;
        EXPECT_EQ(fresh.Read("MENUNME.FIL"), PointerFile(listed)) << count;
        // Three tones more than the FM pointer build of twenty menus or fewer gives.
        EXPECT_EQ(Tones(r.tones), (std::vector<int>{1300, 1300, 1300, 1300, 600, 1300}));
        EXPECT_EQ(VisiblePage(r.video), 0);
        const int window = 0x74, inside = 0x70;
        // The frame covers rows 14 to 25 and columns 9 to 58: 48 cells between two corners.
        ExpectText(r, 1, 14, 9, "\xC9" + std::string(48, '\xCD') + "\xBB", window);
        ExpectText(r, 1, 25, 9, "\xC8" + std::string(48, '\xCD') + "\xBC", window);
        ExpectText(r, 1, 15, 9, "\xBA", window);
        ExpectText(r, 1, 15, 58, "\xBA", window);
        const char* lines[] = {
            "More that 20 Menu Names exist!  A maximum  ",
            "of 20 Menu Names are allowed.  Items in the ",
            "extra menus have been flagged with [OM] in  ",
            "the CP field.  These menus and items will   ",
            "NOT appear in any user menu until the Menu  ",
            "Name has been changed to an existing Menu   ",
            "Name or other Menus have been deleted.      ",
        };
        for (int i = 0; i < 7; ++i) ExpectText(r, 1, 15 + i, 11, lines[i], inside);
        // Row 22 has no text but must be cleared in the inner colour, or the copied screen would
        // show through the window.
        ExpectText(r, 1, 22, 11, std::string(45, ' '), inside);
        ExpectText(r, 1, 24, 11, "Press any key to continue.", window);
        // The window stands over the screen as it was: the strip under it.
        ExpectText(r, 1, 16, 5, std::string(4, '\xDC'), kStripAttribute);
    }
}

TEST_F(VtlfmTest, TheNoticeWaitsForAKey) {
    std::string data;
    for (int m = 1; m <= 21; ++m) data += Rec("M" + std::to_string(m), "a");
    s.Write("MAINMENU.DAT", data);
    RunResult r = RunProgram(s, "vtlfm", {Line("FM", "0 0 1", "")}, WithToken());
    EXPECT_EQ(r.status, 3);  // the key script ran out at the notice
    // Page 1 is where the notice stands; a run that got its key goes back to page 0.
    EXPECT_EQ(VisiblePage(r.video), 1);
}

TEST_F(VtlfmTest, SortPutsTheMenusItemsInOrderInTheirOwnPlaces) {
    std::string data;
    for (int n = 1; n <= 10; ++n) data += Rec("Other", "Item" + std::to_string(n));
    auto put = [&](int n, const std::string& r) { data.replace((n - 1) * 114, 114, r); };
    put(3, Rec("Menu", "Zeta"));
    put(7, Rec("Menu", "alpha"));
    put(9, Rec("Menu", "Beta"));
    // Both decoys have an item that would sort first. They stay at 5 and 6 because the menu name
    // must match in full and in case.
    put(5, Rec("Menu Extra", "Aaa"));
    put(6, Rec("MENU", "Aaa"));
    s.Write("MAINMENU.DAT", data);
    RunResult r = Run(Line("FM", "0 1 0", "Menu"));
    std::string expected = data;
    expected.replace(2 * 114, 114, Rec("Menu", "alpha"));
    expected.replace(6 * 114, 114, Rec("Menu", "Beta"));
    expected.replace(8 * 114, 114, Rec("Menu", "Zeta"));
    EXPECT_EQ(s.Read("MAINMENU.DAT"), expected);
    // The sort leaves neither a backup nor a pointer file.
    EXPECT_EQ(Files(s), (std::set<std::string>{"MAINMENU.DAT", "VTLMENU.PRO"}));
    ExpectText(r, 0, 16, 5, " Sorting Menu Items... ", kFmMessageAttribute);
    EXPECT_EQ(r.tones, "");

    // Sorted data stays as it is; the whole-file name sorts nothing.
    Run(Line("FM", "0 1 0", "Menu"));
    EXPECT_EQ(s.Read("MAINMENU.DAT"), expected);
    s.Write("MAINMENU.DAT", data);
    // No record has this menu name, so the unsorted data must come back unchanged.
    Run(Line("FM", "0 1 0", "MAINMENU.DATVTL"));
    EXPECT_EQ(s.Read("MAINMENU.DAT"), data);
}

TEST_F(VtlfmTest, MoreThanAHundredItemsAreFlaggedAfterTheNotice) {
    // 100 is the last count without a notice and 101 the first with one; 105 has several records
    // to flag.
    for (int count : {100, 101, 105}) {
        Scratch fresh;
        std::string data, expected;
        // Item names fall in file order, so the sort reverses the first 100.
        for (int n = 1; n <= count; ++n) {
            // Record 1 is Item299 and record 100 is Item200, all deliberately the wrong way round.
            // The one record of "Games Extra" sits in the middle to show that sorting steps over
            // it.
            data += Rec("Games", "Item" + std::to_string(300 - n), "10", n == 3 ? "OI" : "CP");
            if (n == 50) data += Rec("Games Extra", "Other");
        }
        // After the sort position n of the first 100 holds item 199 + n; the
        // old flag of item 297 (third in the file) goes when the menu is
        // flagged again, and stays when it is not.
        for (int n = 1; n <= count; ++n) {
            // For n = 1 this is item 200 and for n = 100 item 299. Record 101 stays item 199: it
            // would sort first, but it lies past the hundred that are sorted.
            const int item = n <= 100 ? 199 + n : 300 - n;
            std::string cp = n > 100 ? "OI" : item != 297 ? "CP" : count > 100 ? "  " : "OI";
            expected += Rec("Games", "Item" + std::to_string(item), "10", cp);
            if (n == 50) expected += Rec("Games Extra", "Other");
        }
        fresh.Write("MAINMENU.DAT", data);
        RunResult r = RunProgram(fresh, "vtlfm", {Line("FM", "0 1 0", "Games")}, WithToken("x"));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(fresh.Read("MAINMENU.DAT"), expected) << count;
        EXPECT_EQ(VisiblePage(r.video), 0);
        if (count == 100) {
            EXPECT_EQ(r.tones, "");
            // The key was given but not needed: page 1 has no window corner, so the notice did not
            // open.
            EXPECT_NE(ScreenText(r.video, 1, 14, 9, 1), "\xC9");
            continue;
        }
        EXPECT_EQ(Tones(r.tones), (std::vector<int>{800, 600, 800, 600, 800, 600}));
        const int inside = 0x70;
        const std::string lines[] = {
            "There more than 100 items listen in the",
            "menu [ Games ].  The remainder",
            "of these items will be flagged in the",
            "Menu Data File with [ OI ] in the CP field.",
            "These items can only be accessed by using",
            "the F1 option from the MENU UTILITIES  ",
            "Selection Screen.                      ",
        };
        // The text starts in column 14 and row 16 here, while the notice about menus uses column
        // 11 and row 15, inside the same frame.
        for (int i = 0; i < 7; ++i) ExpectText(r, 1, 16 + i, 14, lines[i], inside);
        ExpectText(r, 1, 24, 14, "Press any key to continue.", 0x74);
        ExpectText(r, 1, 14, 9, "\xC9" + std::string(48, '\xCD') + "\xBB", 0x74);
    }
}

TEST_F(VtlfmTest, BytesAfterTheLastWholeRecordAreKeptByEveryJob) {
    const std::string data =
        Rec("B", "z", "DEL") + Rec("B", "y") + std::string(114, '\0') + Rec("B", "x") + "PARTIAL";
    s.Write("MAINMENU.DAT", data);
    // All three jobs in turn: compaction drops z and leaves y, zero, x; the pointer build names
    // the zero record; the sort exchanges y and x around it.
    Run(Line("FM", "1 1 1", "B"));
    std::string named(114, '\0');
    named.replace(0, 15, kNewItemName);
    EXPECT_EQ(s.Read("MAINMENU.DAT"), Rec("B", "x") + named + Rec("B", "y") + "PARTIAL");
    // The backup is the file before the compaction. The later rewrites for the names and the sort
    // must not replace it.
    EXPECT_EQ(s.Read("MAINMENU.BAK"), data);
    EXPECT_EQ(s.Read("MENUNME.FIL"), PointerFile({{"B", "10"}}));
}

TEST_F(VtlfmTest, AMenuWhoseLastRecordIsPartialSortsOnlyWholeRecords) {
    // The partial record names the menu but holds no whole record.
    const std::string data = Rec("Menu", "b") + Rec("Menu", "a") + Rec("Menu", "c").substr(0, 50);
    s.Write("MAINMENU.DAT", data);
    Run(Line("FM", "0 1 0", "Menu"));
    // Two whole records are 228 bytes; the 50 bytes after them look like a Menu item but keep
    // their place and content.
    EXPECT_EQ(s.Read("MAINMENU.DAT"), Rec("Menu", "a") + Rec("Menu", "b") + data.substr(228));
}

TEST_F(VtlfmTest, NamesPastFifteenCharactersAndEmptyNames) {
    // A word decoding to more than 15 characters is cut to 15.
    const std::string data = Rec("Abcdefghijklmno", "x") + Rec("Keep", "y") + Rec("Keep", "a");
    s.Write("MAINMENU.DAT", data);
    // The string is split after \xEE because a hex escape goes on as long as hex digits follow and
    // would take in ABCDEF.
    Run(std::string(kToken) +
        " DM 0 0 0 \xEE"
        "ABCDEFGHIJKLMNOPQRST");
    // Fifteen letters match the first record's full field. Keep stays in the order y, a, since no
    // sort was asked for.
    EXPECT_EQ(s.Read("MAINMENU.DAT"), RecordOf(data, 2) + RecordOf(data, 3));
    // An empty name with the sort flag finds nothing and sorts nothing.
    const std::string blank = Rec("", "b") + Rec("", "a");
    s.Write("MAINMENU.DAT", blank);
    // The line ends after the flags, so there is no name word. The records with a blank menu must
    // not be taken for the menu with the empty name, although the sorting message is still shown.
    RunResult r = Run(std::string(kToken) + " FM 0 1 0");
    EXPECT_EQ(s.Read("MAINMENU.DAT"), blank);
    ExpectText(r, 0, 16, 5, " Sorting Menu Items... ", kFmMessageAttribute);
}

// For runs that start over a screen already filled, to show which cells they change. The video
// bytes are prepared in memory, written before the run and compared with a copy that got the
// expected messages by hand.
class CallerScreenTest : public VtlfmTest {
  protected:
    // One cell as code and attribute.
    static std::string Cell(const std::string& video, int page, int row, int column) {
        // A cell is two bytes, so both a wrong character and a wrong colour make cells differ.
        const std::size_t at = con::video::CellOffset(page, row, column);
        return video.substr(at, 2);
    }
    // `page` of `video` with `text` written at row, column in `attribute`.
    static std::string Put(std::string video, int page, int row, int column,
                           const std::string& text, int attribute) {
        // `video` is the function's own copy, so the caller keeps its original and can chain calls
        // to lay one message over another.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t at = con::video::CellOffset(page, row, column + static_cast<int>(i));
            video[at] = text[i];
            video[at + 1] = static_cast<char>(attribute);
        }
        return video;
    }
    void StartFrom(const std::string& video) {
        // The stream is a temporary and closes with the statement, so the whole file is written
        // before the program starts.
        std::ofstream(s.VideoFile(), std::ios::binary | std::ios::trunc) << video;
    }
    RunResult RunOver(const std::string& video, const std::string& tail, const std::string& keys,
                      int status = status::kDone) {
        StartFrom(video);
        RunOptions o;
        // Set so that the run takes over the screen written just above; the other tests leave it
        // unset.
        o.keepVideo = true;
        return Run(tail, keys, o, status);
    }
    // Every cell of `page` in `got` as in `want` (page `wantPage` of it).
    static void ExpectPage(const std::string& got, int page, const std::string& want, int wantPage,
                           const std::string& what) {
        // Stops at the first cell that differs; one dump of the page is enough to see the rest.
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column)
                ASSERT_EQ(Cell(got, page, row, column), Cell(want, wantPage, row, column))
                    << what << ": page " << page << " row " << row << " column " << column << "\n"
                    << ScreenDump(got, page);
    }
};

// The columns follow from the texts: the banner has 30 characters and leaves the cursor at 31, the
// refusal 42 and leaves it at 43, the strip ends at 44 and leaves it at 45. Erasing row 8 and
// ending the line gives row 9, column 1.
TEST_F(VtlfmTest, CursorAndClockAsTheRunsLeaveThem) {
    // The banner and the refusal end without a line end; the DM erasure ends
    // with one; the pointer build pauses 2 seconds before writing in FM mode
    // only; the trap waits 4 seconds.
    const std::string data = Rec("Games", "a") + Rec("Games", "b", "DEL") + Rec("Tools", "c");
    struct Case {
        std::string tail;
        CursorState cursor;  // visible -1: not looked at
        double pause;
        int status = status::kDone;
    } cases[] = {
        {"VER", {1, 31, 1}, 0},
        {"NOTTOKEN FM 1 1 1 x", {1, 43, 1}, 0, status::kFailed},
        {Line("DM", "0 0 0", "Games"), {9, 1, 0}, 0},
        {Line("FM", "1 0 0", "Games"), {16, 45, 0}, 2},
        {Line("FM", "0 0 1", "Games"), {16, 45, 0}, 2},
        {std::string(kToken) + " DM 0 0 1 MAINMENU.DATVTL", {1, 1, 0}, 0},
        {Line("XM", "1 1 1", "Games"), {2, 1, -1}, 4, status::kBadUse},
    };
    for (const Case& c : cases) {
        s.Write("MAINMENU.DAT", data);
        RunOptions o;
        // The clock starts at 1000 and the run's pauses move it on, so the difference measures
        // them.
        o.env.emplace_back("VTL_CLOCK", "1000");
        RunResult r = Run(c.tail, "", o, c.status);
        CursorState got = Cursor(r.video);
        if (c.cursor.visible < 0) got.visible = -1;
        EXPECT_EQ(got, c.cursor) << c.tail;
        const double waited = ClockOf(r.video) - 1000;
        // The upper bound matters as much as the lower: a pause in a run that should have none, or
        // one taken twice, goes past the half second allowed.
        EXPECT_GE(waited, c.pause) << c.tail;
        EXPECT_LT(waited, c.pause + 0.5) << c.tail;
    }
}

TEST_F(CallerScreenTest, JobsWriteIntoTheCallersScreenOnlyAtTheirMessagePlaces) {
    const std::string data =
        Rec("Games", "b") + Rec("Games", "a", "DEL") + Rec("Games", "a") + Rec("Tools", "c");
    // Later writes cover earlier ones. The sorting message has 23 characters, so columns 28 to 44
    // still show the strip; the maintenance message has 29, so the last of the 30 erased cells
    // keeps the erased colour.
    struct Write {
        int row, column;
        std::string text;
        int attribute;
    };
    const std::string sorting = " Sorting Menu Items... ";
    struct Case {
        std::string tail;
        std::vector<Write> writes;  // in the order they land
        int page = 0;               // the page the caller shows
    } cases[] = {
        {Line("FM", "1 0 0", "Games"), {{16, 5, kStrip, kStripAttribute}}},
        {Line("FM", "0 1 0", "Games"), {{16, 5, sorting, kFmMessageAttribute}}},
        {Line("FM", "1 1 1", "Games"),
         {{16, 5, kStrip, kStripAttribute}, {16, 5, sorting, kFmMessageAttribute}}},
        {Line("DM", "0 0 0", "Tools"), {{8, 17, std::string(30, ' '), kDmErasedAttribute}}},
        {std::string(kToken) + " DM 0 0 1 MAINMENU.DATVTL",
         {{8, 17, std::string(30, ' '), kDmErasedAttribute},
          {8, 17, " File maintenance in progress", kDmMessageAttribute}}},
        {Line("DM", "0 1 1", "Tools"),
         {{8, 17, std::string(30, ' '), kDmErasedAttribute},
          {8, 17, " File maintenance in progress", kDmMessageAttribute},
          {16, 5, sorting, kFmMessageAttribute}}},
        // The editor's rebuild while it shows its message window on page 1:
        // the messages land there.
        {std::string(kToken) + " DM 0 0 1 MAINMENU.DATVTL",
         {{8, 17, std::string(30, ' '), kDmErasedAttribute},
          {8, 17, " File maintenance in progress", kDmMessageAttribute}},
         1},
    };
    for (const Case& c : cases) {
        const std::string before = CallerScreen(c.page);
        s.Write("MAINMENU.DAT", data);
        RunResult r = RunOver(before, c.tail, "");
        std::string want = before;
        // The messages go to the page the caller shows, not always to page 0.
        for (const Write& w : c.writes)
            want = Put(want, c.page, w.row, w.column, w.text, w.attribute);
        EXPECT_EQ(VisiblePage(r.video), c.page) << c.tail;
        ExpectPage(r.video, 0, want, 0, c.tail);
        // Both pages are compared whole, so a message on the hidden page or a stray cell fails as
        // well.
        ExpectPage(r.video, 1, want, 1, c.tail);
    }
}

TEST_F(CallerScreenTest, NoticesStandOnPageOneOverACopyOfTheCallersScreen) {
    std::string menus, items;
    // One menu and one item past the limits, just enough to open each notice.
    for (int m = 1; m <= 21; ++m) menus += Rec("M" + std::to_string(m), "a");
    for (int n = 1; n <= 101; ++n) items += Rec("Games", "i" + std::to_string(n));
    const std::string before = CallerScreen(0);
    struct Case {
        // The two screens differ in the sort case: its notice opens before the sorting message is
        // written, so the copy on page 1 lacks a message that page 0 shows at the end. The strip
        // of the pointer build is there before its window opens.
        std::string tail;
        std::string data;
        // Page 0 when the window opens, and when the run ends.
        std::string atNotice, atEnd;
    } cases[] = {
        {Line("FM", "0 0 1", ""), menus, Put(before, 0, 16, 5, kStrip, kStripAttribute),
         Put(before, 0, 16, 5, kStrip, kStripAttribute)},
        {Line("FM", "0 1 0", "Games"), items, before,
         Put(before, 0, 16, 5, " Sorting Menu Items... ", kFmMessageAttribute)},
    };
    for (const Case& c : cases) {
        s.Write("MAINMENU.DAT", c.data);
        RunResult r = RunOver(before, c.tail, " ");
        EXPECT_EQ(VisiblePage(r.video), 0) << c.tail;
        ExpectPage(r.video, 0, c.atEnd, 0, c.tail);
        // Outside the window page 1 is page 0 as it was when the window opened.
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column) {
                // Skips the window, rows 14 to 25 and columns 9 to 58, whose frame is checked
                // below.
                if (row >= 14 && column >= 9 && column <= 58) continue;
                ASSERT_EQ(Cell(r.video, 1, row, column), Cell(c.atNotice, 0, row, column))
                    << c.tail << ": row " << row << " column " << column;
            }
        ExpectText(r, 1, 14, 9, "\xC9" + std::string(48, '\xCD') + "\xBB", kWindowAttribute);
        for (int row = 15; row <= 24; ++row) {
            ExpectText(r, 1, row, 9, "\xBA", kWindowAttribute);
            ExpectText(r, 1, row, 58, "\xBA", kWindowAttribute);
        }
        ExpectText(r, 1, 25, 9, "\xC8" + std::string(48, '\xCD') + "\xBC", kWindowAttribute);
    }
}

TEST_F(CallerScreenTest, TheRefusalShowsAClearedPageZero) {
    // The caller shows page 1, so the run has to switch to page 0 as well as clear it; page 1 must
    // keep its content.
    const std::string before = CallerScreen(1);
    RunResult r = RunOver(before, "NOTTOKEN FM 1 1 1 x", "", status::kFailed);
    EXPECT_EQ(VisiblePage(r.video), 0);
    const std::string text = "This program can not be called from DOS...";
    EXPECT_EQ(Row(r, 0, 1, 1, 80), text + std::string(80 - text.size(), ' '));
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(Row(r, 0, row, 1, 80), std::string(80, ' '));
    ExpectPage(r.video, 1, before, 1, "refusal");
}

TEST_F(VtlfmTest, ADataFileWithNothingToChangeIsNotRewritten) {
    const std::string sorted = Rec("Menu", "a") + Rec("Other", "z") + Rec("Menu", "b");
    const std::string unsorted = Rec("Menu", "b") + Rec("Other", "z") + Rec("Menu", "a");
    struct Case {
        std::string tail;
        std::string data;
        bool rewritten;
    } cases[] = {
        {Line("FM", "0 0 1", "Menu"), sorted, false},
        {Line("FM", "0 1 0", "Menu"), sorted, false},
        {Line("FM", "0 1 1", "Menu"), sorted, false},
        {Line("FM", "0 1 0", "Menu"), unsorted, true},
        {Line("FM", "0 0 1", "Menu"), Rec("Menu", "a", "10", "OM"), true},
    };
    for (const Case& c : cases) {
        s.Write("MAINMENU.DAT", c.data);
        // A rewrite puts a new file in place of the old one, so the inode number changes even
        // where the bytes could be equal.
        const auto inode = [&] {
            struct stat st {};
            stat(s.Path("MAINMENU.DAT").c_str(), &st);
            return st.st_ino;
        };
        // Taken after the test's own write, so that just the program's run can make the
        // difference.
        const auto before = inode();
        Run(c.tail);
        EXPECT_EQ(inode() != before, c.rewritten) << c.tail;
    }
}

}  // namespace
}  // namespace vtl::test
