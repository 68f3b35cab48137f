// The VTLFM command line that the record editor leaves with.
#include "editor/maintenance_call.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "editor/widgets/digits.h"

namespace vtl::editor {
namespace {

struct CommandCase {
    const char* name;
    // A deletion of 1 turns FM into DM. The other three are printed after it as digits in this
    // order, so 1, 0, 0, 1 gives "DM 0 0 1".
    int deletion, deleted, item, menu;
    std::string menuName;
    std::string expected;  // after "VTLFM TESTTOK2 "
};

TEST(MaintenanceCommand, CarriesModeFlagsAndTheEncodedName) {
    setenv("VTL_TOKEN", "TESTTOK2", 1);
    // The mark stands before each capital letter; small letters, digits, blanks and the dot go
    // without one.
    const std::string mark = "\xEE";
    const std::vector<CommandCase> cases = {
        {"item and menu changes", 0, 0, 1, 1, "Games          ",
         "FM 0 1 1 " + mark + "Games" + std::string(24, ' ')},
        {"deleted records only", 0, 1, 0, 0, "tools          ",
         "FM 1 0 0 tools" + std::string(25, ' ')},
        {"menu deletion", 1, 0, 0, 1, "My Big Menu 2  ",
         "DM 0 0 1 " + mark + "My " + mark + "Big " + mark + "Menu 2" + std::string(14, ' ')},
        {"whole file", 0, 1, 1, 1, "MAINMENU.DATVTL",
         "FM 1 1 1 " + mark + "M" + mark + "A" + mark + "I" + mark + "N" + mark + "M" + mark + "E" +
             mark + "N" + mark + "U." + mark + "D" + mark + "A" + mark + "T" + mark + "V" + mark +
             "T" + mark + "L "},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorState s;
        s.changes.menuDeletion = c.deletion;
        s.changes.deleted = c.deleted;
        s.changes.item = c.item;
        s.changes.menu = c.menu;
        s.selection.menu = c.menuName;
        const std::string line = MaintenanceCommand(s);
        EXPECT_EQ(line, "VTLFM TESTTOK2 " + c.expected);
        // The name takes 30 bytes whatever it is, room for a mark before each of 15 characters.
        // MAINMENU.DATVTL has 14 capitals and a dot: 29 bytes, then one blank.
        EXPECT_EQ(line.size(), std::string("VTLFM TESTTOK2 FM 0 0 0 ").size() + 30);
    }
    // The environment belongs to the whole process, so the token would otherwise reach later
    // tests.
    unsetenv("VTL_TOKEN");
}

TEST(IsAllDigits, WantsDigitsBetweenBlanks) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"50", 1},
        {" 7 ", 1},
        {"100", 1},
        {"0", 1},
        {"", 0},
        {"   ", 0},
        {"5x", 0},
        {"1 2", 0},
        {"-1", 0},
        {"+1", 0},
        {"1.", 0},
        {"DEL", 0},
        {std::string("4\0", 2), 1},
        {std::string("\0", 1), 0},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // A NUL after a digit passes as a blank does, but a lone NUL holds no digit and gives 0.
        EXPECT_EQ(IsAllDigits(text), expected);
    }
    EXPECT_EQ(DigitsValue(" 42 "), 42);
    // Forty nines fit no built-in integer. The value only has to stay above 100, so that a check
    // against the top level still turns it down.
    EXPECT_EQ(DigitsValue(std::string(40, '9')) > 100, true);
}

}  // namespace
}  // namespace vtl::editor
