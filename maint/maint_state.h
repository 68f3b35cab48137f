// Everything VTLFM keeps for its one run. The jobs take it by reference.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/dos/files.h"
#include "common/menu/data_bytes.h"
#include "common/profile.h"

namespace vtl::maint {

inline constexpr const char* kProgramWord = "VTLFM";
inline constexpr const char* kBanner = "VTLFM Ver 2.0  BETA [891115-3]";
inline constexpr const char* kRefusal = "This program can not be called from DOS...";

struct MaintState {
    // Command words 1 to 6 as cut from the tail.
    std::vector<std::string> words = std::vector<std::string>(6);
    bool dmMode = false;
    bool removeFlag = false;
    bool sortFlag = false;
    bool pointerFlag = false;
    // Word 6 decoded, trailing blanks removed.
    std::string menuName;
    ColourScheme colours;
    // The step the trap names when it fires.
    std::string location;
    // The data file as this run last read or wrote it, so the next job need
    // not read it again.
    std::optional<DataBytes> writtenData;
    // The data file those bytes came from: a file another program put under
    // its name since is never replaced with them.
    dos::FileIdentity dataFile;

    const std::string& ModeWord() const { return words[1]; }
    // Words 3, 4 and 5 run together, as the trap line shows them.
    std::string FlagWords() const { return words[2] + words[3] + words[4]; }
};

}  // namespace vtl::maint
