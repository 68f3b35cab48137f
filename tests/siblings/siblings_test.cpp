/*
 * Runs the menu, control and help programs as separate processes, with a scripted list of keys,
 * and judges them from outside by exit status, files left behind and the video memory they leave.
 * A test first lays out files and, for most help viewer runs, a filled screen, then calls
 * RunProgram and reads cells of the returned video with ScreenText. The scratch directory is
 * shared by the runs made with one Scratch, so a file written for the first is still there for the
 * second unless a program removes it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/console/video_memory.h"
#include "tests/support/program_run.h"

namespace vtl {
namespace {

namespace fs = std::filesystem;
using test::RunProgram;
using test::Scratch;
using test::ScreenText;

test::RunOptions Keys(const std::string& keys, bool keepVideo = false) {
    test::RunOptions options;
    options.keys = keys;
    options.keepVideo = keepVideo;
    return options;
}

// A copy of a stand-in beside a fake VTLEDIT that notes how it was started:
// the stand-in finds the suite's programs in its own directory.
fs::path SuiteWithFakeEditor(const Scratch& scratch, const std::string& program) {
    // Call this once for each Scratch: copy_file throws when the target is already there.
    fs::path suite = scratch.Root() / "suite";
    fs::create_directories(suite);
    fs::copy_file(test::ProgramPath(program), suite / program);
    // The first redirection covers the whole if, so started.txt is created even without the
    // marker, and the second line is appended. With PASS.IT present and no arguments the file
    // reads marker, then args:0.
    std::ofstream(suite / "vtledit") << "#!/bin/sh\n"
                                        "if [ -f PASS.IT ]; then echo marker; fi > started.txt\n"
                                        "echo \"args:$#\" >> started.txt\n";
    fs::permissions(suite / "vtledit", fs::perms::owner_all);
    return suite / program;
}

TEST(StandInMenuTest, EditKeyLeavesTheMarkerAndStartsTheEditor) {
    for (std::string program : {"vtlmenu", "vtlctrl"}) {
        for (std::string key : {"e", "E"}) {
            SCOPED_TRACE(program + " " + key);
            Scratch scratch;
            // The x comes first to show that a key that chooses nothing neither ends the program
            // nor stops the next key from working.
            auto run = RunProgram(scratch, SuiteWithFakeEditor(scratch, program).string(), {},
                                  Keys("x" + key));
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(scratch.Read("started.txt"), "marker\nargs:0\n");
            EXPECT_EQ(scratch.Read("PASS.IT"), "");
        }
    }
}

TEST(StandInMenuTest, ShowsItsNameAndEndsOnEsc) {
    struct Case {
        std::string program, title;
    } cases[] = {{"vtlmenu", "VTLMENU - stand-in for the Vantrel main menu"},
                 {"vtlctrl", "VTLCTRL - stand-in for the Vantrel control program"}};
    for (const auto& c : cases) {
        Scratch scratch;
        // Without Esc the script runs out while the screen is up.
        auto shown = RunProgram(scratch, c.program, {}, Keys("q"));
        EXPECT_EQ(shown.status, 3);
        EXPECT_EQ(ScreenText(shown.video, 0, 2, 3, static_cast<int>(c.title.size())), c.title);
        EXPECT_EQ(ScreenText(shown.video, 0, 5, 5, 28), "E - Edit the menus (VTLEDIT)");
        EXPECT_EQ(ScreenText(shown.video, 0, 6, 5, 9), "Esc - End");

        // The marker the editor handed over goes with an end that starts
        // no editor: the permission was for one start.
        scratch.Write("PASS.IT", "");
        auto ended = RunProgram(scratch, c.program, {}, Keys("<Esc>"));
        EXPECT_EQ(ended.status, 0);
        // Ending wipes the title: blanks in 0x07, light grey on black.
        EXPECT_EQ(ScreenText(ended.video, 0, 2, 3, 10), std::string(10, ' '));
        EXPECT_EQ(test::ScreenAttribute(ended.video, 0, 2, 3), 0x07);
        EXPECT_FALSE(scratch.Exists("PASS.IT"));
    }
}

// Page 0 full of a pattern, as the editor's screen would be.
void PatternVideo(const Scratch& scratch) {
    std::string video(con::video::kFileSize, '\0');
    // A cell is two bytes, character then attribute, hence the step of two; 0x1F is white on blue.
    // The other pages stay zero.
    for (std::size_t i = 0; i < con::video::kPageBytes; i += 2) {
        video[i] = 'Z';
        video[i + 1] = 0x1F;
    }
    std::ofstream(scratch.VideoFile(), std::ios::binary) << video;
}

TEST(HelpViewerTest, ShowsTheFileOverTheScreenAndReturnsOnEsc) {
    Scratch scratch;
    // The tab follows six letters and runs to the next multiple of eight, so Second and line end
    // up two blanks apart.
    std::string text = "First line of help\r\nSecond\tline\r\n";
    for (int i = 3; i <= 40; ++i) text += "Line " + std::to_string(i) + "\r\n";
    scratch.Write("test.hlp", text);
    PatternVideo(scratch);
    // The file is test.hlp but is asked for in capitals, so the lookup must ignore case. The true
    // keeps the pattern written just before as the starting screen.
    auto run = RunProgram(scratch, "vtlhlp", {"TEST.HLP"}, Keys("<Esc>", true));
    EXPECT_EQ(run.status, 0) << run.err;
    std::string screen = test::ScreenDump(run.video, 0);
    EXPECT_NE(screen.find("First line of help"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Second  line"), std::string::npos) << screen;
    EXPECT_EQ(ScreenText(run.video, 0, 1, 1, 80), std::string(80, 'Z')) << "outside the window";
    EXPECT_EQ(ScreenText(run.video, 0, 25, 1, 80), std::string(80, 'Z'));

    // PgDn scrolls on.
    PatternVideo(scratch);
    // Two pages are enough to reach the end of the 40 lines and push the first out of view.
    run = RunProgram(scratch, "vtlhlp", {"test.hlp"}, Keys("<PgDn><PgDn><Esc>", true));
    screen = test::ScreenDump(run.video, 0);
    EXPECT_EQ(screen.find("First line of help"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Line 40"), std::string::npos) << screen;
}

TEST(HelpViewerTest, DrawsOnTheVisiblePage) {
    Scratch scratch;
    scratch.Write("EDIT1.HLP", "Help on page one\r\n");
    // The caller shows page 1 with its screen on it; page 0 holds another.
    std::string video(con::video::kFileSize, '\0');
    for (std::size_t i = 0; i < 2 * con::video::kPageBytes; i += 2) {
        // A on page 0 and B on page 1 tell which page a cell checked below came from.
        video[i] = i < con::video::kPageBytes ? 'A' : 'B';
        video[i + 1] = 0x1F;
    }
    video[con::video::kVisiblePage] = 1;
    std::ofstream(scratch.VideoFile(), std::ios::binary) << video;
    auto run = RunProgram(scratch, "vtlhlp", {"EDIT1.HLP"}, Keys("<Esc>", true));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::VisiblePage(run.video), 1);
    EXPECT_NE(test::ScreenDump(run.video, 1).find("Help on page one"), std::string::npos)
        << test::ScreenDump(run.video, 1);
    EXPECT_EQ(ScreenText(run.video, 1, 1, 1, 80), std::string(80, 'B')) << "outside the window";
    // The pages are compared as bytes, so a changed attribute would fail as well.
    EXPECT_EQ(run.video.substr(0, con::video::kPageBytes), video.substr(0, con::video::kPageBytes))
        << "page 0 untouched";
}

TEST(HelpViewerTest, FindsTheSuitesHelpFilesBesideTheProgram) {
    Scratch scratch;
    fs::path suite = scratch.Root() / "suite";
    fs::create_directories(suite);
    fs::copy_file(test::ProgramPath("vtlhlp"), suite / "vtlhlp");
    std::ofstream(suite / "Edit7.hlp") << "Installed help\n";
    // The scratch root has no EDIT7.HLP of its own, so the text has to come from the suite
    // directory, where the name differs in case.
    auto run = RunProgram(scratch, (suite / "vtlhlp").string(), {"EDIT7.HLP"}, Keys("<Esc>"));
    EXPECT_NE(test::ScreenDump(run.video, 0).find("Installed help"), std::string::npos)
        << test::ScreenDump(run.video, 0);
}

TEST(HelpViewerTest, MissingFileShowsANotice) {
    // The second name carries a DOS path, and the notice must repeat it as it was given.
    for (std::string name : {"EDIT9.HLP", "..\\EDIT9.HLP"}) {
        Scratch scratch;
        PatternVideo(scratch);
        auto run = RunProgram(scratch, "vtlhlp", {name}, Keys("x", true));
        EXPECT_EQ(run.status, 0);
        std::string notice = "Help file " + name + " not found.";
        EXPECT_NE(test::ScreenDump(run.video, 0).find(notice), std::string::npos)
            << test::ScreenDump(run.video, 0);
        EXPECT_EQ(ScreenText(run.video, 0, 1, 1, 80), std::string(80, 'Z'));
    }
}

}  // namespace
}  // namespace vtl
