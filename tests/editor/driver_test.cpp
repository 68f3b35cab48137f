// What the utilities screen's operations lead to: deleting and adding a
// menu, the automated search, the DOS shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/console/video_memory.h"
#include "tests/editor/editor_fixture.h"

namespace vtl::test::editor {
namespace {

// A text page is 80 by 25 cells of two bytes, character and attribute, which makes 4000. Comparing
// two of these strings therefore compares colours as well as text.
std::string Page0(const RunResult& r) {
    return r.video.substr(0, 4000);
}

// The records of Games lie on both sides of the one of Tools, so removing the menu has to take out
// separate records and close the gap between them.
TEST(EditorDriver, DeleteAMenuRunsMaintenanceAndComesBackWithoutIt) {
    Scratch scratch;
    scratch.Write("MAINMENU.DAT",
                  Record("Games", "Chess") + Record("Tools", "Disk") + Record("Games", "Go"));
    scratch.Write("MENUNME.FIL", PointerFile({"Games", "Tools"}));
    RunResult r = RunEditor(scratch, "<F3>Games<Enter>");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), Record("Tools", "Disk"));
    std::string pointer = scratch.Read("MENUNME.FIL");
    // 96 bytes are two stretches of 48, and the name of the one remaining menu opens the second,
    // at offset 48.
    ASSERT_EQ(pointer.size(), 96u) << "rebuilt with one menu";
    EXPECT_EQ(pointer.substr(48, 15), Padded("Tools", 15));
    EXPECT_EQ(VisiblePage(r.video), 0);
    EXPECT_EQ(ScreenText(r.video, 0, 2, 33, 14), "MENU UTILITIES");
    EXPECT_EQ(ScreenText(r.video, 0, 18, 30, 19), "A>  Tools          ") << ScreenDump(r.video, 0);
}

TEST(EditorDriver, EscInTheNameDialogsLeavesEverythingAsItWas) {
    struct Case {
        const char* keys;
        // The tones expected from the whole run: leaving the delete dialog goes with one tone, the
        // other two dialogs are silent.
        std::vector<std::string> tones;
    };
    Scratch scratch;
    const std::string data = Record("Games") + Record("Tools");
    scratch.Write("MAINMENU.DAT", data);
    scratch.Write("MENUNME.FIL", PointerFile({"Games", "Tools"}));
    // A run without keys gives the screen to compare with, so any trace that a dialog leaves on
    // page 0 fails the test. The runs share one scratch drive, which works because none of them
    // may change the files.
    RunResult plain = RunEditor(scratch, "");
    for (Case c :
         {Case{"<F3>Games<Esc>", {"200 1"}}, Case{"<F4>New<Esc>", {}}, Case{"<F2><Esc>", {}}}) {
        RunResult r = RunEditor(scratch, c.keys);
        EXPECT_EQ(r.status, 3) << c.keys << r.err;
        EXPECT_EQ(Lines(r.tones), c.tones) << c.keys;
        EXPECT_EQ(VisiblePage(r.video), 0) << c.keys;
        EXPECT_EQ(Page0(r), Page0(plain)) << c.keys << "\n" << ScreenDump(r.video, 0);
        EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data) << c.keys;
        EXPECT_FALSE(scratch.Exists("FLOC.DAT")) << "no search ran";
    }
}

// A new menu has no record until an item is entered, so MAINMENU.DAT must still be the same after
// the name alone.
TEST(EditorDriver, AddAMenuGoesOnToTheRecordEditor) {
    Scratch scratch;
    const std::string data = Record("Games");
    scratch.Write("MAINMENU.DAT", data);
    scratch.Write("MENUNME.FIL", PointerFile({"Games"}));
    RunResult r = RunEditor(scratch, "<F4>Office<Enter>");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(ScreenText(r.video, 0, 16, 30, 10), " ADD MODE ");
    EXPECT_NE(ScreenText(r.video, 0, 14, 30, 18), " < Searching... > ")
        << "no search for a new menu";
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data);

    // Starts over from the same files, as the first run wrote nothing to the data file, and leaves
    // the record editor with Esc to reach the utilities screen.
    RunResult back = RunEditor(scratch, "<F4>Office<Enter><Esc>");
    EXPECT_EQ(VisiblePage(back.video), 0);
    EXPECT_EQ(ScreenText(back.video, 0, 18, 30, 19), "A>  Games          ");
}

