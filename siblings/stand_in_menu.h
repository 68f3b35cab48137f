// The screen shared by the stand-ins for VTLMENU and VTLCTRL: a title naming
// the program, a key that starts the editor again, and Esc to end.
#pragma once

#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "common/base/error_code.h"
#include "common/base/exit_status.h"
#include "common/console/console.h"
#include "common/console/scan_codes.h"
#include "common/dos/command.h"
#include "common/dos/files.h"
#include "common/invocation.h"

namespace vtl::siblings {

inline constexpr std::string_view kEditOption = "E - Edit the menus (VTLEDIT)";
inline constexpr std::string_view kEndOption = "Esc - End";
inline constexpr std::string_view kNotStarted = "VTLEDIT could not be started.";

inline void DrawStandInMenu(std::string_view title) {
    con::SetTextMode(0, 0);
    con::SetColours(7, 0, 0);
    con::Clear();
    con::Locate(2, 3);
    con::SetColours(15, 0);
    con::Print(title);
    con::SetColours(7, 0);
    con::Locate(5, 5);
    con::Print(kEditOption);
    con::Locate(6, 5);
    con::Print(kEndOption);
}

// Leaves the marker file, as the menu system does before it starts the
// editor, and hands over; when the editor cannot be started it says so and
// the menu stays.
inline void StartEditor() {
    LeaveMarkerFile();
    try {
        dos::HandOverTo("VTLEDIT", "");
    } catch (const ErrorCode&) {
        con::Locate(8, 5);
        con::Print(kNotStarted);
    }
}

inline int RunStandInMenu(const char* program, std::string_view title) {
    try {
        DrawStandInMenu(title);
        for (;;) {
            const con::Key key = con::WaitKey();
            if (key == con::Key::Character('e') || key == con::Key::Character('E')) {
                StartEditor();
            } else if (key == con::keys::kEsc) {
                // The editor was not started: the marker it was handed goes.
                RemoveMarkerFile();
                // The terminal is left clean.
                con::SetColours(7, 0, 0);
                con::Clear();
                return status::kDone;
            }
        }
    } catch (const ErrorCode& e) {
        std::fprintf(stderr, "%s: error %d\n", program, e.code());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", program);
    }
    return status::kFailed;
}

}  // namespace vtl::siblings
