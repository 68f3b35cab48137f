// The profile reader over a VTLMENU.PRO of arbitrary bytes and length.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/profile.h"
#include "tests/fuzz/fuzz_drive.h"

// Gives each input to ReadProfile as the whole of VTLMENU.PRO, rewritten on every call in a drive
// set up on the first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string drive = vtl::fuzz::SetUpDrive("profile");
    {
        std::ofstream out(drive + "/VTLMENU.PRO", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The block above has closed the stream, so the bytes are in the file before this read.
    vtl::ColourScheme colours = vtl::ReadProfile();
    if (size == 0 && (colours.key != 4 || colours.border != 8)) __builtin_trap();
    volatile int bright = vtl::BrightColour(colours);
    (void)bright;
    return 0;
}