TEST(EditorDriver, TheLevelQuestionOfTheSearchTakesOneToHundred) {
    struct Case {
        // The field offers 50 and typing overwrites it from the left: 1 gives "10", so <Del> has
        // to remove the 0 to leave 1, while 0 gives "00", which is out of range.
        const char* keys;
        bool accepted;
    };
    const Case cases[] = {
        // An accepted level goes on to the builder, left at once with Esc.
        {"<F2><Enter><Esc>", true},        // 50 as offered
        {"<F2>1<Del><Enter><Esc>", true},  // 1
        {"<F2>100<Enter><Esc>", true},
        {"<F2>0<Enter>", false},  // "00"
        {"<F2>101<Enter>", false},
        {"<F2>1a<Enter>", false},
        {"<F2><A-e>", false},  // blanked
    };
    for (const Case& c : cases) {
        Scratch scratch;
        const std::string data = Record("Games");
        scratch.Write("MAINMENU.DAT", data);
        scratch.Write("MENUNME.FIL", PointerFile({"Games"}));
        RunResult r = RunEditor(scratch, c.keys);
        EXPECT_EQ(r.status, 3) << c.keys << r.err;
        // Both outcomes show their message on page 1, in contrast to the utilities screen on page
        // 0.
        EXPECT_EQ(VisiblePage(r.video), 1) << c.keys;
        if (c.accepted) {
            // The builder found nothing: its notice, and nothing added.
            EXPECT_EQ(ScreenText(r.video, 1, 18, 18, 45),
                      "No items of the selected Filetype were found ")
                << c.keys << "\n"
                << ScreenDump(r.video, 1);
            EXPECT_EQ(ScreenText(r.video, 1, 19, 18, 25), "on the selected drive(s).");
            EXPECT_EQ(ScreenText(r.video, 1, 20, 18, 26), "Press any key to continue.");
            // These are the double-line box characters of code page 437: a corner, 48 edge pieces
            // and a corner fill 50 columns from column 15.
            EXPECT_EQ(ScreenText(r.video, 1, 17, 15, 50),
                      "\xC9" + std::string(48, '\xCD') + "\xBB");
            // The bottom left corner stands in column 15, and the shade character in column 14
            // shows that the background just outside the box is intact.
            EXPECT_EQ(ScreenText(r.video, 1, 21, 14, 2), "\xB1\xC8");
            EXPECT_EQ(ScreenAttribute(r.video, 1, 18, 18), Attribute(0, 7));
            EXPECT_EQ(ScreenAttribute(r.video, 1, 20, 18), Attribute(4, 7)) << "key colour";
            std::vector<std::string> tones = Lines(r.tones);
            // Earlier steps may have sounded tones of their own, so only the last three are
            // compared. This check comes first because end() - 3 is not valid on a shorter list.
            ASSERT_GE(tones.size(), 3u);
            EXPECT_EQ(std::vector<std::string>(tones.end() - 3, tones.end()), kWarningTones);
            EXPECT_FALSE(scratch.Exists("FLOC.DAT")) << "the empty exchange file is deleted";
        } else {
            // A refused level stays on page 1 with its own message, so these key strings need no
            // Esc to get out of the builder.
            EXPECT_EQ(ScreenText(r.video, 1, 18, 11, 22), "Entry is out of range.") << c.keys;
            std::vector<std::string> tones = Lines(r.tones);
            ASSERT_GE(tones.size(), 3u);
            EXPECT_EQ(std::vector<std::string>(tones.end() - 3, tones.end()), kWarningTones);
        }
        EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data) << c.keys;
    }
}

TEST(EditorDriver, NoItemsFoundEndsInAFullRedraw) {
    Scratch scratch;
    WriteMenus(scratch, {"Games"});
    // The screen of a run that never started a build is the reference; the x in the second run
    // answers the notice that waits for any key.
    RunResult plain = RunEditor(scratch, "");
    // The builder is left at once with Esc: nothing found.
    RunResult r = RunEditor(scratch, "<F2><Enter><Esc>x");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(VisiblePage(r.video), 0);
    EXPECT_EQ(Page0(r), Page0(plain));
}

