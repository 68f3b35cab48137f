// Delete a Menu, Add a Menu and the level question: in this process for the
// state they leave, and through bin/vtledit for what the user sees and what
// happens to the data file.
#include "editor/utilities/menu_dialogs.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/console/console.h"
#include "common/dos/testing.h"
#include "common/menu_record.h"
#include "common/pointer_file.h"
#include "editor/widgets/level_question.h"
#include "tests/support/headless_console.h"
#include "tests/support/menu_files.h"
#include "tests/support/program_run.h"

namespace vtl::editor {
namespace {
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// In this process, on the headless console.

class DialogTest : public test::HeadlessConsoleTest {
  protected:
    // The dialogs look for MAINMENU.DAT in the current directory or on drive C, so both are
    // pointed at the scratch drive. The old directory has to be saved before the change.
    void SetUp() override {
        drive_ = scratch_.Drive();
        oldDirectory_ = fs::current_path();
        fs::current_path(drive_);
        setenv("VTL_DRIVE_C", drive_.c_str(), 1);
        dos::testing::Reset();
    }
    // The current directory and the environment outlive the test, so they are put back for the
    // next one in this process.
    void TearDown() override {
        HeadlessConsoleTest::TearDown();
        dos::testing::Reset();
        fs::current_path(oldDirectory_);
        unsetenv("VTL_DRIVE_C");
    }

