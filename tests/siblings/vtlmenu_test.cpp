/*
 * Drives the menu program through scripted keys and checks what it lists, what it starts and how
 * it ends. Tests write a pointer file of menus and item records into a scratch directory, run the
 * program there and read the text screen it leaves. To see what an item really starts, the test
 * binary is linked under another name: when the menu launches that link, kRecorded writes run.log
 * and ends the process before any test runs, and the parent test reads the log. Status 3 means the
 * keys ran out first, 0 a normal end, 2 a refused setting.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/menu_record.h"
#include "common/pointer_file.h"
#include "common/profile.h"
#include "tests/support/menu_files.h"
#include "tests/support/program_run.h"

namespace vtl {
namespace {

namespace fs = std::filesystem;
using test::RunProgram;
using test::Scratch;
using test::ScreenText;

// This test program doubles as the programs the menu starts: run under a
// name beginning "rec", or as "vtledit", it writes to run.log in its working
// directory whether PASS.IT is there and its arguments, each in brackets, and
// ends.
const bool kRecorded = [] {
    // This runs while globals are initialised, before main, where no argc or argv is at hand, so
    // the arguments come from /proc, each ended by a NUL.
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    // The name is the one the process was started under, not the file a link leads to, so one
    // binary can play several programs.
    std::string self = fs::path(all.substr(0, all.find('\0'))).filename().string();
    if (self.rfind("rec", 0) != 0 && self != "vtledit") return false;
    std::string arguments;
    // Each round takes the text up to the next NUL and steps past it: -x, NUL, fixed, NUL gives
    // [-x][fixed], and an empty argument still shows as [].
    for (std::size_t at = all.find('\0') + 1; at < all.size(); at = all.find('\0', at) + 1)
        arguments += "[" + all.substr(at, all.find('\0', at) - at) + "]";
    std::ofstream log("run.log", std::ios::binary);
    log << self << '\n' << (fs::exists("PASS.IT") ? "marker" : "no marker") << '\n' << arguments;
    // The explicit close is needed because _exit runs no destructors and flushes no streams;
    // without it the log could stay empty.
    log.close();
    _exit(0);
}();

using Item = test::MenuItem;

using test::MenuRecords;
using test::PointerEntries;

test::RunOptions Options(const std::string& keys,
                         std::vector<std::pair<std::string, std::string>> env = {}) {
    test::RunOptions o;
    o.keys = keys;
    o.env = std::move(env);
    return o;
}

// One cell's worth of text on page 0 (rows and columns from 1).
std::string At(const test::RunResult& run, int row, int column, int length) {
    return ScreenText(run.video, 0, row, column, length);
}

// The label of place `place` (0..) of a grid starting at `firstRow`.
std::string Label(const test::RunResult& run, int firstRow, int rowsPerColumn, int place,
                  int width) {
    // Places run down the left column and then down the right one, so this holds for two columns
    // at most. With ten rows from row 10, place 13 is row 13, column 42; the letter stands there
    // and the name four columns on.
    int row = firstRow + place % rowsPerColumn;
    int column = place < rowsPerColumn ? 5 : 42;
    return At(run, row, column, 1) + "|" + At(run, row, column + 4, width);
}

// The link leads to this test binary, and its file name decides whether kRecorded acts as the
// recorder. Linking the same name twice in one Scratch throws.
void Symlink(const Scratch& scratch, const std::string& relative) {
    fs::create_directories(scratch.Path(relative).parent_path());
    fs::create_symlink(fs::read_symlink("/proc/self/exe"), scratch.Path(relative));
}

TEST(VtlMenuTest, ListsTheMenusTheUsersLevelAllows) {
    Scratch scratch;
    scratch.Write("MENUNME.FIL", PointerEntries({{"Alpha", "10 "},
                                                 {"Beta", "60 "},
                                                 {"Charlie", "0  "},
                                                 {"Delta", "100"},
                                                 {"Echo", "5  "},
                                                 {"Foxtrot", "20 "}}));
    // A menu shows when its level is no higher than the user's: at 50, Beta (60) and Delta (100)
    // drop out and the letters close up. The letter E is passed over because it is the edit key,
    // so the fifth menu gets F. An empty level here leaves VTL_LEVEL unset, which counts as 100.
    struct Case {
        std::string level;
        std::vector<std::string> shown;  // letter|name, in order
    } cases[] = {
        {"", {"A|Alpha", "B|Beta", "C|Charlie", "D|Delta", "F|Echo", "G|Foxtrot"}},
        {"50", {"A|Alpha", "B|Charlie", "C|Echo", "D|Foxtrot"}},
        {"0", {"A|Charlie"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + c.level);
        std::vector<std::pair<std::string, std::string>> env;
        if (!c.level.empty()) env.push_back({"VTL_LEVEL", c.level});
        auto run = RunProgram(scratch, "vtlmenu", {}, Options("", env));
        EXPECT_EQ(run.status, 3) << run.err;
        std::string screen = test::ScreenDump(run.video, 0);
        EXPECT_EQ(At(run, 2, 3, 44), "VTLMENU - stand-in for the Vantrel main menu");
        std::string level = "User level " + (c.level.empty() ? "100" : c.level);
        EXPECT_NE(screen.find(level), std::string::npos) << screen;
        EXPECT_EQ(At(run, 5, 5, 28), "E - Edit the menus (VTLEDIT)");
        EXPECT_EQ(At(run, 6, 5, 9), "Esc - End");
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            // The blanks pad a short name to the seven cells read, so leftovers behind it would
            // show: D|Delta is compared with two blanks after it.
            EXPECT_EQ(Label(run, 10, 10, static_cast<int>(i), 7),
                      (c.shown[i] + "       ").substr(0, 9))
                << screen;
        }
        EXPECT_EQ(Label(run, 10, 10, static_cast<int>(c.shown.size()), 7), " |       ");
    }
    // A level the program cannot use is refused before anything is drawn.
    for (std::string bad : {"abc", "101", "", " 5", "-1"}) {
        // Unlike above, the empty text is really set here, and it is refused. The Esc would end an
        // accepted run with 0, so the 2 tells a refusal from a normal end.
        auto run = RunProgram(scratch, "vtlmenu", {}, Options("<Esc>", {{"VTL_LEVEL", bad}}));
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.err.find("VTL_LEVEL"), std::string::npos) << run.err;
    }
    auto run =
        RunProgram(scratch, "vtlmenu", {}, Options("<Esc>", {{"VTL_DOS_BASIC", "GW BASIC"}}));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("VTL_DOS_BASIC"), std::string::npos) << run.err;
}

// VTL_BASIC names the interpreter by a program name or a host path, blanks
// and all; one that is not there is named on the screen with its setting.
TEST(VtlMenuTest, BasicProgramsRunUnderTheInterpreterTheSettingNames) {
    struct Case {
        std::string basic;  // VTL_BASIC; "@" stands for the scratch root
        bool runs;          // else the screen names the interpreter
    } cases[] = {
        {"@/my tools/recbasic", true},
        {"RECBASIC", true},
        {"@/my tools/nobasic", false},
        {"NOBASIC", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.basic);
        Scratch scratch;
        scratch.Write("MENUNME.FIL", PointerEntries({{"M", "0  "}}));
        scratch.Write(
            "MAINMENU.DAT",
            MenuRecords({{"M", "Game", "GAME.BAS", "C:\\TOOLS", "0  ", "  ", "-q \"two words\""}}));
        scratch.Write("TOOLS/GAME.BAS", "10 PRINT 1\r\n");
        // Two recorders are laid out: one in the item's directory for the bare name, which matches
        // despite its capitals, and one under a directory with a blank in its name for the host
        // path.
        Symlink(scratch, "TOOLS/recbasic");
        fs::create_directories(scratch.Root() / "my tools");
        fs::create_symlink(fs::read_symlink("/proc/self/exe"),
                           scratch.Root() / "my tools/recbasic");
        std::string basic = c.basic;
        if (basic[0] == '@') basic = scratch.Root().string() + basic.substr(1);

        // The first a opens the menu, the second runs its first item.
        auto run = RunProgram(scratch, "vtlmenu", {}, Options("aa", {{"VTL_BASIC", basic}}));
        EXPECT_EQ(run.status, 3) << run.err;
        std::string screen = test::ScreenDump(run.video, 0);
        if (c.runs) {
            std::string log = scratch.Read("TOOLS/run.log");
            // Two line ends are skipped, those of the recorder's name and the marker line, which
            // leaves the arguments. The program file comes first, then the item's parameters, with
            // the quoted pair as one word.
            EXPECT_EQ(log.substr(log.find('\n', log.find('\n') + 1) + 1),
                      "[GAME.BAS][-q][two words]");
            EXPECT_EQ(Label(run, 5, 13, 0, 4), "A|Game") << screen;
        } else {
            // A failed start stays on its own screen until a key is pressed, with the interpreter
            // named as the setting gave it.
            EXPECT_FALSE(scratch.Exists("TOOLS/run.log"));
            EXPECT_EQ(At(run, 1, 1, 22), "Cannot start GAME.BAS:") << screen;
            std::string missing = "the BASIC interpreter " + basic + " (VTL_BASIC) is not there";
            EXPECT_EQ(At(run, 2, 1, static_cast<int>(missing.size())), missing) << screen;
            EXPECT_EQ(At(run, 25, 1, 35), "Press any key to return to the menu") << screen;
        }
    }
}

TEST(VtlMenuTest, ShowsTwentyMenusAtMostAndSaysWhenThereAreNone) {
    Scratch scratch;
    std::vector<std::pair<std::string, std::string>> menus;
    // Two columns of ten hold 20, so the last two of these 22 are left out. Counting from 101
    // keeps the names the same length.
    for (int i = 1; i <= 22; ++i) menus.push_back({"Menu " + std::to_string(100 + i), "1  "});
    scratch.Write("MENUNME.FIL", PointerEntries(menus));
    auto run = RunProgram(scratch, "vtlmenu", {}, Options(""));
    EXPECT_EQ(Label(run, 10, 10, 0, 8), "A|Menu 101");
    EXPECT_EQ(Label(run, 10, 10, 4, 8), "F|Menu 105");
    EXPECT_EQ(Label(run, 10, 10, 19, 8), "U|Menu 120");
    std::string screen = test::ScreenDump(run.video, 0);
    EXPECT_EQ(screen.find("Menu 121"), std::string::npos) << screen;

    // No pointer file: nothing listed, and none created by looking.
    Scratch empty;
    run = RunProgram(empty, "vtlmenu", {}, Options("a"));
    EXPECT_NE(test::ScreenDump(run.video, 0).find("No menus to show."), std::string::npos);
    EXPECT_FALSE(empty.Exists("MENUNME.FIL"));
    EXPECT_FALSE(empty.Exists("MAINMENU.DAT"));
    // A key that chooses nothing sounds the refusal.
    EXPECT_EQ(run.tones, "800 1\n600 1\n800 1\n");
}

TEST(VtlMenuTest, AMenuListsOnlyTheItemsUsersMaySee) {
    Scratch scratch;
    scratch.Write("MENUNME.FIL", PointerEntries({{"Games", "0  "}, {"Other", "0  "}}));
    // Of these nine, Chess, Secret and Go can be listed. The rest each fail one condition: another
    // menu, DEL in place of a level, OI or OM in the two flag characters, kNewItemName as the menu
    // name, and a menu name that differs in case.
    scratch.Write("MAINMENU.DAT", MenuRecords({
                                      {"Games", "Chess", "CHESS.EXE", "C:\\G", "10 ", "  ", ""},
                                      {"Other", "Not here", "X.EXE", "C:\\G", "0  ", "  ", ""},
                                      {"Games", "Deleted", "X.EXE", "C:\\G", "DEL", "  ", ""},
                                      {"Games", "Too many", "X.EXE", "C:\\G", "0  ", "OI", ""},
                                      {"Games", "Menu over", "X.EXE", "C:\\G", "0  ", "OM", ""},
                                      {kNewItemName, "New one", "X.EXE", "C:\\G", "0  ", "  ", ""},
                                      {"Games", "Secret", "X.EXE", "C:\\G", "90 ", "  ", ""},
                                      {"games", "Small g", "X.EXE", "C:\\G", "0  ", "  ", ""},
                                      {"Games", "Go", "GO.EXE", "C:\\G", "0  ", "CP", ""},
                                  }));
    struct Case {
        std::string level;
        std::vector<std::string> shown;
    } cases[] = {
        {"100", {"A|Chess   ", "B|Secret  ", "C|Go      "}},
        {"50", {"A|Chess   ", "B|Go      "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + c.level);
        auto run = RunProgram(scratch, "vtlmenu", {}, Options("a", {{"VTL_LEVEL", c.level}}));
        EXPECT_EQ(run.status, 3) << run.err;
        std::string screen = test::ScreenDump(run.video, 0);
        EXPECT_EQ(At(run, 2, 3, 6), "Games ") << screen;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(Label(run, 5, 13, static_cast<int>(i), 8), c.shown[i]) << screen;
        }
        EXPECT_EQ(Label(run, 5, 13, static_cast<int>(c.shown.size()), 8), " |        ") << screen;
    }
    // The second menu through the moving keys; Esc goes back to the menus.
    auto run = RunProgram(scratch, "vtlmenu", {}, Options("<Down><Enter>"));
    EXPECT_EQ(At(run, 2, 3, 6), "Other ");
    EXPECT_EQ(Label(run, 5, 13, 0, 8), "A|Not here");
    run = RunProgram(scratch, "vtlmenu", {}, Options("b<Esc>"));
    EXPECT_EQ(Label(run, 10, 10, 1, 5), "B|Other");
}

TEST(VtlMenuTest, ItemsComeTwentySixToAPageAndAHundredAtMost) {
    Scratch scratch;
    scratch.Write("MENUNME.FIL", PointerEntries({{"Big", "0  "}}));
    std::vector<Item> items;
    // With a limit of 100 and 26 to a page, these 105 items give pages of 26, 26, 26 and 22.
    for (int i = 1; i <= 105; ++i) {
        items.push_back({"Big", "Item " + std::to_string(i), "X.EXE", "C:\\", "0  ", "  ", ""});
    }
    scratch.Write("MAINMENU.DAT", MenuRecords(items));
    // All 26 letters are in use here, E included. The fourth PgDn has no page left and stays on
    // page 4, whose items run from 79 to 100, hence V at place 21. End goes to the last page, so
    // PgUp from it shows 53 to 78.
    struct Case {
        std::string keys, page, first, last;
        int lastPlace;
    } cases[] = {
        {"a", "", "A|Item 1  ", "Z|Item 26 ", 25},
        {"a<PgDn>", "Page 2 of 4", "A|Item 27 ", "Z|Item 52 ", 25},
        {"a<PgDn><PgDn><PgDn><PgDn>", "Page 4 of 4", "A|Item 79 ", "V|Item 100", 21},
        {"a<End><PgUp>", "Page 3 of 4", "A|Item 53 ", "Z|Item 78 ", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto run = RunProgram(scratch, "vtlmenu", {}, Options(c.keys));
        std::string screen = test::ScreenDump(run.video, 0);
        if (!c.page.empty()) {
            EXPECT_NE(screen.find(c.page), std::string::npos) << screen;
        }
        EXPECT_EQ(Label(run, 5, 13, 0, 8), c.first) << screen;
        // Place 25 lies in the right column: 25 modulo 13 is 12, so it is read at row 17, column
        // 42.
        EXPECT_EQ(Label(run, 5, 13, c.lastPlace, 8), c.last) << screen;
        EXPECT_EQ(screen.find("Item 101"), std::string::npos) << screen;
    }
}

// One item run from a menu named M, with what the recorder and the screen should show. An empty
// tail means it ran without arguments, which is not the same as the dash.
struct RunCase {
    std::string name;
    Item item;
    std::string keys;     // after the menu's and the item's letter
    std::string program;  // recorder linked into TOOLS under this name
    std::string tail;     // its arguments, each in brackets; "-" when it did not run
    bool paused;          // the run ends at the pause prompt
    std::string message;  // shown on the run's screen
};

TEST(VtlMenuTest, AnItemRunsInItsDirectoryWithItsParameters) {
    // In the two flag characters, C asks for more parameters before the start and P waits for a
    // key after the run. A start that fails waits even without P, but an item with no program name
    // is refused on the item list itself. Typed words come after the fixed ones and are split by
    // the same quoting: a"b c"d is one word, '' an empty one, and a quote left open runs to the
    // end.
    const RunCase cases[] = {
        {"plain",
         {"M", "Run it", "RECORD.EXE", "C:\\TOOLS", "0  ", "  ", "-x fixed"},
         "",
         "record",
         "[-x][fixed]",
         false,
         ""},
        // Three parameters and a quoted one; nothing is expanded, no shell.
        {"words",
         {"M", "Run it", "RECORD.EXE", "C:\\TOOLS", "0  ", "  ", "-a b\\c $HOME \"d  e\""},
         "",
         "record",
         "[-a][b\\c][$HOME][d  e]",
         false,
         ""},
        {"words typed",
         {"M", "Run it", "RECORD.EXE", "C:\\TOOLS", "0  ", "C ", "'x y'"},
         "  *.*  a\"b c\"d '' ~ \"open<Enter>",
         "record",
         "[x y][*.*][ab cd][][~][open]",
         false,
         ""},
        {"no parameters",
         {"M", "Run it", "record", "C:\\TOOLS", "0  ", "  ", ""},
         "",
         "record",
         "",
         false,
         ""},
        {"pause",
         {"M", "Run it", "RECORD", "C:\\TOOLS", "0  ", " P", ""},
         "",
         "record",
         "",
         true,
         ""},
        {"asks",
         {"M", "Run it", "RECORD.EXE", "C:\\TOOLS", "0  ", "C ", "fixed"},
         "typo<BS>ed words<Enter>",
         "record",
         "[fixed][typed][words]",
         false,
         ""},
        {"asks, nothing typed",
         {"M", "Run it", "RECORD.EXE", "C:\\TOOLS", "0  ", "CP", ""},
         "<Enter>",
         "record",
         "",
         true,
         ""},
        {"asks, Esc",
         {"M", "Run it", "RECORD.EXE", "C:\\TOOLS", "0  ", "C ", ""},
         "abc<Esc>",
         "record",
         "-",
         false,
         ""},
        {"basic",
         {"M", "Run it", "GAME.BAS", "C:\\TOOLS", "0  ", "  ", "-q"},
         "",
         "recbasic",
         "[GAME.BAS][-q]",
         false,
         ""},
        {"root",
         {"M", "Run it", "RECORD.EXE", "C:", "0  ", " P", ""},
         "",
         "../record",
         "",
         true,
         ""},
        {"missing program",
         {"M", "Run it", "NOPE.EXE", "C:\\TOOLS", "0  ", "  ", ""},
         "",
         "record",
         "-",
         true,
         "Bad command or file name"},
        {"missing directory",
         {"M", "Run it", "RECORD.EXE", "C:\\GONE", "0  ", "  ", ""},
         "",
         "record",
         "-",
         true,
         "Invalid directory"},
        {"missing drive",
         {"M", "Run it", "RECORD.EXE", "Q:\\TOOLS", "0  ", "  ", ""},
         "",
         "record",
         "-",
         true,
         "Invalid drive"},
        {"no program named",
         {"M", "Run it", "", "C:\\TOOLS", "0  ", "  ", ""},
         "",
         "record",
         "-",
         false,
         "This item names no program."},
        // Typed words cannot make the interpreter delete a file.
        {"interpreter word",
         {"M", "Run it", "IF", "C:\\TOOLS", "0  ", "C ", ""},
         "exist VICTIM del VICTIM<Enter>",
         "record",
         "-",
         true,
         "Bad command or file name"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        scratch.Write("MENUNME.FIL", PointerEntries({{"M", "0  "}}));
        scratch.Write("MAINMENU.DAT", MenuRecords({c.item}));
        // VICTIM is the file that the interpreter word case names for deletion; it must outlive
        // every case.
        scratch.Write("TOOLS/VICTIM", "keep");
        Symlink(scratch, "TOOLS/" + c.program);
        // The recorder logs in the directory it runs in. For the item with a bare C: that is the
        // top of the drive, here the scratch root, which is also where the ../record link lands.
        std::string logAt = c.program == "../record" ? "run.log" : "TOOLS/run.log";
        std::vector<std::pair<std::string, std::string>> env = {{"VTL_BASIC", "RECBASIC"}};

        auto run = RunProgram(scratch, "vtlmenu", {}, Options("aa" + c.keys, env));
        EXPECT_EQ(run.status, 3) << run.err;
        std::string screen = test::ScreenDump(run.video, 0);
        if (c.tail == "-") {
            EXPECT_FALSE(scratch.Exists(logAt));
        } else {
            std::string log = scratch.Read(logAt);
            EXPECT_EQ(log.substr(log.find('\n', log.find('\n') + 1) + 1), c.tail);
        }
        EXPECT_TRUE(scratch.Exists("TOOLS/VICTIM"));
        std::string prompt = "Press any key to return to the menu";
        // Comparing the two truths checks both ways: the prompt must be there after a pause and
        // absent otherwise.
        EXPECT_EQ(At(run, 25, 1, 35) == prompt, c.paused) << screen;
        if (!c.message.empty()) {
            EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
        }
        if (!c.paused) {
            EXPECT_EQ(Label(run, 5, 13, 0, 6), "A|Run it") << screen;
        }

        // A key after the pause, Esc: the menus of the start directory again.
        run = RunProgram(scratch, "vtlmenu", {},
                         Options("aa" + c.keys + (c.paused ? "x" : "") + "<Esc>", env));
        // The one added Esc leaves the item list and not the program, so the keys run out at the
        // menus. A paused case first spends x on the prompt.
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(Label(run, 10, 10, 0, 1), "A|M") << test::ScreenDump(run.video, 0);
    }
}

// Programs of the host, found on PATH by their names with or without a DOS
// extension, in any case; what they print reaches standard output.
TEST(VtlMenuTest, HostProgramsRunWithTheirParametersAsSeparateWords) {
    struct HostCase {
        std::string file, cp, command, typed;
        std::string printed;  // a line of what the program printed
    };
    // printf uses its format again for each argument, so [%s] with three words prints three
    // brackets and shows where the words were split. The $HOME and * must come out as typed, since
    // no shell expands them.
    const HostCase cases[] = {
        {"LS", "  ", "-l -a", "", " ..\n"},
        {"printf", "  ", "[%s] -l two \"three words\"", "", "[-l][two][three words]"},
        {"PRINTF.EXE", "C ", "<%s>", "$HOME 'a  b' *<Enter>", "<$HOME><a  b><*>"},
    };
    for (const HostCase& c : cases) {
        SCOPED_TRACE(c.file);
        Scratch scratch;
        scratch.Write("MENUNME.FIL", PointerEntries({{"M", "0  "}}));
        scratch.Write("MAINMENU.DAT",
                      MenuRecords({{"M", "Run it", c.file, "C:\\TOOLS", "0  ", c.cp, c.command}}));
        // Writing the file also creates TOOLS for the item to run in, and gives a * something to
        // match if it were expanded.
        scratch.Write("TOOLS/FILE", "");
        auto run = RunProgram(scratch, "vtlmenu", {}, Options("aa" + c.typed));
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_NE(run.out.find(c.printed), std::string::npos) << run.out;
        // ls would complain of an invalid option if -l -a reached it as a single word.
        EXPECT_EQ(run.err.find("invalid option"), std::string::npos) << run.err;
        EXPECT_EQ(test::ScreenDump(run.video, 0).find("Bad command"), std::string::npos);
    }
}

TEST(VtlMenuTest, AProgramOfAMenuGetsTheUsersSettingsAndNoneOfTheRuns) {
    // The run's video memory and the drive map the menu derived stay with
    // the suite; what the user exported reaches the program as it was.
    for (bool exported : {true, false}) {
        SCOPED_TRACE(exported ? "drive exported" : "no drive exported");
        Scratch scratch;
        scratch.Write("MENUNME.FIL", PointerEntries({{"M", "0  "}}));
        // env prints the environment it was given, so the output shows what the menu passed on.
        scratch.Write("MAINMENU.DAT", MenuRecords({{"M", "Run it", "ENV", "C:\\TOOLS", "0  "}}));
        scratch.Write("TOOLS/FILE", "");
        test::RunOptions o = Options("aa");
        // With the two variables taken away the menu has to derive the drive map, and what it
        // derives must not reach the program.
        if (!exported) o.unset = {"VTL_DRIVE_C", "VTL_VIDEO"};
        auto run = RunProgram(scratch, "vtlmenu", {}, o);
        EXPECT_EQ(run.status, 3) << run.err;
        // Without this stop the checks for absent names would pass on empty output.
        ASSERT_NE(run.out.find("PATH="), std::string::npos) << run.out;
        for (const char* name : {"VTL_RUN=", "VTL_USER_SETTINGS=", "VTL_FOLDER_LOCK="})
            EXPECT_EQ(run.out.find(name), std::string::npos) << name;
        // The line ends on both sides pin the exact value; the looser search after it makes sure
        // that no other value appears when none was exported.
        EXPECT_EQ(
            run.out.find("\nVTL_DRIVE_C=" + scratch.Drive().string() + "\n") != std::string::npos,
            exported)
            << run.out;
        EXPECT_EQ(run.out.find("VTL_DRIVE_C=") != std::string::npos, exported) << run.out;
    }
}

// A copy of the menu beside the recorder as VTLEDIT: the menu finds the
// suite's programs in its own directory.
fs::path SuiteWithRecordingEditor(const Scratch& scratch, bool withEditor) {
    fs::path suite = scratch.Root() / "suite";
    fs::create_directories(suite);
    fs::copy_file(test::ProgramPath("vtlmenu"), suite / "vtlmenu");
    // Under this name kRecorded takes the recorder's part. Without the link, starting the editor
    // has to fail.
    if (withEditor) fs::create_symlink(fs::read_symlink("/proc/self/exe"), suite / "vtledit");
    return suite / "vtlmenu";
}

TEST(VtlMenuTest, EditKeyLeavesTheMarkerInTheStartDirectoryAndHandsOver) {
    // The last script runs an item in TOOLS first, so the marker and the editor must still use the
    // start directory afterwards.
    for (std::string keys : {"e", "E", "aa<Esc>e"}) {
        SCOPED_TRACE(keys);
        Scratch scratch;
        scratch.Write("MENUNME.FIL", PointerEntries({{"M", "0  "}}));
        scratch.Write("MAINMENU.DAT",
                      MenuRecords({{"M", "Run it", "RECORD", "C:\\TOOLS", "0  ", "  ", ""}}));
        Symlink(scratch, "TOOLS/record");
        auto run = RunProgram(scratch, SuiteWithRecordingEditor(scratch, true).string(), {},
                              Options(keys));
        EXPECT_EQ(run.status, 0) << run.err;
        // The log lies in the scratch root, which shows where the editor was started, and nothing
        // follows marker because it got no arguments.
        EXPECT_EQ(scratch.Read("run.log"), "vtledit\nmarker\n");
        EXPECT_EQ(scratch.Read("PASS.IT"), "");
    }
    // No editor to start: the menu says so and stays.
    Scratch scratch;
    auto run =
        RunProgram(scratch, SuiteWithRecordingEditor(scratch, false).string(), {}, Options("e"));
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(test::ScreenDump(run.video, 0).find("VTLEDIT could not be started."),
              std::string::npos);
    // The marker is written even though the start fails, and it stays while the menu is still up.
    EXPECT_TRUE(scratch.Exists("PASS.IT"));
}

TEST(VtlMenuTest, DrawsInTheProfilesColoursAndEndsOnACleanScreen) {
    Scratch scratch;
    std::string profile(profile::kRecordLength, ' ');
    // Writes a number as two bytes, low byte first; the high byte is zero, so values must fit in
    // one byte.
    auto put = [&](int offset, int value) {
        profile[static_cast<std::size_t>(offset)] = static_cast<char>(value);
        profile[static_cast<std::size_t>(offset) + 1] = 0;
    };
    put(profile::kKeyColourOffset, 14);
    put(profile::kTextColourOffset, 3);
    put(profile::kFrameColourOffset, 5);
    put(profile::kBackgroundColourOffset, 1);
    put(profile::kBorderColourOffset, 2);
    scratch.Write("VTLMENU.PRO", profile);
    scratch.Write("MENUNME.FIL", PointerEntries({{"One", "0  "}, {"Two", "0  "}}));
    auto run = RunProgram(scratch, "vtlmenu", {}, Options(""));
    // An attribute is sixteen times the background plus the foreground: background 1 with key
    // colour 14 is 0x1E, and with text colour 3 it is 0x13. The bar swaps the two, giving 0x31.
    EXPECT_EQ(test::ScreenAttribute(run.video, 0, 2, 3), 0x1E) << "title in the key colour";
    EXPECT_EQ(At(run, 3, 3, 1), "\xC4");
    EXPECT_EQ(test::ScreenAttribute(run.video, 0, 3, 3), 0x15) << "line in the frame colour";
    EXPECT_EQ(test::ScreenAttribute(run.video, 0, 5, 5), 0x1E) << "key name";
    EXPECT_EQ(test::ScreenAttribute(run.video, 0, 5, 7), 0x13) << "option text";
    EXPECT_EQ(test::ScreenAttribute(run.video, 0, 10, 9), 0x31) << "the bar in reverse";
    EXPECT_EQ(test::ScreenAttribute(run.video, 0, 11, 9), 0x13) << "another menu";
    EXPECT_EQ(test::ScreenAttribute(run.video, 0, 25, 80), 0x13) << "the screen background";

    // A marker handed over by the editor goes with the end, after an item
    // ran in another directory too.
    scratch.Write("PASS.IT", "");
    scratch.Write("MAINMENU.DAT",
                  MenuRecords({{"One", "Run it", "RECORD", "C:\\TOOLS", "0  ", "  ", ""}}));
    Symlink(scratch, "TOOLS/record");
    run = RunProgram(scratch, "vtlmenu", {}, Options("aa<Esc><Esc>"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(scratch.Exists("TOOLS/run.log"));
    for (int row : {2, 10, 24}) {
        EXPECT_EQ(At(run, row, 1, 80), std::string(80, ' '));
        EXPECT_EQ(test::ScreenAttribute(run.video, 0, row, 5), 0x07);
    }
    // The item ran in TOOLS, but the marker that has to go is the one in the start directory.
    EXPECT_FALSE(scratch.Exists("PASS.IT"));
}

}  // namespace
}  // namespace vtl
