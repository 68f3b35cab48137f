// From a key to the screen in the record editor: VTLEDIT runs on the demo
// drive on a pseudo-terminal of 80x25 and of 80x24 (a terminal that cannot
// be asked for room, so the 24-row view shows), and for each key the bench
// counts the bytes that reach the terminal and the time from writing the
// key to the last byte of the update. Keys alternate so that the screen
// comes back to where it was: Right/Left inside a field, Down/Up between
// records, and a letter typed into the Item field with Backspace after it.
//   key_to_screen [presses per key, default 200]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An update is over when the terminal has been quiet this long.
constexpr int kQuietMs = 25;

struct Editor {
    int master = -1;
    pid_t pid = -1;
    std::string seen;

    // Reads until `text` came and the terminal went quiet.
    bool WaitFor(const std::string& text) {
        auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            if (seen.find(text) != std::string::npos && !Read(200)) return true;
            Read(100);
        }
        return false;
    }

    // One read of what has come within `timeoutMs`; false when nothing came.
    bool Read(int timeoutMs) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[65536];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
};

Editor Start(const fs::path& drive, int rows) {
    Editor e;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = 80;
    e.pid = forkpty(&e.master, nullptr, nullptr, &size);
    if (e.pid == 0) {
        if (chdir(drive.c_str()) != 0) _exit(126);
        setenv("TERM", "tmux-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        setenv("VTL_DRIVE_C", drive.c_str(), 1);
        setenv("VTL_SOUND", "off", 1);
        for (const char* v : {"VTL_CONSOLE", "VTL_VIDEO", "VTL_KEYS", "VTL_RUN"}) unsetenv(v);
        std::string program = std::string(VTL_BIN_DIR) + "/vtledit";
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return e;
}

struct Figures {
    double meanBytes = 0;
    double medianUs = 0;
    double p95Us = 0;
};

// Presses `first` and `second` in turn, `presses` times each.
Figures Measure(Editor& e, const std::string& first, const std::string& second, int presses) {
    std::vector<double> times;
    long bytes = 0;
    for (int i = 0; i < presses * 2; ++i) {
        const std::string& key = i % 2 == 0 ? first : second;
        std::size_t before = e.seen.size();
        auto sent = Clock::now();
        if (write(e.master, key.data(), key.size()) < 0) break;
        auto last = sent;
        // The first byte may take a while; after it, quiet ends the update.
        if (e.Read(1000)) last = Clock::now();
        while (e.Read(kQuietMs)) last = Clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(last - sent).count());
        bytes += static_cast<long>(e.seen.size() - before);
    }
    std::sort(times.begin(), times.end());
    Figures f;
    if (times.empty()) return f;
    f.meanBytes = static_cast<double>(bytes) / static_cast<double>(times.size());
    f.medianUs = times[times.size() / 2];
    f.p95Us = times[times.size() * 95 / 100];
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    int presses = argc > 1 ? std::atoi(argv[1]) : 200;
    struct Key {
        const char* name;
        std::string first, second;
    } keys[] = {
        {"Right/Left in a field", "\x1b[C", "\x1b[D"},
        {"Down/Up between records", "\x1b[B", "\x1b[A"},
        {"a letter, then Backspace", "x", "\x7f"},
    };
    std::printf("| view | keys | bytes per key | median | 95th percentile |\n|---|---|---|---|---|\n");
    for (int rows : {25, 24}) {
        fs::path drive = fs::temp_directory_path() / ("vtl-bench-" + std::to_string(getpid()));
        fs::remove_all(drive);
        fs::copy(fs::path(VTL_SOURCE_DIR) / "demo", drive, fs::copy_options::recursive);
        fs::remove(drive / "make_demo.py");
        std::FILE* marker = std::fopen((drive / "PASS.IT").c_str(), "w");
        if (marker) std::fclose(marker);
        Editor e = Start(drive, rows);
        if (!e.WaitFor("CHOOSE A MENU TO EDIT") || write(e.master, "B", 1) != 1 ||
            !e.WaitFor("Flight Simulator")) {
            std::fprintf(stderr, "the record editor did not come up at 80x%d\n", rows);
            return 1;
        }
        for (const Key& k : keys) {
            Figures f = Measure(e, k.first, k.second, presses);
            std::printf("| 80x%d | %s | %.0f | %.0f us | %.0f us |\n", rows, k.name, f.meanBytes,
                        f.medianUs, f.p95Us);
        }
        kill(e.pid, SIGTERM);
        waitpid(e.pid, nullptr, 0);
        close(e.master);
        fs::remove_all(drive);
    }
    return 0;
}
