// MAINMENU.DAT replaced by another program (a sync tool, cp and mv) while a
// record is being typed, in an editor on a terminal: the change goes into
// neither file, the editor says why, and the view is built again from the
// new file, or the utilities screen comes back when the menu is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "common/console/video_memory.h"
#include "common/location_record.h"
#include "tests/editor/record_editor_fixture.h"
#include "tests/support/pty_program.h"

namespace vtl::test::editor {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

// Waits until the page the terminal shows holds `text`; the screen last seen.
bool ShowsSoon(PtyProgram& p, const Scratch& s, const std::string& text, std::string& seen) {
    auto deadline = Steady::now() + kPatience;
    for (;;) {
        p.TakeOutput();
        std::string video = Slurp(s.VideoFile());
        if (video.size() == vtl::con::video::kFileSize) {
            seen = ScreenDump(video, VisiblePage(video));
            if (seen.find(text) != std::string::npos) return true;
        }
        if (Steady::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// What `cp x; mv x MAINMENU.DAT` does: a new file under the name.
void ReplaceData(const Scratch& s, const std::string& bytes) {
    s.Write("MAINMENU.NEW", bytes);
    fs::rename(s.Path("MAINMENU.NEW"), s.Path("MAINMENU.DAT"));
}

// The editor on a terminal in the scratch drive, showing its screens in
// the video memory ShowsSoon reads.
PtyProgram EditorOnTerminal(const Scratch& s) {
    TerminalKind kind;
    kind.settings = {{"VTL_DRIVE_C", s.Drive().string()}, {"VTL_VIDEO", s.VideoFile().string()}};
    kind.directory = s.Drive().string();
    return PtyProgram({ProgramPath("vtledit").string(), "KVELDRON"}, s, kind);
}

// From the utilities screen to the record editor of the first menu, Games.
void OpenGames(PtyProgram& p, const Scratch& s) {
    std::string seen;
    ASSERT_TRUE(ShowsSoon(p, s, "MENU UTILITIES", seen)) << seen;
    p.Type("a");
    ASSERT_TRUE(ShowsSoon(p, s, "Item 2", seen)) << seen;
}

TEST(DataFileReplaced, TheChangeGoesNowhereAndTheViewIsBuiltAgain) {
    struct Case {
        const char* name;
        std::string replacement;
        const char* shownAfter;  // once the notice has been answered
    };
    const std::string tools = Rec({.menu = "Tools", .item = "Disk"});
    const Case cases[] = {
        {"the menu is still there", tools + Rec({.item = "Poker"}) + Rec({.item = "Go"}), "Poker"},
        {"the menu is gone", tools, "MENU UTILITIES"},
    };
    for (const Case& c : cases) {
        Scratch s;
        const std::string data = MenuRecords("Games", 2) + tools;
        WriteData(s, data, {"Games", "Tools"});
        // The file the editor has open, kept under a second name.
        fs::create_hard_link(s.Path("MAINMENU.DAT"), s.Root() / "old.dat");
        PtyProgram p = EditorOnTerminal(s);
        if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
        ASSERT_NO_FATAL_FAILURE(OpenGames(p, s));
        std::string seen;
        p.Type("Zebra");
        ASSERT_TRUE(ShowsSoon(p, s, "Zebra", seen)) << seen;

        ReplaceData(s, c.replacement);
        p.Type("\r");
        EXPECT_TRUE(ShowsSoon(p, s, "Another program replaced MAINMENU.DAT, so the", seen))
            << c.name << "\n"
            << seen;
        EXPECT_NE(seen.find("last change was not saved."), std::string::npos) << seen;
        EXPECT_EQ(s.Read("MAINMENU.DAT"), c.replacement) << c.name;
        EXPECT_EQ(Slurp(s.Root() / "old.dat"), data) << c.name;

        p.Type(" ");
        EXPECT_TRUE(ShowsSoon(p, s, c.shownAfter, seen)) << c.name << "\n" << seen;
        EXPECT_EQ(s.Read("MAINMENU.DAT"), c.replacement) << c.name;
    }
}

TEST(DataFileReplaced, WhatIsTypedInTheNewViewGoesToTheNewFilesRecord) {
    Scratch s;
    const std::string tools = Rec({.menu = "Tools", .item = "Disk"});
    WriteData(s, MenuRecords("Games", 2) + tools, {"Games", "Tools"});
    PtyProgram p = EditorOnTerminal(s);
    if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    ASSERT_NO_FATAL_FAILURE(OpenGames(p, s));
    std::string seen;
    // Replaced before anything is typed: the first line of the view is now
    // record 2 of the new file, Poker.
    const std::string replacement = tools + Rec({.item = "Poker"}) + Rec({.item = "Go"});
    ReplaceData(s, replacement);
    p.Type("Zebra\r");
    ASSERT_TRUE(ShowsSoon(p, s, "Another program replaced MAINMENU.DAT", seen)) << seen;
    p.Type(" ");
    ASSERT_TRUE(ShowsSoon(p, s, "Poker", seen)) << seen;
    p.Type("Zebra\r");
    auto deadline = Steady::now() + kPatience;
    std::string after;
    while ((after = s.Read("MAINMENU.DAT")) == replacement && Steady::now() < deadline) {
        p.TakeOutput();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(FieldOf(after, 2, menu_record::kItem).find("Zebra"), std::string::npos)
        << FieldOf(after, 2, menu_record::kItem);
    EXPECT_EQ(RecordOf(after, 1), RecordOf(replacement, 1));
    EXPECT_EQ(RecordOf(after, 3), RecordOf(replacement, 3));
}

// A copy of the editor and VTLFM beside a stand-in browser: it leaves as
// FLOC.DAT the file "choices" beside the drive, and when there is a file
// "replacement" there it is put in place of MAINMENU.DAT as a sync tool
// would while the browser is shown.
std::string SuiteWithBrowser(const Scratch& s) {
    const fs::path dir = s.Root() / "suite";
    fs::create_directories(dir);
    for (const char* p : {"vtledit", "vtlfm"})
        fs::copy_file(ProgramPath(p), dir / p, fs::copy_options::overwrite_existing);
    const std::string root = s.Root().string();
    std::ofstream(dir / "vtltree") << "#!/bin/sh\n"
                                      "cat '"
                                   << root
                                   << "/choices' > FLOC.DAT\n"
                                      "if [ -f '"
                                   << root
                                   << "/replacement' ]; then\n"
                                      "  cp '"
                                   << root
                                   << "/replacement' MAINMENU.NEW\n"
                                      "  mv MAINMENU.NEW MAINMENU.DAT\n"
                                      "fi\n"
                                      "exit 0\n";
    fs::permissions(dir / "vtltree", fs::perms::owner_all);
    return (dir / "vtledit").string();
}

// The line of the run's change log (from 1) of the editor's last record
// write into MAINMENU.DAT: the last choice taken; 0 when it wrote none.
long LastRecordWrite(const fs::path& log) {
    std::ifstream f(log);
    std::string line;
    long last = 0;
    for (long n = 1; std::getline(f, line); ++n)
        if (line.rfind("vtledit write ", 0) == 0 &&
            line.find("/MAINMENU.DAT record ") != std::string::npos)
            last = n;
    return last;
}

// The file finder and the automated build take what the browser chose into
// MAINMENU.DAT, and the chooser's scan flags a menu of too many items;
// another program replaced the file while the browser was shown, or just
// before the last record went in. Nothing goes into the new file, the
// editor says why, and goes on with it: the view read again, or the
// utilities screen after a build or a scan.
TEST(DataFileReplaced, WhatTheFinderTheBuildOrTheScanWritesGoesNowhere) {
    enum class When { kWhileBrowsing, kAtTheLastWrite };
    struct Case {
        const char* name;
        std::string keys;
        When when;
        const char* notice;  // its last line
        const char* after;   // shown once the notice is answered
        int games = 2;       // records of the menu Games before Tools's
    };
    const Case cases[] = {
        {"the finder in edit mode", "a<A-f>75<Enter>", When::kWhileBrowsing,
         "are read again from the new file.", "Poker"},
        {"the finder in add mode", "a<A-a><A-f>75<Enter>", When::kWhileBrowsing,
         "are read again from the new file.", "Poker"},
        {"the finder at its write", "a<A-f>75<Enter>", When::kAtTheLastWrite,
         "are read again from the new file.", "Poker"},
        {"the automated build between its two records", "<F2><Enter>", When::kAtTheLastWrite,
         "the menus of the new file.", "MENU UTILITIES"},
        // The records past the hundredth are flagged when the menu is chosen.
        {"the chooser's scan flagging a menu of too many items", "a ", When::kAtTheLastWrite,
         "the menus of the new file.", "MENU UTILITIES", 101},
    };
    const std::string tools = Rec({.menu = "Tools", .item = "Disk"});
    const std::string replacement = tools + Rec({.item = "Poker"}) + Rec({.item = "Go"});
    const std::string choices = LocationBytes("C:\\WP", "WP.EXE", location_record::kActive) +
                                LocationBytes("C:\\DB", "DB.EXE", location_record::kActive);
    for (const Case& c : cases) {
        const std::string data = MenuRecords("Games", c.games) + tools;
        for (const bool answered : {false, true}) {
            // The editor's run on the menu files as they were.
            auto setUp = [&](const Scratch& s, RunOptions& o) {
                WriteData(s, data, {"Games", "Tools"});
                s.Write("../choices", choices);
                o.keys = c.keys + (answered ? " " : "");
                o.env = {{"VTL_TEST_CHANGES", (s.Root() / "changes").string()}};
                return SuiteWithBrowser(s);
            };
            Scratch s;
            RunOptions o;
            const std::string editor = setUp(s, o);
            if (c.when == When::kWhileBrowsing) {
                s.Write("../replacement", replacement);
            } else {
                // Where the last record write comes, from a run without
                // the other program.
                Scratch counted;
                RunOptions plain;
                ASSERT_EQ(RunProgram(counted, setUp(counted, plain), {"KVELDRON"}, plain).status, 3)
                    << c.name;
                const long at = LastRecordWrite(counted.Root() / "changes");
                ASSERT_GT(at, 0) << c.name;
                o.env.emplace_back("VTL_TEST_STOP_AT", std::to_string(at));
                o.whenStopped = [&] { ReplaceData(s, replacement); };
            }
            RunResult r = RunProgram(s, editor, {"KVELDRON"}, o);
            const std::string screen = ScreenDump(r.video, VisiblePage(r.video));
            EXPECT_EQ(r.status, 3) << c.name << "\n" << screen << r.err;
            EXPECT_EQ(s.Read("MAINMENU.DAT"), replacement) << c.name;
            if (!answered) {
                EXPECT_NE(screen.find("Another program replaced MAINMENU.DAT, so the"),
                          std::string::npos)
                    << c.name << "\n"
                    << screen;
                EXPECT_NE(screen.find(c.notice), std::string::npos) << c.name << "\n" << screen;
            } else {
                EXPECT_NE(screen.find(c.after), std::string::npos) << c.name << "\n" << screen;
            }
        }
    }
}

}  // namespace
}  // namespace vtl::test::editor
