#include "editor/driver.h"

#include <algorithm>

#include "common/console/console.h"
#include "common/dos/files.h"
#include "editor/item_search.h"
#include "editor/keys.h"
#include "editor/maintenance_call.h"
#include "editor/menu_chooser.h"
#include "editor/message_window.h"
#include "editor/notices.h"
#include "editor/pointer_check.h"
#include "editor/record_access.h"
#include "editor/record_editor_entry.h"
#include "editor/utilities_screen.h"

namespace vtl::editor {

namespace {

void ResetForRestart(EditorState& s) {
    s.menuDeletionFlag = 0;
    std::fill(s.itemIndex.begin(), s.itemIndex.end(), 0);
    s.deletedFlag = 0;
    s.itemFlag = 0;
    s.menuFlag = 0;
    s.selectedMenu.clear();
}

// The pointer-file check and the chooser; a build cancelled at its level
// question comes back here on the same screen.
void CheckAndChoose(EditorState& s) {
    for (;;) {
        s.location = "MAIN6";
        CheckPointerFile(s);
        s.location = "MAIN7";
        ChooseMenu(s);
        s.location = "MAIN8";
        if (s.chooserResult != chooser::kBuildCancelled) return;
        s.keyNumber = 0;
        s.changedText.clear();
    }
}

// Delete a Menu goes straight to the record editor's leaving step: VTLFM in
// its DM mode, without the data file opened or the editor drawn.
void LeaveForMenuDeletion(EditorState& s) {
    s.menuFlag = 1;
    s.keyNumber = key::kEsc;
    s.newMenuState = 0;
    con::Locate(16, 1, 0);
    dos::CloseAll();
    RunMaintenance(s);
    if (s.menuDeletionFlag == 1) {
        s.menuDeletionFlag = 0;
        ShowBasePage(s);
    }
    dos::CloseAll();
    s.keyNumber = 0;
    s.changedText.clear();
    s.addMarker.clear();
}

// Every choice below but the shell changes the data file.
bool RefusedReadOnly(EditorState& s) {
    switch (s.chooserResult) {
        case chooser::kMenu:
        case chooser::kWholeFile:
        case chooser::kDeleteMenu:
        case chooser::kAddMenu:
            break;
        default:
            return false;
    }
    if (!DataFileReadOnly()) return false;
    DataFileReadOnlyNotice(s);
    return true;
}

void ActOnChooserResult(EditorState& s) {
    if (RefusedReadOnly(s)) return;
    switch (s.chooserResult) {
        case chooser::kMenu:
            ShowSearching(s);
            s.location = "MAIN9";
            ScanItems(s);
            s.location = "MAIN10";
            if (s.recordCount == 0) {
                NoRecordsOfMenu(s);
                return;
            }
            EnterRecordEditor(s);
            return;
        case chooser::kWholeFile:
            EnterRecordEditor(s);
            return;
        case chooser::kDeleteMenu:
            LeaveForMenuDeletion(s);
            return;
        case chooser::kAddMenu:
            s.keyNumber = key::kAltA;  // the add-mode key
            s.addMarker.clear();
            s.changedText.clear();
            EnterRecordEditor(s);
            return;
        case chooser::kShell:
            s.keyNumber = 0;
            s.changedText.clear();
            return;
        case chooser::kBuilt:
            s.keyNumber = 0;
            s.changedText.clear();
            s.selectedMenu = std::string(kWholeFileName);
            if (s.firstNewRecord == -1) {
                NoItemsFound(s);
                return;
            }
            EnterRecordEditor(s);
            return;
        default:
            return;
    }
}

}  // namespace

void RunDriver(EditorState& s) {
    s.location = "MAIN5";
    for (;;) {
        ResetForRestart(s);
        DrawUtilitiesScreen(s);
        CheckAndChoose(s);
        ActOnChooserResult(s);
    }
}

}  // namespace vtl::editor
