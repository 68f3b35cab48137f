// The files VTLFM leaves, compared with bytes spelt out here field by field,
// so that no record layout of the suite's own helps build what is expected.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"

namespace vtl::test {
namespace {

constexpr const char* kToken = "BYTETOK7";

std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}
std::string Zeros(std::size_t n) {
    // The count constructor stores real NUL bytes, where a string built from a literal of them
    // would end at the first one.
    return std::string(n, '\0');
}

// Passes one token both in VTL_TOKEN and ahead of the words. It supplies no keys, so the sort
// test, which sends a space, calls RunProgram itself.
RunResult RunMaintenance(const Scratch& s, const std::string& words) {
    RunOptions o;
    o.env.emplace_back("VTL_TOKEN", kToken);
    RunResult r = RunProgram(s, "vtlfm", {std::string(kToken) + " " + words}, o);
    EXPECT_EQ(r.status, 0) << r.err;
    return r;
}

// Menu 15, item 20, file 12, path 30, level 3, CP 2, parameters 32.
const std::string kTools = "Tools" + Blanks(10) + "Edit" + Blanks(16) + "E.EXE" + Blanks(7) +
                           "C:\\TOOLS" + Blanks(22) + "20 " + "C " + "/q" + Blanks(30);
const std::string kChessDeleted = "Games" + Blanks(10) + "Chess" + Blanks(15) + "CHESS.EXE" +
                                  Blanks(3) + "C:\\GAMES" + Blanks(22) + "DEL" + Blanks(2) +
                                  Blanks(32);
const std::string kGoOverflowMenu = "Games" + Blanks(10) + "Go" + Blanks(18) + "GO.COM" +
                                    Blanks(6) + "C:" + Blanks(28) + "5  " + "OM" + Blanks(32);
// Differs from kGoOverflowMenu only in the two option bytes, "OM" turned to blanks.
const std::string kGoCleared = "Games" + Blanks(10) + "Go" + Blanks(18) + "GO.COM" + Blanks(6) +
                               "C:" + Blanks(28) + "5  " + "  " + Blanks(32);
const std::string kNeverFilled = Zeros(114);
// Only the 15 name bytes differ from kNeverFilled: 8 of text and 7 blanks, then the 99 zeros left
// as they were.
const std::string kNamedNewItem = "NEW\xDBITEM" + Blanks(7) + Zeros(99);
const std::string kAlphaOverflowItem = "Alpha" + Blanks(10) + "A" + Blanks(19) + "A.BAT" +
                                       Blanks(7) + "C:\\A" + Blanks(26) + "1  " + "OI" + Blanks(32);

// 15 + 30 + 3 = 48 bytes, the same widths as each menu entry that follows it in the pointer file.
const std::string kHeader = "RES" + Blanks(12) + "RES" + Blanks(27) + "2.0";

TEST(VtlfmFileBytes, CompactionAndPointerBuildLeaveTheseBytes) {
    // A miscounted pad in an input record stops the test here, before a shifted field can look
    // like a VTLFM error.
    for (const std::string& record :
         {kTools, kChessDeleted, kGoOverflowMenu, kNeverFilled, kAlphaOverflowItem})
        ASSERT_EQ(record.size(), 114u);
    Scratch s;
    const std::string data =
        kTools + kChessDeleted + kGoOverflowMenu + kNeverFilled + kAlphaOverflowItem;
    s.Write("MAINMENU.DAT", data);
    s.Write("MAINMENU.BAK", "older data backup");
    s.Write("MENUNME.FIL", "last pointer file");
    s.Write("MENUNME.BAK", "older pointer backup");
    // The hex escape ends at "T" because that is no hex digit; a menu name starting with A to F
    // would need a split literal.
    RunMaintenance(s, "FM 1 0 1 \xEETools");

    // The backup holds the data from before the whole run, though compaction and the pointer build
    // both change the file.
    EXPECT_EQ(s.Read("MAINMENU.BAK"), data);
    // Five records (570 bytes) become four (456): the DEL record goes, OM is blanked, the zero
    // record gets its name, and OI stays.
    EXPECT_EQ(s.Read("MAINMENU.DAT"), kTools + kGoCleared + kNamedNewItem + kAlphaOverflowItem);
    // Games before Tools; Alpha has only a flagged item, the new item no menu.
    EXPECT_EQ(s.Read("MENUNME.FIL"), kHeader + "Games" + Blanks(10) + Zeros(30) + "5  " + "Tools" +
                                         Blanks(10) + Zeros(30) + "20 ");
    EXPECT_EQ(s.Read("MENUNME.BAK"), "last pointer file");
}

TEST(VtlfmFileBytes, EmptyDataFileCompactsToOneRecordTheBuildNames) {
    struct Case {
        const char* words;
        std::string data;
    } cases[] = {
        {"DM 0 0 0 MAINMENU.DATVTL", Zeros(114)},
        {"DM 0 0 1 MAINMENU.DATVTL", kNamedNewItem},
    };
    for (const Case& c : cases) {
        Scratch s;
        s.Write("MAINMENU.DAT", "");
        RunMaintenance(s, c.words);
        EXPECT_EQ(s.Read("MAINMENU.DAT"), c.data) << c.words;
        // The expected backup is empty, so its existence is checked apart from its content.
        EXPECT_TRUE(s.Exists("MAINMENU.BAK")) << c.words;
        EXPECT_EQ(s.Read("MAINMENU.BAK"), "") << c.words;
    }
    Scratch s;
    s.Write("MAINMENU.DAT", "");
    RunMaintenance(s, "DM 0 0 1 MAINMENU.DATVTL");
    // The one record, named by the build, adds no menu, so the header stands alone; with no
    // earlier pointer file there is nothing to back up.
    EXPECT_EQ(s.Read("MENUNME.FIL"), kHeader);
    EXPECT_FALSE(s.Exists("MENUNME.BAK"));
}

TEST(VtlfmFileBytes, SortAndOverflowFlagsRewriteOnlyTheirBytes) {
    // 101 items of Games with names falling in file order and the options
    // "CP": the first 100 come out ascending, the 101st loses its options to
    // the flag.
    auto item = [](int n, const std::string& cp) {
        // The padding fits three-digit numbers only: 4 + 3 + 13 = 20 bytes of item name.
        return "Games" + Blanks(10) + "Item" + std::to_string(n) + Blanks(13) + "G.EXE" +
               Blanks(7) + "C:\\G" + Blanks(26) + "10 " + cp + Blanks(32);
    };
    Scratch s;
    std::string data, expected;
    for (int n = 1; n <= 101; ++n) data += item(300 - n, "CP");
    // The input runs from Item299 down to Item199. The first 100 in file order sort to Item200
    // through Item299, while Item199 stays last, although a sort of all 101 would put it first.
    for (int n = 1; n <= 100; ++n) expected += item(199 + n, "CP");
    expected += item(199, "OI");
    ASSERT_EQ(data.size(), 101u * 114);
    s.Write("MAINMENU.DAT", data);
    RunOptions o;
    o.keys = " ";
    o.env.emplace_back("VTL_TOKEN", kToken);
    RunResult r = RunProgram(s, "vtlfm", {std::string(kToken) + " FM 0 1 0 \xEEGames"}, o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.Read("MAINMENU.DAT"), expected);
    // With the compaction and build flags at 0, the rewrite leaves neither a data backup nor a
    // pointer file.
    EXPECT_FALSE(s.Exists("MAINMENU.BAK"));
    EXPECT_FALSE(s.Exists("MENUNME.FIL"));
}

}  // namespace
}  // namespace vtl::test
