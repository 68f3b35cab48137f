/*
 * Checks how a program's arguments become one DOS-style command tail and how a menu name survives
 * that trip. The name is encoded into a fixed-width field, set behind five other words,
 * upper-cased with the rest of the tail, cut out again as the sixth word and decoded. The encoding
 * therefore has to carry the case of letters in extra bytes. The settings tests read the
 * environment, which the whole process shares, so their fixture clears it around each test.
 */
#include "common/invocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vtl {
namespace {

using Words = std::vector<std::string>;

// The cut at CR or NUL has to come before the trimming, or "abc \r" would keep its blank. The NUL
// case gives its length, 7, because a string built from the bare literal would already end at the
// NUL.
TEST(CommandTailTest, Normalises) {
    struct Case {
        std::string raw;
        std::string tail;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"  ver  ", "VER"},
        {"dm 0 0 1 x", "DM 0 0 1 X"},
        {"tok  floc2", "TOK  FLOC2"},          // inner blanks stay
        {"abc\rdef", "ABC"},                   // cut at CR
        {std::string("abc\0def", 7), "ABC"},   // cut at NUL
        {"abc \r", "ABC"},                     // blanks before the cut go too
        {"\xEEg\xEC\x81x", "\xEEG\xEC\x81X"},  // bytes above 127 unchanged
        {"a-z{}@[`", "A-Z{}@[`"},              // only a-z change
    };
    for (const auto& c : cases) EXPECT_EQ(NormaliseTail(c.raw), c.tail) << c.raw;
}

// argv[0] is left out, and blanks inside an argument are kept: the joining blank and the one that
// starts " x " make two, while the one at its end is trimmed.
TEST(CommandTailTest, ArgumentsAreJoinedWithSingleBlanks) {
    std::string prog = "vtlfm", a = "tok", b = "fm  0", c = " x ";
    char* argv[] = {prog.data(), a.data(), b.data(), c.data()};
    EXPECT_EQ(ReadCommandTail(4, argv), "TOK FM  0  X");
    EXPECT_EQ(ReadCommandTail(1, argv), "");
}

// Each blank ends a word, so two in a row give an empty word. A maxWords of 0 sets no limit;
// otherwise exactly that many words come back, padded with empty ones, and the last takes the rest
// of the tail, blanks included.
TEST(CommandTailTest, CutsWords) {
    struct Case {
        std::string tail;
        int maxWords;
        Words words;
    } cases[] = {
        {"", 0, {""}},
        {"VER", 0, {"VER"}},
        {"A B C", 0, {"A", "B", "C"}},
        {"A  B", 0, {"A", "", "B"}},
        {"", 6, {"", "", "", "", "", ""}},
        {"VER", 6, {"VER", "", "", "", "", ""}},
        {"T FM 0 1 1 GAMES", 6, {"T", "FM", "0", "1", "1", "GAMES"}},
        {"T  FM 0 1 1", 6, {"T", "", "FM", "0", "1", "1"}},
        {"T DM 0 0 1 \xEEMY \xEEGAMES  X", 6, {"T", "DM", "0", "0", "1", "\xEEMY \xEEGAMES  X"}},
        {"A B", 1, {"A B"}},
    };
    for (const auto& c : cases) EXPECT_EQ(CutWords(c.tail, c.maxWords), c.words) << c.tail;
}

// A capital takes two bytes, mark and letter, so 15 of them fill the 30-byte field and the
// sixteenth, P, no longer fits.
TEST(NameEncodingTest, Encodes) {
    const std::string mark = "\xEE";
    struct Case {
        std::string name;
        std::string field;
    } cases[] = {
        {"Games 2", mark + "Games 2"},
        {"ABCDEFGHIJKLMNO",
         [&] {
             std::string s;
             for (char c = 'A'; c <= 'O'; ++c) s += mark + c;
             return s;
         }()},
        {"", ""},
        {"my menu", "my menu"},
        // Too long for the field: cut at a whole character.
        {"ABCDEFGHIJKLMNOP",
         [&] {
             std::string s;
             for (char c = 'A'; c <= 'O'; ++c) s += mark + c;
             return s;
         }()},
        {"abcdefghijklmnopqrstuvwxyz01234Z", "abcdefghijklmnopqrstuvwxyz0123"},
        // The mark characters themselves travel behind a capital mark.
        {"a\xEE"
         "b\xEC",
         "a" + mark +
             "\xEE"
             "b" +
             mark + "\xEC"},
    };
    for (const auto& c : cases) {
        std::string field = EncodeName(c.name);
        EXPECT_EQ(field.size(), kEncodedNameWidth) << c.name;
        EXPECT_EQ(field, c.field + std::string(kEncodedNameWidth - c.field.size(), ' ')) << c.name;
    }
}

