#include "editor/utilities/shell.h"

#include "common/console/console.h"
#include "common/dos/command.h"
#include "common/dos/drives.h"

namespace vtl::editor {

void ShellToDos(EditorState& s) {
    s.location = "SHL";
    con::SetColours(7, 0, 0);
    con::Clear();
    con::Locate(1, 10, 0, 7, 7);
    // The prompt that follows goes on a line of its own.
    con::PrintLine("Type EXIT to return to Vantrel...");
    con::KeepOnLeaving(1);
    dos::RunCommand("");
    // Whatever the user did at the prompt, the editor goes on where it started.
    if (s.startDirectory.size() >= 2) dos::RunCommand(s.startDirectory.substr(0, 2));
    if (!s.startDirectory.empty()) dos::ChangeDirectory(s.startDirectory);
}

}  // namespace vtl::editor
