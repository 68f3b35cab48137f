// The folder's hold: a program that holds a menu folder keeps every other
// program that would write there out, and is named by what the system knows
// of it; a user who may only read the folder keeps no one out, whatever
// locks that user takes.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/dos/files.h"
#include "common/dos/folder_lock.h"
#include "common/dos/testing.h"
#include "common/invocation.h"
#include "tests/editor/editor_fixture.h"
#include "tests/maint/records.h"
#include "tests/support/program_run.h"

namespace vtl::test {
namespace {

namespace fs = std::filesystem;
constexpr const char* kToken = "TESTTOK1";

// Every entry below the drive with its bytes (a folder as "<folder>").
std::map<std::string, std::string> State(const Scratch& s) {
    std::map<std::string, std::string> state;
    for (const auto& e : fs::recursive_directory_iterator(s.Drive())) {
        const std::string name = fs::relative(e.path(), s.Drive()).string();
        state[name] = e.is_directory() ? "<folder>" : s.Read(name);
    }
    return state;
}

// A child of the test that does `work` in the drive's folder, says it is
// ready and waits to be killed.
class Child {
  public:
    template <class Work>
    Child(const Scratch& s, Work&& work) {
        int ready[2];
        if (pipe(ready) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            if (chdir(s.Drive().c_str()) != 0) _exit(1);
            const std::string said = work();
            if (write(ready[1], said.data(), said.size()) < 0) _exit(1);
            close(ready[1]);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char buffer[4096];
        ssize_t n;
        while ((n = read(ready[0], buffer, sizeof buffer)) > 0) {
            said_.append(buffer, static_cast<std::size_t>(n));
            if (said_.back() == '.') break;
        }
        close(ready[0]);
    }
    ~Child() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    pid_t pid() const { return pid_; }
    // What the child said when it was ready, ending in ".".
    const std::string& said() const { return said_; }

  private:
    pid_t pid_ = -1;
    std::string said_;
};

void Lay(const Scratch& s) {
    s.Write("VTLMENU.PRO", "");
    s.Write("MAINMENU.DAT", Rec("Games", "Zeta") + Rec("Games", "Mid") + Rec("Tools", "Saw") +
                                Rec("Games", "Kite"));
    s.Write("MENUNME.FIL", editor::PointerFile({"Games", "Tools"}));
}

std::string UserName() {
    const passwd* pw = getpwuid(getuid());
    return pw ? pw->pw_name : std::to_string(getuid());
}

TEST(FolderHold, AHeldFolderIsRefusedAndItsHolderNamedAsTheSystemKnowsIt) {
    Scratch s;
    Lay(s);
    // What the refused programs would have changed.
    s.Write("FLOC.DAT", "");
    s.Write("DIR.LST", "");
    s.Write(".vtl1-1=MAINMENU.DAT", "a new data file");
    // The holder calls itself VTLEDIT: no program takes its word for that.
    Child holder(s, [&] {
        prctl(PR_SET_NAME, "VTLEDIT");
        setenv("VTL_DRIVE_C", s.Drive().c_str(), 1);
        dos::testing::Reset();
        return dos::HoldDataFolder() || !dos::HoldsDataFolder() ? std::string("not held.")
                                                                : std::string("held.");
    });
    ASSERT_EQ(holder.said(), "held.");
    const auto before = State(s);
    const std::string line = "The menu files in C:\\ are in use by process " +
                             std::to_string(holder.pid()) + ", started by user " + UserName() + ".";
    struct Case {
        const char* program;
        std::string words;
    } cases[] = {
        {"vtledit", "KVELDRON"},
        {"vtlfm", std::string(kToken) + " FM 1 1 1 " + EncodeName("Games")},
        {"vtltree", std::string(kToken) + " BUILD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        RunOptions o;
        o.keys = "C<Enter>e<Enter>";
        o.env = {{"VTL_TOKEN", kToken}};
        RunResult r = RunProgram(s, c.program, {c.words}, o);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(editor::Trimmed(ScreenText(r.video, 0, 1, 1, 80)), line)
            << ScreenDump(r.video, 0);
        EXPECT_EQ(State(s), before) << "the refused program changed the folder";
    }
}

// What a reader of the folder can lock: the folder, and every file it may
// open, with flock and record locks. It may not open the lock file of the
// hold at all.
std::string LockEverything(const OtherUser& user) {
    if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0) {
        return "no user.";
    }
    std::string got;
    int folder = open(".", O_RDONLY | O_DIRECTORY);
    if (folder >= 0 && flock(folder, LOCK_EX | LOCK_NB) == 0) got += "folder ";
    for (const auto& e : fs::directory_iterator(".")) {
        const std::string name = e.path().filename();
        int reading = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        if (reading >= 0) {
            struct flock whole {};
            whole.l_type = F_RDLCK;
            if (fcntl(reading, F_SETLK, &whole) == 0) got += "read:" + name + " ";
            int shared = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
            if (shared >= 0 && fcntl(shared, F_OFD_SETLK, &whole) == 0) got += "ofd:" + name + " ";
            if (flock(reading, LOCK_EX | LOCK_NB) == 0) got += "flock:" + name + " ";
        }
        int writing = open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK);
        if (writing >= 0) {
            got += "opened-for-writing:" + name + " ";
            struct flock whole {};
            whole.l_type = F_WRLCK;
            if (fcntl(writing, F_SETLK, &whole) == 0) got += "write:" + name + " ";
            if (flock(writing, LOCK_EX | LOCK_NB) == 0) got += "flock-w:" + name + " ";
        }
    }
    return got + ".";
}

TEST(FolderHold, AReaderWithEveryLockItCanGetKeepsNoOwnerOut) {
    const std::optional<OtherUser> reader = UnprivilegedUser();
    if (!reader) GTEST_SKIP() << "no unprivileged user to read the folder as";
    Scratch s;
    Lay(s);
    chmod(s.Root().c_str(), 0711);
    chmod(s.Drive().c_str(), 0755);
    // A first run makes the lock file: no one may read it, only the owner
    // write it.
    RunOptions o;
    o.env = {{"VTL_TOKEN", kToken}};
    ASSERT_EQ(RunProgram(s, "vtlfm", {std::string(kToken) + " FM 0 0 0 X"}, o).status, 0);
    struct stat lockFile {};
    ASSERT_EQ(lstat(s.Path(dos::kHoldFile).c_str(), &lockFile), 0);
    EXPECT_EQ(lockFile.st_mode & 07777, 0200u);

    Child locks(s, [&] { return LockEverything(*reader); });
    ASSERT_NE(locks.said(), "no user.");
    for (const char* got : {"folder ", "flock:MAINMENU.DAT ", "read:MAINMENU.DAT ",
                            "ofd:MENUNME.FIL ", "flock:VTLMENU.PRO "}) {
        EXPECT_NE(locks.said().find(got), std::string::npos) << got << " in " << locks.said();
    }
    EXPECT_EQ(locks.said().find(dos::kHoldFile), std::string::npos) << locks.said();
    EXPECT_EQ(locks.said().find("opened-for-writing"), std::string::npos) << locks.said();

    // The owner edits (Games: its first record marked deleted, the next
    // renamed) and leaves, and VTLFM maintains; then VTLFM alone sorts.
    const std::string before = s.Read("MAINMENU.DAT");
    o.keys = "a<A-d>Zorro<Enter><Esc>";
    RunResult edit = RunProgram(s, "vtledit", {"KVELDRON"}, o);
    EXPECT_EQ(edit.status, 3) << edit.err;
    EXPECT_EQ(s.Read("MAINMENU.BAK").size(), before.size()) << "the backup taken";
    const std::string after = s.Read("MAINMENU.DAT");
    EXPECT_EQ(after.size(), 3 * menu_record::kLength) << "the marked record removed";
    EXPECT_NE(after.find("Zorro"), std::string::npos);
    o.keys = "";
    s.Write("MAINMENU.DAT", Rec("Games", "b") + Rec("Games", "a"));
    RunResult sort =
        RunProgram(s, "vtlfm", {std::string(kToken) + " FM 0 1 0 " + EncodeName("Games")}, o);
    EXPECT_EQ(sort.status, 0) << sort.err;
    EXPECT_EQ(s.Read("MAINMENU.DAT"), Rec("Games", "a") + Rec("Games", "b"));
}

}  // namespace
}  // namespace vtl::test
