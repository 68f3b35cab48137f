// The one line editor through which every text the user types in VTLEDIT
// passes: record fields, function-key names, the command line, the dialogs.
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "editor/widgets/keys.h"

namespace vtl::editor {

// Waits for a key.
Key ReadKey(EditorState& s);

// How a line edit ended: the key, and whether the text was kept (Enter, and
// Alt+E, which blanks it first); every other ending key gave the text back as
// it came.
struct LineEnd {
    Key key;
    bool kept = false;
};

// Edits `text` in place at row, column, `width` characters wide, in the given
// colours, until an ending key (keys.h). The text keeps the length `width`.
// With `typingRefused` printable keys are ignored (the CP field). The cursor
// is left where it was, visible.
LineEnd EditLine(EditorState& s, std::string& text, int row, int column, int width, int foreground,
                 int background, int border, bool typingRefused);

}  // namespace vtl::editor
