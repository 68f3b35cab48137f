/*
 * Settles where an item runs from its path, whose drive counts only when the second character is a
 * colon, and whether its file is BASIC.
 */
#include "common/item_place.h"

#include <string>

#include "common/base/text.h"
#include "common/dos/drives.h"

namespace vtl {

char ItemDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' ? AsciiCapital(path[0]) : dos::CurrentDrive();
}

void ChangeToItemDirectory(std::string_view path) {
    if (path.empty()) return;
    if (path.size() >= 2 && path[1] == ':') {
        const char letter = AsciiCapital(path[0]);
        dos::ChangeDrive(letter);
        // A bare "c:" becomes "C:\", as "C:" alone means that drive's current directory in DOS.
        if (path.size() == 2) {
            dos::ChangeDirectory(std::string(1, letter) + ":\\");
            return;
        }
    }
    dos::ChangeDirectory(path);
}

bool IsBasicProgram(std::string_view file) {
    constexpr std::string_view kExtension = ".BAS";
    // Keeps the subtraction below from wrapping around.
    if (file.size() < kExtension.size()) return false;
    const std::string_view end = file.substr(file.size() - kExtension.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (AsciiCapital(end[i]) != kExtension[i]) return false;
    }
    return true;
}

}  // namespace vtl
