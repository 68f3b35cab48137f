// Hands the editing over to VTLFM: the change flags tell it what to do to
// the selected menu (remove deleted records, sort its items, rebuild the
// pointer file), and the mode word DM makes it delete the menu.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace vtl::editor {

// "VTLFM <token> FM|DM <deleted> <item> <menu> <encoded name>".
std::string MaintenanceCommand(const EditorState& s);

// Runs a VTLFM command line: VTLFM works under the editor's hold of the data
// folder. What a VTLFM that was killed left is cleared after it.
void RunVtlfm(const std::string& commandLine);

// Closes every file, runs VTLFM and waits for it. After a menu deletion the
// menu-deletion flag goes back to 0 and the base page is shown again.
void RunMaintenance(EditorState& s);

}  // namespace vtl::editor
