// Before a Path or Filename is stored, it is tested against the disk; a
// failed test brings a warning from which the user may keep the value, type
// it again or call the file finder. Drives A: and B: are never tested.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace vtl::editor {

// What the check of a typed Path or Filename found.
struct CheckResult {
    bool store = true;       // the value may be stored
    std::string text;        // as it is stored: a Path without its final backslash
    bool findFiles = false;  // the user asked for the file finder (Alt+F in the warning)
};

// Tests the text typed (already trimmed) into `field`, Path or Filename.
CheckResult CheckPath(EditorState& s, int field, std::string_view typed);

enum class WarningKind { kTypedPath = 1, kStoredFileInPath = 2, kTypedFile = 3 };
enum class WarningAnswer { kKeep, kRefuse, kFindFiles };

// The warning window for a failed test with its error code, naming `file`
// where a file is missing, and the user's answer: Enter keeps the value, Esc
// refuses it, Alt+F refuses it and asks for the file finder.
WarningAnswer ShowPathWarning(EditorState& s, WarningKind kind, int error, std::string_view file);

}  // namespace vtl::editor
