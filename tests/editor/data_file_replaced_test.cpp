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
        TerminalKind kind;
        kind.settings = {{"VTL_DRIVE_C", s.Drive().string()},
                         {"VTL_VIDEO", s.VideoFile().string()}};
        kind.directory = s.Drive().string();
        PtyProgram p({ProgramPath("vtledit").string(), "KVELDRON"}, s, kind);
        if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
        std::string seen;
        ASSERT_TRUE(ShowsSoon(p, s, "MENU UTILITIES", seen)) << seen;
        p.Type("a");
        ASSERT_TRUE(ShowsSoon(p, s, "Item 2", seen)) << seen;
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
    TerminalKind kind;
    kind.settings = {{"VTL_DRIVE_C", s.Drive().string()}, {"VTL_VIDEO", s.VideoFile().string()}};
    kind.directory = s.Drive().string();
    PtyProgram p({ProgramPath("vtledit").string(), "KVELDRON"}, s, kind);
    if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    std::string seen;
    ASSERT_TRUE(ShowsSoon(p, s, "MENU UTILITIES", seen)) << seen;
    p.Type("a");
    ASSERT_TRUE(ShowsSoon(p, s, "Item 2", seen)) << seen;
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

}  // namespace
}  // namespace vtl::test::editor
