// Moving through the records and fields of a view: which record the cursor
// is on (a Z typed over its Item shows it in the file), on which window line,
// and which record heads the window.
#include <gtest/gtest.h>

#include "tests/editor/record_editor_fixture.h"

namespace vtl::test::editor {
namespace {

const int kEditColours = Attribute(0, 7);  // default profile, inverse

int CursorLine(const RunResult& r) {
    for (int line = 1; line <= 10; ++line)
        if (ScreenAttribute(r.video, 0, line + 5, 25) == kEditColours) return line;
    return 0;
}

// "Item 12" -> 12, as the top line of the window shows it.
int TopItem(const RunResult& r) {
    std::string item = Trimmed(ScreenText(r.video, 0, 6, 25, 20));
    return item.size() > 5 ? std::stoi(item.substr(5)) : 0;
}

TEST(RecordEditorMoves, CursorKeysOnViewsOfOneTenAndMoreRecordsThanAWindow) {
    struct Case {
        int records;
        const char* keys;
        int position, line, top;
    };
    const Case cases[] = {
        {25, "", 1, 1, 1},
        {25, "<Down>", 2, 2, 1},
        {25, "<Down><Up>", 1, 1, 1},
        {25, "<Up>", 1, 1, 1},
        {25, "<Down><Down><Down><Down><Down><Down><Down><Down><Down>", 10, 10, 1},
        {25, "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>", 11, 10, 2},
        {25, "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><PgUp><Up>", 1, 1, 1},
        {25, "<PgDn>", 10, 10, 1},
        {25, "<PgDn><PgDn>", 10, 1, 10},
        {25, "<Down><PgDn><PgDn>", 11, 10, 2},
        {25, "<PgDn><PgUp>", 1, 1, 1},
        {25, "<PgUp>", 1, 1, 1},
        {25, "<End>", 25, 6, 20},
        {25, "<End><Down>", 25, 6, 20},
        {25, "<End><Up>", 24, 5, 20},
        {25, "<End><PgUp>", 16, 1, 16},
        {25, "<End><Home>", 1, 1, 1},
        {25, "<PgDn><PgDn><Up>", 9, 1, 9},
        {10, "<PgDn>", 10, 10, 1},
        {10, "<End>", 10, 6, 5},
        {10, "<Down><PgDn><PgDn>", 10, 9, 2},
        {1, "<Down>", 1, 1, 1},
        {1, "<End>", 1, 1, 1},
        {1, "<PgDn>", 1, 1, 1},
        {1, "<PgUp><Up><Home>", 1, 1, 1},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        const std::string data = MenuRecords("Games", c.records);
        WriteData(scratch, data, {"Games"});
        RunResult r = RunEditor(scratch, std::string("a") + c.keys);
        EXPECT_EQ(CursorLine(r), c.line) << c.records << " " << c.keys << "\n"
                                         << ScreenDump(r.video, 0);
        EXPECT_EQ(TopItem(r), c.top) << c.records << " " << c.keys;
        EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data) << "moves write nothing";

        RunResult marked = RunEditor(scratch, std::string("a") + c.keys + "Z<Enter>");
        const std::string after = scratch.Read("MAINMENU.DAT");
        ASSERT_EQ(after.size(), data.size());
        for (int n = 1; n <= c.records; ++n) {
            const std::string item = "Item " + std::to_string(n);
            EXPECT_EQ(Trimmed(FieldOf(after, n, menu_record::kItem)),
                      n == c.position ? "Z" + item.substr(1) : item)
                << c.records << " " << c.keys << " record " << n;
        }
    }
}

TEST(RecordEditorMoves, AMovementKeyDropsWhatWasTyped) {
    Scratch scratch;
    const std::string data = MenuRecords("Games", 3);
    WriteData(scratch, data, {"Games"});
    RunResult r = RunEditor(scratch, "aXYZ<Down>QQ<Tab>");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data);
    EXPECT_EQ(Trimmed(ScreenText(r.video, 0, 6, 25, 20)), "Item 1");
    EXPECT_EQ(Trimmed(ScreenText(r.video, 0, 7, 25, 20)), "Item 2");
}

TEST(RecordEditorMoves, EnterOnAnUnchangedFieldMovesOnAndOnAChangedOneStays) {
    Scratch scratch;
    WriteData(scratch, MenuRecords("Games", 2), {"Games"});
    // Item unchanged: Enter goes to Path, where Alt+E empties the path.
    RunResult r = RunEditor(scratch, "a<Enter><A-e>");
    EXPECT_EQ(Trimmed(FieldOf(scratch.Read("MAINMENU.DAT"), 1, menu_record::kPath)), "");
    // Item changed: Enter stores it and the cursor stays, so the next text
    // goes into the Item again.
    RunResult stays = RunEditor(scratch, "aChess<Enter>Draughts<Enter>");
    EXPECT_EQ(Trimmed(FieldOf(scratch.Read("MAINMENU.DAT"), 1, menu_record::kItem)), "Draughts");
}

}  // namespace
}  // namespace vtl::test::editor
