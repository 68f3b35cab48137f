// The pointer-file check: its three states, the rebuild through VTLFM and
// the no-menu notices.
#include <gtest/gtest.h>

#include "common/console/video_memory.h"
#include "tests/editor/editor_fixture.h"

namespace vtl::test::editor {
namespace {

// Two lines of one notice, compared after trimming, so their position inside the window does not
// matter.
const std::string kNoMenus1 = "No Menus exist, select F4 to create a Menu.";
const std::string kNoMenus2 = "File or F2 to search drives.";

// The window's top line is 1 + 48 + 1 = 50 cells from column 15. Its shadow is as wide but starts
// one column further left, at 14.
void ExpectNoMenuWindow(const RunResult& r) {
    EXPECT_EQ(VisiblePage(r.video), 1);
    EXPECT_EQ(ScreenText(r.video, 1, 17, 15, 50), "\xC9" + std::string(48, '\xCD') + "\xBB");
    EXPECT_EQ(ScreenText(r.video, 1, 21, 14, 50), std::string(50, '\xB1')) << "shadow";
}

TEST(PointerCheck, NoFilesAtAllGiveStateOne) {
    Scratch scratch;
    RunResult r = RunEditor(scratch, "");
    EXPECT_EQ(r.status, 3) << r.err;
    ExpectNoMenuWindow(r);
    EXPECT_EQ(Trimmed(ScreenText(r.video, 1, 18, 18, 46)), kNoMenus1);
    EXPECT_EQ(Trimmed(ScreenText(r.video, 1, 19, 18, 46)), kNoMenus2);
    EXPECT_EQ(Lines(r.tones), kWarningTones);
    // The utilities screen left its cursor at row 4, column 3; the notice
    // puts the overlay page's at row 1, column 1; hidden throughout.
    auto cursor = [&](int page, int which) {
        return static_cast<int>(
            static_cast<unsigned char>(r.video[con::video::kCursorPositions + 2 * page + which]));
    };
    EXPECT_EQ(cursor(0, 0), 4);
    EXPECT_EQ(cursor(0, 1), 3);
    EXPECT_EQ(cursor(1, 0), 1);
    EXPECT_EQ(cursor(1, 1), 1);
    EXPECT_EQ(r.video[con::video::kCursorVisible], 0);
    // Asked apart from the content, so that the file is known to be there and not merely read as
    // empty.
    EXPECT_TRUE(scratch.Exists("MENUNME.FIL"));
    EXPECT_EQ(scratch.Read("MENUNME.FIL"), "");
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), "");
}

TEST(PointerCheck, OnlyNewItemRecordsGiveStateTwoWithoutARebuild) {
    Scratch scratch;
    // A Games record follows the new-item one and the check still gives state two, with neither a
    // rebuild nor a menu list.
    const std::string data = Record(kNewItemName) + Record("Games");
    scratch.Write("MAINMENU.DAT", data);
    RunResult r = RunEditor(scratch, "");
    ExpectNoMenuWindow(r);
    EXPECT_EQ(Trimmed(ScreenText(r.video, 1, 18, 18, 46)),
              "Only NEW\xDBITEM records exist in the Menu File.");
    EXPECT_EQ(Lines(r.tones), kWarningTones) << "no VTLFM run";
    EXPECT_EQ(scratch.Read("MENUNME.FIL"), "");
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data);
}

TEST(PointerCheck, AMissingOrHeaderOnlyPointerFileIsRebuiltByVtlfm) {
    // A pointer file holding only its 48-byte header lists no menu and is treated just like a
    // missing one.
    for (bool headerOnly : {false, true}) {
        Scratch scratch;
        scratch.Write("MAINMENU.DAT", Record("Tools") + Record("Games") + Record("Tools"));
        if (headerOnly) scratch.Write("MENUNME.FIL", PointerFile({}));
        RunResult r = RunEditor(scratch, "");
        EXPECT_EQ(r.status, 3) << r.err;
        std::vector<std::string> tones = Lines(r.tones);
        // The next check takes three elements from the front, so a shorter list has to end the
        // test here.
        ASSERT_GE(tones.size(), 3u);
        // Only the start is compared, because VTLFM's run may add tones of its own.
        EXPECT_EQ(std::vector<std::string>(tones.begin(), tones.begin() + 3), kWarningTones);

        // The rebuild window stays behind on the overlay page.
        EXPECT_EQ(ScreenText(r.video, 1, 5, 16, 50), "\xC9" + std::string(48, '\xCD') + "\xBB");
        EXPECT_EQ(ScreenText(r.video, 1, 6, 18, 43), "Pointer file was not found!  Recreating the");
        EXPECT_EQ(ScreenText(r.video, 1, 7, 18, 15), "Pointer File...");

        std::string pointer = scratch.Read("MENUNME.FIL");
        // A header and two entries: Tools has two records but is listed once. Games comes first
        // although the data starts with Tools.
        ASSERT_EQ(pointer.size(), 3u * 48) << headerOnly;
        EXPECT_EQ(pointer.substr(48, 15), Padded("Games", 15));
        EXPECT_EQ(pointer.substr(96, 15), Padded("Tools", 15));
        EXPECT_EQ(VisiblePage(r.video), 0);
        // Two menus put the title on row 16 and the entries on 17 and 18, which shows that the
        // editor read the rebuilt file.
        EXPECT_EQ(ScreenText(r.video, 0, 17, 30, 20), "A>  Games           ");
        EXPECT_EQ(ScreenText(r.video, 0, 18, 30, 20), "B>  Tools           ");
    }
}

TEST(PointerCheck, APointerFileWithoutDataIsDeleted) {
    Scratch scratch;
    // The two names would fill a list, but without data no menu may be offered from them.
    scratch.Write("MENUNME.FIL", PointerFile({"Games", "Tools"}));
    RunResult r = RunEditor(scratch, "");
    ExpectNoMenuWindow(r);
    EXPECT_EQ(Trimmed(ScreenText(r.video, 1, 18, 18, 46)), kNoMenus1);
    EXPECT_EQ(scratch.Read("MENUNME.FIL"), "") << "deleted, then opened empty again";
}

TEST(PointerCheck, ARebuildThatLeavesNoMenuIsNotRepeated) {
    Scratch scratch;
    // Items all beyond their menu's hundredth: VTLFM lists no menu for them.
    const std::string data =
        Record("Games", "Chess", "50", "OI") + Record("Games", "Go", "50", "OI");
    scratch.Write("MAINMENU.DAT", data);
    RunResult r = RunEditor(scratch, "");
    EXPECT_EQ(r.status, 3) << r.err;
    std::vector<std::string> tones = Lines(r.tones);
    // Three tones come with the rebuild and three with the notice, so fewer than six would mean
    // that one was left out.
    ASSERT_GE(tones.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(tones.end() - 3, tones.end()), kWarningTones);
    ExpectNoMenuWindow(r);
    EXPECT_EQ(Trimmed(ScreenText(r.video, 1, 18, 18, 46)), kNoMenus1);
    // The file is again just a header, the very state that calls for a rebuild, so the editor must
    // go on to the notice after one attempt or it would never stop.
    EXPECT_EQ(scratch.Read("MENUNME.FIL").size(), 48u) << "VTLFM wrote its header once";
}

}  // namespace
}  // namespace vtl::test::editor