    fs::path drive_;
    fs::path oldDirectory_;
    EditorState s_;
};

// Keys for one asking of the level and the result. The keys may answer several rounds, since each
// refusal asks again.
struct LevelCase {
    const char* name;
    std::string keys;
    bool accepted;
    std::string level;
    int refusals;  // times "Entry is out of range." came with its three tones
};

// The field starts with 50 and typing goes over it: 1 makes "10", and Del then takes off the 0.
// That is why one-digit levels need the Del, while 100 covers the old text by itself.
TEST_F(DialogTest, AskLevelAcceptsOneToHundredAndAsksAgainOtherwise) {
    const std::vector<LevelCase> cases = {
        {"Enter at once takes 50", "<Enter>", true, "50", 0},
        {"1", "1<Del><Enter>", true, "1", 0},
        {"100", "100<Enter>", true, "100", 0},
        {"blanks around the digits", "<Ins> 5<Del><Enter>", true, "5", 0},
        {"0 refused", "0<Del><Enter><Esc>", false, "", 1},
        {"101 refused", "101<Enter><Esc>", false, "", 1},
        {"5x refused", "5x<Enter><Esc>", false, "", 1},
        {"blank refused", "<A-e><Esc>", false, "", 1},
        {"refused, then a good level", "0<Del><Enter>101<Enter>7<Del><Enter>", true, "7", 2},
        {"other ending keys ask again with 50", "9<Tab>8<Up><Enter>", true, "50", 0},
        {"Esc at once", "<Esc>", false, "", 0},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Keys(c.keys);
        // A marker no level can equal, to show that Esc leaves the caller's string untouched
        // rather than emptied.
        std::string level = "unset";
        const bool accepted = AskLevel(s_, level);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(level, c.accepted ? c.level : "unset");
        std::vector<int> tones;
        // Each refusal adds its three tones, so two wrong entries before a good one must give six.
        // Endings such as Tab or Up ask again without a sound.
        for (int i = 0; i < c.refusals; ++i) tones.insert(tones.end(), {1300, 600, 1300});
        EXPECT_EQ(ToneHertz(), tones);
        // The message stays on the overlay page after the question has closed, even when a later
        // entry was accepted.
        EXPECT_EQ(Text(1, 18, 11, 22) == "Entry is out of range.", c.refusals > 0);
        // The question stood on the overlay page; the base page is back.
        EXPECT_EQ(Text(1, 16, 11, 45), "What LEVEL do you want to assign to the items");
        EXPECT_EQ(Text(1, 17, 11, 30), "that you select? (1 to 100) : ");
        EXPECT_EQ(con::VisiblePage(), 0);
        EXPECT_EQ(con::ActivePage(), 0);
        EXPECT_NE(Text(0, 16, 11, 45), "What LEVEL do you want to assign to the items");
    }
}

TEST_F(DialogTest, AddMenuSetsUpAddModeForTheNewName) {
    // Two records already: the new menu's first record will be number 3.
    std::ofstream(drive_ / "MAINMENU.DAT", std::ios::binary)
        << std::string(2 * menu_record::kLength, ' ');
    // Tab does not accept the name: "xx" is dropped and the entry starts afresh, so that only "Big
    // Games" comes back.
    Keys("xx<Tab>Big Games<Enter>");
    s_.recordBuffer.Set(menu_record::kItem, "kept");
    const std::optional<std::string> name = AddMenuDialog(s_);
    // The name comes back padded to 15 characters, the width it has in a record, and the record
    // buffer already carries it.
    EXPECT_EQ(name, "Big Games      ");
    EXPECT_EQ(s_.recordBuffer.Menu(), "Big Games      ");
    EXPECT_FALSE(s_.mode.adding) << "the record editor starts add mode itself";
    // The new menu has no records yet: a count of 0 with the cursor at position 1, whose itemIndex
    // slot says which record of the file it will become.
    EXPECT_EQ(s_.cursor.row, 0);
    EXPECT_EQ(s_.selection.recordCount, 0);
    EXPECT_EQ(s_.cursor.position, 1);
    // Both flags go into the VTLFM command as its item and menu digits; deleted stays 0, as
    // nothing was removed.
    EXPECT_TRUE(s_.changes.menu);
    EXPECT_TRUE(s_.changes.item);
    EXPECT_FALSE(s_.changes.deleted);
    EXPECT_EQ(s_.selection.itemIndex[1], 3);
    EXPECT_EQ(Text(1, 12, 18, 21), "Enter new Menu Name: ");
    EXPECT_EQ(con::VisiblePage(), 0);
    EXPECT_TRUE(ToneHertz().empty());
    // The data file is only looked at.
    EXPECT_EQ(fs::file_size(drive_ / "MAINMENU.DAT"), 2 * menu_record::kLength);
}

TEST_F(DialogTest, AddMenuWithoutADataFileGivesRecordOne) {
    Keys("Games<Enter>");
    EXPECT_EQ(AddMenuDialog(s_), "Games          ");
    // A missing file counts as one with no records, so the first is number 1.
    EXPECT_EQ(s_.selection.itemIndex[1], 1);
}

TEST_F(DialogTest, AddMenuEscChangesNothing) {
    Keys("Games<Esc>");
    EXPECT_EQ(AddMenuDialog(s_), std::nullopt);
    EXPECT_FALSE(s_.mode.adding);
    EXPECT_EQ(s_.selection.menu, "");
    EXPECT_FALSE(s_.changes.menu);
    EXPECT_EQ(con::VisiblePage(), 0);
    // Looking for the next record number must not create the file when the user backs out.
    EXPECT_FALSE(fs::exists(drive_ / "MAINMENU.DAT"));
}

// F1 restarts the entry as Tab does when adding, and the case is kept as typed, because the name
// is matched exactly later.
TEST_F(DialogTest, DeleteMenuTakesTheExactNameAndKeepsTheWindow) {
    Keys("abc<F1>My games<Enter>");
    EXPECT_EQ(DeleteMenuDialog(s_), "My games       ");
    // The overlay page stays visible after Enter, unlike when adding a menu, where the base page
    // is back by then.
    EXPECT_EQ(con::VisiblePage(), 1);
    EXPECT_EQ(Text(1, 6, 18, 42), "Enter Menu Name to delete: My games       ");
    EXPECT_EQ(Text(1, 7, 18, 21), "(Must be EXACT match)");
    EXPECT_TRUE(ToneHertz().empty());
}

TEST_F(DialogTest, DeleteMenuEscSoundsTheLowToneAndShowsTheBasePage) {
    Keys("Games<Esc>");
    EXPECT_EQ(DeleteMenuDialog(s_), std::nullopt);
    EXPECT_FALSE(s_.changes.menuDeletion);
    EXPECT_EQ(s_.selection.menu, "");
    // Only the delete dialog sounds a tone on Esc; leaving the add dialog is silent.
    EXPECT_EQ(ToneHertz(), std::vector<int>{200});
    EXPECT_EQ(con::VisiblePage(), 0);
}

// ---------------------------------------------------------------------------
// Through the editor.

const std::string kToken = "TESTTOK1";

// The frequencies of a run's tone log.
std::vector<int> Hertz(const std::string& log) {
    std::istringstream in(log);
    std::vector<int> hz;
    // The log has a frequency and a duration for each tone; the duration is read to keep the pairs
    // in step and then dropped, so "300 1" gives 300.
    int h = 0, ticks = 0;
    while (in >> h >> ticks) hz.push_back(h);
    return hz;
}

// The fields other than menu and item are the same in every record, as these tests tell records
// apart by those two alone.
std::string Record(const std::string& menu, const std::string& item) {
    return test::MenuRecordBytes(
        {.menu = menu, .item = item, .file = "RUN.EXE", .path = "C:\\", .level = "50"});
}

class MenuOperationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The two Big Games records are kept apart by another menu's, so a deletion that only took
        // a neighbouring run would leave one behind.
        scratch_.Write(kMenuDataFile, Record("Big Games", "Chess") + Record("Tools", "Editor") +
                                          Record("Big Games", "Go") + Record("work", "Sheet"));
        // VTLFM builds the pointer file first, so that the editor starts with its menus listed and
        // no rebuild. The name given matches none of the four records, so all of them stay.
        const test::RunResult r = test::RunProgram(
            scratch_, "vtlfm", {kToken + " DM 0 0 1 MAINMENU.DATVTL"}, Options(""));
        ASSERT_TRUE(scratch_.Exists(kPointerFile)) << r.err;
        // Read after VTLFM has run, so later comparisons are with the file as it left it, not as
        // it was written above.
        original_ = scratch_.Read(kMenuDataFile);
    }

