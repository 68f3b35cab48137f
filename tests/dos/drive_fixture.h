// A scratch directory whose subdirectory "c" is drive C:, the working
// directory of the test, with the DOS layer and the console reset around
// each test.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/base/error_code.h"
#include "common/console/console.h"
#include "common/console/testing.h"
#include "common/dos/testing.h"

namespace vtl::dos {

namespace fs = std::filesystem;

class DriveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vtldos-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = fs::canonical(pattern);
        fs::create_directory(root_ / "c");
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            unsetenv((std::string("VTL_DRIVE_") + letter).c_str());
        }
        setenv("VTL_DRIVE_C", C().c_str(), 1);
        setenv("VTL_CONSOLE", "headless", 1);
        setenv("VTL_VIDEO", (root_ / "video.mem").c_str(), 1);
        ASSERT_EQ(chdir(C().c_str()), 0);
        dos::testing::Reset();
        con::testing::Reset();
    }

    void TearDown() override {
        dos::testing::Reset();
        con::testing::Reset();
        ASSERT_EQ(chdir("/"), 0);
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root_, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_symlink()) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
            }
        }
        fs::permissions(root_ / "c", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    fs::path C() const { return root_ / "c"; }
    fs::path Root() const { return root_; }

    void Write(const fs::path& p, const std::string& bytes) const {
        fs::create_directories(p.parent_path());
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Takes every write bit away: the DOS read-only attribute.
    static void MakeReadOnly(const fs::path& p) {
        fs::permissions(p,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    // The names in a host directory, hidden ones included.
    static std::vector<std::string> HostNames(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Page 0 of the screen as one text, rows joined by line ends.
    static std::string ScreenText() {
        std::string text;
        for (int row = 1; row <= con::kRows; ++row) {
            for (int column = 1; column <= con::kColumns; ++column) {
                text += static_cast<char>(con::CharAt(0, row, column));
            }
            text += '\n';
        }
        return text;
    }

  private:
    fs::path root_;
};

// The error code `action` throws, 0 when it throws none.
template <typename F>
int CodeOf(F&& action) {
    try {
        action();
    } catch (const ErrorCode& e) {
        return e.code();
    }
    return 0;
}

}  // namespace vtl::dos
