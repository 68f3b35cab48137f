// The block scan for a menu's records, checked against a plain pass over
// the records on files large enough to span many blocks.
#include "common/item_scan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "common/dos/testing.h"
#include "common/menu_record.h"
#include "tests/support/menu_files.h"

namespace vtl {
namespace {

namespace fs = std::filesystem;

// The second argument goes into the item, path and command, so a menu's name can also stand where
// it must not count as a hit.
std::string Record(const std::string& menu, const std::string& rest = "") {
    return test::MenuRecordBytes(
        {.menu = menu, .item = rest, .path = "C:\\" + rest, .command = rest});
}

class ItemScanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        start_ = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "vtlscan-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir_ = tmpl;
        const char* old = std::getenv("VTL_DRIVE_C");
        if (old) oldDrive_ = old;
        hadDrive_ = old != nullptr;
        setenv("VTL_DRIVE_C", dir_.c_str(), 1);
        fs::current_path(dir_);
        dos::testing::Reset();
    }
    // The folder is left before it is removed. hadDrive_ tells an unset variable from an empty
    // one, so the setting ends as it began.
    void TearDown() override {
        fs::current_path(start_);
        if (hadDrive_) {
            setenv("VTL_DRIVE_C", oldDrive_.c_str(), 1);
        } else {
            unsetenv("VTL_DRIVE_C");
        }
        dos::testing::Reset();
        fs::remove_all(dir_);
    }
    void WriteData(const std::string& bytes) {
        dos::testing::Reset();
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before a scan opens it.
        std::ofstream(dir_ / "MAINMENU.DAT", std::ios::binary | std::ios::trunc) << bytes;
    }
    fs::path start_, dir_;
    std::string oldDrive_;
    bool hadDrive_ = false;
};

// The records of the menu, read one by one.
MenuRecordScan PlainScan(const std::string& data, const std::string& key) {
    // Records are 114 bytes long and numbered from 1, so record n starts at (n - 1) * 114, and a
    // partial one at the end is not read: 250 bytes hold records 1 and 2 with 22 bytes left over.
    // The key must not exceed 15 characters, or the padding count would wrap.
    MenuRecordScan scan;
    std::string field = key + std::string(15 - key.size(), ' ');
    for (std::size_t n = 1; n * 114 <= data.size(); ++n) {
        if (data.compare((n - 1) * 114, 15, field) != 0) continue;
        // Exactly kMaxMenuItems matches are no overflow; it takes one more.
        if (scan.records.size() == kMaxMenuItems) {
            scan.overflow = true;
            break;
        }
        scan.records.push_back(static_cast<std::int64_t>(n));
    }
    return scan;
}

TEST_F(ItemScanTest, OnlyTheExactNameAtARecordStartIsAHit) {
    // Records 1 and 6 belong to "Games". Record 4 has that name only in its later fields, record 7
    // starts with a blank, and the 60 bytes at the end start with the name but are no whole
    // record.
    const std::string data = Record("Games", "Games") + Record("Games Extra", "x") +
                             Record("GAMES", "x") + Record("Tools", "Games") +
                             Record("games", "x") + Record("Games", "y") + Record(" Games", "x") +
                             Record("Games").substr(0, 60);
    WriteData(data);
    struct Case {
        std::string key;
        std::vector<std::int64_t> records;
    } cases[] = {
        {"Games", {1, 6}}, {"Games          ", {1, 6}},  // the editor's key: the whole field
        {"GAMES", {3}},    {"Games Extra", {2}},         {"Game", {}},
        {"", {}},          {"Games Extra and more", {}},
    };
    for (const Case& c : cases) {
        MenuRecordScan scan = FindMenuRecords(c.key);
        EXPECT_EQ(scan.records, c.records) << "[" << c.key << "]";
        EXPECT_FALSE(scan.overflow);
    }
}

TEST_F(ItemScanTest, MissingFileIsCreatedEmptyAndHoldsNoRecords) {
    MenuRecordScan scan = FindMenuRecords("Games");
    EXPECT_TRUE(scan.records.empty());
    EXPECT_TRUE(fs::exists(dir_ / "MAINMENU.DAT"));
    EXPECT_EQ(fs::file_size(dir_ / "MAINMENU.DAT"), 0u);
}

