/*
 * Paints the record window and moves the edit highlight across it. DrawEditorScreen lays out the
 * frame and has to come first; ShowRecords then fills screen rows 6 to 15 and sets
 * listedSinceMark. MarkField puts the old field back to normal colours, unless that flag says the
 * window was just listed, and then highlights the current field from recordBuffer. The cursor's
 * previous row, field and copy must therefore be set before MarkField is called.
 */
#include "editor/record_editor/record_screen.h"

#include <string>

#include "common/console/box_chars.h"
#include "common/console/console.h"
#include "editor/record_editor/info_windows.h"
#include "editor/record_editor/key_panel.h"
#include "editor/record_editor/record_access.h"
#include "editor/record_editor/record_fields.h"
#include "editor/widgets/shown_text.h"

namespace vtl::editor {
namespace {

namespace box = con::box;

constexpr int kPanelTop = 17;
constexpr int kLabelRow = 4;
// Column 46 plus the seven blanks before Path in the heading gives 53, and 64 plus two gives 66,
// so a repainted label covers the one already drawn.
constexpr int kPathLabelColumn = 53;
constexpr int kFileLabelColumn = 66;
const char* const kPathLabel = "Path";
const char* const kFileLabel = "Filename";

void Normal(const EditorState& s) {
    con::SetColours(s.colours.text, s.colours.background);
}

void Blanks(int row, int count) {
    con::Locate(row, 1);
    con::PrintBlanks(count);
}

// A level marked for deletion stands out in the key colour.
void WriteLevel(const EditorState& s, std::string_view level, int background) {
    if (IsDeletedMark(level)) con::SetColours(s.colours.key, background);
    con::Print(ShownText(level));
}

void RedrawLeftField(const EditorState& s) {
    // The copy is used because recordBuffer may already hold another record.
    const MenuRecord& was = s.cursor.previousCopy;
    Normal(s);
    con::Locate(ScreenRow(s.cursor.previousRow), PlaceOf(s.cursor.previousField).column, 0);
    switch (s.cursor.previousField) {
        case field::kLevel:
            WriteLevel(s, was.Level(), s.colours.background);
            break;
        // 17 characters and a blank from column 46 put the Filename at 64; after a 12-character
        // name the two closing blanks reach columns 76 and 77, where MarkField drew its shade and
        // half block behind a 30-character path.
        case field::kPath:
            // The path's edit area runs over the Filename column.
            con::Print(ShownText(std::string(was.Path().substr(0, 17)) + " " +
                                 std::string(was.File()) + "  "));
            break;
        default:
            con::Print(ShownText(ListText(was, s.cursor.previousField)));
    }
}

}  // namespace

void DrawEditorScreen(EditorState& s) {
    s.location = "SCR2";
    const ColourScheme& c = s.colours;
    con::SetColours(c.key, c.background);
    con::Locate(2, 33, 0);
    con::Print("MENU EDITOR   ");

    con::SetColours(c.frame, c.background);
    LoadKeyTable(s);
    con::SetColours(c.frame, c.background);
    con::Locate(3, 2, 0);
    con::Print(std::string(1, box::kDoubleBottomLeft));
    con::Locate(3, 79, 0);
    con::Print(std::string(1, box::kDoubleBottomRight));

    for (int row = kLabelRow; row <= con::kRows; ++row) Blanks(row, con::kColumns);

    // The bars stand in the gaps between the fields: Menu, 15 wide from column 9, ends at 23,
    // before the bar at 24.
    for (int column : {1, 4, 8, 24, 45, 63, 76, 80}) {
        con::Locate(kLabelRow, column, 0);
        con::Print(std::string(1, box::kVertical));
    }
    con::SetColours(c.key, c.background);
    const struct {
        int column;
        const char* label;
    } labels[] = {{2, "CP"},           {5, "Lev"},         {9, "     Menu"}, {25, "        Item"},
                  {46, "       Path"}, {64, "  Filename"}, {77, "Cmd"}};
    for (const auto& l : labels) {
        con::Locate(kLabelRow, l.column, 0);
        con::Print(l.label);
    }
    con::SetColours(c.frame, c.background);
    con::Locate(5, 1, 0);
    con::Print(std::string(con::kColumns, box::kUpperHalf));

    // Text and background colours are swapped, so the blanks paint the lower panel in the text
    // colour.
    con::SetColours(c.background, c.text);
    for (int row = kPanelTop; row <= con::kRows; ++row) Blanks(row, con::kColumns);
    con::SetColours(c.frame, c.background);
    con::Locate(kSeparatorRow, 1, 0);
    con::Print(std::string(con::kColumns, box::kLowerHalf));
    con::SetColours(c.frame, c.text);
    for (int row = kPanelTop; row <= con::kRows; ++row) {
        con::Locate(row, 41, 0);
        con::Print(std::string(1, box::kRightHalf));
    }

    ClearLeftPanel(s);
    ShowKeyPanel(s);
    ShowInfoKeys(s);
    s.screen.windowIndex = 0;
}

void WriteListLine(EditorState& s, int screenRow, const MenuRecord& r) {
    for (int f = field::kFirst; f <= field::kLast; ++f) {
        // Set anew for each field, since a Level marked for deletion leaves the key colour set.
        Normal(s);
        con::Locate(screenRow, PlaceOf(f).column, 0);
        if (f == field::kLevel)
            WriteLevel(s, r.Level(), s.colours.background);
        else
            con::Print(ShownText(ListText(r, f)));
    }
}

void ShowRecords(EditorState& s, std::int64_t first, std::int64_t last) {
    s.location = "LSTR";
    // With 12 records and a request for 11 to 20, rows 6 and 7 are written and rows 8 to 15
    // blanked. An empty view makes last 0, so all ten lines are blanked.
    if (last > s.selection.recordCount) last = s.selection.recordCount;
    if (first < 1) first = 1;
    int row = kFirstListRow;
    for (std::int64_t p = first; p <= last && row < kFirstListRow + kWindowLines; ++p)
        WriteListLine(s, row++, ReadRecordAt(s, p));
    // The listing has painted the old field in normal colours too, so the next MarkField can skip
    // its redraw.
    s.screen.listedSinceMark = true;
    con::SetColours(s.colours.background, s.colours.background);
    for (; row < kFirstListRow + kWindowLines; ++row) Blanks(row, con::kColumns - 1);
}

void MarkField(EditorState& s) {
    s.location = "SCP";
    const ColourScheme& c = s.colours;

    // The field the cursor left, from the record it belonged to; a window
    // listed since shows every line as the list does already.
    if (!s.screen.listedSinceMark) RedrawLeftField(s);
    s.screen.listedSinceMark = false;

    const FieldPlace& place = PlaceOf(s.cursor.field);
    const MenuRecord& r = s.recordBuffer;
    con::SetColours(c.background, c.text);
    con::Locate(ScreenRow(s.cursor.row), place.column, 0);
    switch (s.cursor.field) {
        case field::kLevel:
            WriteLevel(s, r.Level(), c.text);
            break;
        // The whole path is shown, not the 16 characters of the list; at 30 characters it runs
        // from column 46 to 75, over the Filename.
        case field::kPath:
            con::Print(ShownText(r.Path()));
            con::SetColours(s.bright, c.background);
            con::Print(std::string{box::kLightShade, box::kLeftHalf});
            break;
        // Nothing is printed, so the Y or N of the list stays; the colours and the cursor position
        // are set all the same.
        case field::kCmd:
            break;
        default:
            con::Print(ShownText(r.Get(place.record)));
    }

    if (s.screen.windowIndex == 1) ShowInfoField(s);
}

void ShowMode(EditorState& s) {
    s.location = "MDE";
    con::SetColours(s.colours.frame, s.colours.background);
    con::Locate(kSeparatorRow, 30, 0);
    con::Tone(300, 1);
    con::Print(s.mode.adding ? " ADD MODE " : " EDIT MODE ");
}

void ShowPathLabel(EditorState& s, bool bright) {
    con::SetColours(bright ? s.bright : s.colours.key, s.colours.background);
    con::Locate(kLabelRow, kPathLabelColumn, 0);
    con::Print(kPathLabel);
}

void ShowFileLabel(EditorState& s, bool bright) {
    con::SetColours(bright ? s.bright : s.colours.key, s.colours.background);
    con::Locate(kLabelRow, kFileLabelColumn, 0);
    con::Print(kFileLabel);
}

}  // namespace vtl::editor
