// The settings the suite puts in the environment for the programs it starts
// itself, kept apart from the user's own. A program outside the suite (the
// user's shell, a program of a menu, DOSBox) gets the environment as the
// user had it: none of the suite's own settings, the user's values of the
// settings the suite derived, and none of the descriptors a run passes on.
// A job kept from the shell then follows nothing of a run that has ended.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vtl::suite {

// Settings only the suite sets, for the programs it starts itself: the run's
// video memory (VTL_RUN), the folder's hold passed on (VTL_FOLDER_LOCK), the
// user's values of the derived settings (VTL_USER_SETTINGS), and the name an
// earlier version gave the video memory's owner. A program outside the suite
// gets none of them, whatever their values.
inline constexpr std::string_view kOwnSettings[] = {"VTL_RUN", "VTL_FOLDER_LOCK",
                                                    "VTL_USER_SETTINGS", "VTL_VIDEO_OWNER"};

// Sets a setting the user may set too (a drive of the map the suite derived
// from the start directory or a DOSBox configuration) for the programs of
// the suite. A program outside the suite gets the value the user had when
// the suite first set it, or no such setting when the user had none.
void SetDerived(std::string_view name, std::string_view value);

// A descriptor the programs of the suite inherit (the run's video memory)
// and a program outside the suite does not.
void KeepFromOutside(int fd);
// The descriptor is closed: forget it.
void ForgetDescriptor(int fd);

// The environment for a program outside the suite, as NAME=VALUE entries.
std::vector<std::string> OutsideEnvironment();
// The descriptors to close in a program outside the suite.
std::span<const int> DescriptorsKeptFromOutside();

}  // namespace vtl::suite
