/*
 * Shows trapped errors: the drive report sets a flag and returns so the run can go on, while the
 * fatal one leaves ending to main.
 */
#include "tree/tree_trap.h"

#include "common/console/console.h"
#include "common/console/tones.h"

namespace vtl::tree {

void ReportDiskNotReady(TreeState& state) {
    state.diskError = true;
    con::SetColours(state.colours.accent, state.colours.window);
    con::Locate(3, 21);
    con::Print("Diskette door not closed");
    con::Signal(con::tones::kAttention);
    con::Pause(1);
    // The 24-character message filled columns 21 to 44; 25 blanks from 20 cover it.
    con::Locate(3, 20);
    con::PrintBlanks(25);
}

void ReportFatalError(int code) {
    TreeColours fixed;
    con::SetColours(fixed.accent, fixed.window);
    con::Beep();
    con::Locate(24, 1);
    con::PrintNumber(code);
    con::PrintLine();
    con::KeepOnLeaving(24);
}

}  // namespace vtl::tree
