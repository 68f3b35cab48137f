/*
 * Tells the user why an action of the utilities side came to nothing and waits for a key. The
 * public functions choose the wording and hand it to Notice, which sounds the tones, draws the
 * window and restores the base page before it returns. A caller can therefore go on as if the
 * screen had not been touched.
 */
#include "editor/widgets/notices.h"

#include <initializer_list>

#include "common/console/console.h"
#include "common/console/tones.h"
#include "editor/widgets/message_window.h"

namespace vtl::editor {

namespace {

// The warning tones, the lines in a message window from row 18, column 18,
// and "Press any key to continue." under them; waits for the key.
void Notice(EditorState& s, std::initializer_list<const char*> lines) {
    con::Signal(con::tones::kWarning);
    // One row more than the lines, for the prompt: three lines give inner rows 18 to 21. The
    // inside ends at column 63, so a line starting at column 18 has room for 46 characters; a
    // longer one would overwrite the frame.
    MessageWindow(s, 17, 15, static_cast<int>(lines.size()) + 1);
    con::SetColours(s.colours.background, s.colours.text);
    int row = 18;
    for (const char* line : lines) {
        con::Locate(row++, 18, 0);
        con::Print(line);
    }
    con::SetColours(s.colours.key);
    con::Locate(row, 18, 0);
    con::Print("Press any key to continue.");
    con::WaitKey();
    ShowBasePage(s);
}

}  // namespace

void NoItemsFound(EditorState& s) {
    s.location = "NIF";
    Notice(s, {"No items of the selected Filetype were found ", "on the selected drive(s)."});
}

void NoRecordsOfMenu(EditorState& s) {
    Notice(s, {"No records of this menu were found."});
}

void DataFileReadOnlyNotice(EditorState& s) {
    s.location = "DRO";
    Notice(s, {"MAINMENU.DAT is read-only: its records can not",
               "be changed.  Make it writable (remove its",
               "read-only attribute), then choose again."});
}

void DataFileReplaced(EditorState& s, AfterReplaced after) {
    s.location = "DFR";
    // The first line of each variant; its sentence runs on into the second line, so the two must
    // be changed together.
    constexpr const char* kWhy = "Another program replaced MAINMENU.DAT, so the";
    switch (after) {
        case AfterReplaced::kViewReadAgain:
            Notice(s, {kWhy, "last change was not saved.  The records shown",
                       "are read again from the new file."});
            return;
        case AfterReplaced::kMenuGone:
            Notice(s, {kWhy, "last change was not saved.  The new file holds",
                       "no records of this menu."});
            return;
        case AfterReplaced::kChooseAgain:
            Notice(s, {kWhy, "last change was not saved.  Choose again from",
                       "the menus of the new file."});
            return;
    }
}

void OldLocationsLeft(EditorState& s) {
    s.location = "OLF";
    Notice(s, {"An old FLOC.DAT could not be deleted, so the",
               "files it lists are not taken.  Delete it (it", "may be read-only) and try again."});
}

}  // namespace vtl::editor
