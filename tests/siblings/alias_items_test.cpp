// Menu items made from a folder of long host names keep starting their own
// programs from the stand-in menu after hundreds of similar names have come
// into that folder: the builder finds them under aliases, the menu runs them
// by those aliases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/location_record.h"
#include "common/menu_record.h"
#include "common/pointer_file.h"
#include "tests/support/menu_files.h"
#include "tests/support/program_run.h"

namespace vtl {
namespace {

namespace fs = std::filesystem;
using test::RunOptions;
using test::RunProgram;
using test::Scratch;

constexpr int kPrograms = 20;
const std::string kToken = "ALIASES1";

// The programs are this test program under names beginning "rec": run so,
// it writes its own name to run.log and ends (see vtlmenu_test.cpp).
std::string ProgramName(int i) {
    return "recorder with a long name " + std::to_string(i) + ".exe";
}

TEST(AliasItemsTest, ItemsMadeFromLongNamesStartTheirProgramsAfterMoreLongNamesCome) {
    Scratch scratch;
    const fs::path tools = scratch.Path("TOOLS");
    fs::create_directories(tools);
    const fs::path self = fs::read_symlink("/proc/self/exe");
    for (int i = 0; i < kPrograms; ++i) fs::create_symlink(self, tools / ProgramName(i));

    // The builder finds them and writes their DOS names to FLOC.DAT.
    RunOptions build;
    build.keys = "C<Enter>e<Enter>";
    build.env = {{"VTL_TOKEN", kToken}};
    ASSERT_EQ(RunProgram(scratch, "vtltree", {kToken + " BUILD"}, build).status, 0);
    const std::string found = scratch.Read("FLOC.DAT");
    ASSERT_EQ(found.size(), kPrograms * location_record::kLength);

    // One menu item per program found, as the automated build makes them.
    std::string records;
    for (std::size_t at = 0; at < found.size(); at += location_record::kLength) {
        const LocationRecord location =
            LocationRecord::FromBytes(std::string_view(found).substr(at, location_record::kLength));
        records +=
            test::MenuRecordBytes({.menu = "Tools",
                                   .item = "Tool " + std::to_string(at / location_record::kLength),
                                   .file = std::string(location.File()),
                                   .path = std::string(location.Path()),
                                   .level = "0"});
    }
    scratch.Write("MAINMENU.DAT", records);
    scratch.Write("MENUNME.FIL", test::PointerEntries({{"Tools", "0"}}));

    // Which program each item started before anything else came.
    auto started = [&](int item) {
        fs::remove(tools / "run.log");
        RunOptions o;
        o.keys = std::string("a") + static_cast<char>('a' + item);
        RunProgram(scratch, "vtlmenu", {}, o);
        std::ifstream log(tools / "run.log");
        std::string name;
        std::getline(log, name);
        return name;
    };
    std::vector<std::string> before;
    for (int i = 0; i < kPrograms; ++i) before.push_back(started(i));
    std::vector<std::string> sorted = before;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> all;
    for (int i = 0; i < kPrograms; ++i) all.push_back(ProgramName(i));
    std::sort(all.begin(), all.end());
    ASSERT_EQ(sorted, all) << "every item started its own program";

    // 500 more long names, alike, in the same folder.
    for (int i = kPrograms; i < kPrograms + 500; ++i) {
        std::ofstream(tools / ProgramName(i)) << "";
    }
    for (int i = 0; i < kPrograms; ++i) EXPECT_EQ(started(i), before[i]) << "item " << i;
}

}  // namespace
}  // namespace vtl
