// The drives a DOSBox configuration mounts: the `mount X path` lines of its
// [autoexec] section, read as DOSBox reads them, so that the suite's drive
// letters are the ones the menu system has inside DOSBox.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vtl::dos {

struct DosboxMount {
    char letter = 0;                   // A to Y, a capital
    std::filesystem::path root;        // the host folder, "~" expanded
    std::vector<std::string> options;  // the line's own options as written ("-t", "cdrom")
    int line = 0;                      // where it stands in the file, from 1
};

struct DosboxDrives {
    // In the order of the letters; the first mount of a letter holds, as in
    // DOSBox, and a later `mount -u X` takes it away.
    std::vector<DosboxMount> mounts;
    // Lines the suite does not take but DOSBox does (a disk image mounted):
    // the letter stays unmapped, and the warning says why, naming the line.
    struct LeftOut {
        char letter = 0;
        std::string warning;
    };
    std::vector<LeftOut> leftOut;
    // Why the configuration cannot give the drive map ("" when it can): the
    // file cannot be read, or a mount line is relative or malformed. Each
    // names the file and the line.
    std::string refusal;
};

DosboxDrives ReadDosboxDrives(const std::filesystem::path& conf);

}  // namespace vtl::dos
