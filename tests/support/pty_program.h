// A program run on a pseudo-terminal of its own, as on a user's terminal:
// the test reads what it sends, types keys and changes the terminal's size.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_run.h"

namespace vtl::test {

using Steady = std::chrono::steady_clock;

// Generous, since a loaded machine may be slow; only reached on a failure.
constexpr auto kPatience = std::chrono::seconds(20);

// The terminal the program is given: its type, locale and size.
struct TerminalKind {
    std::string term = "xterm";
    std::string lang = "C.UTF-8";
    int rows = 30;
    int columns = 100;
    std::vector<std::pair<std::string, std::string>> settings;  // more environment
    std::string directory;  // where it starts; the scratch folder when empty
};

class PtyProgram {
  public:
    // `args` starts with the program's path.
    PtyProgram(const std::vector<std::string>& args, const Scratch& scratch,
               const TerminalKind& kind = {}) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        std::string slave = ptsname(master_);
        winsize size{};
        size.ws_row = static_cast<unsigned short>(kind.rows);
        size.ws_col = static_cast<unsigned short>(kind.columns);
        ioctl(master_, TIOCSWINSZ, &size);
        tcgetattr(master_, &found_);
        std::vector<std::string> argv = args;
        std::vector<char*> argp;
        for (std::string& a : argv) argp.push_back(a.data());
        argp.push_back(nullptr);
        std::string dir = scratch.Root().string();
        std::vector<std::string> env = TestEnvironment();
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
            clearenv();
            for (std::string& e : env) putenv(e.data());
            setenv("TERM", kind.term.c_str(), 1);
            setenv("LANG", kind.lang.c_str(), 1);
            setenv("TMPDIR", dir.c_str(), 1);
            for (const auto& [name, value] : kind.settings) setenv(name.c_str(), value.c_str(), 1);
            if (!kind.directory.empty() && chdir(kind.directory.c_str()) != 0) _exit(126);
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
    PtyProgram(PtyProgram&& other) noexcept
        : master_(std::exchange(other.master_, -1)),
          pid_(std::exchange(other.pid_, -1)),
          ended_(other.ended_),
          found_(other.found_),
          output_(std::move(other.output_)) {}
    PtyProgram(const PtyProgram&) = delete;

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

    // Takes what the program has sent so far, so that a program that draws
    // much is never held up by a full terminal while the test looks
    // elsewhere (at its video memory).
    void TakeOutput() {
        while (ReadSome(0)) {
        }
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

    // The terminal changes size, as a user or a window operation makes it.
    void Resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &size);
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

}  // namespace vtl::test
