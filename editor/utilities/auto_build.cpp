#include "editor/utilities/auto_build.h"

#include <string>

#include "common/console/console.h"
#include "common/dos/files.h"
#include "common/invocation.h"
#include "editor/locations.h"
#include "editor/record_editor/record_access.h"
#include "editor/tree_call.h"
#include "editor/widgets/level_question.h"
#include "editor/widgets/message_window.h"
#include "editor/widgets/notices.h"

namespace vtl::editor {

BuildResult AutoBuild(EditorState& s) {
    s.location = "BLD";
    if (DataFileReadOnly()) {
        DataFileReadOnlyNotice(s);
        return {};
    }
    std::string level;
    if (!AskLevel(s, level)) return {};
    con::Locate(1, 1, 0);
    const bool fresh = ForgetLocations();
    RunVtltree("VTLTREE " + InvocationToken() + " BUILD");
    if (!fresh) {
        // Back to the chooser, as after a build left at its level question.
        ShowBasePage(s);
        OldLocationsLeft(s);
        return {};
    }
    // One record per program found, appended under the new-item name.
    MenuRecord record;
    record.Set(menu_record::kMenu, kNewItemName);
    dos::RecordFile& data = DataFile(s);
    const TakenOver taken = ReadLocations(s, data, {data.Records() + 1, true}, record, level);
    ShowBasePage(s);
    dos::CloseAll();
    if (taken.records == 0) return {BuildResult::Ended::kNothingFound};
    return {BuildResult::Ended::kRecords, taken.first};
}

}  // namespace vtl::editor
