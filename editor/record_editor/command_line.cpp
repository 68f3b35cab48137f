#include "editor/record_editor/command_line.h"

#include <string>

#include "common/console/console.h"
#include "editor/record_editor/commit_field.h"
#include "editor/record_editor/record_fields.h"
#include "editor/widgets/line_editor.h"
#include "editor/widgets/message_window.h"
#include "editor/widgets/shown_text.h"

namespace vtl::editor {

LineEnd CommandLineEntry(EditorState& s) {
    s.location = "CMDLN";
    con::SetColours(s.colours.background, s.colours.text);
    con::Locate(ScreenRow(s.cursor.row), PlaceOf(field::kCmd).column, 0);
    con::Print("Y");
    MessageWindow(s, 17, 9, 5);
    con::SetColours(s.colours.background, s.colours.text);
    con::Locate(18, 12, 0);
    con::Print("The Command Line Entry for this record is: ");
    const std::string_view file = TrimRight(s.recordBuffer.File());
    con::Locate(19, 12, 0);
    con::Print(ShownText(file));
    std::string line(s.recordBuffer.Command());
    const LineEnd end = EditLine(s, line, 19, 13 + static_cast<int>(file.size()),
                                 static_cast<int>(menu_record::kCommand.width), s.colours.text,
                                 s.colours.background, s.colours.border, false);
    // Every ending key but Enter and Alt+E gives back the old line. A line
    // that comes back as it was is not stored again: stored trimmed, a line
    // that begins with blanks would change though nothing was typed.
    if (TrimRight(line) != TrimRight(s.recordBuffer.Command()))
        CommitField(s, FieldText{field::kCmd, line});
    ShowBasePage(s);
    return end;
}

}  // namespace vtl::editor
