// VTLTREE's error trap. A missing file is passed over and the run goes on
// with the next step; a drive that is not ready is reported and flagged; any
// other code ends the run with the code on the screen. No log is written.
#pragma once

#include "common/base/error_code.h"
#include "tree/tree_state.h"

namespace vtl::tree {

// The drive message, the attention signal and the disk-error flag.
void ReportDiskNotReady(TreeState& state);
// The code at row 24 in accent on window colours, with a beep; the caller
// then ends the program.
void ReportFatalError(int code);

// Runs one step under the trap's rules for 53 and 71; other codes go on to
// the fatal report in main.
template <class Action>
void UnderTreeTrap(TreeState& state, Action&& action) {
    try {
        action();
    } catch (const ErrorCode& e) {
        if (e.code() == err::kFileNotFound) return;
        if (e.code() != err::kDiskNotReady) throw;
        ReportDiskNotReady(state);
    }
}

}  // namespace vtl::tree
