// The console as the programs of a run share it: real processes over one
// video memory and one key script.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "common/console/video_memory.h"
#include "tests/support/program_run.h"

namespace vtl::test {
namespace {

// An absolute path: RunProgram takes it as it stands.
const std::string kProbe = VTL_CONSOLE_PROBE;

// Reads rows `first` to `last`, both included, from page 0 and cuts each to its first 20 columns
// without trailing blanks. For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0,
// so the row comes back as "" instead of throwing.
std::vector<std::string> Rows(const std::string& video, int first, int last) {
    std::vector<std::string> rows;
    for (int r = first; r <= last; ++r) {
        std::string row = ScreenText(video, 0, r, 1, 20);
        rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
    }
    return rows;
}

// The position in the script belongs to the run and not to one process. The caller takes a (97),
// the child takes F1 ("0,59") and b (98), and the caller goes on with c (99) and Esc (27). The
// line break inside the script yields no key of its own.
TEST(ConsoleRun, TheKeyScriptIsTakenInOrderAcrossPrograms) {
    Scratch s;
    RunOptions o;
    o.keys = "a<F1>\nbc<Esc>";
    auto r = RunProgram(s, kProbe, {"keys:1", "child:keys:2", "keys:2"}, o);
    ASSERT_EQ(r.status, 0) << r.err;
    // The child draws below its caller's lines and the caller goes on below the child's.
    EXPECT_EQ(Rows(r.video, 1, 5), (std::vector<std::string>{"97", "0,59", "98", "99", "27"}));
}

// The script holds one key, x (120), which "keys:1" takes. Both ways of asking for more, waiting
// for a key and polling for one, must then end the program instead of blocking it or reporting
// that no key is there.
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

// The names in a folder, for what a run leaves there.
std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // directory_iterator gives names in no set order, so they are sorted to let two listings be
    // compared with ==.
    std::sort(names.begin(), names.end());
    return names;
}

// Linux lists a mapped memfd in /proc/<pid>/maps as "/memfd:" and its name, so this sees the
// memory from outside the program. If the process is gone or the file cannot be opened, the text
// stays empty and the answer is false.
bool MapsPrivateVideoMemory(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string text((std::istreambuf_iterator<char>(maps)), {});
    return text.find("/memfd:vtl-video") != std::string::npos;
}

// SIGKILL is the telling case: no process can catch it, so no clean-up code runs and only memory
// without a name in a folder can vanish by itself. Each signal gets its own folder and process, so
// that leftovers of one cannot hide in the listing of the next.
TEST(ConsoleRun, APrivateVideoMemoryIsInNoFolderSoNoEndLeavesOneBehind) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGKILL}) {
        Scratch s;
        std::string tmp = s.Root().string();
        const std::vector<std::string> before = Names(s.Root());
        pid_t pid = fork();
        if (pid == 0) {
            setenv("VTL_CONSOLE", "headless", 1);
            setenv("TMPDIR", tmp.c_str(), 1);
            // Settings inherited from whoever runs the tests would otherwise reach the probe, and
            // a VTL_VIDEO among them would name a file where this test needs private memory.
            for (const char* v : {"VTL_VIDEO", "VTL_RUN", "VTL_KEYS"}) unsetenv(v);
            execl(kProbe.c_str(), kProbe.c_str(), "print:working", "sleep:60",
                  static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and unflushed output
            // copied from the test process, which exit would run and write a second time.
            _exit(127);
        }
        // The mapping appears only some time after fork, once the probe has started and set up its
        // screen. The wait ends as soon as it is seen, or after 400 turns of 50 ms, about 20
        // seconds; the check below then reports the failure and the child is still killed and
        // reaped.
        for (int i = 0; i < 400 && !MapsPrivateVideoMemory(pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(MapsPrivateVideoMemory(pid)) << "the program maps no private memory";
        EXPECT_EQ(Names(s.Root()), before) << "at work";
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        // The program must be seen to die of the signal itself. A handler that tidied up and
        // called exit would give an ordinary exit status and fail here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig);
        EXPECT_EQ(Names(s.Root()), before) << strsignal(sig);
    }
}

// A small tmpfs mounted in the scratch folder and filled to the last block.
class FullTmpfs {
  public:
    // The constructor never throws for a failed mount but notes the reason, so that the test can
    // skip. The object must be declared after its Scratch: it is then destroyed first, and the
    // mount goes before the folder that holds it.
    explicit FullTmpfs(const Scratch& s) : dir_(s.Root() / "full") {
        std::filesystem::create_directory(dir_);
        // Mounting takes a privilege that an ordinary user lacks, so a failure here is expected on
        // many machines. The small size lets the fill loop below end quickly.
        if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            reason_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        // A video memory an earlier version sized sparse, with no blocks.
        int kept = open((dir_ / "kept.mem").c_str(), O_RDWR | O_CREAT, 0600);
        // ftruncate sets the length without reserving blocks. Such a file looks complete by its
        // size, yet writing to it through a mapping on a full disk would end in SIGBUS.
        if (kept < 0 || ftruncate(kept, con::video::kFileSize) != 0) reason_ = "no sparse file";
        if (kept >= 0) close(kept);
        int fill = open((dir_ / "fill").c_str(), O_WRONLY | O_CREAT, 0600);
        std::string block(4096, 'x');
        // Writes whole blocks until write reports an error, which on a full tmpfs is ENOSPC.
        while (write(fill, block.data(), block.size()) > 0) {
        }
        close(fill);
    }
    // The flag decides here and not reason_, because a failed sparse file sets a reason while the
    // tmpfs is mounted all the same. MNT_DETACH takes the mount out of the folder tree even if
    // something still uses it.
    ~FullTmpfs() {
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    }
    // Why the test cannot run, or "".
    const std::string& Unusable() const { return reason_; }
    const std::filesystem::path& Dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
    bool mounted_ = false;
    std::string reason_;
};

TEST(ConsoleRun, AFullDiskChangesNothingForAPrivateVideoMemoryAndRefusesANamedOne) {
    Scratch s;
    FullTmpfs full(s);
    if (!full.Unusable().empty()) GTEST_SKIP() << full.Unusable();
    const std::string dir = full.Dir().string();
    // A full temporary directory: the run works as on any other day.
    RunOptions o;
    o.keys = "a";
    o.env = {{"TMPDIR", dir}};
    // With no file named the program takes private memory. TMPDIR on the full disk shows that
    // neither the caller nor its child needs room there.
    o.unset = {"VTL_VIDEO"};
    auto r = RunProgram(s, kProbe, {"print:x", "child:keys:1", "print:y"}, o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Names(full.Dir()), (std::vector<std::string>{"fill", "kept.mem"}));

    // VTL_VIDEO on the full disk, a new file and a sparse one kept from
    // before: a clear refusal before anything is drawn, never a fault.
    for (const char* name : {"video.mem", "kept.mem"}) {
        RunOptions named;
        named.env = {{"VTL_VIDEO", dir + "/" + name}};
        r = RunProgram(s, kProbe, {"print:x"}, named);
        EXPECT_EQ(r.status, 1) << name << ": " << r.err;
        EXPECT_NE(r.err.find("no room for the video memory " + dir + "/" + name), std::string::npos)
            << r.err;
        // For "video.mem" this also shows that the refused run leaves no empty file behind.
        EXPECT_EQ(Names(full.Dir()), (std::vector<std::string>{"fill", "kept.mem"})) << name;
    }
    EXPECT_EQ(std::filesystem::file_size(full.Dir() / "kept.mem"), con::video::kFileSize);
}

TEST(ConsoleRun, AVideoMemoryNamedAtWhatIsNotTheUsersOwnIsLeftUntouched) {
    Scratch s;
    // The files have exactly the size of a video memory, so a refusal can only come from the owner
    // or the mode and not from the size.
    const std::string screen(con::video::kFileSize, 'S');
    struct Case {
        std::string label;
        std::string file;  // what VTL_VIDEO names, in the scratch folder
        std::string message;
    };
    const Case cases[] = {
        {"a link to a file", "to-target", "VTL_VIDEO names a link"},
        {"a link to nothing", "to-nothing", "VTL_VIDEO names a link"},
        {"another user's file", "theirs.mem", "VTL_VIDEO names a file of another user"},
        {"a file others may write", "open.mem", "VTL_VIDEO names a file others may write"},
    };
    // Write takes names relative to a folder just below Root, so "../target" is the same file as
    // s.Root() / "target" in the next lines.
    s.Write("../target", "keep me");
    std::filesystem::create_symlink(s.Root() / "target", s.Root() / "to-target");
    std::filesystem::create_symlink(s.Root() / "nothing", s.Root() / "to-nothing");
    s.Write("../theirs.mem", screen);
    s.Write("../open.mem", screen);
    chmod((s.Root() / "open.mem").c_str(), 0622);
    // Giving a file away needs privilege. Without it the file still belongs to the user running
    // the test, and its case is left out below.
    const bool otherUser = chown((s.Root() / "theirs.mem").c_str(), 65534, 65534) == 0;
    for (const Case& c : cases) {
        if (c.file == "theirs.mem" && !otherUser) {
            std::cout << "skipped " << c.label << ": this test cannot give a file away\n";
            continue;
        }
        RunOptions o;
        o.env = {{"VTL_VIDEO", (s.Root() / c.file).string()}};
        auto r = RunProgram(s, kProbe, {"print:x"}, o);
        EXPECT_EQ(r.status, 2) << c.label << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.label << ": " << r.err;
    }
    EXPECT_EQ(s.Read("../target"), "keep me");
    // Opening the dangling link with O_CREAT would have made its target, so the target's absence
    // shows the link was not followed.
    EXPECT_FALSE(std::filesystem::exists(s.Root() / "nothing"));
    EXPECT_EQ(s.Read("../theirs.mem"), screen);
    EXPECT_EQ(s.Read("../open.mem"), screen);
    // The mode stays 0622: the program refuses the file and does not tighten its permissions.
    EXPECT_EQ(std::filesystem::status(s.Root() / "open.mem").permissions(),
              static_cast<std::filesystem::perms>(0622));
}

TEST(ConsoleRun, AHandOverKeepsTheScreenTheScriptAndThePrivateVideoMemory) {
    Scratch s;
    RunOptions o;
    o.keys = "xy";
    auto r = RunProgram(s, kProbe, {"keys:1", "handover:keys:1"}, o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Rows(r.video, 1, 2), (std::vector<std::string>{"120", "121"}));

    // The program handed over to goes on with the private memory, in no folder.
    o.env = {{"VTL_CONSOLE", ""}, {"VTL_VIDEO", ""}, {"TMPDIR", s.Root().string()}};
    std::vector<std::string> before = Names(s.Root());
    std::erase(before, "video.mem");  // the first run's, removed before each run
    r = RunProgram(s, kProbe, {"print:a", "handover:print:b"}, o);
    EXPECT_EQ(r.status, 0) << r.err;
    // Each line comes out once. The program handed over to does not print "a" again, although it
    // is on the screen it took over.
    EXPECT_EQ(r.out, "a\nb\n");
    EXPECT_EQ(Names(s.Root()), before);
}

// Caller and child write to one log, and the child's tone stands between the caller's two sounds,
// in the order they were made.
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
    // The bytes C9 CD BB are CP437 for a double-line frame top; the output has them as UTF-8, and
    // the two trailing blanks are dropped.
    auto r = RunProgram(s, kProbe, {"print:VTLFM 1.0", "print:\xC9\xCD\xBB  "}, o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "VTLFM 1.0\n╔═╗\n");

    // Each program of the run shows the one screen, the private video memory
    // handed from program to program.
    r = RunProgram(s, kProbe, {"child:print:a", "child:print:b", "print:c"}, o);
    // The first child prints "a", the second shows "a" and "b", and the caller shows all three: 1
    // + 2 + 3 lines.
    EXPECT_EQ(r.out, "a\na\nb\na\nb\nc\n");

    r = RunProgram(s, kProbe, {"print:x", "keys:1"}, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("needs a terminal (or VTL_CONSOLE=headless)"), std::string::npos);
}

TEST(ConsoleRun, BadSettingsAreRefusedClearly) {
    Scratch s;
    struct Case {
        std::string variable, value, message;
    };
    // "86400" is a well-formed number, so unlike "noon" it is refused for its value and not for
    // its form.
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
    // Keeping the video memory keeps the cursor with it: "98" lands on row 3, below what the first
    // run drew, and not on row 1.
    o.keepVideo = true;
    o.keys = "b";
    r = RunProgram(s, kProbe, {"keys:1"}, o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Rows(r.video, 1, 3), (std::vector<std::string>{"first", "97", "98"}));
}

}  // namespace
}  // namespace vtl::test
