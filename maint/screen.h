// What VTLFM shows: progress messages written into the caller's screen, the
// strip of lower half blocks put back under them, and the notice window on
// display page 1 over a copy of page 0.
#pragma once

#include <string_view>

#include "maint/maint_state.h"

namespace vtl::maint {

// The status line (FM mode) and the DM message line.
inline constexpr int kStatusRow = 16;
inline constexpr int kStatusColumn = 5;
inline constexpr int kDmRow = 8;
inline constexpr int kDmColumn = 17;
// The editor's strip under the status line.
inline constexpr int kStripLength = 40;

// A blinking progress message: FM mode on the status line over the screen
// background, DM mode on the DM message line over the screen text colour.
void ShowProgress(const MaintState& state, std::string_view message);
// Puts the editor's strip of lower half blocks back on the status line.
void RestoreStrip(const MaintState& state);
// Both colours the screen background colour and the hidden cursor top left,
// so that nothing printed meanwhile shows.
void HideInterpreterOutput(const MaintState& state);

// Copies page 0 onto page 1, shows page 1 and frames the window there
// (location word "EW").
void OpenNoticeWindow(MaintState& state);
// Shows page 0 again: the caller's screen reappears unchanged.
void CloseNoticeWindow();

}  // namespace vtl::maint
