#include "editor/record_editor/cp_flags.h"

#include <string>

#include "common/console/console.h"
#include "editor/record_editor/record_fields.h"

namespace vtl::editor {

void ToggleCpFlag(EditorState& s, std::size_t place, char mark) {
    s.location = "CPFLD";
    std::string cp(s.recordBuffer.Cp());
    cp[place] = cp[place] == ' ' ? mark : ' ';
    s.recordBuffer.Set(menu_record::kCp, cp);
    if (s.cursor.field == field::kCp)
        con::SetColours(s.colours.background, s.colours.text);
    else
        con::SetColours(s.colours.text, s.colours.background);
    con::Locate(ScreenRow(s.cursor.row), PlaceOf(field::kCp).column, 0);
    con::Print(s.recordBuffer.Cp());
    // The field the cursor left is redrawn from this copy: it shows the new
    // flags too, as the file holds them.
    s.cursor.previousRow = s.cursor.row;
    s.cursor.previousCopy = s.recordBuffer;
}

}  // namespace vtl::editor
