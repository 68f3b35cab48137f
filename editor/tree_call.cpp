#include "editor/tree_call.h"

#include "common/base/error_code.h"
#include "common/dos/command.h"
#include "common/dos/files.h"
#include "common/dos/folder_lock.h"
#include "common/tree_lists.h"

namespace vtl::editor {

void RunVtltree(const std::string& commandLine) {
    {
        dos::FolderPassedOn hold;
        dos::RunCommand(commandLine);
    }
    RemoveTreeLists();
}

void RemoveTreeLists() {
    for (const char* list : {kDirectoryList, kFileList}) {
        // Missing, or one that cannot go: nothing the editor reads.
        try {
            dos::Delete(list);
        } catch (const ErrorCode&) {
        }
    }
}

}  // namespace vtl::editor
