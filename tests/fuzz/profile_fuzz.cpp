// The profile reader over a VTLMENU.PRO of arbitrary bytes and length.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/profile.h"

namespace {

// Drive C: is a scratch directory for the whole run.
std::string SetUpDrive() {
    char dir[] = "/tmp/vtlfuzz-profile-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    static std::string made = dir;
    // The scratch drive goes when the run ends.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(made, ec);
    });
    setenv("VTL_DRIVE_C", dir, 1);
    if (chdir(dir) != 0) std::abort();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string drive = SetUpDrive();
    {
        std::ofstream out(drive + "/VTLMENU.PRO", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    vtl::ColourScheme colours = vtl::ReadProfile();
    if (size == 0 && (colours.key != 4 || colours.border != 8)) __builtin_trap();
    volatile int bright = vtl::BrightColour(colours);
    (void)bright;
    return 0;
}
