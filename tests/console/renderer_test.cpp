/*
 * Checks the renderer by what a user would see. Render compares a page with the shadow of what was
 * last sent, returns the bytes for the difference and brings the shadow and its cursor up to date.
 * Terminal plays those bytes back into cells, colours and a cursor, which are then held against
 * the page. A test must therefore feed each output to the same Terminal and pass the same shadow
 * on, or the two drift apart.
 */
#include "common/console/renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "common/console/cp437.h"

namespace vtl::con {
namespace {

// 80 columns by 25 rows; a page has two bytes for a cell, the code and then the attribute.
constexpr int kCells = 2000;
using Page = std::array<std::uint8_t, kCells * 2>;

Page Filled(std::uint8_t code, std::uint8_t attribute) {
    Page p;
    for (int i = 0; i < kCells; ++i) {
        p[i * 2] = code;
        p[i * 2 + 1] = attribute;
    }
    return p;
}

void Put(Page& p, int row, int column, std::uint8_t code, std::uint8_t attribute) {
    // Rows and columns count from 1: row 25, column 80 gives (24 * 80 + 79) * 2 = 3998, the code
    // byte of the last cell.
    int i = ((row - 1) * 80 + (column - 1)) * 2;
    p[i] = code;
    p[i + 1] = attribute;
}

// A small terminal of 80x25 that understands what the renderer sends, so the
// tests can check what a user would see rather than the exact bytes.
struct Terminal {
    struct Cell {
        std::string glyph = " ";
        int attribute = 0x07;
    };
    std::array<Cell, kCells> cells;
    int row = 1, column = 1;
    int attribute = 0x07;
    bool cursorVisible = true;
    int cursorStyle = 0;
    // Set after a glyph in column 80. The cursor stays there until the next glyph, which goes to
    // the following row, as on a real terminal.
    bool pendingWrap = false;

    static int PcColour(int ansi) {
        // The terminal counts red as 1 and blue as 4, the PC the other way round, so the table
        // swaps the lowest and the highest of the three colour bits: 3, yellow, becomes 6.
        static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        return kPc[ansi];
    }

    // Applies the parameters in order to one PC attribute: bits 0 to 3 are the text colour with
    // its bright bit, 4 to 6 the background, 7 the blinking. So 0;93;44 goes from 07 to 0E to 1E.
    // Each mask keeps the parts its parameter does not set, and an unforeseen parameter fails the
    // test.
    void Sgr(const std::vector<int>& params) {
        for (int p : params) {
            if (p == 0)
                attribute = 0x07;
            else if (p >= 30 && p <= 37)
                attribute = (attribute & 0xF0) | PcColour(p - 30);
            else if (p >= 90 && p <= 97)
                attribute = (attribute & 0xF0) | 8 | PcColour(p - 90);
            else if (p >= 40 && p <= 47)
                attribute = (attribute & 0x8F) | PcColour(p - 40) << 4;
            else if (p == 5)
                attribute |= 0x80;
            else if (p == 25)
                attribute &= 0x7F;
            else
                ADD_FAILURE() << "unexpected SGR " << p;
        }
    }

