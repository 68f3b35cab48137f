/*
 * Drives KeyDecoder with the bytes terminals send and checks the PC codes that come out. Bytes go
 * in with Feed; Next(false) is drained until it gives no key, and Next(true) then settles what is
 * still held. The large table runs its input both whole and byte by byte, so that a key cannot
 * depend on how the line split the bytes. The later tests bring in the locale's character set,
 * terminfo descriptions, function key numbers and the Esc delay.
 */
#include "common/console/key_decoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/console/scan_codes.h"
#include "common/console/terminal_keys.h"

namespace vtl::con {
namespace {

// The bytes of an extended key are 0 and the scan code, so X(72), the Up key, stands for 0 and 72.
std::string X(int scan) {
    return Key::Extended(scan).PcBytes();
}
std::string K(int code) {
    return std::string(1, static_cast<char>(code));
}

// Every key the decoder gives for `bytes`, settling a held sequence at the
// end as a quiet line would.
std::vector<std::string> Decode(const std::string& bytes, KeyDecoder decoder = KeyDecoder()) {
    // The decoder comes in by value, so bytes fed here do not reach the caller's own decoder,
    // which can go on to another check.
    decoder.Feed(bytes);
    std::vector<std::string> keys;
    // No key means either that the bytes are used up or that the rest could still grow into a
    // longer sequence; the loop below tells the two apart.
    for (Key k = decoder.Next(false); !k.None(); k = decoder.Next(false))
        keys.push_back(k.PcBytes());
    for (Key k = decoder.Next(true); !k.None(); k = decoder.Next(true)) keys.push_back(k.PcBytes());
    return keys;
}

// One row of the table: the keys are the PcBytes expected, in order, and the list is empty where
// the input must be swallowed without giving a key.
struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> keys;
};

// googletest runs the body below once for each Case, so a wrong row fails under its own name and
// the others still run.
class KeyTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyTable, GivesThePcCodes) {
    const Case& c = GetParam();
    EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
    // The same bytes one at a time, as a slow line delivers them.
    KeyDecoder decoder;
    std::vector<std::string> keys;
    for (char b : c.bytes) {
        decoder.Feed(std::string(1, b));
        // Between bytes nothing may be settled: Next(true) here would deliver the Esc of Esc [ A
        // as a 27 before the rest had come.
        for (Key k = decoder.Next(false); !k.None(); k = decoder.Next(false)) {
            keys.push_back(k.PcBytes());
        }
    }
    for (Key k = decoder.Next(true); !k.None(); k = decoder.Next(true)) keys.push_back(k.PcBytes());
    EXPECT_EQ(keys, c.keys) << c.name << " byte by byte";
}

// Kept as a string of its own because a hex escape takes in all the hex digits after it: written
// in one literal, Esc and the letter a would be read as a single code. Some literals below are
// split in two for the same reason.
const std::string E = "\x1b";