// A build that finds nothing leaves no trace in the next record editor: it
// lists the file from record 1 and edits the records it shows.
TEST(EditorDriver, ABuildThatFoundNothingLeavesTheNextEditorAtRecordOne) {
    const std::string data = Record("Games", "Chess") + Record("Games", "Dice") +
                             Record("Games", "Go") + Record("Games", "Poker");
    struct Case {
        const char* name;
        // Each string ends in an x that answers the notice of nothing found, so the keys added
        // below start from the utilities screen.
        const char* build;  // the builder left at its drive prompt, or a search of no .BAS
    };
    for (const Case& c : {Case{"Esc at the drive prompt", "<F2><Enter><Esc>x"},
                          Case{"empty search", "<F2><Enter>C<Enter>a<Enter>x"}}) {
        SCOPED_TRACE(c.name);
        {
            // Each half has its own drive, because the first removes a record and the second needs
            // all four.
            Scratch scratch;
            WriteMenus(scratch, {"Games"});
            // Written after WriteMenus, so these four records are what the editor reads.
            scratch.Write("MAINMENU.DAT", data);
            // From the first line two <Down> keys reach the third, Go, and <A-d> removes it. A
            // list or a record number that was off by what the build left behind would lose a
            // different record.
            RunResult r = RunEditor(scratch, std::string(c.build) + "<F1><Down><Down><A-d><Esc>");
            EXPECT_EQ(r.status, 3) << r.err;
            EXPECT_EQ(scratch.Read("MAINMENU.DAT"),
                      Record("Games", "Chess") + Record("Games", "Dice") +
                          Record("Games", "Poker"))
                << "the third record shown is removed";
        }
        {
            Scratch scratch;
            WriteMenus(scratch, {"Games"});
            scratch.Write("MAINMENU.DAT", data);
            RunResult r = RunEditor(scratch, std::string(c.build) + "<F1>Bridge<Enter>");
            EXPECT_EQ(r.status, 3) << r.err;
            EXPECT_EQ(ScreenText(r.video, 0, 6, 25, 6), "Bridge") << ScreenDump(r.video, 0);
            // Only the length of the original four records is compared: the first must now be
            // Bridge and the other three must be untouched.
            EXPECT_EQ(scratch.Read("MAINMENU.DAT").substr(0, data.size()),
                      Record("Games", "Bridge") + data.substr(Record("Games").size()))
                << "written to record 1";
        }
    }
}

TEST(EditorDriver, ShellToDosRunsTheUsersShellAndRedraws) {
    Scratch scratch;
    // The menus lie in SUB, not at the root of the drive, so listing them again after the shell's
    // cd / shows that the editor still works in SUB.
    scratch.Write("SUB/MAINMENU.DAT", Record("Games"));
    scratch.Write("SUB/MENUNME.FIL", PointerFile({"Games"}));
    std::filesystem::path shell = scratch.Root() / "shell.sh";
    std::filesystem::path ran = scratch.Root() / "shell.ran";
    {
        // The inner scope closes the script before it is run: buffered text could otherwise be
        // missing, and Linux refuses to execute a file that is open for writing.
        std::ofstream f(shell);
        // It keeps the screen it was given, and wanders off elsewhere.
        f << "#!/bin/sh\ncp \"$VTL_VIDEO\" '" << ran.string() << "'\ncd /\n";
    }
    // A file made by a stream has no execute permission, so it is added for the shell to start.
    std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
    RunOptions options;
    // COMSPEC names the command interpreter, as it does under DOS, and here it points to the
    // script.
    options.env = {{"COMSPEC", shell.string()}};
    options.directory = "SUB";
    RunResult r = RunEditor(scratch, "<F9>", options);
    EXPECT_EQ(r.status, 3) << r.err;
    // Only the script makes this copy, so its presence proves that the shell ran; the checks after
    // it have nothing to read otherwise.
    ASSERT_TRUE(std::filesystem::exists(ran)) << "the shell ran";
    // What the user saw at the prompt: the message at row 1, column 10 in
    // 7 on 0, border 0, the cursor hidden with the shape of scan lines 7 to 7.
    std::string atPrompt;
    {
        std::ifstream f(ran, std::ios::binary);
        atPrompt.assign(std::istreambuf_iterator<char>(f), {});
    }
    // The size is asserted before the single bytes are read by offset, as a short copy would put
    // them out of range.
    ASSERT_EQ(atPrompt.size(), con::video::kFileSize);
    EXPECT_EQ(ScreenText(atPrompt, 0, 1, 1, 80),
              Padded("         Type EXIT to return to Vantrel...", 80));
    EXPECT_EQ(ScreenAttribute(atPrompt, 0, 1, 10), 0x07);
    EXPECT_EQ(Trimmed(ScreenText(atPrompt, 0, 2, 1, 80)), "");
    // Row 25, column 80 is the last cell of the page, so the clearing reached the end of the
    // screen.
    EXPECT_EQ(ScreenAttribute(atPrompt, 0, 25, 80), 0x07) << "the screen was cleared";
    EXPECT_EQ(atPrompt[con::video::kBorder], 0);
    EXPECT_EQ(atPrompt[con::video::kCursorVisible], 0);
    EXPECT_EQ(atPrompt[con::video::kCursorStart], 7);
    EXPECT_EQ(atPrompt[con::video::kCursorStop], 7);
    EXPECT_EQ(ScreenText(r.video, 0, 2, 33, 14), "MENU UTILITIES") << "full redraw";
    EXPECT_EQ(ScreenText(r.video, 0, 18, 30, 19), "A>  Games          ")
        << "back in C:\\SUB, where the menus are: " << ScreenDump(r.video, 0);
}

