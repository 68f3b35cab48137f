#include <gtest/gtest.h>

#include "common/menu_record.h"
#include "common/pointer_file.h"

namespace vtl {
namespace {

TEST(MenuRecordTest, FieldsFillTheRecordAndPadWithBlanks) {
    MenuRecord r;
    r.Set(menu_record::kMenu, "Games");
    r.Set(menu_record::kLevel, "50");
    EXPECT_EQ(r.Bytes().size(), 114u);
    EXPECT_EQ(r.Menu(), "Games          ");
    EXPECT_EQ(r.Level(), "50 ");
    EXPECT_EQ(kNewItemName.size(), 15u);
    EXPECT_EQ(static_cast<unsigned char>(kNewItemName[3]), 219);
}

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
    EXPECT_EQ(h, "RES" + std::string(12, ' ') + "RES" + std::string(27, ' ') + "2.0");
}

}  // namespace
}  // namespace vtl
