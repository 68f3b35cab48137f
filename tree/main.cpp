// VTLTREE, the directory browser and automated menu builder. Its main is its
// error trap; the exit status is always 0, callers look only at FLOC.DAT.
#include <new>

#include "common/base/error_code.h"
#include "tree/startup.h"
#include "tree/tree_state.h"
#include "tree/tree_trap.h"

int main(int argc, char** argv) {
    vtl::tree::TreeState state;
    int code = 0;
    try {
        vtl::tree::RunTree(state, argc, argv);
    } catch (const vtl::ErrorCode& e) {
        code = e.code();
    } catch (const std::bad_alloc&) {
        code = vtl::err::kOutOfMemory;
    } catch (...) {
        code = vtl::err::kIllegalCall;
    }
    if (code != 0) {
        try {
            vtl::tree::ReportFatalError(code);
        } catch (...) {
        }
    }
    return 0;
}
