#include "common/console/terminal_keys.h"

#include <curses.h>
#include <term.h>

#include <string>

#include "common/console/scan_codes.h"

namespace vtl::con {
namespace {

struct Capability {
    const char* name;
    int code;       // the scan code after 0, or the code of an ordinary key
    bool ordinary;  // a key of one character (Backspace), not 0 and a scan code
};

constexpr Capability kCapabilities[] = {
    {"khome", scan::kHome, false},
    {"kcuu1", scan::kUp, false},
    {"kpp", scan::kPgUp, false},
    {"kcub1", scan::kLeft, false},
    {"kcuf1", scan::kRight, false},
    {"kend", scan::kEnd, false},
    {"kcud1", scan::kDown, false},
    {"knp", scan::kPgDn, false},
    {"kich1", scan::kIns, false},
    {"kdch1", scan::kDel, false},
    {"kcbt", scan::kShiftTab, false},
    {"kbs", 8, true},
    {"kent", 13, true},
    // Shifted cursor keys are the keys themselves on the PC.
    {"kHOM", scan::kHome, false},
    {"kEND", scan::kEnd, false},
    {"kLFT", scan::kLeft, false},
    {"kRIT", scan::kRight, false},
    {"kIC", scan::kIns, false},
    {"kDC", scan::kDel, false},
    {"kPRV", scan::kPgUp, false},
    {"kNXT", scan::kPgDn, false},
    {"kri", scan::kUp, false},
    {"kind", scan::kDown, false},
    // The keypad's corners.
    {"ka1", scan::kHome, false},
    {"ka3", scan::kPgUp, false},
    {"kc1", scan::kEnd, false},
    {"kc3", scan::kPgDn, false},
    // Ctrl with a cursor key (ncurses' extended names).
    {"kLFT5", scan::kCtrlLeft, false},
    {"kRIT5", scan::kCtrlRight, false},
    {"kHOM5", scan::kCtrlHome, false},
    {"kEND5", scan::kCtrlEnd, false},
    {"kPRV5", scan::kCtrlPgUp, false},
    {"kNXT5", scan::kCtrlPgDn, false},
};

constexpr int kLastFunctionKey = 63;

const char* StringCapability(const std::string& name) {
    char* s = tigetstr(const_cast<char*>(name.c_str()));
    if (s == nullptr || s == reinterpret_cast<char*>(-1) || *s == '\0') return nullptr;
    return s;
}

}  // namespace

std::string DescribedFunctionKey(int number, bool tenPerModifier) {
    if (number >= 1 && number <= 12) return FunctionKey(number, Modifier::kNone);
    if (tenPerModifier) {
        // kf13..kf20 are Shift+F3..F10 (Shift+F1 and F2 send kf11 and kf12),
        // kf21/kf22 Shift+F11/F12, kf23..kf34 Ctrl+F1..F12, then Ctrl+Shift
        // from F3 on, which the PC counts as Ctrl.
        if (number <= 20) return FunctionKey(number - 10, Modifier::kShift);
        if (number <= 22) return FunctionKey(number - 10, Modifier::kShift);
        if (number <= 34) return FunctionKey(number - 22, Modifier::kCtrl);
        if (number <= 44) return FunctionKey(number - 32, Modifier::kCtrl);
        return {};
    }
    // Twelve to a modifier: Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift; where
    // two are held the PC reports Ctrl or Alt.
    static constexpr Modifier kGroups[] = {Modifier::kShift, Modifier::kCtrl, Modifier::kCtrl,
                                           Modifier::kAlt, Modifier::kAlt};
    int group = (number - 13) / 12;
    return FunctionKey((number - 13) % 12 + 1, kGroups[group]);
}

std::vector<KeyString> TerminfoKeys(int fd) {
    std::vector<KeyString> keys;
    int status = 0;
    if (setupterm(nullptr, fd, &status) != OK) return keys;
    for (const Capability& c : kCapabilities) {
        const char* s = StringCapability(c.name);
        if (s == nullptr) continue;
        std::string key =
            c.ordinary ? std::string(1, static_cast<char>(c.code)) : ExtendedKey(c.code);
        keys.push_back({s, key});
    }
    // The Linux console and rxvt number their shifted keys on from kf11 in
    // tens (kf13 is Shift+F3, CSI 25 ~); xterm and its kind in twelves.
    const char* kf13 = StringCapability("kf13");
    bool tens = kf13 != nullptr && std::string(kf13) == "\x1b[25~";
    for (int n = 1; n <= kLastFunctionKey; ++n) {
        const char* s = StringCapability("kf" + std::to_string(n));
        if (s == nullptr) continue;
        std::string key = DescribedFunctionKey(n, tens);
        if (!key.empty()) keys.push_back({s, key});
    }
    // The strings are copied: the description is not needed any more.
    del_curterm(cur_term);
    return keys;
}

}  // namespace vtl::con
