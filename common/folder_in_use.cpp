/*
 * Turns the known holder of a folder into words and a three-line refusal; a program started by
 * hand also gets text mode set first, the screen closed after and a failing status to return.
 */
#include "common/folder_in_use.h"

#include <string>

#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/console/console.h"
#include "common/dos/drives.h"

namespace vtl {

std::string HolderWords(const dos::FolderHolder& holder) {
    // With no positive pid, a user name is left out too.
    if (holder.pid <= 0) return "another program";
    std::string who = "process " + std::to_string(holder.pid);
    if (!holder.user.empty()) who += ", started by user " + holder.user;
    return who;
}

void ShowFolderInUse(const dos::FolderHolder& holder) {
    const std::string who = HolderWords(holder);
    con::SetColours(7, 0, 0);
    con::Clear();
    con::Locate(1, 1);
    con::PrintLine("The menu files in " + dos::CurrentPath() + " are in use by " + who + ".");
    con::PrintLine("Only one program at a time may change them.  Nothing has been changed.");
    con::PrintLine("Leave that program first, then start this one again.");
    // Spans the three lines printed above from row 1.
    con::KeepOnLeaving(1, 3);
}

int EndFolderInUse(const dos::FolderHolder& holder) {
    con::SetTextMode(0, 0);
    ShowFolderInUse(holder);
    con::Close();
    PointToManual("the menu folder is in use");
    return status::kFailed;
}

}  // namespace vtl
