/*
 * Walks key scripts with NextScriptKey and compares the bytes of the keys it yields. The function
 * keeps no place of its own: it takes an offset and returns the key with the offset behind it, so
 * the caller must hand that offset back to go on.
 */
#include "common/console/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vtl::con {
namespace {

std::vector<std::string> KeysOf(std::string_view script) {
    std::vector<std::string> keys;
    std::size_t at = 0;
    // The empty result ends the walk; it comes at the end of the script, also when only line ends
    // or characters without a code remain.
    while (auto k = NextScriptKey(script, at)) {
        keys.push_back(k->key.PcBytes());
        at = k->next;
    }
    return keys;
}

// Builds the 0 with a count, since a literal "\0" would make an empty string.
std::string Ext(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}
std::string Ch(int code) {
    return std::string(1, static_cast<char>(code));
}

TEST(KeyScript, NotationGivesThePcCodes) {
    struct Case {
        std::string script;
        std::vector<std::string> keys;
    };
    // Line ends are no keys, so a script may run over several lines and a real Enter has to be
    // written as <Enter>.
    const Case cases[] = {
        {"ab", {"a", "b"}},
        {"a\r\nb\n", {"a", "b"}},
        {"<Enter><Esc><Tab><BS>", {Ch(13), Ch(27), Ch(9), Ch(8)}},
        {"<S-Tab>", {Ext(15)}},
        {"<F1><F10><S-F1><S-F10>", {Ext(59), Ext(68), Ext(84), Ext(93)}},
        {"<C-F1><C-F10><A-F1><A-F10>", {Ext(94), Ext(103), Ext(104), Ext(113)}},
        {"<Home><Up><PgUp><Left><Right>", {Ext(71), Ext(72), Ext(73), Ext(75), Ext(77)}},
        {"<End><Down><PgDn><Ins><Del>", {Ext(79), Ext(80), Ext(81), Ext(82), Ext(83)}},
        {"<A-a><A-f><A-p><A-z>", {Ext(30), Ext(33), Ext(25), Ext(44)}},
        {"<enter><a-F>", {Ch(13), Ext(33)}},  // names ignore case
        {"<lt>", {"<"}},
        {"<#0><#200><#255>", {Ch(0), Ch(200), Ch(255)}},
        // A '<' that opens no known name is typed as itself.
        {"a<b", {"a", "<", "b"}},
        {"<F13>", {"<", "F", "1", "3", ">"}},
        {"<#256>", {"<", "#", "2", "5", "6", ">"}},
        {"x<", {"x", "<"}},
        // UTF-8 characters become their CP437 codes; one the code page lacks is left out.
        {"\xC3\xA9\xE2\x95\x94", {Ch(130), Ch(201)}},
        {"a\xE2\x82\xAC"
         "b",
         {"a", "b"}},
        {"\xFF"
         "c",
         {"c"}},
        {"", {}},
        {"\r\n\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(KeysOf(c.script), c.keys) << "script: " << c.script;
}

TEST(KeyScript, GoesOnFromAnOffset) {
    std::string script = "a<F1>b";
    auto first = NextScriptKey(script, 0);
    // The results are dereferenced below, hence ASSERT and not EXPECT.
    ASSERT_TRUE(first);
    auto second = NextScriptKey(script, first->next);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->key.PcBytes(), Ext(59));
    // <F1> fills offsets 1 to 4, so the walk goes on at 5.
    EXPECT_EQ(second->next, 5u);
    EXPECT_FALSE(NextScriptKey(script, script.size()));
    EXPECT_FALSE(NextScriptKey(script, script.size() + 10));
}

}  // namespace
}  // namespace vtl::con
