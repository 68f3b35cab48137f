// DOS programs of a menu run inside the real DOSBox, headless: SDL's dummy
// drivers, HOME in the scratch folder (DOSBox writes its own configuration
// there). The programs are made here: a .COM of a few bytes that writes its
// command tail to TAIL.TXT in its folder, and batch files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/dos/dosbox_names.h"
#include "common/dos/drives.h"
#include "tests/support/menu_files.h"
#include "tests/support/program_run.h"

namespace vtl {
namespace {

namespace fs = std::filesystem;
using test::MenuRecords;
using test::PointerEntries;
using test::RunProgram;
using test::Scratch;
using test::ScreenText;

// org 100h: create TAIL.TXT (int 21h, 3Ch), write the command tail of the
// PSP (length at 80h, text from 81h) into it (40h), close it (3Eh), end
// (4C00h).
const std::string kTailCom(
    "\xB4\x3C"          // mov ah, 3Ch
    "\x31\xC9"          // xor cx, cx
    "\xBA\x23\x01"      // mov dx, name
    "\xCD\x21"          // int 21h
    "\x72\x13"          // jc end
    "\x89\xC3"          // mov bx, ax
    "\xB4\x40"          // mov ah, 40h
    "\x30\xED"          // xor ch, ch
    "\x8A\x0E\x80\x00"  // mov cl, [80h]
    "\xBA\x81\x00"      // mov dx, 81h
    "\xCD\x21"          // int 21h
    "\xB4\x3E"          // mov ah, 3Eh
    "\xCD\x21"          // int 21h
    "\xB8\x00\x4C"      // end: mov ax, 4C00h
    "\xCD\x21"          // int 21h
    "TAIL.TXT\0",       // name
    44);

// The batch file: its parameters to C:\BAT.TXT, what DOSBox shows of D:
// (a floppy tells its free space) and a write to E: (a CD-ROM takes none).
const std::string kGoBat =
    "@echo off\r\n"
    "echo %1,%2>C:\\BAT.TXT\r\n"
    "dir D:\\ > C:\\DIRD.TXT\r\n"
    "echo x > E:\\W.TXT\r\n";

class DosboxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(access("/usr/bin/dosbox", X_OK), 0) << "scripts/setup installs dosbox";
        const std::string root = scratch_.Root().string();
        conf_ = scratch_.Root() / "home/.dosbox/dosbox-0.74.conf";
        fs::create_directories(conf_.parent_path());
        fs::create_directories(scratch_.Root() / "dos games/TOOLS");
        fs::create_directories(scratch_.Root() / "disc");
        // The user's own [autoexec] starts with the mounts and ends in a
        // command that must not run when an item starts.
        std::ofstream(conf_) << "[sdl]\nfullscreen=false\n[autoexec]\n"
                             << "mount c \"" << root << "/c\"\n"
                             << "mount d \"" << root << "/dos games\" -t floppy\n"
                             << "mount e " << root << "/disc -t cdrom\n"
                             << "echo autoexec>C:\\RAN.TXT\n";
        Put("TOOLS/TAIL.COM", kTailCom);
        Put("TOOLS/GO.BAT", kGoBat);
        scratch_.Write("MENUNME.FIL", PointerEntries({{"M", "0  "}}));
    }

