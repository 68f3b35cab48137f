/*
 * Draws three texts in turn in the lower right corner and keeps in windowIndex which one is up.
 * ToggleInfo moves the index on and calls the matching function, which places its own lines by row
 * and column. The field text is looked up by the cursor's field at the moment of drawing. While
 * findingFiles is set, the key window redraws only its last row, the movement window nothing, and
 * the field window its whole text.
 */
#include "editor/record_editor/info_windows.h"

#include <array>
#include <string>

#include "common/base/text.h"
#include "common/console/console.h"
#include "common/menu_record.h"
#include "editor/record_editor/commands.h"
#include "editor/record_editor/key_panel.h"

namespace vtl::editor {
namespace {

constexpr int kHeadingRow = 16;
constexpr int kHeadingColumn = 66;
constexpr int kAreaTop = 17;
constexpr int kAreaColumn = 42;
constexpr int kAreaWidth = 39;

// The three headings are equally long, 13 characters, so each covers the one before it in columns
// 66 to 78 and row 16 needs no clearing.
void Heading(const EditorState& s, const char* text) {
    con::Locate(kHeadingRow, kHeadingColumn, 0);
    con::SetColours(s.colours.frame, s.colours.background);
    con::PrintLine(text);
}

void KeyText(const EditorState& s, std::string_view text) {
    con::SetColours(s.colours.key, s.colours.text);
    con::Print(text);
}

void Text(const EditorState& s, std::string_view text) {
    con::SetColours(s.colours.background, s.colours.text);
    con::Print(text);
}

// A command key's label from the record editor's table, `indent` blanks
// before it and its text padded to at least `width`.
void Label(const EditorState& s, Key k, std::size_t indent = 0, std::size_t width = 0) {
    const HelpLabel label = LabelOf(k);
    KeyText(s, std::string(indent, ' ') + std::string(label.key));
    Text(s, PaddedAtLeast(label.text, width));
}

// A line longer than the area is kept whole: it runs on to column 80.
// The text of window 2 for each field: rows 17..24, then row 25.
using FieldHelp = std::array<const char*, 9>;
const std::string kGrave = "\x60";

// Each text needs all nine strings, empty ones included. One left out of the array would be a null
// pointer, and ShowInfoField adds entry 8 to a std::string, which must not be given one. On the
// screen an empty string is padded to blanks that wipe its row.
const FieldHelp& HelpOf(int field) {
    static const FieldHelp kCp{"This field contains flags to invoke",
                               "the PAUSE and/or COMMANDLINE feature",
                               "when this item is selected.",
                               "Alt+P - causes Vantrel to pause",
                               "after running the selection.  (Useful",
                               "for viewing the DOS screen after a",
                               "program terminates.)",
                               "Alt+C - enables the user to enter",
                               "commandline parameters for this file."};
    static const FieldHelp kLevel{"This field contains the security",
                                  "LEVEL (1-100) of this record.  You",
                                  "can either type in the level or use",
                                  "Shift + F(7-10) keys to enter the",
                                  "level.  Shift + F(7-10) can be used",
                                  "from any field to enter LEVELs.",
                                  "",
                                  "",
                                  ""};
    static const FieldHelp kMenu{"This field contains the Menu Name that",
                                 "this selection will appear under.",
                                 "You can also use the F(1-10) keys to",
                                 "change this field while editing",
                                 "another field.  F(1-10) can be re-",
                                 "programed by using Alt F(1-10).",
                                 "",
                                 "",
                                 ""};
    static const FieldHelp kItem{"This field contains the ITEM name",
                                 "that you want to call this item in",
                                 "the menu.",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 ""};
    static const FieldHelp kPath{"This field contains the Path to this",
                                 "File.  Enter the Drive and Directory",
                                 "in which this file is located.",
                                 "Example: C:\\dir1\\dir2",
                                 "",
                                 "",
                                 "",
                                 "",
                                 ""};
    static const FieldHelp kFile{
        "This field contains the Filename.Ext",  "that you want to run when this Item",
        "is selected.  If this is a COM or EXE", "file, then you can leave off the",
        "extension.  Vantrel supports",          "BAS, BAT, COM, and EXE programs.  It",
        "will invoke your BASIC interpreter",    "for .BAS programs.  See configuration",
        "for selecting BASIC interpreter."};
    static const FieldHelp kCmd{"This field contains a COMMANDLINE",
                                "entry that you would like to invoke",
                                "with the program automatically when",
                                "this item is selected.  This field",
                                "contains a \x60Y' if a cmd is present,",
                                "\x60N' if not.  [Enter] a \x60Y' to type in",
                                "a COMMANDLINE if \x60N' is in the field.",
                                "",
                                ""};
    // Indexed by field number, from 1 for the CP text to 7 for the command line text, so the order
    // here must follow the field numbers.
    static const std::array<const FieldHelp*, 8> kAll{&kItem, &kCp,   &kLevel, &kMenu,
                                                      &kItem, &kPath, &kFile,  &kCmd};
    // A field number outside 1 to 7 gets entry 0, the item text again, which keeps the index
    // within the eight entries.
    return *kAll.at(static_cast<std::size_t>(field >= 1 && field <= 7 ? field : 0));
}

}  // namespace

void ToggleInfo(EditorState& s) {
    s.location = "HPTR";
    // RunBrowser takes one off the index and then calls this to redraw the window that was up: 1
    // becomes 0 and is 1 again here, 0 becomes -1 and is 0 again. The test on the next line
    // therefore acts only on an index that came in below -1.
    s.screen.windowIndex = s.screen.windowIndex + 1 > 2 ? 0 : s.screen.windowIndex + 1;
    if (s.screen.windowIndex < 0) s.screen.windowIndex = 0;
    switch (s.screen.windowIndex) {
        case 0:
            ShowInfoKeys(s);
            break;
        case 1:
            ShowInfoField(s);
            break;
        default:
            ShowInfoMoves(s);
    }
}

void ClearInfoArea(EditorState& s) {
    s.location = "CLRRHB";
    con::SetColours(s.colours.background, s.colours.text);
    // From column 42, 39 blanks reach column 80, so the left panel with its edge in column 41 is
    // not touched.
    for (int row = kAreaTop; row <= con::kRows; ++row) {
        con::Locate(row, kAreaColumn);
        con::PrintBlanks(kAreaWidth);
    }
}

void ShowInfoKeys(EditorState& s) {
    s.location = "RHB1";
    if (!s.mode.findingFiles) {
        ClearInfoArea(s);
        Heading(s, " info 1 of 3 ");
        con::Locate(17, 57);
        Text(s, "Levels");
        for (int k = 7; k <= 10; ++k) {
            const int row = k <= 8 ? 18 : 19;
            con::Locate(row, k % 2 == 1 ? 47 : 60, 0);
            KeyText(s, ("Shft-F" + std::to_string(k) + " ").c_str());
            // The padding must go: "Shft-F8 " takes columns 60 to 67, so a full entry of 15
            // characters would run from 68 to 82, past the edge of the screen.
            Text(s, TrimRight(s.keyTable[LevelEntry(k)]));
        }
        con::Locate(20, 57);
        Text(s, "CP field");
        con::Locate(21, 44);
        Label(s, keys::kAltC);
        con::Locate(21, 64);
        Label(s, keys::kAltP);
        con::Locate(22, 57);
        con::SetColours(s.colours.background, s.colours.text);
        con::PrintLine("Misc.");
        con::Locate(23, 44, 0);
        Label(s, keys::kAltA);
        con::Locate(24, 44, 0);
        Label(s, keys::kAltD);
    }
    // Row 25 lies outside the test above and is drawn even while files are being found. The indent
    // of 2 brings the key to column 44, in line with the labels on rows 23 and 24.
    con::Locate(25, 42, 0);
    Label(s, keys::kAltF, 2, 30);
}

void ShowInfoField(EditorState& s) {
    s.location = "RHB2";
    con::Tone(200, 1);
    Heading(s, " info 2 of 3 ");
    const FieldHelp& help = HelpOf(s.cursor.field);
    con::SetColours(s.colours.background, s.colours.text);
    for (int i = 0; i < 8; ++i) {
        con::Locate(kAreaTop + i, 43);
        // Nothing is cleared first; padding to 37 characters overwrites the former window's text
        // from column 43 to 79.
        con::Print(PaddedAtLeast(help[i], 37));
    }
    // This row starts one column further left, and the added blank keeps the text in line with the
    // rows above while the row is filled from 42 to 80.
    con::Locate(25, 42);
    con::Print(PaddedAtLeast(std::string(" ") + help[8], kAreaWidth));
}

void ShowInfoMoves(EditorState& s) {
    s.location = "RHB3";
    if (s.mode.findingFiles) return;
    Heading(s, " info 3 of 3 ");
    ClearInfoArea(s);
    con::Locate(17, 54);
    Text(s, "Movement Keys");
    con::Locate(18, 54);
    KeyText(s, "Home  \x18   PgUp");
    con::Locate(20, 54);
    KeyText(s, "\x11-          -\x10");
    con::Locate(22, 54);
    KeyText(s, "End   \x19   PgDn");
    con::Locate(23, 43);
    KeyText(s, "Alt+(E)");
    Text(s, "rase Field");
    con::Locate(24, 43);
    KeyText(s, "Tab      ");
    Text(s, "Move Right one Field");
    con::Locate(25, 42);
    KeyText(s, " Shft+Tab ");
    // The key text takes columns 42 to 51 and the 29 padded characters 52 to 80, so the row is
    // covered to its end.
    Text(s, PaddedAtLeast("Move Left one Field", 29));
}

}  // namespace vtl::editor
