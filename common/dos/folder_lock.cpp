// The hold is a flock on the folder's lock file, opened for writing. A lock
// on anything a reader can open (the folder itself, a file with read bits)
// or a record lock a reader may take would let that reader keep the owner
// out; the lock file has no read bits and the folder's write bits, so only a
// writer of the folder can open it at all. A descriptor passed to a child
// shares the lock with it. The holder is read back from /proc/locks and
// named by its process number and the user who started it.
#include "common/dos/folder_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/dos/change_points.h"
#include "common/dos/dos_state.h"
#include "common/dos/host_io.h"
#include "common/dos/testing.h"

namespace vtl::dos {
using namespace detail;

namespace {

// The descriptor of a hold passed on to a child: set by the suite itself for
// the one program it starts, never by a user.
constexpr const char* kPassedOn = "VTL_FOLDER_LOCK";

int g_hold = -1;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder's lock file as it stands (not followed when it is a link).
bool HoldFileStat(int folder, struct stat& st) {
    return fstatat(folder, kHoldFile, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// Read and write for none, the folder's write bits for writing.
mode_t HoldFileMode(const struct stat& folder) {
    return folder.st_mode & 0222;
}

// The caller's hold, when it passed one on for this folder.
int PassedOnHold(int folder) {
    const char* value = std::getenv(kPassedOn);
    if (!value) return -1;
    int fd = -1;
    std::string_view text(value);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    unsetenv(kPassedOn);  // not for the programs this one starts
    if (error != std::errc() || end != text.data() + text.size() || fd < 0) return -1;
    struct stat passed {}, lockFile {};
    if (fstat(fd, &passed) != 0 || !HoldFileStat(folder, lockFile) || !SameFile(passed, lockFile)) {
        return -1;
    }
    // Locking again through the same open file succeeds only where it is
    // the caller's hold (or nobody's).
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return -1;
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

// The user who started a process: the real user of /proc/<pid>/status.
std::string UserOf(long pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        unsigned long uid = 0;
        if (std::sscanf(line.c_str(), "Uid: %lu", &uid) != 1) continue;
        if (const passwd* pw = getpwuid(static_cast<uid_t>(uid))) return pw->pw_name;
        return std::to_string(uid);
    }
    return "";
}

// Lines of /proc/locks: "1: FLOCK  ADVISORY  WRITE 4711 fe:00:1234 0 EOF";
// a program waiting for a lock has "->" in the second place.
FolderHolder HolderOf(const struct stat& lockFile) {
    FolderHolder holder;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string id, kind, mode, access, device;
        long pid = 0;
        if (!(in >> id >> kind >> mode >> access >> pid >> device) || kind != "FLOCK") continue;
        unsigned high = 0, low = 0;
        unsigned long inode = 0;
        if (std::sscanf(device.c_str(), "%x:%x:%lu", &high, &low, &inode) != 3) continue;
        if (high != major(lockFile.st_dev) || low != minor(lockFile.st_dev) ||
            inode != lockFile.st_ino) {
            continue;
        }
        holder.pid = pid;
        holder.user = UserOf(pid);
        break;
    }
    return holder;
}

// The folder's lock file opened for writing, made when it is missing; -1
// when this user may not write it or something else stands under its name.
int OpenHoldFile(int folder, const struct stat& folderStat) {
    const mode_t mode = HoldFileMode(folderStat);
    struct stat st {};
    if (fstatat(folder, kHoldFile, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        NoteChange("create", State().current[State().currentDrive] / kHoldFile);
    }
    int fd = openat(folder, kHoldFile, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                    mode);
    if (fd < 0) return -1;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    // The umask took bits off a new file, or the folder's bits changed
    // since the file was made: its owner sets them again.
    if (st.st_uid == geteuid() && (st.st_mode & 07777) != mode) fchmod(fd, mode);
    return fd;
}

}  // namespace

std::optional<FolderHolder> HoldDataFolder() {
    if (g_hold >= 0) return std::nullopt;
    DosState& s = State();
    Descriptor folder(open(s.current[s.currentDrive].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat folderStat {};
    if (folder.get() < 0 || fstat(folder.get(), &folderStat) != 0) return std::nullopt;
    if (int passed = PassedOnHold(folder.get()); passed >= 0) {
        g_hold = passed;
        return std::nullopt;
    }
    int fd = OpenHoldFile(folder.get(), folderStat);
    if (fd < 0) {
        // No hold for this user; one a writer has is still said.
        struct stat lockFile {};
        if (!HoldFileStat(folder.get(), lockFile)) return std::nullopt;
        FolderHolder holder = HolderOf(lockFile);
        if (holder.pid == 0) return std::nullopt;
        return holder;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        g_hold = fd;
        return std::nullopt;
    }
    const bool held = errno == EWOULDBLOCK;
    struct stat lockFile {};
    fstat(fd, &lockFile);
    close(fd);
    if (!held) return std::nullopt;  // a filesystem without locks
    return HolderOf(lockFile);
}

bool HoldsDataFolder() {
    return g_hold >= 0;
}

std::optional<FolderHolder> DataFolderHolder() {
    DosState& s = State();
    Descriptor folder(open(s.current[s.currentDrive].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat lockFile {};
    if (folder.get() < 0 || !HoldFileStat(folder.get(), lockFile)) return std::nullopt;
    FolderHolder holder = HolderOf(lockFile);
    if (holder.pid == 0) return std::nullopt;
    return holder;
}

namespace testing {

void ReleaseHold() {
    if (g_hold >= 0) close(g_hold);
    g_hold = -1;
}

}  // namespace testing

FolderPassedOn::FolderPassedOn() {
    if (g_hold < 0) return;
    fd_ = fcntl(g_hold, F_DUPFD, 3);  // without close-on-exec: the child gets it
    if (fd_ >= 0) setenv(kPassedOn, std::to_string(fd_).c_str(), 1);
}

FolderPassedOn::~FolderPassedOn() {
    if (fd_ < 0) return;
    close(fd_);
    unsetenv(kPassedOn);
}

}  // namespace vtl::dos
