// What a run ends with on a real terminal: it runs on the alternate screen,
// and what must stay readable (a banner, a refusal, a setting refused) is
// written on the terminal's own screen after leaving it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/pty_program.h"

namespace vtl::test {
namespace {

constexpr const char* kToken = "ENDTEST1";
// xterm's rmcup: the terminal's own screen again.
const std::string kLeave = "\x1b[?1049l\x1b[23;0;0t";

TEST(RunEndTest, WhatTheRunEndsWithIsWrittenOnTheTerminalsOwnScreen) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> settings;
        bool marker;        // PASS.IT in the folder
        std::string after;  // what follows leaving, line ends without CR
    } cases[] = {
        {"vtledit", {"VER"}, {}, false, "VTLEDIT Ver 2.0  BETA  [891130-5]\n"},
        {"vtledit",
         {},
         {},
         false,
         "ERROR 522451 In VTL2UTL1.EXE\nTHIS PROGRAM CANNOT BE CALLED FROM DOS\n"
         "vtledit: not started by the menu system (no PASS.IT here); see man vtledit\n"},
        {"vtledit",
         {},
         {{"VTL_TOKEN", "bad"}},
         true,
         "vtledit: VTL_TOKEN must be 8 capital letters or digits\n"},
        {"vtlfm", {"VER"}, {}, false, "VTLFM Ver 2.0  BETA [891115-3]\n"},
        {"vtltree",
         {},
         {},
         false,
         "THIS PROGRAM CANNOT BE CALLED FROM DOS\nvtltree: only the menu editor starts it (the "
         "token is missing or wrong); see man vtltree\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + (c.args.empty() ? "" : " " + c.args[0]));
        Scratch s;
        if (c.marker) s.Write("PASS.IT", "");
        TerminalKind kind;
        kind.term = "xterm-256color";
        kind.settings = {{"VTL_TOKEN", kToken}, {"VTL_DRIVE_C", s.Drive().string()}};
        for (const auto& setting : c.settings) kind.settings.push_back(setting);
        kind.directory = s.Drive().string();
        std::vector<std::string> argv{ProgramPath(c.program).string()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        PtyProgram p(argv, s, kind);
        if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
        p.Wait();
        const std::string& out = p.Output();
        ASSERT_NE(out.find("\x1b[?1049h"), std::string::npos) << "no alternate screen: " << out;
        std::size_t leave = out.rfind(kLeave);
        ASSERT_NE(leave, std::string::npos) << out;
        std::string after = out.substr(leave + kLeave.size());
        std::erase(after, '\r');
        EXPECT_EQ(after, c.after);
    }
}

}  // namespace
}  // namespace vtl::test
