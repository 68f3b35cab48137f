// The first screen: the menus this user may open, the editor, the end.
#include <string>
#include <vector>

#include "common/base/error_code.h"
#include "common/console/console.h"
#include "common/console/scan_codes.h"
#include "common/console/tones.h"
#include "common/dos/command.h"
#include "common/dos/files.h"
#include "siblings/stand_in_menu.h"
#include "siblings/vtlmenu_draw.h"
#include "siblings/vtlmenu_screens.h"

namespace vtl::menu {
namespace {

constexpr std::string_view kTitle = "VTLMENU - stand-in for the Vantrel main menu";
constexpr std::string_view kLevelLabel = "User level ";
constexpr std::string_view kChooseMenu = "Menus";
constexpr std::string_view kNoMenus = "No menus to show.";
constexpr std::string_view kHelp[] = {"Letter or Enter - open a menu", "Arrows - move"};
constexpr int kOptionColumn = 5;
constexpr int kEditRow = 5;
constexpr int kEndRow = 6;
constexpr int kHeadingRow = 8;
// E is the editor's key, so the menus go without it.
constexpr ChoiceGrid kMenuGrid{10, 10, "ABCDFGHIJKLMNOPQRSTU", 15};
static_assert(kMenuGrid.letters.size() == 20, "one letter for each menu the users see");

void DrawMenus(MenuState& state, const std::vector<UserMenu>& menus, int current) {
    DrawFrame(state, kTitle);
    std::string level = std::string(kLevelLabel) + std::to_string(state.userLevel);
    // Sets the text flush right, ending in column 78: "User level 5" has 12 characters and starts
    // at column 67.
    con::Locate(kTitleRow, 79 - static_cast<int>(level.size()));
    UseText(state);
    con::Print(level);
    PrintOption(state, kEditRow, kOptionColumn, siblings::kEditOption);
    PrintOption(state, kEndRow, kOptionColumn, siblings::kEndOption);
    con::Locate(kHeadingRow, 3);
    UseKey(state);
    con::Print(kChooseMenu);
    std::vector<std::string> labels;
    for (const UserMenu& m : menus) labels.push_back(Shown(m.name));
    DrawGrid(state, kMenuGrid, labels, current);
    // A message already waiting, such as the one StartEditor leaves, takes precedence over the
    // note that there are no menus.
    if (menus.empty() && state.status.empty()) state.status = kNoMenus;
    DrawStatus(state);
    // With no menus there is nothing to open or move to, so the help row stays blank as DrawFrame
    // cleared it.
    if (!menus.empty()) DrawHelp(state, {std::begin(kHelp), std::end(kHelp)});
}

// Leaves the marker file, as the menu system does before it starts the
// editor, and hands over; when the editor cannot be started it says so.
void StartEditor(MenuState& state) {
    LeaveMarkerFile();
    try {
        dos::HandOverTo("VTLEDIT", "");
    } catch (const ErrorCode&) {
        // Only stored here; it appears when MenusScreen draws the screen again after this call.
        state.status = siblings::kNotStarted;
        con::Signal(con::tones::kAttention);
    }
}

}  // namespace

// Each turn of the outer loop reads the menus and draws the screen in full; the inner loop handles
// keys until the editor or a menu has been opened. Esc ends the screen.
void MenusScreen(MenuState& state) {
    int current = 0;
    for (;;) {
        // Read afresh each time: a program run from a menu may change them.
        std::vector<UserMenu> menus = ReadUserMenus(state.userLevel);
        int count = static_cast<int>(menus.size());
        // Keeps the mark inside a list that has shrunk: index 5 of 3 menus becomes 2. An empty
        // list gives 0, which must not be used as an index, so the branches below open a menu only
        // when count is above 0.
        if (current >= count) current = count > 0 ? count - 1 : 0;
        DrawMenus(state, menus, current);
        for (bool redraw = false; !redraw;) {
            const con::Key key = con::WaitKey();
            // Both cases are tested because keys compare by exact character. The editor can be
            // reached even when no menu is listed.
            if (key == con::Key::Character('e') || key == con::Key::Character('E')) {
                StartEditor(state);
                redraw = true;
            } else if (key == con::keys::kEsc) {
                return;
            } else if (int chosen = LetterChoice(kMenuGrid, key, count, current); chosen >= 0) {
                // Remembered so that the menu just opened is the one marked on return.
                current = chosen;
                ItemsScreen(state, menus[static_cast<std::size_t>(current)]);
                // The items screen has drawn over this one, so all of it must be drawn again.
                redraw = true;
            } else if (key == con::keys::kEnter && count > 0) {
                ItemsScreen(state, menus[static_cast<std::size_t>(current)]);
                redraw = true;
            } else if (MoveInGrid(kMenuGrid, key, count, current)) {
                // A move within the list needs neither a fresh read nor a new frame. Only the grid
                // is redrawn, and a status message stays on the screen.
                std::vector<std::string> labels;
                for (const UserMenu& m : menus) labels.push_back(Shown(m.name));
                DrawGrid(state, kMenuGrid, labels, current);
            } else {
                // Reached also by a letter with no menu beside it and by Enter on an empty list.
                con::Signal(con::tones::kRefusedChoice);
            }
        }
    }
}

}  // namespace vtl::menu
