// VTLKEYS: shows the codes the PC's read key gives for each key pressed
// (the character, or 0 and the scan code), so a user can see which keys the
// terminal sends. Esc twice in a row ends it.
#include <string>

#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/console/box_chars.h"
#include "common/console/console.h"
#include "common/console/scan_codes.h"

namespace {

namespace con = vtl::con;

constexpr int kTitleColour = 4;
constexpr int kTextColour = 7;
constexpr int kFrameColour = 8;
constexpr int kBackground = 0;

constexpr int kTitleRow = 2;
constexpr int kFirstLine = 4;  // the key lines scroll between these rows
constexpr int kLastLine = 24;
constexpr int kTextColumn = 3;

constexpr char kTitle[] = "VTLKEYS - press keys, Esc twice to end";

constexpr vtl::ProgramHelp kHelp = {
    "vtlkeys",
    "Usage: vtlkeys\n"
    "Shows the codes the suite reads for each key pressed, with the key's\n"
    "name, so that you can see which keys your terminal sends. Esc twice in\n"
    "a row ends it.\n",
    "  ESCDELAY      milliseconds an Esc waits for the rest of a key\n"
    "                (default 50)\n"};

namespace box = con::box;

void FrameRow(int row, char left, char middle, char right) {
    con::Locate(row, 1);
    con::Print(std::string(1, left) + std::string(con::kColumns - 2, middle) + right);
}

void Sides(int row) {
    con::SetColours(kFrameColour, kBackground);
    con::Locate(row, 1);
    con::Print(std::string(1, box::kDoubleVertical));
    con::Locate(row, con::kColumns);
    con::Print(std::string(1, box::kDoubleVertical));
}

void DrawScreen() {
    con::SetTextMode(0, 0);
    con::SetColours(kTextColour, kBackground, kBackground);
    con::Clear();
    con::Locate(1, 1, 0);
    con::SetColours(kFrameColour, kBackground);
    FrameRow(1, box::kDoubleTopLeft, box::kDoubleHorizontal, box::kDoubleTopRight);
    Sides(kTitleRow);
    FrameRow(kTitleRow + 1, box::kDoubleTeeRight, box::kDoubleHorizontal, box::kDoubleTeeLeft);
    for (int row = kFirstLine; row <= kLastLine; ++row) Sides(row);
    FrameRow(con::kRows, box::kDoubleBottomLeft, box::kDoubleHorizontal, box::kDoubleBottomRight);
    con::SetColours(kTitleColour, kBackground);
    con::Locate(kTitleRow, (con::kColumns - static_cast<int>(sizeof kTitle - 1)) / 2 + 1);
    con::Print(kTitle);
}

// The codes of a key, in decimal, one blank between.
std::string Codes(con::Key key) {
    std::string text;
    for (unsigned char c : key.PcBytes()) {
        if (!text.empty()) text += ' ';
        text += std::to_string(c);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    vtl::AnswerHelpWords(argc, argv, kHelp);
    con::RequireKeyboard();
    DrawScreen();
    con::SetPrintWindow(kFirstLine, kLastLine);
    int line = kFirstLine;
    con::Key previous;
    for (;;) {
        const con::Key key = con::WaitKey();
        if (line > kLastLine) {
            // A line end on the last row scrolls the key lines up.
            con::SetColours(kTextColour, kBackground);
            con::Locate(kLastLine, 1);
            con::PrintLine();
            Sides(kLastLine);
            line = kLastLine;
        }
        con::SetColours(kTextColour, kBackground);
        con::Locate(line, kTextColumn);
        con::Print(Codes(key));
        ++line;
        if (key == con::keys::kEsc && previous == con::keys::kEsc) break;
        previous = key;
    }
    con::Locate(con::kRows, 1, 1);
    con::Close();
    return vtl::status::kDone;
}
