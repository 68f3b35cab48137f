// VTLKEYS: shows the codes the PC's read key gives for each key pressed
// (the character, or 0 and the scan code) with the key's name, so a user can
// see which keys the terminal sends. Esc twice in a row ends it.
#include <string>

#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/base/text.h"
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
constexpr int kNameColumn = 12;  // after the widest codes, "0 140"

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

// A key's name as people write it: "Shift+F7", "Ctrl+Left", "Alt+E",
// "Enter", "a"; the script names of the key table spelt out.
std::string KeyName(con::Key key) {
    for (const con::NamedKey& named : con::kNamedKeys) {
        if (!(named.key == key)) continue;
        std::string_view rest = named.name;
        std::string name;
        for (auto [prefix, word] : {std::pair{"S-", "Shift+"}, {"C-", "Ctrl+"}, {"A-", "Alt+"}}) {
            if (rest.size() > 2 && rest.starts_with(prefix)) {
                name = word;
                rest.remove_prefix(2);
            }
        }
        if (rest == "BS") return name + "Backspace";
        if (rest.size() == 1) return name + vtl::AsciiCapital(rest[0]);
        return name + std::string(rest);
    }
    if (key == con::keys::kNoPcKey) return "no key of the PC";
    if (key.IsCharacter() && key.code == ' ') return "Space";
    if (key.Printable()) return std::string(1, key.Char());
    if (key.IsCharacter() && key.code >= 1 && key.code <= 26)
        return std::string("Ctrl+") + static_cast<char>('A' + key.code - 1);
    return "";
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
        con::Locate(line, kNameColumn);
        con::Print(KeyName(key));
        ++line;
        if (key == con::keys::kEsc && previous == con::keys::kEsc) break;
        previous = key;
    }
    con::Locate(con::kRows, 1, 1);
    con::Close();
    return vtl::status::kDone;
}
