/*
 * Checks how a fatal error is reported: the text of the line, its place and colours on the screen,
 * and the log the editor's trap adds to. Each trap runs through InChild, which hands back the
 * string returned by the lambda; the screen and the log are then read from the files the run
 * leaves behind. That keeps the expectations outside the process that fails.
 */
#include "common/error_trap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/console/console.h"
#include "common/console/video_memory.h"
#include "tests/common/in_child.h"
#include "tests/support/program_run.h"

namespace vtl {
namespace {

// Reads in binary so that no byte of the video memory is changed. A file that cannot be opened
// gives an empty string and no error.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The log as the DOS layer created it: under its capital name.
constexpr const char* kLogOnDisk = "VTLERR.DAT";

// The word goes in as it is, blank included, which is why "VTLFM" without one runs straight into
// the slashes. An empty location leaves both slashes, and the code is followed by a blank.
TEST(TrapLineTest, ByteForByte) {
    struct Case {
        std::string word, location;
        int code;
        std::string line;
    } cases[] = {
        {"VTLEDIT ", "DELM", 61, "VTLEDIT /DELM/ 61 "},
        {"VTLEDIT ", "MAIN4", 5, "VTLEDIT /MAIN4/ 5 "},
        {"VTLFM", "", 0, "VTLFM// 0 "},
    };
    for (const auto& c : cases) EXPECT_EQ(TrapLine(c.word, c.location, c.code), c.line);
}

TEST(EditorFatalTrapTest, ShowsAndLogsTheFailure) {
    test::Scratch scratch;
    ColourScheme colours;
    colours.key = 14;
    colours.background = 1;
    auto result = test::InChild(scratch, [&] {
        con::SetColours(7, colours.background);
        EditorFatalTrap(colours, "MAIN4", 5);
        return std::to_string(con::CursorRow()) + "," + std::to_string(con::CursorColumn());
    });
    EXPECT_EQ(result.out, "16,5");
    const std::string line = "VTLEDIT /MAIN4/ 5 ";
    EXPECT_EQ(scratch.Read(kLogOnDisk), line + "\r\n");
    std::string video = Slurp(scratch.VideoFile());
    EXPECT_EQ(test::ScreenText(video, 0, 1, 1, static_cast<int>(line.size())), line);
    // The attribute holds the background in its upper four bits: 1 * 16 + 14 = 0x1E.
    EXPECT_EQ(test::ScreenAttribute(video, 0, 1, 1), 0x1E) << "key colour on the background";

    // A second failure in a later run adds a line.
    test::InChild(scratch, [&] {
        EditorFatalTrap(colours, "DELM", 61);
        return std::string();
    });
    EXPECT_EQ(scratch.Read(kLogOnDisk), line + "\r\nVTLEDIT /DELM/ 61 \r\n");
}

TEST(EditorFatalTrapTest, UnwritableLogLeavesTheScreenLine) {
    test::Scratch scratch;
    // The old line shows whether the log was left alone; with an empty file a truncated log would
    // look the same.
    scratch.Write(kLogOnDisk, "old\r\n");
    std::filesystem::permissions(scratch.Path(kLogOnDisk), std::filesystem::perms::owner_read);
    auto result = test::InChild(scratch, [&] {
        EditorFatalTrap(ColourScheme{}, "DELM", 61);
        return std::string("returned");
    });
    EXPECT_EQ(result.status, 0);
    // The trap has to come back to its caller even when the log cannot be written.
    EXPECT_EQ(result.out, "returned");
    EXPECT_EQ(scratch.Read(kLogOnDisk), "old\r\n");
    EXPECT_EQ(test::ScreenText(Slurp(scratch.VideoFile()), 0, 1, 1, 18), "VTLEDIT /DELM/ 61 ");
}

TEST(MaintenanceFatalTrapTest, ShowsTheFatalLineOnPageZero) {
    test::Scratch scratch;
    auto result = test::InChild(scratch, [&] {
        // Leaves a different mode, colours, border and some text behind, so the checks below prove
        // that the trap resets them and does not merely find them so.
        con::SetTextMode(1, 1);
        con::SetColours(0, 7, 3);
        con::Print("old text");
        MaintenanceFatalTrap("DI", 61, "FM", "011", "Games");
        return std::to_string(con::Border());
    });
    EXPECT_EQ(result.out, "0");
    std::string video = Slurp(scratch.VideoFile());
    const std::string line = "FATAL PROGRAM ERROR VTLFM DI  61 FM/011Games";
    EXPECT_EQ(test::VisiblePage(video), 0);
    // Compared over all 80 columns, so a remnant of the old text behind the message would fail the
    // test.
    EXPECT_EQ(test::ScreenText(video, 0, 1, 1, 80), line + std::string(80 - line.size(), ' '));
    EXPECT_EQ(test::ScreenAttribute(video, 0, 1, 1), 0x07);
    EXPECT_EQ(test::ScreenText(video, 0, 2, 1, 8), std::string(8, ' '));
    EXPECT_FALSE(scratch.Exists(kLogOnDisk)) << "VTLFM writes no log";
}

}  // namespace
}  // namespace vtl
