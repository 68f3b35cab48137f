// Every key of the key table, written out here with the codes the PC gives
// it: the terminal's bytes and the script name must both give those codes,
// and the table must name no key this list does not know. A code changed or
// two codes swapped in the table fails here.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/console/key_decoder.h"
#include "common/console/key_script.h"
#include "common/console/scan_codes.h"
#include "tests/console/key_printing.h"

namespace vtl::con {
namespace {

struct KnownKey {
    std::string name;   // as a key script writes it
    std::string bytes;  // what an xterm sends
    Key key;            // what the PC reports
};

const std::string E = "\x1b";

Key C(int code) {
    return Key::Character(code);
}
Key X(int scan) {
    return Key::Extended(scan);
}

// xterm's bytes for F1..F12 with a modifier parameter (0 for none).
std::string FunctionBytes(int n, int modifier) {
    static const char* kNumbers[] = {"",   "",   "",   "",   "15", "17",
                                     "18", "19", "20", "21", "23", "24"};
    if (n <= 4) {
        const char final = static_cast<char>('P' + n - 1);
        return modifier == 0 ? E + "O" + final : E + "[1;" + std::to_string(modifier) + final;
    }
    std::string m = modifier == 0 ? "" : ";" + std::to_string(modifier);
    return E + "[" + kNumbers[n - 1] + m + "~";
}

std::vector<KnownKey> KnownKeys() {
    std::vector<KnownKey> known = {
        {"Enter", "\r", C(13)},
        {"Esc", E, C(27)},
        {"Tab", "\t", C(9)},
        {"BS", "\x7f", C(8)},
        {"C-@", std::string(1, '\0'), X(3)},
        {"S-Tab", E + "[Z", X(15)},
        {"Home", E + "[H", X(71)},
        {"Up", E + "[A", X(72)},
        {"PgUp", E + "[5~", X(73)},
        {"Left", E + "[D", X(75)},
        {"Right", E + "[C", X(77)},
        {"End", E + "[F", X(79)},
        {"Down", E + "[B", X(80)},
        {"PgDn", E + "[6~", X(81)},
        {"Ins", E + "[2~", X(82)},
        {"Del", E + "[3~", X(83)},
        {"C-Left", E + "[1;5D", X(115)},
        {"C-Right", E + "[1;5C", X(116)},
        {"C-End", E + "[1;5F", X(117)},
        {"C-PgDn", E + "[6;5~", X(118)},
        {"C-Home", E + "[1;5H", X(119)},
        {"C-PgUp", E + "[5;5~", X(132)},
    };
    // F1..F12 plain, with Shift (2), Ctrl (5) and Alt (3).
    const struct {
        const char* prefix;
        int modifier;
        int codes[12];
    } functionKeys[] = {
        {"F", 0, {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134}},
        {"S-F", 2, {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 135, 136}},
        {"C-F", 5, {94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 137, 138}},
        {"A-F", 3, {104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 139, 140}},
    };
    for (const auto& row : functionKeys) {
        for (int n = 1; n <= 12; ++n) {
            known.push_back({row.prefix + std::to_string(n), FunctionBytes(n, row.modifier),
                             X(row.codes[n - 1])});
        }
    }
    // Alt and a letter, a digit, minus, equals: Esc and the character.
    const struct {
        char c;
        int code;
    } altKeys[] = {
        {'a', 30},  {'b', 48},  {'c', 46},  {'d', 32},  {'e', 18},  {'f', 33},  {'g', 34},
        {'h', 35},  {'i', 23},  {'j', 36},  {'k', 37},  {'l', 38},  {'m', 50},  {'n', 49},
        {'o', 24},  {'p', 25},  {'q', 16},  {'r', 19},  {'s', 31},  {'t', 20},  {'u', 22},
        {'v', 47},  {'w', 17},  {'x', 45},  {'y', 21},  {'z', 44},  {'1', 120}, {'2', 121},
        {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125}, {'7', 126}, {'8', 127}, {'9', 128},
        {'0', 129}, {'-', 130}, {'=', 131},
    };
    for (const auto& a : altKeys) known.push_back({std::string("A-") + a.c, E + a.c, X(a.code)});
    return known;
}

std::vector<Key> Decoded(const std::string& bytes) {
    KeyDecoder decoder;
    decoder.Feed(bytes);
    std::vector<Key> keys;
    for (Key k = decoder.Next(false); !k.None(); k = decoder.Next(false)) keys.push_back(k);
    for (Key k = decoder.Next(true); !k.None(); k = decoder.Next(true)) keys.push_back(k);
    return keys;
}

TEST(KeyTable, EveryKeyFromItsTerminalBytesAndItsScriptName) {
    const std::vector<KnownKey> known = KnownKeys();
    std::set<std::string> names;
    for (const KnownKey& k : known) {
        SCOPED_TRACE(k.name);
        names.insert(k.name);
        EXPECT_EQ(KeyNamed(k.name), k.key);
        const std::string script = "<" + k.name + ">";
        auto scripted = NextScriptKey(script, 0);
        ASSERT_TRUE(scripted);
        EXPECT_EQ(scripted->key, k.key);
        EXPECT_EQ(scripted->next, script.size());
        EXPECT_EQ(Decoded(k.bytes), std::vector<Key>{k.key});
    }
    // The table holds these keys and no others.
    for (const NamedKey& n : kNamedKeys) EXPECT_TRUE(names.count(std::string(n.name))) << n.name;
    EXPECT_EQ(known.size(), kNamedKeys.size());
}

TEST(KeyTable, AltWithACapitalIsAltWithTheLetter) {
    for (char c = 'a'; c <= 'z'; ++c) {
        const char capital = static_cast<char>(c - 'a' + 'A');
        SCOPED_TRACE(std::string(1, capital));
        EXPECT_EQ(Decoded(E + capital), Decoded(E + c));
        EXPECT_EQ(KeyNamed(std::string("A-") + capital), KeyNamed(std::string("A-") + c));
    }
}

}  // namespace
}  // namespace vtl::con