TEST_F(ItemScanTest, StopsAtTheHundredAndFirstRecord) {
    for (int count : {100, 101, 150}) {
        std::string data;
        // M gets the odd record numbers, so its hundredth is record 2 * 100 - 1 = 199. With 101
        // rounds, record 201 sets the overflow but is not listed.
        for (int n = 1; n <= count; ++n) data += Record("M") + Record("Other", "M");
        WriteData(data);
        MenuRecordScan scan = FindMenuRecords("M");
        ASSERT_EQ(scan.records.size(), 100u);
        EXPECT_EQ(scan.records.back(), 199);
        EXPECT_EQ(scan.overflow, count > 100) << count;
    }
}

TEST_F(ItemScanTest, AgreesWithAPlainPassAcrossBlockBorders) {
    // Names of several lengths at every kind of place against the block
    // borders, including fields that run over a border.
    const std::string names[] = {
        "G", "Ga", "Games", "Games Extra", "GAMES", "ABCDEFGHIJKLMNO", "Other menu"};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        std::string data;
        // Up to about five reads' worth, so each file crosses several borders.
        const int records = 400 + static_cast<int>(rng() % 7000);
        for (int n = 0; n < records; ++n) {
            const std::string& name = names[rng() % 7];
            data += rng() % 2 ? Record(name, "Games G") : Record("Other menu", name);
        }
        // At most 113 bytes, so the file can end in a partial record that starts like a name but
        // must not be counted.
        data += std::string(rng() % 114, 'G');
        WriteData(data);
        for (const std::string& key : names) {
            MenuRecordScan want = PlainScan(data, key), got = FindMenuRecords(key);
            EXPECT_EQ(got.records, want.records) << "seed " << seed << " key " << key;
            EXPECT_EQ(got.overflow, want.overflow) << "seed " << seed << " key " << key;
        }
    }
}

TEST_F(ItemScanTest, KeptRecordsAreTheRecordsFoundWhole) {
    // Records at every place against the block borders, some running over
    // one, and more than a hundred of the menu: the bytes kept are each
    // record found, whole, and none past the hundredth.
    const std::string key = "Games";
    std::vector<bool> acrossABorder(3000);
    // Each later end lies one read less 4 bytes further on, 4 being the length of "Games" less
    // one: the step of reads that overlap so that a name split by a border is still seen whole.
    // Dividing by 114 gives the 0-based record at that byte, and the loop's bound keeps it below
    // 3000.
    for (std::size_t end = kScanBlockSize * kScanBlocksPerRead; end < 3000 * 114;
         end += kScanBlockSize * kScanBlocksPerRead - (key.size() - 1)) {
        acrossABorder[end / 114] = true;
    }
    std::mt19937 rng(7);
    std::string data;
    for (int n = 0; n < 3000; ++n) {
        // Records marked above always belong to the menu, and about 1 in 25 of the others do, some
        // 120 in 3000, enough to pass the limit of 100. The number in the item makes their bytes
        // differ, so a wrong record kept would show.
        data += rng() % 25 == 0 || acrossABorder[n] ? Record(key, "item " + std::to_string(n))
                                                    : Record("Other", std::to_string(n));
    }
    data += std::string(50, 'G');
    WriteData(data);
    MenuRecordScan plain = FindMenuRecords(key);
    MenuRecordScan kept = FindMenuRecords(key, true);
    EXPECT_TRUE(kept.overflow);
    EXPECT_TRUE(plain.bytes.empty());
    EXPECT_EQ(kept.records, plain.records);
    EXPECT_EQ(kept.overflow, plain.overflow);
    ASSERT_EQ(kept.bytes.size(), kept.records.size());
    for (std::size_t i = 0; i < kept.records.size(); ++i) {
        EXPECT_EQ(kept.bytes[i], data.substr((kept.records[i] - 1) * 114, 114)) << i;
    }
}

}  // namespace
}  // namespace vtl