    void Put(const std::string& relative, const std::string& bytes) {
        std::ofstream(scratch_.Root() / "dos games" / relative, std::ios::binary) << bytes;
    }
    std::string Got(const std::string& relative) {
        std::ifstream in(scratch_.Root() / "dos games" / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test::RunResult Run(const std::vector<test::MenuItem>& items, const std::string& keys,
                        std::vector<std::pair<std::string, std::string>> env = {},
                        std::vector<std::string> unset = {}) {
        scratch_.Write("MAINMENU.DAT", MenuRecords(items));
        test::RunOptions options;
        options.keys = keys;
        options.timeoutSeconds = 60;
        options.unset = {"VTL_DRIVE_C", "XDG_STATE_HOME"};
        options.env = {{"HOME", (scratch_.Root() / "home").string()},
                       {"SDL_VIDEODRIVER", "dummy"},
                       {"SDL_AUDIODRIVER", "dummy"},
                       {"VTL_DOSBOX_CONF", conf_.string()}};
        for (auto& e : env) {
            std::erase(options.unset, e.first);
            options.env.push_back(std::move(e));
        }
        for (auto& u : unset) options.unset.push_back(std::move(u));
        return RunProgram(scratch_, "vtlmenu", {}, options);
    }

    Scratch scratch_;
    fs::path conf_;
};

std::string At(const test::RunResult& run, int row, int column, int length) {
    return ScreenText(run.video, 0, row, column, length);
}

TEST_F(DosboxTest, DosProgramsRunInDosboxWithTheirParametersAsTypedThere) {
    // The record's parameters and those typed at "C", as they stand.
    // VTL_DOSBOX as a host path from the start directory, C:.
    fs::create_directories(scratch_.Path("bin"));
    fs::create_symlink("/usr/bin/dosbox", scratch_.Path("bin/dosbox"));
    auto run = Run({{"M", "Tail", "TAIL.COM", "D:\\TOOLS", "0  ", "C ", "one \"two  three\""}},
                   "aatyped<Enter>", {{"VTL_DOSBOX", "bin/dosbox"}});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(Got("TOOLS/TAIL.TXT"), " one \"two  three\" typed");
    // The menu is back when DOSBox has ended.
    EXPECT_EQ(At(run, 5, 9, 4), "Tail") << test::ScreenDump(run.video, 0);

    // A batch file named without its extension, as DOS finds it; the drives
    // keep the options of their mount lines; "P" waits afterwards.
    run = Run({{"M", "Batch", "GO", "D:\\TOOLS", "0  ", " P", "first second"}}, "aa");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(scratch_.Read("BAT.TXT"), "first,second\r\n");
    EXPECT_NE(scratch_.Read("DIRD.TXT").find("1,474,560 Bytes free"), std::string::npos)
        << scratch_.Read("DIRD.TXT");
    EXPECT_FALSE(fs::exists(scratch_.Root() / "disc/W.TXT"));
    EXPECT_EQ(At(run, 25, 1, 35), "Press any key to return to the menu")
        << test::ScreenDump(run.video, 0);
    // The user's [autoexec] ran at no start.
    EXPECT_FALSE(scratch_.Exists("RAN.TXT"));

    // Without VTL_BASIC a .BAS runs in DOSBox under the DOS interpreter.
    Put("TOOLS/DOSBASIC.COM", kTailCom);
    Put("TOOLS/GAME.BAS", "10 PRINT 1\r\n");
    fs::remove(scratch_.Root() / "dos games/TOOLS/TAIL.TXT");
    run = Run({{"M", "Game", "GAME.BAS", "D:\\TOOLS", "0  ", "  ", "-q"}}, "aa",
              {{"VTL_DOS_BASIC", "DOSBASIC"}});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(Got("TOOLS/TAIL.TXT"), " GAME.BAS -q");

    // A host script runs on the host, whatever its name says.
    Put("TOOLS/HOST.BAT", "#!/bin/sh\nprintf '%s' \"$1\" > HOST.TXT\n");
    fs::permissions(scratch_.Root() / "dos games/TOOLS/HOST.BAT", fs::perms::owner_all);
    run = Run({{"M", "Host", "HOST.BAT", "D:\\TOOLS", "0  ", "  ", "word"}}, "aa",
              {{"VTL_DOSBOX", "/nowhere/dosbox"}});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(Got("TOOLS/HOST.TXT"), "word");
}

// A program and folder with long names: the record holds the names the
// suite's lookup gives them under either naming rule, DOSBox gets the names
// it shows for the same host entries.
TEST_F(DosboxTest, AProgramIsTypedByTheNameDosboxGivesIt) {
    const fs::path drive = scratch_.Root() / "dos games";
    const fs::path folder = drive / "Commander Keen";
    fs::create_directories(folder);
    std::ofstream(folder / "zeta tool.com", std::ios::binary) << kTailCom;
    std::ofstream(drive / "Commander Kite", std::ios::binary) << "";
    struct Case {
        std::string rule, path, file;
    } cases[] = {
        {"stable", "D:\\" + dos::DosName(drive, "Commander Keen"),
         dos::DosName(folder, "zeta tool.com")},
        // The default beside a DOSBox configuration.
        {"", "D:" + dos::DosboxPath(drive, folder).value_or("?"),
         dos::DosboxPath(folder, folder / "zeta tool.com").value_or("?").substr(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule + " " + c.path + " " + c.file);
        fs::remove(folder / "TAIL.TXT");
        std::vector<std::pair<std::string, std::string>> env;
        if (!c.rule.empty()) env.push_back({"VTL_NAMES", c.rule});
        auto run = Run({{"M", "Zeta", c.file, c.path, "0  ", "  ", "/x"}}, "aa", env);
        EXPECT_EQ(run.status, 3) << run.err;
        std::ifstream in(folder / "TAIL.TXT", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                  " /x")
            << test::ScreenDump(run.video, 0);
    }
}

// A drive DOSBox has as a disk image is none of the suite's: an item there
// says so, naming the configuration's line.
TEST_F(DosboxTest, AnItemOnADiskImageNamesTheLine) {
    std::ofstream(conf_, std::ios::app) << "imgmount f /images/games.iso -t iso\n";
    auto run = Run({{"M", "Disc", "SETUP.EXE", "F:\\", "0  ", "  ", ""}}, "aa");
    EXPECT_EQ(run.status, 3) << run.err;
    std::string screen = test::ScreenDump(run.video, 0);
    EXPECT_EQ(At(run, 1, 1, 13), "Invalid drive") << screen;
    std::string why = conf_.string() + ":8: imgmount f /images/games.iso -t iso: a disk image";
    EXPECT_EQ(At(run, 2, 1, static_cast<int>(why.size())), why) << screen;
}

// DOSBox speaks to a log of the user's, never over the suite's screen: its
// banner and log lines go to dosbox.log under XDG_STATE_HOME (else
// ~/.local/state), and a DOSBox that could not run the program says where.
// Only a DOSBox whose window SDL draws in the terminal keeps it as its
// standard output.
TEST_F(DosboxTest, DosboxWritesOnlyToItsLog) {
    const std::string root = scratch_.Root().string();
    const fs::path fake = scratch_.Root() / "bin/dosbox";
    fs::create_directories(fake.parent_path());
    std::ofstream(fake) << "#!/bin/sh\necho fake out\necho fake err >&2\nexit 3\n";
    fs::permissions(fake, fs::perms::owner_all);
    const std::string home = root + "/home/.local/state/vantrel/dosbox.log";
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> env;
        std::string log, logged, why;  // why: "" when DOSBox ran the program
        std::string out = "";          // what reaches the terminal
    } cases[] = {
        {"runs the program", {}, home, "DOSBox version", ""},
        {"has no video device",
         {{"SDL_VIDEODRIVER", "nowhere"}},
         home,
         "Exit to error: Can't init SDL",
         "Can't init SDL No available video device"},
        {"ends with a status",
         {{"VTL_DOSBOX", fake.string()}, {"XDG_STATE_HOME", root + "/state"}},
         root + "/state/vantrel/dosbox.log",
         "fake out\nfake err\n",
         "it ended with status 3"},
        {"draws in the terminal",
         {{"VTL_DOSBOX", fake.string()}, {"SDL_VIDEODRIVER", "caca"}},
         home,
         "fake err\n",
         "it ended with status 3",
         "fake out\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(scratch_.Root() / "dos games/TOOLS/TAIL.TXT");
        auto run = Run({{"M", "Tail", "TAIL.COM", "D:\\TOOLS", "0  ", "  ", "x"}}, "aa", c.env);
        EXPECT_EQ(run.status, 3) << run.err;
        // The menu's own words alone: the end of its key script.
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "vtlmenu: the key script is used up (VTL_KEYS)\n");
        std::ifstream in(c.log, std::ios::binary);
        std::string logged{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        EXPECT_EQ(fs::status(c.log).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        std::string screen = test::ScreenDump(run.video, 0);
        if (c.why.empty()) {
            EXPECT_EQ(Got("TOOLS/TAIL.TXT"), " x");
            EXPECT_EQ(At(run, 5, 9, 4), "Tail") << screen;
            continue;
        }
        const std::string lines[] = {"DOSBox could not run TAIL.COM:", c.why,
                                     "What DOSBox said is in " + c.log};
        for (int row = 1; row <= 3; ++row) {
            const std::string& line = lines[row - 1];
            EXPECT_EQ(At(run, row, 1, static_cast<int>(line.size())), line) << screen;
        }
        EXPECT_EQ(At(run, 25, 1, 35), "Press any key to return to the menu") << screen;
    }
}

// What keeps DOSBox from starting is said before it starts, naming the
// program and what is missing, and waits for a key.
TEST_F(DosboxTest, AProgramThatCannotStartSaysWhatIsMissing) {
    Put("TOOLS/GAME.BAS", "10 PRINT 1\r\n");
    const std::string root = scratch_.Root().string();
    // A name DOSBox shows but refuses to open.
    Put("TOOLS/[x].com", kTailCom);
    const std::string bracketed = dos::DosName(scratch_.Root() / "dos games/TOOLS", "[x].com");
    // A DOS program on PATH, outside every drive.
    fs::create_directories(scratch_.Root() / "bin");
    std::ofstream(scratch_.Root() / "bin/outside.com", std::ios::binary) << kTailCom;
    fs::permissions(scratch_.Root() / "bin/outside.com", fs::perms::owner_all);
    struct Case {
        std::string name;
        test::MenuItem item;
        std::vector<std::pair<std::string, std::string>> env;
        std::vector<std::string> unset;
        std::string missing;
    } cases[] = {
        {"no DOSBox at the setting's path",
         {"M", "Tail", "TAIL.COM", "D:\\TOOLS", "0  ", "  ", ""},
         {{"VTL_DOSBOX", root + "/nowhere/dosbox"}},
         {},
         "DOSBox (VTL_DOSBOX=" + root + "/nowhere/dosbox) is not there"},
        {"no DOSBox on PATH",
         {"M", "Tail", "TAIL", "D:\\TOOLS", "0  ", "  ", ""},
         {{"PATH", root + "/nowhere"}},
         {},
         "DOSBox (VTL_DOSBOX=dosbox) is not there"},
        {"no display",
         {"M", "Batch", "GO.BAT", "D:\\TOOLS", "0  ", "  ", ""},
         {},
         {"SDL_VIDEODRIVER", "DISPLAY"},
         "DOSBox needs a display, and DISPLAY is not set"},
        {"no DOS BASIC",
         {"M", "Game", "GAME.BAS", "D:\\TOOLS", "0  ", "  ", ""},
         {},
         {},
         "the DOS BASIC interpreter GWBASIC (VTL_DOS_BASIC) is not in D:\\TOOLS"},
        {"a name DOSBox cannot open",
         {"M", "Odd", bracketed, "D:\\TOOLS", "0  ", "  ", ""},
         {{"VTL_NAMES", "stable"}},
         {},
         "DOSBox cannot open D:\\TOOLS\\[X].COM: it refuses the name [X].COM"},
        {"on no drive",
         {"M", "Outside", "OUTSIDE", "D:\\TOOLS", "0  ", "  ", ""},
         {{"PATH", root + "/bin:" + test::TestPath()}},
         {},
         root + "/bin/outside.com is on no drive DOSBox mounts"},
        {"on Z:, without a configuration",
         {"M", "Tail", "TAIL.COM", "Z:\\TOOLS", "0  ", "  ", ""},
         {{"VTL_DOSBOX_CONF", ""},
          {"VTL_DRIVE_C", scratch_.Drive().string()},
          {"VTL_DRIVE_Z", root + "/dos games"}},
         {},
         "its drive Z: is DOSBox's own, where no folder can be mounted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == "no display" && access("/dev/fb0", W_OK) == 0) continue;
        auto run = Run({c.item}, "aa", c.env, c.unset);
        EXPECT_EQ(run.status, 3) << run.err;
        std::string screen = test::ScreenDump(run.video, 0);
        std::string first = "Cannot start " + std::string(c.item.file) + ":";
        EXPECT_EQ(At(run, 1, 1, static_cast<int>(first.size())), first) << screen;
        EXPECT_EQ(At(run, 2, 1, static_cast<int>(c.missing.size())), c.missing) << screen;
        EXPECT_EQ(At(run, 25, 1, 35), "Press any key to return to the menu") << screen;
        EXPECT_FALSE(fs::exists(scratch_.Root() / "dos games/TOOLS/TAIL.TXT"));
    }
}

// A host entry named like another's alias, read before it, takes that name
// too, and DOSBox's search reaches only one of the two: an item whose folder
// or program is the other one is refused before DOSBox starts, saying which
// entry DOSBox would reach instead; the one it reaches starts.
TEST_F(DosboxTest, AProgramDosboxWouldNotReachByItsNameIsNotStarted) {
    const fs::path drive = scratch_.Root() / "dos games";
    const fs::path tools = drive / "TOOLS";
    // Pairs like "tla long.com" and "tlalon~1.com", each with its own alias
    // prefix; the host's read order decides which pairs share a name.
    for (char c = 'a'; c <= 'z'; ++c) {
        const std::string p = std::string("tl") + c;
        Put("TOOLS/" + p + " long.com", kTailCom);
        Put("TOOLS/" + p + "lon~1.com", kTailCom);
        for (const std::string& folder : {p + " long", p + "lon~1"}) {
            fs::create_directories(drive / folder);
            Put(folder + "/TAIL.COM", kTailCom);
        }
    }
    // The first pair of `folder` whose alias-like name is read first.
    auto sharedPair = [](const fs::path& folder, const std::string& ending) {
        std::vector<std::string> order;
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            order.push_back(e.path().filename().string());
        for (char c = 'a'; c <= 'z'; ++c) {
            const std::string p = std::string("tl") + c;
            auto literal = std::find(order.begin(), order.end(), p + "lon~1" + ending);
            auto spaced = std::find(order.begin(), order.end(), p + " long" + ending);
            if (literal < spaced)
                return std::array<std::string, 2>{p + " long" + ending, p + "lon~1" + ending};
        }
        return std::array<std::string, 2>{};
    };
    // DOSBox starts only for the entry it reaches: this one says so.
    const fs::path started = scratch_.Root() / "dosbox started";
    const fs::path standIn = scratch_.Root() / "bin/dosbox";
    fs::create_directories(standIn.parent_path());
    std::ofstream(standIn) << "#!/bin/sh\ntouch '" << started.string() << "'\nexit 1\n";
    fs::permissions(standIn, fs::perms::owner_all);
    struct Case {
        std::string name;
        fs::path folder;
        std::string ending;
        bool isFolder;
    } cases[] = {{"the program", tools, ".com", false}, {"its folder", drive, "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<std::string, 2> pair = sharedPair(c.folder, c.ending);
        ASSERT_FALSE(pair[0].empty()) << "no alias-like name read before its twin";
        int refused = 0;
        for (int i = 0; i < 2; ++i) {
            const std::string dosName = dos::DosName(c.folder, pair[i]);
            test::MenuItem item =
                c.isFolder
                    ? test::MenuItem{"M", "Tail", "TAIL.COM", "D:\\" + dosName, "0  ", "  ", ""}
                    : test::MenuItem{"M", "Twin", dosName, "D:\\TOOLS", "0  ", "  ", ""};
            fs::remove(started);
            auto run =
                Run({item}, "aa", {{"VTL_NAMES", "stable"}, {"VTL_DOSBOX", standIn.string()}});
            std::string screen = test::ScreenDump(run.video, 0);
            const std::string first = "Cannot start " + std::string(item.file) + ":";
            if (At(run, 1, 1, static_cast<int>(first.size())) != first) {
                EXPECT_TRUE(fs::exists(started)) << screen;
                continue;
            }
            ++refused;
            // The name both hold: the alias-like one in capitals.
            std::string upper = pair[1];
            for (char& ch : upper)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            const std::string missing =
                "DOSBox reaches " + pair[1 - i] + " by the name " + upper + ", not " + pair[i];
            EXPECT_EQ(At(run, 2, 1, static_cast<int>(missing.size())), missing) << screen;
            EXPECT_EQ(At(run, 25, 1, 35), "Press any key to return to the menu") << screen;
            EXPECT_FALSE(fs::exists(started)) << screen;
        }
        EXPECT_EQ(refused, 1);
    }
}

}  // namespace
}  // namespace vtl
