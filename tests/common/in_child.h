// Runs a piece of the shared library in a child process with the headless
// console and drive C: in a scratch directory, so that each case starts with
// fresh drives and a fresh screen. The child's result travels back as text.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "common/base/error_code.h"
#include "common/console/console.h"
#include "tests/support/program_run.h"

namespace vtl::test {

struct ChildResult {
    int status = -1;
    std::string out;
};

template <class Body>
ChildResult InChild(const Scratch& scratch, Body&& body) {
    std::ofstream(scratch.KeysFile(), std::ios::app).close();
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        setenv("VTL_CONSOLE", "headless", 1);
        setenv("VTL_VIDEO", scratch.VideoFile().c_str(), 1);
        setenv("VTL_KEYS", scratch.KeysFile().c_str(), 1);
        setenv("VTL_TONES", scratch.TonesFile().c_str(), 1);
        setenv("VTL_DRIVE_C", scratch.Drive().c_str(), 1);
        int status = 0;
        std::string out;
        if (chdir(scratch.Drive().c_str()) != 0) _exit(126);
        try {
            out = body();
        } catch (const ErrorCode& e) {
            out = "error " + std::to_string(e.code());
            status = 1;
        }
        ssize_t written = write(pipeFds[1], out.data(), out.size());
        (void)written;
        close(pipeFds[1]);
        con::Close();
        _exit(status);
    }
    close(pipeFds[1]);
    ChildResult result;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0)
        result.out.append(buf, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace vtl::test
