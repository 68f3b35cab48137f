// What a confirmed field does to MAINMENU.DAT: levels, add mode and its
// limit, deletion marks, and the maintenance run on leaving that only the
// menu, item and level changes and the marks ask for.
#include <gtest/gtest.h>

#include "tests/editor/record_editor_fixture.h"

namespace vtl::test::editor {
namespace {

// Each test lays out known records, plays keys and compares MAINMENU.DAT and the screen with what
// they should have become. A confirmed change is written at once, but sorting, removing marked
// records and rebuilding MENUNME.FIL wait until Esc leaves the record editor. Key strings without
// that last Esc therefore show the file as the single changes left it, with new records at the end
// and marked ones still present. The cursor starts on the Item, and two steps back lead over the
// Menu to the Level.
constexpr const char* kToLevel = "<S-Tab><S-Tab>";

TEST(RecordEditorCommit, TheLevelFieldTakesZeroToHundred) {
    struct Case {
        const char* typed;
        const char* stored;  // "" refused
    };
    // Both ends of the range are taken and 101 is the first value too high. Accepted levels fill
    // three characters, so 7 is stored with two blanks behind it.
    const Case cases[] = {{"0", "0  "}, {"100", "100"}, {"7", "7  "},
                          {"101", ""},  {"1a", ""},     {"<A-e>", ""}};
    for (const Case& c : cases) {
        Scratch scratch;
        const std::string data = MenuRecords("Games", 2);
        WriteData(scratch, data, {"Games"});
        const bool refused = std::string(c.stored).empty();
        std::string keys = std::string("a") + kToLevel;
        // Alt+E empties the field by itself and is refused at once, so that case gets neither the
        // deletes nor an Enter.
        if (std::string(c.typed) != "<A-e>") keys += "<Del><Del><Del>";
        keys += c.typed;
        keys += std::string(c.typed) == "<A-e>" ? "" : "<Enter>";
        RunResult r = RunEditor(scratch, keys);
        const std::string after = scratch.Read("MAINMENU.DAT");
        // After a refusal the record still has the level 50 it was made with.
        EXPECT_EQ(FieldOf(after, 1, menu_record::kLevel), refused ? "50 " : c.stored) << c.typed;
        EXPECT_EQ(RecordOf(after, 2), RecordOf(data, 2));
        if (refused) {
            EXPECT_EQ(TonesBut300(r), (std::vector<std::string>{"1300 2", "600 1"})) << c.typed;
            // The separator is whole again, the mode label gone with it.
            EXPECT_EQ(ScreenText(r.video, 0, 16, 2, 40), std::string(40, '\xDC')) << c.typed;
        } else {
            EXPECT_EQ(TonesBut300(r), std::vector<std::string>{}) << c.typed;
        }
    }
}

TEST(RecordEditorCommit, LeavingRunsMaintenanceOnlyForMenuItemLevelAndMarks) {
    struct Case {
        const char* name;
        const char* keys;
        std::vector<std::string> items;  // the items in the file afterwards
        std::vector<std::string> menus;  // the pointer file afterwards
        bool maintained;
    };
    // Six deletes remove Item 1 completely, and Zebra then sorts behind Item 3. Arcade needs no
    // deletes because its six letters cover the five of Games; only record 1 changes its menu, so
    // both names must be in the pointer file.
    const Case cases[] = {
        {"an item name: sorted",
         "a<Del><Del><Del><Del><Del><Del>Zebra<Enter><Esc>",
         {"Item 2", "Item 3", "Zebra"},
         {"Games"},
         true},
        {"a mark: removed", "a<Down><A-d><Esc>", {"Item 1", "Item 3"}, {"Games"}, true},
        {"a menu name: pointer file rebuilt",
         "a<S-Tab>Arcade<Enter><Esc>",
         {"Item 1", "Item 2", "Item 3"},
         {"Arcade", "Games"},
         true},
        {"a level key", "a<S-F9><Esc>", {"Item 1", "Item 2", "Item 3"}, {"Games"}, true},
        {"CP flags alone", "a<A-c><A-p><Esc>", {"Item 1", "Item 2", "Item 3"}, {"Games"}, false},
        {"nothing", "a<Esc>", {"Item 1", "Item 2", "Item 3"}, {"Games"}, false},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        WriteData(scratch, MenuRecords("Games", 3), {"Games"});
        RunResult r = RunEditor(scratch, c.keys);
        EXPECT_EQ(r.status, 3) << c.name << r.err;
        const std::string after = scratch.Read("MAINMENU.DAT");
        std::vector<std::string> items;
        // n is the record number, counted from 1, and a record is read only if the file holds all
        // of it.
        for (std::size_t n = 1; n * menu_record::kLength <= after.size(); ++n)
            items.push_back(Trimmed(FieldOf(after, static_cast<int>(n), menu_record::kItem)));
        EXPECT_EQ(items, c.items) << c.name;
        const std::string pointer = scratch.Read("MENUNME.FIL");
        std::vector<std::string> menus;
        // The first 48 bytes hold no menu name and are skipped; each later entry begins with a
        // name of 15 characters.
        for (std::size_t at = 48; at + 48 <= pointer.size(); at += 48)
            menus.push_back(Trimmed(pointer.substr(at, 15)));
        EXPECT_EQ(menus, c.menus) << c.name;
        // Without a maintenance run no file is rewritten, so no backup is taken.
        if (!c.maintained) {
            EXPECT_FALSE(scratch.Exists("MENUNME.BAK") || scratch.Exists("MAINMENU.BAK")) << c.name;
        }
        // Back on the utilities screen.
        EXPECT_EQ(ScreenText(r.video, 0, 2, 33, 14), "MENU UTILITIES") << c.name;
    }
}

TEST(RecordEditorCommit, AltDMarksWritesAndMovesDown) {
    Scratch scratch;
    const std::string data = MenuRecords("Games", 2);
    WriteData(scratch, data, {"Games"});
    // The first Alt+D marks record 1 and moves to record 2, the second marks record 2, and the
    // third finds it marked already. DEL must still be there afterwards: the key sets the mark and
    // does not switch it off again.
    RunResult r = RunEditor(scratch, "a<A-d><A-d><A-d>");
    const std::string after = scratch.Read("MAINMENU.DAT");
    EXPECT_EQ(FieldOf(after, 1, menu_record::kLevel), "DEL");
    EXPECT_EQ(FieldOf(after, 2, menu_record::kLevel), "DEL") << "on the last record it stays";
    EXPECT_EQ(ScreenText(r.video, 0, 6, 5, 3), "DEL");
    EXPECT_EQ(ScreenAttribute(r.video, 0, 6, 5), Attribute(4, 0));
    EXPECT_EQ(ScreenAttribute(r.video, 0, 7, 5), Attribute(4, 0));
    EXPECT_EQ(ScreenAttribute(r.video, 0, 7, 25), Attribute(0, 7));

    // A level typed over the mark replaces it; a level key too.
    RunResult typed = RunEditor(scratch, std::string("a") + kToLevel + "<Del><Del><Del>9<Enter>");
    RunResult key = RunEditor(scratch, "a<Down><S-F7>");
    const std::string again = scratch.Read("MAINMENU.DAT");
    EXPECT_EQ(FieldOf(again, 1, menu_record::kLevel), "9  ");
    EXPECT_EQ(FieldOf(again, 2, menu_record::kLevel), "25 ");
}

TEST(RecordEditorCommit, AddModeAppendsACompleteRecordAndOffersTheNext) {
    Scratch scratch;
    const std::string data = MenuRecords("Games", 2);
    WriteData(scratch, data, {"Games"});
    // Item, then Path and Filename: each Enter on an incomplete record moves on.
    RunResult r = RunEditor(scratch, "a<A-a>New<Enter>c:\\prog<Enter>PROG.EXE<Enter>");
    EXPECT_EQ(r.status, 3) << r.err;
    // Without a final Esc nothing is sorted, so the new record stands behind the old ones. Its
    // path is in capitals, as in edit mode.
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"),
              data + Rec({.item = "New", .file = "PROG.EXE", .path = "C:\\PROG"}));
    EXPECT_EQ(ScreenText(r.video, 0, 16, 30, 10), " ADD MODE ");
    EXPECT_EQ(Trimmed(ScreenText(r.video, 0, 8, 25, 20)), "New");
    // The next blank record on line 4: the menu kept, level 50.
    EXPECT_EQ(Row(r, 9).substr(0, 24), "    50  Games           ");
    EXPECT_EQ(ScreenAttribute(r.video, 0, 9, 25), Attribute(0, 7)) << "cursor on its Item";

