// Hooks for in-process tests of the layer and of the code above it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vtl::dos::testing {

// Closes every open file and forgets the drive map, the current drive and
// each drive's current directory, so that the next DOS call reads
// VTL_DRIVE_x and the working directory afresh. The environment is left as
// it is: InitDrives exports VTL_DRIVE_C when no drive was set, so a test that
// wants the default map unsets it itself. A hold of a data folder is let go.
void Reset();

// Lets go of the data folder's hold (HoldDataFolder), as the end of the
// program would.
void ReleaseHold();

// How many times this program has read a directory's entries.
std::uint64_t DirectoryReads();

// The bytes the kept directory listings hold between them.
std::size_t KeptListingBytes();
// Sets the bytes kept listings may hold beside the one used last; returns
// the budget before.
std::size_t SetKeptListingBudget(std::size_t bytes);

}  // namespace vtl::dos::testing
