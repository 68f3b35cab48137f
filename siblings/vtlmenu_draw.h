// Drawing for VTLMENU's screens in the profile's colours, and the grid of
// lettered choices both screens are made of.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/console/pc_key.h"
#include "siblings/vtlmenu_state.h"

namespace vtl::menu {

// The rows every screen shares.
inline constexpr int kTitleRow = 2;
inline constexpr int kStatusRow = 21;
inline constexpr int kHelpRow = 24;

void UseText(const MenuState& state);
void UseKey(const MenuState& state);
void UseFrame(const MenuState& state);
void UseReverse(const MenuState& state);

// Clears the screen in the profile's colours and draws the title with the
// lines above and below the body.
void DrawFrame(const MenuState& state, std::string_view title);
// "E - Edit the menus": the text before " - " in the key colour.
void PrintOption(const MenuState& state, int row, int column, std::string_view option);
// The key help at the foot of the screen: options one after the other.
void DrawHelp(const MenuState& state, const std::vector<std::string_view>& options);
// The status line: the state's message, which it then forgets.
void DrawStatus(MenuState& state);

// Lettered choices in two columns, a page at a time.
struct ChoiceGrid {
    int firstRow;
    int rowsPerColumn;
    std::string_view letters;  // one per place on a page
    int labelWidth;            // labels are padded to it
    int PageSize() const { return static_cast<int>(letters.size()); }
};
inline constexpr int kGridColumns[] = {5, 42};

// Draws the page holding `current`, which shows in reverse.
void DrawGrid(const MenuState& state, const ChoiceGrid& grid,
              const std::vector<std::string>& labels, int current);
// A moving key moves `current`; false for any other key.
bool MoveInGrid(const ChoiceGrid& grid, con::Key key, int count, int& current);
// The choice a letter names on the page of `current`, or -1.
int LetterChoice(const ChoiceGrid& grid, con::Key key, int count, int current);

}  // namespace vtl::menu
