#include "editor/startup.h"

#include "common/base/error_code.h"
#include "common/console/console.h"
#include "common/dos/files.h"
#include "common/dos/folder_lock.h"
#include "common/folder_in_use.h"
#include "common/invocation.h"
#include "editor/tree_call.h"

namespace vtl::editor {

void SetUpScreen(EditorState& s) {
    s.location = "SUS";
    s.screen.basePage = 0;
    s.screen.overlayPage = 0;
    con::SetTextMode(0, 0);
}

namespace {

void Refuse() {
    con::Clear();
    con::PrintLine("ERROR 522451 In VTL2UTL1.EXE");
    con::PrintLine("THIS PROGRAM CANNOT BE CALLED FROM DOS");
    con::KeepOnLeaving(1, 2);
}

// The editor holds its data folder from here on. A second editor on it, or
// one started while VTLFM works there, changes nothing, not even the marker.
bool HoldFolder() {
    if (std::optional<dos::FolderHolder> holder = dos::HoldDataFolder()) {
        ShowFolderInUse(*holder);
        return false;
    }
    dos::ClearWorkFiles();
    RemoveTreeLists();
    return true;
}

StartUp HoldFolderToEdit() {
    con::RequireKeyboard();
    return HoldFolder() ? StartUp::kEdit : StartUp::kFolderInUse;
}

}  // namespace

StartUp StartUpCheck(EditorState& /*s*/, const std::string& tail) {
    const std::string bypass = BypassWord();
    if (!bypass.empty() && tail == bypass) return HoldFolderToEdit();

    if (tail == "VER") {
        con::SetColours(7, 0, 0);
        con::Clear();
        con::Locate(1, 1);
        con::PrintLine(kVersionBanner);
        con::KeepOnLeaving(1);
        return StartUp::kVersionShown;
    }

    // Only a missing marker refuses: a directory that cannot be read counts
    // as a marker present, as the menu system has always had it.
    if (dos::ExistenceTest(kMarkerFile) == err::kFileNotFound) {
        Refuse();
        return StartUp::kNoMarker;
    }
    if (StartUp held = HoldFolderToEdit(); held != StartUp::kEdit) return held;
    try {
        dos::Delete(kMarkerFile);
    } catch (const ErrorCode& e) {
        if (e.code() == err::kFileNotFound) {
            Refuse();
            return StartUp::kNoMarker;
        }
        // A marker that cannot be deleted (read-only) lets the editor start.
    }
    return StartUp::kEdit;
}

}  // namespace vtl::editor
