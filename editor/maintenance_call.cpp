/*
 * Passes the change flags and the selected menu to VTLFM as one command line, waits for it to end
 * and then tidies up.
 */
#include "editor/maintenance_call.h"

#include "common/console/console.h"
#include "common/dos/command.h"
#include "common/dos/files.h"
#include "common/dos/folder_lock.h"
#include "common/invocation.h"
#include "editor/widgets/message_window.h"

namespace vtl::editor {
namespace {

std::string FlagWord(int flag) {
    return flag == 1 ? " 1" : " 0";
}

}  // namespace

std::string MaintenanceCommand(const EditorState& s) {
    std::string line = "VTLFM " + InvocationToken() + " ";
    // With menuDeletion off, deleted 1, item 0 and menu 1, the line continues FM 1 0 1 before the
    // encoded name.
    line += s.changes.menuDeletion ? "DM" : "FM";
    // In VTLFM's order: remove, sort, pointer.
    line += FlagWord(s.changes.deleted) + FlagWord(s.changes.item) + FlagWord(s.changes.menu);
    line += " " + EncodeName(s.selection.menu);
    return line;
}

void RunVtlfm(const std::string& commandLine) {
    {
        // Ends with this block, so the hold is over before the work files are cleared.
        dos::FolderPassedOn hold;
        dos::RunCommand(commandLine);
    }
    dos::ClearWorkFiles();
}

void RunMaintenance(EditorState& s) {
    s.location = "PCFM";
    // VTLFM rewrites the data file: nothing of it may stay open here.
    dos::CloseAll();
    con::Locate(1, 1, 0);
    RunVtlfm(MaintenanceCommand(s));
    // Reset only now, since MaintenanceCommand chose DM from it.
    if (s.changes.menuDeletion) {
        s.changes.menuDeletion = false;
        ShowBasePage(s);
    }
}

}  // namespace vtl::editor
