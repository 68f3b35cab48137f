// Runs the built programs as a user's run would, with the headless console,
// in a scratch directory that serves as drive C:, and reads back what they
// left: files, video memory, tones.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vtl::test {

// A scratch directory for one test. Drive C: is its subdirectory "c"; the
// video memory, key script and tone log of the runs live beside it.
class Scratch {
  public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Drive() const { return root_ / "c"; }
    // A path below drive C:.
    std::filesystem::path Path(const std::string& relative) const { return Drive() / relative; }

    void Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

    std::filesystem::path VideoFile() const { return root_ / "video.mem"; }
    std::filesystem::path KeysFile() const { return root_ / "keys.txt"; }
    std::filesystem::path TonesFile() const { return root_ / "tones.txt"; }

  private:
    std::filesystem::path root_;
};

// An unprivileged user the tests may run programs as: root passes every
// permission check, so what another user may do is tried as that user.
struct OtherUser {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;
};

// "nobody", when this process may become it (it runs as root); nothing
// otherwise, and the test that needs it is skipped.
std::optional<OtherUser> UnprivilegedUser();

struct RunOptions {
    // The key script in the VTL_KEYS notation ("b<F1><Esc>").
    std::string keys;
    // Extra environment entries (VTL_TOKEN, VTL_CLOCK, ...).
    std::vector<std::pair<std::string, std::string>> env;
    // Environment entries left out (VTL_DRIVE_C: no drive map at all).
    std::vector<std::string> unset;
    // Working directory below drive C: ("" is the root of C:).
    std::string directory;
    // Keep the video memory of an earlier run instead of starting afresh.
    bool keepVideo = false;
    // Give up (and fail) after this many seconds.
    int timeoutSeconds = 60;
    // RLIMIT_FSIZE for the program in bytes (-1: none), to make a disk full;
    // the program gets EFBIG instead of the signal.
    long fileSizeLimit = -1;
    // Run as this user, from a copy of the programs anyone may read and
    // run; the key script, tones and video memory are then in a folder of
    // that user's (keepVideo does not apply). What the user may reach of
    // the scratch directory is the test's to set.
    std::optional<OtherUser> user;
    // Standard input read from this file (none: /dev/null).
    std::filesystem::path input;
    // Called each time the program stops itself at its stop point
    // (VTL_TEST_STOP_AT), to change its files at that moment; the program
    // is continued when it returns.
    std::function<void()> whenStopped;
};

struct RunResult {
    int status = -1;    // exit status, or 128 + signal
    std::string out;    // standard output
    std::string err;    // standard error
    std::string video;  // the video memory after the run
    std::string tones;  // the tone log of this run
};

// The PATH a test gives the programs it starts: the decoys first (programs
// named as the suite's that fail loudly), then the system's own folders, so
// that nothing installed on the machine changes a result.
std::string TestPath();

// The environment a test gives the programs it starts: this process's, with
// the suite's settings (VTL_*, COMSPEC), the locale and the shell taken out,
// PATH set to TestPath(), LANG to C.UTF-8 and SHELL to /bin/sh.
std::vector<std::string> TestEnvironment();

// Runs bin/<program> with `args` (each one argument, as the suite passes a
// tail) under the headless console.
RunResult RunProgram(const Scratch& scratch, const std::string& program,
                     const std::vector<std::string>& args, const RunOptions& options = {});

std::filesystem::path ProgramPath(const std::string& program);

// Reading a video memory image: text of `length` cells from row, column of
// `page`, and the attribute of one cell.
std::string ScreenText(const std::string& video, int page, int row, int column, int length);
int ScreenAttribute(const std::string& video, int page, int row, int column);
int VisiblePage(const std::string& video);
// The 25 rows of a page as text, for failure messages.
std::string ScreenDump(const std::string& video, int page);

}  // namespace vtl::test
