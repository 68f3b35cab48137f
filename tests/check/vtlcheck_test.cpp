/*
 * Runs vtlcheck as a separate program on scratch folders and compares its standard output, exit
 * status and, in several tests, the folder before and after. The damage test starts from one
 * healthy set of items and pointer entries, spoils one aspect per case and expects exactly the
 * matching findings. Further tests cover a folder that cannot be listed, the --list output and its
 * quoting, the command line, and a drive map read from a DOSBox configuration. The order of steps
 * matters in them: menu files are written first, then damaged, then photographed by Snapshot, and
 * the program runs last.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/menu_record.h"
#include "common/pointer_file.h"
#include "tests/support/menu_files.h"
#include "tests/support/program_run.h"

namespace vtl {
namespace {

namespace fs = std::filesystem;
using test::RunProgram;
using test::Scratch;

using Item = test::MenuItem;

using test::MenuRecords;
using test::PointerEntries;

// A healthy folder: two menus, programs found as DOS finds them (RUN.EXE,
// GO as GO.COM) and as the stand-in menu finds a host program (ls on PATH).
std::vector<Item> HealthyItems() {
    // The order fixes the record numbers in the findings: Tools holds records 1 and 2, Games
    // record 3. An item a case appends therefore becomes record 4.
    return {{"Tools", "Run", "RUN.EXE", "C:\\TOOLS", "10", "  ", "-x"},
            {"Tools", "Go", "GO", "C:\\TOOLS", "20", "C ", ""},
            {"Games", "List", "ls", "C:", "0", " P", "-l"}};
}
// Sorted by menu name, unlike the items, each with the lowest level among its items: Tools has 10
// and 20, so 10. The header counts as record 1 of the file, which makes Games record 2 and Tools
// record 3 in the findings.
const std::vector<std::pair<std::string, std::string>> kHealthyPointers = {{"Games", "0"},
                                                                           {"Tools", "10"}};

// Every entry below the drive, hidden ones too: kind, mode, size, modification
// time and bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // Keyed by relative path in a sorted map, so two snapshots compare equal whatever order the
    // directory is walked in.
    std::map<std::string, std::string> shot;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        // lstat describes a link itself. With stat, a link replaced by a copy of its target could
        // pass as unchanged.
        lstat(e.path().c_str(), &st);
        // The nanoseconds catch a file rewritten with the very same bytes within the same second.
        std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                           std::to_string(st.st_mtim.tv_sec) + "." +
                           std::to_string(st.st_mtim.tv_nsec);
        // The mode comes from lstat, so a link is not opened here and its target's bytes stay out
        // of the snapshot.
        if (S_ISREG(st.st_mode)) {
            std::ifstream in(e.path(), std::ios::binary);
            what += " " + std::string((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        }
        shot[fs::relative(e.path(), root).string()] = what;
    }
    struct stat st {};
    stat(root.c_str(), &st);
    // The walk does not visit the root itself. Its modification time is added because a file
    // created and removed again during the run leaves no entry, yet still changes the time of the
    // folder.
    shot["."] = std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    return shot;
}

using Pointer = std::vector<std::pair<std::string, std::string>>;

// One case of the damage test. A null function leaves that step out, and empty findings also mean
// that exit status 0 is expected instead of 1.
struct Damage {
    std::string name;
    // Changes to the healthy items and pointer entries before they are
    // written, then to the files written.
    std::function<void(std::vector<Item>&, Pointer&)> edit;
    // Runs after both menu files are on disk, so it can remove, rename, lengthen or link them.
    std::function<void(const Scratch&)> files;
    std::string findings;  // standard output, line by line
    // Environment for this run alone. The default lets most cases leave it off.
    std::vector<std::pair<std::string, std::string>> env = {};
};

// A 21st menu after the two, and 18 more between: the last one is past the 20th.
void TwentyOneMenus(std::vector<Item>& items, Pointer& pointers, const std::string& cp) {
    // Counted in record order, Tools and Games are menus 1 and 2, M01 to M18 are 3 to 20, and M19
    // is the 21st. With three healthy items ahead of them, the added ones are records 4 to 22, so
    // M19 is record 22.
    Pointer sorted = {{"Games", "0"}};
    for (int m = 1; m <= 19; ++m) {
        // The zero keeps the names in order as text: M02 comes before M10, where M2 would come
        // after it.
        std::string name = (m < 10 ? "M0" : "M") + std::to_string(m);
        items.push_back({name, "Run", "RUN.EXE", "C:\\TOOLS", "5", m == 19 ? cp : "  ", ""});
        // M19 gets no pointer entry. The list then holds Games, 18 M menus and Tools, which is
        // exactly 20.
        if (m < 19) sorted.push_back({name, "5"});
    }
    // Tools sorts after every M name, so it is added once the loop is done; otherwise the case
    // would also report names out of order.
    sorted.push_back({"Tools", "10"});
    pointers = sorted;
}

// The expected text is compared whole, so a case fails on a missing finding and equally on an
// extra one. Most cases are therefore built so that their damage has a single consequence.
TEST(VtlCheckTest, ReportsWhatTheMenuSystemWouldTripOverAndChangesNothing) {
    const Damage cases[] = {
        {"healthy", nullptr, nullptr, ""},
        {"pointer level stale", [](auto&, Pointer& p) { p[1].second = "20"; }, nullptr,
         "MENUNME.FIL:3: menu \"Tools\" has level \"20\", the lowest level of its items is "
         "\"10\"\n"},
        {"pointer misses a menu", [](auto&, Pointer& p) { p.erase(p.begin()); }, nullptr,
         "MENUNME.FIL: menu \"Games\" (MAINMENU.DAT record 3) has no entry\n"},
        {"pointer lists a menu that is gone",
         [](auto&, Pointer& p) {
             // Put between Games and Tools, Old keeps the names in order, and the missing items
             // are all there is to report. Index 1 is record 3 of the file, after the header and
             // Games.
             p.insert(p.begin() + 1, {"Old", "0"});
         },
         nullptr, "MENUNME.FIL:3: menu \"Old\" has no items in MAINMENU.DAT\n"},
        {"pointer out of order", [](auto&, Pointer& p) { std::swap(p[0], p[1]); }, nullptr,
         "MENUNME.FIL:3: menu \"Games\" comes after \"Tools\": the names are out of order\n"},
        {"pointer missing", nullptr, [](const Scratch& s) { fs::remove(s.Path("MENUNME.FIL")); },
         "MENUNME.FIL: not found: users see no menu until VTLEDIT rebuilds it, which it does "
         "when it starts\n"},
        {"pointer without menus", [](auto&, Pointer& p) { p.clear(); }, nullptr,
         "MENUNME.FIL: holds no menu: users see no menu until VTLEDIT rebuilds it, which it "
         "does when it starts\n"},
        {"pointer partial, header wrong", nullptr,
         [](const Scratch& s) {
             std::string bytes = s.Read("MENUNME.FIL");
             // The header is 48 bytes with "2.0" at offsets 45 to 47, so this turns the version
             // into "210". The three bytes added below then follow three whole records.
             bytes[46] = '1';
             s.Write("MENUNME.FIL", bytes + "RES");
         },
         "MENUNME.FIL:1: the header is not the one VTLFM writes (\"RES\", \"RES\", \"2.0\")\n"
         "MENUNME.FIL: 3 bytes after record 3 are no whole record (a partial last record)\n"},
        {"deleted record waiting", [](std::vector<Item>& i, auto&) { i[1].level = "DEL"; }, nullptr,
         "MAINMENU.DAT:2: marked deleted (DEL): waiting for maintenance, which removes it\n"},
        {"item flagged OI", [](std::vector<Item>& i, auto&) { i[1].cp = "OI"; }, nullptr,
         "MAINMENU.DAT:2: flagged OI: past the 100th item of menu \"Tools\", users never see "
         "it\n"},
        {"item flagged OM, menu among the first 20",
         [](std::vector<Item>& i, auto&) { i[1].cp = "OM"; }, nullptr,
         "MAINMENU.DAT:2: flagged OM, though menu \"Tools\" is among the first 20 now: the next "
         "pointer build clears the flag\n"},
        {"21st menu flagged OM",
         [](std::vector<Item>& i, Pointer& p) { TwentyOneMenus(i, p, "OM"); }, nullptr,
         "MAINMENU.DAT:22: flagged OM: menu \"M19\" is past the 20th, users never see it\n"},
        {"21st menu not flagged yet",
         [](std::vector<Item>& i, Pointer& p) { TwentyOneMenus(i, p, "  "); }, nullptr,
         "MAINMENU.DAT:22: menu \"M19\" is past the 20th: the next pointer build flags it OM\n"},
        {"level out of range", [](std::vector<Item>& i, auto&) { i[1].level = "150"; }, nullptr,
         "MAINMENU.DAT:2: level \"150\" is no number from 0 to 100\n"},
        {"record never filled",
         [](std::vector<Item>& i, auto&) {
             // The count is given because a literal of zero bytes would make an empty string.
             // Level, path and program are valid, so the name is the only thing to report; the
             // absent pointer entry brings no second finding.
             i.push_back({std::string(15, '\0'), "Zero", "RUN.EXE", "C:\\TOOLS", "0", "  ", ""});
         },
         nullptr,
         "MAINMENU.DAT:4: menu name of 15 zero bytes, a record never filled: the next pointer "
         "build names it \"NEW\u2588ITEM\"\n"},
        {"paths and programs missing",
         [](std::vector<Item>& i, auto&) {
             // A path that is not found ends the check of that item: record 1 gets one finding and
             // none about its program.
             i[0].path = "C:\\GONE";
             i[1].file = "NOPE.EXE";
             i[2].file = "";
             // Q: has no place in the drive map, while D: below has one whose folder does not
             // exist. The two are told apart in the findings.
             i.push_back({"Tools", "Q", "RUN.EXE", "Q:\\TOOLS", "10", "  ", ""});
             i.push_back({"Tools", "D", "RUN.EXE", "D:\\TOOLS", "10", "  ", ""});
             // Expected to bring no finding, although the test writes no NONE.EXE: record 6 does
             // not appear in the output.
             i.push_back({"Tools", "Disk", "NONE.EXE", "A:\\", "10", "  ", ""});
             // A name without an extension is completed, so RUN is found as RUN.EXE and record 7
             // stays silent. The next item gives its extension, and GO.COM does not stand in for
             // GO.BAT.
             i.push_back({"Tools", "Plain", "RUN", "C:\\TOOLS", "10", "  ", ""});
             i.push_back({"Tools", "Batch", "GO.BAT", "C:\\TOOLS", "10", "  ", ""});
         },
         nullptr,
         "MAINMENU.DAT:1: path \"C:\\GONE\" not found\n"
         "MAINMENU.DAT:2: program \"NOPE.EXE\" not found in \"C:\\TOOLS\"\n"
         "MAINMENU.DAT:3: names no program\n"
         "MAINMENU.DAT:4: path \"Q:\\TOOLS\": drive Q: is not in the drive map (VTL_DRIVE_Q)\n"
         "MAINMENU.DAT:5: path \"D:\\TOOLS\": drive D: is not ready (its folder is missing)\n"
         "MAINMENU.DAT:8: program \"GO.BAT\" not found in \"C:\\TOOLS\"\n",
         {{"VTL_DRIVE_D", "/nonexistent/vantrel-drive"}}},
        // Under DOSBox's names: what DOSBox may rename or cannot open.
        {"names DOSBox generated or cannot open",
         [](std::vector<Item>& i, auto&) {
             // Generated names take the first six letters with blanks dropped, then ~1: "zeta
             // tool.exe" becomes ZETATO~1.EXE and "Commander Keen" becomes COMMAN~1.
             i.push_back({"Tools", "Zeta", "ZETATO~1.EXE", "C:\\TOOLS", "10", "  ", ""});
             i.push_back({"Tools", "Keen", "KEEN", "C:\\COMMAN~1", "10", "  ", ""});
             i.push_back({"Tools", "Con", "CON.TXT", "C:\\TOOLS", "10", "  ", ""});
             i.push_back({"Tools", "X", "[X].COM", "C:\\TOOLS", "10", "  ", ""});
             i.push_back({"Tools", "Game", "GAME.EXE", "C:\\[GAMES]", "10", "  ", ""});
         },
         [](const Scratch& s) {
             // The files do exist under their long or refused names, so the findings are about the
             // names and not about anything missing. KEEN is found as keen.exe and adds no finding
             // of its own.
             s.Write("TOOLS/zeta tool.exe", "MZ");
             s.Write("Commander Keen/keen.exe", "MZ");
             s.Write("TOOLS/con.txt", "");
             s.Write("TOOLS/[x].com", "");
             s.Write("[games]/GAME.EXE", "MZ");
         },
         "MAINMENU.DAT:4: program \"ZETATO~1.EXE\" is DOSBox's generated name of \"zeta "
         "tool.exe\": the name may change when the folder changes; give the file an 8.3 name\n"
         "MAINMENU.DAT:5: path \"C:\\COMMAN~1\": COMMAN~1 is DOSBox's generated name of "
         "\"Commander Keen\": the name may change when the folder changes; give the folder an "
         "8.3 name\n"
         "MAINMENU.DAT:6: program \"CON.TXT\": DOSBox cannot open it, CON is one of its "
         "devices\n"
         "MAINMENU.DAT:7: program \"[X].COM\": DOSBox cannot open it, it refuses the name\n"
         "MAINMENU.DAT:8: path \"C:\\[GAMES]\": DOSBox cannot enter [GAMES], it refuses the "
         "name\n",
         {{"VTL_NAMES", "dosbox"}}},
        {"partial last record", nullptr,
         [](const Scratch& s) { s.Write("MAINMENU.DAT", s.Read("MAINMENU.DAT") + "0123456789"); },
         "MAINMENU.DAT: 10 bytes after record 3 are no whole record (a partial last record)\n"},
        {"no data file", nullptr, [](const Scratch& s) { fs::remove(s.Path("MAINMENU.DAT")); },
         "MAINMENU.DAT: not found: the folder holds no menus\n"},
        // What a run killed half-way left is named as the next holder of the
        // folder will treat it; the editor's own files and a user's are not.
        {"left-overs", nullptr,
         [](const Scratch& s) {
             // Of the eight files written here, four are reported, sorted by name. The dated notes
             // file begins with .vtl and digits too, but must not be taken for a work file.
             s.Write(".vtl999999-1", "work");
             s.Write(".vtl999999-2=MAINMENU.DAT", "whole");
             s.Write(".vtl7-3=MENUNME.FIL", "whole");
             s.Write(".vtl7-3b", "the old one");
             s.Write(".vtl2024-12-25-notes.txt", "a user's");
             s.Write(".vtlhold", "");
             s.Write("PASS.IT", "");
             s.Write("MAINMENU.BAK", "");
         },
         ".vtl7-3=MENUNME.FIL: a work file left by a killed maintenance run: the next program to "
         "hold the folder removes it\n"
         ".vtl7-3b: a work file left by a killed maintenance run: the next program to hold the "
         "folder removes it\n"
         ".vtl999999-1: a work file left by a killed maintenance run: the next program to hold "
         "the folder removes it\n"
         ".vtl999999-2=MAINMENU.DAT: a whole new MAINMENU.DAT left by a killed maintenance run: "
         "the next program to hold the folder puts it in place\n"},
        // A link is read through by none of the programs: neither a linked
        // copy nor a system file it points to is checked as menus.
        {"data file a link to a copy", nullptr,
         [](const Scratch& s) {
             // The copy holds healthy menus. A check that followed the link would find nothing
             // wrong and the case would fail.
             fs::rename(s.Path("MAINMENU.DAT"), s.Root() / "copy.dat");
             fs::create_symlink(s.Root() / "copy.dat", s.Path("MAINMENU.DAT"));
         },
         "MAINMENU.DAT: is a link: the programs never read or write a menu file through one and "
         "refuse it (error 75); put the file itself in its place\n"},
        {"data file a link to a system file", nullptr,
         [](const Scratch& s) {
             fs::remove(s.Path("MAINMENU.DAT"));
             // The link has a small-letter name, yet the finding says MAINMENU.DAT: the file is
             // looked up without regard to case. None of the target's content may show up as
             // records.
             fs::create_symlink("/etc/passwd", s.Path("mainmenu.dat"));
         },
         "MAINMENU.DAT: is a link: the programs never read or write a menu file through one and "
         "refuse it (error 75); put the file itself in its place\n"},
        {"pointer file a link", nullptr,
         [](const Scratch& s) {
             // The same for the pointer file: its entries are healthy behind the link, so the link
             // itself has to be the finding.
             fs::rename(s.Path("MENUNME.FIL"), s.Root() / "copy.fil");
             fs::create_symlink(s.Root() / "copy.fil", s.Path("MENUNME.FIL"));
         },
         "MENUNME.FIL: is a link: the programs never read or write a menu file through one and "
         "refuse it (error 75); put the file itself in its place\n"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no damage carries over to the next one.
        Scratch scratch;
        scratch.Write("TOOLS/RUN.EXE", "MZ");
        scratch.Write("TOOLS/GO.COM", "\xC3");
        std::vector<Item> items = HealthyItems();
        Pointer pointers = kHealthyPointers;
        // Calling an empty std::function throws, hence the test before each call.
        if (c.edit) c.edit(items, pointers);
        scratch.Write("MAINMENU.DAT", MenuRecords(items));
        scratch.Write("MENUNME.FIL", PointerEntries(pointers));
        if (c.files) c.files(scratch);
        // Taken after the last damage and before the run, so a difference can only have come about
        // while the program ran.
        const auto before = Snapshot(scratch.Drive());

        test::RunOptions options;
        options.env = c.env;
        auto run = RunProgram(scratch, "vtlcheck", {}, options);
        EXPECT_EQ(run.out, c.findings);
        // Findings are a normal result: they go to standard output with status 1, and standard
        // error stays empty.
        EXPECT_EQ(run.status, c.findings.empty() ? 0 : 1) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(Snapshot(scratch.Drive()), before) << "the folder changed";
    }
}

// A folder this user may enter but not list: below a drive's root the data
// file is still found by its name, as the programs find it; without one, or
// at the root of the drive (a drive that is not ready), nothing tells
// whether the folder holds menus, and that is what is said.
TEST(VtlCheckTest, AFolderThisUserMayNotListIsSaidSo) {
    // Root may list a folder whatever its mode, so the run needs another user; without one the
    // case cannot be set up and the test is skipped.
    const std::optional<test::OtherUser> user = test::UnprivilegedUser();
    if (!user) GTEST_SKIP() << "no unprivileged user to check the folder as";
    struct Case {
        const char* what;
        std::string folder;  // below the drive
        bool dataFile;
        bool said;
    } cases[] = {
        {"a folder with menus", "SUB", true, false},
        {"a folder without", "SUB", false, true},
        {"the drive's root", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch scratch;
        scratch.Write("TOOLS/RUN.EXE", "MZ");
        scratch.Write("TOOLS/GO.COM", "\xC3");
        // Gives "SUB/MAINMENU.DAT" for the folder below and plain "MAINMENU.DAT" for the root of
        // the drive.
        const std::string at = c.folder.empty() ? "" : c.folder + "/";
        if (c.dataFile) {
            scratch.Write(at + "MAINMENU.DAT", MenuRecords(HealthyItems()));
            scratch.Write(at + "MENUNME.FIL", PointerEntries(kHealthyPointers));
        }
        // In the case without a data file nothing has created SUB yet. For the root the folder is
        // already there, which is no error.
        fs::create_directories(scratch.Path(c.folder));
        const fs::path folder = scratch.Path(c.folder);
        // Execute without read for others: the user may open a file whose name is known, but
        // cannot read the list of names.
        chmod(folder.c_str(), 0711);
        test::RunOptions options;
        options.user = user;
        auto run = RunProgram(scratch, "vtlcheck", {folder.string()}, options);
        chmod(folder.c_str(), 0755);
        // The first case must be wholly silent: the data and pointer files are reached by name,
        // and the healthy items give no findings.
        EXPECT_EQ(run.out, c.said ? folder.string() +
                                        ": cannot be listed (Permission denied): whether it "
                                        "holds menus cannot be told\n"
                                  : "");
        EXPECT_EQ(run.status, c.said ? 1 : 0) << run.err;
    }
}

// Pins the line format: seven fields parted by tabs, trailing blanks dropped, leading ones kept ("
// P"). Text is turned from the DOS code page into UTF-8, so byte 0x81 comes out as ü. The seven
// bytes of "partial" show up as a closing line that starts with #.
TEST(VtlCheckTest, ListsEveryRecordInFileOrderOneALine) {
    Scratch scratch;
    scratch.Write("MAINMENU.DAT",
                  MenuRecords({{"tools", "Run", "RUN.EXE", "C:\\TOOLS", "10", "  ", "-x  \"a b\""},
                               {kNewItemName, "FOUND", "FOUND.COM", "C:\\NEW", "5", "  ", ""},
                               {"Games", "Gr\x81n", "GREEN.EXE", "C:\\GAMES", "DEL", "CP", ""},
                               {"", "Go", "GO", "C:\\TOOLS", "20", " P", ""},
                               {"Games", "Chess", "CHESS.EXE", "C:\\GAMES", "0", "OI", ""}}) +
                      "partial");
    const std::string listing =
        "tools\tRun\tRUN.EXE\tC:\\TOOLS\t10\t\t-x  \"a b\"\n"
        "NEW\u2588ITEM\tFOUND\tFOUND.COM\tC:\\NEW\t5\t\t\n"
        "Games\tGr\u00fcn\tGREEN.EXE\tC:\\GAMES\tDEL\tCP\t\n"
        "\tGo\tGO\tC:\\TOOLS\t20\t P\t\n"
        "Games\tChess\tCHESS.EXE\tC:\\GAMES\t0\tOI\t\n"
        "# 7 bytes after record 5 are no whole record; an import keeps those of the file it "
        "replaces\n";
    const auto before = Snapshot(scratch.Drive());
    // Status 0 although the programs named do not exist and one record is marked DEL: listing
    // reports the records and does not judge them.
    auto run = RunProgram(scratch, "vtlcheck", {"--list"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, listing);
    // A data file named by its own path, under any name, as git hands it over.
    fs::copy_file(scratch.Path("MAINMENU.DAT"), scratch.Root() / "git-blob-XYZ");
    // With --list a file path is accepted and its name does not matter. Without the option, a path
    // to a file is refused as no folder.
    run = RunProgram(scratch, "vtlcheck", {"--list", (scratch.Root() / "git-blob-XYZ").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, listing);
    EXPECT_EQ(Snapshot(scratch.Drive()), before);
}

TEST(VtlCheckTest, TheListingQuotesOnlyWhatPlainTextCannotCarry) {
    struct Case {
        // Fields left out at the end of an item are empty. A # needs quotes at the start of the
        // line, where it would look like a note, and none in the second field.
        Item item;
        std::string line;
    } cases[] = {
        {{"Games", "Chess", "CHESS.EXE", "C:\\GAMES", "10", "C", "/x C:\\"},
         "Games\tChess\tCHESS.EXE\tC:\\GAMES\t10\tC\t/x C:\\"},
        {{std::string(15, '\0'), "x", "", "", "10"},
         "\"" +
             [] {
                 std::string s;
                 // Each zero byte is written as the four characters \x00, so the name takes 60
                 // characters between its quotes.
                 for (int i = 0; i < 15; ++i) s += "\\x00";
                 return s;
             }() +
             "\"\tx\t\t\t10\t\t"},
        {{"M", "Tab\tin", "", std::string("C:\\A\0B", 6), "5"},
         "M\t\"Tab\\x09in\"\t\t\"C:\\\\A\\x00B\"\t5\t\t"},
        {{"M", "\"Quoted\" game", "", "", "5"}, "M\t\"\\\"Quoted\\\" game\"\t\t\t5\t\t"},
        {{"#hash", "#hash", "", "", "5"}, "\"#hash\"\t#hash\t\t\t5\t\t"},
        {{"M", "Caf\x82 \x7F \xFF\x01", "", "", "5"},
         "M\t\"Caf\u00e9 \\x7F \\xFF\\x01\"\t\t\t5\t\t"},
        {{"M", "x", "", "", ""}, "M\tx\t\t\t\"\"\t\t"},
        {{"M", "x", "", "", "1 0"}, "M\tx\t\t\t\"1 0\"\t\t"},
        {{"M", "x", "", "", "101"}, "M\tx\t\t\t\"101\"\t\t"},
        {{"M", "x", "", "", "DEL", "cp"}, "M\tx\t\t\tDEL\t\"cp\"\t"},
        {{"M", "x", "", "", "100", "OM"}, "M\tx\t\t\t100\tOM\t"},
        // A blank level is quoted too: no record's line is ever blank.
        {{}, "\t\t\t\t\"\"\t\t"},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        scratch.Write("MAINMENU.DAT", MenuRecords({c.item}));
        auto run = RunProgram(scratch, "vtlcheck", {"--list"});
        EXPECT_EQ(run.out, c.line + "\n");
    }
}

// Three statuses are told apart: 0 for a run with nothing to report, 1 for findings or a folder
// without a data file, 2 for words the program cannot act on.
TEST(VtlCheckTest, TakesItsWordsAsLinuxProgramsDo) {
    struct UseCase {
        std::vector<std::string> args;
        int status;
        std::string out, err;  // the start of standard output, a part of standard error
    };
    Scratch scratch;
    scratch.Write("TOOLS/RUN.EXE", "MZ");
    scratch.Write("TOOLS/GO.COM", "\xC3");
    scratch.Write("MENUS/MAINMENU.DAT", MenuRecords(HealthyItems()));
    // Tools is left out on purpose: a check of this folder has exactly one finding, which shows
    // that it was the folder checked. The folder the program starts in holds no menus.
    scratch.Write("MENUS/MENUNME.FIL", PointerEntries({{"Games", "0"}}));
    const std::string menus = scratch.Path("MENUS").string();
    test::RunOptions options;
    test::RunOptions noDriveMap;
    // Without this the run would have C: mapped, and the items would be found in the TOOLS folder
    // of the drive.
    noDriveMap.unset = {"VTL_DRIVE_C"};
    const UseCase cases[] = {
        {{"--help"}, 0, "Usage: vtlcheck [--list | --drives] [FOLDER]\n", ""},
        {{"--list", "--drives"}, 2, "", "one at a time"},
        {{"--version"}, 0, "vtlcheck (Vantrel menu utilities) ", ""},
        {{"--frobnicate"}, 2, "", "unrecognized option '--frobnicate'"},
        {{"-x", menus}, 2, "", "Try 'vtlcheck --help'"},
        {{menus, menus}, 2, "", "one folder at a time"},
        {{scratch.Path("NOWHERE").string()}, 2, "", "No such file or directory"},
        {{menus}, 1, "MENUNME.FIL: menu \"Tools\" (MAINMENU.DAT record 1) has no entry\n", ""},
        {{"--", menus}, 1, "MENUNME.FIL: menu \"Tools\"", ""},
        {{"--list", menus}, 0, "Tools\tRun\tRUN.EXE\tC:\\TOOLS\t10\t\t-x\n", ""},
        {{scratch.Path("MENUS/MAINMENU.DAT").string()}, 2, "", "is no folder"},
        {{"--list"}, 1, "", "vtlcheck: no MAINMENU.DAT here"},
        {{}, 1, "MAINMENU.DAT: not found: the folder holds no menus\n", ""},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        auto run = RunProgram(scratch, "vtlcheck", c.args, options);
        EXPECT_EQ(run.status, c.status) << run.err;
        // Only the start is compared, so the version number and the rest of the help text may
        // change freely.
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        // An empty expectation would match any output in the comparison above, so it is checked on
        // its own; the same goes for standard error below.
        if (c.out.empty()) {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        if (c.err.empty()) {
            EXPECT_EQ(run.err, "");
        }
    }
    // Neither a failed run nor a check of another folder may create menu files where the program
    // was started.
    EXPECT_FALSE(scratch.Exists("MAINMENU.DAT"));
    EXPECT_FALSE(scratch.Exists("MENUNME.FIL"));

    // With no drive map at all, C: is the folder: the items' C:\TOOLS is
    // looked for below it.
    auto run = RunProgram(scratch, "vtlcheck", {menus}, noDriveMap);
    // Record 3 is not reported: its path is C: itself, which is now the MENUS folder, and ls is
    // found on PATH.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out,
              "MAINMENU.DAT:1: path \"C:\\TOOLS\" not found\n"
              "MAINMENU.DAT:2: path \"C:\\TOOLS\" not found\n"
              "MENUNME.FIL: menu \"Tools\" (MAINMENU.DAT record 1) has no entry\n");
    scratch.Write("MENUS/TOOLS/RUN.EXE", "MZ");
    scratch.Write("MENUS/TOOLS/GO.COM", "\xC3");
    // Once TOOLS stands below the folder both path findings go, and the missing pointer entry
    // remains.
    run = RunProgram(scratch, "vtlcheck", {menus}, noDriveMap);
    EXPECT_EQ(run.out, "MENUNME.FIL: menu \"Tools\" (MAINMENU.DAT record 1) has no entry\n");
}

// The drives of a DOSBox configuration, as every program of the suite reads
// them: --drives shows the map the check works with.
TEST(VtlCheckTest, TheDrivesOfADosboxConfigurationAreTheMap) {
    Scratch scratch;
    // The home folder is inside the scratch folder, so ~ in a mount line does not lead to the real
    // one.
    const fs::path home = scratch.Root() / "home";
    const fs::path conf = home / ".dosbox/dosbox-0.74.conf";
    fs::create_directories(conf.parent_path());
    fs::create_directories(home / "dos/TOOLS");
    // The blank in the name makes the mount line need its quotes.
    fs::create_directories(scratch.Root() / "my cd");
    fs::create_directories(scratch.Root() / "e");
    std::ofstream(home / "dos/TOOLS/RUN.EXE") << "MZ";
    std::ofstream(home / "dos/TOOLS/GO.COM") << "\xC3";
    std::ofstream(home / "dos/MAINMENU.DAT", std::ios::binary)
        << MenuRecords({{"Tools", "Run", "RUN.EXE", "C:\\TOOLS", "10", "  ", ""},
                        {"Tools", "Disc", "SETUP.EXE", "D:\\", "10", "  ", ""}});
    std::ofstream(home / "dos/MENUNME.FIL", std::ios::binary) << PointerEntries({{"Tools", "10"}});
    const std::string root = scratch.Root().string();
    auto write = [&](const std::string& autoexec) {
        std::ofstream(conf, std::ios::trunc) << "[sdl]\nfullscreen=false\n[autoexec]\n" << autoexec;
    };
    // E: is mounted on a folder that does not exist. VTL_DRIVE_E below gives another folder and
    // has to win over this line.
    write(
        "mount c ~/dos\n"
        "mount d \"" +
        root +
        "/my cd\" -t cdrom\n"
        "mount e " +
        root +
        "/nowhere\n"
        "imgmount f " +
        root +
        "/disk.img -t hdd\n"
        "c:\nmenu.bat\n");
    test::RunOptions options;
    // A drive variable takes precedence over the configuration, so C: has to be unset for the
    // mount line to count.
    options.unset = {"VTL_DRIVE_C"};
    options.env = {
        {"HOME", home.string()}, {"VTL_DOSBOX_CONF", conf.string()}, {"VTL_DRIVE_E", root + "/e"}};
    auto run = RunProgram(scratch, "vtlcheck", {"--drives", (home / "dos").string()}, options);
    EXPECT_EQ(run.status, 0) << run.err;
    // Each drive is shown with the place it came from, a line of the file or a variable. The disk
    // image is listed as left out and is no error: the status is 0.
    EXPECT_EQ(run.out, "C: " + home.string() + "/dos  (" + conf.string() + ":4)\n" + "D: " + root +
                           "/my cd -t cdrom  (" + conf.string() + ":5)\n" + "E: " + root +
                           "/e  (VTL_DRIVE_E)\n" + "names: dosbox\n" +
                           "left out: " + conf.string() + ":7: imgmount f " + root +
                           "/disk.img -t hdd: a disk image, which the suite cannot reach; F: is "
                           "left out of the drive map\n");
    // A normal run's output is the findings alone, found under that map.
    run = RunProgram(scratch, "vtlcheck", {(home / "dos").string()}, options);
    // D: is mapped but its folder is empty, so the one finding is the missing SETUP.EXE. The image
    // left out of the map is not mentioned in a normal run.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "MAINMENU.DAT:2: program \"SETUP.EXE\" not found in \"D:\\\"\n");
    EXPECT_EQ(run.err, "");

    // What cannot give the map is refused, naming the file and the line,
    // by the check and the stand-in menu alike.
    struct Refusal {
        std::string autoexec;  // "" with no configuration file at all
        std::vector<std::pair<std::string, std::string>> env;
        std::string said;
    } refusals[] = {
        {"mount c dos\n", {}, conf.string() + ":4: mount c dos: the folder is relative"},
        {"mount c ~/dos\nmount d\n", {}, conf.string() + ":5: mount d: a mount line gives"},
        {"", {}, conf.string() + ": cannot be read"},
        {"c:\n", {{"VTL_DRIVE_E", ""}}, "its [autoexec] section mounts no drive"},
        {"mount c ~/dos\n", {{"VTL_DRIVE_Z", root}}, "VTL_DRIVE_Z: Z: is DOSBox's own drive"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.said);
        if (r.autoexec.empty()) {
            // With no text the file itself is removed, to test a configuration that cannot be
            // read. A later case creates it again through write.
            fs::remove(conf);
        } else {
            write(r.autoexec);
        }
        test::RunOptions refused = options;
        // Added after the shared variables: the case with an empty VTL_DRIVE_E relies on it
        // replacing the folder set above, so that no drive is left.
        for (const auto& e : r.env) refused.env.push_back(e);
        // The refusal comes before any output: status 2, nothing on standard output, and the
        // reason on standard error.
        for (std::string program : {"vtlcheck", "vtlmenu"}) {
            run = RunProgram(scratch, program, {}, refused);
            EXPECT_EQ(run.status, 2) << program;
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(r.said), std::string::npos) << program << ": " << run.err;
        }
    }
}

}  // namespace
}  // namespace vtl
