// Whole sessions of random keys over small random data files: the editor and
// every program it starts (VTLFM, VTLTREE, the help viewer, the stand-ins)
// must end normally, never reach an error trap, and leave the data files
// whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/dos/folder_lock.h"
#include "tests/editor/editor_fixture.h"

namespace vtl::test::editor {
namespace {

// Each seed plays one session: a fresh scratch drive gets a data file of one to twelve records,
// 150 keys are drawn from the table and joined, vtledit runs once with them, and the exit status
// and the files left behind are checked. One generator feeds the data and then the keys, so the
// seed in a failure message is enough to replay that session with the same build. Adding, removing
// or moving a table entry changes what the seeds play. Enter stands twice in the table and is
// drawn twice as often.
const std::vector<std::string> kKeys = {
    "a",      "b",       "c",       "d",      "e",       "x",       "1",      "5",      "0",
    " ",      "<Enter>", "<Enter>", "<Esc>",  "<Tab>",   "<S-Tab>", "<BS>",   "<F1>",   "<F2>",
    "<F3>",   "<F4>",    "<F5>",    "<F10>",  "<S-F7>",  "<S-F10>", "<A-F1>", "<A-f>",  "<A-a>",
    "<A-c>",  "<A-d>",   "<A-e>",   "<A-h>",  "<A-i>",   "<A-p>",   "<Home>", "<End>",  "<Up>",
    "<Down>", "<PgUp>",  "<PgDn>",  "<Left>", "<Right>", "<Ins>",   "<Del>",  "<#130>", "<#219>",
};

const std::vector<std::string> kNames = {"Games",    "games",       "Tools", "Word",
                                         "Big Menu", "NEW\xDBITEM", "A"};

// VTL_RANDOM_SESSIONS runs more sessions by hand (40 by default).
unsigned Sessions() {
    const char* n = std::getenv("VTL_RANDOM_SESSIONS");
    // Text that is no number, zero or a negative number falls back to 40, because atoi gives no
    // positive value for it.
    return n != nullptr && std::atoi(n) > 0 ? static_cast<unsigned>(std::atoi(n)) : 40;
}

TEST(RandomKeys, NeverBreakTheEditorOrTheFiles) {
    for (unsigned seed = 1; seed <= Sessions(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // The remainder lies between 0 and n - 1, so n must not be 0.
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        Scratch scratch;
        std::string data;
        // n counts down, so three records are named Item 3, Item 2, Item 1 and do not start in
        // sorted order.
        for (std::size_t n = 1 + pick(12); n > 0; --n) {
            const char* levels[] = {"10", "50", "100", "DEL", "7"};
            const char* cps[] = {"  ", "C ", " P", "OI", "OM"};
            data += Record(kNames[pick(kNames.size())], "Item " + std::to_string(n),
                           levels[pick(5)], cps[pick(5)]);
        }
        scratch.Write("MAINMENU.DAT", data);
        std::string keys;
        for (int n = 0; n < 150; ++n) keys += kKeys[pick(kKeys.size())];

        RunOptions options;
        options.keys = keys;
        RunResult r = RunProgram(scratch, "vtledit", {"KVELDRON"}, options);

        // Status 3 is also what the scripted runs give whose keys end while a screen is still
        // open.
        EXPECT_TRUE(r.status == 0 || r.status == 3) << r.status << " " << r.err;
        EXPECT_FALSE(scratch.Exists("VTLERR.DAT")) << scratch.Read("VTLERR.DAT");
        EXPECT_EQ(scratch.Read("MAINMENU.DAT").size() % 114, 0u);
        if (scratch.Exists("MENUNME.FIL")) {
            EXPECT_EQ(scratch.Read("MENUNME.FIL").size() % 48, 0u);
        }
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Drive())) {
            if (entry.path().filename() == dos::kHoldFile) continue;
            EXPECT_NE(entry.path().filename().string()[0], '.')
                << "a work file was left: " << entry.path();
        }
    }
}

}  // namespace
}  // namespace vtl::test::editor
