/*
 * Draws the builder's dialogue window and the messages that replace one another on its two prompt
 * rows. DrawBuilderWindow lays down the frame, the explanation and the empty lists; the prompts,
 * list entries and notices are then written over it at fixed places. Colours and cursor carry over
 * from one call to the next, and the small helpers rely on that: Pieces and InputCell print
 * wherever the cursor stands. The functions that show a wait or a closing notice leave the colours
 * at 0, 0, so the next writer has to set its own.
 */
#include "tree/builder_screen.h"

#include <string>

#include "common/console/console.h"
#include "common/console/tones.h"
#include "tree/window_drawing.h"

namespace vtl::tree {
namespace {

constexpr char kInputCell = box::kFullBlock;

constexpr int kLeft = 11;
constexpr int kShadowColumn = 71;
constexpr int kTextColumn = 13;
constexpr int kTypeColumn = 56;
constexpr int kDriveColumn = 65;
constexpr int kListRowBase = 9;  // position 1 stands on row 10
constexpr int kPromptRow = 21;
constexpr int kKeyLineRow = 22;
// From column 13 this reaches column 69, the last one inside the frame at column 70.
constexpr int kPromptWidth = 57;

// Twelve lines for rows 8 to 19; one more would overwrite the divider on row 20. A line may have
// up to 41 characters, since it starts at column 13 and the list divider stands at 54. The two
// literals without a comma between them form one line.
const char* const kExplanation[] = {
    "This option will search your hard drives",
    "and build menu records in the MAINMENU  ",
    "DATA FILE.  You may choose up to 10 disk",
    "drives to search at a time.  You may    ",
    "choose to search for BAS, BAT, COM and  ",
    "EXE files in any combination.  When the ",
    "search is completed, the program will   ",
    "branch to the Edit Menu Data File option",
    "where you will be able to edit them.  All",
    "records created by this option will be  ",
    "listed with a Menu Name of [ NEW\xDB"
    "ITEM ].",
    "                                        ",
};

// One row of the window in ink colour, with its shadow beside it.
void WindowRow(const TreeState& state, int row, std::string_view text, bool shadow = true) {
    Ink(state);
    At(row, kLeft, text);
    if (!shadow) return;
    // The shadow is printed where the text left the cursor, so the text must be exactly 60 cells
    // wide to put it on column 71.
    con::SetColours(state.colours.window, state.colours.shadowBackground);
    con::Print(std::string(1, box::kLightShade));
}

// Ink text with some letters in accent colour: pieces alternate, ink first.
void Pieces(const TreeState& state, std::initializer_list<std::string_view> pieces) {
    // Colour depends on position alone: pieces 1, 3, 5 are ink and 2, 4 accent. Text that should
    // open in accent needs an empty piece before it.
    bool accent = false;
    for (std::string_view piece : pieces) {
        if (accent) {
            Accent(state);
        } else {
            Ink(state);
        }
        con::Print(piece);
        accent = !accent;
    }
}

void InputCell(const TreeState& state) {
    // Leaves the blinking colours set; the prompts call KeyLine next, whose first piece switches
    // back to ink.
    con::SetColours(state.colours.ink + con::kBlink, state.colours.window);
    con::Print(std::string(1, kInputCell));
}

void KeyLine(const TreeState& state) {
    con::Locate(kKeyLineRow, kTextColumn);
    Pieces(state, {"Press ", "Enter ", "when you are done."});
}

void BlankPromptRows(const TreeState& state) {
    Ink(state);
    At(kPromptRow, kTextColumn, Repeat(' ', kPromptWidth));
    At(kKeyLineRow, kTextColumn, Repeat(' ', kPromptWidth));
}

}  // namespace

void DrawBuilderWindow(const TreeState& state) {
    con::SetColours(state.colours.window, state.colours.shadowBackground, state.colours.border);
    // The shadow falls upwards and to the right: this strip covers columns 12 to 71 above the
    // frame, which is why the bottom row is drawn without a shadow cell.
    At(4, kLeft + 1, Repeat(box::kLightShade, 60));
    const std::string plain = box::kVertical + Repeat(' ', 58) + box::kVertical;
    WindowRow(state, 5, box::kTopLeft + Repeat(box::kHorizontal, 58) + box::kTopRight);
    WindowRow(state, 6,
              box::kVertical + Repeat(' ', 15) + "AUTOMATED MENU DATA BUILDER" + Repeat(' ', 16) +
                  box::kVertical);
    Accent(state);
    // Rewrites the title in accent over the ink copy just drawn: the frame at column 11 plus 15
    // blanks puts its first letter on column 27.
    At(6, 27, "AUTOMATED MENU DATA BUILDER");
    WindowRow(state, 7,
              box::kTeeRight + Repeat(box::kHorizontal, 42) + box::kTeeDown +
                  Repeat(box::kHorizontal, 5) + box::kTeeDown + Repeat(box::kHorizontal, 9) +
                  box::kTeeLeft);
    // The fields are 42, 5 and 9 cells wide, which with four lines makes 60. The dividers fall on
    // columns 54 and 60, around the types at 56 and the drives at 65.
    for (int row = 8; row <= 19; ++row) {
        WindowRow(state, row,
                  box::kVertical + Repeat(' ', 42) + box::kVertical + Repeat(' ', 5) +
                      box::kVertical + Repeat(' ', 9) + box::kVertical);
    }
    WindowRow(state, 20,
              box::kTeeRight + Repeat(box::kHorizontal, 42) + box::kTeeUp +
                  Repeat(box::kHorizontal, 5) + box::kTeeUp + Repeat(box::kHorizontal, 9) +
                  box::kTeeLeft);
    WindowRow(state, 21, plain);
    WindowRow(state, 22, plain);
    WindowRow(state, 23, box::kBottomLeft + Repeat(box::kHorizontal, 58) + box::kBottomRight,
              false);

    Accent(state);
    At(8, kTypeColumn, "EXT");
    At(8, 63, "DRIVES");
    Ink(state);
    int row = 8;
    for (const char* line : kExplanation) At(row++, kTextColumn, line);
}

void ShowDrivesPrompt(const TreeState& state) {
    Ink(state);
    At(kPromptRow, kTextColumn, "Enter the drives you want to search (C-Z): ");
    // The question is 43 characters from column 13, so the input cell at 56 follows its last
    // blank.
    con::Locate(kPromptRow, 56);
    InputCell(state);
    KeyLine(state);
}

void ShowTypesPrompt(const TreeState& state) {
    con::Locate(kPromptRow, kTextColumn);
    // These pieces make 55 characters, ending at column 67, so they cover the drives question and
    // its input cell without blanking the row first.
    Pieces(state, {"Select Filetypes to search for ( b", "A", "s, ", "B", "at, ", "C", "om, ", "E",
                   "xe ): "});
    InputCell(state);
    KeyLine(state);
}

void ShowDrive(const TreeState& state, int position, char letter) {
    Ink(state);
    // Position 1 is row 10 and position 10 is row 19, the last row above the divider.
    At(kListRowBase + position, kDriveColumn, std::string(1, letter) + ":");
}

void ShowType(const TreeState& state, int position, std::string_view letters) {
    Ink(state);
    At(kListRowBase + position, kTypeColumn, letters);
}

void BlankTypes(const TreeState& state) {
    Ink(state);
    // Four rows of three blanks, room for as many types as the builder lets the user choose.
    for (int position = 1; position <= 4; ++position) {
        At(kListRowBase + position, kTypeColumn, "   ");
    }
}

void ShowMissingInput(const TreeState& state) {
    // Takes away the question and the key line, and leaves ink set for the message. The pause
    // below blocks, and nothing is restored afterwards: the caller draws the window again.
    BlankPromptRows(state);
    At(kPromptRow, kTextColumn, "You must select at least one drive and 1 filetype!");
    con::Signal(con::tones::kMissingInput);
    con::Pause(3);
}

void ShowPleaseWait(const TreeState& state) {
    BlankPromptRows(state);
    con::SetColours(state.colours.accent + con::kBlink, state.colours.window);
    At(kKeyLineRow, kTextColumn, "Please Wait");
    // Zero colours and a hidden cursor in the corner keep the screen quiet during the search, but
    // text printed now without new colours would be black on black.
    con::SetColours(0, 0);
    con::Locate(1, 1, 0);
}

void ClearFoundLine(const TreeState& state) {
    // Touches row 21 alone, so "Please Wait" goes on blinking below. The ink colour set here stays
    // on for the search's own output.
    Ink(state);
    At(kPromptRow, kTextColumn, Repeat(' ', kPromptWidth));
}

void ShowLeftOut(const TreeState& state, long count) {
    // Clears both the last "Found: " line and "Please Wait" before the notice takes their rows.
    BlankPromptRows(state);
    Ink(state);
    // A count of 1 gives "1 program left out", others the plural. The plural text is 50 characters
    // plus the digits, so up to seven digits fit the 57 cells of the row.
    At(kPromptRow, kTextColumn,
       std::to_string(count) + (count == 1 ? " program" : " programs") +
           " left out: path longer than 30 characters");
    con::Locate(kKeyLineRow, kTextColumn);
    Pieces(state, {"Press ", "any key ", "to go on."});
    con::SetColours(0, 0);
    con::Locate(1, 1, 0);
}

}  // namespace vtl::tree
