/*
 * Draws the menu screens and turns keys into positions in a grid of lettered choices. Each print
 * is preceded by one of the Use functions, which set the console's current colours from the
 * profile held in the state. DrawFrame comes first, because it clears the screen that the options,
 * grid, status and help are then printed on. DrawGrid, MoveInGrid and LetterChoice share no stored
 * page number: each works out the page from the current index and the number of letters, so the
 * three agree as long as they get the same grid and count.
 */
#include "siblings/vtlmenu_draw.h"

#include <algorithm>

#include "common/base/text.h"
#include "common/console/box_chars.h"
#include "common/console/console.h"
#include "common/console/scan_codes.h"

namespace vtl::menu {
namespace {

constexpr char kLine = con::box::kHorizontal;
constexpr int kLeft = 3;
constexpr int kRight = 78;
constexpr int kUpperLine = 3;
constexpr int kLowerLine = 23;
constexpr std::string_view kOptionGap = "   ";

using con::keys::kDown;
using con::keys::kEnd;
using con::keys::kHome;
using con::keys::kPgDn;
using con::keys::kPgUp;
using con::keys::kUp;
constexpr con::Key kLeftKey = con::keys::kLeft;
constexpr con::Key kRightKey = con::keys::kRight;

// Both end columns are included, so the line is 78 - 3 + 1 = 76 characters long.
void DrawLine(const MenuState& state, int row) {
    UseFrame(state);
    con::Locate(row, kLeft);
    con::Print(std::string(kRight - kLeft + 1, kLine));
}

}  // namespace

void UseText(const MenuState& state) {
    con::SetColours(state.colours.text, state.colours.background);
}
void UseKey(const MenuState& state) {
    con::SetColours(state.colours.key, state.colours.background);
}
void UseFrame(const MenuState& state) {
    con::SetColours(state.colours.frame, state.colours.background);
}
// Swaps text and background, so the marked label stands out in whatever colours the profile has.
void UseReverse(const MenuState& state) {
    con::SetColours(state.colours.background, state.colours.text);
}

void DrawFrame(const MenuState& state, std::string_view title) {
    con::SetColours(state.colours.text, state.colours.background, state.colours.border);
    con::Clear();
    // The third argument turns the cursor off, so that it does not blink on the menus.
    con::Locate(1, 1, 0);
    UseKey(state);
    con::Locate(kTitleRow, kLeft);
    con::Print(title);
    DrawLine(state, kUpperLine);
    DrawLine(state, kLowerLine);
}

void PrintOption(const MenuState& state, int row, int column, std::string_view option) {
    // For "E - Edit", dash is 1: "E" goes out in the key colour and " - Edit" in the text colour.
    // Without a dash, substr takes the whole option in the key colour.
    std::size_t dash = option.find(" - ");
    con::Locate(row, column);
    UseKey(state);
    con::Print(option.substr(0, dash));
    UseText(state);
    if (dash != std::string_view::npos) con::Print(option.substr(dash));
}

void DrawHelp(const MenuState& state, const std::vector<std::string_view>& options) {
    int column = kLeft;
    for (std::string_view option : options) {
        PrintOption(state, kHelpRow, column, option);
        // "Letter or Enter - run" has 21 characters, so from column 3 the next option starts at 3
        // + 21 + 3 = 27.
        column += static_cast<int>(option.size() + kOptionGap.size());
    }
}

void DrawStatus(MenuState& state) {
    UseText(state);
    con::Locate(kStatusRow, kLeft);
    con::Print(state.status);
    // Forgotten once printed, so the next full drawing does not repeat an old message.
    state.status.clear();
}

void DrawGrid(const MenuState& state, const ChoiceGrid& grid,
              const std::vector<std::string>& labels, int current) {
    int size = grid.PageSize();
    // Integer division rounds down to the page's first index: with 26 to a page, 30 / 26 * 26 =
    // 26.
    int first = current / size * size;
    int count = static_cast<int>(labels.size());
    for (int place = 0; place < size; ++place) {
        // Places run down the first column, then the second. With 13 rows from row 5, place 15
        // falls on row 7 of the second column. A grid must not have more letters than two columns
        // hold, or kGridColumns is read past its end.
        int row = grid.firstRow + place % grid.rowsPerColumn;
        int column = kGridColumns[place / grid.rowsPerColumn];
        int n = first + place;
        con::Locate(row, column);
        UseText(state);
        if (n >= count) {
            // What the page before showed here goes.
            con::PrintBlanks(grid.labelWidth + 5);
            continue;
        }
        UseKey(state);
        con::Print(std::string(1, grid.letters[static_cast<std::size_t>(place)]));
        UseText(state);
        con::Print("  ");
        if (n == current) UseReverse(state);
        con::Print(" " +
                   PaddedTo(labels[static_cast<std::size_t>(n)],
                            static_cast<std::size_t>(grid.labelWidth)) +
                   " ");
    }
}

bool MoveInGrid(const ChoiceGrid& grid, con::Key key, int count, int& current) {
    // With nothing to choose, moving keys still count as handled and current stays as it is. This
    // also keeps clamp from getting an upper bound of -1.
    if (count == 0)
        return key == kUp || key == kDown || key == kLeftKey || key == kRightKey || key == kHome ||
               key == kEnd || key == kPgUp || key == kPgDn;
    int size = grid.PageSize();
    int target;
    if (key == kUp) {
        target = current - 1;
    } else if (key == kDown) {
        target = current + 1;
    } else if (key == kLeftKey) {
        target = current - grid.rowsPerColumn;
    } else if (key == kRightKey) {
        target = current + grid.rowsPerColumn;
    } else if (key == kHome) {
        target = 0;
    } else if (key == kEnd) {
        target = count - 1;
    } else if (key == kPgUp) {
        // On the first page this gives a negative target, which the clamp turns into 0. PgDn
        // overshoots likewise: from 30 among 40 choices, 26 to a page, the target 52 becomes 39.
        target = (current / size - 1) * size;
    } else if (key == kPgDn) {
        target = (current / size + 1) * size;
    } else {
        return false;
    }
    // Left and Right stay on their page; the others stop at the ends.
    if ((key == kLeftKey || key == kRightKey) &&
        (target < 0 || target >= count || target / size != current / size)) {
        // The key is accepted without a move, so the caller sounds no refusal. The test for a
        // negative target is needed because division rounds towards zero: -8 / 26 is 0, which
        // would pass for the first page.
        return true;
    }
    current = std::clamp(target, 0, count - 1);
    return true;
}

int LetterChoice(const ChoiceGrid& grid, con::Key key, int count, int current) {
    if (!key.IsCharacter()) return -1;
    std::size_t place = grid.letters.find(AsciiCapital(key.Char()));
    if (place == std::string_view::npos) return -1;
    // On the second page of 26, C is place 2 and names index 28. A letter beside an empty place
    // gives -1.
    int n = current / grid.PageSize() * grid.PageSize() + static_cast<int>(place);
    return n < count ? n : -1;
}

}  // namespace vtl::menu
