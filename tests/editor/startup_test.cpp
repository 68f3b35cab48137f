// Starting VTLEDIT: the version word, the marker file, the bypass word, the
// profile's colours and the error trap.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/base/exit_status.h"
#include "common/console/video_memory.h"
#include "tests/editor/editor_fixture.h"

namespace vtl::test::editor {
namespace {

// Runs the editor in a scratch drive and judges it by exit status, error text, the video image and
// the files left behind. Status 3 is how a run ends that passed the start checks and then used up
// its key script, so here it stands for a successful start. Refused starts end earlier, and the
// files they have not created show how far they got. Most tests of the checks call RunProgram and
// set up PASS.IT by hand; the colour and error trap tests go through RunEditor.
constexpr const char* kBanner = "VTLEDIT Ver 2.0  BETA  [891130-5]";

TEST(EditorStartUp, VersionWordPrintsTheBannerAndTouchesNothing) {
    // The word counts in either case and with blanks around it.
    for (const char* word : {"VER", "ver", " ver "}) {
        Scratch scratch;
        RunResult r = RunProgram(scratch, "vtledit", {word});
        EXPECT_EQ(r.status, 0) << word << r.err;
        // The banner is 33 characters long; reading 34 cells takes in the one after it, which must
        // be blank.
        EXPECT_EQ(ScreenText(r.video, 0, 1, 1, 34), std::string(kBanner) + " ") << word;
        EXPECT_EQ(ScreenAttribute(r.video, 0, 1, 1), Attribute(7, 0));
        // A start that gets as far as the profile leaves an empty VTLMENU.PRO where there was
        // none, so its absence shows an earlier exit.
        EXPECT_FALSE(scratch.Exists("VTLMENU.PRO")) << "the profile is read only after the check";
        EXPECT_FALSE(scratch.Exists("MAINMENU.DAT"));
    }
}

TEST(EditorStartUp, WithoutTheMarkerFileTheEditorRefuses) {
    // "VER X" is not the version word: it goes on to the marker check.
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"VER X"}, {"KVELDRONX"}}) {
        Scratch scratch;
        // KVELDRONX is the bypass word with one letter more: its refusal shows that a matching
        // beginning is not enough.
        RunResult r = RunProgram(scratch, "vtledit", args);
        EXPECT_EQ(r.status, status::kFailed) << r.err;
        EXPECT_NE(r.err.find("vtledit: not started by the menu system (no PASS.IT here); "
                             "see man vtledit"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(Trimmed(ScreenText(r.video, 0, 1, 1, 80)), "ERROR 522451 In VTL2UTL1.EXE");
        EXPECT_EQ(Trimmed(ScreenText(r.video, 0, 2, 1, 80)),
                  "THIS PROGRAM CANNOT BE CALLED FROM DOS");
        EXPECT_FALSE(scratch.Exists("VTLMENU.PRO"));
        EXPECT_FALSE(scratch.Exists("MENUNME.FIL"));
    }
}

TEST(EditorStartUp, ANormalStartDeletesTheMarkerSoASecondStartIsRefused) {
    Scratch scratch;
    scratch.Write("PASS.IT", "");
    RunResult first = RunProgram(scratch, "vtledit", {});
    EXPECT_EQ(first.status, 3) << "runs until the key script is used up: " << first.err;
    EXPECT_FALSE(scratch.Exists("PASS.IT"));
    EXPECT_EQ(ScreenText(first.video, 0, 2, 33, 14), "MENU UTILITIES");

    // Same directory with nothing put back, so this start meets no marker.
    RunResult second = RunProgram(scratch, "vtledit", {});
    EXPECT_EQ(second.status, status::kFailed);
    EXPECT_EQ(Trimmed(ScreenText(second.video, 0, 1, 1, 80)), "ERROR 522451 In VTL2UTL1.EXE");
}

TEST(EditorStartUp, AnUnusableTokenSettingIsRefusedAtStart) {
    Scratch scratch;
    // With the marker in place, the refusal below cannot be put down to a lack of it.
    scratch.Write("PASS.IT", "");
    RunOptions options;
    options.env = {{"VTL_TOKEN", "short"}};
    RunResult r = RunProgram(scratch, "vtledit", {}, options);
    EXPECT_EQ(r.status, status::kBadUse);
    EXPECT_NE(r.err.find("VTL_TOKEN"), std::string::npos) << r.err;
    EXPECT_FALSE(scratch.Exists("MAINMENU.DAT")) << "stopped before any data file";
}

TEST(EditorStartUp, TheBypassWordLeavesTheMarkerAlone) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> env;
        std::string word;
        bool starts;
    };
    // VTL_BYPASS replaces the built-in word instead of adding a second one: with OPENUP set,
    // KVELDRON no longer starts the editor.
    const Case cases[] = {
        {{}, "KVELDRON", true},
        {{}, "kveldron", true},  // the tail is upper-cased
        {{{"VTL_BYPASS", "OPENUP"}}, "OPENUP", true},
        {{{"VTL_BYPASS", "OPENUP"}}, "KVELDRON", false},
        {{{"VTL_BYPASS", ""}}, "", false},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        RunOptions options;
        options.env = c.env;
        RunResult r = RunProgram(scratch, "vtledit", {c.word}, options);
        if (c.starts) {
            EXPECT_EQ(r.status, 3) << c.word << r.err;
            EXPECT_EQ(ScreenText(r.video, 0, 2, 33, 14), "MENU UTILITIES") << c.word;
        } else {
            EXPECT_EQ(r.status, status::kFailed) << c.word;
            EXPECT_EQ(Trimmed(ScreenText(r.video, 0, 1, 1, 80)), "ERROR 522451 In VTL2UTL1.EXE")
                << c.word;
        }
    }
    Scratch scratch;
    // The text shows more than Exists could: a marker deleted and made again empty would fail the
    // comparison.
    scratch.Write("PASS.IT", "keep me");
    RunEditor(scratch, "");
    EXPECT_EQ(scratch.Read("PASS.IT"), "keep me");
}

