#include "editor/hand_over.h"

#include "common/console/console.h"
#include "common/dos/command.h"
#include "common/dos/files.h"
#include "editor/startup.h"

namespace vtl::editor {

void HandOver(EditorState& s, std::string_view program) {
    s.location = "CLP";
    {
        // Opening creates the marker empty; one already there stays as it is.
        dos::RecordFile marker(kMarkerFile, 1);
    }
    dos::CloseAll();
    dos::HandOverTo(program, "");
}

}  // namespace vtl::editor