TEST(EditorDriver, TheShellGetsTheUsersSettingsAndNoneOfTheRuns) {
    // What the user exported reaches the shell as it was; what the suite set
    // for its own programs (the run's video memory, the drive map it derived,
    // the record of the user's values) does not, nor the run's descriptor.
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> env;
        // Names taken out of the environment that the test run would otherwise export. The first
        // case adds nothing and still expects both settings, so the run sets them by itself.
        std::vector<std::string> unset;
        // In the order that the script's sort gives, so VTL_DRIVE_C comes before VTL_VIDEO.
        std::vector<std::string> expected;  // NAME=VALUE lines of VTL_ settings
    };
    Scratch scratch;
    scratch.Write("MAINMENU.DAT", Record("Games"));
    scratch.Write("MENUNME.FIL", PointerFile({"Games"}));
    const std::string video = scratch.VideoFile().string();
    const std::string drive = scratch.Drive().string();
    // With a relative drive the shell must get "." exactly as exported, not the full path the
    // suite works out from it.
    const Case cases[] = {
        {"exported", {}, {}, {"VTL_DRIVE_C=" + drive, "VTL_VIDEO=" + video}},
        {"a relative drive", {{"VTL_DRIVE_C", "."}}, {}, {"VTL_DRIVE_C=.", "VTL_VIDEO=" + video}},
        {"nothing exported", {}, {"VTL_DRIVE_C", "VTL_VIDEO"}, {}},
    };
    std::filesystem::path shell = scratch.Root() / "shell.sh";
    std::filesystem::path seen = scratch.Root() / "shell.env";
    std::filesystem::path held = scratch.Root() / "shell.fds";
    {
        std::ofstream f(shell);
        // The three settings that grep -v drops are left out of the comparison. In the second
        // command $$ is the script's own process number, so the listing shows the descriptors the
        // shell has open, including inherited ones.
        f << "#!/bin/sh\nenv | grep '^VTL_' | grep -v '^VTL_KEYS=\\|^VTL_TONES=\\|^VTL_CONSOLE=' "
             "| sort > '"
          << seen.string() << "'\nls -l /proc/$$/fd > '" << held.string() << "'\n";
    }
    std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
    // The script writes both files with >, so each case replaces the output of the one before and
    // cannot pass on stale lines.
    for (const Case& c : cases) {
        RunOptions options;
        options.env = c.env;
        options.env.push_back({"COMSPEC", shell.string()});
        options.unset = c.unset;
        RunResult r = RunEditor(scratch, "<F9>", options);
        EXPECT_EQ(r.status, 3) << c.name << ": " << r.err;
        std::ifstream in(seen);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        EXPECT_EQ(lines, c.expected) << c.name;
        std::ifstream fds(held);
        std::string listing((std::istreambuf_iterator<char>(fds)), {});
        // Linux shows an anonymous memory file as a link to a "memfd:" name. Neither that nor the
        // video file may be open in the shell, whether the video memory was named by the user or
        // not.
        EXPECT_EQ(listing.find("memfd:"), std::string::npos) << c.name << ": " << listing;
        EXPECT_EQ(listing.find(video), std::string::npos) << c.name << ": " << listing;
    }
}

}  // namespace
}  // namespace vtl::test::editor
