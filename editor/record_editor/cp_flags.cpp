#include "editor/record_editor/cp_flags.h"

#include <string>

#include "common/console/console.h"
#include "editor/record_editor/commit_field.h"
#include "editor/record_editor/record_fields.h"
#include "editor/widgets/keys.h"

namespace vtl::editor {

void ToggleCpFlag(EditorState& s, int keyNumber) {
    s.location = "CPFLD";
    std::string cp(s.recordBuffer.Cp());
    const std::size_t at = keyNumber == key::kAltC ? 0 : 1;
    const char mark = keyNumber == key::kAltC ? 'C' : 'P';
    cp[at] = cp[at] == ' ' ? mark : ' ';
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
    CommitField(s, keyNumber);
}

}  // namespace vtl::editor
