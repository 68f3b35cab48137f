// The hold is a flock on the folder itself: nothing is created in the
// user's folder, and a descriptor passed to a child shares the lock with it.
// The holder is read back from /proc/locks.
#include "common/dos/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/base/text.h"
#include "common/dos/dos_state.h"

namespace vtl::dos {
using namespace detail;

namespace {

// The descriptor of a hold passed on to a child: set by the suite itself for
// the one program it starts, never by a user.
constexpr const char* kPassedOn = "VTL_FOLDER_LOCK";

int g_hold = -1;

bool IsFolder(int fd, const struct stat& folder) {
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == folder.st_dev &&
           st.st_ino == folder.st_ino;
}

// The caller's hold, when it passed one on for this folder.
int PassedOnHold(const struct stat& folder) {
    const char* value = std::getenv(kPassedOn);
    if (!value) return -1;
    int fd = -1;
    std::string_view text(value);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    unsetenv(kPassedOn);  // not for the programs this one starts
    if (error != std::errc() || end != text.data() + text.size() || fd < 0) return -1;
    // Locking again through the same open folder succeeds only where it is
    // the caller's hold (or nobody's).
    if (!IsFolder(fd, folder) || flock(fd, LOCK_EX | LOCK_NB) != 0) return -1;
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

// Lines of /proc/locks: "1: FLOCK  ADVISORY  WRITE 4711 fe:00:1234 0 EOF".
FolderHolder HolderOf(const struct stat& folder) {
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
        if (high != major(folder.st_dev) || low != minor(folder.st_dev) || inode != folder.st_ino) {
            continue;
        }
        holder.pid = pid;
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::getline(comm, holder.program);
        holder.program = AsciiCapitals(holder.program);
        break;
    }
    return holder;
}

}  // namespace

std::optional<FolderHolder> HoldDataFolder() {
    if (g_hold >= 0) return std::nullopt;
    DosState& s = State();
    int fd = open(s.current[s.currentDrive].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat folder {};
    if (fstat(fd, &folder) != 0) {
        close(fd);
        return std::nullopt;
    }
    if (int passed = PassedOnHold(folder); passed >= 0) {
        close(fd);
        g_hold = passed;
        return std::nullopt;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        g_hold = fd;
        return std::nullopt;
    }
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    if (!held) return std::nullopt;  // a filesystem without locks
    return HolderOf(folder);
}

std::optional<FolderHolder> DataFolderHolder() {
    DosState& s = State();
    struct stat folder {};
    if (stat(s.current[s.currentDrive].c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        return std::nullopt;
    }
    FolderHolder holder = HolderOf(folder);
    if (holder.pid == 0) return std::nullopt;
    return holder;
}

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
