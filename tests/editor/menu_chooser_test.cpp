// The list of menus under the options box: its one- and two-column layouts
// and which menu a letter chooses.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/editor/editor_fixture.h"

namespace vtl::test::editor {
namespace {

// Four different colours, so that an attribute check can tell a key letter from a name or the
// frame. kFrame must differ from kBack, because equal values switch the box to bright white.
constexpr int kKey = 12, kText = 7, kFrame = 3, kBack = 1;

std::string Repeat(int n, char c) {
    return std::string(n, c);
}

// Where the box is expected for a number of menus. The title line is at top, entries fill the rows
// below it and the bottom line is at top + rows + 1: for 3 menus, title 15, entries 16 to 18,
// bottom 19.
struct Layout {
    int menus;
    int top;     // row of the title line
    // 22 for the narrow box and 11 for the wide one; ExpectBox takes the width from this value
    // too, so another column would be measured as narrow.
    int column;  // box column
    int rows;    // rows inside the box
};

// Checks the box's top and bottom lines and the shade around it; the sides and entries are left to
// the callers, since they depend on the layout.
void ExpectBox(const std::string& v, const Layout& l, int boxColour) {
    const bool wide = l.column == 11;
    // The title text is 23 characters with its blanks, so the wide line is 17 + 23 + 18 = 58 and
    // the narrow one 5 + 23 + 6 = 34. The two corners add 2 to either.
    const int inner = wide ? 58 : 34;
    const std::string title =
        wide ? Repeat(17, '\xCD') + " CHOOSE A MENU TO EDIT " + Repeat(18, '\xCD')
             : Repeat(5, '\xCD') + " CHOOSE A MENU TO EDIT " + Repeat(6, '\xCD');
    EXPECT_EQ(ScreenText(v, 0, l.top, l.column, inner + 2), "\xC9" + title + "\xBB") << l.menus;
    EXPECT_EQ(ScreenAttribute(v, 0, l.top, l.column), Attribute(boxColour, kBack));
    EXPECT_EQ(ScreenText(v, 0, l.top + l.rows + 1, l.column, inner + 2),
              "\xC8" + Repeat(inner, '\xCD') + "\xBC")
        << l.menus;
    EXPECT_EQ(ScreenText(v, 0, l.top - 1, l.column, 3), Repeat(3, '\xB0')) << "shade above";
    // With 20 menus the bottom line is on row 24 and row 25 is the screen's own frame, so there is
    // no shade to look for below the box.
    if (l.top + l.rows + 2 <= 24) {
        EXPECT_EQ(ScreenText(v, 0, l.top + l.rows + 2, l.column, 3), Repeat(3, '\xB0'))
            << "shade below";
    }
}

// The letter and the name have separate columns because the gap between them differs by layout.
// The name is compared over its full 15 characters, so leftovers behind a short name fail too;
// colours are sampled at the first cell of each part.
void ExpectEntry(const std::string& v, int row, int letterColumn, int nameColumn, char letter,
                 const std::string& name) {
    EXPECT_EQ(ScreenText(v, 0, row, letterColumn, 3), std::string(1, letter) + "> ") << letter;
    EXPECT_EQ(ScreenAttribute(v, 0, row, letterColumn), Attribute(kKey, kBack)) << letter;
    EXPECT_EQ(ScreenText(v, 0, row, nameColumn, 15), Padded(name, 15)) << letter;
    EXPECT_EQ(ScreenAttribute(v, 0, row, nameColumn), Attribute(kText, kBack)) << letter;
}

TEST(MenuChooser, OneColumnUpToTenMenus) {
    // The box grows upward at first: one and three menus both end on row 19, with titles on 17 and
    // 15. Ten menus need rows 12 to 23.
    for (Layout l : {Layout{1, 17, 22, 1}, Layout{3, 15, 22, 3}, Layout{10, 12, 22, 10}}) {
        Scratch scratch;
        scratch.Write("VTLMENU.PRO", Profile(kKey, kText, kFrame, kBack, 0));
        auto names = MenuNames(l.menus);
        WriteMenus(scratch, names);
        RunResult r = RunEditor(scratch, "");
        ASSERT_EQ(r.status, 3) << r.err;
        ExpectBox(r.video, l, kFrame);
        for (int k = 1; k <= l.menus; ++k) {
            // The left side and its 7 blanks fill columns 22 to 29, up to the letter at 30.
            EXPECT_EQ(ScreenText(r.video, 0, l.top + k, 22, 8), "\xBA" + Repeat(7, ' '));
            ExpectEntry(r.video, l.top + k, 30, 34, static_cast<char>('A' + k - 1), names[k - 1]);
            // The name ends at column 48; 8 blanks follow and the right side stands at 57, which
            // is 22 + 34 + 1.
            EXPECT_EQ(ScreenText(r.video, 0, l.top + k, 49, 9), Repeat(8, ' ') + "\xBA");
        }
    }
}

TEST(MenuChooser, TwoColumnsFromElevenMenus) {
    for (Layout l : {Layout{11, 15, 11, 6}, Layout{20, 13, 11, 10}}) {
        Scratch scratch;
        scratch.Write("VTLMENU.PRO", Profile(kKey, kText, kFrame, kBack, 0));
        auto names = MenuNames(l.menus);
        WriteMenus(scratch, names);
        RunResult r = RunEditor(scratch, "");
        ASSERT_EQ(r.status, 3) << r.err;
        ExpectBox(r.video, l, kFrame);
        for (int k = 1; k <= l.menus; ++k) {
            // The left column is filled before the right one starts. With 11 menus and 6 rows, F
            // is the last on the left and G, k = 7, goes to the first row on the right.
            bool left = k <= l.rows;
            int row = l.top + (left ? k : k - l.rows);
            ExpectEntry(r.video, row, left ? 17 : 42, left ? 20 : 46,
                        static_cast<char>('A' + k - 1), names[k - 1]);
        }
        if (l.menus == 11) {
            // Eleven menus leave five for the right side, so row 15 + 6 = 21 has no entry there.
            // The 28 blanks run from column 42 to 69, just short of the right side at 70.
            EXPECT_EQ(ScreenText(r.video, 0, l.top + 6, 42, 28), Repeat(28, ' '))
                << "the sixth right row stays blank";
        }
    }
}

TEST(MenuChooser, FrameColourEqualToTheBackgroundDrawsTheBoxBrightWhite) {
    Scratch scratch;
    // The frame colour is given the background's value here, which would make the box invisible if
    // it were used as it is.
    scratch.Write("VTLMENU.PRO", Profile(kKey, kText, kBack, kBack, 0));
    WriteMenus(scratch, {"Games"});
    RunResult r = RunEditor(scratch, "");
    // Opposite corners of the one-menu box, top left and bottom right, so that both the first and
    // the last cell drawn in the frame colour are covered.
    EXPECT_EQ(ScreenAttribute(r.video, 0, 17, 22), Attribute(15, kBack));
    EXPECT_EQ(ScreenAttribute(r.video, 0, 19, 57), Attribute(15, kBack));
}

TEST(MenuChooser, MoreThanTwentyEntriesShowTheFirstTwenty) {
    Scratch scratch;
    auto names = MenuNames(23);
    WriteMenus(scratch, names);
    // U is the 21st letter. The file does hold a 21st menu, but letters count only for the twenty
    // entries on the screen.
    RunResult r = RunEditor(scratch, "U");
    EXPECT_EQ(Lines(r.tones), kRefusedTones) << "U lies past the list";
    // The twentieth name is the tenth in the right column: title row 13 + 10 = row 23.
    EXPECT_EQ(ScreenText(r.video, 0, 23, 46, 15), Padded(names[19], 15));
    EXPECT_EQ(ScreenText(r.video, 0, 24, 11, 60), "\xC8" + Repeat(58, '\xCD') + "\xBC");
    EXPECT_EQ(ScreenText(r.video, 0, 25, 2, 3), "\xC8\xCD\xCD") << "the bottom frame is intact";
}

// Which menu a letter chose shows in what follows: the chosen menu's records
// are found (the record editor's notice), another menu's are not.
TEST(MenuChooser, ALetterChoosesItsEntryWithTheFullFifteenCharacters) {
    // A choice and whether records belong to it; found decides which page and which text the run
    // must end with.
    struct Case {
        const char* name;
        std::string keys;
        bool found;
    };
    const Case cases[] = {
        {"lower-case c chooses the third entry", "c", true},
        {"C likewise", "C", true},
        {"b chooses an entry without records", "b", false},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        // Entry 2 is "Games" with its ten blanks; the data file holds only
        // "GAMES" (other case) and "Games" inside an item name.
        std::string data =
            Record("GAMES") + Record("Other", "Games") + Record("Tools") + Record("Tools");
        scratch.Write("MAINMENU.DAT", data);
        scratch.Write("MENUNME.FIL", PointerFile({"Alpha", "Games", "Tools"}));
        RunResult r = RunEditor(scratch, c.keys);
        EXPECT_EQ(r.status, 3) << r.err;
        // The record editor draws on the base page, while the notice of a failed search comes up
        // on the overlay page.
        EXPECT_EQ(VisiblePage(r.video), c.found ? 0 : 1) << c.name;
        if (c.found) {
            EXPECT_EQ(ScreenText(r.video, 0, 2, 33, 11), "MENU EDITOR") << c.name;
        } else {
            EXPECT_EQ(Trimmed(ScreenText(r.video, 1, 18, 18, 46)),
                      "No records of this menu were found.")
                << c.name;
            // The searching notice lies on the base page underneath.
            EXPECT_EQ(ScreenText(r.video, 0, 14, 30, 18), " < Searching... > ") << c.name;
        }
        // Compared byte for byte, since merely opening a menu must not rewrite or reorder its
        // records.
        EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data) << "nothing written";
    }
}

TEST(MenuChooser, GarbageInThePointerFileStillDraws) {
    Scratch scratch;
    // The explicit length of 6 keeps the NUL and the two letters after it; without it the name
    // would end at the NUL.
    std::string names = PointerFile({"Caf\x82 Menu", std::string("\xFF\xFE\x01\x00zz", 6)});
    // Both files end in a piece shorter than an entry or record, so their sizes are no whole
    // multiple and the rest must be passed over.
    scratch.Write("MENUNME.FIL", names + "odd tail");
    scratch.Write("MAINMENU.DAT", Record("Games") + "xx");
    RunResult r = RunEditor(scratch, "");
    EXPECT_EQ(r.status, 3) << r.err;
    // Two menus put the title on row 16, so the first name is on row 17. The byte above 127 must
    // arrive on the screen unchanged.
    EXPECT_EQ(ScreenText(r.video, 0, 17, 34, 9), "Caf\x82 Menu");
    EXPECT_EQ(scratch.Read("MENUNME.FIL"), names + "odd tail") << "nothing written";
}

// A pointer file cut short inside its last entry: only whole entries are
// menus, even when the cut entry still holds a whole name.
TEST(MenuChooser, AnEntryCutShortIsNoMenu) {
    struct Case {
        const char* name;
        std::size_t tail;  // bytes of the third entry that are there
        std::string keys;
        // An empty list means that the choice is accepted, not that the run is silent: the branch
        // for it expects one tone of its own.
        std::vector<std::string> tones;
    };
    const Case cases[] = {
        {"most of the entry, its name whole", 30, "C", kRefusedTones},
        {"a little of it", 10, "c", kRefusedTones},
        {"the whole entries still choose", 30, "b", {}},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        const std::string pointer = PointerFile({"Alpha", "Beta", "Gamma"});
        // Three times 48 bytes are the header and two whole entries. The tail adds the start of
        // the third: 10 bytes already cover "Gamma", so the name alone can not be what makes an
        // entry count.
        scratch.Write("MENUNME.FIL", pointer.substr(0, 3 * 48 + c.tail));
        scratch.Write("MAINMENU.DAT", Record("Alpha") + Record("Beta") + Record("Gamma"));
        RunResult r = RunEditor(scratch, c.keys);
        EXPECT_EQ(r.status, 3) << c.name << ": " << r.err;
        std::vector<std::string> tones = Lines(r.tones);
        if (c.tones.empty()) {
            // b went on to the search and the record editor.
            EXPECT_EQ(ScreenText(r.video, 0, 2, 33, 11), "MENU EDITOR") << c.name;
            EXPECT_EQ(tones, std::vector<std::string>{"300 1"}) << c.name;
            continue;
        }
        EXPECT_EQ(tones, c.tones) << c.name;
        // Two menus: one column from row 16, bottom line on row 19.
        EXPECT_EQ(ScreenText(r.video, 0, 16, 22, 8), "\xC9" + Repeat(5, '\xCD') + " C")
            << c.name << "\n"
            << ScreenDump(r.video, 0);
        EXPECT_EQ(ScreenText(r.video, 0, 18, 30, 9), "B>  Beta ") << c.name;
        EXPECT_EQ(ScreenText(r.video, 0, 19, 22, 2), "\xC8\xCD") << c.name;
    }
}

// Names holding the two codes the screen acts on (bell, line end) show them
// as blanks: no ring at each drawing, the frame stays whole; the name is
// still looked for as stored.
TEST(MenuChooser, ControlCodesInANameShowAsBlanks) {
    Scratch scratch;
    const std::string returned = std::string("Ret\rurn");
    const std::string bell = std::string("Be\all");
    scratch.Write("MENUNME.FIL", PointerFile({returned, bell, "Tools"}));
    scratch.Write("MAINMENU.DAT", Record(returned) + Record("Tools"));
    RunResult shown = RunEditor(scratch, "");
    EXPECT_EQ(shown.status, 3) << shown.err;
    EXPECT_EQ(Lines(shown.tones), std::vector<std::string>{}) << "no bell";
    // Three menus take rows 16 to 18. A carriage return acted on inside a name would send the rest
    // of it to the left edge, so the cells from column 1 to the box's side are compared.
    for (int row = 16; row <= 18; ++row)
        EXPECT_EQ(ScreenText(shown.video, 0, row, 1, 22), " \xBA" + Repeat(19, '\xB0') + "\xBA")
            << row << "\n"
            << ScreenDump(shown.video, 0);
    EXPECT_EQ(ScreenText(shown.video, 0, 16, 34, 15), Padded("Ret urn", 15));
    EXPECT_EQ(ScreenText(shown.video, 0, 17, 34, 15), Padded("Be ll", 15));

    // The blank is for display only. A search for "Ret urn" would find nothing, because the record
    // holds the carriage return.
    RunResult chosen = RunEditor(scratch, "a");
    EXPECT_EQ(ScreenText(chosen.video, 0, 2, 33, 11), "MENU EDITOR") << "the stored name was found";
}

TEST(MenuChooser, AReadOnlyDataFileIsSaidSoAndNoKeystrokeIsTaken) {
    // Each choice that would change the data file, then keys that would type
    // into a record editor.
    for (const char* choice : {"a", "<F1>", "<F2>", "<F3>Menu 01<Enter>", "<F4>Music<Enter>"}) {
        SCOPED_TRACE(choice);
        Scratch scratch;
        WriteMenus(scratch, MenuNames(2));
        const std::string data = scratch.Read("MAINMENU.DAT");
        // The permissions are replaced, not added to, so the owner keeps reading and loses
        // writing.
        std::filesystem::permissions(scratch.Path("MAINMENU.DAT"),
                                     std::filesystem::perms::owner_read);
        RunResult shown = RunEditor(scratch, choice);
        EXPECT_EQ(shown.status, 3) << shown.err;
        // The notice may come up on either page depending on the choice, so the visible one is
        // asked for.
        const int page = VisiblePage(shown.video);
        EXPECT_EQ(Trimmed(ScreenText(shown.video, page, 18, 18, 46)),
                  "MAINMENU.DAT is read-only: its records can not")
            << ScreenDump(shown.video, page);
        EXPECT_EQ(Trimmed(ScreenText(shown.video, page, 21, 18, 46)), "Press any key to continue.");

        // The first Enter answers the notice. What follows must find no record editor: "Typed" has
        // neither a nor b, the only letters that choose from two menus, so the utilities screen
        // has to be there at the end.
        RunResult after = RunEditor(scratch, std::string(choice) + "<Enter>Typed<Enter><A-d>");
        EXPECT_EQ(after.status, 3) << after.err;
        EXPECT_EQ(ScreenText(after.video, 0, 2, 33, 14), "MENU UTILITIES");
        EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data);
    }
    // Without a pointer file VTLFM is not started on it: it could not write it.
    Scratch scratch;
    WriteMenus(scratch, MenuNames(2));
    // With data but no pointer file the editor would normally have VTLFM rebuild it first, so the
    // read-only check has to come before that.
    std::filesystem::remove(scratch.Path("MENUNME.FIL"));
    const std::string data = scratch.Read("MAINMENU.DAT");
    std::filesystem::permissions(scratch.Path("MAINMENU.DAT"), std::filesystem::perms::owner_read);
    RunResult r = RunEditor(scratch, "<F4>Music<Enter>");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data);
    // A backup file would show that a rewrite of the data had been started.
    EXPECT_FALSE(scratch.Exists("MAINMENU.BAK"));
    EXPECT_NE(ScreenText(r.video, 0, 1, 1, 5), "FATAL") << ScreenDump(r.video, 0);
    EXPECT_EQ(Trimmed(ScreenText(r.video, VisiblePage(r.video), 18, 18, 46)),
              "MAINMENU.DAT is read-only: its records can not")
        << ScreenDump(r.video, VisiblePage(r.video));
}

}  // namespace
}  // namespace vtl::test::editor