    // Incomplete, nothing is written; the moves are ignored; Esc drops it.
    Scratch part;
    WriteData(part, data, {"Games"});
    // Enter has moved on to the Path when the three moves come. If one of them left the blank
    // record, the half-filled line could reach the file.
    RunResult moved = RunEditor(part, "a<A-a>Half<Enter><Up><Home><PgUp><Esc>");
    EXPECT_EQ(part.Read("MAINMENU.DAT"), data);

    // Alt+A again: edit mode, cursor on record 1.
    RunResult back = RunEditor(part, "a<A-a><A-a>");
    EXPECT_EQ(ScreenText(back.video, 0, 16, 30, 11), " EDIT MODE ");
    EXPECT_EQ(ScreenAttribute(back.video, 0, 6, 25), Attribute(0, 7));
}

TEST(RecordEditorCommit, AMenuKeyCompletesTheBlankRecordInAddMode) {
    Scratch scratch;
    const std::string data = MenuRecords("Games", 2);
    WriteData(scratch, data, {"Games"});
    // The Menu emptied first, so that the record waits for a menu name.
    RunResult r = RunEditor(scratch, "a<A-a><S-Tab><A-e>New<Enter>C:\\PROG<Enter>PROG.EXE<Enter>");
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data) << "no menu name yet";
    // The run before wrote nothing, so this one starts from the same two records. F5 fills in the
    // last missing field, and the record is written without another Enter.
    RunResult f5 =
        RunEditor(scratch, "a<A-a><S-Tab><A-e>New<Enter>C:\\PROG<Enter>PROG.EXE<Enter><F5>");
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data + Rec({.menu = "Graphics", .item = "New"}));
    EXPECT_EQ(Row(f5, 9).substr(0, 24), "    50  Graphics        ") << ScreenDump(f5.video, 0);
}

