// The field line editor, run in this process on the headless console: a key
// script in, the edited text, how the edit ended and the tones out.
#include "editor/widgets/line_editor.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/console/console.h"
#include "common/console/video_memory.h"
#include "tests/console/key_printing.h"
#include "tests/support/headless_console.h"

namespace vtl::editor {
namespace {

// The test framework builds a new fixture for every test, but the edits inside one test share this
// state. Anything an edit left behind in it would reach the next one.
class LineEditorTest : public test::HeadlessConsoleTest {
  protected:
    EditorState s_;
};

// The length of `text` is also the width of the field, so `expected` has to be just as long,
// blanks included. `refused` stands for a field that takes no typing, and `tones` lists the
// pitches in hertz in the order they sound, empty for a silent edit.
struct EditCase {
    const char* name;
    std::string text;
    bool refused;
    std::string keys;
    std::string expected;
    Key ending;
    std::vector<int> tones;
};

// Typing can move the cursor one place behind the field, but Right stops on the last character. In
// "abc", xyz fills the three places and q then finds none, which gives the 999 tone; four Rights
// and an x give "abx". Del pulls the rest left and adds a blank: Right and Del turn "abcd" into
// "acd " with the cursor on c, so x makes "axd ".
TEST_F(LineEditorTest, EditsAsTheKeysSay) {
    const std::vector<EditCase> cases = {
        {"typed text kept on Enter", "abcde", false, "xy<Enter>", "xycde", keys::kEnter, {}},
        {"Tab gives the old text back", "abc", false, "xyz<Tab>", "abc", keys::kTab, {}},
        {"Esc gives the old text back", "abc", false, "q<Esc>", "abc", keys::kEsc, {}},
        {"Alt+E blanks the field", "abc", false, "<A-e>", "   ", keys::kAltE, {}},
        {"Alt+E after typing blanks too", "abc", false, "xy<A-e>", "   ", keys::kAltE, {}},
        {"Backspace at the start does nothing",
         "abc",
         false,
         "<BS><Enter>",
         "abc",
         keys::kEnter,
         {}},
        {"Left at the start does nothing", "abc", false, "<Left>x<Enter>", "xbc", keys::kEnter, {}},
        {"Right stops at the last character",
         "abc",
         false,
         "<Right><Right><Right><Right>x<Enter>",
         "abx",
         keys::kEnter,
         {}},
        {"Left after Right", "abc", false, "<Right><Right><Left>x<Enter>", "axc", keys::kEnter, {}},
        {"overwrite into the last place, then the tone",
         "abc",
         false,
         "xyzq<Enter>",
         "xyz",
         keys::kEnter,
         {999}},
        {"insert pushes the last character out",
         "abc",
         false,
         "<Ins>x<Enter>",
         "xab",
         keys::kEnter,
         {}},
        {"insert into a full field, then the tone",
         "abc",
         false,
         "<Ins>xyzq<Enter>",
         "xyz",
         keys::kEnter,
         {999}},
        {"Ins twice is overwrite again",
         "abc",
         false,
         "<Ins><Ins>x<Enter>",
         "xbc",
         keys::kEnter,
         {}},
        {"Del on the last character leaves a blank",
         "abc",
         false,
         "<Right><Right><Del><Enter>",
         "ab ",
         keys::kEnter,
         {}},
        {"Del keeps the cursor", "abcd", false, "<Right><Del>x<Enter>", "axd ", keys::kEnter, {}},
        {"Backspace keeps the length", "abc", false, "<Right><BS><Enter>", "bc ", keys::kEnter, {}},
        {"Del behind the field changes nothing",
         "ab",
         false,
         "xy<Del><Enter>",
         "xy",
         keys::kEnter,
         {}},
        {"typing refused ignores printable keys",
         "C ",
         true,
         "xy1 <#200><Enter>",
         "C ",
         keys::kEnter,
         {}},
        {"typing refused still blanks with Alt+E", "CP", true, "<A-e>", "  ", keys::kAltE, {}},
        {"typing refused still ends on Alt+C", "C ", true, "x<A-c>", "C ", keys::kAltC, {}},
        {"a character above 127 is taken",
         "abc",
         false,
         "<#130><#255><Enter>",
         "\x82\xFF"
         "c",
         keys::kEnter,
         {}},
        {"unknown keys sound the tone",
         "abc",
         false,
         "<S-F1><S-F6><C-F1><A-b><#1><Enter>",
         "abc",
         keys::kEnter,
         {999, 999, 999, 999, 999}},
        {"unknown keys with typing refused sound the tone too",
         "ab",
         true,
         "<S-F2><Enter>",
         "ab",
         keys::kEnter,
         {999}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The script has to be loaded before the edit starts, and it must hold a key that ends the
        // edit, since EditLine returns only on one.
        Keys(c.keys);
        std::string text = c.text;
        const int width = static_cast<int>(c.text.size());
        const LineEnd end = EditLine(s_, text, 6, 45, width, 7, 0, 8, c.refused);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(end.key, c.ending);
        // Only Enter and Alt+E keep what the field holds, and for Alt+E that is blanks. Every
        // other ending in the table hands back the text from before the edit.
        EXPECT_EQ(end.kept, c.ending == keys::kEnter || c.ending == keys::kAltE);
        EXPECT_EQ(ToneHertz(), c.tones);
        // The key reader stored its word last; nothing puts the editor's back.
        EXPECT_EQ(s_.location, "KCD");
    }
}

// These keys leave the field for the caller to act on, so each must come back as the very key
// pressed, without the tone an unknown key gets. Shift+F7 to Shift+F10 belong here, while Shift+F1
// and Shift+F6 are among the unknown keys of the test above.
TEST_F(LineEditorTest, EveryEndingKeyEndsItAndGivesTheOldText) {
    const auto ch = Key::Character;
    const auto ext = Key::Extended;
    const std::vector<std::pair<std::string, Key>> endings = {
        {"<Esc>", ch(27)},    {"<Tab>", ch(9)},     {"<S-Tab>", ext(15)},  {"<Home>", ext(71)},
        {"<Up>", ext(72)},    {"<PgUp>", ext(73)},  {"<End>", ext(79)},    {"<Down>", ext(80)},
        {"<PgDn>", ext(81)},  {"<F1>", ext(59)},    {"<F5>", ext(63)},     {"<F10>", ext(68)},
        {"<A-F1>", ext(104)}, {"<A-F6>", ext(109)}, {"<A-F10>", ext(113)}, {"<S-F7>", ext(90)},
        {"<S-F8>", ext(91)},  {"<S-F9>", ext(92)},  {"<S-F10>", ext(93)},  {"<A-c>", ext(46)},
        {"<A-p>", ext(25)},   {"<A-d>", ext(32)},   {"<A-a>", ext(30)},    {"<A-f>", ext(33)},
        {"<A-i>", ext(23)},   {"<A-h>", ext(35)},
    };
    for (const auto& [name, key] : endings) {
        SCOPED_TRACE(name);
        // Typing first gives the edit something to throw away: the field holds "new  " when the
        // ending key arrives, and "old  " must return.
        Keys("new" + name);
        std::string text = "old  ";
        const LineEnd end = EditLine(s_, text, 10, 20, 5, 7, 0, 8, false);
        EXPECT_EQ(end.key, key);
        EXPECT_FALSE(end.kept);
        EXPECT_EQ(text, "old  ");
        EXPECT_TRUE(ToneHertz().empty());
    }
}

TEST_F(LineEditorTest, DrawsTheFieldInItsColoursWithTheCursorShapeOfTheMode) {
    Keys("<Ins>Z<Enter>");
    con::SetColours(7, 0);
    con::Locate(6, 1);
    // A full row of # makes a write outside the four cells of the field visible.
    con::Print(std::string(80, '#'));
    std::string text = "abcd";
    // Insert mode pushes the d out, so "abcd" becomes "Zabc" in columns 45 to 48.
    EditLine(s_, text, 6, 45, 4, 1, 3, 8, false);
    // The field shows what was typed in foreground 1 on background 3, the
    // cells around it are untouched.
    EXPECT_EQ(con::CharAt(0, 6, 44), '#');
    EXPECT_EQ(con::CharAt(0, 6, 45), 'Z');
    EXPECT_EQ(con::CharAt(0, 6, 48), 'c');
    EXPECT_EQ(con::CharAt(0, 6, 49), '#');
    // The background is the high half of the attribute and the foreground the low half: 3 and 1
    // give 0x31.
    EXPECT_EQ(con::AttributeAt(0, 6, 45), 0x31);
    // Left where it was last placed, visible, in the insert shape.
    EXPECT_EQ(con::CursorRow(), 6);
    // One column past the Z that was typed in column 45.
    EXPECT_EQ(con::CursorColumn(), 46);
    const std::uint8_t* m = con::video::Memory();
    EXPECT_EQ(m[con::video::kCursorVisible], 1);
    EXPECT_EQ(m[con::video::kCursorStart], 6);
    EXPECT_EQ(m[con::video::kCursorStop], 7);

    Keys("<Enter>");
    EditLine(s_, text, 6, 45, 4, 1, 3, 8, false);
    m = con::video::Memory();
    EXPECT_EQ(m[con::video::kCursorStart], 1);
    EXPECT_EQ(m[con::video::kCursorStop], 7);
}

// A field holding a bell or a line end (a damaged data file) shows them as
// blanks, without ringing or leaving its row; its text comes back unchanged.
TEST_F(LineEditorTest, ControlCodesInTheTextShowAsBlanks) {
    // Tab gives the old text back, so the comparison below also shows that the blanks are drawn
    // only and never stored in the text.
    Keys("<Tab>");
    con::SetColours(7, 0);
    con::Locate(6, 1);
    con::Print(std::string(80, '#'));
    con::Locate(7, 1);
    // The row below is filled as well, because a line end that was really printed would move on to
    // it.
    con::Print(std::string(80, '#'));
    std::string text = "a\rb\ac";
    EXPECT_EQ(EditLine(s_, text, 6, 45, 5, 1, 3, 8, false).key, keys::kTab);
    EXPECT_EQ(text, "a\rb\ac");
    std::string shown;
    // The cells are read one by one from the screen: a, the carriage return, b, the bell and c
    // must take exactly columns 45 to 49, which leaves the # in column 50 alone.
    for (int c = 45; c < 50; ++c) shown += static_cast<char>(con::CharAt(0, 6, c));
    EXPECT_EQ(shown, "a b c");
    EXPECT_EQ(con::CharAt(0, 6, 50), '#');
    EXPECT_EQ(con::CharAt(0, 7, 1), '#');
    EXPECT_EQ(ToneLog(), "") << "no bell";
}

// Keys with a character code, Enter among them, come back as characters; function keys, Alt
// combinations and Del come back as extended keys with their scan code. The two kinds must stay
// apart, as the same number can occur in both: extended 35 is Alt+H, while character 35 is #.
TEST_F(LineEditorTest, ReadKeyGivesCharactersAndScanCodes) {
    Keys("a<Enter><#200><F1><A-h><Del>");
    EXPECT_EQ(ReadKey(s_), Key::Character('a'));
    EXPECT_EQ(s_.location, "KCD");
    EXPECT_EQ(ReadKey(s_), Key::Character(13));
    // Codes above 127 must stay positive; held in a signed char, 200 would turn into -56.
    EXPECT_EQ(ReadKey(s_), Key::Character(200));
    EXPECT_EQ(ReadKey(s_), Key::Extended(59));
    EXPECT_EQ(ReadKey(s_), Key::Extended(35));
    EXPECT_EQ(ReadKey(s_), Key::Extended(83));
}

}  // namespace
}  // namespace vtl::editor
