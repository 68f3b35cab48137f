/*
 * Paints the utilities screen and runs its key loop, leaving the outcome in the editor state
 * instead of returning it. The loop puts each key into s.keyNumber, first as a capital character
 * and then, for extended keys, as a scan code. The dialogs report back through the same field, so
 * its meaning changes along the way. A choice ends the loop with s.chooserResult set here or, for
 * a menu letter, with a call of ChooseEntry.
 */
#include "editor/utilities_screen.h"

#include <string>

#include "common/console/console.h"
#include "common/console/tones.h"
#include "common/dos/files.h"
#include "editor/auto_build.h"
#include "editor/hand_over.h"
#include "editor/help_call.h"
#include "editor/line_editor.h"
#include "editor/menu_chooser.h"
#include "editor/menu_dialogs.h"
#include "editor/message_window.h"
#include "editor/shell.h"

namespace vtl::editor {

namespace {

// Covers columns 3 to 79 when printed from column 3; the right frame edge then replaces the last
// character.
const std::string kShade(77, '\xB0');

// One row of the options box: its frame, then key names in the key colour
// and their descriptions in the background colour on the box's text field.
struct OptionRow {
    const char* firstKey;
    const char* firstText;
    const char* secondKey;
    const char* secondText;
};

// The blanks at the end of the first text are layout: key and text fill 30 columns together, which
// lines up the second keys at column 43. F10 and Esc are a character longer than F1, so their
// texts drop the leading blank to keep the dashes in line.
constexpr OptionRow kOptionRows[] = {
    {"F1", " - Edit Menu Data File      ", "F2", " - Automated disk search"},
    {"F3", " - Delete a Menu            ", "F4", " - Add a Menu"},
    {"F9", " - Shell to DOS             ", "F10", "- Return to Main Menu"},
    {"Esc", "- Exit                     ", "Alt+H", "elp"},
};

void DrawOptionsRow(const EditorState& s, int row) {
    const ColourScheme& c = s.colours;
    con::SetColours(c.background, c.text);
    con::Locate(row, 11, 0);
    if (row == 5) {
        // Inside the corners stand 20 + 17 + 21 = 58 characters, matching the 58 of the rows
        // below.
        con::Print("\xDA" + std::string(20, '\xC4') + " UTILITY OPTIONS " +
                   std::string(21, '\xC4') + "\xBF");
    } else if (row == 10) {
        con::Print("\xC0" + std::string(58, '\xC4') + "\xD9");
    } else if (row > 5 && row < 10) {
        // The row less 6 is the table index, so row 6 shows F1 and F2, and row 9 shows Esc and
        // Alt+H.
        const OptionRow& o = kOptionRows[row - 6];
        // The empty row is printed whole first; the keys and texts then go over its blanks from
        // column 13 on.
        con::Print("\xB3" + std::string(58, ' ') + "\xB3");
        con::Locate(row, 13, 0);
        con::SetColours(c.key);
        con::Print(o.firstKey);
        con::SetColours(c.background);
        con::Print(o.firstText);
        con::SetColours(c.key);
        con::Print(o.secondKey);
        con::SetColours(c.background);
        con::Print(o.secondText);
    }
    con::SetColours(c.frame, c.background);
}

void RefusedChoice() {
    con::Signal(con::tones::kRefusedChoice);
}

}  // namespace

void DrawUtilitiesScreen(EditorState& s) {
    s.location = "SCR1";
    const ColourScheme& c = s.colours;
    con::ResetPrintWindow();
    con::SetColours(c.frame, c.background, c.border);
    con::Clear();
    con::Locate(1, 2, 0);
    // The corners and 76 line characters fill columns 2 to 79, and the blank after them writes
    // column 80.
    con::Print("\xC9" + std::string(76, '\xCD') + "\xBB ");
    con::Locate(2, 2, 0);
    con::Print("\xBA");
    con::SetColours(c.text, c.background);
    con::Locate(2, 5, 0);
    con::Print("Vantrel  V 2.0");
    con::SetColours(c.key, c.background);
    con::Locate(2, 33, 0);
    con::Print("MENU UTILITIES");
    con::SetColours(c.frame, c.background);
    con::Locate(2, 79, 0);
    con::Print("\xBA");
    con::Locate(3, 2, 0);
    con::Print("\xCC" + std::string(76, '\xCD') + "\xB9 ");
    for (int row = 4; row <= 24; ++row) {
        con::Locate(row, 2, 0);
        con::Print("\xBA");
        con::Locate(row, 3, 0);
        con::Print(kShade);
        // Comes after the shade and before the right edge: the box must overwrite the shade, and
        // it ends at column 70, clear of the edge.
        DrawOptionsRow(s, row);
        con::Locate(row, 79, 0);
        con::Print("\xBA");
    }
    con::Locate(25, 2, 0);
    con::Print("\xC8" + std::string(76, '\xCD') + "\xBC ");
    con::Locate(4, 3, 0);
    con::SetColours(c.frame, c.background, c.border);
}

void UtilitiesKeyLoop(EditorState& s, int menuCount) {
    for (;;) {
        s.keyNumber = 0;
        std::string keyText = con::WaitKey();
        if (keyText.empty()) continue;
        // An extended key arrives as two characters, a zero and then its scan code, so a zero here
        // means that the second one decides.
        unsigned char first = static_cast<unsigned char>(keyText[0]);
        // Small letters become capitals by taking off 32: b (98) becomes B (66).
        if (first >= 'a' && first <= 'z') first = static_cast<unsigned char>(first - 32);
        s.keyNumber = first;

        if (s.keyNumber == key::kEsc) {
            ShowBasePage(s);
            HandOver(s, "VTLCTRL");
        }
        // Letters past the list, and every character above them.
        if (s.keyNumber - 64 > menuCount) {
            RefusedChoice();
            s.keyNumber = 0;
            continue;
        }
        if (first != 0) {
            if (first >= 'A' && first <= 'Z') {
                ShowBasePage(s);
                // Entries are counted from 1, so A is passed as 1. The base page is shown before
                // the choice is made.
                ChooseEntry(s, first - 64);
                return;
            }
            continue;  // digits, Enter and the like are ignored without a sound
        }

        // From here s.keyNumber holds a scan code and no longer a character. A lone zero without a
        // second character stays 0 and reaches the default case.
        s.keyNumber = keyText.size() > 1 ? static_cast<unsigned char>(keyText[1]) : 0;
        switch (s.keyNumber) {
            case scan::kF1:
                // With no menus at all F1 is passed over in silence, and the loop waits for the
                // next key.
                if (s.pointerState == 1) break;
                ShowBasePage(s);
                s.selectedMenu = std::string(kWholeFileName);
                s.chooserResult = chooser::kWholeFile;
                dos::CloseAll();
                return;
            // The cases up to F9 count on from kF1, because the scan codes of F1 to F10 follow one
            // another.
            case scan::kF1 + 1:  // F2
                ShowBasePage(s);
                // What AutoBuild returns is itself the chooser result, so a cancelled build ends
                // the loop too.
                s.chooserResult = AutoBuild(s);
                return;
            case scan::kF1 + 2:  // F3
                if (s.pointerState != 0) break;
                ShowBasePage(s);
                DeleteMenuDialog(s);
                // The dialog's own last key is read here: Esc means no name was given, and the
                // loop goes on without touching s.chooserResult.
                if (s.keyNumber == key::kEsc) break;
                s.chooserResult = chooser::kDeleteMenu;
                return;
            case scan::kF1 + 3:  // F4
                ShowBasePage(s);
                AddMenuDialog(s);
                if (s.keyNumber == key::kEsc) break;
                s.chooserResult = chooser::kAddMenu;
                return;
            case scan::kF1 + 8:  // F9
                ShowBasePage(s);
                ShellToDos(s);
                s.chooserResult = chooser::kShell;
                return;
            case scan::kF10:
                ShowBasePage(s);
                // HandOver does not return, so this case needs no break before the help case.
                HandOver(s, "VTLMENU");
            case scan::kAltH:
                ShowBasePage(s);
                ShowHelp(s, 1);
                break;
            case scan::kPgUp:
            case scan::kPgDn:
                // The whole list always fits one screen.
                con::Beep();
                break;
            default:
                RefusedChoice();
                break;
        }
    }
}

}  // namespace vtl::editor
