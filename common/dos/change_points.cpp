#include "common/dos/change_points.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace vtl::dos::detail {

namespace {

// Lines in the log so far: the changes already made by this run.
long LoggedChanges(int fd) {
    long lines = 0;
    char block[4096];
    off_t at = 0;
    for (;;) {
        ssize_t n = pread(fd, block, sizeof block, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) lines += block[i] == '\n';
        at += n;
    }
    return lines;
}

}  // namespace

void NoteChange(std::string_view what, const std::filesystem::path& path) {
    static const char* const log = std::getenv("VTL_TEST_CHANGES");
    if (!log || !*log) return;
    int fd = open(log, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    static const char* const killAt = std::getenv("VTL_TEST_KILL_AT");
    static const char* const stopAt = std::getenv("VTL_TEST_STOP_AT");
    const long next = LoggedChanges(fd) + 1;
    if (killAt && std::atol(killAt) == next) kill(getpid(), SIGKILL);
    // Until the test has done what it does at that moment and continues it.
    if (stopAt && std::atol(stopAt) == next) kill(getpid(), SIGSTOP);
    std::string line = std::string(program_invocation_short_name) + " " + std::string(what) + " " +
                       path.string() + "\n";
    ssize_t ignored = write(fd, line.data(), line.size());
    (void)ignored;
    close(fd);
}

}  // namespace vtl::dos::detail
