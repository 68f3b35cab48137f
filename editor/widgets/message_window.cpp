/*
 * Draws a framed box on a copy of the base page, kept in the page after it, so that switching
 * pages back is enough to remove the box.
 */
#include "editor/widgets/message_window.h"

#include <string>

#include "common/console/box_chars.h"
#include "common/console/console.h"

namespace vtl::editor {

void MessageWindow(EditorState& s, int top, int left, int rows) {
    s.location = "ERWND";
    s.screen.overlayPage = s.screen.basePage + 1;
    // The copy is made anew at each call, so a window still open is overwritten and not stacked
    // upon.
    con::CopyPage(s.screen.basePage, s.screen.overlayPage);
    con::SetPages(s.screen.overlayPage, s.screen.overlayPage);
    con::SetColours(s.colours.background, s.colours.text, s.colours.border);

    namespace box = con::box;
    constexpr std::size_t kInside = 48;
    const char shadow = box::kMediumShade;
    con::Locate(top, left);
    con::Print(
        box::Edge(box::kDoubleTopLeft, box::kDoubleHorizontal, kInside, box::kDoubleTopRight));
    for (int r = top + 1; r <= top + rows; ++r) {
        con::Locate(r, left - 1);
        con::Print(shadow + box::Edge(box::kDoubleVertical, ' ', kInside, box::kDoubleVertical));
    }
    con::Locate(top + rows + 1, left - 1);
    con::Print(shadow + box::Edge(box::kDoubleBottomLeft, box::kDoubleHorizontal, kInside,
                                  box::kDoubleBottomRight));
    con::Locate(top + rows + 2, left - 1);
    // With left 9 the frame covers columns 9 to 58 and this row 8 to 57.
    con::Print(std::string(kInside + 2, shadow));
}

void ShowBasePage(EditorState& s) {
    con::SetPages(s.screen.basePage, s.screen.basePage);
}

}  // namespace vtl::editor
