// The second screen: the items of one menu, 26 to a page.
#include <string>
#include <vector>

#include "common/base/text.h"
#include "common/console/console.h"
#include "common/console/scan_codes.h"
#include "common/console/tones.h"
#include "siblings/vtlmenu_draw.h"
#include "siblings/vtlmenu_run.h"
#include "siblings/vtlmenu_screens.h"

namespace vtl::menu {
namespace {

constexpr std::string_view kPageWord = "Page ";
constexpr std::string_view kPageOf = " of ";
constexpr std::string_view kNoItems = "No items to show in this menu.";
constexpr std::string_view kHelp[] = {"Letter or Enter - run", "PgUp PgDn - page",
                                      "Esc - back to the menus"};
// 26 letters over 13 rows fill both columns exactly, on rows 5 to 17.
constexpr ChoiceGrid kItemGrid{5, 13, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 20};

std::vector<std::string> Labels(const std::vector<MenuRecord>& items) {
    std::vector<std::string> labels;
    for (const MenuRecord& r : items) labels.push_back(Shown(r.Item()));
    return labels;
}

void DrawPageNumber(const MenuState& state, int count, int current) {
    // Rounds up, so 26 items make one page and 27 make two.
    int pages = (count + kItemGrid.PageSize() - 1) / kItemGrid.PageSize();
    std::string text;
    if (pages > 1) {
        text = std::string(kPageWord) + std::to_string(current / kItemGrid.PageSize() + 1) +
               std::string(kPageOf) + std::to_string(pages);
    }
    // Padded even when empty, so a shorter text wipes what stood there. With at most 100 items the
    // longest is "Page 4 of 4", 11 characters.
    text = PaddedTo(text, 12);
    con::Locate(kTitleRow, 67);
    UseText(state);
    con::Print(text);
}

void DrawItems(MenuState& state, const UserMenu& menu, const std::vector<MenuRecord>& items,
               int current) {
    DrawFrame(state, Shown(menu.name));
    int count = static_cast<int>(items.size());
    DrawPageNumber(state, count, current);
    DrawGrid(state, kItemGrid, Labels(items), current);
    // Must come before DrawStatus, which prints the message and clears it. It replaces a message
    // already waiting.
    if (items.empty()) state.status = kNoItems;
    DrawStatus(state);
    DrawHelp(state, {std::begin(kHelp), std::end(kHelp)});
}

}  // namespace

// The outer loop reads the items and draws the whole screen; the inner one takes keys until an
// item has been run. Esc returns to the caller.
void ItemsScreen(MenuState& state, const UserMenu& menu) {
    int current = 0;
    for (;;) {
        std::vector<MenuRecord> items = ReadUserItems(menu.name, state.userLevel);
        int count = static_cast<int>(items.size());
        // The list may be shorter after a run: index 9 of 7 items becomes 6, and an empty list
        // gives 0.
        if (current >= count) current = count > 0 ? count - 1 : 0;
        DrawItems(state, menu, items, current);
        for (bool redraw = false; !redraw;) {
            const con::Key key = con::WaitKey();
            int chosen = LetterChoice(kItemGrid, key, count, current);
            // Without the count test, Enter on an empty list would index past the end of items.
            if (key == con::keys::kEnter && count > 0) chosen = current;
            if (key == con::keys::kEsc) {
                return;
            } else if (chosen >= 0) {
                current = chosen;
                // An item that names no program only sets the status, and the redraw that follows
                // brings that message up.
                RunItem(state, items[static_cast<std::size_t>(current)]);
                redraw = true;
            } else if (MoveInGrid(kItemGrid, key, count, current)) {
                // A move changes only the page number and the grid, so the frame and help stay
                // undrawn.
                DrawPageNumber(state, count, current);
                DrawGrid(state, kItemGrid, Labels(items), current);
            } else {
                con::Signal(con::tones::kRefusedChoice);
            }
        }
    }
}

}  // namespace vtl::menu
