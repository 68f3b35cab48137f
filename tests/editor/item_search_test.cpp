// Finding a menu's records in the data file, and the 100-item limit.
#include "editor/item_search.h"

#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"

namespace vtl::test::editor {
namespace {

// The scan itself, in this process, over a scratch drive C:.
class ScanItemsTest : public InProcessDrive {
  protected:
    // Each scan gets a fresh editor state, so nothing found for an earlier key can show up in the
    // result. The found record numbers start in slot 1 of itemIndex and recordCount says how many
    // there are. The range therefore skips slot 0 and is empty when the count is 0.
    std::vector<std::int64_t> Scan(const std::string& key) {
        vtl::editor::EditorState s;
        vtl::editor::ScanItems(s, key);
        return {s.selection.itemIndex.begin() + 1,
                s.selection.itemIndex.begin() + 1 + s.selection.recordCount};
    }
};

std::string Filler(int records) {
    std::string data;
    for (int i = 0; i < records; ++i) data += Record("Filler");
    return data;
}

// `record` counts from 1: with 114-byte records, record 3 starts at byte 228. As many bytes are
// replaced as are put in, so later records stay where they are. The string must already reach that
// far, since replace() throws when the start lies past the end.
void Put(std::string& data, int record, const std::string& bytes) {
    data.replace(static_cast<std::size_t>(record - 1) * menu_record::kLength, bytes.size(), bytes);
}

// The key is the name padded to 15 characters, so "Games  X" differs from it at the eighth. The
// item name "Games" in record 9 does hold all 15 bytes of the key, and only its place inside the
// record rules it out.
TEST_F(ScanItemsTest, FindsRecordStartsOnlyInFileOrder) {
    const std::string games = Padded("Games", 15);
    std::string data = Filler(45);
    for (int r : {2, 7, 40}) Put(data, r, Record("Games"));
    Put(data, 9, Record("Other", "Games"));  // the key inside an item name
    Put(data, 11, Record("Games  X"));       // another menu that starts alike
    Put(data, 12, Record("games"));          // case counts
    scratch_.Write("MAINMENU.DAT", data);
    EXPECT_EQ(Scan(games), (std::vector<std::int64_t>{2, 7, 40}));
    EXPECT_EQ(Scan(Padded("Nothing", 15)), std::vector<std::int64_t>{});
}

TEST_F(ScanItemsTest, AKeyAcrossTwoBlocksIsFoundOnce) {
    // Record 439 starts at byte 49932, 12 bytes before the end of the fifth block.
    std::string data = Filler(440);
    // Of the key's 15 bytes, 12 lie in the fifth block and 3 beyond it, so comparing each block by
    // itself would miss them. Record 3 is put in second but expected first, because the order
    // comes from the file.
    Put(data, 439, Record("Straddle"));
    Put(data, 3, Record("Straddle"));
    scratch_.Write("MAINMENU.DAT", data);
    EXPECT_EQ(Scan(Padded("Straddle", 15)), (std::vector<std::int64_t>{3, 439}));
}

TEST_F(ScanItemsTest, AFileNoLongerThanTheKeyOrAPartialRecordHoldsNoItem) {
    scratch_.Write("MAINMENU.DAT", Padded("Games", 15));
    EXPECT_EQ(Scan(Padded("Games", 15)), std::vector<std::int64_t>{});
    // A partial last record belongs to no menu.
    scratch_.Write("MAINMENU.DAT", Record("Games") + Record("Games").substr(0, 50));
    // The second "Games" stands at byte 114, a proper record start, with its whole name present.
    // It still does not count, because only 50 of its 114 bytes are there.
    EXPECT_EQ(Scan(Padded("Games", 15)), std::vector<std::int64_t>{1});
}

// The limit, through the program: the tones, the notice and the flags.
std::string MenuOf(int items, int firstRecord = 1) {
    std::string data;
    for (int i = 1; i < firstRecord; ++i) data += Record("Other");
    // Item n lands on record firstRecord + n - 1, so with firstRecord 3, item 8 is record 10 and
    // item 104 is record 106.
    for (int i = 1; i <= items; ++i) data += Record("Big", "Item " + std::to_string(i));
    return data;
}

TEST(ItemLimit, AHundredItemsAreNoOverflow) {
    Scratch scratch;
    scratch.Write("MAINMENU.DAT", MenuOf(100));
    scratch.Write("MENUNME.FIL", PointerFile({"Big"}));
    RunResult r = RunEditor(scratch, "a");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(Lines(r.tones), std::vector<std::string>{"300 1"}) << "only the mode label's tone";
    EXPECT_EQ(ScreenText(r.video, 0, 2, 33, 11), "MENU EDITOR");
    // The limit itself must write no flag, so the whole file is compared.
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), MenuOf(100));
}

TEST(ItemLimit, ItemsPastTheHundredthAreFlagged) {
    Scratch scratch;
    std::string data = MenuOf(105, 3);
    // An old flag on an early item goes; the options of later items are lost.
    Put(data, 10, Record("Big", "Item 8", "50", "OI"));
    Put(data, 106, Record("Big", "Item 104", "50", "CP"));
    scratch.Write("MAINMENU.DAT", data);
    scratch.Write("MENUNME.FIL", PointerFile({"Big", "Other"}));

    RunResult notice = RunEditor(scratch, "a");
    EXPECT_EQ(notice.status, 3) << notice.err;
    std::vector<std::string> tones = Lines(notice.tones);
    EXPECT_EQ(tones,
              (std::vector<std::string>{"800 1", "600 1", "800 1", "600 1", "800 1", "600 1"}));
    const std::string& v = notice.video;
    EXPECT_EQ(VisiblePage(v), 1);
    EXPECT_EQ(ScreenText(v, 1, 13, 9, 50), "\xC9" + std::string(48, '\xCD') + "\xBB");
    const std::string lines[] = {
        "There more than 100 items listen in the",   "menu [ Big             ].  The remainder",
        "of these items will are flagged in the",    "Menu Data File with [OI] in the CP field.",
        "These items can only be accessed by using", "the F1 option from the MENU UTILITIES  ",
        "Selection Screen.                      ",
    };
    // Comparing by each string's own length makes the trailing blanks count too.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ScreenText(v, 1, 16 + i, 14, static_cast<int>(lines[i].size())), lines[i]);
    EXPECT_EQ(ScreenText(v, 1, 24, 14, 26), "Press any key to continue.");
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data) << "nothing flagged before the key";

    // The first run changed nothing, so this one starts from the same files; the x answers the
    // notice.
    RunResult flagged = RunEditor(scratch, "ax");
    std::string after = scratch.Read("MAINMENU.DAT");
    // Stops here on a short file, where substr() below could throw.
    ASSERT_EQ(after.size(), data.size());
    // Two records of "Other" come first, so item 101, the first past the limit, is record 103.
    // Record 10 has lost its old OI and record 106 has OI in place of CP.
    for (int r = 1; r <= 107; ++r) {
        std::string cp = after.substr((r - 1) * menu_record::kLength + menu_record::kCp.offset, 2);
        EXPECT_EQ(cp, r >= 103 ? "OI" : "  ") << "record " << r;
    }
    EXPECT_EQ(ScreenText(flagged.video, 0, 2, 33, 11), "MENU EDITOR")
        << "editing goes on with the first 100";
}

}  // namespace
}  // namespace vtl::test::editor
