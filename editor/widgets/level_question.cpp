/*
 * Asks in a pop-up for a level from 1 to 100 and repeats the question until a valid number or Esc
 * ends it. The window is opened once and each pass redraws rows 16 and 17 alone, so a range
 * message on row 18 outlives the retry. Both ways out bring the base page back first.
 */
#include "editor/widgets/level_question.h"

#include "common/console/console.h"
#include "common/console/tones.h"
#include "editor/widgets/digits.h"
#include "editor/widgets/keys.h"
#include "editor/widgets/line_editor.h"
#include "editor/widgets/message_window.h"

namespace vtl::editor {

bool AskLevel(EditorState& s, std::string& level) {
    s.location = "GLEV";
    MessageWindow(s, 14, 9, 4);
    for (;;) {
        con::SetColours(s.colours.background, s.colours.text);
        con::Locate(16, 11, 0);
        con::Print("What LEVEL do you want to assign to the items");
        con::Locate(17, 11, 0);
        con::Print("that you select? (1 to 100) :                ");

        std::string answer = "50 ";
        const LineEnd end =
            EditLine(s, answer, 17, 41, 3, s.colours.key, s.colours.text, s.colours.border, false);
        con::Locate(std::nullopt, std::nullopt, 0);
        if (end.key == keys::kEsc) break;
        if (end.kept) {
            // The level is taken without the blanks around it.
            const std::string typed(TrimBlanks(answer));
            const long value = DigitsValue(typed);
            // Both tests are needed: for "5 0" DigitsValue passes over the blank and gives 50,
            // while IsAllDigits refuses the text.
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
    }
    ShowBasePage(s);
    return false;
}

}  // namespace vtl::editor
