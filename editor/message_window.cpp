/*
 * Draws a shadowed box on a copy of the base page, which itself stays untouched, so showing the
 * base page again removes the window without redrawing.
 */
#include "editor/message_window.h"

#include <string>

#include "common/console/console.h"

namespace vtl::editor {

// The rows are text lines: top 17 with 3 rows puts text on 18 to 20, the lower edge on 21 and the
// shadow on 22.
void MessageWindow(EditorState& s, int top, int left, int rows) {
    // Replaces the caller's word, so a failure from here on is reported under ERWND until another
    // is set.
    s.location = "ERWND";
    s.overlayPage = s.basePage + 1;
    con::CopyPage(s.basePage, s.overlayPage);
    con::SetPages(s.overlayPage, s.overlayPage);
    con::SetColours(s.colours.background, s.colours.text, s.colours.border);

    const std::string edge(48, '\xCD');
    const std::string shadow = "\xB1";
    con::Locate(top, left);
    con::Print("\xC9" + edge + "\xBB");
    for (int r = top + 1; r <= top + rows; ++r) {
        con::Locate(r, left - 1);
        con::Print(shadow + "\xBA" + std::string(48, ' ') + "\xBA");
    }
    con::Locate(top + rows + 1, left - 1);
    con::Print(shadow + "\xC8" + edge + "\xBC");
    con::Locate(top + rows + 2, left - 1);
    con::Print(std::string(50, '\xB1'));
}

void ShowBasePage(EditorState& s) {
    con::SetPages(s.basePage, s.basePage);
}

}  // namespace vtl::editor
