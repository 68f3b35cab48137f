// Starting VTLTREE, the browser and builder, from the editor.
#pragma once

#include <string>

namespace vtl::editor {

// Runs VTLTREE under the editor's hold of the folder, and removes its work
// lists afterwards, however it ended.
void RunVtltree(const std::string& commandLine);

// Removes DIR.LST and FIL.LST: only a running VTLTREE has a use for them,
// and one killed or ended by a full disk leaves them.
void RemoveTreeLists();

}  // namespace vtl::editor
