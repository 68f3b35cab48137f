#include "common/console/terminal_keys.h"

#include <curses.h>
#include <term.h>

#include <string>

#include "common/console/scan_codes.h"

namespace vtl::con {
namespace {

struct Capability {
    const char* name;
    Key key;
};

constexpr Capability kCapabilities[] = {
    {"khome", keys::kHome},
    {"kcuu1", keys::kUp},
    {"kpp", keys::kPgUp},
    {"kcub1", keys::kLeft},
    {"kcuf1", keys::kRight},
    {"kend", keys::kEnd},
    {"kcud1", keys::kDown},
    {"knp", keys::kPgDn},
    {"kich1", keys::kIns},
    {"kdch1", keys::kDel},
    {"kcbt", keys::kShiftTab},
    {"kbs", keys::kBackspace},
    {"kent", keys::kEnter},
    // Shifted cursor keys are the keys themselves on the PC.
    {"kHOM", keys::kHome},
    {"kEND", keys::kEnd},
    {"kLFT", keys::kLeft},
    {"kRIT", keys::kRight},
    {"kIC", keys::kIns},
    {"kDC", keys::kDel},
    {"kPRV", keys::kPgUp},
    {"kNXT", keys::kPgDn},
    {"kri", keys::kUp},
    {"kind", keys::kDown},
    // The keypad's corners.
    {"ka1", keys::kHome},
    {"ka3", keys::kPgUp},
    {"kc1", keys::kEnd},
    {"kc3", keys::kPgDn},
    // Ctrl with a cursor key (ncurses' extended names).
    {"kLFT5", keys::kCtrlLeft},
    {"kRIT5", keys::kCtrlRight},
    {"kHOM5", keys::kCtrlHome},
    {"kEND5", keys::kCtrlEnd},
    {"kPRV5", keys::kCtrlPgUp},
    {"kNXT5", keys::kCtrlPgDn},
};

constexpr int kLastFunctionKey = 63;

const char* StringCapability(const std::string& name) {
    char* s = tigetstr(const_cast<char*>(name.c_str()));
    if (s == nullptr || s == reinterpret_cast<char*>(-1) || *s == '\0') return nullptr;
    return s;
}

}  // namespace

Key DescribedFunctionKey(int number, bool tenPerModifier) {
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
    std::vector<KeyString> found;
    int status = 0;
    if (setupterm(nullptr, fd, &status) != OK) return found;
    for (const Capability& c : kCapabilities) {
        const char* s = StringCapability(c.name);
        if (s == nullptr) continue;
        found.push_back({s, c.key});
    }
    // The Linux console and rxvt number their shifted keys on from kf11 in
    // tens (kf13 is Shift+F3, CSI 25 ~); xterm and its kind in twelves.
    const char* kf13 = StringCapability("kf13");
    bool tens = kf13 != nullptr && std::string(kf13) == "\x1b[25~";
    for (int n = 1; n <= kLastFunctionKey; ++n) {
        const char* s = StringCapability("kf" + std::to_string(n));
        if (s == nullptr) continue;
        Key key = DescribedFunctionKey(n, tens);
        if (!key.None()) found.push_back({s, key});
    }
    // The strings are copied: the description is not needed any more.
    del_curterm(cur_term);
    return found;
}

}  // namespace vtl::con
