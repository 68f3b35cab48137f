// DOSBox is started as
//
//   dosbox [-conf <VTL_DOSBOX_CONF>] -noautoexec -c "@echo off"
//          -c "mount C \"<host folder>\" <its options>" ...   (every drive)
//          -c "C:" -c "cd \GAMES\KEEN" -c "cls"
//          -c "call KEEN.EXE <parameters>" -c "exit"
//
// The -c lines make DOSBox's own AUTOEXEC.BAT. CALL brings a batch program
// back to that batch, so that EXIT ends DOSBox when any program ends; the
// line after CALL is what the user would type at DOSBox's prompt, so its
// shell acts on %, <, > and | there as it does in a batch file.
#include "siblings/dosbox_start.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "common/base/error_code.h"
#include "common/base/text.h"
#include "common/dos/command.h"
#include "common/dos/dosbox_names.h"
#include "common/dos/drives.h"

namespace vtl::menu {
namespace fs = std::filesystem;

namespace {

constexpr const char* kDosboxSetting = "VTL_DOSBOX";
constexpr const char* kDefaultDosbox = "dosbox";
// DOS's order when a program is named without its extension.
constexpr std::array<std::string_view, 3> kDosExtensions = {".COM", ".EXE", ".BAT"};
constexpr char kDosboxDrive = 'Z';
// How a host program file starts.
constexpr std::string_view kElfStart(
    "\x7f"
    "ELF",
    4);

bool HasExtension(const fs::path& file, std::string_view extension) {
    return AsciiCapitals(file.extension().string()) == extension;
}

// The drive of the map whose folder holds `host` (the longest one).
std::optional<dos::DriveMount> DriveHolding(const fs::path& host) {
    std::optional<dos::DriveMount> best;
    for (const dos::DriveMount& drive : dos::DriveMap()) {
        fs::path below = host.lexically_relative(drive.root);
        if (below.empty() || *below.begin() == "..") continue;
        if (!best || drive.root.native().size() > best->root.native().size()) best = drive;
    }
    return best;
}

}  // namespace

std::optional<std::string> DosboxPath(const fs::path& host) {
    std::optional<dos::DriveMount> drive = DriveHolding(host);
    if (!drive || drive->letter == kDosboxDrive) return std::nullopt;
    std::optional<std::string> path = dos::DosboxPath(drive->root, host);
    if (!path) return std::nullopt;
    return std::string(1, drive->letter) + ":" + *path;
}

namespace {

bool HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("SDL_VIDEODRIVER") ||
           access("/dev/fb0", W_OK) == 0;
}

// Why DOSBox cannot open a path it shows, or "": a part whose name its
// name check refuses, or that names one of its devices.
std::string Unreachable(const std::string& dosPath) {
    std::size_t start = dosPath.find('\\');
    while (start != std::string::npos && start + 1 < dosPath.size()) {
        std::size_t end = dosPath.find('\\', start + 1);
        std::string part =
            dosPath.substr(start + 1, end == std::string::npos ? end : end - start - 1);
        switch (dos::DosboxOpens(part)) {
            case dos::DosboxOpen::kRefusedName:
                return "DOSBox cannot open " + dosPath + ": it refuses the name " + part;
            case dos::DosboxOpen::kDevice:
                return "DOSBox cannot open " + dosPath + ": " + part + " is a device there";
            case dos::DosboxOpen::kOpens:
                break;
        }
        start = end;
    }
    return "";
}

// Why DOSBox would not reach `host` by the name it shows for it, or "": a
// folder on its way or the file itself shares that name with another entry
// of its folder, and DOSBox's search reaches only one of them.
std::string ReachedElsewhere(const fs::path& host) {
    std::optional<dos::DriveMount> drive = DriveHolding(host);
    if (!drive) return "";
    std::optional<dos::DosboxMiss> miss = dos::DosboxMisses(drive->root, host);
    if (!miss) return "";
    const std::string entry = miss->entry.filename().string();
    if (!miss->reached)
        return "DOSBox reaches nothing by the name " + miss->dosName + " of " + entry;
    return "DOSBox reaches " + miss->reached->filename().string() + " by the name " +
           miss->dosName + ", not " + entry;
}

std::string MountLine(const dos::DriveMount& drive) {
    std::string line = std::string("mount ") + drive.letter + " \"" + drive.root.string() + "\"";
    for (const std::string& option : drive.options) line += " " + option;
    return line;
}

}  // namespace

bool IsDosProgram(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char start[4] = {};
    in.read(start, 4);
    const std::string_view head(start, static_cast<std::size_t>(in.gcount()));
    // A script or a program of the host runs there, whatever its name.
    if (head.starts_with("#!") || head == kElfStart) return false;
    if (HasExtension(file, ".COM") || HasExtension(file, ".BAT")) return true;
    return head.starts_with("MZ");
}

std::optional<fs::path> FindDosProgram(std::string_view name) {
    if (name.empty()) return std::nullopt;
    std::vector<std::string> tries = {std::string(name)};
    std::size_t base = name.find_last_of("\\:");
    std::string_view last = base == std::string_view::npos ? name : name.substr(base + 1);
    if (last.find('.') == std::string_view::npos) {
        tries.clear();
        for (std::string_view extension : kDosExtensions) {
            tries.push_back(std::string(name) + std::string(extension));
        }
    }
    for (const std::string& dosName : tries) {
        try {
            fs::path host = dos::HostPath(dosName);
            std::error_code ec;
            if (fs::is_regular_file(host, ec) && IsDosProgram(host)) return host;
        } catch (const ErrorCode&) {
            return std::nullopt;  // no such drive or folder, or no DOS name
        }
    }
    return std::nullopt;
}

