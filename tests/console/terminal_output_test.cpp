// Glyphs for the locale's character set and the terminal's line drawing,
// and what the renderer sends with them.
#include "common/console/terminal_output.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <string>

#include "common/console/renderer.h"

namespace vtl::con {
namespace {

// Builds the form the tests below look into. The acsc text is in terminfo's form, pairs of a VT100
// line-drawing letter and the byte the terminal takes for it, so "llqq" maps l and q to themselves
// and "l\xda" maps l to byte 0xda.
OutputForm WithLineDrawing(const std::string& charset, const std::string& acsc) {
    OutputForm form = OutputForm::Xterm();
    form.startAlternate = "\x0e";
    form.endAlternate = "\x0f";
    FillGlyphs(form, charset, acsc);
    return form;
}

TEST(TerminalOutput, GlyphsInTheLocalesSetThenLineDrawingThenAscii) {
    struct Case {
        const char* charset;
        const char* acsc;
        unsigned char code;
        std::string glyph;
        bool alternate;
    } cases[] = {
        {"UTF-8", "llqqkkxx", 201, "\xe2\x95\x94", false},
        {"UTF-8", "", 130, "\xc3\xa9", false},
        {"ISO-8859-1", "llqqkkxx", 130, "\xe9", false},  // é is in Latin-1
        {"ISO-8859-1", "llqqkkxx", 201, "l", true},      // ╔ is not: line drawing
        {"ISO-8859-1", "llqqkkxx", 205, "q", true},      // ═ as a single line
        {"ISO-8859-1", "llqqkkxx", 176, "#", false},     // ░: no board in this acsc
        {"ANSI_X3.4-1968", "", 201, "+", false},
        {"ANSI_X3.4-1968", "", 205, "=", false},
        {"ANSI_X3.4-1968", "", 130, "e", false},
        {"ANSI_X3.4-1968", "", 1, "@", false},
        {"ANSI_X3.4-1968", "", 'A', "A", false},
        {"ANSI_X3.4-1968", "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", 186, "x", true},
        // A line-drawing set of the PC's own font (TERM=ansi) only for the PC's set.
        {"ANSI_X3.4-1968", "l\xdaq\xc4", 218, "+", false},
        {"ISO-8859-1", "l\xdaq\xc4", 196, "-", false},
        {"IBM437", "l\xdaq\xc4", 218, "\xda", false},
    };
    for (const Case& c : cases) {
        // A fresh form for each case, so no glyph or alternate flag carries over from the case
        // before.
        OutputForm form = WithLineDrawing(c.charset, c.acsc);
        EXPECT_EQ(form.glyph[c.code], c.glyph) << c.charset << " " << int(c.code);
        EXPECT_EQ(form.alternate[c.code], c.alternate) << c.charset << " " << int(c.code);
    }
    // With no line drawing and an ASCII locale, all 256 codes must come out as one ASCII byte, so
    // that a cell still fills one column.
    OutputForm ascii = WithLineDrawing("ANSI_X3.4-1968", "");
    for (int code = 0; code < 256; ++code) {
        ASSERT_EQ(ascii.glyph[code].size(), 1u) << code;
        // The cast matters where char is signed: a byte such as 0xc9 would be negative there and
        // pass as less than 128.
        EXPECT_LT(static_cast<unsigned char>(ascii.glyph[code][0]), 128) << code;
    }
}

TEST(TerminalOutput, LocaleCharsetFromTheSettings) {
    struct Case {
        const char* lcAll;
        const char* charset;
    } cases[] = {
        {"C", "ANSI_X3.4-1968"},
        {"C.UTF-8", "UTF-8"},
        {"xx_YY.UTF-8", "UTF-8"},  // named but not installed
        {"xx_YY", "ANSI_X3.4-1968"},
        {"xx_YY.ISO-8859-1", "ISO-8859-1"},  // not installed: the set its name gives
        {"xx_YY.KOI8-R@euro", "KOI8-R"},
        {"xx_YY.NO-SUCH-SET", "ANSI_X3.4-1968"},
    };
    const char* saved = getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer getenv gave. After the loop
    // that pointer serves only to tell an unset LC_ALL from an empty one.
    std::string before = saved ? saved : "";
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        EXPECT_EQ(LocaleCharset(), c.charset) << c.lcAll;
    }
    if (saved) {
        setenv("LC_ALL", before.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

TEST(TerminalOutput, RendererSwitchesTheLineDrawingSetOnlyWhereNeeded) {
    OutputForm form = WithLineDrawing("ANSI_X3.4-1968", "llqqkkxx");
    Renderer r(form);
    // A page is 80 by 25 cells of two bytes, the character and then its attribute, which makes
    // 4000.
    std::array<std::uint8_t, 4000> page{};
    std::array<std::uint8_t, 4000> shadow{};
    for (int i = 0; i < 2000; ++i) {
        page[i * 2] = ' ';
        page[i * 2 + 1] = 0x07;
    }
    // The shadow is copied before the row is written, so just the first six cells differ from what
    // the renderer takes to be on screen.
    shadow = page;
    const std::uint8_t row[] = {201, 205, 205, 187, 'A', 'B'};
    for (int c = 0; c < 6; ++c) page[c * 2] = row[c];
    CursorLook cursor;
    cursor.visible = 0;
    CursorLook shadowCursor;
    std::string out = r.Render(page.data(), cursor, shadow.data(), shadowCursor, false);
    // 201, 205, 205 and 187 become l, q, q and k inside one pair of switches, and the set is
    // switched back before the plain letters. The literal is split because A and B are hex digits
    // and would otherwise be read as part of \x0f.
    EXPECT_NE(out.find("\x0elqqk\x0f"
                       "AB"),
              std::string::npos)
        << out;
}

}  // namespace
}  // namespace vtl::con
