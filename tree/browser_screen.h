// The browser's window on the work page: frame, key legend, header line and
// the two panes DIRECTORIES and FILES with their entries from the work lists.
#pragma once

#include <string>
#include <string_view>

#include "tree/tree_state.h"

namespace vtl::tree {

enum class Pane { kDirectories, kFiles };

inline constexpr int kFirstEntryRow = 6;
inline constexpr int kLastEntryRow = 17;
inline constexpr int kPaneRows = kLastEntryRow - kFirstEntryRow + 1;

// The frame, the key legend and the empty panes.
void DrawBrowserWindow(const TreeState& state);
// The drive question with its blinking input cell; the cursor waits there,
// hidden.
void ShowDrivePrompt(const TreeState& state);
// "Searching Path:" while a directory is read, "Contents of Path:" after.
void ShowSearching(const TreeState& state, std::string_view pattern);
void ShowContents(const TreeState& state, std::string_view pattern);
// "Invalid Drive" on the message line for two seconds.
void ShowInvalidDrive(const TreeState& state);
// On the message line until another directory is listed: no file of this
// one can be chosen, its path being longer than a record holds.
void ShowPathTooLong(const TreeState& state);

// Entries of the pane's work list from `top` to `bottom`, from row 6, the
// rest of the pane blanked; the empty-pane text when the list holds nothing.
// Returns whether the list was empty.
bool DrawPane(const TreeState& state, Pane pane, long top, long bottom);
// One entry at `row`, inverted for the highlight.
void ShowEntry(const TreeState& state, Pane pane, long index, int row, bool highlighted);
// The selection mark of a file at `row`.
void ShowMark(const TreeState& state, int row, bool chosen);

// Entries in a pane's work list.
long EntryCount(const TreeState& state, Pane pane);
std::string EntryAt(const TreeState& state, Pane pane, long index);

}  // namespace vtl::tree
