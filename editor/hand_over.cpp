/*
 * Leaves the editor in a fixed order: marker file written, open files closed, then the named
 * program started in its place.
 */
#include "editor/hand_over.h"

#include "common/console/console.h"
#include "common/dos/command.h"
#include "common/dos/files.h"
#include "common/invocation.h"

namespace vtl::editor {

void HandOver(EditorState& s, std::string_view program) {
    s.location = "CLP";
    LeaveMarkerFile();
    dos::CloseAll();
    dos::HandOverTo(program, "");
}

}  // namespace vtl::editor
