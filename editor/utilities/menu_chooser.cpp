#include "editor/utilities/menu_chooser.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/console/box_chars.h"
#include "common/console/console.h"
#include "common/dos/files.h"
#include "editor/utilities/utilities_screen.h"
#include "editor/widgets/shown_text.h"

namespace vtl::editor {

namespace {

constexpr const char* kTitle = " CHOOSE A MENU TO EDIT ";

// Rounds a half to the even neighbour, as the screen layout always has.
int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

struct Layout {
    int top;
    int boxColumn;
    int innerWidth;
    int leftRule;   // 205s before the title
    int rightRule;  // 205s after it
    int rows;       // entry rows inside the box
};

void DrawBox(const EditorState& s, const Layout& l, int boxColour) {
    con::SetColours(boxColour, s.colours.background);
    con::Locate(l.top, l.boxColumn, 0);
    namespace box = con::box;
    con::Print(box::kDoubleTopLeft + std::string(l.leftRule, box::kDoubleHorizontal) + kTitle +
               std::string(l.rightRule, box::kDoubleHorizontal) + box::kDoubleTopRight);
    for (int r = 1; r <= l.rows; ++r) {
        con::Locate(l.top + r, l.boxColumn, 0);
        con::Print(box::Edge(box::kDoubleVertical, ' ', l.innerWidth, box::kDoubleVertical));
    }
    con::Locate(l.top + l.rows + 1, l.boxColumn, 0);
    con::Print(box::Edge(box::kDoubleBottomLeft, box::kDoubleHorizontal, l.innerWidth,
                         box::kDoubleBottomRight));
}

void DrawEntry(const EditorState& s, int entry, int row, int letterColumn, int nameColumn) {
    con::SetColours(s.colours.key, s.colours.background);
    con::Locate(row, letterColumn, 0);
    con::Print(std::string(1, static_cast<char>('A' + entry - 1)) + "> ");
    con::SetColours(s.colours.text, s.colours.background);
    con::Locate(row, nameColumn, 0);
    con::Print(ShownText(s.menus.entries[entry - 1].Menu()));
}

void DrawMenuList(const EditorState& s, int count) {
    if (count <= 0) return;
    int rowCount = count + ((count % 2 == 1 && count > 10) ? 1 : 0);
    // A frame colour equal to the background would hide the box: it is drawn
    // in bright white (15) then, whatever the profile's other colours are.
    int boxColour = s.colours.frame == s.colours.background ? 15 : s.colours.frame;
    if (rowCount <= 10) {
        Layout l{RoundHalfEven(18 - rowCount / 2.0) - 1, 22, 34, 5, 6, rowCount};
        DrawBox(s, l, boxColour);
        for (int k = 1; k <= count; ++k) DrawEntry(s, k, l.top + k, 30, 34);
    } else {
        int half = rowCount / 2;
        Layout l{RoundHalfEven(18 - half / 2.0), 11, 58, 17, 18, half};
        DrawBox(s, l, boxColour);
        for (int k = 1; k <= count; ++k) {
            if (k <= half)
                DrawEntry(s, k, l.top + k, 17, 20);
            else
                DrawEntry(s, k, l.top + k - half, 42, 46);
        }
    }
    con::Locate(std::nullopt, std::nullopt, 0);
}

}  // namespace

int ChooserMenuCount(const EditorState& s) {
    if (s.menus.pointerState != 0) return 0;
    // Whole entries only: a pointer file cut short in its last entry lists
    // the entries before it. A longer file than VTLFM ever writes lists its
    // first 20 menus.
    const std::int64_t whole =
        s.menus.pointerLength / static_cast<std::int64_t>(menu_name_entry::kLength) - 1;
    return static_cast<int>(std::min<std::int64_t>(
        {whole, static_cast<std::int64_t>(s.menus.entries.size()), menu_name_entry::kMaxMenus}));
}

Choice ChooseMenu(EditorState& s) {
    s.location = "MNBX";
    int count = ChooserMenuCount(s);
    DrawMenuList(s, count);
    return UtilitiesKeyLoop(s, count);
}

}  // namespace vtl::editor
