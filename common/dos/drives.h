// Drive letters over host directories (VTL_DRIVE_x), the current drive and
// directory, and DOS names resolved to host entries.
//
// A DOS name is an 8.3 name in capitals. It finds the host entry whose name
// matches it ignoring case; host names that are no valid 8.3 name show under
// a stable NAME~1.EXT alias that resolves back to the same entry.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vtl::dos {

// Reads the drive map from the environment: the drives the DOSBox
// configuration VTL_DOSBOX_CONF mounts, each VTL_DRIVE_x winning for its
// letter; with neither, C: is the directory the program was started in. The
// map is exported again so that programs started from here agree on it (a
// relative VTL_DRIVE_x or VTL_DOSBOX_CONF as the absolute path it meant).
// Called on first use; a program started outside every mapped drive says so
// and ends with exit status 1, a configuration that cannot give the map (it
// cannot be read, a mount line is relative or malformed, it mounts nothing)
// or a Z: drive beside one ends it with exit status 2.
void InitDrives();

// One drive of the map: its host folder and, for a drive of a DOSBox
// configuration, the options of its mount line ("-t", "cdrom").
struct DriveMount {
    char letter = 0;
    std::filesystem::path root;
    std::vector<std::string> options;
    // Where it came from: "VTL_DRIVE_C", "<configuration>:<line>", or "" for
    // the directory the program was started in.
    std::string origin;
};
// Every mapped drive, in the order of the letters.
std::vector<DriveMount> DriveMap();

// True when the map was read from a DOSBox configuration: the suite then
// stands beside DOSBox, and DOSBox's names are the ones to use.
bool DrivesFromDosboxConf();
// The DOSBox configuration of the map, "" when there is none.
std::string DosboxConfPath();
// What the configuration holds that the map leaves out (a disk image
// mounted), one line each, naming the file and the line.
std::vector<std::string> DriveMapWarnings();
// The warning for a letter the configuration mounts but the map leaves out,
// "" for any other letter.
std::string DriveLeftOut(char letter);

// A letter without a mapping is a drive that does not exist.
bool DriveExists(char letter);
// Throws 71 when the drive's directory is missing or unreadable, 68 when the
// letter is not mapped.
void ProbeDrive(char letter);

char CurrentDrive();
// "\" for the root, else "\DIR1\DIR2", upper case as DOS shows it.
std::string CurrentDirectory(char drive = 0);
// "C:\DIR1\DIR2" (or "C:\").
std::string CurrentPath();
// Makes `letter` the current drive (the process's working directory follows).
void ChangeDrive(char letter);
// CHDIR: relative or absolute DOS path, may name a drive; throws 76 when it
// does not exist.
void ChangeDirectory(std::string_view dosPath);

// The host path a DOS name refers to: drive and directories resolved ignoring
// case, aliases resolved. A last component that does not exist yet comes back
// in capitals, as the suite creates it. Throws 76 when a directory on the way
// is missing, 71 when the drive is not ready, 64 for a malformed name.
std::filesystem::path HostPath(std::string_view dosName);

// The DOS form of a host entry name in `hostDirectory`: the name upper-cased
// when it is a valid 8.3 name, else its NAME~n.EXT alias.
std::string DosName(const std::filesystem::path& hostDirectory, const std::string& hostName);

}  // namespace vtl::dos
