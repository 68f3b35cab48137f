/*
 * Gives each test a scratch folder with a drive in it, runs a built program there as a child
 * process, and reads back what it left. RunProgram writes the key script, builds the environment,
 * forks, and gathers both output streams under a deadline; only after the child has ended does it
 * load the video memory and the tone log. The Screen functions and VisiblePage then decode that
 * video image without touching the process. Runs in one Scratch share its files, so a later run
 * sees what an earlier one left on the drive. A run as another user needs root and uses a readable
 * copy of the programs.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "common/console/video_memory.h"

extern char** environ;

namespace vtl::test {
namespace fs = std::filesystem;

Scratch::Scratch() {
    // mkdtemp replaces the X's in place, so the string must be writable and holds the real name
    // afterwards.
    std::string tmpl = (fs::temp_directory_path() / "vtltest-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
    fs::create_directories(Drive());
}

namespace {

// With VTL_TEST_DATA_FILES naming a folder, every data file a test writes or
// a program leaves in a scratch drive is kept there as well, so that other
// tests can take the data files of these tests as their fixtures.
void KeepDataFile(const fs::path& file) {
    // Process number and counter make the name, such as 4711-1 and then 4711-2, so that test
    // programs running side by side can share the folder. A failed copy is ignored and does not
    // fail the test.
    const char* keep = std::getenv("VTL_TEST_DATA_FILES");
    if (!keep || !fs::is_regular_file(file)) return;
    static int kept = 0;
    std::error_code ec;
    fs::copy_file(file, fs::path(keep) / (std::to_string(getpid()) + "-" + std::to_string(++kept)),
                  ec);
}

bool IsDataFileName(const fs::path& file) {
    std::string name = file.filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "MAINMENU.DAT" || name == "MAINMENU.BAK";
}

}  // namespace

Scratch::~Scratch() {
    std::error_code ec;
    // Data files must be copied out before the tree is removed below.
    if (std::getenv("VTL_TEST_DATA_FILES")) {
        for (auto it = fs::recursive_directory_iterator(Drive(), ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (IsDataFileName(it->path())) KeepDataFile(it->path());
        }
    }
    // Give back write bits that a test took away, so everything can go.
    for (auto it = fs::recursive_directory_iterator(root_, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A folder gets its bits back before increment steps into it, so one that was closed to
        // its owner can still be walked.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    if (!std::getenv("VTL_KEEP_SCRATCH")) fs::remove_all(root_, ec);
}

void Scratch::Write(const std::string& relative, const std::string& bytes) const {
    fs::path p = Path(relative);
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed first, so that the buffered bytes are in the file before KeepDataFile copies it.
    f.close();
    if (IsDataFileName(p)) KeepDataFile(p);
}

static std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string Scratch::Read(const std::string& relative) const {
    return Slurp(Path(relative));
}

bool Scratch::Exists(const std::string& relative) const {
    return fs::exists(Path(relative));
}

fs::path ProgramPath(const std::string& program) {
    return fs::path(VTL_BIN_DIR) / program;
}

std::string TestPath() {
    return VTL_TEST_PATH;
}

// The caller's environment without the settings that could change a program's behaviour, then
// fixed values for PATH, LANG and SHELL. COMSPEC, TERM, LANGUAGE, ESCDELAY and the LC_ and VTL_
// families stay unset unless a run adds them.
std::vector<std::string> TestEnvironment() {
    auto taken = [](std::string_view e) {
        // Entries are matched by prefix: "TERM=" drops TERM=xterm but keeps TERMINFO=/x, while
        // "VTL_" and "LC_" drop whole families.
        for (std::string_view name : {"VTL_", "COMSPEC=", "PATH=", "SHELL=", "LANG=", "LC_",
                                      "LANGUAGE=", "TERM=", "ESCDELAY="}) {
            if (e.rfind(name, 0) == 0) return true;
        }
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (!taken(*e)) env.emplace_back(*e);
    }
    env.push_back("PATH=" + TestPath());
    env.push_back("LANG=C.UTF-8");
    env.push_back("SHELL=/bin/sh");
    return env;
}

std::optional<OtherUser> UnprivilegedUser() {
    if (geteuid() != 0) return std::nullopt;
    const passwd* pw = getpwnam("nobody");
    if (!pw || pw->pw_uid == 0) return std::nullopt;
    OtherUser user{pw->pw_uid, pw->pw_gid, pw->pw_name};
    // Some containers do not let even root change its user.
    pid_t pid = fork();
    // The trial runs in a child because a process that gives up root this way cannot take it back.
    // Groups go first, then gid, then uid: after setuid the right to change the others is gone.
    if (pid == 0)
        _exit(setgroups(0, nullptr) == 0 && setgid(user.gid) == 0 && setuid(user.uid) == 0 ? 0 : 1);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return user;
}

namespace {

// The built programs copied once into a folder anyone may read, removed when
// the test program ends: the build tree may lie below a private home.
const fs::path& SharedPrograms() {
    // Initialised on the first call only, so every later run uses the same copy.
    static const fs::path place = [] {
        std::string tmpl = (fs::temp_directory_path() / "vtlbin-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        fs::path dir = tmpl;
        fs::copy(VTL_BIN_DIR, dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // mkdtemp makes the folder with mode 0700, which would shut the other user out.
        chmod(dir.c_str(), 0755);
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            const bool runnable = e.is_directory() || (e.status().permissions() &
                                                       fs::perms::owner_exec) != fs::perms::none;
            chmod(e.path().c_str(), runnable ? 0755 : 0644);
        }
        // The atexit handler cannot capture, hence the static. It is constructed before the
        // handler is registered and is therefore destroyed only after the handler has run. Forked
        // children leave through _exit, which skips the handler, so they do not remove the folder.
        static const std::string removed = dir.string();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(removed, ec);
        });
        return dir;
    }();
    return place;
}

}  // namespace

RunResult RunProgram(const Scratch& scratch, const std::string& program,
                     const std::vector<std::string>& args, const RunOptions& options) {
    fs::path keysFile = scratch.KeysFile();
    fs::path tonesFile = scratch.TonesFile();
    fs::path videoFile = scratch.VideoFile();
    if (options.user) {
        // The scratch root is passed through, the user's own folder holds
        // what the run reads and writes besides the drive.
        const fs::path own = scratch.Root() / ("user-" + options.user->name);
        fs::create_directories(own);
        // Mode 0711 lets the user pass through the root to a known path but not list it.
        chmod(scratch.Root().c_str(), 0711);
        keysFile = own / "keys.txt";
        tonesFile = own / "tones.txt";
        videoFile = own / "video.mem";
        // Removed whatever keepVideo says; that option counts only for runs without a user.
        fs::remove(videoFile);
        {
            std::ofstream k(keysFile, std::ios::binary | std::ios::trunc);
            k << options.keys;
        }
        std::ofstream(tonesFile, std::ios::trunc).close();
        // Only these three change owner. The drive keeps its owner and modes, so they decide what
        // the user may do there.
        for (const fs::path& p : {own, keysFile, tonesFile})
            if (chown(p.c_str(), options.user->uid, options.user->gid) != 0)
                throw std::runtime_error("chown failed");
        chmod(own.c_str(), 0700);
    } else {
        {
            std::ofstream k(keysFile, std::ios::binary | std::ios::trunc);
            k << options.keys;
        }
        std::ofstream(tonesFile, std::ios::trunc).close();
        if (!options.keepVideo) fs::remove(videoFile);
    }

    std::vector<std::string> env = TestEnvironment();
    env.push_back("VTL_CONSOLE=headless");
    env.push_back("VTL_VIDEO=" + videoFile.string());
    env.push_back("VTL_KEYS=" + keysFile.string());
    env.push_back("VTL_TONES=" + tonesFile.string());
    env.push_back("VTL_DRIVE_C=" + scratch.Drive().string());
    // The old entry goes before the new one is added, so a name never stands twice. These values
    // can replace the VTL_ settings above, and `unset` comes last, so it wins over both.
    for (const auto& [k, v] : options.env) {
        std::erase_if(env, [&](const std::string& s) { return s.rfind(k + "=", 0) == 0; });
        env.push_back(k + "=" + v);
    }
    for (const std::string& k : options.unset) {
        std::erase_if(env, [&](const std::string& s) { return s.rfind(k + "=", 0) == 0; });
    }

    std::string exe = (options.user ? SharedPrograms() / program : ProgramPath(program)).string();
    std::vector<char*> argv{exe.data()};
    // argv and envp point into these strings, so neither argCopies nor env may change once the
    // pointers are taken.
    std::vector<std::string> argCopies(args);
    for (auto& a : argCopies) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
    fs::path cwd = scratch.Path(options.directory);
    pid_t pid = fork();
    if (pid == 0) {
        const std::string in = options.input.empty() ? "/dev/null" : options.input.string();
        dup2(open(in.c_str(), O_RDONLY), 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        // Its own process group, so that a timeout can kill the program and its children together.
        setpgid(0, 0);
        if (options.user && (setgroups(0, nullptr) != 0 || setgid(options.user->gid) != 0 ||
                             setuid(options.user->uid) != 0)) {
            _exit(126);
        }
        // Entered after the change of user, so that user must be able to reach the directory;
        // otherwise the run ends with 126.
        if (chdir(cwd.c_str()) != 0) _exit(126);
        if (options.fileSizeLimit >= 0) {
            // An ignored signal stays ignored across execve, so a write beyond the limit fails
            // with EFBIG and does not kill the program. A limit of 0 is a real limit; a negative
            // one means none.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                         static_cast<rlim_t>(options.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execve(exe.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // While the parent held a write end, its reads would never see the end of the output.
    close(outPipe[1]);
    close(errPipe[1]);

    RunResult result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    bool outOpen = true, errOpen = true;
    int status = 0;
    bool reaped = false;
    // Both pipes are watched at once, because a program blocked on one full pipe would never
    // finish the other. The loop lasts until every holder of the write ends has closed them, a
    // background child included, or until the deadline.
    while (outOpen || errOpen) {
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        deadline - std::chrono::steady_clock::now())
                                        .count());
        if (left <= 0) {
            // What was read so far is kept, and a program killed here ends with status 137, 128
            // plus SIGKILL's 9.
            kill(-pid, SIGKILL);
            break;
        }
        if (options.whenStopped) {
            // A stop is seen by waiting, not on the pipes: looked for often.
            left = std::min(left, 20);
            // WUNTRACED reports stops as well as ends. The callback runs while the program stands
            // still, but the deadline keeps running. Once the child has been reaped it must not be
            // waited for again, so `reaped` guards this call and the one after the loop.
            if (!reaped && waitpid(pid, &status, WNOHANG | WUNTRACED) == pid) {
                if (WIFSTOPPED(status)) {
                    options.whenStopped();
                    kill(pid, SIGCONT);
                } else {
                    reaped = true;
                }
            }
        }
        // A timeout or an interrupted poll goes back to the deadline check.
        if (poll(fds, 2, left) <= 0) continue;
        char buf[4096];
        for (int i = 0; i < 2; ++i) {
            // POLLHUP may come with data still in the pipe, so the stream counts as closed only
            // when read returns nothing.
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                (i == 0 ? outOpen : errOpen) = false;
            } else {
                (i == 0 ? result.out : result.err).append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    close(outPipe[0]);
    close(errPipe[0]);
    if (!reaped) waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.video = Slurp(videoFile);
    result.tones = Slurp(tonesFile);
    return result;
}

// Each cell's offset is computed anew, since attribute bytes lie between the characters. A cell
// beyond the end of the image gives '\0', so the result always has `length` characters.
std::string ScreenText(const std::string& video, int page, int row, int column, int length) {
    std::string s;
    for (int i = 0; i < length; ++i) {
        std::size_t off = con::video::CellOffset(page, row, column + i);
        s.push_back(off < video.size() ? video[off] : '\0');
    }
    return s;
}

int ScreenAttribute(const std::string& video, int page, int row, int column) {
    std::size_t off = con::video::CellOffset(page, row, column) + 1;
    // The cast keeps attributes in 0 to 255, so 0xF0 gives 240 and cannot be mistaken for the -1
    // of a missing cell.
    return off < video.size() ? static_cast<unsigned char>(video[off]) : -1;
}

int VisiblePage(const std::string& video) {
    return video.size() > con::video::kVisiblePage
               ? static_cast<unsigned char>(video[con::video::kVisiblePage])
               : -1;
}

// Rows and columns count from 1. Bytes outside printable ASCII become dots, so a missing image
// shows as 25 lines of 80 dots.
std::string ScreenDump(const std::string& video, int page) {
    std::string out;
    for (int r = 1; r <= 25; ++r) {
        std::string row = ScreenText(video, page, r, 1, 80);
        for (char& c : row)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '.';
        out += row + "\n";
    }
    return out;
}

}  // namespace vtl::test
