// VTLTREE's layer over the DOS drive and directory services: whether a drive
// is there and ready, the current drive and directory, one directory listed
// into the work lists, and whole drives searched for the builder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tree/tree_state.h"

namespace vtl::tree {

// Drive letter and ":".
std::string CurrentDriveText();
// Drive letter, ":\" and the path of that drive's current directory; the
// drive is the first character of `hint`, or the default drive when `hint` is
// empty; "" when the drive cannot be read.
std::string CurrentDirectoryText(std::string_view hint);

// Changes to the drive's root and back to the saved directory of the default
// drive; false when the drive is not ready (the trap has told the user).
bool ReadinessProbe(TreeState& state, std::string_view root);

// Rebuilds DIR.LST and FIL.LST from the directory of `pattern`
// ("C:\DOS\*.*") and leaves both open in `state`.
void ListDirectory(TreeState& state, std::string_view pattern);

// What a search has done: the next record number, and the programs left
// out because their path is longer than a record's path field holds.
struct SearchCount {
    long next = 1;
    long leftOut = 0;
};

// Writes one LocationRecord to the open FLOC.DAT for every file below
// `pattern` whose extension is one of `types` (".BAS" ...), depth first.
// A program whose path the record would cut is left out and counted: its
// record would lead nowhere.
// Each folder is read once; of the folders on the search's path only their
// programs of those types and their subfolders are held. A link is searched
// as what it leads to, unless it leads back onto the search's own path (the
// same device and inode: a link to "." or to a folder above) or out of the
// drive's folder (a link to "/" would walk the whole host): no link can make
// the search loop.
void SearchTree(TreeState& state, std::string_view pattern, const std::vector<std::string>& types,
                SearchCount& count);

namespace testing {
// The most bytes the searches since the last call held at once for the
// folders on their path.
std::size_t LargestSearchPathBytes();
}  // namespace testing

// --- search patterns ---------------------------------------------------

// The directory of a pattern as FLOC.DAT stores it: C:\*.* gives "C:",
// C:\DOS\*.* gives "C:\DOS".
std::string PatternDirectory(std::string_view pattern);
// The directory of `pattern` fits a LocationRecord's path field uncut.
bool PathFits(std::string_view pattern);
// The pattern of subdirectory `name` of the directory of
// `pattern`.
std::string SubPattern(std::string_view pattern, std::string_view name);
// F1: the parent's pattern; a root gives "C:*.*", shorter than any
// directory's.
std::string UpOneLevel(std::string_view pattern);
// A pattern shorter than this is no directory any more: back to the
// drive prompt.
inline constexpr std::size_t kShortestPattern = 6;

bool IsProgramFileName(std::string_view name);

}  // namespace vtl::tree
