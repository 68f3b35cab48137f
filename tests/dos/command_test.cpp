/*
 * Runs command lines through the DOS command interpreter and checks what they leave behind: files,
 * screen text, the current drive and the arguments a started program received. The started program
 * is this test binary itself, reached through a link named "recorder" on drive C. In that child a
 * static initializer sees the name, writes argv.log into its working directory and exits before
 * any test begins. The tests then parse that log back, so each log must be read from the folder
 * the child ran in, and an old one must not be mistaken for a new one.
 */
#include "common/dos/command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "common/dos/drives.h"
#include "tests/dos/drive_fixture.h"

namespace vtl::dos {
namespace {

// This test program doubles as the program the interpreter starts: run
// under the name "recorder" it writes its working directory, VTL_DRIVE_C
// and its arguments (each ended by a NUL) to argv.log, and ends.
const bool kRecorded = [] {
    // A static initializer has no argv to look at, so the arguments come from /proc, where each
    // one ends in a NUL.
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    std::string self = all.substr(0, all.find('\0'));
    // The comparison minds case, so the child has to be started under the link's own name and not
    // as the command typed it, RECORDER. In a normal test run this returns false and the tests go
    // on.
    if (fs::path(self).filename() != "recorder") return false;
    std::ofstream log("argv.log", std::ios::binary);
    const char* drive = std::getenv("VTL_DRIVE_C");
    log << fs::current_path().string() << '\n' << (drive ? drive : "") << '\n';
    // Skips the program's name and its NUL. With no arguments the start equals the length of the
    // text, for "recorder" 9 of 9, and substr gives an empty string instead of throwing.
    log << all.substr(self.size() + 1);
    // _exit does not run the stream's destructor, so without this close the buffered text would be
    // lost.
    log.close();
    _exit(0);
}();

struct Recorded {
    std::string directory;
    std::string driveC;
    std::vector<std::string> args;
};

class CommandTest : public DriveTest {
  protected:
    void SetUp() override {
        DriveTest::SetUp();
        // The link holds the resolved path, because /proc/self/exe itself stands for a different
        // file in each process that follows it.
        fs::create_symlink(fs::read_symlink("/proc/self/exe"), C() / "recorder");
    }
    // Takes the log apart again. Only the first two line ends separate fields, so an argument may
    // hold a newline, but the directory and the drive's folder may not.
    Recorded Log(const fs::path& dir) const {
        std::string text = Read(dir / "argv.log");
        Recorded r;
        std::size_t a = text.find('\n');
        std::size_t b = text.find('\n', a + 1);
        r.directory = text.substr(0, a);
        r.driveC = text.substr(a + 1, b - a - 1);
        std::string rest = text.substr(b + 1);
        // Each argument runs up to its NUL. For "TOKEN a  b" the NUL is at 10, ten characters are
        // taken, and the next start, 11, is the end of the text. An empty rest gives no argument,
        // which differs from one empty argument.
        for (std::size_t at = 0; at < rest.size();) {
            std::size_t end = rest.find('\0', at);
            r.args.push_back(rest.substr(at, end - at));
            at = end + 1;
        }
        return r;
    }
};

TEST_F(CommandTest, ATailArrivesByteForByteAsOneArgumentAndNoShellSeesIt) {
    const std::string tails[] = {
        "TOKEN FM 0 0 1 \xee"
        "G\xee"
        "AMES                  ",
        "  two  blanks  ",
        "quote \" and ' and `touch PWNED`",
        "x; touch PWNED",
        "$(touch PWNED) && touch PWNED || touch PWNED",
        "* ? [a] ~ > PWNED < /etc/passwd | cat",
        std::string("\x80\xff\xee\x01\t", 5),
    };
    for (const std::string& tail : tails) {
        // Without this, a command that started nothing could be judged by the log of the tail
        // before it.
        fs::remove(C() / "argv.log");
        // The one blank added here separates name and tail. Further blanks belong to the tail, so
        // "  two  blanks  " must arrive with both its leading ones.
        RunCommand("RECORDER " + tail);
        Recorded r = Log(C());
        EXPECT_EQ(r.args, std::vector<std::string>{tail}) << tail;
        EXPECT_EQ(r.directory, C().string());
        EXPECT_EQ(r.driveC, C().string());  // the drive map is passed on
    }
    RunCommand("recorder.exe");  // no tail: no argument
    // The last tail's log is still there, but it holds an argument, so a run that started nothing
    // would fail here too.
    EXPECT_EQ(Log(C()).args, std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(C() / "PWNED"));
}

TEST_F(CommandTest, AMissingProgramIsABadCommand) {
    RunCommand("NOSUCHPROGRAM with a tail");
    EXPECT_NE(ScreenText().find("Bad command or file name"), std::string::npos) << ScreenText();
    EXPECT_EQ(FindProgram("NOSUCHPROGRAM"), "");
}

TEST_F(CommandTest, TheChildRunsInTheCurrentDirectory) {
    fs::create_directory(C() / "sub");
    fs::create_symlink(fs::read_symlink("/proc/self/exe"), C() / "sub" / "recorder");
    ChangeDirectory("SUB");
    RunCommand("RECORDER a");
    // The log lands in the child's working directory, so finding it in sub already shows where the
    // child ran. The directory it recorded must agree.
    EXPECT_EQ(Log(C() / "sub").directory, (C() / "sub").string());
}

TEST_F(CommandTest, ConditionalDeleteAndRename) {
    Write(C() / "mainmenu.bak", "bak");
    Write(C() / "mainmenu.dat", "dat");
    RunCommand("if exist mainmenu.bak del mainmenu.bak");
    EXPECT_FALSE(fs::exists(C() / "mainmenu.bak"));
    RunCommand("if exist mainmenu.bak del mainmenu.bak");  // absent: nothing happens
    RunCommand("IF EXIST MAINMENU.DAT REN mainmenu.dat MAINMENU.BAK   ");
    // The new name keeps the case it was typed in, and the blanks after it are dropped. "recorder"
    // is the link made by SetUp.
    EXPECT_EQ(HostNames(C()), (std::vector<std::string>{"MAINMENU.BAK", "recorder"}));
    RunCommand("if exist mainmenu.dat ren mainmenu.dat mainmenu.bak");  // absent
    EXPECT_EQ(Read(C() / "MAINMENU.BAK"), "dat");

    // A rename onto a present name leaves both; different names in the
    // condition and the action are no command of the suite.
    Write(C() / "a.txt", "a");
    // The target is present as MAINMENU.BAK, so the clash has to be noticed across a difference in
    // case.
    RunCommand("if exist a.txt ren a.txt mainmenu.bak");
    RunCommand("if exist a.txt del b.txt");
    EXPECT_EQ(Read(C() / "a.txt"), "a");
    EXPECT_EQ(Read(C() / "MAINMENU.BAK"), "dat");
    EXPECT_NE(ScreenText().find("Bad command or file name"), std::string::npos);

    // A bare new name stays beside the file.
    fs::create_directory(C() / "sub");
    Write(C() / "sub" / "x.dat", "x");
    RunCommand("if exist SUB\\X.DAT ren SUB\\X.DAT Y.DAT");
    EXPECT_EQ(HostNames(C() / "sub"), std::vector<std::string>{"Y.DAT"});

    // A read-only file survives its conditional delete.
    Write(C() / "locked.txt", "l");
    MakeReadOnly(C() / "locked.txt");
    RunCommand("if exist locked.txt del locked.txt");
    EXPECT_EQ(Read(C() / "locked.txt"), "l");
}

TEST_F(CommandTest, ADriveChange) {
    fs::create_directory(Root() / "d");
    setenv("VTL_DRIVE_D", (Root() / "d").c_str(), 1);
    testing::Reset();
    RunCommand("d:");
    EXPECT_EQ(CurrentPath(), "D:\\");
    // A drive change also moves the host process's own working directory.
    EXPECT_EQ(fs::current_path(), Root() / "d");
    RunCommand("Q:");
    EXPECT_NE(ScreenText().find("Invalid drive"), std::string::npos);
    // A refused letter leaves the current drive as it was.
    EXPECT_EQ(CurrentDrive(), 'D');
    RunCommand("C:");
    EXPECT_EQ(CurrentDrive(), 'C');
}

TEST_F(CommandTest, ProgramsAreFoundIgnoringCaseAndExtension) {
    Write(C() / "Mixed.Exe", "");
    fs::permissions(C() / "Mixed.Exe", fs::perms(0755));
    Write(C() / "plain.com", "");  // not executable
    struct Case {
        const char* name;
        std::string found;
    } cases[] = {
        {"MIXED", (C() / "Mixed.Exe").string()},
        {"mixed.exe", (C() / "Mixed.Exe").string()},
        {"RECORDER.BAT", (C() / "recorder").string()},
        {"C:\\RECORDER", (C() / "recorder").string()},
        {"PLAIN", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FindProgram(c.name), c.found) << c.name;
    // Others come from PATH after the current directory.
    std::string printf = FindProgram("PRINTF");
    EXPECT_EQ(fs::path(printf).filename(), "printf");
    fs::create_symlink(fs::read_symlink("/proc/self/exe"), C() / "printf");
    // The same name now gives the link in the current directory, so the earlier hit on PATH must
    // not be remembered.
    EXPECT_EQ(FindProgram("PRINTF"), (C() / "printf").string());
}

TEST_F(CommandTest, TheSuitesOwnProgramsAreNeverTakenFromPath) {
    // Another install of the suite on PATH: its programs are not this
    // suite's siblings; another program there is found.
    const fs::path other = Root() / "other-install";
    for (const char* name : {"vtlhlp", "vtledit", "tool"}) {
        Write(other / name, "");
        fs::permissions(other / name, fs::perms(0755));
    }
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The other install goes first on PATH, so an ordinary search would meet its programs before
    // any others.
    setenv("PATH", (other.string() + ":" + path).c_str(), 1);
    // The test only rules out the other install's copy. It leaves open whether the name is found
    // elsewhere or not at all.
    EXPECT_NE(FindProgram("VTLHLP"), (other / "vtlhlp").string());
    EXPECT_NE(FindProgram("vtledit"), (other / "vtledit").string());
    EXPECT_EQ(FindProgram("TOOL"), (other / "tool").string());
    setenv("PATH", path.c_str(), 1);
}

TEST_F(CommandTest, TheEmptyCommandRunsTheUsersShell) {
    setenv("COMSPEC", (C() / "recorder").c_str(), 1);
    RunCommand("");
    EXPECT_EQ(Log(C()).args, std::vector<std::string>{});
    // Removed so that the check after the second command can only be met by a new run.
    fs::remove(C() / "argv.log");
    setenv("COMSPEC", "C:\\COMMAND.COM", 1);  // names nothing here: SHELL is next
    setenv("SHELL", (C() / "recorder").c_str(), 1);
    RunCommand("   ");
    EXPECT_TRUE(fs::exists(C() / "argv.log"));
    unsetenv("COMSPEC");
    unsetenv("SHELL");
}

TEST_F(CommandTest, AHandOverReplacesTheProgram) {
    // A hand-over that works does not return, so it runs in the separate process of EXPECT_EXIT.
    // The exit code 0 is the recorder's own.
    EXPECT_EXIT(HandOverTo("RECORDER", "TOKEN a  b"), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Log(C()).args, std::vector<std::string>{"TOKEN a  b"});
    EXPECT_EQ(CodeOf([] { HandOverTo("NOSUCHPROGRAM", ""); }), err::kFileNotFound);
}

}  // namespace
}  // namespace vtl::dos
