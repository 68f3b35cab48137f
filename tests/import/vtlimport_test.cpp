// vtlimport run as a program: the listing of vtlcheck read back byte for
// byte, the pointer file as VTLFM writes it, every problem of a text named by
// its line with nothing written, the dry run, the git diff driver, and the
// refusal while an editor holds the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/invocation.h"
#include "common/menu_record.h"
#include "common/pointer_file.h"
#include "tests/support/menu_files.h"
#include "tests/support/program_run.h"
#include "tests/support/pty_program.h"

namespace vtl {
namespace {

namespace fs = std::filesystem;
using test::MenuRecords;
using test::PointerEntries;
using test::RunOptions;
using test::RunProgram;
using test::Scratch;
using Item = test::MenuItem;

// VTLFM gets this value twice, in the environment and at the head of its argument; one constant
// keeps the two equal.
constexpr const char* kToken = "TESTTOK1";

// A file that cannot be opened gives an empty string, the same as an empty file, so a caller that
// cares must tell the two apart itself.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The length is passed along, so zero bytes inside a record are
// written like the others.
void Spit(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The files of the drive (hidden ones too) with their bytes and times.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // The paths are relative, so a file added or removed changes the keys, and a file rewritten
    // with the same bytes still shows through its time in nanoseconds. That makes two equal
    // snapshots mean that nothing was written, not merely that the contents agree.
    std::map<std::string, std::string> shot;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        lstat(e.path().c_str(), &st);
        // lstat describes a link itself rather than its target. Directories and other entries that
        // are no regular files contribute their time alone.
        shot[fs::relative(e.path(), root).string()] = std::to_string(st.st_mtim.tv_sec) + "." +
                                                      std::to_string(st.st_mtim.tv_nsec) + " " +
                                                      (S_ISREG(st.st_mode) ? Slurp(e.path()) : "");
    }
    return shot;
}

// What VTLFM's pointer build makes of `data`: the data file and the pointer
// file it leaves.
struct Built {
    std::string data, pointer;
};
// The build runs in a folder of its own that starts without a pointer file, so the result depends
// on the given bytes alone. The data is read back as well because the build may rewrite records,
// for example to give a name or a flag.
Built VtlfmPointerBuild(const std::string& data) {
    Scratch s;
    s.Write("MAINMENU.DAT", data);
    RunOptions o;
    o.env.emplace_back("VTL_TOKEN", kToken);
    o.keys = " ";  // the notice of more than 20 menus waits for a key
    const auto r = RunProgram(s, "vtlfm", {std::string(kToken) + " FM 0 0 1 " + EncodeName("")}, o);
    EXPECT_EQ(r.status, 0) << r.err;
    return {s.Read("MAINMENU.DAT"), s.Read("MENUNME.FIL")};
}

// The listing of a data file, from vtlcheck given the file's own path.
std::string Listing(const std::string& data) {
    Scratch s;
    Spit(s.Root() / "data", data);
    const auto r = RunProgram(s, "vtlcheck", {"--list", (s.Root() / "data").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

// The text lies in the root of the scratch directory and not on the drive, so it never turns up in
// a snapshot of the drive. It is passed by its full path, which is why tests that compare messages
// first cut the root out of them.
test::RunResult Import(const Scratch& s, const std::string& text,
                       std::vector<std::string> args = {}) {
    Spit(s.Root() / "menus.txt", text);
    RunOptions o;
    o.directory = "";
    // The file goes behind the options, in the order of the usage line. With no folder named, the
    // import works on the folder it finds by itself.
    args.push_back((s.Root() / "menus.txt").string());
    return RunProgram(s, "vtlimport", args, o);
}

// A data file listed and imported again into its own folder gives back what
// VTLFM's pointer build makes of it: the same bytes where the build changes
// nothing.
// Returns whether the data file came back byte for byte.
bool ExpectRoundTrip(const std::string& data, const std::string& what) {
    SCOPED_TRACE(what);
    // The expected files come from VTLFM in a separate folder, so the import cannot see them. The
    // import's folder gets the data file but no pointer file, which it has to write from nothing.
    const Built built = VtlfmPointerBuild(data);
    Scratch s;
    s.Write("MAINMENU.DAT", data);
    const auto r = Import(s, Listing(data));
    EXPECT_EQ(r.status, 0) << r.err;
    // Comparing inside EXPECT_TRUE keeps a failure from printing whole binary files; the trace
    // names the data instead.
    EXPECT_TRUE(s.Read("MAINMENU.DAT") == built.data) << "the data file differs";
    EXPECT_TRUE(s.Read("MENUNME.FIL") == built.pointer) << "the pointer file differs";
    // Where the build itself changed the data, the import had to write too, so neither the check
    // for a missing backup nor a byte for byte return applies. This is no failure: the caller
    // counts it.
    if (built.data != data) return false;
    EXPECT_FALSE(s.Exists("MAINMENU.BAK")) << "an unchanged data file was written";
    return s.Read("MAINMENU.DAT") == data;
}

// Whether a menu has more than 100 records: VTLFM's pointer build alone
// would not flag them, the import does (see its own test).
bool HasMenuOverHundred(const std::string& data) {
    std::map<std::string, int> count;
    // The loop stops before a partial last record, which has no complete set of fields to count.
    for (std::size_t at = 0; at + menu_record::kLength <= data.size(); at += menu_record::kLength) {
        // The key is the raw name field with its padding, and the records of a menu need not be
        // neighbours. The 101st record of one name ends the search; exactly 100 are still within
        // the limit.
        if (++count[data.substr(at, menu_record::kMenu.width)] > 100) return true;
    }
    return false;
}

TEST(VtlImportRoundTrip, TheDemoComesBackByteForByte) {
    Scratch s;
    const fs::path demo = fs::path(VTL_SOURCE_DIR) / "demo";
    const std::string data = Slurp(demo / "MAINMENU.DAT");
    s.Write("MAINMENU.DAT", data);
    s.Write("MENUNME.FIL", Slurp(demo / "MENUNME.FIL"));
    // Taken after both files are in place and before the import, so their times are part of what
    // must stay the same.
    const auto before = Snapshot(s.Drive());
    const auto r = Import(s, Listing(data));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    // The demo is as VTLFM leaves it: the import has nothing to write.
    EXPECT_EQ(VtlfmPointerBuild(data).pointer, s.Read("MENUNME.FIL"));
    EXPECT_EQ(s.Read("MAINMENU.DAT"), data);
    auto after = Snapshot(s.Drive());
    // The hold file is the one difference allowed. Any other new name, time or byte on the drive
    // still fails the comparison.
    after.erase(".vtlhold");
    EXPECT_EQ(after, before);
}

TEST(VtlImportRoundTrip, EveryDataFileOfTheVtlfmTests) {
    // The VTLFM tests run with their data files kept: what they write and
    // what VTLFM leaves.
    Scratch keep;
    const fs::path files = keep.Root() / "kept";
    fs::create_directories(files);
    // The VTLFM tests are a program of their own, told through the environment where to keep their
    // files. The quotes let the paths contain blanks, and the output is dropped because the status
    // is what counts here.
    const std::string command = "VTL_TEST_DATA_FILES='" + files.string() + "' '" + VTL_MAINT_TESTS +
                                "' --gtest_filter='Vtlfm*' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::set<std::string> seen;
    for (const auto& e : fs::directory_iterator(files)) {
        const std::string data = Slurp(e.path());
        // The insert comes first, so a file with an oversized menu is counted in `seen` although
        // it is not imported. Equal contents are tried once, however many tests left them.
        if (!seen.insert(data).second || HasMenuOverHundred(data)) continue;
        ExpectRoundTrip(
            data, e.path().filename().string() + " (" + std::to_string(data.size()) + " bytes)");
    }
    // Without this a filter that matches no test, or a variable the tests no longer heed, would
    // leave an empty folder and a test that passes without trying a file.
    EXPECT_GT(seen.size(), 20u) << "the VTLFM tests kept too few data files";
}

// A random record: names from a small pool (so that menus repeat, and
// sometimes more than 20 of them), the other fields often ordinary, often
// any bytes at all. A record `asBuilt` is one a pointer build leaves as it
// is: a name, fewer menus, no "OM".
std::string RandomRecord(std::mt19937& random, bool asBuilt) {
    // Gives 0 to n - 1. The slight unevenness of the remainder does not matter for choosing among
    // a few cases.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto anyBytes = [&](std::size_t width) {
        std::string s(width, ' ');
        for (char& c : s) c = static_cast<char>(pick(256));
        return s;
    };
    const auto ordinary = [&](std::size_t width, const std::string& text) {
        return test::Padded(text, width);
    };
    // The order matters: entry 0, the name of fifteen zero bytes, is out of reach of 1 + pick(7),
    // because a pointer build would rename such a record. The others are names that a text line
    // could mistake for a comment, a quote, a field separator or an escape, and one byte outside
    // ASCII.
    const std::string names[] = {
        std::string(15, '\0'), kNewItemName, "", "#hash", "\"q", "Caf\x82", "Tab\tin", "C:\\"};
    std::string menu;
    // Three in ten records take a special name, one in ten takes raw or zero bytes unless
    // `asBuilt`, and the rest are numbered menus. With `asBuilt` that makes at most 7 + 8 = 15
    // different names, below the 20 past which VTLFM flags OM; without it the 24 numbered names
    // alone can pass that limit.
    const int kind = pick(10);
    if (kind < 3)
        menu = ordinary(15, names[1 + pick(7)]);
    else if (kind < 4 && !asBuilt)
        menu = pick(2) ? anyBytes(15) : names[0];
    else
        menu = ordinary(15, "Menu" + std::to_string(pick(asBuilt ? 8 : 24)));
    // About one field in three is filled with arbitrary bytes, which the listing must quote to
    // bring back.
    const auto field = [&](std::size_t width, const std::string& text) {
        return pick(3) == 0 ? anyBytes(width) : ordinary(width, text);
    };
    // The last few are no levels the import accepts unquoted, so they come back only if the
    // listing quotes them.
    const std::string levels[] = {"10", "0", "100", "DEL", "", "1 0", "abc", "050"};
    // "OM" must stay last: pick(7) leaves it out for an `asBuilt` record, since the build takes
    // the flag off a menu among the first 20.
    const std::string cps[] = {"", "C", " P", "CP", "OI", "xy", "O", "OM"};
    // The widths add up to one record: 15 + 20 + 12 + 30 + 3 + 2 + 32 = 114 bytes.
    return menu + field(20, "Item " + std::to_string(pick(100))) + field(12, "PROG.EXE") +
           field(30, "C:\\DIR\\SUB") + field(3, levels[pick(8)]) +
           field(2, cps[pick(asBuilt ? 7 : 8)]) + field(32, "/x C:\\ \"a b\"");
}

TEST(VtlImportRoundTrip, RandomDataFiles) {
    // The fixed seed makes a failing file come up again on the next run of the same build.
    std::mt19937 random(20261225);
    int same = 0;
    for (int file = 0; file < 40; ++file) {
        std::string data;
        // From 0 to 59 records, so an empty file is possible and no menu can reach the 100 records
        // past which the import flags OI. The tail added below has 1 to 113 bytes, always short of
        // a whole record.
        const int records = static_cast<int>(random() % 60);
        for (int n = 0; n < records; ++n) data += RandomRecord(random, file % 2 == 0);
        // Sometimes a partial last record, which every rewrite keeps.
        if (random() % 4 == 0) data += std::string(random() % 113 + 1, '\x07');
        if (ExpectRoundTrip(data, "random file " + std::to_string(file))) ++same;
    }
    // The 20 files with an even number are made of `asBuilt` records and should come back
    // unchanged. Without this count the test could pass with each file rewritten by the build and
    // the byte for byte case never met.
    EXPECT_GE(same, 20) << "too few random files came back byte for byte";
}

TEST(VtlImportTest, MalformedTextsAreNamedByLineAndNothingIsWritten) {
    // `err` is the whole of standard error, so a case fails on a problem too many as well as on
    // one left out.
    struct Case {
        std::string text;
        std::string err;
    } cases[] = {
        {"Games\tA title much longer than twenty\tX.EXE\tC:\\G\t10\n",
         "menus.txt:1: the item name \"A title much longer than twenty\" is 31 characters, its "
         "place holds 20\n"},
        {"Games\tChess\tCHESS.EXE\tC:\\GAMES\\A\\LONG\\PATH\\BEYOND\\300\t10\n",
         "menus.txt:1: the path \"C:\\GAMES\\A\\LONG\\PATH\\BEYOND\\300\" is 31 characters, its "
         "place holds 30\n"},
        {"Games\tPrice \u20ac\tX.EXE\tC:\\G\t10\n",
         "menus.txt:1: character U+20AC \"\u20ac\" in the item name has no code page 437 code\n"},
        {"Games\tChess\tX.EXE\tC:\\G\t150\n",
         "menus.txt:1: level \"150\" is neither a number from 0 to 100 nor DEL\n"},
        {"Games\tChess\tX.EXE\tC:\\G\n",
         "menus.txt:1: level \"\" is neither a number from 0 to 100 nor DEL\n"},
        {"Games\tChess\tX.EXE\tC:\\G\tdel\n",
         "menus.txt:1: level \"del\" is neither a number from 0 to 100 nor DEL\n"},
        {"Games\tChess\tX.EXE\tC:\\G\t10\tX\n",
         "menus.txt:1: CP field \"X\" is none the editor writes (C or a blank, then P or a blank; "
         "or OI, OM)\n"},
        {"Games\tChess\tX.EXE\tC:\\G\t10\tcp\n",
         "menus.txt:1: CP field \"cp\" is none the editor writes (C or a blank, then P or a "
         "blank; or OI, OM)\n"},
        {"Games\tChess\tX.EXE\tC:\\G\t10\t\t-x\tmore\n",
         "menus.txt:1: an extra field \"more\" after the seventh (parameters)\n"},
        {"Games\tCh\x01ss\tX.EXE\tC:\\G\t10\n",
         "menus.txt:1: control character U+0001 in the item name: write it as \\x01 in a quoted "
         "field\n"},
        {"Games\tCh\xE9ss\tX.EXE\tC:\\G\t10\n", "menus.txt:1: the item name is not UTF-8 text\n"},
        {"Games\t\"Chess\tX.EXE\tC:\\G\t10\n",
         "menus.txt:1: the quoted item name has no closing quote\n"},
        {"Games\t\"Ch\\qss\"\tX.EXE\tC:\\G\t10\n",
         "menus.txt:1: \"\\q\" in the quoted item name is no escape (\\xHH for a byte, \\\\ for "
         "\\, \\\" for \")\n"},
        {"Games\t\"Chess\" 2\tX.EXE\tC:\\G\t10\n",
         "menus.txt:1: the quoted item name goes on after its closing quote\n"},
        {"\"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\"\tx\t"
         "\t\t10\n",
         "menus.txt:1: the menu name \"\"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
         "\\x00\\x00\\x00\\x00\\x00\"\" is 16 characters, its place holds 15\n"},
        // Every problem at once, line by line; comments and blank lines count.
        {"# menus\n\nGames\tChess\tX.EXE\tC:\\G\t10\nGames\tGo\tX.EXE\tC:\\G\t101\tZ\n"
         "Games\tOK\tX.EXE\tC:\\G\t10\nTools\tT\u20ac\tX.EXE\tC:\\G\t5\t\t\tx\n",
         "menus.txt:4: level \"101\" is neither a number from 0 to 100 nor DEL\n"
         "menus.txt:4: CP field \"Z\" is none the editor writes (C or a blank, then P or a "
         "blank; or OI, OM)\n"
         "menus.txt:6: character U+20AC \"\u20ac\" in the item name has no code page 437 code\n"
         "menus.txt:6: an extra field \"x\" after the seventh (parameters)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Scratch s;
        // The folder starts with a valid pair of files, so a write, a backup or a touched time
        // would show in the snapshot. Each case has a folder of its own and cannot inherit
        // anything from the one before.
        s.Write("MAINMENU.DAT", MenuRecords({{"Old", "Item", "X.EXE", "C:\\X", "10"}}));
        s.Write("MENUNME.FIL", PointerEntries({{"Old", "10"}}));
        const auto before = Snapshot(s.Drive());
        auto r = Import(s, c.text);
        EXPECT_EQ(r.status, 1);
        // The file as the user named it.
        std::string err = r.err;
        // Import names the file by its full path, which differs from run to run. With the root cut
        // out, the messages begin with "menus.txt:" as the cases expect.
        const std::string root = s.Root().string() + "/";
        for (std::size_t at; (at = err.find(root)) != std::string::npos;)
            err.erase(at, root.size());
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Snapshot(s.Drive()), before) << "the folder changed";
        // The dry run refuses the same text with the same status, and lists no changes for the
        // lines that were good.
        r = Import(s, c.text, {"--dry-run"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
    }
}

// Quoting lifts the checks on a field's meaning: "abc" as a level and "xy" as CP field are taken
// here, while the same words unquoted are refused as problems.
TEST(VtlImportTest, QuotedFieldsAreTakenAsWrittenAndAnEditorsTextIsRead) {
    Scratch s;
    // From standard input, as an editor may save it: a byte order mark, CR
    // LF, comments, blank lines, trailing blanks and tabs stripped, a line
    // without its last fields.
    const std::string text =
        "\xEF\xBB\xBF# the menus\r\n"
        "\r\n"
        "Games\tChess\tCHESS.EXE\tC:\\GAMES\t10\t\t/x C:\\  \r\n"
        "Games\tGr\u00fcn\tGREEN.EXE\tC:\\GAMES\t5\tCP\r\n"
        "\"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\"\tNew\t\t"
        "\t\"abc\"\t\"xy\"\t\"\\\"q\\\" C:\\\\ \\x7F\"\n"
        "Games\tLast\tLAST.EXE\tC:\\GAMES\t100";
    Spit(s.Root() / "menus.txt", text);
    RunOptions o;
    // The file becomes the program's standard input, and the argument "-" tells the import to read
    // from there.
    o.input = s.Root() / "menus.txt";
    const auto r = RunProgram(s, "vtlimport", {"-"}, o);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string zero = MenuRecords({{"", "New", "", "", "abc", "xy", "\"q\" C:\\ \x7F"}});
    // The record is built with a blank menu and then given the name. The replacement has to be 15
    // bytes itself, or the record would no longer be 114 bytes long and those after it would
    // shift.
    zero.replace(0, 15, kNewItemName);  // named by the pointer build
    // The blanks after "/x C:\" are gone, the UTF-8 u with diaeresis has become byte 81 of code
    // page 437, fields left out at the end of a line are blank, and the last line counts without a
    // line end.
    EXPECT_EQ(s.Read("MAINMENU.DAT"),
              MenuRecords({{"Games", "Chess", "CHESS.EXE", "C:\\GAMES", "10", "", "/x C:\\"},
                           {"Games", "Gr\x81n", "GREEN.EXE", "C:\\GAMES", "5", "CP", ""}}) +
                  zero + MenuRecords({{"Games", "Last", "LAST.EXE", "C:\\GAMES", "100"}}));
    // Games carries 5, the lowest of its levels 10, 5 and 100. The menu named by the pointer build
    // gets no entry.
    EXPECT_EQ(s.Read("MENUNME.FIL"), PointerEntries({{"Games", "5"}}));
    // The folder held no menu files before, so there is nothing to keep as a backup.
    EXPECT_FALSE(s.Exists("MAINMENU.BAK"));
    EXPECT_FALSE(s.Exists("MENUNME.BAK"));

    // Problems in standard input are named as such.
    Spit(s.Root() / "menus.txt", "Games\tChess\tX\tC:\t999\n");
    const auto bad = RunProgram(s, "vtlimport", {"-"}, o);
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "<stdin>:1: level \"999\" is neither a number from 0 to 100 nor DEL\n");
}

TEST(VtlImportTest, TheFilesBeforeBecomeTheBackupsAndAnUnchangedFileIsLeftAlone) {
    Scratch s;
    const std::string oldData = MenuRecords({{"Games", "Chess", "CHESS.EXE", "C:\\G", "10"}});
    const std::string oldPointer = PointerEntries({{"Games", "10"}});
    s.Write("MAINMENU.DAT", oldData);
    s.Write("MENUNME.FIL", oldPointer);
    // This must give way to the data file of before the import, which is checked below by its
    // contents.
    s.Write("MAINMENU.BAK", "older backup");
    // The first line repeats the record already there and the second adds a menu, so both the data
    // file and the pointer file have to change.
    const std::string text = "Games\tChess\tCHESS.EXE\tC:\\G\t10\nTools\tEdit\tE.EXE\tC:\\T\t20\n";
    auto r = Import(s, text);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string newData = MenuRecords({{"Games", "Chess", "CHESS.EXE", "C:\\G", "10"},
                                             {"Tools", "Edit", "E.EXE", "C:\\T", "20"}});
    EXPECT_EQ(s.Read("MAINMENU.DAT"), newData);
    EXPECT_EQ(s.Read("MAINMENU.BAK"), oldData);
    EXPECT_EQ(s.Read("MENUNME.FIL"), PointerEntries({{"Games", "10"}, {"Tools", "20"}}));
    EXPECT_EQ(s.Read("MENUNME.BAK"), oldPointer);

    // The same text again: nothing to write, the backups stay.
    const auto before = Snapshot(s.Drive());
    r = Import(s, text);
    EXPECT_EQ(r.status, 0) << r.err;
    // The snapshot holds times as well as bytes, so rewriting a file with its own contents would
    // fail here too.
    EXPECT_EQ(Snapshot(s.Drive()), before);

    // Into a folder without menu files: an older backup cannot pose as the
    // file before.
    Scratch fresh;
    fresh.Write("MAINMENU.BAK", "older backup");
    fresh.Write("MENUNME.BAK", "older backup");
    r = Import(fresh, text);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fresh.Read("MAINMENU.DAT"), newData);
    EXPECT_FALSE(fresh.Exists("MAINMENU.BAK"));
    EXPECT_FALSE(fresh.Exists("MENUNME.BAK"));
}

TEST(VtlImportTest, MenusOverTheLimitsAreFlaggedAsVtlfmFlagsThem) {
    std::string text;
    // Three items past the limit of 100, and then 21 more menus after Big, which makes 22 in all
    // and two past the limit of 20.
    for (int n = 1; n <= 103; ++n)
        text += "Big\tItem " + std::to_string(n) + "\tX.EXE\tC:\\X\t10\n";
    for (int m = 1; m <= 21; ++m) text += "Menu" + std::to_string(m) + "\tOne\tX.EXE\tC:\\X\t10\n";
    Scratch s;
    const auto r = Import(s, text);
    ASSERT_EQ(r.status, 0) << r.err;
    // Passing a limit is told on standard error but is no problem of the text: the status stays 0
    // and all records are written.
    EXPECT_EQ(r.err,
              "vtlimport: menu \"Big\" has 103 items: those past the 100th are flagged OI, as "
              "VTLFM flags them\n"
              "vtlimport: more than 20 menus: the items of those past the 20th are flagged OM, as "
              "VTLFM flags them\n");
    const std::string data = s.Read("MAINMENU.DAT");
    ASSERT_EQ(data.size(), (103u + 21u) * 114);
    // Counted from 1, Big has records 1 to 103 and Menu m has record 103 + m. So 101 to 103 carry
    // OI, and 123 and 124, the records of Menu20 and Menu21, carry OM.
    for (std::size_t n = 1; n <= 124; ++n) {
        const std::string cp = data.substr((n - 1) * 114 + menu_record::kCp.offset, 2);
        // Big is the first menu, Menu1 to Menu19 the 2nd to 20th.
        const char* expected = n > 100 && n <= 103 ? "OI" : n >= 124 - 1 ? "OM" : "  ";
        EXPECT_EQ(cp, expected) << "record " << n;
    }
    // 1008 bytes, although the text names 22 menus.
    EXPECT_EQ(s.Read("MENUNME.FIL").size(), 21u * 48);
}

TEST(VtlImportTest, TheDryRunTellsWhatWouldChangeAndChangesNothing) {
    Scratch s;
    // Each record stands for one kind of change: Chess gets another level, Pong is missing from
    // the text, Gone stays, and Edit carries an OM flag that a third menu should not have. The
    // pointer file lacks Tools, so its entry is reported as added.
    s.Write("MAINMENU.DAT", MenuRecords({{"Games", "Chess", "CHESS.EXE", "C:\\GAMES", "10"},
                                         {"Games", "Pong", "PONG.EXE", "C:\\GAMES", "20"},
                                         {"Old", "Gone", "GONE.EXE", "C:\\OLD", "30"},
                                         {"Tools", "Edit", "EDIT.EXE", "C:\\TOOLS", "40", "OM"}}));
    s.Write("MENUNME.FIL", PointerEntries({{"Games", "10"}, {"Old", "30"}}));
    const std::string text =
        "Games\tChess\tCHESS.EXE\tC:\\GAMES\t5\tC\n"
        "Old\tGone\tGONE.EXE\tC:\\OLD\t30\n"
        "Tools\tEdit\tEDIT.EXE\tC:\\TOOLS\t40\tOM\n"
        "# a record that was never filled\n"
        "\"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\"\tFound\t"
        "F.EXE\tC:\\F\t10\n"
        "New\tFirst\tFIRST.EXE\tC:\\NEW\t50\n";
    const auto before = Snapshot(s.Drive());
    const auto r = Import(s, text, {"--dry-run"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string out = r.out;
    // Messages name both the text file and the menu files, so each occurrence of the root has to
    // go, not just the first.
    const std::string root = s.Root().string() + "/";
    for (std::size_t at; (at = out.find(root)) != std::string::npos;) out.erase(at, root.size());
    EXPECT_EQ(
        out,
        "menus.txt:1: record 1 changed: level \"10\" becomes \"5\"; CP field \"\" becomes "
        "\"C\"\n"
        "MAINMENU.DAT:2: record removed: menu \"Games\", item \"Pong\"\n"
        "menus.txt:5: record 4 added: menu \"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
        "\\x00\\x00\\x00\\x00\\x00\", item \"Found\"\n"
        "menus.txt:6: record 5 added: menu \"New\", item \"First\"\n"
        "menus.txt:3: record 3: its OM flag goes: menu \"Tools\" is among the first 20\n"
        "menus.txt:5: record 4: the pointer build gives the record without a menu name the "
        "name \"NEW\u2588ITEM\"\n"
        "menu \"NEW\u2588ITEM\" added\n"
        "menu \"New\" added\n"
        "MENUNME.FIL: menu \"Games\": level \"10\" becomes \"5\"\n"
        "MENUNME.FIL: menu \"New\" added, level \"50\"\n"
        "MENUNME.FIL: menu \"Tools\" added, level \"40\"\n"
        "dry run, nothing changed: MAINMENU.DAT would hold 5 records (4 now)\n");
    EXPECT_EQ(Snapshot(s.Drive()), before) << "the dry run changed the folder";

    // The listing of a folder as VTLFM leaves it has nothing to change.
    ASSERT_EQ(Import(s, text).status, 0);
    // The listing is taken from the file as imported and not from `text`, which still has the OM
    // flag and the zero name that the pointer build replaced.
    const auto same = Import(s, Listing(s.Read("MAINMENU.DAT")), {"--dry-run"});
    EXPECT_EQ(same.out, "nothing to change: MAINMENU.DAT and MENUNME.FIL stay as they are\n");
}

TEST(VtlImportTest, AnEditorAtWorkInTheFolderKeepsTheImportOut) {
    Scratch s;
    s.Write("MAINMENU.DAT", MenuRecords({{"Games", "Chess", "CHESS.EXE", "C:\\GAMES", "10"}}));
    s.Write("MENUNME.FIL", PointerEntries({{"Games", "10"}}));
    s.Write("PASS.IT", "");
    test::TerminalKind kind;
    kind.directory = s.Drive().string();
    // Drive C: of the editor is the folder the import works on; otherwise the two would not meet.
    kind.settings = {{"VTL_DRIVE_C", s.Drive().string()}};
    test::PtyProgram editor({test::ProgramPath("vtledit").string()}, s, kind);
    if (!editor.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    // The dry run takes no hold; it says when the folder is held.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Declared outside the loop because the loop's condition and the check after it read the last
    // run.
    test::RunResult dry;
    do {
        // The editor starts on its own time, so its hold is polled for, every 50 milliseconds plus
        // the time of a dry run. Past the deadline the loop ends and the check below fails with
        // what both programs printed.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        dry = Import(s, "Games\tGo\tGO.EXE\tC:\\GAMES\t10\n", {"--dry-run"});
    } while (dry.out.find("held by") == std::string::npos &&
             std::chrono::steady_clock::now() < deadline);
    // The process number ties the hold to this editor and not to some other holder.
    ASSERT_NE(dry.out.find("the folder is held by process " + std::to_string(editor.Pid())),
              std::string::npos)
        << dry.out << editor.Output();

    // Taken once the hold is known to be in place, so what the editor writes while starting is
    // already in it and cannot be blamed on the import.
    const auto before = Snapshot(s.Drive());
    // The text is a good one, so the hold is the reason for the refusal.
    const auto r = Import(s, "Games\tGo\tGO.EXE\tC:\\GAMES\t10\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.err.find("vtlimport: the folder is held by process " + std::to_string(editor.Pid())),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
    EXPECT_EQ(Snapshot(s.Drive()), before);
}

// A command's standard output, and its status.
std::pair<std::string, int> Shell(const std::string& command) {
    std::FILE* p = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, got);
    // The pipe is read to its end before pclose waits for the command, which could otherwise block
    // on a full pipe. The number is a wait status and not an exit code (exit 2 comes as 512 on
    // Linux), so compare it with 0 alone.
    return {out, pclose(p)};
}

TEST(VtlImportTest, GitShowsTheDataFileAsTextThroughTheListing) {
    // Where git is missing the shell itself fails with a status other than 0, which skips the
    // test.
    if (Shell("git --version").second != 0) GTEST_SKIP() << "no git";
    Scratch s;
    const fs::path repo = s.Drive();
    // Each command starts in a new shell and has to change into the folder again. The settings of
    // the machine and the user are shut out, so a diff tool or colours configured there cannot
    // alter the output; a commit then needs the name and address given here.
    const std::string git = "cd '" + repo.string() +
                            "' && GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 git "
                            "-c user.name=t -c user.email=t@t ";
    s.Write("MAINMENU.DAT", MenuRecords({{"Games", "Chess", "CHESS.EXE", "C:\\GAMES", "10"},
                                         {"Games", "Go", "GO.EXE", "C:\\GAMES", "20"}}));
    // The README's recipe.
    s.Write(".gitattributes", "MAINMENU.DAT diff=vtlmenu\n");
    // The attribute names the driver, but its command has to be set in the repository's own
    // configuration. Git adds a file name behind that command, so --list stands in front of it.
    // The commit comes before the import to give the diff its old side.
    ASSERT_EQ(Shell(git + "init -q && " + git + "config diff.vtlmenu.textconv '" +
                    test::ProgramPath("vtlcheck").string() + " --list' && " + git +
                    "add MAINMENU.DAT .gitattributes && " + git + "commit -qm menus")
                  .second,
              0);
    // A round trip through an editor: the listing changed and read back.
    const auto r = Import(s,
                          "Games\tChess\tCHESS.EXE\tC:\\GAMES\t10\n"
                          "Games\tGo 2\tGO.EXE\tC:\\GAMES\t20\tC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto [diff, status] = Shell(git + "diff MAINMENU.DAT");
    // git diff returns 0 even when there are differences, unless asked for an exit code.
    EXPECT_EQ(status, 0);
    // The listing writes all seven fields, so a line ends in tabs where the CP field and the
    // parameters are empty. The first character of each line is the diff's own mark: a blank for
    // kept, minus for old, plus for new.
    EXPECT_NE(diff.find(" Games\tChess\tCHESS.EXE\tC:\\GAMES\t10\t\t\n"
                        "-Games\tGo\tGO.EXE\tC:\\GAMES\t20\t\t\n"
                        "+Games\tGo 2\tGO.EXE\tC:\\GAMES\t20\tC\t\n"),
              std::string::npos)
        << diff;
}

TEST(VtlImportTest, TakesItsWordsAsLinuxProgramsDo) {
    struct UseCase {
        std::vector<std::string> args;
        int status;
        std::string out, err;  // the start of standard output, a part of standard error
    } cases[] = {
        {{"--help"}, 0, "Usage: vtlimport [--dry-run] [FOLDER] FILE\n", ""},
        {{"--version"}, 0, "vtlimport (Vantrel menu utilities) ", ""},
        {{}, 2, "", "vtlimport: no FILE to import"},
        {{"--frobnicate", "x"}, 2, "", "unrecognized option '--frobnicate'"},
        {{"a", "b", "c"}, 2, "", "one folder and one file"},
        {{"nowhere.txt"}, 2, "", "nowhere.txt: No such file or directory"},
        {{"NOWHERE", "menus.txt"}, 2, "", "NOWHERE: No such file or directory"},
    };
    Scratch s;
    // The text exists and is good, so in the last case the missing folder is what the program
    // refuses.
    s.Write("menus.txt", "Games\tChess\tX.EXE\tC:\\G\t10\n");
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        const auto run = RunProgram(s, "vtlimport", c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        // Searching for an empty string succeeds in any text, so the check above says nothing
        // here; a case without an expected message needs standard error to be empty.
        if (c.err.empty()) {
            EXPECT_EQ(run.err, "");
        }
    }
    // Checked once after all cases, as they share the folder: none of them may have imported
    // anything.
    EXPECT_FALSE(s.Exists("MAINMENU.DAT"));
}

}  // namespace
}  // namespace vtl
