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
// record; in add mode a record is appended once it is complete, and with
// `onToNextField` an incomplete one goes on to the next field. Without a
// typed text the record buffer holds the value already (a command key put
// it there) and is only written. True when the user asked for the file
// finder in a path warning.
bool CommitField(EditorState& s, const std::optional<FieldText>& typed = {},
                 bool onToNextField = false);

// "<< Entry is out of range >>" over the separator line for two seconds.
void OutOfRange(EditorState& s);

}  // namespace vtl::editor
