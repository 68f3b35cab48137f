// The sort works on the records its item scan read: a data file replaced or
// changed in its place between the scan and the sort is left as it is.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "common/base/error_code.h"
#include "common/dos/testing.h"
#include "maint/overflow_flagging.h"
#include "maint/sort.h"
#include "tests/maint/records.h"
#include "tests/support/headless_console.h"

namespace vtl::maint {
namespace {

namespace fs = std::filesystem;
using test::Rec;

class SortScanTest : public test::HeadlessConsoleTest {
  protected:
    // The working directory and the environment belong to the whole test process, so the old
    // directory is kept for TearDown to restore.
    void SetUp() override {
        previous_ = fs::current_path();
        setenv("VTL_DRIVE_C", scratch_.Drive().c_str(), 1);
        fs::current_path(scratch_.Drive());
        dos::testing::Reset();
        Keys("");
    }
    // Leaves the scratch folder before the base class ends its part, and takes the drive setting
    // away so that later tests do not inherit it.
    void TearDown() override {
        fs::current_path(previous_);
        unsetenv("VTL_DRIVE_C");
        dos::testing::Reset();
        HeadlessConsoleTest::TearDown();
    }
    fs::path previous_;
};

TEST_F(SortScanTest, AFileReplacedOrChangedSinceTheScanIsLeftAsItIs) {
    const std::string data =
        Rec("Games", "Zork") + Rec("Tools", "Edit") + Rec("Games", "Asteroids");
    const std::string sorted =
        Rec("Games", "Asteroids") + Rec("Tools", "Edit") + Rec("Games", "Zork");
    // It holds no Games record. Writing the scanned records back by number would put Games items
    // over Kept and Here.
    const std::string other = Rec("Other", "Kept") + Rec("Other", "Too") + Rec("Other", "Here");
    struct Case {
        const char* what;
        bool replace;           // another file under the name, or this one written in place
        std::string meanwhile;  // empty: nothing happens between scan and sort
        std::string expected;
    } cases[] = {
        {"nothing meanwhile", false, "", sorted},
        {"another file under the name", true, other, other},
        {"a record of the menu changed in place", false,
         Rec("Games", "Zork II") + Rec("Tools", "Edit") + Rec("Games", "Asteroids"),
         Rec("Games", "Zork II") + Rec("Tools", "Edit") + Rec("Games", "Asteroids")},
    };
    for (const Case& c : cases) {
        scratch_.Write("MAINMENU.DAT", data);
        dos::testing::Reset();
        MaintState state;
        state.menuName = "Games";
        // The scan hands over record numbers 1 and 3. They mean something only for the file it
        // read, which is why SortItems must notice a change before it writes.
        const MenuRecordScan found = ScanItems(state);
        ASSERT_EQ(found.records, (std::vector<std::int64_t>{1, 3})) << c.what;
        int code = 0;
        if (!c.meanwhile.empty()) {
            if (c.replace) {
                // The rename puts a different file under the same name, although the content has
                // the same length as before.
                scratch_.Write("MAINMENU.NEW", c.meanwhile);
                fs::rename(scratch_.Path("MAINMENU.NEW"), scratch_.Path("MAINMENU.DAT"));
            } else {
                // Opened for reading and writing, the file is not cut, so the same file gets new
                // bytes. The unnamed stream closes at the end of the statement, so the bytes are
                // in the file before the sort looks.
                std::fstream(scratch_.Path("MAINMENU.DAT"),
                             std::ios::in | std::ios::out | std::ios::binary)
                    << c.meanwhile;
            }
        }
        try {
            SortItems(state, found);
        } catch (const ErrorCode& e) {
            code = e.code();
        }
        // Both kinds of change must raise the same error, and `code` stays 0 when nothing is
        // thrown.
        EXPECT_EQ(code, c.meanwhile.empty() ? 0 : err::kFileReplaced) << c.what;
        EXPECT_EQ(scratch_.Read("MAINMENU.DAT"), c.expected) << c.what;
        dos::CloseAll();
    }
}

}  // namespace
}  // namespace vtl::maint
