#include "common/profile.h"

#include <cstdint>
#include <string>

#include "common/dos/files.h"

namespace vtl {
namespace {

// A signed little-endian 16-bit integer of the profile record.
int Integer16(const std::string& record, int offset) {
    auto low = static_cast<std::uint8_t>(record[static_cast<std::size_t>(offset)]);
    auto high = static_cast<std::uint8_t>(record[static_cast<std::size_t>(offset) + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

}  // namespace

ColourScheme ReadProfile() {
    // Opening creates an empty profile where there was none; it is left so.
    dos::RecordFile file(kProfileFile, profile::kRecordLength);
    ColourScheme colours;
    if (file.Length() == 0) {
        file.Close();
        return colours;
    }
    // Reading past the end gives zero bytes, so a short profile reads as 0s.
    std::string record = file.Read(1).substr(0, profile::kBytesRead);
    file.Close();
    colours.key = Integer16(record, profile::kKeyColourOffset);
    colours.text = Integer16(record, profile::kTextColourOffset);
    colours.frame = Integer16(record, profile::kFrameColourOffset);
    colours.background = Integer16(record, profile::kBackgroundColourOffset);
    colours.border = Integer16(record, profile::kBorderColourOffset);
    return colours;
}

int BrightColour(const ColourScheme& colours) {
    int bright = colours.text < 8 ? colours.text + 8 : colours.text - 8;
    if (bright == colours.background) {
        bright = colours.background < 8 ? colours.background + 1 : colours.background - 1;
    }
    return bright;
}

}  // namespace vtl
