// The layer's own state: the drive map, each drive's current directory, the
// current drive and the files that are open. One instance for the program.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vtl::dos::detail {

inline constexpr int kDriveCount = 26;

struct DosState {
    bool initialized = false;
    // Host directory of each mapped drive, A: = 0.
    std::array<std::optional<std::filesystem::path>, kDriveCount> roots;
    // Each drive's current directory as a host path below its root.
    std::array<std::filesystem::path, kDriveCount> current;
    int currentDrive = 2;
    // The DOSBox configuration the map was read from ("" for none), the
    // options of each drive's mount line there, and what it said that the
    // map leaves out.
    std::string dosboxConf;
    std::array<std::vector<std::string>, kDriveCount> mountOptions;
    // Where each drive came from: "VTL_DRIVE_C", "<conf>:<line>", or "" for
    // the start directory.
    std::array<std::string, kDriveCount> origins;
    std::vector<std::string> mapWarnings;
    // For each letter the configuration left out, why.
    std::array<std::string, kDriveCount> leftOut;
    // The descriptors of every open RecordFile and ByteFile, so that
    // CloseAll can reach them.
    std::set<int*> openFiles;
};

// The state, with the drive map read (InitDrives) on first use.
DosState& State();

// 0 for A or a, ..., -1 for anything that is no drive letter.
int DriveIndex(char letter);
inline char DriveLetter(int drive) {
    return static_cast<char>('A' + drive);
}

// The host root of a drive that is ready: 68 when it is not mapped, 71 when
// its directory is missing or unreadable.
const std::filesystem::path& ReadyRoot(int drive);

}  // namespace vtl::dos::detail
