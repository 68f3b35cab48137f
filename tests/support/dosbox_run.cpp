/*
 * Runs DOSBox over host folders and works out, by the rules in common/dos, what its directory
 * listings should hold. RunDosbox writes a batch file and a configuration into the scratch folder,
 * starts the program and returns its exit status and log, which DosLines can split. ReadOrder
 * supplies the directory order that ExpectedListing starts from, and ListDifference words a
 * mismatch between two lists. The functions share no state beyond the files under scratch.
 */
#include "tests/support/dosbox_run.h"

#include "common/dos/dosbox_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <optional>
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

// Takes the first executable found, going through PATH from left to right. With "/a:/b" the first
// cut is 2, so /a/dosbox is tried and "/b" remains; its cut is npos, so substr takes all of it and
// the search ends there.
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
        // Without "call", control would not come back from RUN.BAT and "exit" would not run.
        out << "call " << kBatchDrive << ":\\RUN.BAT\nexit\n";
    }
    const fs::path program = DosboxProgram();
    DosboxRun run;
    // Status stays -1 here too, with an empty log; DosboxProgram tells this case from a timeout.
    if (program.empty()) return run;

    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        // A process group of its own lets kill(-pid) below reach DOSBox and whatever it started.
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
    // A death by signal becomes 128 plus its number, so SIGSEGV (11) gives 139. The child's own
    // 126 means that scratch could not be entered, 127 that the program could not be started.
    if (!killed) run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.log = ReadWhole(log);
    return run;
}

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> DosLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // For "A\r\n\r\nB", "A" ends at 1 and the search goes on at 3; an end found at 3 is an empty
    // line and is dropped; "B" at 5 runs to the end of the text.
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        if (end > at) out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

std::string BatchLine(const std::string& command) {
    std::string out;
    for (char c : command) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

DosboxListing ExpectedListing(const fs::path& folder, const std::vector<std::string>& readOrder) {
    const std::vector<std::string> given = dos::DosboxNames(readOrder);
    std::vector<std::string> ordered;
    std::vector<std::string> orderedHosts;
    // The two lists stay parallel: DosboxReach answers with an index into `ordered`, and the same
    // index in `orderedHosts` gives the host entry behind it.
    for (std::size_t i : dos::DosboxFolderOrder(given)) {
        ordered.push_back(given[i]);
        orderedHosts.push_back(readOrder[i]);
    }
    DosboxListing out;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const std::string& host = readOrder[i];
        if (host == "." || host == "..") continue;
        // Each entry shows as what its name reaches, if that can be looked at.
        std::optional<std::size_t> reached = dos::DosboxReach(ordered, given[i]);
        // Both exists and is_directory follow links, so a dangling link is left out and a link to
        // a folder counts as a folder.
        if (!reached || !fs::exists(folder / orderedHosts[*reached])) continue;
        out.names.push_back(given[i]);
        if (host[0] != '.') out.suite.push_back(given[i]);
        if (fs::is_directory(folder / orderedHosts[*reached])) out.folders.push_back(given[i]);
    }
    return out;
}

std::string ShownName(const std::string& name) {
    std::string out = "\"";
    // Unsigned, so that byte 0xE9 prints as \xe9 and is not sign-extended. Quote and backslash are
    // escaped too, as \x22 and \x5c, which keeps the result unambiguous.
    for (unsigned char c : name) {
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string ShownNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + ShownName(n);
    return out;
}

std::string ListDifference(const std::vector<std::string>& dosbox,
                           const std::vector<std::string>& ours) {
    // set_difference needs sorted input, so copies are sorted and order does not count. Repeats
    // do: {A, A} against {A} reports one A.
    std::vector<std::string> a = dosbox;
    std::vector<std::string> b = ours;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::vector<std::string> onlyA;
    std::vector<std::string> onlyB;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
    if (onlyA.empty() && onlyB.empty()) return "";
    return "only DOSBox: " + ShownNames(onlyA) + "; only ours: " + ShownNames(onlyB);
}

std::vector<std::string> ReadOrder(const fs::path& dir) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list. The names stay unsorted, since DOSBox's
    // naming depends on their order.
    DIR* d = opendir(dir.c_str());
    while (dirent* e = d ? readdir(d) : nullptr) names.emplace_back(e->d_name);
    if (d) closedir(d);
    return names;
}

bool ShellSafe(const std::string& dosName) {
    return dosName.find_first_of("<>|\"") == std::string::npos;
}

}  // namespace vtl::test
