/*
 * Turns DOS names into host paths and keeps the process-wide drive table they depend on: a root
 * folder, a current directory and an origin for each mapped letter. InitDrives fills that table
 * from the environment, a DOSBox configuration or the starting directory, and State runs it on
 * first use. Resolve then walks a DOS path from a drive's root or current directory, one component
 * at a time, matching each against the host folder reached so far. The working directory of the
 * process is kept in step with the current drive only; other drives just remember theirs. A map
 * that cannot be used ends the program, while later failures are thrown as error codes.
 */
#include "common/dos/drives.h"

#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/base/error_code.h"
#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/base/suite_settings.h"
#include "common/base/text.h"
#include "common/console/console.h"
#include "common/dos/dos_paths.h"
#include "common/dos/dos_state.h"
#include "common/dos/dosbox_conf.h"
#include "common/dos/host_error.h"
#include "common/dos/name_lookup.h"
#include "common/dos/naming_rule.h"
#include "common/dos/short_names.h"
#include "common/dos/testing.h"

namespace vtl::dos {
namespace fs = std::filesystem;
using namespace detail;

namespace {

// Hands out the table without filling it. InitDrives and Reset need this form, since going through
// State would start the setup from within itself.
DosState& RawState() {
    static DosState state;
    return state;
}

constexpr const char* kDosboxConfSetting = "VTL_DOSBOX_CONF";
constexpr int kZ = 'Z' - 'A';

// A drive map that cannot be used ends the program before anything is done
// with it, the terminal put back first so that the line stays readable.
[[noreturn]] void RefuseDriveMap(const std::string& why) {
    con::Close();
    std::fprintf(stderr, "%s: %s\n", ProgramName(), why.c_str());
    std::exit(status::kBadUse);
}

// The form a root is kept in: links resolved where they can be, no
// trailing slash.
fs::path DriveRoot(fs::path root) {
    // Only the leading part of the path that exists has its links resolved, so a root whose folder
    // is missing is still accepted here and refused later, when it is used.
    std::error_code ec;
    fs::path real = fs::weakly_canonical(root, ec);
    root = ec ? root.lexically_normal() : real;
    // A trailing slash would add an empty last component, and IsWithin and the root test in
    // Resolve compare by component. "/dos/" becomes "/dos"; "/" has no relative part and stays.
    if (root.has_relative_path() && root.filename().empty()) root = root.parent_path();
    return root;
}

// The drives of the DOSBox configuration, where no VTL_DRIVE_x has the
// letter already.
void ReadDosboxConf(DosState& s, const fs::path& start, bool explicitDrives) {
    // Joining an absolute path to `start` yields that absolute path, so only a relative setting is
    // taken from the starting directory. The caller has already checked that the variable is set.
    fs::path conf = start / fs::path(std::getenv(kDosboxConfSetting));
    conf = conf.lexically_normal();
    suite::SetDerived(kDosboxConfSetting, conf.native());
    DosboxDrives drives = ReadDosboxDrives(conf);
    if (!drives.refusal.empty())
        RefuseDriveMap(std::string(kDosboxConfSetting) + ": " + drives.refusal);
    // Only the VTL_DRIVE_x letters are filled at this point, so a root found for Z: came from its
    // variable.
    if (s.roots[kZ]) {
        RefuseDriveMap(
            "VTL_DRIVE_Z: Z: is DOSBox's own drive and cannot be a drive of the suite "
            "beside a DOSBox configuration");
    }
    if (drives.mounts.empty() && !explicitDrives) {
        RefuseDriveMap(std::string(kDosboxConfSetting) + ": " + conf.string() +
                       ": its [autoexec] section mounts no drive (a line such as \"mount c "
                       "~/dos\")");
    }
    for (const DosboxMount& mount : drives.mounts) {
        int d = mount.letter - 'A';
        // The first holder of a letter wins: a VTL_DRIVE_x set earlier, or an earlier mount in the
        // list.
        if (s.roots[d]) continue;
        s.roots[d] = DriveRoot(mount.root);
        s.current[d] = *s.roots[d];
        s.mountOptions[d] = mount.options;
        s.origins[d] = conf.string() + ":" + std::to_string(mount.line);
    }
    s.dosboxConf = conf.string();
    for (const DosboxDrives::LeftOut& out : drives.leftOut) {
        s.mapWarnings.push_back(out.warning);
        // This runs after the mounts are entered, so a letter that did get a folder keeps only the
        // general warning and is not reported as left out.
        if (!s.roots[out.letter - 'A']) s.leftOut[out.letter - 'A'] = out.warning;
    }
}

std::string DriveVariable(int drive) {
    return std::string("VTL_DRIVE_") + DriveLetter(drive);
}

// The working directory lies in no drive's folder: the message names a
// mapped folder that is not there, else the directory and drive C:'s folder.
[[noreturn]] void RefuseOutsideDrives(const DosState& s, const fs::path& start) {
    // Stops at the first letter, in order, whose folder is not there. With neither setting this
    // function is not reached, as C: is then the starting directory itself.
    for (int d = 0; d < kDriveCount; ++d) {
        std::error_code ec;
        if (!s.roots[d] || fs::is_directory(*s.roots[d], ec)) continue;
        con::Close();
        if (s.origins[d] == DriveVariable(d)) {
            std::fprintf(stderr, "%s: %s=%s: no such folder\n", ProgramName(),
                         DriveVariable(d).c_str(), s.roots[d]->c_str());
        } else {
            std::fprintf(stderr, "%s: %c: %s (%s): no such folder\n", ProgramName(), DriveLetter(d),
                         s.roots[d]->c_str(), s.origins[d].c_str());
        }
        std::exit(status::kBadUse);
    }
    const int c = 'C' - 'A';
    con::Close();
    if (s.dosboxConf.empty()) {
        std::fprintf(stderr,
                     "%s: the current directory %s is on no drive: it is not inside "
                     "VTL_DRIVE_C=%s nor another VTL_DRIVE_ folder\n",
                     ProgramName(), start.c_str(), s.roots[c] ? s.roots[c]->c_str() : "(not set)");
    } else {
        // The drives come from a DOSBox configuration: the message names
        // where C: came from, not a setting the user never made.
        const std::string driveC =
            s.roots[c] ? s.roots[c]->string() + " (" + s.origins[c] + ")" : "(not mounted)";
        std::fprintf(stderr,
                     "%s: the current directory %s is on no drive: it is not inside "
                     "C: %s nor another folder %s mounts\n",
                     ProgramName(), start.c_str(), driveC.c_str(), s.dosboxConf.c_str());
    }
    std::exit(status::kBadUse);
}

fs::path WorkingDirectory() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (ec) {
        con::Close();
        std::fprintf(stderr, "%s: the current directory cannot be read\n", ProgramName());
        std::exit(status::kFailed);
    }
    // Links are resolved as DriveRoot does for the roots, so that the two can be compared
    // component by component.
    return fs::weakly_canonical(cwd, ec);
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// stat follows links, so a link to a folder counts as one; any failure, such as a missing entry,
// gives false.
bool IsDirectory(const fs::path& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

namespace detail {

// Compares whole components, not text: "/home/dosx" is not within "/home/dos", though its text
// starts the same. A path is within itself.
bool IsWithin(const fs::path& path, const fs::path& root) {
    auto mismatch = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return mismatch.first == root.end();
}

DosState& State() {
    DosState& s = RawState();
    if (!s.initialized) InitDrives();
    return s;
}

// Gives 0 to 25, or -1 for anything but a letter; callers must test for that before using it as an
// index.
int DriveIndex(char letter) {
    char upper = AsciiCapital(letter);
    return upper >= 'A' && upper <= 'Z' ? upper - 'A' : -1;
}

// Tells a letter without a mapping from a mapped folder that is gone or unreadable, and checks the
// folder anew on each call.
const fs::path& ReadyRoot(int drive) {
    DosState& s = State();
    if (drive < 0 || drive >= kDriveCount || !s.roots[drive]) Throw(err::kDeviceUnavailable);
    const fs::path& root = *s.roots[drive];
    // One call tells a readable directory: "." inside a file does not resolve.
    if (access((root / ".").c_str(), R_OK | X_OK) != 0) Throw(err::kDiskNotReady);
    return root;
}

// Does not check that the drive is mapped, and gives -1 for a prefix such as "1:".
int DriveOf(std::string_view dosName) {
    if (dosName.size() >= 2 && dosName[1] == ':') return DriveIndex(dosName[0]);
    return State().currentDrive;
}

// With C: at /dos and its current directory /dos/work, "C:A\B.TXT" starts from /dos/work and
// "C:\A\B.TXT" from /dos. Only the last component may be missing; `exists` then turns false and
// `host` is the path a new file would get.
ResolvedPath Resolve(std::string_view dosName) {
    DosState& s = State();
    ResolvedPath result;
    std::string_view rest = dosName;
    if (rest.size() >= 2 && rest[1] == ':') {
        result.drive = DriveIndex(rest[0]);
        if (result.drive < 0) Throw(err::kBadFileName);
        rest.remove_prefix(2);
    } else {
        // An empty name is refused, but a bare "C:" passes and means the current directory of that
        // drive.
        if (rest.empty()) Throw(err::kBadFileName);
        result.drive = s.currentDrive;
    }
    const fs::path& root = ReadyRoot(result.drive);
    bool absolute = !rest.empty() && IsSeparator(rest.front());
    if (absolute) rest.remove_prefix(1);
    // "C:\DIR\" names the directory itself.
    if (!rest.empty() && IsSeparator(rest.back())) rest.remove_suffix(1);

    std::vector<std::string_view> parts;
    while (!rest.empty()) {
        std::size_t cut = 0;
        while (cut < rest.size() && !IsSeparator(rest[cut])) ++cut;
        parts.push_back(rest.substr(0, cut));
        rest.remove_prefix(cut < rest.size() ? cut + 1 : cut);
        // An empty component is malformed: in "A\\B" the second pass starts on a separator, so
        // `cut` is 0.
        if (cut == 0) Throw(err::kBadFileName);
    }

    fs::path dir = absolute ? root : s.current[result.drive];
    result.exists = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        std::string_view part = parts[i];
        if (part == ".") continue;
        if (part == "..") {
            // Keeps a name from climbing above the drive's folder. The parent is taken from the
            // path as walked, so ".." after a linked folder returns to the folder holding the
            // link, not to the parent of its target.
            if (dir == root) Throw(err::kPathNotFound);
            dir = dir.parent_path();
            continue;
        }
        // "FILE." is FILE, as DOS reads it.
        if (part.size() > 1 && part.back() == '.' && part != "..") part.remove_suffix(1);
        std::optional<std::string> wanted = LookupName(part);
        if (!wanted) Throw(err::kBadFileName);
        std::optional<std::string> found = FindHostName(dir, *wanted);
        if (!found) {
            if (!last) Throw(err::kPathNotFound);
            // A file the suite creates has a valid 8.3 name, whatever the
            // naming rule can find.
            std::optional<std::string> valid = ValidShortName(part);
            if (!valid) Throw(err::kBadFileName);
            result.host = dir / Cp437ToHost(*valid);
            result.exists = false;
            return result;
        }
        fs::path next = dir / *found;
        // A file in the middle of a path is a missing path; as the last component it is fine, and
        // callers that need a folder check for themselves.
        if (!last && !IsDirectory(next)) Throw(err::kPathNotFound);
        dir = next;
    }
    result.host = dir;
    result.root = dir == root;
    return result;
}

}  // namespace detail

void InitDrives() {
    DosState& s = RawState();
    if (s.initialized) return;
    s = DosState{};
    // Set before the rest of the setup, so that a call to State on the way returns the table
    // instead of starting over.
    s.initialized = true;
    ReadNamingSetting();
    // A file size limit must come back as a full disk, not end the program.
    signal(SIGXFSZ, SIG_IGN);

    fs::path start = WorkingDirectory();
    bool any = false;
    for (int d = 0; d < kDriveCount; ++d) {
        const char* value = std::getenv(DriveVariable(d).c_str());
        // A variable set to nothing counts as unset.
        if (!value || !*value) continue;
        fs::path root = fs::path(value);
        if (root.is_relative()) root = start / root;
        root = DriveRoot(root);
        s.roots[d] = root;
        s.current[d] = root;
        suite::SetDerived(DriveVariable(d), root.native());
        s.origins[d] = DriveVariable(d);
        any = true;
    }
    // The programs started from here read the configuration again, as the
    // user's own setting, and come to the same map.
    if (const char* conf = std::getenv(kDosboxConfSetting); conf && *conf) {
        // Comes after the variables are read, because ReadDosboxConf skips letters that already
        // have a root.
        ReadDosboxConf(s, start, any);
        any = true;
    }
    if (!any) {
        s.roots['C' - 'A'] = start;
        s.current['C' - 'A'] = start;
        suite::SetDerived("VTL_DRIVE_C", start.native());
    }

    // The longest root that holds the working directory is the current drive.
    int best = -1;
    std::size_t bestLength = 0;
    for (int d = 0; d < kDriveCount; ++d) {
        if (!s.roots[d] || !IsWithin(start, *s.roots[d])) continue;
        std::size_t length = s.roots[d]->native().size();
        // With C: at /home/u/dos (11 characters) and D: at /home/u/dos/games (17), starting in
        // /home/u/dos/games/keen makes D: current. Roots holding the same directory are nested, so
        // the longer text is the deeper folder; equal roots leave the lower letter current.
        if (best < 0 || length > bestLength) {
            best = d;
            bestLength = length;
        }
    }
    if (best < 0) RefuseOutsideDrives(s, start);
    s.currentDrive = best;
    s.current[best] = start;
}

bool DriveExists(char letter) {
    int d = DriveIndex(letter);
    return d >= 0 && State().roots[d].has_value();
}

void ProbeDrive(char letter) {
    int d = DriveIndex(letter);
    if (d < 0 || !State().roots[d]) Throw(err::kDeviceUnavailable);
    const fs::path& root = *State().roots[d];
    // Opening the folder for real tests that it can be read; the handle is closed at once.
    DIR* dir = opendir(root.c_str());
    if (!dir) Throw(err::kDiskNotReady);
    closedir(dir);
}

char CurrentDrive() {
    return DriveLetter(State().currentDrive);
}

std::string CurrentDirectory(char drive) {
    DosState& s = State();
    int d = drive == 0 ? s.currentDrive : DriveIndex(drive);
    if (d < 0 || !s.roots[d]) Throw(err::kDeviceUnavailable);
    const fs::path& root = *s.roots[d];
    // At the root this is ".", which the loop skips, so the result stays empty and is shown as
    // "\".
    fs::path relative = s.current[d].lexically_relative(root);
    std::string result;
    fs::path dir = root;
    for (const fs::path& part : relative) {
        if (part.empty() || part == ".") continue;
        std::string name;
        try {
            name = DosName(dir, part.native());
        } catch (const ErrorCode&) {
            // A directory gone from under us still shows by its own name.
            name = part.native();
            for (char& c : name) c = AsciiCapital(c);
        }
        result += "\\" + name;
        // Extended only after the part is named, since an alias is looked up in the folder that
        // holds the entry.
        dir /= part;
    }
    return result.empty() ? "\\" : result;
}

std::string CurrentPath() {
    std::string dir = CurrentDirectory();
    return std::string(1, CurrentDrive()) + ":" + dir;
}

void ChangeDrive(char letter) {
    DosState& s = State();
    int d = DriveIndex(letter);
    if (d < 0 || !s.roots[d]) Throw(err::kDeviceUnavailable);
    ReadyRoot(d);
    fs::path target = s.current[d];
    if (chdir(target.c_str()) != 0) {
        // The remembered directory is gone: DOS falls back to the root.
        target = *s.roots[d];
        if (chdir(target.c_str()) != 0) Throw(err::kDiskNotReady);
        s.current[d] = target;
    }
    // Set last, so that a failed change leaves the former drive current.
    s.currentDrive = d;
}

void ChangeDirectory(std::string_view dosPath) {
    DosState& s = State();
    ResolvedPath where = Resolve(dosPath);
    if (!where.exists || !IsDirectory(where.host)) Throw(err::kPathNotFound);
    // Only the current drive moves the process. For another drive the directory is just
    // remembered, and ChangeDrive enters it later. A failed chdir throws before the table is
    // touched.
    if (where.drive == s.currentDrive && chdir(where.host.c_str()) != 0) {
        Throw(errno == ENOENT ? err::kPathNotFound : CodeForErrno(errno));
    }
    s.current[where.drive] = where.host;
}

std::vector<DriveMount> DriveMap() {
    DosState& s = State();
    std::vector<DriveMount> map;
    for (int d = 0; d < kDriveCount; ++d) {
        if (s.roots[d])
            map.push_back({DriveLetter(d), *s.roots[d], s.mountOptions[d], s.origins[d]});
    }
    return map;
}

bool DrivesFromDosboxConf() {
    return !State().dosboxConf.empty();
}

std::string DosboxConfPath() {
    return State().dosboxConf;
}

std::vector<std::string> DriveMapWarnings() {
    return State().mapWarnings;
}

std::string DriveLeftOut(char letter) {
    int d = DriveIndex(letter);
    return d < 0 ? std::string() : State().leftOut[d];
}

fs::path HostPath(std::string_view dosName) {
    return Resolve(dosName).host;
}

std::string DosName(const fs::path& hostDirectory, const std::string& hostName) {
    return DosNameIn(hostDirectory, hostName);
}

namespace testing {

void Reset() {
    DosState& s = RawState();
    // Each number is reset through its owner's pointer, so the owner is not left holding a closed
    // descriptor that the system may hand out again. This must come before the table, and the list
    // with it, is cleared; the next State call then reads the environment afresh.
    for (int* fd : s.openFiles) {
        close(*fd);
        *fd = -1;
    }
    s = DosState{};
    ForgetListings();
    ReleaseHold();
}

}  // namespace testing

}  // namespace vtl::dos
