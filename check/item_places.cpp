#include "check/item_places.h"

#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/base/error_code.h"
#include "common/dos/command.h"
#include "common/dos/dosbox_names.h"
#include "common/dos/drives.h"
#include "common/dos/naming_rule.h"
#include "common/item_place.h"
#include "common/menu/menu_records.h"
#include "common/menu_record.h"

namespace vtl::check {
namespace {

// A plain file (a link to one counts) under that DOS name.
bool IsFile(const std::string& dosName) {
    try {
        struct stat st {};
        return stat(dos::HostPath(dosName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    } catch (const ErrorCode&) {
        return false;
    }
}

// In the item's directory: the program is there as DOS runs it (the name as
// given; without an extension a .COM or .EXE), or the stand-in menu finds it.
bool ProgramFound(const std::string& file) {
    if (IsBasicProgram(file)) return IsFile(file);
    if (!dos::FindProgram(file).empty()) return true;
    if (file.find('.') != std::string::npos) return IsFile(file);
    return IsFile(file + ".COM") || IsFile(file + ".EXE");
}

constexpr const char* kMayChange = "the name may change when the folder changes";

// The host name behind a DOS path the item's directory leads to.
std::string HostNameOf(const std::string& dosPath) {
    try {
        return dos::HostPath(dosPath).filename().string();
    } catch (const ErrorCode&) {
        return {};
    }
}

// Under DOSBox's names, what of the item's folder (the current directory)
// and its program a menu system running inside DOSBox trips over: a part
// reached only by a name DOSBox generated, which the next change of its
// folder may renumber, and a part DOSBox cannot open.
std::vector<std::string> DosboxWarnings(const std::string& path, const std::string& file) {
    std::vector<std::string> out;
    const std::string folder = dos::CurrentPath();  // "C:\GAMES\COMMAN~1"
    std::string prefix = folder.substr(0, 2);
    for (std::size_t at = 3; at < folder.size();) {
        std::size_t end = std::min(folder.find('\\', at), folder.size());
        const std::string part = folder.substr(at, end - at);
        prefix += "\\" + part;
        at = end + 1;
        const std::string host = HostNameOf(prefix);
        if (dos::DosboxOpens(part) != dos::DosboxOpen::kOpens) {
            out.push_back("path " + Quoted(path) + ": DOSBox cannot enter " + part +
                          ", it refuses the name");
        } else if (!host.empty() && dos::DosboxGenerated(host, part)) {
            out.push_back("path " + Quoted(path) + ": " + part + " is DOSBox's generated name of " +
                          Quoted(host) + ": " + kMayChange + "; give the folder an 8.3 name");
        }
    }
    // The program as DOS runs it: the name as given, else with an extension.
    std::string program;
    for (const std::string& name : {file, file + ".COM", file + ".EXE", file + ".BAT"}) {
        if (file.find_first_of(":\\") == std::string::npos && IsFile(name)) {
            program = name;
            break;
        }
    }
    if (program.empty()) return out;
    const std::string host = HostNameOf(program);
    switch (dos::DosboxOpens(program)) {
        case dos::DosboxOpen::kDevice:
            out.push_back("program " + Quoted(program) + ": DOSBox cannot open it, " +
                          program.substr(0, program.find('.')) + " is one of its devices");
            break;
        case dos::DosboxOpen::kRefusedName:
            out.push_back("program " + Quoted(program) +
                          ": DOSBox cannot open it, it refuses the name");
            break;
        case dos::DosboxOpen::kOpens:
            if (!host.empty() && dos::DosboxGenerated(host, program)) {
                out.push_back("program " + Quoted(program) + " is DOSBox's generated name of " +
                              Quoted(host) + ": " + kMayChange + "; give the file an 8.3 name");
            }
            break;
    }
    return out;
}

std::string PathProblem(const std::string& path, char drive, int code) {
    const std::string quoted = Quoted(path);
    const std::string letter(1, drive);
    switch (code) {
        case err::kDeviceUnavailable:
            return "path " + quoted + ": drive " + letter +
                   ": is not in the drive map (VTL_DRIVE_" + letter + ")";
        case err::kDiskNotReady:
            return "path " + quoted + ": drive " + letter +
                   ": is not ready (its folder is missing)";
        case err::kPathNotFound:
            return "path " + quoted + " not found";
        case err::kBadFileName:
            return "path " + quoted + " is no valid DOS path";
        default:
            return "path " + quoted + " cannot be entered (error " + std::to_string(code) + ")";
    }
}

// What keeps the item at `path` from starting `file` ("" names nothing to
// look for), and under DOSBox's names what DOSBox would trip over; nothing
// when all is well. Comes back to `start`.
std::vector<std::string> PlaceProblems(const std::string& path, const std::string& file,
                                       const std::string& start) {
    const char drive = ItemDrive(path);
    if ((drive == 'A' || drive == 'B') && !dos::DriveExists(drive)) return {};
    // The drive's own current directory is put back, as the menu does.
    std::string driveDirectory;
    if (dos::DriveExists(drive)) {
        try {
            driveDirectory = std::string(1, drive) + ":" + dos::CurrentDirectory(drive);
        } catch (const ErrorCode&) {
        }
    }
    std::vector<std::string> problems;
    try {
        ChangeToItemDirectory(path);
        if (!file.empty() && !ProgramFound(file)) {
            problems.push_back("program " + Quoted(file) + " not found in " +
                               (path.empty() ? std::string("the menu's folder") : Quoted(path)));
        } else if (dos::Naming() == dos::NamingRule::kDosbox) {
            problems = DosboxWarnings(path, file);
        }
    } catch (const ErrorCode& e) {
        problems.push_back(PathProblem(path, drive, e.code()));
    }
    try {
        if (!driveDirectory.empty()) dos::ChangeDirectory(driveDirectory);
    } catch (const ErrorCode&) {
    }
    dos::ChangeDrive(start[0]);
    dos::ChangeDirectory(start);
    return problems;
}

}  // namespace

void CheckItemPlaces(std::string_view data, Findings& out) {
    const std::string start = dos::CurrentPath();
    // Many items share a directory and a program: each is looked at once.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> seen;
    const std::int64_t records = WholeRecords(data);
    for (std::int64_t n = 1; n <= records; ++n) {
        const MenuRecord record = MenuRecord::FromBytes(RecordAt(data, n));
        if (record.Level() == kDeletedMark) continue;
        const std::string file(TrimRight(record.File()));
        const std::string path(TrimRight(record.Path()));
        if (file.empty()) out.push_back({kMenuDataFile, n, "names no program"});
        auto [at, fresh] = seen.try_emplace({path, file});
        if (fresh) at->second = PlaceProblems(path, file, start);
        for (const std::string& problem : at->second) out.push_back({kMenuDataFile, n, problem});
    }
}

}  // namespace vtl::check
