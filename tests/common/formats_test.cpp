/*
 * Pins the byte layout of the menu, pointer and location records, and the text helpers for padding
 * and trimming. The sizes and offsets are those of files on disk, so a change that breaks an
 * expectation here would also misread existing files.
 */
#include <gtest/gtest.h>

#include "common/base/text.h"
#include "common/location_record.h"
#include "common/menu_record.h"
#include "common/pointer_file.h"

namespace vtl {
namespace {

TEST(MenuRecordTest, FieldsFillTheRecordAndPadWithBlanks) {
    MenuRecord r;
    // Shorter values are filled with blanks to the field's width, here 15 for the menu name and 3
    // for the level.
    r.Set(menu_record::kMenu, "Games");
    r.Set(menu_record::kLevel, "50");
    EXPECT_EQ(r.Bytes().size(), 114u);
    EXPECT_EQ(r.Menu(), "Games          ");
    EXPECT_EQ(r.Level(), "50 ");
    EXPECT_EQ(kNewItemName.size(), 15u);
    // Where char is signed, this byte reads as -37, so without the cast it would not equal 219.
    EXPECT_EQ(static_cast<unsigned char>(kNewItemName[3]), 219);
}

// Blanks are skipped even between digits, so "1 0" is 10. Reading stops at the first other
// character ("5X " is 5), and text without a number, DEL included, gives 0.
TEST(MenuRecordTest, LevelValue) {
    struct Case {
        const char* text;
        long value;
    } cases[] = {{"50 ", 50}, {"100", 100}, {"DEL", 0}, {"   ", 0},
                 {" 10", 10}, {"1 0", 10},  {"5X ", 5}};
    for (const auto& c : cases) EXPECT_EQ(LevelValue(c.text), c.value) << c.text;
}

TEST(MenuNameEntryTest, HeaderRecord) {
    std::string h(MenuNameEntry::Header().Bytes());
    // 15 + 30 + 3 = 48 bytes: each RES is padded to its field, and the version fills the last
    // three.
    EXPECT_EQ(h, "RES" + std::string(12, ' ') + "RES" + std::string(27, ' ') + "2.0");
}

TEST(LocationRecordTest, ANewRecordIsAnActiveChoiceOfPathAndFile) {
    LocationRecord r("C:\\WP", "WP.EXE");
    // 30 bytes of path, 12 of file name and one of state make 43. A new record's state is a zero
    // byte, not a blank or '0'.
    EXPECT_EQ(r.Bytes(), "C:\\WP" + std::string(25, ' ') + "WP.EXE" + std::string(6, ' ') +
                             std::string(1, '\0'));
    r.SetState(location_record::kWithdrawn);
    // Goes through the bytes, so the state is shown to survive being stored and read back.
    const LocationRecord back = LocationRecord::FromBytes(r.Bytes());
    EXPECT_EQ(back.Path(), "C:\\WP" + std::string(25, ' '));
    EXPECT_EQ(back.File(), "WP.EXE      ");
    EXPECT_EQ(back.State(), '1');
    // Read past the end of the file: zero bytes, an active choice of nothing.
    EXPECT_EQ(LocationRecord::FromBytes("").Bytes(), std::string(43, '\0'));
}

TEST(TextTest, CapitalsTrimmingAndPadding) {
    EXPECT_EQ(AsciiCapitals("abz AZ09 \x82\xA4"), "ABZ AZ09 \x82\xA4") << "ASCII letters only";
    const struct {
        const char* text;
        const char* right;
        const char* left;
        const char* both;
    } cases[] = {{"", "", "", ""}, {"   ", "", "", ""}, {" a b ", " a b", "a b ", "a b"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TrimRight(c.text), c.right) << '"' << c.text << '"';
        EXPECT_EQ(TrimLeft(c.text), c.left) << '"' << c.text << '"';
        EXPECT_EQ(TrimBlanks(c.text), c.both) << '"' << c.text << '"';
    }
    // PaddedTo gives exactly the width asked for and cuts what is longer; PaddedAtLeast leaves
    // longer text whole.
    EXPECT_EQ(PaddedTo("abc", 5), "abc  ");
    EXPECT_EQ(PaddedTo("abcdef", 3), "abc");
    EXPECT_EQ(PaddedAtLeast("abcdef", 3), "abcdef");
}

}  // namespace
}  // namespace vtl
