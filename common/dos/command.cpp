// The command interpreter of the suite. It knows exactly the forms the
// programs issue and starts programs itself (posix_spawn, never a shell), so
// no menu name, file name or command tail can change what runs.
#include "common/dos/command.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "common/base/error_code.h"
#include "common/base/suite_settings.h"
#include "common/base/text.h"
#include "common/console/console.h"
#include "common/dos/dos_paths.h"
#include "common/dos/dos_state.h"
#include "common/dos/drives.h"
#include "common/dos/files.h"
#include "common/dos/host_error.h"

extern char** environ;

namespace vtl::dos {
using namespace detail;

namespace {

constexpr std::string_view kBadCommand = "Bad command or file name";
constexpr std::string_view kInvalidDrive = "Invalid drive";
constexpr std::string_view kDriveNotReady = "Drive not ready";
constexpr std::string_view kFileNotFound = "File not found";
constexpr std::string_view kAccessDenied = "Access denied";
constexpr std::string_view kDuplicateName = "Duplicate file name or file not found";
constexpr const char* kFallbackShell = "/bin/sh";

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiCapital(a[i]) != AsciiCapital(b[i])) return false;
    }
    return true;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// DOS names of files only: "if exist" does not see directories.
bool FileExists(std::string_view dosName) {
    try {
        ResolvedPath where = Resolve(dosName);
        struct stat st {};
        return where.exists && stat(where.host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    } catch (const ErrorCode&) {
        return false;
    }
}

void ConditionalDelete(std::string_view name) {
    if (!FileExists(name)) return;
    try {
        Delete(name);
    } catch (const ErrorCode& e) {
        con::PrintLine(e.code() == err::kFileNotFound ? kFileNotFound : kAccessDenied);
    }
}

void ConditionalRename(std::string_view from, std::string_view to) {
    if (!FileExists(from)) return;
    // REN keeps the file where it is: a bare new name lands beside it.
    std::string target(to);
    std::size_t cut = from.find_last_of("\\/:");
    if (to.find_first_of("\\/:") == std::string_view::npos && cut != std::string_view::npos) {
        target = std::string(from.substr(0, cut + 1)) + target;
    }
    try {
        Rename(from, target);
    } catch (const ErrorCode& e) {
        con::PrintLine(e.code() == err::kPermissionDenied ? kAccessDenied : kDuplicateName);
    }
}

void SelectDrive(char letter) {
    try {
        ChangeDrive(letter);
    } catch (const ErrorCode& e) {
        con::PrintLine(e.code() == err::kDiskNotReady ? kDriveNotReady : kInvalidDrive);
    }
}

std::vector<char*> ArgumentVector(const std::string& path,
                                  const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// A tail ends at its first NUL, as a DOS command tail ended at CR; the
// suite's programs take it as one argument.
std::vector<std::string> TailArguments(std::string_view tail) {
    std::string argument(tail.substr(0, tail.find('\0')));
    if (argument.empty()) return {};
    return {argument};
}

// The child being waited for, so that a request to end this program reaches
// it too: otherwise it would stay behind, cut off from the terminal.
volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_endRequest = 0;

void PassEndToChild(int sig) {
    g_endRequest = sig;
    if (g_child > 0) kill(static_cast<pid_t>(g_child), sig);
}

// Whether the program started is one of the suite's or the user's own.
enum class Started { kSuiteProgram, kUserProgram, kUserShell };

// Starts `path` and waits for it. The interrupt keys belong to the child
// while it runs; it starts with the signals as a fresh program has them.
// A SIGTERM or SIGHUP meanwhile is passed on to the child; once it has ended
// this program ends the same way, through its own handlers. A program of the
// user's gets the environment and the descriptors as the user had them, its
// standard output going to `output` and its standard error to `errors` where
// those are descriptors.
// Gives the child's exit status (128 + its signal), nothing when it could
// not be started.
std::optional<int> RunAndWait(const std::string& path, const std::vector<std::string>& arguments,
                              Started started, int output = -1, int errors = -1) {
    const bool userShell = started == Started::kUserShell;
    std::vector<char*> argv = ArgumentVector(path, arguments);
    std::vector<std::string> userEnvironment;
    std::vector<char*> envp;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (started != Started::kSuiteProgram) {
        userEnvironment = suite::OutsideEnvironment();
        for (std::string& entry : userEnvironment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        for (int fd : suite::DescriptorsKeptFromOutside())
            posix_spawn_file_actions_addclose(&actions, fd);
    }
    if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    if (errors >= 0) posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGXFSZ, SIGPIPE, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &empty);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    struct sigaction passOn {
    }, oldTerm{}, oldHup{};
    passOn.sa_handler = PassEndToChild;
    sigemptyset(&passOn.sa_mask);
    g_child = 0;
    g_endRequest = 0;
    sigaction(SIGTERM, &passOn, &oldTerm);
    sigaction(SIGHUP, &passOn, &oldHup);
    // A signal this program was told to ignore stays ignored.
    if (oldTerm.sa_handler == SIG_IGN) sigaction(SIGTERM, &oldTerm, nullptr);
    if (oldHup.sa_handler == SIG_IGN) sigaction(SIGHUP, &oldHup, nullptr);

    con::BeforeChild(userShell);
    std::fflush(nullptr);
    pid_t pid = 0;
    int error = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(),
                            envp.empty() ? environ : envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    std::optional<int> ended;
    if (error == 0) {
        g_child = pid;
        // A request that came while the child was being started.
        if (g_endRequest != 0) kill(pid, g_endRequest);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ended = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }
    g_child = 0;
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGHUP, &oldHup, nullptr);
    if (g_endRequest != 0) raise(g_endRequest);
    con::AfterChild(userShell);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return ended;
}

bool IsExecutable(const char* path) {
    struct stat st {};
    return path && *path && stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

void RunUserShell() {
    std::string shell = kFallbackShell;
    if (const char* comspec = std::getenv("COMSPEC"); IsExecutable(comspec)) {
        shell = comspec;
    } else if (const char* sh = std::getenv("SHELL"); IsExecutable(sh)) {
        shell = sh;
    }
    RunAndWait(shell, {}, Started::kUserShell);
}

}  // namespace

void RunCommand(std::string_view commandLine) {
    State();
    std::string_view line = Trim(commandLine);
    if (line.empty()) {
        RunUserShell();
        return;
    }
    std::vector<std::string_view> words = Words(line);
    if (words.size() >= 2 && SameIgnoringCase(words[0], "if") &&
        SameIgnoringCase(words[1], "exist")) {
        if (words.size() == 5 && SameIgnoringCase(words[3], "del") &&
            SameIgnoringCase(words[2], words[4])) {
            ConditionalDelete(words[2]);
        } else if (words.size() == 6 && SameIgnoringCase(words[3], "ren") &&
                   SameIgnoringCase(words[2], words[4])) {
            ConditionalRename(words[2], words[5]);
        } else {
            con::PrintLine(kBadCommand);
        }
        return;
    }
    if (line.size() == 2 && line[1] == ':' && DriveIndex(line[0]) >= 0) {
        SelectDrive(line[0]);
        return;
    }

    // A program and its tail: everything after the one blank that ends the
    // name, exactly as it stands.
    std::string_view rest = commandLine.substr(commandLine.find_first_not_of(' '));
    std::size_t blank = rest.find(' ');
    std::string_view name = rest.substr(0, blank);
    std::string_view tail = blank == std::string_view::npos ? "" : rest.substr(blank + 1);
    std::string path = FindProgram(name);
    if (path.empty() || !RunAndWait(path, TailArguments(tail), Started::kSuiteProgram))
        con::PrintLine(kBadCommand);
}

void RunProgram(std::string_view program, const std::vector<std::string>& arguments) {
    State();
    std::string path = FindProgram(program);
    if (path.empty()) {
        con::PrintLine(kBadCommand);
    } else {
        RunHostProgram(path, arguments);
    }
}

std::optional<int> RunHostProgram(const std::string& path,
                                  const std::vector<std::string>& arguments, int output,
                                  int errors) {
    std::optional<int> ended = RunAndWait(path, arguments, Started::kUserProgram, output, errors);
    if (!ended) con::PrintLine(kBadCommand);
    return ended;
}

void HandOverTo(std::string_view program, std::string_view tail) {
    State();
    std::string path = FindProgram(program);
    if (path.empty()) Throw(err::kFileNotFound);
    std::vector<std::string> arguments = TailArguments(tail);
    std::vector<char*> argv = ArgumentVector(path, arguments);
    con::BeforeHandOver();
    std::fflush(nullptr);
    // The next program starts with the signals a fresh program has.
    signal(SIGXFSZ, SIG_DFL);
    execve(path.c_str(), argv.data(), environ);
    signal(SIGXFSZ, SIG_IGN);
    con::AfterChild(false);
    Throw(err::kFileNotFound);
}

}  // namespace vtl::dos
