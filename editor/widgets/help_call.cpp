#include "editor/widgets/help_call.h"

#include <string>

#include "common/base/error_code.h"
#include "common/console/console.h"
#include "common/console/tones.h"
#include "common/dos/command.h"
#include "common/dos/files.h"
#include "editor/widgets/message_window.h"

namespace vtl::editor {
namespace {

// The viewer is there when its program file stands in the current directory
// (the rename onto itself fails with 58) or when the command interpreter
// would find it anyway, beside the suite's own programs.
bool ViewerPresent() {
    try {
        if (dos::ExistenceTest("VTLHLP.EXE") == err::kFileExists) return true;
    } catch (const ErrorCode&) {
        // Any failure of the test counts as missing here; the search below decides.
    }
    try {
        return !dos::FindProgram("VTLHLP").empty();
    } catch (const ErrorCode&) {
        return false;
    }
}

void HelpNotAvailable(EditorState& s) {
    con::Signal(con::tones::kAttention);
    MessageWindow(s, 5, 20, 1);
    con::SetColours(s.colours.key, s.colours.text);
    con::Locate(6, 35, 0);
    con::Print("Help not available.");
    con::SetColours(s.colours.background, s.colours.text);
    con::Locate(7, 25, 0);
    con::Print(" <any key to continue> ");
    con::WaitKey();
    ShowBasePage(s);
}

}  // namespace

void ShowHelp(EditorState& s, int helpNumber) {
    if (!ViewerPresent()) {
        HelpNotAvailable(s);
        return;
    }
    s.screen.overlayPage = s.screen.basePage + 1;
    con::CopyPage(s.screen.basePage, s.screen.overlayPage);
    con::SetPages(s.screen.overlayPage, s.screen.overlayPage);
    dos::RunCommand(helpNumber == kRecordEditorHelp ? "VTLHLP EDIT2.HLP" : "VTLHLP EDIT1.HLP");
    ShowBasePage(s);
}

}  // namespace vtl::editor