TEST(RecordEditorCommit, AHundredItemsTakeNoMore) {
    Scratch scratch;
    // The menu is exactly full, so the first record added is already one too many.
    const std::string data = MenuRecords("Big", 100);
    WriteData(scratch, data, {"Big"});
    RunResult r = RunEditor(scratch, "a<A-a>X<Enter>C:\\PROG<Enter>PROG.EXE<Enter>");
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data);
    EXPECT_EQ(TonesBut300(r), kWarningTones);
    EXPECT_EQ(ScreenText(r.video, 0, 16, 2, 78),
              " Too many menu items.  100 items max.  Exit ADD mode or press ESC to continue.");

    // The whole-file view has no limit.
    RunResult whole = RunEditor(scratch, "<F1><A-a>X<Enter>C:\\PROG<Enter>PROG.EXE<Enter>");
    const std::string after = scratch.Read("MAINMENU.DAT");
    // Stops the test if the record was not added, since the next line reads record 101.
    ASSERT_EQ(after.size(), data.size() + menu_record::kLength);
    EXPECT_EQ(RecordOf(after, 101), Rec({.menu = "Big", .item = "X"}));
}

TEST(RecordEditorCommit, ANewMenuStartsInAddModeAndComesIntoBeingWithItsFirstRecord) {
    Scratch scratch;
    const std::string data = MenuRecords("Games", 1);
    WriteData(scratch, data, {"Games"});
    // F4 has already switched add mode on. Alt+A would normally go back to edit mode, but the new
    // menu has no record to edit.
    RunResult empty = RunEditor(scratch, "<F4>Office<Enter><A-a>");
    EXPECT_EQ(ScreenText(empty.video, 0, 16, 30, 10), " ADD MODE ") << "stays in add mode";
    EXPECT_EQ(Row(empty, 6).substr(0, 24), "    50  Office          ");
    EXPECT_EQ(Row(empty, 7), std::string(80, ' '));

    RunResult r =
        RunEditor(scratch, "<F4>Office<Enter>Word<Enter>C:\\PROG<Enter>PROG.EXE<Enter><Esc>");
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data + Rec({.menu = "Office", .item = "Word"}));
    const std::string pointer = scratch.Read("MENUNME.FIL");
    // Three entries: the leading one without a menu, Games and Office. The third starts at 2 * 48
    // = 96.
    ASSERT_EQ(pointer.size(), 3u * 48);
    EXPECT_EQ(pointer.substr(96, 15), Padded("Office", 15));
}

}  // namespace
}  // namespace vtl::test::editor
