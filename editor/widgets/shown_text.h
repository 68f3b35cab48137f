// Text from the data files as the screen shows it.
#pragma once

#include <string>
#include <string_view>

namespace vtl::editor {

// The console acts on two codes instead of drawing them: 7 rings the bell and
// 13 ends the line. A menu name holding one would ring at every redraw or
// spill over the frame it stands in, so both show as blanks. Only the
// picture changes; the name itself is used as stored.
inline std::string ShownText(std::string_view text) {
    std::string shown(text);
    for (char& c : shown)
        if (c == '\a' || c == '\r') c = ' ';
    return shown;
}

}  // namespace vtl::editor
