// The exit statuses of every program of the suite. The programs of the suite
// never read one another's status (they learn the outcome from the files);
// the statuses are for the shell and the scripts that start them.
#pragma once

namespace vtl::status {

// The run did what it was asked, a version banner and --help included.
inline constexpr int kDone = 0;
// Refused or failed at run time: no marker file, a wrong token, the folder
// in use, no usable terminal, a full disk, the error trap.
inline constexpr int kFailed = 1;
// Bad use, or a setting or configuration that cannot be used.
inline constexpr int kBadUse = 2;
// The headless key script was used up while the program waited for a key.
inline constexpr int kKeysUsedUp = 3;
// A program ended by a signal puts the terminal back and ends by that
// signal, so the shell sees 128 + its number.
inline constexpr int kSignalBase = 128;

}  // namespace vtl::status
