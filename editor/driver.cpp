#include "editor/driver.h"

#include <algorithm>

#include "common/base/error_code.h"
#include "common/console/console.h"
#include "common/dos/files.h"
#include "editor/item_search.h"
#include "editor/maintenance_call.h"
#include "editor/record_editor/record_access.h"
#include "editor/record_editor/record_editor_entry.h"
#include "editor/utilities/menu_chooser.h"
#include "editor/utilities/pointer_check.h"
#include "editor/utilities/utilities_screen.h"
#include "editor/widgets/keys.h"
#include "editor/widgets/message_window.h"
#include "editor/widgets/notices.h"

namespace vtl::editor {

namespace {

void ResetForRestart(EditorState& s) {
    s.changes = ChangeFlags{};
    std::fill(s.selection.itemIndex.begin(), s.selection.itemIndex.end(), 0);
    s.selection.menu.clear();
    s.selection.dataFile = {};
}

// The pointer-file check and the chooser; a build cancelled at its level
// question comes back here on the same screen.
Choice CheckAndChoose(EditorState& s) {
    for (;;) {
        s.location = "MAIN6";
        CheckPointerFile(s);
        s.location = "MAIN7";
        const Choice choice = ChooseMenu(s);
        s.location = "MAIN8";
        if (choice.result != chooser::kBuildCancelled) return choice;
    }
}

// Delete a Menu goes straight to the record editor's leaving step: VTLFM in
// its DM mode, without the data file opened or the editor drawn.
void LeaveForMenuDeletion(EditorState& s) {
    s.changes.menuDeletion = true;
    s.changes.menu = true;
    con::Locate(16, 1, 0);
    dos::CloseAll();
    RunMaintenance(s);
    if (s.changes.menuDeletion) {
        s.changes.menuDeletion = false;
        ShowBasePage(s);
    }
    dos::CloseAll();
    s.mode.adding = false;
}

// Every choice below but the shell changes the data file.
bool RefusedReadOnly(EditorState& s, const Choice& choice) {
    switch (choice.result) {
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

void ActOnChoice(EditorState& s, const Choice& choice) {
    if (RefusedReadOnly(s, choice)) return;
    s.selection.menu = choice.menu;
    switch (choice.result) {
        case chooser::kMenu:
            ShowSearching(s);
            s.location = "MAIN9";
            ScanItems(s, choice.menu);
            s.location = "MAIN10";
            if (s.selection.recordCount == 0) {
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
            // The record editor's first step, Alt+A, switches add mode on.
            EnterRecordEditor(s, {RecordEditorStart::At::kNewMenu});
            return;
        case chooser::kShell:
            return;
        case chooser::kBuilt:
            s.selection.menu = std::string(kWholeFileName);
            if (choice.firstNewRecord < 1) {
                NoItemsFound(s);
                return;
            }
            // The whole file, from the first record the build appended.
            EnterRecordEditor(s, {RecordEditorStart::At::kNewRecords, choice.firstNewRecord});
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
        try {
            ActOnChoice(s, CheckAndChoose(s));
        } catch (const ErrorCode& e) {
            // Another program replaced MAINMENU.DAT while a build, the file
            // finder or a scan was writing into it: nothing more went into
            // either file, and the menus are chosen again from the new one.
            if (e.code() != err::kFileReplaced) throw;
            dos::CloseAll();
            s.mode = EditMode{};
            DataFileReplaced(s, AfterReplaced::kChooseAgain);
        }
    }
}

}  // namespace vtl::editor
