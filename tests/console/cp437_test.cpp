/*
 * Checks the code page 437 tables from both sides: chosen codes against their glyphs, glyphs back
 * to codes, then whole strings. DecodeOne joins the two directions, since the table gives out
 * UTF-8 and the way back takes a single code point.
 */
#include "common/console/cp437.h"

#include <gtest/gtest.h>

namespace vtl::con {
namespace {

char32_t DecodeOne(std::string_view utf8) {
    unsigned char b = static_cast<unsigned char>(utf8[0]);
    if (b < 0x80) return b;
    int len = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
    // For é, bytes C3 A9, the length is 2, the mask 1F leaves 3, and 3 << 6 | 29 gives E9.
    char32_t c = b & (0x7F >> len);
    for (int i = 1; i < len; ++i) c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    return c;
}

TEST(Cp437, GlyphsOfTheCodesTheScreensUse) {
    struct Case {
        int code;
        std::string_view glyph;
    };
    const Case cases[] = {
        {0, " "},   {1, "☺"},   {16, "►"},  {31, "▼"},  {65, "A"},  {127, "⌂"}, {130, "é"},
        {176, "░"}, {185, "╣"}, {186, "║"}, {187, "╗"}, {188, "╝"}, {200, "╚"}, {201, "╔"},
        {204, "╠"}, {205, "═"}, {219, "█"}, {220, "▄"}, {238, "ε"}, {254, "■"}, {255, "\u00A0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp437Glyph(c.code), c.glyph) << c.code;
}

TEST(Cp437, EveryGlyphLeadsBackToItsCode) {
    // Starts at 1 because 0 and 32 share the blank, which leads back to 32.
    for (int code = 1; code < 256; ++code) {
        EXPECT_EQ(UnicodeToCp437(DecodeOne(Cp437Glyph(code))), code) << code;
    }
    // ASCII control characters stand for themselves.
    EXPECT_EQ(UnicodeToCp437(U'\r'), 13);
    EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);
    EXPECT_EQ(UnicodeToCp437(U'\u00A0'), 255);
}

TEST(Cp437, TextConvertsByteForByte) {
    EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB ok"), "╔═╗ ok");
    EXPECT_EQ(Cp437ToUtf8(std::string_view("a\0b", 3)), "a b");
}

}  // namespace
}  // namespace vtl::con
