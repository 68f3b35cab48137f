/*
 * Draws the progress messages and the notice window over the caller's screen. An FM message
 * overwrites part of the editor's strip, so RestoreStrip has to follow once the job is done. The
 * notice window lives on display page 1, and each OpenNoticeWindow needs its CloseNoticeWindow, or
 * page 1 stays in use.
 */
#include "maint/screen.h"

#include <string>

#include "common/console/box_chars.h"
#include "common/console/console.h"

namespace vtl::maint {

namespace {
constexpr int kWindowTop = 14;
constexpr int kWindowBottom = 25;
constexpr int kWindowColumn = 9;
constexpr int kWindowInside = 48;
}  // namespace

void ShowProgress(const MaintState& state, std::string_view message) {
    const ColourScheme& c = state.colours;
    if (state.dmMode) {
        con::SetColours(c.key + con::kBlink, c.text);
        con::Locate(kDmRow, kDmColumn, 0);
    } else {
        con::Locate(kStatusRow, kStatusColumn, 0);
        con::SetColours(c.key + con::kBlink, c.background);
    }
    con::Print(message);
}

void RestoreStrip(const MaintState& state) {
    con::SetColours(state.colours.frame);
    con::Locate(kStatusRow, kStatusColumn, 0);
    con::Print(std::string(kStripLength, con::box::kLowerHalf));
}

void HideInterpreterOutput(const MaintState& state) {
    con::SetColours(state.colours.background, state.colours.background);
    con::Locate(1, 1, 0);
}

void OpenNoticeWindow(MaintState& state) {
    state.location = "EW";
    const ColourScheme& c = state.colours;
    // Copied before the switch, so page 1 already holds the caller's screen when it appears and
    // the frame is drawn over that copy.
    con::CopyPage(0, 1);
    con::SetPages(1, 1);
    con::SetColours(c.key, c.text, c.border);
    namespace box = con::box;
    con::Locate(kWindowTop, kWindowColumn);
    con::Print(box::Edge(box::kDoubleTopLeft, box::kDoubleHorizontal, kWindowInside,
                         box::kDoubleTopRight));
    // Rows 15 to 24 get blank insides, which wipe the copied screen there before a notice is
    // printed.
    for (int row = kWindowTop + 1; row < kWindowBottom; ++row) {
        con::Locate(row, kWindowColumn);
        con::Print(box::Edge(box::kDoubleVertical, ' ', kWindowInside, box::kDoubleVertical));
    }
    con::Locate(kWindowBottom, kWindowColumn);
    con::Print(box::Edge(box::kDoubleBottomLeft, box::kDoubleHorizontal, kWindowInside,
                         box::kDoubleBottomRight));
}

void CloseNoticeWindow() {
    con::SetPages(0, 0);
}

}  // namespace vtl::maint
