// Turning what VTLTREE left in FLOC.DAT into menu records.
#include <gtest/gtest.h>

#include "common/location_record.h"
#include "editor/locations.h"
#include "editor/record_editor/record_access.h"
#include "tests/editor/editor_fixture.h"

namespace vtl::test::editor {
namespace {

class ReadLocationsTest : public InProcessDrive {
  protected:
    // What an automated build hands over: appending behind the data file's
    // end, from a record under the new-item name.
    vtl::editor::TakenOver AsABuild(const std::string& level) {
        vtl::editor::EditorState s;
        MenuRecord record;
        // The records made from locations take their menu name from this one, so the appended ones
        // can be recognised by kNewItemName.
        record.Set(menu_record::kMenu, kNewItemName);
        dos::RecordFile data(kMenuDataFile, menu_record::kLength);
        // Record numbers start at 1, so behind two records the first new one is number 3. The true
        // flag asks for appending; the edit mode test passes false to overwrite the numbered
        // record.
        return vtl::editor::ReadLocations(s, data, {data.Records() + 1, true}, record, level);
    }
};

TEST_F(ReadLocationsTest, ActiveLocationsAreAppendedAsNewItems) {
    const std::string data = Record("Games") + Record("Tools");
    scratch_.Write("MAINMENU.DAT", data);
    // Four locations with one withdrawn leave three to take over. The odd names test the widths:
    // LONGNAMEX.BAT has 13 characters, one more than the file field holds, and NODOT has no
    // extension to drop.
    scratch_.Write("FLOC.DAT",
                   LocationBytes("C:\\WP", "WP.EXE", location_record::kActive) +
                       LocationBytes("C:\\OLD", "GONE.COM", location_record::kWithdrawn) +
                       LocationBytes("C:", "LONGNAMEX.BAT", location_record::kActive) +
                       LocationBytes("C:\\UTIL", "NODOT", location_record::kActive));
    const vtl::editor::TakenOver taken = AsABuild("75");
    EXPECT_EQ(taken.first, 3);
    EXPECT_EQ(taken.records, 3);

    std::string after = scratch_.Read("MAINMENU.DAT");
    // Two records before and three appended make 5; the next check shows that the first two kept
    // their bytes.
    ASSERT_EQ(after.size(), 5 * menu_record::kLength);
    EXPECT_EQ(after.substr(0, data.size()), data);
    struct Expected {
        std::string item, file, path;
    };
    // The item name is the part before the dot, at most 8 characters: LONGNAMEX.BAT gives the item
    // LONGNAME and, cut to 12, the file LONGNAMEX.BA.
    const Expected expected[] = {{"WP", "WP.EXE", "C:\\WP"},
                                 {"LONGNAME", "LONGNAMEX.BA", "C:"},
                                 {"NODOT", "NODOT", "C:\\UTIL"}};
    for (int i = 0; i < 3; ++i) {
        // The offset skips the two records that were there before, so i = 0 reads record 3.
        MenuRecord r = MenuRecord::FromBytes(after.substr((2 + i) * menu_record::kLength));
        EXPECT_EQ(r.Menu(), kNewItemName);
        EXPECT_EQ(r.Item(), Padded(expected[i].item, 20));
        EXPECT_EQ(r.File(), Padded(expected[i].file, 12));
        EXPECT_EQ(r.Path(), Padded(expected[i].path, 30));
        EXPECT_EQ(r.Level(), "75 ");
        EXPECT_EQ(r.Cp(), "  ");
        EXPECT_EQ(r.Command(), std::string(32, ' '));
    }
    EXPECT_TRUE(scratch_.Exists("FLOC.DAT")) << "left for VTLTREE to delete";
}

// Both cases add nothing but differ in the exchange file: an empty one is deleted, while one
// holding only withdrawn choices is kept.
TEST_F(ReadLocationsTest, NothingFoundLeavesTheDataFileAlone) {
    struct Case {
        const char* name;
        std::string floc;
        bool deleted;
    };
    const Case cases[] = {
        {"empty exchange file", "", true},
        {"only withdrawn choices", LocationBytes("C:\\A", "A.EXE", location_record::kWithdrawn),
         false},
    };
    for (const Case& c : cases) {
        const std::string data = Record("Games");
        scratch_.Write("MAINMENU.DAT", data);
        scratch_.Write("FLOC.DAT", c.floc);
        EXPECT_EQ(AsABuild("50").records, 0) << c.name;
        EXPECT_EQ(scratch_.Read("MAINMENU.DAT"), data) << c.name;
        EXPECT_EQ(scratch_.Exists("FLOC.DAT"), !c.deleted) << c.name;
    }
}

// Menu and item names stay, while file and path come from the location. The level goes from 10 to
// the 75 passed in, and the old "CP" is blanked.
TEST_F(ReadLocationsTest, EditModeReplacesTheCurrentRecordsFileAndKeepsItsNames) {
    scratch_.Write("MAINMENU.DAT",
                   Record("Games", "Chess") + Record("Office", "Letters", "10", "CP"));
    scratch_.Write("FLOC.DAT", LocationBytes("C:\\WP", "WP.EXE", location_record::kActive));
    vtl::editor::EditorState s;
    s.selection.menu = Padded("Office", 15);
    // The state is set up as if the menu showed one item: screen position 1 stands for record 2 of
    // the file, so RecordNumberAt(s, 1) gives 2, the number expected in taken.first.
    s.selection.itemIndex[1] = 2;
    s.selection.recordCount = 1;
    s.cursor.position = 1;
    s.recordBuffer = MenuRecord::FromBytes(Record("Office", "Letters", "10", "CP"));
    dos::RecordFile& data = vtl::editor::DataFile(s);
    const vtl::editor::TakenOver taken = vtl::editor::ReadLocations(
        s, data, {vtl::editor::RecordNumberAt(s, 1), false}, s.recordBuffer, "75");
    EXPECT_EQ(taken.first, 2);
    EXPECT_EQ(taken.records, 1);
    // One record length into the file is the start of record 2, the one overwritten.
    MenuRecord r =
        MenuRecord::FromBytes(scratch_.Read("MAINMENU.DAT").substr(menu_record::kLength));
    EXPECT_EQ(r.Menu(), Padded("Office", 15));
    EXPECT_EQ(r.Item(), Padded("Letters", 20));
    EXPECT_EQ(r.File(), Padded("WP.EXE", 12));
    EXPECT_EQ(r.Path(), Padded("C:\\WP", 30));
    EXPECT_EQ(r.Level(), "75 ");
    EXPECT_EQ(r.Cp(), "  ");
}

}  // namespace
}  // namespace vtl::test::editor
