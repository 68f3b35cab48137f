// Drive C: of a fuzz run: a scratch directory made once and removed when the
// run ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vtl::fuzz {

inline std::string SetUpDrive(const char* name) {
    std::string dir =
        (std::filesystem::temp_directory_path() / (std::string("vtlfuzz-") + name + "-XXXXXX"))
            .string();
    if (!mkdtemp(dir.data())) std::abort();
    static std::string made;
    made = dir;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(made, ec);
    });
    setenv("VTL_DRIVE_C", dir.c_str(), 1);
    if (chdir(dir.c_str()) != 0) std::abort();
    return dir;
}

}  // namespace vtl::fuzz
