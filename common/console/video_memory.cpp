#include "common/console/video_memory.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/console/video_file.h"

namespace vtl::con::video {
namespace {

// VTL_VIDEO_OWNER holds the pid of the program that made a private video
// memory; that program (or the one it hands over to by exec, which keeps the
// pid) removes the file at its end. VTL_RUN marks the programs started within
// a run: without it a program starts a run of its own, even on a video
// memory kept from an earlier one.
constexpr const char* kVideoVar = "VTL_VIDEO";
constexpr const char* kOwnerVar = "VTL_VIDEO_OWNER";
constexpr const char* kRunVar = "VTL_RUN";
constexpr const char* kPrivatePrefix = "vtl-video-";

std::uint8_t* memory = nullptr;
// The private file this program removes at its end, kept where a signal
// handler can reach it without allocating.
char ownPath[4096] = "";
bool setRunMarker = false;
bool madePrivate = false;

[[noreturn]] void Refuse(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    std::exit(status::kBadUse);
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

std::string PidText() {
    return std::to_string(static_cast<long>(getpid()));
}

// A private file in the temporary directory, under a name nobody can guess.
int MakePrivate(std::string& path) {
    const char* dir = std::getenv("TMPDIR");
    if (!dir || !*dir) dir = "/tmp";
    path = std::string(dir) + "/" + kPrivatePrefix + "XXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0) Refuse("cannot create the video memory in " + std::string(dir));
    fchmod(fd, 0600);
    return fd;
}

bool OwnsPrivateFile() {
    const char* owner = std::getenv(kOwnerVar);
    const char* path = std::getenv(kVideoVar);
    if (!owner || !path || PidText() != owner) return false;
    const char* base = std::strrchr(path, '/');
    base = base ? base + 1 : path;
    return std::strncmp(base, kPrivatePrefix, std::strlen(kPrivatePrefix)) == 0;
}

}  // namespace

std::uint8_t* Memory() {
    return memory;
}

bool Attach() {
    bool firstOfRun = std::getenv(kRunVar) == nullptr;
    if (firstOfRun) {
        setenv(kRunVar, PidText().c_str(), 1);
        setRunMarker = true;
    }

    const char* named = std::getenv(kVideoVar);
    std::string path;
    int fd;
    bool fresh = false;
    if (named && *named) {
        path = named;
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) Refuse("cannot open the video memory " + path + ": " + std::strerror(errno));
        struct stat st {};
        fstat(fd, &st);
        if (st.st_size == 0) {
            fresh = true;
        } else if (st.st_size != static_cast<off_t>(kFileSize)) {
            // Never overwrite a file that is something else, named by mistake.
            close(fd);
            Refuse("VTL_VIDEO names a file that is not a video memory: " + path);
        }
    } else {
        fd = MakePrivate(path);
        fresh = true;
        madePrivate = true;
        setenv(kVideoVar, path.c_str(), 1);
        setenv(kOwnerVar, PidText().c_str(), 1);
    }
    if (fresh && ftruncate(fd, static_cast<off_t>(kFileSize)) != 0) {
        close(fd);
        Refuse("cannot size the video memory " + path + ": " + std::strerror(errno));
    }
    void* m = mmap(nullptr, kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (m == MAP_FAILED)
        Refuse("cannot map the video memory " + path + ": " + std::strerror(errno));
    memory = static_cast<std::uint8_t*>(m);
    if (fresh) Initialise(memory);
    if (OwnsPrivateFile() && path.size() < sizeof ownPath) {
        std::memcpy(ownPath, path.c_str(), path.size() + 1);
    }
    return firstOfRun;
}

void RemoveOwnFileNow() {
    if (ownPath[0] != '\0') unlink(ownPath);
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
        if (OwnsPrivateFile()) unlink(std::getenv(kVideoVar));
        ownPath[0] = '\0';
    }
    if (forgetRun) {
        if (madePrivate) {
            unsetenv(kVideoVar);
            unsetenv(kOwnerVar);
        }
        if (setRunMarker) unsetenv(kRunVar);
        madePrivate = false;
        setRunMarker = false;
    }
}

}  // namespace vtl::con::video
