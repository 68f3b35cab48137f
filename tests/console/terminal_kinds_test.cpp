// What reaches the terminal for each kind of terminal and locale a user may
// have: the probe draws a double-line box in yellow on blue, an inverse field
// and a block cursor on a pseudo-terminal, and the test reads the bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/console/probe_program.h"

namespace vtl::con {
namespace {

using test::Probe;
using test::PtyProgram;
using test::TerminalKind;

// The default size has room for all 25 rows and 80 columns, so tests about bytes do not meet the
// handling of small terminals.
TerminalKind On(const std::string& term, const std::string& lang, int rows = 30,
                int columns = 100) {
    TerminalKind kind;
    kind.term = term;
    kind.lang = lang;
    kind.rows = rows;
    kind.columns = columns;
    return kind;
}

bool Has(const std::string& out, const std::string& part) {
    return out.find(part) != std::string::npos;
}

bool HasHighBytes(const std::string& out) {
    // The loop variable must be unsigned: where char is signed, bytes above 127 are negative and
    // the comparison would never hold.
    for (unsigned char c : out) {
        if (c > 127) return true;
    }
    return false;
}

// SGR parameters of every "ESC [ ... m" sent.
std::vector<int> SgrParameters(const std::string& out) {
    // "ESC[1;33;44m" gives 1, 33 and 44. A sequence that ends in another letter, holds another
    // character such as the "?" in "ESC[?1049h", or is cut off at the end of the output adds
    // nothing.
    std::vector<int> values;
    for (std::size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
        std::size_t j = i + 2;
        while (j < out.size() &&
               (std::isdigit(static_cast<unsigned char>(out[j])) || out[j] == ';'))
            ++j;
        if (j >= out.size() || out[j] != 'm') continue;
        std::string text = out.substr(i + 2, j - i - 2);
        int value = 0;
        // The added ";" closes the last number. An empty parameter counts as 0, as in "ESC[m",
        // which terminals take as a reset.
        for (char c : text + ";") {
            if (c == ';') {
                values.push_back(value);
                value = 0;
            } else {
                value = value * 10 + (c - '0');
            }
        }
    }
    return values;
}

// Both bounds belong to the range, so passing one number twice asks for exactly that value.
bool AnyIn(const std::vector<int>& values, int low, int high) {
    for (int v : values) {
        if (v >= low && v <= high) return true;
    }
    return false;
}

// What one terminal type must be sent, as its terminfo entry declares it. The test checks most of
// these in both directions: present where declared and absent where not.
struct Kind {
    const char* term;
    int colours;                // 16 (bright as 90..97), 8 (bright as bold) or 0
    bool cursorShape;           // declares the cursor's shape
    std::string lineDrawingOn;  // smacs
    bool alternateScreen;       // smcup and rmcup
};

const Kind kKinds[] = {
    {"xterm-256color", 16, true, "\x1b(0", true}, {"screen", 8, false, "\x0e", true},
    {"tmux-256color", 16, true, "\x0e", true},    {"linux", 8, false, "\x0e", false},
    {"vt100", 0, false, "\x0e", false},
};

TEST(TerminalKinds, BytesFollowWhatTheTerminalAndLocaleDeclare) {
    for (const Kind& k : kKinds) {
        for (std::string lang : {"C", "C.UTF-8"}) {
            SCOPED_TRACE(std::string(k.term) + " " + lang);
            test::Scratch s;
            // "look" draws the picture, "ready" tells that it has been sent, and the wait for a
            // key holds the program until the test types one. Reading the output after Wait takes
            // in what the program sends on leaving, too.
            PtyProgram p = Probe({"look", "print:ready", "keys:1"}, s, On(k.term, lang));
            if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
            ASSERT_TRUE(p.WaitFor("ready")) << p.Output();
            p.Type("q");
            ASSERT_EQ(p.Wait(), 0) << p.Output();
            const std::string& out = p.Output();
            bool utf8 = lang == "C.UTF-8";
            // Glyphs: the box in UTF-8, else through the line-drawing set.
            if (utf8) {
                // The bytes are UTF-8 for the top edge of the box: a corner, two double lines and
                // a corner.
                EXPECT_TRUE(Has(out, "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x90\xe2\x95\x97"));
            } else {
                EXPECT_FALSE(HasHighBytes(out)) << "bytes above 127 to a terminal in " << lang;
                // In the VT100 line-drawing set l and k are the upper corners and q is the
                // horizontal line. The set has no double lines, so the double box arrives with
                // single ones.
                EXPECT_TRUE(Has(out, k.lineDrawingOn + "lqqk")) << "box through acsc";
            }
            // Colours as declared; the inverse field stays inverse.
            std::vector<int> sgr = SgrParameters(out);
            // Yellow is the bright form of colour 3: 90 + 3 = 93 with sixteen colours, bold (1)
            // with 30 + 3 = 33 with eight. Blue behind it is 40 + 4 = 44 in both.
            if (k.colours == 16) {
                EXPECT_TRUE(AnyIn(sgr, 93, 93)) << "yellow as bright";
                EXPECT_TRUE(AnyIn(sgr, 44, 44));
            } else if (k.colours == 8) {
                EXPECT_FALSE(AnyIn(sgr, 90, 107)) << "no bright colours";
                EXPECT_TRUE(AnyIn(sgr, 1, 1)) << "bright as bold";
                EXPECT_TRUE(AnyIn(sgr, 33, 33));
                EXPECT_TRUE(AnyIn(sgr, 44, 44));
            } else {
                // 30 to 49 takes in both the foreground and the background codes, and 90 to 107
                // their bright forms.
                EXPECT_FALSE(AnyIn(sgr, 30, 49)) << "no colours";
                EXPECT_FALSE(AnyIn(sgr, 90, 107)) << "no colours";
                EXPECT_TRUE(AnyIn(sgr, 7, 7)) << "the inverse field in reverse";
            }
            // "ESC[2 q" sets a steady block cursor. Comparing with == also fails when it goes to a
            // terminal that does not declare it.
            EXPECT_EQ(Has(out, "\x1b[2 q"), k.cursorShape) << "cursor shape only where declared";
            EXPECT_EQ(Has(out, "\x1b[?1049h"), k.alternateScreen)
                << "the alternate screen where declared";
        }
    }
}

// TERM=ansi's line-drawing set is the PC's own font: in any other set its
// bytes are junk, so frames go in ASCII.
TEST(TerminalKinds, TheAnsiTerminalOutsideThePcsSetGetsSevenBitBytes) {
    for (std::string lang : {"C", "xx_YY.ISO-8859-1"}) {
        SCOPED_TRACE(lang);
        test::Scratch s;
        PtyProgram p = Probe({"look", "print:ready", "keys:1"}, s, On("ansi", lang));
        if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
        ASSERT_TRUE(p.WaitFor("ready")) << p.Output();
        p.Type("q");
        ASSERT_EQ(p.Wait(), 0) << p.Output();
        EXPECT_FALSE(HasHighBytes(p.Output())) << p.Output();
        // Plain ASCII has no double line, so corners become "+" and double horizontals "=".
        EXPECT_TRUE(Has(p.Output(), "+==+")) << "the double box in ASCII";
    }
}

// Typing in the locale's set: é reaches the program as its CP437 code 130,
// a character the code page lacks as the unknown key (0 and 255), whether
// the locale is installed or only named.
TEST(TerminalKinds, CharactersTypedInTheLocalesSetArriveAsTheirPcCodes) {
    test::Scratch s;
    std::filesystem::path locales = s.Root() / "locales";
    std::filesystem::create_directories(locales);
    // The locale is built inside the scratch folder, which needs no privilege and leaves the
    // system's locales alone. A missing localedef gives a nonzero status, and the case that needs
    // the locale is then passed over.
    std::string made = "localedef -i en_US -f ISO-8859-1 '" +
                       (locales / "en_US.ISO-8859-1").string() + "' >/dev/null 2>&1";
    bool installed = std::system(made.c_str()) == 0;
    struct Typing {
        std::string lang;
        bool fromLocales;
        std::string bytes;
    } cases[] = {
        {"en_US.ISO-8859-1", true, "\xe9\xa4"},
        {"xx_YY.ISO-8859-1", false, "\xe9\xa4"},
        {"C.UTF-8", false, "\xc3\xa9\xe2\x82\xac"},
    };
    for (const Typing& c : cases) {
        if (c.fromLocales && !installed) continue;
        SCOPED_TRACE(c.lang);
        TerminalKind kind = On("xterm-256color", c.lang);
        // LOCPATH makes the C library look for locales in the scratch folder, the only place where
        // this one was built.
        if (c.fromLocales) kind.settings = {{"LOCPATH", locales.string()}};
        PtyProgram p = Probe({"print:ready", "keys:2"}, s, kind);
        if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
        ASSERT_TRUE(p.WaitFor("ready")) << p.Output();
        p.Type(c.bytes);
        ASSERT_EQ(p.Wait(), 0) << p.Output();
        EXPECT_TRUE(Has(p.Output(), "130")) << p.Output();
        EXPECT_TRUE(Has(p.Output(), "0,255")) << p.Output();
    }
    // The skip stands at the end so that the two cases without an installed locale have run by
    // then; at the top it would drop them as well.
    if (!installed) GTEST_SKIP() << "localedef could not make en_US.ISO-8859-1 (package locales)";
}

TEST(TerminalKinds, ATerminalThatCannotPlaceTheCursorIsRefused) {
    // The message says what to do: an unknown type points to the package
    // that holds most terminfo entries.
    struct Case {
        const char* term;
        const char* says;
    } cases[] = {{"dumb", "cannot place the cursor"}, {"no-such-terminal", "ncurses-term"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        test::Scratch s;
        PtyProgram p = Probe({"look", "keys:1"}, s, On(c.term, "C"));
        if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
        // No key is typed in this test, so the program has to end by itself before it waits for
        // one.
        EXPECT_EQ(p.Wait(), 1) << p.Output();
        const std::string& out = p.Output();
        // Without a single escape byte the message stays readable on a terminal whose abilities
        // are unknown.
        EXPECT_FALSE(Has(out, "\x1b")) << "nothing but the message is written";
        EXPECT_TRUE(Has(out, c.says)) << out;
        for (const auto& e : std::filesystem::directory_iterator(s.Root()))
            EXPECT_FALSE(e.path().filename().string().starts_with("vtl-video-"))
                << "video memory made";
    }
}

// "ESC[8;rows;columns t" asks a terminal to resize its window. The test plays the terminal: it
// waits for the request for 25 rows, grants it with Resize, and expects the old 24 rows to be
// asked for when the program ends.
TEST(TerminalRows, A24RowTerminalThatGivesRoomIsAskedOnceAndGivenItsSizeBack) {
    test::Scratch s;
    PtyProgram p = Probe({"bottom:LAST ROW", "keys:1"}, s, On("xterm-256color", "C.UTF-8", 24, 80));
    if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    ASSERT_TRUE(p.WaitFor("\x1b[8;25;80t")) << p.Output();
    p.Resize(25, 80);  // the terminal honours the request
    ASSERT_TRUE(p.WaitFor("LAST ROW")) << p.Output();
    p.Type("q");
    EXPECT_EQ(p.Wait(), 0) << p.Output();
    const std::string& out = p.Output();
    std::size_t asked = out.find("\x1b[8;25;80t");
    EXPECT_EQ(out.find("\x1b[8;25;80t", asked + 1), std::string::npos) << "asked once";
    // The search starts at "LAST ROW", so the old size must be restored after the drawing and not
    // before it.
    EXPECT_TRUE(Has(out.substr(out.find("LAST ROW")), "\x1b[8;24;80t")) << "size given back";
}

// The screen has 25 rows and the terminal 24, so one row is always hidden. Drawing the bottom row
// shows rows 2 to 25 with an up arrow; drawing the top row then shows rows 1 to 24 with a down
// arrow.
TEST(TerminalRows, A24RowTerminalShowsTheRowsJustDrawnAndMarksTheHiddenOne) {
    test::Scratch s;
    PtyProgram p = Probe({"print:first", "bottom:LAST ROW", "keys:1", "top:TOP ROW", "keys:1"}, s,
                         On("screen", "C.UTF-8", 24, 80));
    if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    ASSERT_TRUE(p.WaitFor("LAST ROW")) << p.Output();
    ASSERT_TRUE(p.WaitFor("\xe2\x86\x91")) << "an up arrow marks the hidden first row";
    // An arrow sent before the text would belong to an earlier view, so the order is checked as
    // well.
    EXPECT_GT(p.Output().find("\xe2\x86\x91"), p.Output().find("LAST ROW"));
    p.Type("a");
    // Then row 1 is drawn, the cursor on it: the view moves up.
    ASSERT_TRUE(p.WaitFor("TOP ROW")) << p.Output();
    p.Type("b");
    EXPECT_EQ(p.Wait(), 0) << p.Output();
    const std::string& out = p.Output();
    EXPECT_NE(out.find("\xe2\x86\x93", out.find("TOP ROW")), std::string::npos)
        << "a down arrow marks the hidden last row";
    EXPECT_FALSE(Has(out, "\x1b[8;")) << "no window operation to a terminal that does not know it";
    // A cursor move may leave out column 1, so both forms that address row 25 are looked for.
    EXPECT_FALSE(Has(out, "\x1b[25H") || Has(out, "\x1b[25;")) << "nothing below row 24";
}

TEST(TerminalRows, KeysTypedWhileTheTerminalIsTooNarrowAreDropped) {
    test::Scratch s;
    PtyProgram p = Probe({"print:ready", "keys:1"}, s, On("xterm-256color", "C.UTF-8", 30, 70));
    if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    ASSERT_TRUE(p.WaitFor("Please make the terminal at least 80 x 24")) << p.Output();
    // Marks where the output stood once the notice was there. The bell must lie at or after this
    // point, so it answers the key and did not come with the notice.
    std::size_t notice = p.Output().size();
    p.Type("a");
    ASSERT_TRUE(p.WaitFor("\a")) << "the bell for a key that cannot act";
    EXPECT_GT(p.Output().find('\a', notice - 1), notice - 1);
    // At 100 columns the screen fits and is drawn for the first time. The pending "keys:1" must
    // take the b typed now (98), not the a (97) typed while only the notice was shown.
    p.Resize(30, 100);
    ASSERT_TRUE(p.WaitFor("ready")) << p.Output();
    p.Type("b");
    EXPECT_EQ(p.Wait(), 0) << p.Output();
    EXPECT_TRUE(Has(p.Output(), "98"));
    EXPECT_FALSE(Has(p.Output(), "97")) << "the key typed blind did not act";
}

}  // namespace
}  // namespace vtl::con
