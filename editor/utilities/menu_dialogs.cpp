#include "editor/utilities/menu_dialogs.h"

#include "common/console/console.h"
#include "common/console/tones.h"
#include "common/dos/files.h"
#include "common/menu_record.h"
#include "editor/widgets/digits.h"
#include "editor/widgets/line_editor.h"
#include "editor/widgets/message_window.h"

namespace vtl::editor {
namespace {

const std::string kBlankName(menu_record::kMenu.width, ' ');

// Edits a blank menu name until Enter or Esc; any other ending key throws
// away what was typed and starts afresh.
// True when Enter (or Alt+E) kept the name.
bool AskName(EditorState& s, std::string& name, int row, int column) {
    for (;;) {
        name = kBlankName;
        const LineEnd end = EditLine(s, name, row, column, static_cast<int>(kBlankName.size()),
                                     s.colours.text, s.colours.background, s.colours.border, false);
        if (end.kept) return true;
        if (end.key == keys::kEsc) return false;
    }
}

}  // namespace

std::optional<std::string> DeleteMenuDialog(EditorState& s) {
    s.location = "DELM";
    MessageWindow(s, 4, 16, 4);
    con::SetColours(s.colours.background, s.colours.text);
    con::Locate(6, 18);
    con::Print("Enter Menu Name to delete: ");
    con::Locate(7, 18, 0);
    con::Print("(Must be EXACT match)");

    std::string name;
    if (AskName(s, name, 6, 45)) {
        // The window stays: the maintenance run writes into it.
        return name;
    }
    con::Locate(1, 1, 0);
    con::Tone(200, 1);
    ShowBasePage(s);
    return std::nullopt;
}

std::optional<std::string> AddMenuDialog(EditorState& s) {
    s.location = "ADM";
    MessageWindow(s, 10, 16, 3);
    con::SetColours(s.colours.background, s.colours.text);
    con::Locate(12, 18);
    con::Print("Enter new Menu Name: ");

    std::string name;
    const bool named = AskName(s, name, 12, 39);
    if (named) {
        s.recordBuffer.Set(menu_record::kMenu, name);
        dos::RecordFile data(kMenuDataFile, static_cast<int>(menu_record::kLength));
        s.cursor.row = 0;
        s.selection.recordCount = 0;
        s.cursor.position = 1;
        s.changes.menu = true;
        s.changes.item = true;
        // The record number the menu's first record will get.
        s.selection.itemIndex[1] = data.Records() + 1;
        data.Close();
    } else {
        con::Locate(1, 1, 0);
    }
    ShowBasePage(s);
    if (!named) return std::nullopt;
    return name;
}

}  // namespace vtl::editor
