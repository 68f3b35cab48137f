/*
 * Checks how UnderTreeTrap treats the error code that an action throws. A missing file is
 * swallowed and leaves no flag, a full disk reaches the caller as an ErrorCode, and a drive that
 * is not ready is reported with a message and two tones and remembered in diskError.
 */
#include "tree/tree_trap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/console/console.h"
#include "tests/common/in_child.h"
#include "tests/support/program_run.h"

namespace vtl::tree {
namespace {

TEST(TreeTrapTest, MissingFileIsPassedOverAndOtherCodesGoOn) {
    TreeState state;
    EXPECT_NO_THROW(UnderTreeTrap(state, [] { Throw(err::kFileNotFound); }));
    EXPECT_FALSE(state.diskError);
    try {
        UnderTreeTrap(state, [] { Throw(err::kDiskFull); });
        FAIL() << "61 must reach the fatal report";
    } catch (const ErrorCode& e) {
        EXPECT_EQ(e.code(), err::kDiskFull);
    }
}

TEST(TreeTrapTest, DriveNotReadyIsReportedAndFlagged) {
    test::Scratch scratch;
    auto result = test::InChild(scratch, [] {
        TreeState state;
        // A screen cleared in 7 on 0 gives the message a known background.
        con::SetColours(7, 0);
        con::Clear();
        UnderTreeTrap(state, [] { Throw(err::kDiskNotReady); });
        return std::string(state.diskError ? "flagged" : "not flagged");
    });
    EXPECT_EQ(result.out, "flagged");
    std::ifstream tones(scratch.TonesFile());
    std::string all((std::istreambuf_iterator<char>(tones)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "1300 1\n600 1\n");
    std::ifstream videoFile(scratch.VideoFile(), std::ios::binary);
    std::string video((std::istreambuf_iterator<char>(videoFile)),
                      std::istreambuf_iterator<char>());
    // The message stood for a second and was blanked again.
    EXPECT_EQ(test::ScreenText(video, 0, 3, 20, 25), std::string(25, ' '));
    // The blanks still carry 0x74, 4 on 7, which a cleared screen would not have: the message did
    // stand here.
    EXPECT_EQ(test::ScreenAttribute(video, 0, 3, 21), 0x74);
}

}  // namespace
}  // namespace vtl::tree