    test::RunOptions Options(const std::string& keys) const {
        test::RunOptions o;
        o.keys = keys;
        // The same token that SetUp passes on VTLFM's command line.
        o.env = {{"VTL_TOKEN", kToken}};
        return o;
    }

    test::RunResult Edit(const std::string& keys) {
        // Written before each run rather than once in SetUp, so a test that runs the editor twice
        // has it there both times.
        scratch_.Write("PASS.IT", "");
        return test::RunProgram(scratch_, "vtledit", {}, Options(keys));
    }

    // The records of the data file, by menu and item.
    std::vector<std::string> Items() const {
        const std::string data = scratch_.Read(kMenuDataFile);
        std::vector<std::string> items;
        // Only whole records are taken; a shorter rest at the end is left out.
        for (std::size_t at = 0; at + menu_record::kLength <= data.size();
             at += menu_record::kLength) {
            const MenuRecord r = MenuRecord::FromBytes(data.substr(at, menu_record::kLength));
            items.push_back(std::string(TrimRight(r.Menu())) + "/" +
                            std::string(TrimRight(r.Item())));
        }
        return items;
    }

    test::Scratch scratch_;
    std::string original_;
};

TEST_F(MenuOperationsTest, DeleteAMenuRemovesExactlyThatMenusRecords) {
    Edit("<F3>Big Games<Enter>");
    // The order counts as well: the records that stay keep their places relative to each other.
    const std::vector<std::string> left = {"Tools/Editor", "work/Sheet"};
    EXPECT_EQ(Items(), left);
    // The pointer file was built again without it.
    const std::string pointers = scratch_.Read(kPointerFile);
    EXPECT_EQ(pointers.find("Big Games"), std::string::npos);
    EXPECT_NE(pointers.find("Tools"), std::string::npos);
}

TEST_F(MenuOperationsTest, DeleteAMenuNeedsTheExactName) {
    // Only the case of two letters differs, and the data must stay the same to the byte.
    Edit("<F3>big games<Enter>");
    EXPECT_EQ(scratch_.Read(kMenuDataFile), original_);
}

TEST_F(MenuOperationsTest, EscInTheNameDialogsLeavesTheScreenAsItWas) {
    // A run without keys gives the screen to compare with.
    const test::RunResult before = Edit("");
    ASSERT_EQ(test::VisiblePage(before.video), 0) << test::ScreenDump(before.video, 0);
    struct Case {
        const char* keys;
        std::vector<int> tones;
    };
    for (const Case& c : {Case{"<F3>Tools<Esc>", {200}}, Case{"<F4>New one<Esc>", {}}}) {
        SCOPED_TRACE(c.keys);
        const test::RunResult after = Edit(c.keys);
        EXPECT_EQ(test::VisiblePage(after.video), 0);
        // A text page is 80 by 25 cells of two bytes, so 4000 bytes are the base page. The overlay
        // page is left out, because the closed dialog may still be on it.
        EXPECT_EQ(after.video.substr(0, 4000), before.video.substr(0, 4000))
            << test::ScreenDump(after.video, 0);
        EXPECT_EQ(Hertz(after.tones), c.tones);
        EXPECT_EQ(scratch_.Read(kMenuDataFile), original_);
    }
}

TEST_F(MenuOperationsTest, TheLevelQuestionOfTheDiskSearchRefusesOutOfRangeValues) {
    const test::RunResult before = Edit("");
    // Three entries are refused: 0 and 101 for their range, 5x for not being a number. That makes
    // nine tones, and Esc adds none.
    const test::RunResult after = Edit("<F2>0<Del><Enter>101<Enter>5x<Enter><Esc>");
    EXPECT_EQ(Hertz(after.tones),
              (std::vector<int>{1300, 600, 1300, 1300, 600, 1300, 1300, 600, 1300}));
    EXPECT_EQ(test::ScreenText(after.video, 1, 18, 11, 22), "Entry is out of range.")
        << test::ScreenDump(after.video, 1);
    // Esc: back to the same utilities screen, nothing searched.
    EXPECT_EQ(test::VisiblePage(after.video), 0);
    EXPECT_EQ(after.video.substr(0, 4000), before.video.substr(0, 4000))
        << test::ScreenDump(after.video, 0);
    EXPECT_EQ(scratch_.Read(kMenuDataFile), original_);
}

}  // namespace
}  // namespace vtl::editor
