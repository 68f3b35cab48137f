// The console probe (console_probe.cpp) on a pseudo-terminal of its own.
#pragma once

#include <string>
#include <vector>

#include "tests/support/pty_program.h"

namespace vtl::test {

inline PtyProgram Probe(const std::vector<std::string>& steps, const Scratch& scratch,
                        const TerminalKind& kind = {}) {
    std::vector<std::string> argv{VTL_CONSOLE_PROBE};
    argv.insert(argv.end(), steps.begin(), steps.end());
    return PtyProgram(argv, scratch, kind);
}

}  // namespace vtl::test
