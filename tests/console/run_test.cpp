// The console as the programs of a run share it: real processes over one
// video memory and one key script.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_run.h"

namespace vtl::test {
namespace {

// An absolute path: RunProgram takes it as it stands.
const std::string kProbe = VTL_CONSOLE_PROBE;

std::vector<std::string> Rows(const std::string& video, int first, int last) {
    std::vector<std::string> rows;
    for (int r = first; r <= last; ++r) {
        std::string row = ScreenText(video, 0, r, 1, 20);
        rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
    }
    return rows;
}

TEST(ConsoleRun, TheKeyScriptIsTakenInOrderAcrossPrograms) {
    Scratch s;
    RunOptions o;
    o.keys = "a<F1>\nbc<Esc>";
    auto r = RunProgram(s, kProbe, {"keys:1", "child:keys:2", "keys:2"}, o);
    ASSERT_EQ(r.status, 0) << r.err;
    // The child draws below its caller's lines and the caller goes on below the child's.
    EXPECT_EQ(Rows(r.video, 1, 5), (std::vector<std::string>{"97", "0,59", "98", "99", "27"}));
}

TEST(ConsoleRun, AUsedUpScriptEndsTheProgramWithStatus3) {
    Scratch s;
    RunOptions o;
    o.keys = "x";
    for (const char* wait : {"keys:2", "poll"}) {
        std::vector<std::string> steps{"print:before", "keys:1", wait};
        auto r = RunProgram(s, kProbe, steps, o);
        EXPECT_EQ(r.status, 3) << wait;
        EXPECT_NE(r.err.find("the key script is used up (VTL_KEYS)"), std::string::npos) << r.err;
        // What was drawn before the end is in the video memory.
        EXPECT_EQ(Rows(r.video, 1, 2), (std::vector<std::string>{"before", "120"})) << wait;
    }
}

TEST(ConsoleRun, ASignalThatEndsAHeadlessProgramTakesItsVideoMemoryAlong) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        Scratch s;
        std::string tmp = s.Root().string();
        pid_t pid = fork();
        if (pid == 0) {
            setenv("VTL_CONSOLE", "headless", 1);
            setenv("TMPDIR", tmp.c_str(), 1);
            for (const char* v : {"VTL_VIDEO", "VTL_VIDEO_OWNER", "VTL_RUN", "VTL_KEYS"})
                unsetenv(v);
            execl(kProbe.c_str(), kProbe.c_str(), "print:working", "sleep:60",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        auto videoFiles = [&] {
            int n = 0;
            for (const auto& e : std::filesystem::directory_iterator(s.Root()))
                n += e.path().filename().string().starts_with("vtl-video-");
            return n;
        };
        for (int i = 0; i < 400 && videoFiles() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(videoFiles(), 1) << "the program made no video memory";
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig);
        EXPECT_EQ(videoFiles(), 0) << strsignal(sig);
    }
}

TEST(ConsoleRun, AHandOverKeepsTheScreenTheScriptAndThePrivateVideoMemory) {
    Scratch s;
    RunOptions o;
    o.keys = "xy";
    auto r = RunProgram(s, kProbe, {"keys:1", "handover:keys:1"}, o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Rows(r.video, 1, 2), (std::vector<std::string>{"120", "121"}));

    // The program handed over to ends the run and removes the private file.
    o.env = {{"VTL_CONSOLE", ""}, {"VTL_VIDEO", ""}, {"TMPDIR", s.Root().string()}};
    r = RunProgram(s, kProbe, {"print:a", "handover:print:b"}, o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "a\nb\n");
    for (const auto& entry : std::filesystem::directory_iterator(s.Root()))
        EXPECT_EQ(entry.path().filename().string().rfind("vtl-video-", 0), std::string::npos);
}

TEST(ConsoleRun, TonesAreLoggedOneLineEach) {
    Scratch s;
    auto r = RunProgram(s, kProbe, {"tone:1300:2", "child:tone:600:1", "beep"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.tones, "1300 2\n600 1\nbeep\n");
}

TEST(ConsoleRun, WithoutTerminalTheScreenIsPrintedAsPlainLines) {
    Scratch s;
    RunOptions o;
    o.env = {{"VTL_CONSOLE", ""}, {"VTL_VIDEO", ""}, {"TMPDIR", s.Root().string()}};
    auto r = RunProgram(s, kProbe, {"print:VTLFM 1.0", "print:\xC9\xCD\xBB  "}, o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "VTLFM 1.0\n╔═╗\n");

    // Each program of the run shows the one screen; the private video memory
    // outlives the children and is gone at the end.
    r = RunProgram(s, kProbe, {"child:print:a", "child:print:b", "print:c"}, o);
    EXPECT_EQ(r.out, "a\na\nb\na\nb\nc\n");
    for (const auto& entry : std::filesystem::directory_iterator(s.Root()))
        EXPECT_EQ(entry.path().filename().string().rfind("vtl-video-", 0), std::string::npos);

    r = RunProgram(s, kProbe, {"print:x", "keys:1"}, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("needs a terminal (or VTL_CONSOLE=headless)"), std::string::npos);
}

TEST(ConsoleRun, BadSettingsAreRefusedClearly) {
    Scratch s;
    struct Case {
        std::string variable, value, message;
    };
    const Case cases[] = {
        {"VTL_CONSOLE", "fancy", "VTL_CONSOLE must be"},
        {"VTL_CLOCK", "noon", "VTL_CLOCK must be"},
        {"VTL_CLOCK", "86400", "VTL_CLOCK must be"},
    };
    for (const Case& c : cases) {
        RunOptions o;
        o.env = {{c.variable, c.value}};
        auto r = RunProgram(s, kProbe, {"print:x"}, o);
        EXPECT_EQ(r.status, 2) << c.variable << "=" << c.value;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // A file that is not a video memory is left as it is.
    s.Write("notes.txt", "keep me");
    RunOptions o;
    o.env = {{"VTL_VIDEO", s.Path("notes.txt").string()}};
    auto r = RunProgram(s, kProbe, {"print:x"}, o);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("not a video memory"), std::string::npos) << r.err;
    EXPECT_EQ(s.Read("notes.txt"), "keep me");
}

TEST(ConsoleRun, AKeptVideoMemoryShowsTheEarlierScreenToANewRun) {
    Scratch s;
    RunOptions o;
    o.keys = "a";
    auto r = RunProgram(s, kProbe, {"print:first", "keys:1"}, o);
    ASSERT_EQ(r.status, 0) << r.err;
    o.keepVideo = true;
    o.keys = "b";
    r = RunProgram(s, kProbe, {"keys:1"}, o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Rows(r.video, 1, 3), (std::vector<std::string>{"first", "97", "98"}));
}

}  // namespace
}  // namespace vtl::test
