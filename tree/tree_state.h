// Everything VTLTREE keeps for its one run, in one place. The routines of the
// browser and the builder take it by reference.
#pragma once

#include <string>
#include <vector>

#include "common/dos/files.h"
#include "common/tree_lists.h"

namespace vtl::tree {

inline constexpr const char* kBanner = "VTLTREE Ver 2.0   BETA   [891124-5]";

// The browser's work lists: 13-byte records of names.
using vtl::kDirectoryList;
using vtl::kFileList;
inline constexpr int kListRecordLength = 13;

// The command tail is cut at every blank; words past the 17th are dropped
// (only the first three mean anything).
inline constexpr int kMaxWords = 17;

struct TreeColours {
    // Fixed, and equal to the profile's default key, text, frame and
    // background colours.
    int accent = 4;
    int window = 7;
    int line = 8;
    int ink = 0;
    // From the profile.
    int border = 8;
    int shadowBackground = 0;
};

struct TreeState {
    std::vector<std::string> words;  // at most kMaxWords, word 1 at index 0
    std::string mode;
    bool singlePick = false;     // FLOC1, FLOC3: the first choice ends the run
    bool programFilter = false;  // FLOC2, FLOC3: only BAS, BAT, COM and EXE files
    bool diskError = false;      // set by the trap on a drive that is not ready
    std::string savedDirectory;  // "C:\PATH", kept by the readiness probe
    int callerPage = 0;          // shown again at the end
    int workPage = 1;            // the browser draws here
    TreeColours colours;
    dos::RecordFile locations;      // FLOC.DAT
    dos::RecordFile directoryList;  // DIR.LST (browser only)
    dos::RecordFile fileList;       // FIL.LST (browser only)
};

}  // namespace vtl::tree
