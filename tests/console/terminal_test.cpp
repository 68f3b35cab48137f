// The terminal backend on a real pseudo-terminal: the probe program runs with
// the pty as its terminal, and the test reads what it sends and types keys.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/console/backend.h"
#include "tests/console/probe_program.h"
#include "tests/support/program_run.h"
#include "tests/support/pty_program.h"

namespace vtl::con {
namespace {

using test::Probe;
using test::PtyProgram;
using test::TerminalKind;

TEST(TerminalBackend, AFailedHandOverLeavesTheTerminalWithTheProgram) {
    test::Scratch s;
    PtyProgram p = Probe({"print:before", "badhandover", "print:after", "keys:1"}, s);
    if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    const termios& found = p.Found();
    ASSERT_TRUE(found.c_lflag & ICANON);
    // The line the program draws after the failed hand-over reaches the
    // terminal, and keys come one by one again.
    ASSERT_TRUE(p.WaitFor("after")) << p.Output();
    p.Type("\x1bOP");
    EXPECT_TRUE(p.WaitFor("0,59")) << p.Output();
    EXPECT_EQ(p.Wait(), 0) << p.Output();
    termios left = p.Modes();
    EXPECT_EQ(left.c_lflag & (ICANON | ECHO | ISIG), found.c_lflag & (ICANON | ECHO | ISIG));
}

TEST(TerminalBackend, KeysTypedAheadGoToTheProgramsThatReadThem) {
    // Three keys typed at once while a child program waits for one: the child
    // takes the first, its caller the other two, as with the PC's keyboard.
    test::Scratch s;
    PtyProgram p = Probe({"print:ready", "child:keys:1", "keys:2"}, s);
    if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    ASSERT_TRUE(p.WaitFor("ready")) << p.Output();
    p.Type("abc");
    EXPECT_TRUE(p.WaitFor("99")) << p.Output();
    EXPECT_EQ(p.Wait(), 0) << p.Output();
    EXPECT_NE(p.Output().find("97"), std::string::npos);
    EXPECT_NE(p.Output().find("98"), std::string::npos);
}

TEST(TerminalBackend, AUserProgramsScreenStaysUnderThePrompt) {
    // The prompt comes as plain text after what the user's program left, one
    // key press answers it (no Enter), and the program's own screen is back.
    test::Scratch s;
    PtyProgram p = Probe({"print:menu", "after:Press any key", "keys:1"}, s);
    if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    ASSERT_TRUE(p.WaitFor("Press any key")) << p.Output();
    p.Type("q");
    ASSERT_TRUE(p.WaitFor("113")) << p.Output();
    p.Type("r");
    EXPECT_EQ(p.Wait(), 0) << p.Output();
    const std::string& out = p.Output();
    std::size_t prompt = out.find("Press any key");
    EXPECT_EQ(out.compare(prompt - 2, 2, "\r\n"), 0) << "plain text after the program's screen";
    EXPECT_NE(out.find("\x1b[2J", prompt), std::string::npos) << "the screen painted again";
    // The user's program has the terminal's own screen, the run its own.
    std::size_t left = out.rfind("\x1b[?1049l", prompt);
    ASSERT_NE(left, std::string::npos) << "the run's screen left for the user's program";
    std::string between = out.substr(left, prompt - left);
    std::erase(between, '\r');
    EXPECT_EQ(between, "\x1b[?1049l\x1b[23;0;0t\n")
        << "nothing drawn between leaving and the prompt";
    EXPECT_NE(out.find("\x1b[?1049h", prompt), std::string::npos) << "the run's screen again";
}

// The first program of a run enters the alternate screen once, the programs
// it starts share it, and the run's end gives the terminal's own screen back
// with what must stay readable written on it in the terminal's own colours.
// Without an alternate screen the end clears the screen in those colours.
TEST(TerminalBackend, ARunEndsOnTheTerminalsOwnScreenWithWhatMustStayReadable) {
    struct Case {
        const char* term;
        std::string leave;  // what ends the run's screen
    } cases[] = {
        {"xterm-256color", "\x1b[?1049l\x1b[23;0;0t"},
        {"linux", "\x1b[m\x0f\x1b[H\x1b[J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        test::Scratch s;
        TerminalKind kind;
        kind.term = c.term;
        PtyProgram p =
            Probe({"keep:VERSION 2.0", "child:print:CHILD", "print:ready", "keys:1"}, s, kind);
        if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
        ASSERT_TRUE(p.WaitFor("ready")) << p.Output();
        p.Type("q");
        ASSERT_EQ(p.Wait(), 0) << p.Output();
        const std::string& out = p.Output();
        std::size_t leave = out.rfind(c.leave);
        ASSERT_NE(leave, std::string::npos) << out;
        std::string after = out.substr(leave + c.leave.size());
        std::erase(after, '\r');  // the terminal's own modes may add one to the line end
        EXPECT_EQ(after, "VERSION 2.0\n") << "only the kept line after leaving";
        std::size_t enter = out.find("\x1b[?1049h");
        EXPECT_EQ(enter != std::string::npos, c.term == std::string("xterm-256color"));
        if (enter != std::string::npos) {
            EXPECT_EQ(out.find("\x1b[?1049h", enter + 1), std::string::npos) << "entered once";
            EXPECT_EQ(out.find(c.leave), leave) << "left once, at the end";
        }
    }
}

// What is in the scratch folder, which is the program's TMPDIR.
std::vector<std::string> Names(const test::Scratch& s) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(s.Root()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TerminalBackend, NoSignalLeavesAVideoMemoryBehind) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGKILL}) {
        test::Scratch s;
        const std::vector<std::string> before = Names(s);
        PtyProgram p = Probe({"print:ready", "keys:1"}, s);
        if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
        ASSERT_TRUE(p.WaitFor("ready")) << p.Output();
        EXPECT_EQ(Names(s), before) << "the video memory is in no folder";
        kill(p.Pid(), sig);
        EXPECT_EQ(p.Wait(), 128 + sig) << strsignal(sig);
        EXPECT_EQ(Names(s), before) << strsignal(sig);
    }
}

TEST(TerminalBackend, IsNotChosenWhenInputIsNoTerminal) {
    int saved = dup(STDIN_FILENO);
    int null = open("/dev/null", O_RDONLY);
    ASSERT_GE(saved, 0);
    ASSERT_GE(null, 0);
    dup2(null, STDIN_FILENO);
    std::unique_ptr<Backend> backend = MakeTerminalBackend();
    dup2(saved, STDIN_FILENO);
    close(saved);
    close(null);
    EXPECT_EQ(backend, nullptr);
}

}  // namespace
}  // namespace vtl::con
