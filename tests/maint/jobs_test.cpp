// The maintenance jobs on data held in memory: which records stay, move and
// carry which flags.
#include <gtest/gtest.h>

#include "common/menu/data_bytes.h"
#include "maint/compaction.h"
#include "maint/overflow_flagging.h"
#include "maint/pointer_build.h"
#include "maint/sort.h"
#include "tests/maint/records.h"

namespace vtl::maint {
namespace {

using test::FieldOf;
using test::Rec;
using test::RecordOf;

// Level DEL marks a record as deleted only when it is spelled exactly so: r4 with "del" and r6
// with " DE" stay. Outside DM mode the name plays no part, so r1 survives there; in DM mode the
// menu must match in full and in case, which spares "Games Extra" and "GAMES". A name that no
// record carries, as mainmenu.datvtl, drops nothing beyond the deleted ones.
TEST(CompactionTest, DropsDeletedRecordsAndTheNamedMenuInDmMode) {
    const std::string r1 = Rec("Games", "One"), r2 = Rec("Games", "Two", "DEL"),
                      r3 = Rec("Games Extra", "Three"), r4 = Rec("GAMES", "Four", "del"),
                      r5 = Rec("Tools", "Five", "DEL"), r6 = Rec("Tools", "Six", " DE");
    const std::string all = r1 + r2 + r3 + r4 + r5 + r6;
    struct Case {
        bool dm;
        std::string name;
        std::string expected;
    } cases[] = {
        {false, "Games", r1 + r3 + r4 + r6},
        {true, "Games", r3 + r4 + r6},
        {true, "mainmenu.datvtl", r1 + r3 + r4 + r6},
        {true, "Tools", r1 + r3 + r4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompactRecords(all, c.dm, c.name), c.expected) << c.dm << " " << c.name;
}

TEST(CompactionTest, EmptyFileGivesOneZeroRecordAndTrailingBytesStay) {
    // The result never shrinks to zero records: with none read, one record of 114 zero bytes is
    // made, and the four bytes of "tail", too few for a record, follow it.
    EXPECT_EQ(CompactRecords("", false, ""), std::string(114, '\0'));
    EXPECT_EQ(CompactRecords("tail", false, ""), std::string(114, '\0') + "tail");
    const std::string kept = Rec("A", "x"), gone = Rec("A", "y", "DEL");
    // The mode is not DM, so the name "A" does not take `kept` with it. The seven odd bytes move
    // up behind the last record left.
    EXPECT_EQ(CompactRecords(gone + kept + "partial", false, "A"), kept + "partial");
    // Compacting again changes nothing.
    EXPECT_EQ(CompactRecords(kept + "partial", false, "A"), kept + "partial");
}

TEST(SortTest, ShellSortKeepsTheOrderItsStepsLeaveForEqualKeys) {
    // The gap-2 pass swaps the first B past the second: equal keys change
    // their relative order, as the sort always did.
    std::vector<std::string> e = {"Bx", "By", "A ", "C "};
    // The key {0, 1} is the first character, so the second letter just tells the two Bs apart. Gap
    // 2 exchanges Bx with A; gap 1 then finds By and Bx equal and leaves them. A stable sort would
    // give Bx before By and fail here.
    ShellSort(e, {0, 1});
    EXPECT_EQ(e, (std::vector<std::string>{"A ", "By", "Bx", "C "}));

    std::vector<std::string> none, one = {"Q"};
    // With no entry or a single one there is no pair to compare; the call on `none` just has to
    // return.
    ShellSort(none, {0, 1});
    ShellSort(one, {0, 1});
    EXPECT_EQ(one, std::vector<std::string>{"Q"});
}

// Each pair pins one rule. 0x81 ranks above Z, so bytes compare unsigned; a blank (0x20) ranks
// above 0x01, so padding counts as characters; "[" (0x5B) ranks above Z (0x5A) but below z (0x7A),
// so folding to lower case instead would turn the last result round. Equal keys are not greater in
// either direction.
TEST(SortTest, KeysCompareUpperCasedByCodeOverTheFullWidth) {
    struct Case {
        const char* a;
        const char* b;
        bool greater;
    } cases[] = {
        {"beta", "Alpha", true}, {"alpha", "ALPHA", false}, {"ALPHA", "alpha", false},
        {"\x81  ", "zzz", true}, {"ab ", "ab\x01", true},   {"a[", "AZ", true},
    };
    for (const Case& c : cases) {
        // The width comes from the first text, so the second must be at least as long: "beta" is
        // compared with the first four letters of "Alpha".
        const std::size_t w = std::string_view(c.a).size();
        EXPECT_EQ(KeyGreater(c.a, c.b, {0, w}), c.greater) << c.a << " / " << c.b;
    }
}

TEST(SortTest, MenuRecordsAreSortedInTheirOwnPositions) {
    std::string data;
    for (int n = 1; n <= 10; ++n) data += Rec("Other", "Item" + std::to_string(n));
    // Record numbers count from 1, so record 3 starts at byte 228. Replacing 114 bytes by 114
    // keeps the other records where they are.
    auto put = [&](int n, const std::string& r) { data.replace((n - 1) * 114, 114, r); };
    put(3, Rec("M", "Zeta"));
    put(7, Rec("M", "alpha"));
    put(9, Rec("M", "Beta"));
    std::string before = data;
    // The numbers name the places the menu owns. Zeta, alpha and Beta at 3, 7 and 9 come back as
    // alpha, Beta and Zeta in the same three places, and the seven places between them must not
    // change by a byte.
    SortMenuRecords(data, {3, 7, 9});
    EXPECT_EQ(RecordOf(data, 3), Rec("M", "alpha"));
    EXPECT_EQ(RecordOf(data, 7), Rec("M", "Beta"));
    EXPECT_EQ(RecordOf(data, 9), Rec("M", "Zeta"));
    for (int n : {1, 2, 4, 5, 6, 8, 10}) EXPECT_EQ(RecordOf(data, n), RecordOf(before, n));
    std::string again = data;
    SortMenuRecords(again, {3, 7, 9});
    EXPECT_EQ(again, data);
}

TEST(SortTest, TheSortedFileIsWrittenFromTheDataWithTheMovedRecordsGivenAnew) {
    // Records given anew at the first place, after a left-out record, at the
    // last place before bytes that make no whole record; the rest is written
    // from the data as it is.
    const std::string r1 = Rec("M", "1"), r2 = Rec("M", "2", "DEL"), r3 = Rec("M", "3"),
                      r4 = Rec("M", "4"), r5 = Rec("M", "5");
    DataBytes data(r1 + r2 + r3 + r4 + r5 + "tail");
    // Dropping a record renumbers those behind it: r3 becomes record 2 and r5 record 4. The count
    // takes in whole records, not "tail".
    data.DropRecords([&](std::string_view r) { return r == r2; });
    ASSERT_EQ(data.Records(), 4);
    EXPECT_EQ(data.Record(2), r3);
    const std::string a = Rec("M", "a"), b = Rec("M", "b"), c = Rec("M", "c");
    // These numbers are the ones after the drop, so 1, 2 and 4 stand for r1, r3 and r5, and r4 as
    // record 3 is passed through.
    const DataBytes::RecordChange changes[] = {{1, a}, {2, b}, {4, c}};
    std::string written;
    for (std::string_view piece : data.PiecesWith(changes)) written += piece;
    EXPECT_EQ(written, a + b + r4 + c + "tail");
    std::string unchanged;
    // With no changes the pieces still leave r2 out, and the four bytes at the end are kept.
    for (std::string_view piece : data.PiecesWith({})) unchanged += piece;
    EXPECT_EQ(unchanged, r1 + r3 + r4 + r5 + "tail");
}

TEST(OverflowFlaggingTest, RecordsPastTheHundredthCarryOiAndOldFlagsGo) {
    std::string data;
    // A Small record follows Big records 20, 40, 60, 80 and 100, so the 101st Big record is record
    // 106 of the file. Counting file records instead of the menu's own would flag from the 97th
    // Big record on.
    for (int n = 1; n <= 105; ++n) {
        data += Rec("Big", "i" + std::to_string(n), "10", n == 5 ? "OI" : "CP");
        if (n % 20 == 0) data += Rec("Small", "s", "10", "OI");
    }
    data += "xyz";
    MarkOverflowItems(data, "Big");
    int seen = 0;
    // The division drops the three bytes of "xyz", leaving the 110 whole records.
    for (std::size_t n = 1; n <= data.size() / 114; ++n) {
        const std::string r = RecordOf(data, static_cast<int>(n));
        const std::string cp = FieldOf(r, menu_record::kCp);
        if (FieldOf(r, menu_record::kMenu).starts_with("Small")) {
            EXPECT_EQ(cp, "OI");
            continue;
        }
        ++seen;
        // The fifth Big record came with OI but lies within the first hundred, so its flag is
        // blanked; a CP there is not an overflow flag and stays. Small keeps its OI since another
        // menu was named.
        EXPECT_EQ(cp, seen > 100 ? "OI" : seen == 5 ? "  " : "CP") << seen;
    }
    EXPECT_EQ(seen, 105);
    EXPECT_TRUE(data.ends_with("xyz"));
}

TEST(PointerBuildTest, LowestLevelPerMenuInOrderOfFirstAppearance) {
    std::string data = Rec("B", "b1", "30") + Rec("A", "a1", "20") + Rec("B", "b2", "10") +
                       Rec("C", "c1", "5") + Rec("C", "c2", "50", "OI") + Rec("D", "d1", "50") +
                       Rec("D", "d2", "10") + Rec("D", "d3", "100");
    const std::string before = data;
    // The table takes one entry per menu, at the place where the name first appears: B, A, C, D.
    // CollectMenus may write into `data`, so the copy shows that it leaves records with nothing to
    // correct alone.
    MenuTable t = CollectMenus(data);
    EXPECT_EQ(data, before);
    EXPECT_FALSE(t.tooMany);
    ASSERT_EQ(t.menus.size(), 4u);
    const char* names[] = {"B", "A", "C", "D"};
    const char* levels[] = {"10 ", "20 ", "5  ", "10 "};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TrimRight(t.menus[i].Menu()), names[i]);
        EXPECT_EQ(t.menus[i].Level(), levels[i]);
        // The 30 bytes between the 15-byte name and the level must be zeros, not blanks.
        EXPECT_EQ(t.menus[i].Bytes().substr(15, 30), std::string(30, '\0'));
    }
}

TEST(PointerBuildTest, TheLevelIsTheTextOfTheFirstRecordWithTheSmallestValue) {
    // Text that is no number counts as 0, so DEL and a blank level win. Equal values keep the
    // earlier text, "10" or "010". "1 0" loses to 9, so the blank inside does not end the number:
    // read as 1 it would win.
    struct Case {
        std::vector<std::string> levels;  // of one menu's records, in file order
        std::string entry;
    } cases[] = {
        {{"50", "10", "100"}, "10 "}, {{"10", "010"}, "10 "}, {{"010", "10"}, "010"},
        {{"30", "DEL"}, "DEL"},       {{"5", ""}, "   "},     {{"1 0", "9"}, "9  "},
        {{"9", " 10"}, "9  "},
    };
    for (const Case& c : cases) {
        std::string data;
        for (const std::string& level : c.levels) data += Rec("Menu", "x", level);
        MenuTable t = CollectMenus(data);
        ASSERT_EQ(t.menus.size(), 1u);
        // The message prints two levels, so a case needs at least two.
        EXPECT_EQ(t.menus[0].Level(), c.entry) << c.levels[0] << " " << c.levels[1];
    }
}

TEST(PointerBuildTest, ZeroNamesNewItemsOiRecordsAndStaleOmFlags) {
    std::string zero(114, '\0');
    // Of these four records just Back earns an entry: the zero record is given the new item name,
    // a new item is not listed, and an OI record is passed over. Back is listed in spite of its OM
    // flag, which is worked out afresh and cleared.
    std::string data = zero + Rec(kNewItemNameTrimmed, "n") + Rec("Only", "x", "5", "OI") +
                       Rec("Back", "y", "7", "OM") + "tail";
    MenuTable t = CollectMenus(data);
    ASSERT_EQ(t.menus.size(), 1u);
    EXPECT_EQ(TrimRight(t.menus[0].Menu()), "Back");
    std::string named = zero;
    named.replace(0, 15, kNewItemName);
    EXPECT_EQ(RecordOf(data, 1), named);
    EXPECT_EQ(FieldOf(RecordOf(data, 3), menu_record::kCp), "OI");
    EXPECT_EQ(FieldOf(RecordOf(data, 4), menu_record::kCp), "  ");
    EXPECT_TRUE(data.ends_with("tail"));
}

// The second round runs backwards with OM on each record. It shows that the first twenty names to
// appear keep their places, that their stale flags go, and that the records of Menu21 and Menu22
// are flagged in both rounds.
TEST(PointerBuildTest, MenusPastTheTwentiethAreFlaggedOnEveryRecord) {
    std::string data;
    for (int m = 1; m <= 22; ++m) data += Rec("Menu" + std::to_string(m), "a");
    for (int m = 22; m >= 1; --m) data += Rec("Menu" + std::to_string(m), "b", "10", "OM");
    MenuTable t = CollectMenus(data);
    EXPECT_TRUE(t.tooMany);
    EXPECT_EQ(t.menus.size(), 20u);
    for (std::size_t n = 1; n <= data.size() / 114; ++n) {
        const std::string r = RecordOf(data, static_cast<int>(n));
        const std::string name(TrimRight(FieldOf(r, menu_record::kMenu)));
        const bool extra = name.starts_with("Menu21") || name.starts_with("Menu22");
        EXPECT_EQ(FieldOf(r, menu_record::kCp), extra ? "OM" : "  ") << name;
    }
    const std::string file = PointerFileBytes(t.menus);
    // One header and 20 entries of 48 bytes each make 1008 bytes.
    EXPECT_EQ(file.size(), 21u * 48);
    EXPECT_EQ(file.substr(0, 48), std::string(MenuNameEntry::Header().Bytes()));
}

}  // namespace
}  // namespace vtl::maint
