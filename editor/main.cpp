// VTLEDIT, the menu editor: start-up and the error trap around the whole run.
#include <new>

#include "common/base/error_code.h"
#include "common/console/console.h"
#include "common/error_trap.h"
#include "common/invocation.h"
#include "common/profile.h"
#include "editor/driver.h"
#include "editor/editor_state.h"
#include "editor/start_directory.h"
#include "editor/startup.h"

using namespace vtl;

namespace {

// A failure while the trap itself writes (the log's disk is the failing one)
// still ends the editor quietly.
int Trap(const editor::EditorState& s, int code) {
    try {
        EditorFatalTrap(s.colours, s.location, code);
    } catch (...) {
    }
    con::Close();
    return 1;
}

void StartAndRun(editor::EditorState& s, int argc, char** argv) {
    editor::SetUpScreen(s);
    s.location = "MAIN1";
    editor::GetStartDirectory(s);
    s.location = "MAIN2";
    if (!editor::StartUpCheck(s, ReadCommandTail(argc, argv))) return;
    // An unusable VTL_TOKEN is refused now, not halfway through a run when
    // VTLFM or VTLTREE is first needed.
    InvocationToken();
    s.location = "MAIN3";
    s.colours = ReadProfile();
    s.location = "MAIN4";
    s.bright = BrightColour(s.colours);
    editor::RunDriver(s);
}

}  // namespace

int main(int argc, char** argv) {
    editor::EditorState s;
    s.location = "MAIN";
    // The error trap: every failure no narrower trap caught ends up here,
    // is shown with the last location word, logged, and ends the editor.
    try {
        StartAndRun(s, argc, argv);
    } catch (const ErrorCode& e) {
        return Trap(s, e.code());
    } catch (const std::bad_alloc&) {
        return Trap(s, err::kOutOfMemory);
    }
    con::Close();
    return 0;
}
