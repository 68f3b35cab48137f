#include "check/item_places.h"

#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "common/base/error_code.h"
#include "common/dos/command.h"
#include "common/dos/drives.h"
#include "common/item_place.h"
#include "common/menu_record.h"
#include "common/menu/menu_records.h"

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
// look for), or nothing. Comes back to `start`.
std::optional<std::string> PlaceProblem(const std::string& path, const std::string& file,
                                        const std::string& start) {
    const char drive = ItemDrive(path);
    if ((drive == 'A' || drive == 'B') && !dos::DriveExists(drive)) return std::nullopt;
    // The drive's own current directory is put back, as the menu does.
    std::string driveDirectory;
    if (dos::DriveExists(drive)) {
        try {
            driveDirectory = std::string(1, drive) + ":" + dos::CurrentDirectory(drive);
        } catch (const ErrorCode&) {
        }
    }
    std::optional<std::string> problem;
    try {
        ChangeToItemDirectory(path);
        if (!file.empty() && !ProgramFound(file)) {
            problem = "program " + Quoted(file) + " not found in " +
                      (path.empty() ? std::string("the menu's folder") : Quoted(path));
        }
    } catch (const ErrorCode& e) {
        problem = PathProblem(path, drive, e.code());
    }
    try {
        if (!driveDirectory.empty()) dos::ChangeDirectory(driveDirectory);
    } catch (const ErrorCode&) {
    }
    dos::ChangeDrive(start[0]);
    dos::ChangeDirectory(start);
    return problem;
}

}  // namespace

void CheckItemPlaces(std::string_view data, Findings& out) {
    const std::string start = dos::CurrentPath();
    // Many items share a directory and a program: each is looked at once.
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> seen;
    const std::int64_t records = WholeRecords(data);
    for (std::int64_t n = 1; n <= records; ++n) {
        const MenuRecord record = MenuRecord::FromBytes(RecordAt(data, n));
        if (record.Level() == kDeletedMark) continue;
        const std::string file(TrimRight(record.File()));
        const std::string path(TrimRight(record.Path()));
        if (file.empty()) out.push_back({kMenuDataFile, n, "names no program"});
        auto [at, fresh] = seen.try_emplace({path, file});
        if (fresh) at->second = PlaceProblem(path, file, start);
        if (at->second) out.push_back({kMenuDataFile, n, *at->second});
    }
}

}  // namespace vtl::check