    void Feed(const std::string& bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            unsigned char c = bytes[i];
            if (c == 0x1b) {
                ASSERT_EQ(bytes[i + 1], '[');
                std::size_t j = i + 2;
                bool priv = bytes[j] == '?';
                if (priv) ++j;
                // Starts with one 0, so a sequence without numbers still has a first parameter;
                // Esc [ H then means row 1, column 1.
                std::vector<int> params{0};
                while (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';') {
                    if (bytes[j] == ';')
                        params.push_back(0);
                    else
                        params.back() = params.back() * 10 + (bytes[j] - '0');
                    ++j;
                }
                // The cursor shape is the one sequence here with a blank before its final letter,
                // as in Esc [ 4 blank q.
                bool space = bytes[j] == ' ';
                if (space) ++j;
                char final = bytes[j];
                i = j + 1;
                // A sequence of any kind cancels the waiting wrap, so a glyph sent after a colour
                // change at column 80 would overwrite that column. The renderer has to place the
                // cursor itself there.
                pendingWrap = false;
                if (space && final == 'q')
                    cursorStyle = params[0];
                else if (priv && final == 'h')
                    cursorVisible = true;
                else if (priv && final == 'l')
                    cursorVisible = false;
                else if (final == 'H') {
                    row = std::max(params[0], 1);
                    column = params.size() > 1 ? std::max(params[1], 1) : 1;
                } else if (final == 'J') {
                    // Clearing fills with the colours in force, so a clear without a reset before
                    // it would show up as wrong attributes.
                    for (Cell& cell : cells) cell = Cell{" ", attribute};
                } else if (final == 'm')
                    Sgr(params);
                else
                    ADD_FAILURE() << "unexpected sequence ending " << final;
                continue;
            }
            // The first byte tells how long the UTF-8 glyph is; the whole glyph takes one cell.
            std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (pendingWrap) {
                row += 1;
                column = 1;
                pendingWrap = false;
            }
            // A glyph after row 25, column 80 would wrap to row 26, where a real terminal would
            // scroll the screen.
            ASSERT_LE(row, 25) << "wrote below the screen";
            cells[(row - 1) * 80 + column - 1] = Cell{bytes.substr(i, n), attribute};
            if (column == 80)
                pendingWrap = true;
            else
                ++column;
            i += n;
        }
    }

    // Compares the attribute of blank cells too, so a wrong background cannot hide behind a blank.
    // Code 0 has the blank as its glyph.
    void ExpectShows(const Page& page) const {
        for (int i = 0; i < kCells; ++i) {
            ASSERT_EQ(cells[i].glyph, Cp437Glyph(page[i * 2])) << "cell " << i;
            ASSERT_EQ(cells[i].attribute, page[i * 2 + 1]) << "cell " << i;
        }
    }
};

CursorLook Cursor(int row, int column, bool visible = true, int start = 6) {
    CursorLook c;
    c.row = row;
    c.column = column;
    c.visible = visible;
    c.start = start;
    c.stop = 7;
    return c;
}

TEST(Colours, PcColoursMapToTerminalColours) {
    struct {
        std::uint8_t attribute;
        const char* sgr;
    } cases[] = {
        {0x07, "0;37;40"}, {0x1E, "0;93;44"}, {0x84, "0;31;40;5"}, {0x4F, "0;97;41"},
        {0x03, "0;36;40"}, {0x06, "0;33;40"}, {0x71, "0;34;47"},   {0x08, "0;90;40"},
        {0x25, "0;35;42"}, {0x6A, "0;92;43"},
    };
    // 84 splits into text colour 4, red, sent as 31, background 0, sent as 40, and the blink bit,
    // sent as 5. The cast makes the message show a number rather than a character.
    for (const auto& c : cases) EXPECT_EQ(AttributeSgr(c.attribute), c.sgr) << int(c.attribute);
}

TEST(Renderer, FullRepaintShowsEveryCellWithItsGlyphAndColour) {
    Page page = Filled(' ', 0x17);
    Put(page, 1, 1, 201, 0x08);
    Put(page, 1, 80, 187, 0x08);
    Put(page, 25, 80, 188, 0x84);
    Put(page, 12, 40, 16, 0x4E);
    Put(page, 13, 1, 0, 0x07);
    // Differs from the page in all cells, so the equality further down proves that Render filled
    // the shadow.
    Page shadow = Filled('?', 0x00);
    CursorLook shadowCursor;
    Renderer r;
    Terminal t;
    std::string out = r.Render(page.data(), Cursor(5, 7), shadow.data(), shadowCursor, true);
    // Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u) << "starts with a clear";
    EXPECT_NE(out.find("\xe2\x95\x94"), std::string::npos) << "double-line corner as Unicode";
    t.Feed(out);
    t.ExpectShows(page);
    EXPECT_EQ(shadow, page);
    EXPECT_EQ(t.row, 5);
    EXPECT_EQ(t.column, 7);
    EXPECT_EQ(t.cursorStyle, 4) << "start line 6 is an underline";
    EXPECT_EQ(shadowCursor.visible, 1);
}

TEST(Renderer, SendsOnlyWhatChanged) {
    Page page = Filled('.', 0x07);
    Page shadow = page;
    Renderer r;
    Terminal t;
    CursorLook shadowCursor;
    // The shadow already equals the page, yet the last argument forces a full repaint; without it
    // the model would not get its first picture.
    t.Feed(r.Render(page.data(), Cursor(1, 1), shadow.data(), shadowCursor, true));

    EXPECT_EQ(r.Render(page.data(), Cursor(1, 1), shadow.data(), shadowCursor, false), "")
        << "nothing changed: nothing sent";

    // One field of 20 cells in another colour.
    for (int c = 30; c < 50; ++c) Put(page, 10, c, 'A' + c % 26, 0x1F);
    std::string out = r.Render(page.data(), Cursor(1, 1), shadow.data(), shadowCursor, false);
    t.Feed(out);
    t.ExpectShows(page);
    // Twenty glyphs, one colour change and the cursor moves fit easily; repainting the 2000 cells
    // could not.
    EXPECT_LT(out.size(), 100u);
    EXPECT_EQ(shadow, page);

    // Scattered changes, some in the last column, in random colours.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        for (int k = 0; k < 30; ++k) {
            int row = 1 + random() % 25;
            // About a third of the changes go to column 80, where the waiting wrap makes cursor
            // positions easy to get wrong.
            int column = random() % 3 == 0 ? 80 : 1 + random() % 80;
            Put(page, row, column, random() % 256, random() % 256);
        }
        int row = 1 + random() % 25;
        int column = 1 + random() % 80;
        t.Feed(r.Render(page.data(), Cursor(row, column), shadow.data(), shadowCursor, false));
        t.ExpectShows(page);
        // Drawing moves the cursor about, so Render has to bring it back to the place asked for.
        EXPECT_EQ(t.row, row);
        EXPECT_EQ(t.column, column);
    }
}

