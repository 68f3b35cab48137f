#include "maint/screen.h"

#include <string>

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
        con::SetColours(c.key + kBlink, c.text);
        con::Locate(kDmRow, kDmColumn, 0);
    } else {
        con::Locate(kStatusRow, kStatusColumn, 0);
        con::SetColours(c.key + kBlink, c.background);
    }
    con::Print(message);
}

void RestoreStrip(const MaintState& state) {
    con::SetColours(state.colours.frame);
    con::Locate(kStatusRow, kStatusColumn, 0);
    con::Print(std::string(kStripLength, static_cast<char>(kLowerHalfBlock)));
}

void HideInterpreterOutput(const MaintState& state) {
    con::SetColours(state.colours.background, state.colours.background);
    con::Locate(1, 1, 0);
}

void OpenNoticeWindow(MaintState& state) {
    state.location = "EW";
    const ColourScheme& c = state.colours;
    con::CopyPage(0, 1);
    con::SetPages(1, 1);
    con::SetColours(c.key, c.text, c.border);
    const std::string rule(kWindowInside, '\xCD');
    con::Locate(kWindowTop, kWindowColumn);
    con::Print("\xC9" + rule + "\xBB");
    for (int row = kWindowTop + 1; row < kWindowBottom; ++row) {
        con::Locate(row, kWindowColumn);
        con::Print("\xBA" + std::string(kWindowInside, ' ') + "\xBA");
    }
    con::Locate(kWindowBottom, kWindowColumn);
    con::Print("\xC8" + rule + "\xBC");
}

void CloseNoticeWindow() {
    con::SetPages(0, 0);
}

}  // namespace vtl::maint
