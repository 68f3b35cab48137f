/*
 * Starts the real vtltree program with different command tails, each run in a Scratch directory,
 * and judges it by its exit status, its video memory and the files it leaves. The tests follow the
 * order of a start: the version word and the token come first, and a run turned away there must
 * leave the disk alone. After that the mode word decides which work files are deleted or made. The
 * last two tests call the functions that cut the tail into words and read the page number
 * directly.
 */
#include "tree/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "common/base/exit_status.h"
#include "common/console/video_memory.h"
#include "common/invocation.h"
#include "common/location_record.h"
#include "common/profile.h"
#include "tests/support/program_run.h"

namespace vtl {
namespace {

using test::RunProgram;
using test::Scratch;
using test::ScreenText;

const std::string kToken = "TREETST1";
const std::string kBanner = "VTLTREE Ver 2.0   BETA   [891124-5]";
// Both texts are compared with a whole row of 80 columns, so they must match the program's output
// to the character.
const std::string kRefusal = "THIS PROGRAM CANNOT BE CALLED FROM DOS";

test::RunOptions WithToken() {
    test::RunOptions options;
    options.env = {{"VTL_TOKEN", kToken}};
    return options;
}

// A video memory whose page 0 is full of a pattern, to see that a run draws
// nothing.
std::string PatternVideo(const Scratch& scratch) {
    std::string video(con::video::kFileSize, '\0');
    // A screen cell is two bytes, the character and then its attribute.
    for (std::size_t i = 0; i < con::video::kPageBytes; i += 2) {
        video[i] = 'Z';
        video[i + 1] = 0x1F;
    }
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before a run opens it.
    std::ofstream(scratch.VideoFile(), std::ios::binary) << video;
    return video.substr(0, con::video::kPageBytes);
}

std::string Row(const std::string& video, int row) {
    return ScreenText(video, 0, row, 1, 80);
}
std::string Padded(const std::string& text) {
    // The text must not be longer than 80 characters, or the unsigned subtraction wraps round and
    // the string cannot be built.
    return text + std::string(80 - text.size(), ' ');
}

// The cursor of page 0 as row and column.
std::pair<int, int> Cursor(const std::string& video) {
    // Plain char may be signed, so both bytes are made unsigned before they become numbers.
    return {static_cast<unsigned char>(video[con::video::kCursorPositions]),
            static_cast<unsigned char>(video[con::video::kCursorPositions + 1])};
}

// What a run that must touch nothing leaves: the banner or the refusal at
// row 1 of a cleared screen in 7 on 0 with the line ended, FLOC.DAT and the
// work lists as they were, no profile made.
void ExpectMessageOnly(const Scratch& scratch, const test::RunResult& run,
                       const std::string& text) {
    // The banner is done; a refusal fails and says where to read more.
    const bool refused = text == kRefusal;
    EXPECT_EQ(run.status, refused ? status::kFailed : status::kDone);
    // Two truths are compared: the hint must be there after a refusal and must be absent after the
    // banner.
    EXPECT_EQ(run.err.find("see man vtltree") != std::string::npos, refused) << run.err;
    EXPECT_EQ(Row(run.video, 1), Padded(text)) << test::ScreenDump(run.video, 0);
    for (int row = 1; row <= 25; ++row) {
        // Row 1 holds the text checked above, but its colours are still checked with the other
        // rows.
        if (row > 1) {
            EXPECT_EQ(Row(run.video, row), Padded("")) << row;
        }
        for (int column : {1, 40, 80}) {
            EXPECT_EQ(test::ScreenAttribute(run.video, 0, row, column), 0x07) << row;
        }
    }
    EXPECT_EQ(Cursor(run.video), std::make_pair(2, 1)) << "the line is ended";
    EXPECT_EQ(scratch.Read(kLocationFile), "kept") << "FLOC.DAT untouched";
    EXPECT_EQ(scratch.Read("DIR.LST"), "d");
    EXPECT_EQ(scratch.Read("FIL.LST"), "f");
    EXPECT_FALSE(scratch.Exists(kProfileFile)) << "no profile created";
}

TEST(TreeStartTest, VersionBannerAndRefusalTouchNothing) {
    // "treetst1x" begins with the token and has one character more: the whole word has to match,
    // not just its start. The version word needs no token, and whatever follows it is ignored.
    struct Case {
        std::vector<std::string> args;
        std::string text;
    } cases[] = {
        {{"VER"}, kBanner},
        {{"ver"}, kBanner},
        {{"VER FLOC2 0"}, kBanner},
        {{"ver", "floc"}, kBanner},
        {{}, kRefusal},
        {{"WRONGTOK FLOC2 0"}, kRefusal},
        {{"treetst1x FLOC2 0"}, kRefusal},
        {{" VER"}, kBanner},  // leading blanks are skipped
    };
    for (const auto& c : cases) {
        Scratch scratch;
        // Three different contents, so a file that was rewritten or mixed up with another shows at
        // once.
        scratch.Write(kLocationFile, "kept");
        scratch.Write("DIR.LST", "d");
        scratch.Write("FIL.LST", "f");
        PatternVideo(scratch);
        test::RunOptions options = WithToken();
        // The run starts on the pattern, so the blank rows expected later prove that the screen
        // was really cleared.
        options.keepVideo = true;
        auto run = RunProgram(scratch, "vtltree", c.args, options);
        SCOPED_TRACE(c.args.empty() ? std::string("(no tail)") : c.args[0]);
        ExpectMessageOnly(scratch, run, c.text);
    }
}

TEST(TreeStartTest, TokenIsComparedAfterUpperCasing) {
    Scratch scratch;
    test::RunOptions options;
    options.env = {{"VTL_TOKEN", "AB12CD34"}};
    // The token comes in small letters while the setting has capitals. "nothing" is no known mode
    // word, so the run ends quietly with status 0.
    auto run = RunProgram(scratch, "vtltree", {"ab12cd34 nothing"}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(Row(run.video, 1), Padded(kRefusal));
    // A refused run makes no profile, as ExpectMessageOnly checks, so its presence shows that the
    // run got past the token.
    EXPECT_TRUE(scratch.Exists(kProfileFile)) << "the token was taken";
}

TEST(TreeStartTest, InvalidTokenSettingIsRefusedClearly) {
    Scratch scratch;
    test::RunOptions options;
    options.env = {{"VTL_TOKEN", "short"}};
    // SHORT equals the setting once that is upper-cased, yet the run must fail: a setting of the
    // wrong form is never compared. Status 2 sets this apart from a plain refusal, which ends with
    // status::kFailed.
    auto run = RunProgram(scratch, "vtltree", {"SHORT FLOC"}, options);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("VTL_TOKEN must be 8 capital letters or digits"), std::string::npos);
    EXPECT_FALSE(scratch.Exists(kProfileFile));
}

TEST(TreeStartTest, ModeWordsAndWhatIsLeftOnDisk) {
    // The FLOC words leave an empty FLOC.DAT and delete both lists. BUILD also empties FLOC.DAT
    // but leaves the old lists alone. An unknown or empty word deletes all three files. "FLOC22"
    // shows that the mode word has to match as a whole.
    struct Case {
        std::string tail;
        bool locationsLeft;  // FLOC.DAT present (empty) afterwards
        bool listsDeleted;
        bool pageZeroKept;  // the browser draws on the page after the caller's; the builder on page
                            // 0
    } cases[] = {
        {"FLOC2 0", true, true, true},
        {"floc3 0", true, true, true},
        {"FLOC", true, true, true},
        {"FLOC1 0", true, true, true},
        {"BUILD", true, false, false},
        {"XM 0", false, true, true},
        {"", false, true, true},
        {" FLOC2 0", false, true, true},  // two blanks: empty mode word
        {"FLOC22 0", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        Scratch scratch;
        // One full record of old data, so an empty file afterwards proves that it was cleared.
        scratch.Write(kLocationFile, std::string(location_record::kLength, 'x'));
        scratch.Write("DIR.LST", "d");
        scratch.Write("FIL.LST", "f");
        std::string page = PatternVideo(scratch);
        test::RunOptions options = WithToken();
        options.keepVideo = true;
        // A job that asks for something is left with Esc at its first question.
        options.keys = "<Esc>";
        // The blank added here and a tail that begins with one make two in a row, which is how "
        // FLOC2 0" gets its empty mode word.
        auto run = RunProgram(scratch, "vtltree", {kToken + " " + c.tail}, options);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(scratch.Exists(kLocationFile), c.locationsLeft);
        if (c.locationsLeft) {
            EXPECT_EQ(scratch.Read(kLocationFile), "");
        }
        EXPECT_EQ(!scratch.Exists("DIR.LST"), c.listsDeleted);
        EXPECT_EQ(!scratch.Exists("FIL.LST"), c.listsDeleted);
        // No profile was there before, so the run itself must have made this empty one.
        ASSERT_TRUE(scratch.Exists(kProfileFile));
        EXPECT_EQ(scratch.Read(kProfileFile), "");
        if (c.pageZeroKept) {
            EXPECT_EQ(run.video.substr(0, con::video::kPageBytes), page) << "page 0 untouched";
        }
    }
}

TEST(TreeStartTest, MissingWorkFilesAreNoError) {
    Scratch scratch;
    // The word NONE makes the program delete its work files, and here there are none to delete.
    auto run = RunProgram(scratch, "vtltree", {kToken + " NONE"}, WithToken());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.tones, "") << "no fatal report";
    EXPECT_FALSE(scratch.Exists(kLocationFile));
}

TEST(TreeStartTest, DefaultTokenIsAccepted) {
    // Taken out of this process too, so that InvocationToken() below and the program it starts
    // both work without the setting.
    unsetenv("VTL_TOKEN");
    Scratch scratch;
    test::RunOptions options;
    options.keys = "<Esc>";
    auto run = RunProgram(scratch, "vtltree", {InvocationToken() + " FLOC2 0"}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(scratch.Exists(kLocationFile));
}

TEST(TreeStartTest, FatalErrorShowsTheCode) {
    // FLOC.DAT cannot be deleted from a read-only directory: the trap reports
    // the code at row 24 in 4 on 7 and the run ends with status 1.
    Scratch scratch;
    scratch.Write(kLocationFile, "kept");
    // The profile exists beforehand, so the run need not create it in the read-only directory and
    // the first failure is the deletion of FLOC.DAT.
    scratch.Write(kProfileFile, "");
    // Deleting a file needs write permission on its directory, not on the file, so the directory
    // is the one locked.
    std::filesystem::permissions(
        scratch.Drive(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto run = RunProgram(scratch, "vtltree", {kToken + " FLOC2 0"}, WithToken());
    std::filesystem::permissions(scratch.Drive(), std::filesystem::perms::owner_all);
    EXPECT_EQ(run.status, status::kFailed);
    EXPECT_EQ(ScreenText(run.video, 0, 24, 1, 4), " 70 ") << test::ScreenDump(run.video, 0);
    // Background 7 and foreground 4 give 7 * 16 + 4 = 0x74.
    EXPECT_EQ(test::ScreenAttribute(run.video, 0, 24, 2), 0x74);
    EXPECT_NE(run.tones, "") << "a beep";
    EXPECT_EQ(scratch.Read(kLocationFile), "kept");
}

TEST(TreeWordsTest, CutsAtEveryBlankIntoSeventeen) {
    // Two blanks in a row enclose an empty word, so FLOC2 becomes the third word and not the
    // second.
    auto words = tree::CutTreeWords("T  FLOC2 1");
    ASSERT_EQ(words.size(), 17u);
    EXPECT_EQ(words[0], "T");
    EXPECT_EQ(words[1], "");
    EXPECT_EQ(words[2], "FLOC2");
    std::string many;
    for (int i = 1; i <= 20; ++i) many += std::to_string(i) + " ";
    // The last blank is cut off, leaving exactly twenty words, three more than are kept.
    words = tree::CutTreeWords(many.substr(0, many.size() - 1));
    ASSERT_EQ(words.size(), 17u);
    EXPECT_EQ(words[16], "17") << "words past the 17th are dropped";
}

TEST(TreeWordsTest, PageNumber) {
    // Digits count up to the first other character, so "2X" is 2 while "X2" and "-1" are 0. A
    // number too large is held at 32767 instead of overflowing.
    struct Case {
        const char* word;
        int page;
    } cases[] = {
        {"", 0}, {"0", 0}, {"1", 1}, {"2X", 2}, {"X2", 0}, {"-1", 0}, {"99999999999", 32767}};
    for (const auto& c : cases) EXPECT_EQ(tree::PageNumber(c.word), c.page) << c.word;
}

}  // namespace
}  // namespace vtl
