/*
 * Asks for a menu name or a level in a window over the base page. The two name dialogs share
 * AskName and report through the state: s.keyNumber says how the question ended, and the flag each
 * sets before asking is taken back on Esc. AskLevel instead returns its result and edits in
 * s.changedText. Enter in the delete dialog is the one ending that leaves the window up.
 */
#include "editor/menu_dialogs.h"

#include "common/console/console.h"
#include "common/console/tones.h"
#include "common/dos/files.h"
#include "common/menu_record.h"
#include "editor/digits.h"
#include "editor/line_editor.h"
#include "editor/message_window.h"

namespace vtl::editor {
namespace {

const std::string kBlankName(menu_record::kMenu.width, ' ');

// Edits a blank menu name until Enter or Esc; any other ending key throws
// away what was typed and starts afresh.
int AskName(EditorState& s, std::string& name, int row, int column) {
    for (;;) {
        // Refilled on each pass because EditLine works in place and keeps the width: GAMES typed
        // here comes back with ten trailing blanks, filling the 15 characters.
        name = kBlankName;
        const int k = EditLine(s, name, row, column, static_cast<int>(kBlankName.size()),
                               s.colours.text, s.colours.background, s.colours.border, false);
        if (k == key::kEnter || k == key::kEsc) return k;
    }
}

}  // namespace

void DeleteMenuDialog(EditorState& s) {
    s.location = "DELM";
    s.menuDeletionFlag = 1;
    MessageWindow(s, 4, 16, 4);
    con::SetColours(s.colours.background, s.colours.text);
    con::Locate(6, 18);
    con::Print("Enter Menu Name to delete: ");
    con::Locate(7, 18, 0);
    con::Print("(Must be EXACT match)");

    std::string name;
    if (AskName(s, name, 6, 45) == key::kEnter) {
        // The window stays: the maintenance run writes into it.
        s.searchKey = name;
        s.selectedMenu = s.searchKey;
        // Replaces the 13 EditLine left, so the caller sees F3 for a name entered and Esc for
        // none.
        s.keyNumber = scan::kF3;
        return;
    }
    con::Locate(1, 1, 0);
    s.changedText.clear();
    s.menuDeletionFlag = 0;
    con::Tone(200, 1);
    ShowBasePage(s);
    s.keyNumber = key::kEsc;
}

void AddMenuDialog(EditorState& s) {
    s.location = "ADM";
    s.newMenuState = 1;
    MessageWindow(s, 10, 16, 3);
    con::SetColours(s.colours.background, s.colours.text);
    con::Locate(12, 18);
    con::Print("Enter new Menu Name: ");

    std::string name;
    if (AskName(s, name, 12, 39) == key::kEnter) {
        s.recordBuffer.Set(menu_record::kMenu, name);
        s.selectedMenu = name;
        s.searchKey = name;
        s.addMarker = "add";
        // Opened only to count records: with 40 in the file the new menu's first gets number 41,
        // while recordCount stays 0 because nothing is written yet.
        dos::RecordFile data(kMenuDataFile, static_cast<int>(menu_record::kLength));
        s.currentRow = 0;
        s.recordCount = 0;
        s.currentPosition = 1;
        s.menuFlag = 1;
        s.itemFlag = 1;
        // The record number the menu's first record will get.
        s.itemIndex[1] = data.Records() + 1;
        data.Close();
        s.keyNumber = scan::kF4;
    } else {
        con::Locate(1, 1, 0);
        s.newMenuState = 0;
        s.changedText.clear();
        s.keyNumber = key::kEsc;
    }
    ShowBasePage(s);
}

bool AskLevel(EditorState& s, std::string& level) {
    s.location = "GLEV";
    MessageWindow(s, 14, 9, 4);
    for (;;) {
        con::SetColours(s.colours.background, s.colours.text);
        con::Locate(16, 11, 0);
        con::Print("What LEVEL do you want to assign to the items");
        con::Locate(17, 11, 0);
        con::Print("that you select? (1 to 100) :                ");

        s.changedText = "50 ";
        const int k = EditLine(s, s.changedText, 17, 41, 3, s.colours.key, s.colours.text,
                               s.colours.border, false);
        // EditLine leaves the cursor visible; this hides it without moving it.
        con::Locate(std::nullopt, std::nullopt, 0);
        if (k == key::kEsc) break;
        if (k == key::kEnter) {
            // The level is taken without the blanks around it.
            const std::string typed(TrimBlanks(s.changedText));
            const long value = DigitsValue(typed);
            // The value counts only when the text is all digits: 5 followed by blanks passes, 0
            // and 101 bring the warning and another try.
            if (IsAllDigits(typed) == 1 && value >= 1 && value <= 100) {
                level = typed;
                ShowBasePage(s);
                return true;
            }
            con::Signal(con::tones::kWarning);
            // Stays up while the user tries again, in the colours of the answer.
            con::Locate(18, 11, 0);
            con::Print("Entry is out of range.");
        }
        // Keys other than Enter and Esc land here too, without a warning, and the next pass offers
        // 50 again.
        s.keyNumber = key::kNone;
        s.changedText.clear();
    }
    s.changedText.clear();
    ShowBasePage(s);
    return false;
}

}  // namespace vtl::editor
