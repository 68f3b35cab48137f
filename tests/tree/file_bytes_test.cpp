// The work lists and the exchange file VTLTREE writes, compared with bytes
// spelt out here.
#include <gtest/gtest.h>

#include <string>

#include "tests/tree/tree_run.h"

namespace vtl::tree::test {
namespace {

TEST(TreeFileBytes, WorkListsWhileBrowsingAndTheChoicesLeft) {
    Scratch s;
    s.Write("DOS/UTIL/X.EXE", "");
    s.Write("DOS/FORMAT.COM", "");
    s.Write("DOS/README.TXT", "");
    // C:, into DOS, FORMAT.COM chosen, README.TXT highlighted: the script ends
    // there, with the lists of C:\DOS still on disk.
    auto run = RunTree(s, "FLOC 0", "c<Enter><Right><Enter><Down>");
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(s.Read("DIR.LST"), std::string("UTIL        \0", 13));
    EXPECT_EQ(s.Read("FIL.LST"), std::string("FORMAT.COM  \x10"
                                             "README.TXT  \0",
                                             26));
    EXPECT_EQ(s.Read("FLOC.DAT"), std::string("C:\\DOS                        "
                                              "FORMAT.COM  \0",
                                              43));

    // Taken back and left with Esc: the record stays, withdrawn; the lists go.
    auto back = RunTree(s, "FLOC 0", "c<Enter><Right><Enter><Down><Enter><Up><Enter><Esc>");
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(s.Read("FLOC.DAT"), std::string("C:\\DOS                        "
                                              "FORMAT.COM  1"
                                              "C:\\DOS                        "
                                              "README.TXT  \0",
                                              86));
    EXPECT_FALSE(s.Exists("DIR.LST"));
    EXPECT_FALSE(s.Exists("FIL.LST"));
}

TEST(TreeFileBytes, BuilderWritesOneRecordPerFind) {
    Scratch s;
    s.Write("X.BAS", "");
    s.Write("SUB/Y.EXE", "");
    s.Write("SUB/Z.TXT", "");
    auto run = RunTree(s, "BUILD", "c<Enter>ae<Enter>");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(s.Read("FLOC.DAT"), std::string("C:\\SUB                        "
                                              "Y.EXE       \0"
                                              "C:                            "
                                              "X.BAS       \0",
                                              86));
    EXPECT_FALSE(s.Exists("DIR.LST"));
}

}  // namespace
}  // namespace vtl::tree::test
