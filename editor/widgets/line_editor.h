// The one line editor through which every text the user types in VTLEDIT
// passes: record fields, function-key names, the command line, the dialogs.
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "editor/widgets/keys.h"

namespace vtl::editor {

// Waits for a key. An ordinary key gives its character code (1..255), an
// extended key scan::Extended of its scan code.
int ReadKey(EditorState& s);

// Edits `text` in place at row, column, `width` characters wide, in the given
// colours, until an ending key; returns its key number. Only Enter and Alt+E keep what was typed;
// every other ending key gives the text back as it came. The text keeps the length `width`. With
// `typingRefused` printable keys are ignored (the CP field). The cursor is left where it was,
// visible.
int EditLine(EditorState& s, std::string& text, int row, int column, int width, int foreground,
             int background, int border, bool typingRefused);

}  // namespace vtl::editor
