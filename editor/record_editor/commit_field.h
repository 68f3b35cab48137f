// Storing what the user confirmed: one field into the record and the record
// into the data file at once.
#pragma once

#include <optional>
#include <string>

#include "editor/editor_state.h"

namespace vtl::editor {

// A field's text as the user confirmed it.
struct FieldText {
    int field;
    std::string text;
};

// Stores the typed text into its field (after its check) and writes the
// record; in add mode a record is appended once it is complete. Commands
// that put their value into the record buffer themselves (Alt+C, Alt+P,
// F1..F10, Alt+D, Shift+F7..F10) only have it written. True when the user
// asked for the file finder in a path warning.
bool CommitField(EditorState& s, int keyNumber, const std::optional<FieldText>& typed = {});

// "<< Entry is out of range >>" over the separator line for two seconds.
void OutOfRange(EditorState& s);

}  // namespace vtl::editor
