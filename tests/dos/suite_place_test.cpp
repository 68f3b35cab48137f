// Where the suite's programs and help files are looked for by a program that
// lies outside every install, as this test program does, or a program copied
// out of its install: beside it first, then under the prefix the build was
// configured for, where the install put the others.
#include "common/dos/suite_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace vtl::dos {
namespace {

namespace fs = std::filesystem;

fs::path Normal(const char* p) {
    return fs::path(p).lexically_normal();
}

TEST(SuitePlace, BesideTheProgramThenUnderTheConfiguredPrefix) {
    const fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(SuiteProgramDirectories(),
              (std::vector<fs::path>{self, Normal(VTL_TEST_BIN_DIR), Normal(VTL_TEST_HELPER_DIR)}));
    EXPECT_EQ(SuiteDataDirectories(), (std::vector<fs::path>{self, Normal(VTL_TEST_DATA_DIR)}));
}

}  // namespace
}  // namespace vtl::dos