TEST(NameEncodingTest, RoundTripsThroughAnUpperCasedCommandLine) {
    for (std::string name : {"Games 2", "ABCDEFGHIJKLMNO", "x", "Dos Tools", "A1b2C3", " lead",
                             "\x81"
                             "ber\xDB",
                             "NEW\xDB"
                             "ITEM",
                             // Nothing in a name can cut it short or name
                             // another menu.
                             "Say \"hi\";$(x)*", "it's `a` \\ b",
                             "a\xEE"
                             "b",
                             "\xEC"
                             "Z\xEE"
                             "\xEE\xFF\x80",
                             "\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEC"}) {
        // "Dos Tools" travels with a mark before D and T. After the upper-casing only those two
        // letters are still marked, so the others decode to small ones. The limit of 6 keeps
        // blanks in the name, even the first one of " lead", inside the last word.
        std::string tail = NormaliseTail("TOKEN FM 0 0 1 " + EncodeName(name));
        EXPECT_EQ(DecodeName(CutWords(tail, 6)[5]), name) << name;
    }
}

TEST(NameEncodingTest, Decodes) {
    struct Case {
        std::string word;
        std::string name;
    } cases[] = {
        {"MAINMENU.DATVTL", "mainmenu.datvtl"},
        {"", ""},
        {"GAMES   ", "games"},
        {"\xEEG\xEE", "G"},  // a capital mark at the end writes nothing
        {"AB\xEC"
         "CD",
         "ab"},                                       // an end mark inside ends the name
        {"ABCDEFGHIJKLMNOPQRST", "abcdefghijklmno"},  // past 15 characters: dropped
        {"\xEE\xEE"
         "A",
         "\xEE"
         "a"},  // the marked character is taken as it is
        {"A\xEE\xEC"
         "B",
         "a\xEC"
         "b"},  // an end mark behind a capital mark is a character
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeName(c.word), c.name) << c.word;
}

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("VTL_TOKEN");
        unsetenv("VTL_BYPASS");
    }
    void TearDown() override { SetUp(); }
};

TEST_F(SettingsTest, TokenDefaultsAndOverride) {
    std::string token = InvocationToken();
    ASSERT_EQ(token.size(), 8u);
    for (char c : token) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    setenv("VTL_TOKEN", "ABCD1234", 1);
    EXPECT_EQ(InvocationToken(), "ABCD1234");
}

TEST_F(SettingsTest, InvalidTokenEndsTheProgram) {
    for (const char* bad : {"", "ABC", "abcd1234", "ABCD12345", "ABCD 123", "ABCD-123"}) {
        // The statement runs in a child process, so neither the bad token nor the exit reaches the
        // other cases. The exit with 0 is reached only if the token is accepted, and then fails
        // the check for status 2.
        EXPECT_EXIT(
            {
                setenv("VTL_TOKEN", bad, 1);
                InvocationToken();
                std::exit(0);
            },
            ::testing::ExitedWithCode(2), "VTL_TOKEN must be 8 capital letters or digits")
            << bad;
    }
}

// Set but empty differs from unset: it gives an empty word, not the default.
TEST_F(SettingsTest, BypassWord) {
    EXPECT_EQ(BypassWord(), "KVELDRON");
    struct Case {
        const char* set;
        const char* word;
    } cases[] = {{"OPENUP", "OPENUP"}, {"openUp", "OPENUP"}, {"", ""}, {"  ", ""}};
    for (const auto& c : cases) {
        setenv("VTL_BYPASS", c.set, 1);
        EXPECT_EQ(BypassWord(), c.word) << c.set;
    }
}

}  // namespace
}  // namespace vtl
