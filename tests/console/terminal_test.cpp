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

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/console/backend.h"
#include "tests/support/program_run.h"

namespace vtl::con {
namespace {

using Steady = std::chrono::steady_clock;

// Generous, since a loaded machine may be slow; only reached on a failure.
constexpr auto kPatience = std::chrono::seconds(20);

class PtyProgram {
  public:
    PtyProgram(const std::vector<std::string>& args, const test::Scratch& scratch) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        std::string slave = ptsname(master_);
        winsize size{};
        size.ws_row = 30;
        size.ws_col = 100;
        ioctl(master_, TIOCSWINSZ, &size);
        tcgetattr(master_, &found_);
        std::vector<std::string> argv{VTL_CONSOLE_PROBE};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> argp;
        for (std::string& a : argv) argp.push_back(a.data());
        argp.push_back(nullptr);
        std::string dir = scratch.Root().string();
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            int fd = open(slave.c_str(), O_RDWR);
            if (fd < 0) _exit(126);
            ioctl(fd, TIOCSCTTY, 0);
            for (int target : {0, 1, 2}) dup2(fd, target);
            if (fd > 2) close(fd);
            close(master_);
            if (chdir(dir.c_str()) != 0) _exit(126);
            for (const char* v : {"VTL_CONSOLE", "VTL_VIDEO", "VTL_KEYS", "VTL_TONES", "VTL_RUN",
                                  "VTL_VIDEO_OWNER"})
                unsetenv(v);
            setenv("TERM", "xterm", 1);
            setenv("TMPDIR", dir.c_str(), 1);
            execv(argp[0], argp.data());
            _exit(127);
        }
    }

    ~PtyProgram() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }

    bool Started() const { return master_ >= 0 && pid_ > 0; }
    pid_t Pid() const { return pid_; }

    void Type(const std::string& bytes) {
        ssize_t n = write(master_, bytes.data(), bytes.size());
        (void)n;
    }

    // Reads what the program sends until `text` has come (true) or the
    // patience runs out (false).
    bool WaitFor(const std::string& text) {
        auto deadline = Steady::now() + kPatience;
        while (output_.find(text) == std::string::npos) {
            if (Steady::now() > deadline) return false;
            ReadSome(100);
        }
        return true;
    }

    // Waits for the program's end; its exit status, or -1.
    int Wait() {
        auto deadline = Steady::now() + kPatience;
        while (Steady::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                while (ReadSome(0)) {
                }
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            ReadSome(50);
        }
        return -1;
    }

    // The modes of the terminal before the program started.
    const termios& Found() const { return found_; }

    termios Modes() const {
        termios t{};
        tcgetattr(master_, &t);
        return t;
    }

    const std::string& Output() const { return output_; }

  private:
    bool ReadSome(int timeoutMs) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    termios found_{};
    std::string output_;
};

TEST(TerminalBackend, AFailedHandOverLeavesTheTerminalWithTheProgram) {
    test::Scratch s;
    PtyProgram p({"print:before", "badhandover", "print:after", "keys:1"}, s);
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
    PtyProgram p({"print:ready", "child:keys:1", "keys:2"}, s);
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
    PtyProgram p({"print:menu", "after:Press any key", "keys:1"}, s);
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
}

// The private video memory in TMPDIR (the scratch folder), by name.
std::vector<std::string> VideoFiles(const test::Scratch& s) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(s.Root())) {
        std::string name = e.path().filename().string();
        if (name.starts_with("vtl-video-")) names.push_back(name);
    }
    return names;
}

TEST(TerminalBackend, NoVideoMemoryLeftWhenASignalEndsTheProgram) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        test::Scratch s;
        PtyProgram p({"print:ready", "keys:1"}, s);
        if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
        ASSERT_TRUE(p.WaitFor("ready")) << p.Output();
        EXPECT_EQ(VideoFiles(s).size(), 1u) << "the program made its video memory";
        kill(p.Pid(), sig);
        EXPECT_EQ(p.Wait(), 128 + sig) << strsignal(sig);
        EXPECT_EQ(VideoFiles(s), std::vector<std::string>{}) << strsignal(sig);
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