TEST(Renderer, ForgetsTheTerminalStateAfterAnotherProgram) {
    Page page = Filled(' ', 0x07);
    Page shadow = page;
    Renderer r;
    CursorLook shadowCursor;
    Terminal t;
    t.Feed(r.Render(page.data(), Cursor(1, 1), shadow.data(), shadowCursor, true));
    // Someone else left the terminal in other colours elsewhere.
    t.attribute = 0x4E;
    t.row = 20;
    // Forget drops what the renderer believes about colours and cursor, not the shadow: the next
    // Render is no full repaint, but it must set both anew, or the x would land in the wrong place
    // or in red and yellow.
    r.Forget();
    Put(page, 3, 3, 'x', 0x07);
    t.Feed(r.Render(page.data(), Cursor(1, 1), shadow.data(), shadowCursor, false));
    t.ExpectShows(page);
}

TEST(Renderer, CursorVisibilityAndShape) {
    Page page = Filled(' ', 0x07);
    Page shadow = page;
    Renderer r;
    CursorLook shadowCursor;
    Terminal t;
    // A start line of 6 or 7 gives style 4, the steady underline, and 0 or 3 gives 2, the steady
    // block. Hiding the cursor leaves the style as it was.
    struct {
        bool visible;
        int start;
        bool cursorVisible;
        int style;
    } steps[] = {
        {true, 6, true, 4},   {true, 0, true, 2}, {true, 3, true, 2},
        {false, 3, false, 2}, {true, 7, true, 4},
    };
    bool first = true;
    for (const auto& s : steps) {
        t.Feed(r.Render(page.data(), Cursor(2, 2, s.visible, s.start), shadow.data(), shadowCursor,
                        first));
        first = false;
        EXPECT_EQ(t.cursorVisible, s.cursorVisible);
        EXPECT_EQ(t.cursorStyle, s.style) << "start " << s.start;
    }
    // The same cursor as in the last step, so the shadow cursor must have kept its shape as well
    // as its place.
    EXPECT_EQ(r.Render(page.data(), Cursor(2, 2, true, 7), shadow.data(), shadowCursor, false), "")
        << "an unchanged cursor sends nothing";
}

TEST(Renderer, TooSmallNoticeClearsAndSays) {
    Renderer r;
    EXPECT_EQ(r.TooSmall(), "\x1b[0m\x1b[H\x1b[2JPlease make the terminal at least 80 x 24");
}

}  // namespace
}  // namespace vtl::con
