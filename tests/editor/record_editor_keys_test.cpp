// The preset keys (F1..F10 menu names, Shift+F7..F10 levels, Alt+F1..F10 to
// change the names, kept in VTLFKEY), the CP flags and the command line.
#include <gtest/gtest.h>

#include "tests/editor/record_editor_fixture.h"

namespace vtl::test::editor {
namespace {

std::string KeyFile(const std::vector<std::string>& entries) {
    std::string out;
    for (const std::string& e : entries) out += Padded(e, 15);
    return out;
}

TEST(RecordEditorKeys, MenuNameAndLevelKeysStoreAtOnce) {
    struct Case {
        const char* keys;
        menu_record::Field field;
        std::string value;
    };
    const Case cases[] = {
        {"a<F1>", menu_record::kMenu, "Communications "},
        {"a<F10>", menu_record::kMenu, "Word Processors"},
        {"a<S-F8>", menu_record::kLevel, "50 "},
        {"a<S-F10>", menu_record::kLevel, "100"},
        // From the CP field too, where typing is refused.
        {"a<Tab><Tab><Tab><Tab><F4>", menu_record::kMenu, Padded("Games", 15)},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        const std::string data = Rec({.menu = "Other", .level = "7"}) + Rec({.menu = "Other"});
        WriteData(scratch, data, {"Other"});
        RunResult r = RunEditor(scratch, c.keys);
        const std::string after = scratch.Read("MAINMENU.DAT");
        EXPECT_EQ(FieldOf(after, 1, c.field), c.value) << c.keys;
        EXPECT_EQ(RecordOf(after, 2), RecordOf(data, 2)) << c.keys;
    }
}

TEST(RecordEditorKeys, TheKeyFileKeepsWhatItHoldsAndGetsTheRestAsDefaults) {
    Scratch scratch;
    WriteData(scratch, MenuRecords("Games", 1), {"Games"});
    scratch.Write("VTLFKEY", KeyFile({"One", "Two", "Three", "Four", "Five"}));
    RunResult r = RunEditor(scratch, "a");
    EXPECT_EQ(scratch.Read("VTLFKEY"),
              KeyFile({"One", "Two", "Three", "Four", "Five", "Money", "Printer", "Programming",
                       "Utilities", "Word Processors", "25", "50", "75", "100"}));
    EXPECT_EQ(ScreenText(r.video, 0, 18, 1, 40), " F1 One             F2 Two              ");
}

TEST(RecordEditorKeys, AltFKeysChangeTheNamesInThePanelAndTheFile) {
    struct Case {
        const char* keys;
        std::string third;  // entry 3 afterwards
    };
    const Case cases[] = {
        {"a<A-F3><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del>Arcade<Enter>",
         Padded("Arcade", 15)},
        {"a<A-F3>Arcade<Esc>", Padded("Educational", 15)},
        {"a<A-F3><A-e>", std::string(15, ' ')},
        // Another ending key keeps the name being edited.
        {"a<A-F3>X<Tab>Y<Enter>", Padded("Yducational", 15)},
        // From the CP field, where the record editor refuses typing.
        {"a<Tab><Tab><Tab><Tab><A-F3>Z<Enter>", Padded("Zducational", 15)},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        WriteData(scratch, MenuRecords("Games", 1), {"Games"});
        RunResult r = RunEditor(scratch, c.keys);
        EXPECT_EQ(scratch.Read("VTLFKEY").substr(30, 15), c.third) << c.keys;
        EXPECT_EQ(ScreenText(r.video, 0, 19, 5, 15), c.third) << c.keys;
        EXPECT_EQ(ScreenAttribute(r.video, 0, 19, 5), Attribute(0, 7)) << c.keys;
    }
    // The new name goes into the Menu field with F3, in this run and the next.
    Scratch scratch;
    WriteData(scratch, MenuRecords("Games", 1), {"Games"});
    RunEditor(scratch,
              "a<A-F3><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del>Arcade<Enter><F3>");
    EXPECT_EQ(FieldOf(scratch.Read("MAINMENU.DAT"), 1, menu_record::kMenu), Padded("Arcade", 15));
}

TEST(RecordEditorKeys, AltCAndAltPSwitchTheirOwnCharacterOfCp) {
    struct Case {
        const char* cp;
        const char* keys;
        const char* after;
    };
    const Case cases[] = {{"  ", "<A-c>", "C "},
                          {"  ", "<A-c><A-p>", "CP"},
                          {"  ", "<A-c><A-p><A-c>", " P"},
                          {"OI", "<A-c>", " I"},
                          {"OI", "<A-p>", "O "},
                          // from the field after CP: the screen shows what is stored
                          {"  ", "<S-Tab><S-Tab><S-Tab><Tab><A-c>", "C "},
                          {"C ", "<S-Tab><S-Tab><S-Tab><Tab><A-p>", "CP"}};
    for (const Case& c : cases) {
        Scratch scratch;
        WriteData(scratch, Rec({.cp = c.cp}), {"Games"});
        RunResult r = RunEditor(scratch, std::string("a") + c.keys);
        EXPECT_EQ(FieldOf(scratch.Read("MAINMENU.DAT"), 1, menu_record::kCp), c.after) << c.keys;
        EXPECT_EQ(ScreenText(r.video, 0, 6, 2, 2), c.after) << c.keys;
    }
}

TEST(RecordEditorKeys, TheCommandLineIsEnteredInItsWindow) {
    constexpr const char* kToCmd = "a<S-Tab><S-Tab><S-Tab><S-Tab>";
    Scratch scratch;
    WriteData(scratch, Rec({}), {"Games"});
    // "N" offered; anything but Y changes nothing.
    RunResult no = RunEditor(scratch, std::string(kToCmd) + "X<Enter>");
    EXPECT_EQ(FieldOf(scratch.Read("MAINMENU.DAT"), 1, menu_record::kCommand),
              std::string(32, ' '));
    EXPECT_EQ(VisiblePage(no.video), 0);

    RunResult yes = RunEditor(scratch, std::string(kToCmd) + "Y<Enter>/q /v<Enter>");
    EXPECT_EQ(FieldOf(scratch.Read("MAINMENU.DAT"), 1, menu_record::kCommand), Padded("/q /v", 32));
    // Enter opens the entry again on the same field.
    EXPECT_EQ(VisiblePage(yes.video), 1);
    EXPECT_EQ(ScreenText(yes.video, 1, 18, 12, 43), "The Command Line Entry for this record is: ");
    EXPECT_EQ(ScreenText(yes.video, 1, 19, 12, 15), "PROG.EXE /q /v ");
    EXPECT_EQ(ScreenText(yes.video, 0, 6, 78, 1), "Y");

    // With a command line the entry opens at once; Alt+E empties it, Tab leaves.
    RunResult erased = RunEditor(scratch, std::string(kToCmd) + "<A-e><Tab>");
    EXPECT_EQ(FieldOf(scratch.Read("MAINMENU.DAT"), 1, menu_record::kCommand),
              std::string(32, ' '));
    EXPECT_EQ(ScreenText(erased.video, 0, 6, 78, 1), "N");
}

TEST(RecordEditorKeys, PassingThroughTheCommandLineChangesNoRecord) {
    constexpr const char* kToCmd = "a<S-Tab><S-Tab><S-Tab><S-Tab>";
    // Keys that leave the entry without typing, also after an Enter that
    // opens it again.
    for (const char* keys : {"<Tab>", "<Enter><Tab>", "<Down>", "<Esc>", "<Enter><Enter><S-Tab>"}) {
        Scratch scratch;
        const std::string data = Rec({.command = "  -x"}) + Rec({.item = "Other"});
        WriteData(scratch, data, {"Games"});
        RunEditor(scratch, std::string(kToCmd) + keys);
        EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data) << keys;
    }
}

}  // namespace
}  // namespace vtl::test::editor
