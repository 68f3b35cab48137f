// The MENU UTILITIES screen cell by cell, and what each key of its loop does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/editor/editor_fixture.h"

namespace vtl::test::editor {
namespace {

// key 14, text 7, frame 3, background 1, border 2
constexpr int kKey = 14, kText = 7, kFrame = 3, kBack = 1;

// The parentheses matter: with braces, n and c would become a list of two characters instead of a
// count and a fill.
std::string Repeat(int n, char c) {
    return std::string(n, c);
}

TEST(UtilitiesScreen, IsDrawnCellByCell) {
    Scratch scratch;
    // The five colours all differ, so an element drawn in another one's colour shows up.
    scratch.Write("VTLMENU.PRO", Profile(kKey, kText, kFrame, kBack, 2));
    WriteMenus(scratch, {"Games"});
    RunResult r = RunEditor(scratch, "");
    ASSERT_EQ(r.status, 3) << r.err;
    const std::string& v = r.video;
    // The box swaps the colours: its background is the text colour, and its lettering takes the
    // background colour, or the key colour for key names.
    const int frame = Attribute(kFrame, kBack), reverse = Attribute(kBack, kText),
              keyOnBox = Attribute(kKey, kText);

    // Columns 1 and 80 stay blank: the corners stand in columns 2 and 79, with 76 line characters
    // between them.
    EXPECT_EQ(ScreenText(v, 0, 1, 1, 80), " \xC9" + Repeat(76, '\xCD') + "\xBB ");
    EXPECT_EQ(ScreenAttribute(v, 0, 1, 2), frame);
    EXPECT_EQ(ScreenText(v, 0, 2, 2, 1), "\xBA");
    EXPECT_EQ(ScreenText(v, 0, 2, 5, 14), "Vantrel  V 2.0");
    EXPECT_EQ(ScreenAttribute(v, 0, 2, 5), Attribute(kText, kBack));
    EXPECT_EQ(ScreenText(v, 0, 2, 33, 14), "MENU UTILITIES");
    EXPECT_EQ(ScreenAttribute(v, 0, 2, 33), Attribute(kKey, kBack));
    EXPECT_EQ(ScreenText(v, 0, 2, 79, 1), "\xBA");
    EXPECT_EQ(ScreenText(v, 0, 3, 1, 80), " \xCC" + Repeat(76, '\xCD') + "\xB9 ");
    EXPECT_EQ(ScreenText(v, 0, 25, 1, 80), " \xC8" + Repeat(76, '\xCD') + "\xBC ");

    // The shaded field with its side lines, rows 4 and 11 to 24 outside the box.
    for (int row : {4, 11, 12, 24}) {
        EXPECT_EQ(ScreenText(v, 0, row, 1, 80), " \xBA" + Repeat(76, '\xB0') + "\xBA ") << row;
        EXPECT_EQ(ScreenAttribute(v, 0, row, 40), frame) << row;
    }
    // Row 7 runs through the box, so shading shows only beside it: columns 3 to 10 on the left, 71
    // to 78 on the right, then the side line in 79.
    EXPECT_EQ(ScreenText(v, 0, 7, 3, 8), Repeat(8, '\xB0'));
    EXPECT_EQ(ScreenText(v, 0, 7, 71, 10), Repeat(8, '\xB0') + "\xBA ");

    // The options box.
    EXPECT_EQ(ScreenText(v, 0, 5, 11, 60),
              "\xDA" + Repeat(20, '\xC4') + " UTILITY OPTIONS " + Repeat(21, '\xC4') + "\xBF");
    // The box covers columns 11 to 70: two corners and 58 characters between them.
    EXPECT_EQ(ScreenText(v, 0, 10, 11, 60), "\xC0" + Repeat(58, '\xC4') + "\xD9");
    EXPECT_EQ(ScreenAttribute(v, 0, 5, 11), reverse);
    EXPECT_EQ(ScreenAttribute(v, 0, 10, 70), reverse);
    // The text starts in column 12, just inside the side line. In the first row F1 is at index 1
    // and F2 at index 31, which gives columns 13 and 43 in the table below.
    const std::string rows[] = {
        " F1 - Edit Menu Data File      F2 - Automated disk search",
        " F3 - Delete a Menu            F4 - Add a Menu",
        " F9 - Shell to DOS             F10- Return to Main Menu",
        " Esc- Exit                     Alt+Help",
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ScreenText(v, 0, 6 + i, 11, 60), "\xB3" + Padded(rows[i], 58) + "\xB3") << 6 + i;
    struct KeyName {
        // Of "Alt+Help" only the first 5 characters, Alt+H, have the key colour; "elp" is drawn
        // like the rest of the text.
        int row, column, length;
    };
    for (KeyName k : {KeyName{6, 13, 2},
                      {6, 43, 2},
                      {7, 13, 2},
                      {7, 43, 2},
                      {8, 13, 2},
                      {8, 43, 3},
                      {9, 13, 3},
                      {9, 43, 5}}) {
        for (int c = k.column; c < k.column + k.length; ++c)
            EXPECT_EQ(ScreenAttribute(v, 0, k.row, c), keyOnBox) << k.row << "," << c;
        // The cell after the name must be back in the box colours, which catches a highlight that
        // runs too far: F10 fills columns 43 to 45, so 46 is checked.
        EXPECT_EQ(ScreenAttribute(v, 0, k.row, k.column + k.length), reverse) << k.row;
    }
    EXPECT_EQ(ScreenAttribute(v, 0, 6, 11), reverse);
    EXPECT_EQ(ScreenAttribute(v, 0, 9, 70), reverse);
}

struct KeyCase {
    const char* name;
    std::vector<std::string> menus;
    std::string keys;
    // What the keys alone must sound, without the tones of the opening notice; an empty list means
    // silence.
    std::vector<std::string> tones;
};

TEST(UtilitiesKeyLoop, RefusesWhatTheListDoesNotHold) {
    // Three menus answer to A, B and C, so D is the first letter past the list; with twenty the
    // last is T and U is the first refused.
    const std::vector<std::string> three{"Alpha", "Beta", "Gamma"};
    const auto twenty = MenuNames(20);
    const std::vector<std::string> none;
    // The keys here end in one of three ways: the refusal tones, a single beep for the paging
    // keys, or silence. "[" is the character right after Z, so it tests the upper edge of the
    // letters.
    const KeyCase cases[] = {
        {"d past three menus", three, "d", kRefusedTones},
        {"D past three menus", three, "D", kRefusedTones},
        {"U past twenty", twenty, "U", kRefusedTones},
        {"Z past twenty", twenty, "z", kRefusedTones},
        {"[ past twenty", twenty, "[", kRefusedTones},
        {"a character above 127", three, "<#130>", kRefusedTones},
        {"a digit", three, "5", {}},
        {"Enter", three, "<Enter>", {}},
        {"a blank", three, " ", {}},
        {"Backspace", three, "<BS>", {}},
        {"F5", three, "<F5>", kRefusedTones},
        {"F8", three, "<F8>", kRefusedTones},
        {"Up", three, "<Up>", kRefusedTones},
        {"Home", three, "<Home>", kRefusedTones},
        {"Alt+F1", three, "<A-F1>", kRefusedTones},
        {"PgUp", three, "<PgUp>", {"beep"}},
        {"PgDn", three, "<PgDn>", {"beep"}},
        {"F1 without records", none, "<F1>", {}},
        {"F3 without records", none, "<F3>", {}},
        {"A without records", none, "A", kRefusedTones},
        {"PgDn without records", none, "<PgDn>", {"beep"}},
    };
    for (const KeyCase& c : cases) {
        Scratch scratch;
        // Without menus no data file is written at all, so the editor starts on a missing file,
        // not an empty one.
        if (!c.menus.empty()) WriteMenus(scratch, c.menus);
        RunResult r = RunEditor(scratch, c.keys);
        EXPECT_EQ(r.status, 3) << c.name << ": " << r.err;
        std::vector<std::string> tones = Lines(r.tones);
        // A screen without menus opens with its notice: the warning comes first.
        if (c.menus.empty()) {
            // The erase below needs three entries to exist; a shorter list ends the test here.
            ASSERT_GE(tones.size(), 3u) << c.name;
            tones.erase(tones.begin(), tones.begin() + 3);
        }
        EXPECT_EQ(tones, c.tones) << c.name;
        EXPECT_EQ(ScreenText(r.video, 0, 2, 33, 14), "MENU UTILITIES") << c.name;
    }
}

TEST(UtilitiesKeyLoop, NoMenuNoticeStaysUntilAnOperationStarts) {
    Scratch scratch;
    // F1 and F3 do nothing: the notice stays on the overlay page.
    RunResult r = RunEditor(scratch, "<F1><F3>");
    // Page 0 holds the screen itself and page 1 the overlay, so the visible page tells whether the
    // notice is still up.
    EXPECT_EQ(VisiblePage(r.video), 1);
    EXPECT_EQ(Trimmed(ScreenText(r.video, 1, 18, 18, 46)),
              "No Menus exist, select F4 to create a Menu.");
}

TEST(UtilitiesKeyLoop, OnlyNewItemRecordsAllowF1ButNotF3) {
    Scratch scratch;
    // The file has records, but none belongs to a named menu: F3 finds nothing to delete while F1
    // can still open the editor.
    scratch.Write("MAINMENU.DAT", Record(kNewItemName) + Record(kNewItemName));
    RunResult f3 = RunEditor(scratch, "<F3>");
    EXPECT_EQ(VisiblePage(f3.video), 1) << "F3 leaves the notice standing";
    EXPECT_EQ(Trimmed(ScreenText(f3.video, 1, 18, 18, 46)),
              "Only NEW\xDBITEM records exist in the Menu File.");
    EXPECT_EQ(Trimmed(ScreenText(f3.video, 1, 19, 18, 46)), "Use options F1, F2, or F4.");

    RunResult f1 = RunEditor(scratch, "<F1>");
    EXPECT_EQ(VisiblePage(f1.video), 0);
    EXPECT_EQ(ScreenText(f1.video, 0, 2, 33, 11), "MENU EDITOR") << ScreenDump(f1.video, 0);
}

TEST(UtilitiesKeyLoop, HelpComesBackToTheSameScreen) {
    Scratch scratch;
    WriteMenus(scratch, {"Games", "Tools"});
    // This run without keys supplies the picture that the run through help must match.
    RunResult before = RunEditor(scratch, "");
    RunResult after = RunEditor(scratch, "<A-h><Esc>");
    EXPECT_EQ(after.status, 3) << after.err;
    EXPECT_EQ(VisiblePage(after.video), 0);
    // 4000 bytes are one page of 80 x 25 cells at two bytes each, character and attribute. What
    // help leaves elsewhere in video memory is not compared.
    EXPECT_EQ(after.video.substr(0, 4000), before.video.substr(0, 4000));
    EXPECT_EQ(Lines(after.tones), std::vector<std::string>{});
}

TEST(UtilitiesKeyLoop, EscAndF10HandOverWithAnEmptyMarkerFile) {
    struct Case {
        const char* keys;
        const char* program;
    };
    for (Case c : {Case{"<Esc>", "VTLCTRL"}, Case{"<F10>", "VTLMENU"}}) {
        Scratch scratch;
        WriteMenus(scratch, {"Games"});
        RunResult r = RunEditor(scratch, c.keys);
        EXPECT_EQ(r.status, 3) << "the stand-in waits for its keys: " << r.err;
        // The editor has to make the marker itself, as none was written here.
        ASSERT_TRUE(scratch.Exists("PASS.IT")) << c.program;
        EXPECT_EQ(scratch.Read("PASS.IT"), "");
        // Both program names are 7 characters long, so one read serves both cases.
        EXPECT_EQ(ScreenText(r.video, 0, 2, 3, 7), c.program) << ScreenDump(r.video, 0);
    }
}

TEST(UtilitiesKeyLoop, AProgramThatCannotBeStartedGoesToTheErrorTrap) {
    // An editor on its own, with no VTLCTRL beside it, in the drive or on PATH.
    Scratch scratch;
    namespace fs = std::filesystem;
    fs::path alone = scratch.Root() / "alone";
    fs::create_directories(alone);
    // Only the editor is copied, so a search beside its own program file finds no VTLCTRL.
    fs::copy_file(ProgramPath("vtledit"), alone / "vtledit");
    WriteMenus(scratch, {"Games"});
    scratch.Write("../keys.txt", "<Esc>");
    // env -i drops the test run's own environment, so no inherited PATH or setting can lead to a
    // VTLCTRL elsewhere. The bypass word admits the start without a marker, and timeout ends a run
    // that hangs after 20 seconds.
    std::string command = "cd '" + scratch.Drive().string() + "' && env -i PATH=/usr/bin:/bin" +
                          " VTL_CONSOLE=headless VTL_VIDEO='" + scratch.VideoFile().string() +
                          "' VTL_KEYS='" + scratch.KeysFile().string() + "' VTL_DRIVE_C='" +
                          scratch.Drive().string() + "' timeout 20 '" +
                          (alone / "vtledit").string() + "' KVELDRON >/dev/null 2>&1";
    // std::system gives a wait status, not the plain exit code, so it is only compared with 0; the
    // log line below identifies the failure.
    int status = std::system(command.c_str());
    EXPECT_NE(status, 0);
    EXPECT_EQ(Lines(scratch.Read("VTLERR.DAT")), std::vector<std::string>{"VTLEDIT /CLP/ 53 "});
    EXPECT_EQ(scratch.Read("PASS.IT"), "") << "the marker was left before the attempt";
}

}  // namespace
}  // namespace vtl::test::editor