// F1 to F10 have consecutive codes from 59, with Shift from 84, with Ctrl from 94 and with Alt
// from 104, so Ctrl+F7 is 94 + 6 = 100; F11 and F12 lie apart, from 133 on. A second Esc in front
// of a function key makes it the Alt form (Esc Esc O P gives 104), but in front of a cursor key it
// is a key of its own: 27, then 72. The ordinary letters after the unknown sequences show that no
// tail of them is typed as text.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyTable,
    ::testing::Values(
        // Ordinary keys.
        Case{"letter", "a", {K('a')}}, Case{"enter cr", "\r", {K(13)}},
        Case{"enter lf", "\n", {K(13)}}, Case{"tab", "\t", {K(9)}},
        Case{"backspace del", "\x7f", {K(8)}}, Case{"backspace ^H", "\b", {K(8)}},
        Case{"ctrl c", "\x03", {K(3)}}, Case{"lone esc", E, {K(27)}},
        Case{"two esc", E + E, {K(27), K(27)}},
        // UTF-8 to CP437.
        Case{"e acute", "\xc3\xa9", {K(130)}}, Case{"box corner", "\xe2\x95\x94", {K(201)}},
        Case{"no glyph: the unknown key",
             "\xe2\x82\xac"
             "b",
             {keys::kNoPcKey.PcBytes(), K('b')}},
        Case{"broken utf8: the unknown key",
             "\xc3"
             "a",
             {keys::kNoPcKey.PcBytes(), K('a')}},
        Case{"cut off utf8", "\xe2\x95", {keys::kNoPcKey.PcBytes()}},
        Case{"stray continuation byte", "\xa9", {keys::kNoPcKey.PcBytes()}},
        // xterm cursor and editing keys.
        Case{"up", E + "[A", {X(72)}}, Case{"down", E + "[B", {X(80)}},
        Case{"right", E + "[C", {X(77)}}, Case{"left", E + "[D", {X(75)}},
        Case{"home csi", E + "[H", {X(71)}}, Case{"end csi", E + "[F", {X(79)}},
        Case{"up ss3", E + "OA", {X(72)}}, Case{"home ss3", E + "OH", {X(71)}},
        Case{"end ss3", E + "OF", {X(79)}}, Case{"ins", E + "[2~", {X(82)}},
        Case{"del", E + "[3~", {X(83)}}, Case{"pgup", E + "[5~", {X(73)}},
        Case{"pgdn", E + "[6~", {X(81)}}, Case{"home vt220", E + "[1~", {X(71)}},
        Case{"end vt220", E + "[4~", {X(79)}}, Case{"home rxvt", E + "[7~", {X(71)}},
        Case{"end rxvt", E + "[8~", {X(79)}}, Case{"shift tab", E + "[Z", {X(15)}},
        Case{"ctrl left", E + "[1;5D", {X(115)}}, Case{"shift up is up", E + "[1;2A", {X(72)}},
        // Function keys: xterm, tmux/screen, rxvt and the Linux console.
        Case{"f1 ss3", E + "OP", {X(59)}}, Case{"f4 ss3", E + "OS", {X(62)}},
        Case{"f1 rxvt", E + "[11~", {X(59)}}, Case{"f5", E + "[15~", {X(63)}},
        Case{"f6", E + "[17~", {X(64)}}, Case{"f7", E + "[18~", {X(65)}},
        Case{"f10", E + "[21~", {X(68)}}, Case{"f11", E + "[23~", {X(133)}},
        Case{"f1 linux", E + "[[A", {X(59)}}, Case{"f5 linux", E + "[[E", {X(63)}},
        Case{"shift f1", E + "[1;2P", {X(84)}}, Case{"shift f7", E + "[18;2~", {X(90)}},
        Case{"shift f10", E + "[21;2~", {X(93)}}, Case{"ctrl f1", E + "[1;5P", {X(94)}},
        Case{"ctrl f10", E + "[21;5~", {X(103)}}, Case{"alt f1", E + "[1;3P", {X(104)}},
        Case{"alt f10", E + "[21;3~", {X(113)}}, Case{"shift f1 old ss3", E + "O2P", {X(84)}},
        Case{"ctrl f1 rxvt", E + "[11^", {X(94)}}, Case{"alt f1 meta", E + E + "OP", {X(104)}},
        Case{"alt f7 meta", E + E + "[18~", {X(110)}},
        // Linux console and rxvt: Shift+F3..F10 are 25..34, rxvt's Shift
        // form ends in "$", Ctrl in "^", Ctrl+Shift in "@".
        Case{"shift f3 linux", E + "[25~", {X(86)}}, Case{"shift f7 linux", E + "[31~", {X(90)}},
        Case{"shift f8 linux", E + "[32~", {X(91)}}, Case{"shift f10 linux", E + "[34~", {X(93)}},
        Case{"shift f11 rxvt", E + "[23$", {X(135)}}, Case{"shift f12 rxvt", E + "[24$", {X(136)}},
        Case{"shift del rxvt", E + "[3$", {X(83)}}, Case{"ctrl f7 rxvt", E + "[18^", {X(100)}},
        Case{"ctrl shift f7 rxvt", E + "[31^", {X(100)}},
        Case{"ctrl shift f1 rxvt", E + "[11@", {X(94)}},
        Case{"dollar after a private mark", E + "[?1$yq", {K('q')}},
        Case{"esc then up", E + E + "[A", {K(27), X(72)}},
        // Alt+letter arrives as Esc and the letter, either case.
        Case{"alt a", E + "a", {X(30)}}, Case{"alt c", E + "c", {X(46)}},
        Case{"alt d", E + "d", {X(32)}}, Case{"alt e", E + "e", {X(18)}},
        Case{"alt f", E + "f", {X(33)}}, Case{"alt h", E + "h", {X(35)}},
        Case{"alt i", E + "i", {X(23)}}, Case{"alt p", E + "p", {X(25)}},
        Case{"alt F upper", E + "F", {X(33)}}, Case{"alt O alone", E + "O", {X(24)}},
        Case{"alt 1", E + "1", {X(120)}}, Case{"esc then blank", E + " ", {K(27), K(' ')}},
        // What is no key is swallowed whole, never half delivered.
        Case{"unknown tilde", E + "[99~x", {K('x')}},
        Case{"mouse report",
             E + "[<0;10;5M"
                 "x",
             {K('x')}},
        Case{"focus in",
             E + "[I"
                 "y",
             {K('y')}},
        Case{"cut off sequence", E + "[1;5", {}},
        Case{"keys in a row",
             "a" + E + "OP" + E +
                 "[A"
                 "b",
             {K('a'), X(59), X(72), K('b')}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        // googletest takes only letters, digits and underscores in a test name, so "backspace ^H"
        // becomes "backspace__H". Two rows whose names differ only in other characters would
        // clash.
        for (char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
        return name;
    });

// Characters in the locale's character set: those of the code page as its
// codes, any other character as the unknown key, ASCII and the keys'
// sequences as in every set.
TEST(KeyDecoder, CharactersInTheLocalesSet) {
    struct SetCase {
        const char* charset;
        std::string bytes;
        std::vector<std::string> keys;
    } cases[] = {
        {"ISO-8859-1", "Caf\xe9", {K('C'), K('a'), K('f'), K(130)}},
        {"ISO-8859-1", "\xc9\xfc\xa3", {K(144), K(129), K(156)}},
        {"ISO-8859-1",
         "\xa4\xbe",
         {keys::kNoPcKey.PcBytes(), keys::kNoPcKey.PcBytes()}},  // ¤ and ¾: not in CP437
        {"ISO-8859-1", "\xe9" + E + "[A", {K(130), X(72)}},
        {"ISO-8859-15", "\xa4", {keys::kNoPcKey.PcBytes()}},         // €
        {"KOI8-R", "\x80\xc1", {K(196), keys::kNoPcKey.PcBytes()}},  // ─, then the Cyrillic а
        {"CP437", "\x82\xc9", {K(130), K(201)}},                     // the PC's own set
        {"EUC-JP", "\xa6\xc1", {K(224)}},                            // α, two bytes
        {"EUC-JP", "\xa4\xa2", {keys::kNoPcKey.PcBytes()}},          // あ
        {"UTF-8", "\xc3\xa9", {K(130)}},
        {"ANSI_X3.4-1968",
         "\xe9"
         "a",
         {keys::kNoPcKey.PcBytes(), K('a')}},
        {"NO-SUCH-SET",
         "\xe9"
         "a",
         {keys::kNoPcKey.PcBytes(), K('a')}},
    };
    for (const SetCase& c : cases) {
        // The empty table means no terminal description; the built-in sequences still work, as the
        // row with Esc [ A after an é shows. With an unknown set, bytes above 127 give the unknown
        // key while ASCII passes.
        EXPECT_EQ(Decode(c.bytes, KeyDecoder({}, c.charset)), c.keys) << c.charset;
        // A character of several bytes waits for the rest.
        KeyDecoder slow({}, c.charset);
        std::vector<std::string> keys;
        for (char b : c.bytes) {
            slow.Feed(std::string(1, b));
            // In EUC-JP the byte a6 gives no key by itself; c1 completes it to α, code 224.
            for (Key k = slow.Next(false); !k.None(); k = slow.Next(false))
                keys.push_back(k.PcBytes());
        }
        for (Key k = slow.Next(true); !k.None(); k = slow.Next(true)) keys.push_back(k.PcBytes());
        EXPECT_EQ(keys, c.keys) << c.charset << " byte by byte";
    }
}

TEST(KeyDecoder, HoldsAPartialSequenceUntilItCompletesOrTimesOut) {
    KeyDecoder decoder;
    decoder.Feed("\x1b[1");
    // No key has empty PcBytes, which is how these tests tell waiting from a delivered key.
    EXPECT_EQ(decoder.Next(false).PcBytes(), "");
    EXPECT_TRUE(decoder.Holding());
    decoder.Feed(";2P");
    // The two feeds join to Esc [ 1 ; 2 P, Shift+F1.
    EXPECT_EQ(decoder.Next(false).PcBytes(), X(84));
    EXPECT_FALSE(decoder.Holding());

    decoder.Feed("\x1b");
    EXPECT_EQ(decoder.Next(false).PcBytes(), "");  // could still be a sequence
    EXPECT_EQ(decoder.Next(true).PcBytes(), K(27));
}

TEST(KeyDecoder, TerminalDescriptionComesFirst) {
    // A terminal whose F1 is a sequence none of the built-in forms knows.
    KeyDecoder described({{"\x1b[M~", Key::Extended(59)}, {"\x1bZZ", Key::Extended(60)}});
    // Decode works on a copy, so the feed further down still meets a decoder with nothing held.
    EXPECT_EQ(Decode("\x1b[M~", described), std::vector<std::string>{X(59)});
    EXPECT_EQ(Decode("\x1bZZ", described), std::vector<std::string>{X(60)});
    // A prefix of a described sequence waits rather than giving Alt+Z.
    described.Feed("\x1bZ");
    EXPECT_EQ(described.Next(false).PcBytes(), "");
    // Once settled, the unfinished described sequence falls back to the built-in reading: Esc and
    // Z are Alt+Z, code 44.
    EXPECT_EQ(described.Next(true).PcBytes(), X(44));
}

// The sequences a terminal's terminfo entry names give the same keys as
// the built-in forms: Shift+Tab is 0 and 15, Backspace the ordinary 8.
TEST(KeyDecoder, TerminfoSequencesGiveThePcCodes) {
    struct TermCase {
        const char* term;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    // Each row pairs bytes with the key expected after that terminal's own table is loaded. The
    // same bytes can mean different things elsewhere, so a row belongs to its terminal: Esc [ 31 ~
    // is Shift+F7 (90) on linux and rxvt.
    const TermCase terms[] = {
        {"xterm", {{"\x1b[Z", X(15)}, {"\x7f", K(8)}, {"\x1bOP", X(59)}, {"\x1bOH", X(71)}}},
        {"screen", {{"\x1b[Z", X(15)}, {"\x08", K(8)}, {"\x1b[1~", X(71)}, {"\x1b[21~", X(68)}}},
        {"tmux-256color", {{"\x1b[Z", X(15)}, {"\x1b[2~", X(82)}, {"\x1b[4~", X(79)}}},
        {"linux",
         {{"\x1b[Z", X(15)},
          {"\x1b[[A", X(59)},
          {"\x1b[3~", X(83)},
          {"\x1b[23~", X(133)},
          {"\x1b[25~", X(86)},
          {"\x1b[31~", X(90)},
          {"\x1b[34~", X(93)}}},
        {"rxvt",
         {{"\x1b[31~", X(90)}, {"\x1b[23$", X(135)}, {"\x1b[11^", X(94)}, {"\x1b[29^", X(99)}}},
        {"xterm-256color",
         {{"\x1b[1;2P", X(84)},
          {"\x1b[18;2~", X(90)},
          {"\x1b[15;5~", X(98)},
          {"\x1b[1;3P", X(104)},
          {"\x1b[24;2~", X(136)},
          {"\x1bOM", K(13)},
          {"\x1b[1;5H", X(119)},
          {"\x1b[6;5~", X(118)}}},
    };
    const char* saved = getenv("TERM");
    // The text is copied before setenv changes the variable, since the pointer from getenv need
    // not stay valid. Afterwards the pointer serves only to tell an unset TERM from an empty one.
    std::string before = saved ? saved : "";
    int fd = open("/dev/null", O_RDWR);
    // An ASSERT leaves the test at once, so it has to come before TERM is changed; inside the loop
    // EXPECT is used, so that a failure still reaches the clean-up.
    ASSERT_GE(fd, 0);
    int described = 0;
    for (const TermCase& t : terms) {
        setenv("TERM", t.term, 1);
        std::vector<KeyString> table = TerminfoKeys(fd);
        if (table.empty()) continue;  // no entry for this terminal here
        // Counts the terminals really checked, so that a machine without any of the entries
        // reports a skip rather than a pass.
        ++described;
        // A fresh decoder for each key keeps held bytes from reaching the next one. The message
        // drops the first byte, which is the unprintable Esc in the longer sequences.
        for (const auto& [bytes, key] : t.keys)
            EXPECT_EQ(Decode(bytes, KeyDecoder(table)), std::vector<std::string>{key})
                << t.term << " " << bytes.substr(1);
    }
    close(fd);
    if (saved) {
        setenv("TERM", before.c_str(), 1);
    } else {
        unsetenv("TERM");
    }
    // Comes after TERM is put back, because the skip returns from the test.
    if (described == 0) GTEST_SKIP() << "no terminfo entries on this machine";
}

// Without tens the numbers fall into blocks of twelve: 13 is Shift+F1 and 24 = 13 + 11 is
// Shift+F12. With tens the same 13 is Shift+F3, code 86, and 20 is Shift+F10, code 93. Past the
// last known number, as for 45, the result is no key.
TEST(KeyDecoder, FunctionKeysNumberedByTerminfo) {
    struct Numbered {
        int number;
        bool tens;
        std::string key;
    } cases[] = {
        {1, false, X(59)},   {11, false, X(133)}, {13, false, X(84)}, {22, false, X(93)},
        {24, false, X(136)}, {25, false, X(94)},  {37, false, X(94)}, {49, false, X(104)},
        {63, false, X(106)}, {11, true, X(133)},  {13, true, X(86)},  {17, true, X(90)},
        {20, true, X(93)},   {21, true, X(135)},  {23, true, X(94)},  {35, true, X(96)},
        {44, true, X(138)},  {45, true, ""},
    };
    for (const Numbered& c : cases)
        EXPECT_EQ(DescribedFunctionKey(c.number, c.tens).PcBytes(), c.key)
            << c.number << " " << c.tens;
}

// A whole number from 0 to 10000 is taken, both ends included. Unset, empty, negative or larger
// values and trailing text such as "25ms" give the default of 50.
TEST(KeyDecoder, EscDelayFromTheSetting) {
    struct Setting {
        const char* text;
        int ms;
    } cases[] = {{nullptr, 50},    {"", 50},      {"200", 200}, {"0", 0},
                 {"10000", 10000}, {"10001", 50}, {"-5", 50},   {"25ms", 50}};
    for (const Setting& c : cases)
        EXPECT_EQ(EscapeDelayMs(c.text), c.ms) << (c.text ? c.text : "unset");
}

}  // namespace
}  // namespace vtl::con
