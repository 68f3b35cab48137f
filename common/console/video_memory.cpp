#include "common/console/video_memory.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/base/exit_status.h"
#include "common/base/suite_settings.h"
#include "common/console/video_file.h"

namespace vtl::con::video {
namespace {

// The first program of a run opens the video memory and passes it on by
// descriptor: VTL_RUN holds the descriptor's number for the programs it
// starts, which inherit the descriptor itself. Nobody reopens a name, so a
// name that changes or goes stale during the run changes nothing. Without
// VTL_VIDEO the memory is an anonymous memory file: nothing on any disk, so
// a kill leaves nothing behind and a full temporary directory changes
// nothing. A program outside the suite gets neither the setting nor the
// descriptor (common/base/suite_settings.h).
constexpr const char* kVideoVar = "VTL_VIDEO";
constexpr const char* kRunVar = "VTL_RUN";

std::uint8_t* memory = nullptr;
int g_fd = -1;
bool g_startedRun = false;

[[noreturn]] void Refuse(int status, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    std::exit(status);
}

std::string Reason() {
    return std::strerror(errno);
}

void Initialise(std::uint8_t* m) {
    std::memset(m, 0, kFileSize);
    for (std::size_t i = 0; i < kStateOffset; i += 2) {
        m[i] = ' ';
        m[i + 1] = 7;
    }
    m[kVisiblePage] = 0;
    m[kBorder] = 0;
    m[kCursorVisible] = 1;
    m[kCursorStart] = 6;
    m[kCursorStop] = 7;
    for (int p = 0; p < 4; ++p) {
        m[kCursorPositions + p * 2] = 1;
        m[kCursorPositions + p * 2 + 1] = 1;
    }
    m[kShadowValid] = 0;
}

// The caller's video memory, when this program was started within a run.
int InheritedMemory() {
    const char* value = std::getenv(kRunVar);
    if (!value) return -1;
    std::string_view text(value);
    int fd = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    struct stat st {};
    if (error != std::errc() || end != text.data() + text.size() || fd < 0 || fstat(fd, &st) != 0 ||
        !S_ISREG(st.st_mode) || st.st_size != static_cast<off_t>(kFileSize)) {
        return -1;  // no run's descriptor: this program starts a run
    }
    return fd;
}

// A private memory for this run, in no folder at all. Its size is sealed, so
// that nothing can shrink it under the programs that map it.
int MakePrivate() {
    int fd = memfd_create("vtl-video", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) Refuse(status::kFailed, "cannot make the video memory: " + Reason());
    if (int e = posix_fallocate(fd, 0, static_cast<off_t>(kFileSize)); e != 0) {
        Refuse(status::kFailed, std::string("cannot make the video memory: ") + std::strerror(e));
    }
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
    return fd;
}

// The file VTL_VIDEO names, made or checked before anything is written into
// it: never through a link, only the user's own that no one else may write,
// only a video memory or an empty file, and with its blocks allocated, so
// that a full disk is refused here and never faults a write later.
int OpenNamed(const std::string& path, bool& fresh) {
    const int flags = O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, 0600);
    const bool made = fd >= 0;
    if (!made && errno == EEXIST) fd = open(path.c_str(), flags);
    if (fd < 0) {
        if (errno == ELOOP) Refuse(status::kBadUse, "VTL_VIDEO names a link: " + path);
        Refuse(status::kBadUse, "cannot open the video memory " + path + ": " + Reason());
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_size != 0 && st.st_size != static_cast<off_t>(kFileSize))) {
        // Never overwrite a file that is something else, named by mistake.
        Refuse(status::kBadUse, "VTL_VIDEO names a file that is not a video memory: " + path);
    }
    if (st.st_uid != geteuid()) {
        Refuse(status::kBadUse, "VTL_VIDEO names a file of another user: " + path);
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        Refuse(status::kBadUse, "VTL_VIDEO names a file others may write: " + path);
    }
    fresh = st.st_size == 0;
    if (int e = posix_fallocate(fd, 0, static_cast<off_t>(kFileSize)); e != 0) {
        // What this program made it takes away again, if the name is still its file.
        struct stat named {};
        if (made && lstat(path.c_str(), &named) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino) {
            unlink(path.c_str());
        }
        Refuse(status::kFailed,
               "no room for the video memory " + path + " (VTL_VIDEO): " + std::strerror(e));
    }
    return fd;
}

}  // namespace

std::uint8_t* Memory() {
    return memory;
}

bool Attach() {
    bool fresh = false;
    int fd = g_fd >= 0 ? g_fd : InheritedMemory();
    const bool firstOfRun = fd < 0;
    if (firstOfRun) {
        const char* named = std::getenv(kVideoVar);
        fd = named && *named ? OpenNamed(named, fresh) : (fresh = true, MakePrivate());
        // The programs this one starts inherit it; see KeepFromOutside.
        fcntl(fd, F_SETFD, 0);
        setenv(kRunVar, std::to_string(fd).c_str(), 1);
        g_startedRun = true;
    }
    g_fd = fd;
    suite::KeepFromOutside(fd);
    void* m = mmap(nullptr, kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (m == MAP_FAILED) Refuse(status::kFailed, "cannot map the video memory: " + Reason());
    memory = static_cast<std::uint8_t*>(m);
    if (fresh) Initialise(memory);
    if (firstOfRun) {
        // Who asked the terminal for rows in an earlier run does not matter
        // to this one.
        memory[kRowsBeforeAsking] = 0;
        std::memset(memory + kAskingPid, 0, 4);
    }
    return firstOfRun;
}

void Sync() {
    if (memory) msync(memory, kFileSize, MS_ASYNC);
}

void Detach(bool forgetRun) {
    if (memory) {
        // The programs of a run share the pages themselves: nothing has to
        // wait for the disk (that wait was most of a short program's run).
        msync(memory, kFileSize, MS_ASYNC);
        munmap(memory, kFileSize);
        memory = nullptr;
    }
    if (forgetRun && g_fd >= 0) {
        suite::ForgetDescriptor(g_fd);
        close(g_fd);
        g_fd = -1;
        if (g_startedRun) unsetenv(kRunVar);
        g_startedRun = false;
    }
}

}  // namespace vtl::con::video