TEST(EditorStartUp, AMarkerThatCannotBeDeletedLetsTheEditorStart) {
    Scratch scratch;
    scratch.Write("PASS.IT", "");
    namespace fs = std::filesystem;
    // On Unix a file's mode does not prevent its removal, which depends on the directory. For
    // PASS.IT to survive, the program itself has to respect the missing write permission; a bare
    // unlink would break this test.
    fs::permissions(scratch.Path("PASS.IT"), fs::perms::owner_read | fs::perms::group_read);
    RunResult r = RunProgram(scratch, "vtledit", {});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(ScreenText(r.video, 0, 2, 33, 14), "MENU UTILITIES");
    EXPECT_TRUE(scratch.Exists("PASS.IT")) << "it admits later starts as well";
}

TEST(EditorStartUp, ProfileColoursDrawTheScreenAndDefaultsStandInForAnEmptyProfile) {
    {
        Scratch scratch;
        scratch.Write("VTLMENU.PRO", Profile(14, 7, 3, 1, 1));
        RunResult r = RunEditor(scratch, "");
        EXPECT_EQ(ScreenAttribute(r.video, 0, 2, 33), Attribute(14, 1));  // key colour
        EXPECT_EQ(ScreenAttribute(r.video, 0, 2, 5), Attribute(7, 1));    // text colour
        EXPECT_EQ(ScreenAttribute(r.video, 0, 1, 2), Attribute(3, 1));    // frame colour
        EXPECT_EQ(static_cast<unsigned char>(r.video[con::video::kBorder]), 1);
        EXPECT_EQ(scratch.Read("VTLMENU.PRO"), Profile(14, 7, 3, 1, 1)) << "never written";
    }
    {
        Scratch scratch;
        // No profile exists yet: the run draws with key 4, text 7 and frame 8 on background 0, and
        // leaves an empty file without writing these defaults into it.
        RunResult r = RunEditor(scratch, "");
        EXPECT_EQ(ScreenAttribute(r.video, 0, 2, 33), Attribute(4, 0));
        EXPECT_EQ(ScreenAttribute(r.video, 0, 2, 5), Attribute(7, 0));
        EXPECT_EQ(ScreenAttribute(r.video, 0, 1, 2), Attribute(8, 0));
        EXPECT_TRUE(scratch.Exists("VTLMENU.PRO"));
        EXPECT_EQ(scratch.Read("VTLMENU.PRO"), "");
    }
}

TEST(EditorStartUp, ColoursOutOfRangeStillDrawTheScreen) {
    Scratch scratch;
    scratch.Write("VTLMENU.PRO", Profile(300, -5, 99, 40, 1000));
    WriteMenus(scratch, {"Games"});
    RunResult r = RunEditor(scratch, "");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(ScreenText(r.video, 0, 2, 33, 14), "MENU UTILITIES");
}

TEST(EditorStartUp, TheErrorTrapShowsAndLogsTheLocationWord) {
    Scratch scratch;
    // A pointer file that is a directory cannot be opened: the check fails.
    std::filesystem::create_directories(scratch.Path("MENUNME.FIL"));
    scratch.Write("vtlerr.dat", "VTLEDIT /GMD/ 5 \r\n");
    RunResult r = RunEditor(scratch, "");
    EXPECT_EQ(r.status, 1) << r.err;
    std::vector<std::string> log = Lines(scratch.Read("vtlerr.dat"));
    ASSERT_EQ(log.size(), 2u) << "appended, the earlier line kept";
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // number after it open.
    EXPECT_EQ(log[1].rfind("VTLEDIT /GMD/ ", 0), 0u) << log[1];
    EXPECT_EQ(ScreenText(r.video, VisiblePage(r.video), 1, 1, static_cast<int>(log[1].size())),
              log[1]);
    // The low four bits are the foreground colour; the background is left open.
    EXPECT_EQ(ScreenAttribute(r.video, VisiblePage(r.video), 1, 1) & 0x0F, 4);
}

}  // namespace
}  // namespace vtl::test::editor
