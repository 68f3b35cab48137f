// What VTLMENU keeps for its whole run: the settings read at start, the
// colours of the profile, where it was started and the line of news shown
// on the next screen.
#pragma once

#include <optional>
#include <string>

#include "common/profile.h"

namespace vtl::menu {

struct MenuState {
    ColourScheme colours;
    // The user's security level: menus and items above it are not shown.
    int userLevel = 100;
    // The host program that runs .BAS items; without one they run in DOSBox
    // under the DOS program `dosBasic`.
    std::optional<std::string> basic;
    std::string dosBasic;
    // Drive and directory the program started in; every item returns there.
    std::string startPath;
    // A message for the status line of the next screen ("" for none).
    std::string status;
};

}  // namespace vtl::menu
