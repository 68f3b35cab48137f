/*
 * Tells the user that nothing was found: warning tones, a window, a wait for any key, then the
 * base page again. The caller goes on only after that key.
 */
#include "editor/notices.h"

#include "common/console/console.h"
#include "common/console/tones.h"
#include "editor/message_window.h"

namespace vtl::editor {

namespace {

void WarningTones() {
    con::Signal(con::tones::kWarning);
}

}  // namespace

void NoItemsFound(EditorState& s) {
    s.location = "NIF";
    WarningTones();
    MessageWindow(s, 17, 15, 3);
    con::SetColours(s.colours.background, s.colours.text);
    con::Locate(18, 18, 0);
    con::Print("No items of the selected Filetype were found ");
    con::Locate(19, 18, 0);
    con::Print("on the selected drive(s).");
    con::SetColours(s.colours.key);
    con::Locate(20, 18, 0);
    con::Print("Press any key to continue.");
    con::WaitKey();
    // The caller finds neither an old key number nor old text after this notice; NoRecordsOfMenu
    // leaves both as they were.
    s.keyNumber = 0;
    s.changedText.clear();
    ShowBasePage(s);
}

void NoRecordsOfMenu(EditorState& s) {
    WarningTones();
    MessageWindow(s, 17, 15, 2);
    con::SetColours(s.colours.background, s.colours.text);
    con::Locate(18, 18, 0);
    con::Print("No records of this menu were found.");
    con::SetColours(s.colours.key);
    con::Locate(19, 18, 0);
    con::Print("Press any key to continue.");
    con::WaitKey();
    ShowBasePage(s);
}

}  // namespace vtl::editor
