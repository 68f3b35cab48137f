#include "tests/support/dosbox_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace vtl::test {
namespace fs = std::filesystem;

namespace {
constexpr char kBatchDrive = 'Y';
}  // namespace

fs::path DosboxProgram() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        std::size_t cut = rest.find(':');
        fs::path candidate = fs::path(std::string(rest.substr(0, cut))) / "dosbox";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return {};
}

DosboxRun RunDosbox(const fs::path& scratch, const std::vector<DosboxMount>& mounts,
                    const std::vector<std::string>& commands, int timeoutSeconds) {
    const fs::path home = scratch / "dosbox-home";
    const fs::path batch = scratch / "dosbox-batch";
    const fs::path conf = scratch / "dosbox-test.conf";
    const fs::path log = scratch / "dosbox.log";
    fs::create_directories(home);
    fs::create_directories(batch);
    {
        // The commands go in a batch file of their own: the [autoexec]
        // section holds only a few kilobytes.
        std::ofstream out(batch / "RUN.BAT", std::ios::binary | std::ios::trunc);
        for (const std::string& c : commands) out << c << "\r\n";
    }
    {
        std::ofstream out(conf, std::ios::binary | std::ios::trunc);
        out << "[sdl]\noutput=surface\n[mixer]\nnosound=true\n[autoexec]\n";
        for (const DosboxMount& m : mounts) {
            out << "mount " << m.letter << " \"" << m.folder.string() << "\"\n";
        }
        out << "mount " << kBatchDrive << " \"" << batch.string() << "\"\n";
        out << "call " << kBatchDrive << ":\\RUN.BAT\nexit\n";
    }
    const fs::path program = DosboxProgram();
    DosboxRun run;
    if (program.empty()) return run;

    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        setpgid(0, 0);
        setenv("HOME", home.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
        if (chdir(scratch.c_str()) != 0) _exit(126);
        execl(program.c_str(), program.c_str(), "-conf", conf.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    bool killed = false;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!killed) run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(log, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    return run;
}

}  // namespace vtl::test
