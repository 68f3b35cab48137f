// VTLEDIT, the menu editor: start-up and the error trap around the whole run.
#include <new>

#include "common/base/error_code.h"
#include "common/base/exit_status.h"
#include "common/base/program_words.h"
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

constexpr ProgramHelp kHelp = {
    "vtledit",
    "Usage: vtledit            as the menu system starts it, with PASS.IT in the\n"
    "                          current directory\n"
    "       vtledit KVELDRON   without the marker file (the bypass word)\n"
    "       vtledit VER        show the version banner\n"
    "The menu editor of the Vantrel menu system: edits the menus and items of\n"
    "MAINMENU.DAT in the current directory, full screen, 80 x 25 (24 rows do).\n"
    "Typing overwrites; Ins turns insert on and off, Alt+E empties a field.\n",
    "  VTL_DRIVE_C   the host folder of drive C: (default: the current directory);\n"
    "                VTL_DRIVE_D and so on for the other letters\n"
    "  VTL_DOSBOX_CONF  a DOSBox configuration whose [autoexec] mount lines give\n"
    "                the drives (a VTL_DRIVE_x wins for its letter)\n"
    "  VTL_NAMES     the naming rule, stable or dosbox (the names DOSBox shows);\n"
    "                dosbox when the drives come from a DOSBox configuration\n"
    "  VTL_BYPASS    the bypass word (default KVELDRON); empty turns it off\n"
    "  VTL_TOKEN     the word handed to vtlfm and vtltree (8 capitals or digits)\n"
    "  VTL_SOUND     off silences the bell\n"
    "  VTL_CONSOLE   headless: no terminal, keys from the file VTL_KEYS names\n"};

// A failure while the trap itself writes (the log's disk is the failing one)
// still ends the editor quietly.
int Trap(const editor::EditorState& s, int code) {
    try {
        EditorFatalTrap(s.colours, s.location, code);
    } catch (...) {
    }
    con::Close();
    return status::kFailed;
}

// The status the run ends with, the error trap's aside.
int StartAndRun(editor::EditorState& s, int argc, char** argv) {
    editor::SetUpScreen(s);
    s.location = "MAIN1";
    editor::GetStartDirectory(s);
    s.location = "MAIN2";
    switch (editor::StartUpCheck(s, ReadCommandTail(argc, argv))) {
        case editor::StartUp::kEdit:
            break;
        case editor::StartUp::kVersionShown:
            return status::kDone;
        case editor::StartUp::kNoMarker:
            con::Close();
            PointToManual("not started by the menu system (no PASS.IT here)");
            return status::kFailed;
        case editor::StartUp::kFolderInUse:
            con::Close();
            PointToManual("the menu folder is in use");
            return status::kFailed;
    }
    // An unusable VTL_TOKEN is refused now, not halfway through a run when
    // VTLFM or VTLTREE is first needed.
    InvocationToken();
    s.location = "MAIN3";
    s.colours = ReadProfile();
    s.location = "MAIN4";
    s.bright = BrightColour(s.colours);
    editor::RunDriver(s);
    return status::kDone;
}

}  // namespace

int main(int argc, char** argv) {
    AnswerHelpWords(argc, argv, kHelp);
    editor::EditorState s;
    s.location = "MAIN";
    // The error trap: every failure no narrower trap caught ends up here,
    // is shown with the last location word, logged, and ends the editor.
    int ended = status::kDone;
    try {
        ended = StartAndRun(s, argc, argv);
    } catch (const ErrorCode& e) {
        return Trap(s, e.code());
    } catch (const std::bad_alloc&) {
        return Trap(s, err::kOutOfMemory);
    }
    con::Close();
    return ended;
}