DosboxCommand DosboxCommandFor(const fs::path& program, std::string_view tail) {
    DosboxCommand command;
    const char* setting = std::getenv(kDosboxSetting);
    std::string dosbox = setting && *setting ? setting : kDefaultDosbox;
    command.dosbox = dos::FindHostProgram(dosbox);
    if (command.dosbox.empty()) {
        command.missing =
            "DOSBox (" + std::string(kDosboxSetting) + "=" + dosbox + ") is not there";
        return command;
    }
    if (!HasDisplay()) {
        command.missing = "DOSBox needs a display, and DISPLAY is not set";
        return command;
    }

    std::error_code ec;
    fs::path here = fs::current_path(ec);
    std::optional<std::string> folder = DosboxPath(here);
    if (!folder) {
        command.missing = dos::CurrentDrive() == kDosboxDrive
                              ? "its drive Z: is DOSBox's own, where no folder can be mounted"
                              : "its folder " + here.string() + " is on no drive DOSBox mounts";
        return command;
    }
    std::optional<std::string> file = DosboxPath(program);
    if (!file) {
        command.missing = program.string() + " is on no drive DOSBox mounts";
        return command;
    }
    for (const std::string& path : {*folder, *file}) {
        command.missing = Unreachable(path);
        if (!command.missing.empty()) return command;
    }
    for (const fs::path& host : {here, program}) {
        command.missing = ReachedElsewhere(host);
        if (!command.missing.empty()) return command;
    }
    // In the item's folder the program goes by its name alone, as typed there.
    if (program.parent_path() == here) file = file->substr(file->find_last_of('\\') + 1);

    std::vector<std::string>& a = command.arguments;
    if (std::string conf = dos::DosboxConfPath(); !conf.empty()) {
        a.insert(a.end(), {"-conf", conf});
    }
    a.push_back("-noautoexec");
    a.insert(a.end(), {"-c", "@echo off"});
    for (const dos::DriveMount& drive : dos::DriveMap()) {
        if (drive.letter == kDosboxDrive) continue;
        if (drive.root.native().find('"') != std::string::npos) {
            command.missing = std::string("DOSBox cannot mount ") + drive.letter + ": at " +
                              drive.root.string() + " (a double quote in its name)";
            return command;
        }
        a.insert(a.end(), {"-c", MountLine(drive)});
    }
    a.insert(a.end(), {"-c", folder->substr(0, 2), "-c", "cd " + folder->substr(2), "-c", "cls"});
    std::string typed = "call " + *file;
    if (!tail.empty()) typed += " " + std::string(tail);
    a.insert(a.end(), {"-c", typed, "-c", "exit"});
    return command;
}

namespace {

constexpr std::string_view kFatalError = "Exit to error: ";
// How much of the log's end is read back for DOSBox's fatal error.
constexpr off_t kLogTail = 64 * 1024;

// The user's folder for what programs keep between runs: XDG_STATE_HOME,
// else ~/.local/state; only an absolute path counts. "" when there is none.
std::string StateFolder() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') return state;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') return "";
    return std::string(home) + "/.local/state";
}

// `folder` and every missing folder above it, each made the user's alone.
bool MakeFolders(const fs::path& folder, std::string& why) {
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            why = made.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace

DosboxLog::DosboxLog() {
    const char* video = std::getenv("SDL_VIDEODRIVER");
    inTerminal_ =
        video && (std::string_view(video) == "caca" || std::string_view(video) == "aalib");
    const std::string state = StateFolder();
    if (state.empty()) {
        why_ = "no home folder";
    } else if (const fs::path folder = fs::path(state) / "vantrel"; MakeFolders(folder, why_)) {
        const fs::path path = folder / "dosbox.log";
        // Never through a link, never a pipe or device, never another's file.
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                   0600);
        struct stat st {};
        if (fd_ < 0) {
            why_ = path.string() + ": " + std::strerror(errno);
        } else if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
            why_ = path.string() + " is not a plain file of the user's";
        } else if (ftruncate(fd_, 0) != 0) {
            why_ = path.string() + ": " + std::strerror(errno);
        } else {
            fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
            path_ = path.string();
            return;
        }
        if (fd_ >= 0) close(fd_);
    }
    fd_ = open("/dev/null", O_WRONLY | O_CLOEXEC);
}

DosboxLog::~DosboxLog() {
    if (fd_ >= 0) close(fd_);
}

std::string DosboxLog::Failure(int status) const {
    std::string error;
    if (!path_.empty()) {
        struct stat st {};
        const off_t size = fstat(fd_, &st) == 0 ? st.st_size : 0;
        const off_t from = size > kLogTail ? size - kLogTail : 0;
        std::string tail(static_cast<std::size_t>(size - from), '\0');
        ssize_t got = pread(fd_, tail.data(), tail.size(), from);
        tail.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        // The last such line, DOSBox's last word.
        for (std::size_t line = 0; line < tail.size();) {
            std::size_t end = std::min(tail.find('\n', line), tail.size());
            std::string_view text(tail.data() + line, end - line);
            if (text.starts_with(kFatalError)) {
                text.remove_prefix(kFatalError.size());
                if (text.ends_with('\r')) text.remove_suffix(1);
                error = text;
            }
            line = end + 1;
        }
    }
    if (error.empty() && status != 0) error = "it ended with status " + std::to_string(status);
    return error;
}

std::string DosboxLog::Where() const {
    if (path_.empty()) return "What DOSBox said was not kept: " + why_;
    return "What DOSBox said is in " + path_;
}

}  // namespace vtl::menu
