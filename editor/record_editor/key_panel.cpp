/*
 * Keeps the preset values of the function keys in s.keyTable, backed by a file of fixed-length
 * records, and draws them in the lower left corner. LoadKeyTable has to fill the table before the
 * panel is drawn or a key is edited. ProgramKey edits one entry in its place on the panel and
 * writes only that record, so NamePlace and ShowKeyPanel must agree on rows and columns.
 */
#include "editor/record_editor/key_panel.h"

#include <array>

#include "common/base/text.h"
#include "common/console/box_chars.h"
#include "common/console/console.h"
#include "common/dos/files.h"
#include "editor/record_editor/commands.h"
#include "editor/widgets/keys.h"
#include "editor/widgets/line_editor.h"
#include "editor/widgets/shown_text.h"

namespace vtl::editor {
namespace {

// Entry 0 is a filler that makes the index equal the entry number; the last four are the levels of
// Shift+F7 to Shift+F10.
const std::array<const char*, kKeyEntries + 1> kDefaults{
    "",        "Communications", "Data Base", "Educational",     "Games", "Graphics", "Money",
    "Printer", "Programming",    "Utilities", "Word Processors", "25",    "50",       "75",
    "100"};

constexpr int kPanelTop = 17;
constexpr int kFirstNameRow = 18;

// Where entry n (1..10) stands in the panel: odd keys on the left, even on
// the right; F10's name one column further, behind its longer key name.
void NamePlace(int n, int& row, int& column) {
    // Keys 1 and 2 give row 18, keys 9 and 10 row 22. The columns follow ShowKeyPanel: "F2 " from
    // column 21 ends at 23, "F10 " at 24.
    row = kFirstNameRow + (n - 1) / 2;
    column = n % 2 == 1 ? 5 : (n == 10 ? 25 : 24);
}

void PanelColours(const EditorState& s) {
    con::SetColours(s.colours.background, s.colours.text);
}

}  // namespace

void LoadKeyTable(EditorState& s) {
    s.location = "FKYPRO";
    dos::RecordFile keys(kFunctionKeyFile, kKeyEntryWidth);
    const std::string never(kKeyEntryWidth, '\0');
    for (int n = 1; n <= kKeyEntries; ++n) {
        std::string e = keys.Read(n);
        // Only fifteen zero bytes count as never written; an entry of blanks is kept as it stands.
        s.keyTable[n] = e == never ? PaddedTo(kDefaults[n], kKeyEntryWidth) : e;
    }
    for (int n = 1; n <= kKeyEntries; ++n) keys.Write(n, s.keyTable[n]);
    keys.Close();
}

void ProgramKey(EditorState& s, int n) {
    s.location = "PRGFKY";
    int row = 0;
    int column = 0;
    NamePlace(n, row, column);
    for (;;) {
        // Typing is taken here whatever field the record editor is on.
        const LineEnd end = EditLine(s, s.keyTable[n], row, column, kKeyEntryWidth, s.colours.text,
                                     s.colours.background, s.colours.border, false);
        // Esc and a kept line are the only ways out. After another closing key the name is drawn
        // again and the edit reopened, with nothing written.
        if (end.key == keys::kEsc) break;
        if (end.kept) {
            dos::RecordFile keys(kFunctionKeyFile, kKeyEntryWidth);
            keys.Write(n, s.keyTable[n]);
            keys.Close();
            break;
        }
        con::SetColours(s.colours.text, s.colours.background);
        con::Locate(row, column, 0);
        con::Print(s.keyTable[n]);
    }
    PanelColours(s);
    con::Locate(row, column, 0);
    con::Print(s.keyTable[n]);
}

void ShowKeyPanel(EditorState& s) {
    s.location = "LHB1";
    const ColourScheme& c = s.colours;
    if (!s.mode.findingFiles) {
        PanelColours(s);
        con::Locate(kPanelTop, 15, 0);
        con::Print("Menu Names ");
        for (int n = 1; n <= 10; ++n) {
            const int row = kFirstNameRow + (n - 1) / 2;
            con::SetColours(c.key, c.text);
            con::Locate(row, n % 2 == 1 ? 2 : 21, 0);
            con::Print("F" + std::to_string(n) + " ");
            PanelColours(s);
            con::Print(ShownText(s.keyTable[n]));
        }
        con::SetColours(c.key, c.text);
        con::Locate(23, 2, 0);
        con::Print("Alt+F1 - F10 ");
        PanelColours(s);
        con::Print("Change Menu Names");
    }
    const struct {
        int row;
        Key key;
    } lines[] = {{24, keys::kAltH}, {25, keys::kAltI}};
    for (const auto& l : lines) {
        const HelpLabel label = LabelOf(l.key);
        con::SetColours(c.key, c.text);
        con::Locate(l.row, 1, 0);
        con::Print(" " + std::string(label.key));
        PanelColours(s);
        // With a key text of seven characters, the blank, the key and these 32 end at column 40,
        // and the edge lands in column 41 as in ClearLeftPanel.
        con::Print(PaddedTo(label.text, 32));
        con::SetColours(c.frame, c.text);
        con::Print(std::string(1, con::box::kRightHalf));
    }
}

void ClearLeftPanel(EditorState& s) {
    s.location = "CLRLHB";
    con::SetColours(s.colours.frame, s.colours.text);
    for (int row = kPanelTop; row <= con::kRows; ++row) {
        con::Locate(row, 1, 0);
        con::PrintBlanks(40);
        con::Print(std::string(1, con::box::kRightHalf));
    }
}

}  // namespace vtl::editor
