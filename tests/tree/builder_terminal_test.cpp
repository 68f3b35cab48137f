// The builder on a real pseudo-terminal: what it shows while it searches
// reaches the terminal while the search runs, not when it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/pty_program.h"
#include "tests/tree/tree_run.h"

namespace vtl::tree::test {
namespace {

using vtl::test::ProgramPath;
using vtl::test::PtyProgram;
using vtl::test::TerminalKind;

TEST(BuilderOnATerminal, EachFindShowsWhileTheSearchGoesOn) {
    // One find first, then a large tree with none, then the last find: the
    // first one's line is overwritten by the last, so a terminal brought up
    // to date only at the end would never receive it.
    Scratch s;
    s.Write("A/FIRST.BAS", "");
    s.Write("C/LAST.BAS", "");
    for (int i = 0; i < 100; ++i) {
        std::filesystem::path d = s.Path("B/D" + std::to_string(i));
        std::filesystem::create_directories(d);
        for (int j = 0; j < 100; ++j) std::filesystem::create_directory(d / std::to_string(j));
    }
    TerminalKind kind;
    kind.term = "xterm-256color";
    kind.settings = {{"VTL_TOKEN", kToken}, {"VTL_DRIVE_C", s.Drive().string()}};
    kind.directory = s.Drive().string();
    PtyProgram p({ProgramPath("vtltree").string(), kToken + " BUILD"}, s, kind);
    if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    ASSERT_TRUE(p.WaitFor("Enter")) << p.Output();
    p.Type("c\r");
    p.Type("a\r");
    ASSERT_TRUE(p.WaitFor("Please Wait")) << p.Output();
    EXPECT_TRUE(p.WaitFor("Found: C:\\A\\FIRST.BAS")) << p.Output();
    // Only the cells that differ follow: "C\LAST" over "A\FIRST".
    EXPECT_TRUE(p.WaitFor("LAST.BAS")) << p.Output();
    EXPECT_EQ(p.Wait(), 0) << p.Output();
}

}  // namespace
}  // namespace vtl::tree::test
