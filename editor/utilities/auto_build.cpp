#include "editor/utilities/auto_build.h"

#include <string>

#include "common/console/console.h"
#include "common/dos/files.h"
#include "common/invocation.h"
#include "editor/record_editor/locations.h"
#include "editor/record_editor/record_access.h"
#include "editor/tree_call.h"
#include "editor/widgets/level_question.h"
#include "editor/widgets/message_window.h"
#include "editor/widgets/notices.h"

namespace vtl::editor {

int AutoBuild(EditorState& s) {
    s.location = "BLD";
    if (DataFileReadOnly()) {
        DataFileReadOnlyNotice(s);
        return chooser::kBuildCancelled;
    }
    s.mode.afterBuild = true;
    s.mode.firstNewRecord = -1;
    std::string level;
    if (!AskLevel(s, level)) {
        s.mode.afterBuild = false;
        return chooser::kBuildCancelled;
    }
    con::Locate(1, 1, 0);
    const bool fresh = ForgetLocations();
    RunVtltree("VTLTREE " + InvocationToken() + " BUILD");
    if (!fresh) {
        // Back to the chooser, as after a build left at its level question.
        ShowBasePage(s);
        OldLocationsLeft(s);
        s.mode.afterBuild = false;
        return chooser::kBuildCancelled;
    }
    s.mode.adding = true;
    s.recordBuffer.Set(menu_record::kMenu, kNewItemName);
    ReadLocations(s, level);
    s.mode.adding = false;
    // A build that found nothing has no first new record to start at: the
    // next record editor lists the file from its first record.
    if (s.mode.firstNewRecord == -1) s.mode.afterBuild = false;
    ShowBasePage(s);
    dos::CloseAll();
    return chooser::kBuilt;
}

}  // namespace vtl::editor
