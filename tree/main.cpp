// VTLTREE, the directory browser and automated menu builder. Its main is its
// error trap; the editor looks only at FLOC.DAT, the status is for the shell.
#include <new>

#include "common/base/error_code.h"
#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "tree/startup.h"
#include "tree/tree_state.h"
#include "tree/tree_trap.h"

namespace {

constexpr vtl::ProgramHelp kHelp = {
    "vtltree",
    "Usage: vtltree TOKEN {FLOC|FLOC1|FLOC2|FLOC3} PAGE   browse for a program\n"
    "       vtltree TOKEN BUILD                          build menus from drives\n"
    "       vtltree VER                                  show the version banner\n"
    "The directory browser and automatic menu builder of the Vantrel menu\n"
    "system. The menu editor vtledit starts it, with the token first; started\n"
    "any other way it refuses.\n",
    "  VTL_TOKEN     the token: 8 capital letters or digits\n"
    "  VTL_DRIVE_C   the host folder of drive C:; VTL_DRIVE_D and so on for the\n"
    "                other letters the builder and the browser may search\n"};

}  // namespace

int main(int argc, char** argv) {
    vtl::AnswerHelpWords(argc, argv, kHelp);
    // Declared outside the try, so the state outlives the handlers and is destroyed only when main
    // returns, after any fatal report has been printed.
    vtl::tree::TreeState state;
    int code = 0;
    int ended = vtl::status::kDone;
    try {
        ended = vtl::tree::RunTree(state, argc, argv);
    } catch (const vtl::ErrorCode& e) {
        // The handlers only note a number; the report waits until the try is left, so all three
        // kinds of failure share one exit path.
        code = e.code();
    } catch (const std::bad_alloc&) {
        code = vtl::err::kOutOfMemory;
    } catch (...) {
        code = vtl::err::kIllegalCall;
    }
    if (code != 0) {
        // A throw from the report itself is dropped here; if it left main, std::terminate would
        // run and the shell would not get kFailed.
        try {
            vtl::tree::ReportFatalError(code);
        } catch (...) {
        }
        return vtl::status::kFailed;
    }
    // Reaching this line doesn't mean success: RunTree returns kFailed without throwing when the
    // token is wrong.
    return ended;
}
