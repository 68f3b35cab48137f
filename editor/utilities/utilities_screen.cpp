/*
 * Paints the utilities screen and turns key presses into a Choice for the caller. The drawing goes
 * row by row, each later piece printed over the one before. The key loop takes characters first,
 * as menu letters, and only then looks at function keys; a dialog left without a name drops back
 * into the loop, while a finished action returns its result. The letters rely on menuCount being
 * no larger than s.menus.entries, which ChooserMenuCount sees to.
 */
#include "editor/utilities/utilities_screen.h"

#include <optional>
#include <string>

#include "common/base/text.h"
#include "common/console/box_chars.h"
#include "common/console/console.h"
#include "common/console/tones.h"
#include "common/dos/files.h"
#include "editor/hand_over.h"
#include "editor/utilities/auto_build.h"
#include "editor/utilities/menu_dialogs.h"
#include "editor/utilities/shell.h"
#include "editor/widgets/help_call.h"
#include "editor/widgets/line_editor.h"
#include "editor/widgets/message_window.h"

namespace vtl::editor {

namespace {

namespace box = con::box;

// The chooser's end after F2: back to the pointer check when the build was
// cancelled, else on to the record editor or the "No items" window.
Choice BuildChoice(const BuildResult& build) {
    // A build that found nothing also returns kBuilt; its firstNew is then still 0, which sets it
    // apart from one that appended records.
    if (build.ended == BuildResult::Ended::kCancelled) return {chooser::kBuildCancelled, ""};
    return {chooser::kBuilt, "", build.firstNew};
}

// Starting at column 3, 77 characters reach column 79, where the right frame edge is printed over
// the last one.
const std::string kShade(77, box::kLightShade);

// One row of the options box: its frame, then key names in the key colour
// and their descriptions in the background colour on the box's text field.
struct OptionRow {
    const char* firstKey;
    const char* firstText;
    const char* secondKey;
    const char* secondText;
};

// The first key and its text always make 30 characters (2 + 28, or 3 + 27 for Esc), so from column
// 13 the second key starts at column 43 in each row. Keep the padding when a text changes. The
// last pair reads "Alt+Help", with the H in the key colour.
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
        // The title is 17 characters, so 20 + 17 + 21 gives the same inner width of 58 as the
        // other rows of the box.
        con::Print(box::kTopLeft + std::string(20, box::kHorizontal) + " UTILITY OPTIONS " +
                   std::string(21, box::kHorizontal) + box::kTopRight);
    } else if (row == 10) {
        con::Print(box::Edge(box::kBottomLeft, box::kHorizontal, 58, box::kBottomRight));
    } else if (row > 5 && row < 10) {
        // Rows 6 to 9 map to entries 0 to 3; row 8, for one, shows entry 2, the F9 and F10 line. A
        // further option needs the box's bottom row and these bounds moved as well.
        const OptionRow& o = kOptionRows[row - 6];
        con::Print(box::Edge(box::kVertical, ' ', 58, box::kVertical));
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

// The list entry a capital letter chooses: A is entry 1.
int EntryOfLetter(int code) {
    return code - 'A' + 1;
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
    // Each edge line ends in a blank, so column 80 is written too.
    con::Print(box::Edge(box::kDoubleTopLeft, box::kDoubleHorizontal, 76, box::kDoubleTopRight) +
               " ");
    con::Locate(2, 2, 0);
    con::Print(std::string(1, box::kDoubleVertical));
    con::SetColours(c.text, c.background);
    con::Locate(2, 5, 0);
    con::Print("Vantrel  V 2.0");
    con::SetColours(c.key, c.background);
    con::Locate(2, 33, 0);
    con::Print("MENU UTILITIES");
    con::SetColours(c.frame, c.background);
    con::Locate(2, 79, 0);
    con::Print(std::string(1, box::kDoubleVertical));
    con::Locate(3, 2, 0);
    con::Print(box::Edge(box::kDoubleTeeRight, box::kDoubleHorizontal, 76, box::kDoubleTeeLeft) +
               " ");
    for (int row = 4; row <= 24; ++row) {
        con::Locate(row, 2, 0);
        con::Print(std::string(1, box::kDoubleVertical));
        con::Locate(row, 3, 0);
        con::Print(kShade);
        // Called for all rows from 4 to 24, though only 5 to 10 print anything. It has to follow
        // the shade, which would otherwise cover the box.
        DrawOptionsRow(s, row);
        con::Locate(row, 79, 0);
        con::Print(std::string(1, box::kDoubleVertical));
    }
    con::Locate(25, 2, 0);
    con::Print(
        box::Edge(box::kDoubleBottomLeft, box::kDoubleHorizontal, 76, box::kDoubleBottomRight) +
        " ");
    con::Locate(4, 3, 0);
    con::SetColours(c.frame, c.background, c.border);
}

Choice UtilitiesKeyLoop(EditorState& s, int menuCount) {
    for (;;) {
        const Key key = con::WaitKey();
        if (key.None()) continue;
        // Extended keys give 0 here and pass both character tests below. The unsigned type keeps
        // codes from 128 up positive, so that they count as past the list instead of turning
        // negative.
        const auto first =
            static_cast<unsigned char>(key.IsCharacter() ? AsciiCapital(key.Char()) : 0);

        if (key == keys::kEsc) {
            ShowBasePage(s);
            HandOver(s, "VTLCTRL");
        }
        // Letters past the list, and every character above them.
        if (EntryOfLetter(first) > menuCount) {
            RefusedChoice();
            continue;
        }
        if (first != 0) {
            if (first >= 'A' && first <= 'Z') {
                ShowBasePage(s);
                dos::CloseAll();
                // The test above has limited the entry to 1 to menuCount, so the index is within
                // the list. The name is returned, not the number.
                return {chooser::kMenu,
                        std::string(s.menus.entries[EntryOfLetter(first) - 1].Menu())};
            }
            continue;  // digits, Enter and the like are ignored without a sound
        }

        // A key that is neither a usable character nor extended becomes 0 and ends in the default
        // case with the refusal tone.
        const int scanCode = key.IsExtended() ? key.code : 0;
        switch (scanCode) {
            case keys::kF1.code:
                // This break leaves only the switch: the loop waits for another key, without a
                // sound. State 2 does let F1 through, since the data file then has records.
                if (s.menus.pointerState == 1) break;
                ShowBasePage(s);
                dos::CloseAll();
                return {chooser::kWholeFile, std::string(kWholeFileName)};
            case keys::kF2.code:
                ShowBasePage(s);
                return BuildChoice(AutoBuild(s));
            case keys::kF3.code: {
                // Deleting needs listed menus, so states 1 and 2 ignore the key.
                if (s.menus.pointerState != 0) break;
                ShowBasePage(s);
                std::optional<std::string> name = DeleteMenuDialog(s);
                // Esc in the dialog has already brought the base page back, so the loop can simply
                // wait for the next key.
                if (!name) break;
                return {chooser::kDeleteMenu, *name};
            }
            case keys::kF4.code: {
                // No pointer state is tested, as a first menu must be possible when none exists.
                ShowBasePage(s);
                std::optional<std::string> name = AddMenuDialog(s);
                if (!name) break;
                return {chooser::kAddMenu, *name};
            }
            case keys::kF9.code:
                ShowBasePage(s);
                ShellToDos(s);
                return {chooser::kShell, ""};
            case keys::kF10.code:
                ShowBasePage(s);
                // HandOver never returns: F10 does not run on into Alt+H below.
                HandOver(s, "VTLMENU");
            case keys::kAltH.code:
                ShowBasePage(s);
                ShowHelp(s, kUtilitiesHelp);
                break;
            case keys::kPgUp.code:
            case keys::kPgDn.code:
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
