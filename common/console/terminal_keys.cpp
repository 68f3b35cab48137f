#include "common/console/terminal_keys.h"

#include <curses.h>
#include <term.h>

#include <string>

namespace vtl::con {
namespace {

struct Capability {
    const char* name;
    int code;       // the scan code after 0, or the code of an ordinary key
    bool ordinary;  // a key of one character (Backspace), not 0 and a scan code
};

constexpr Capability kCapabilities[] = {
    {"kf1", 59, false},   {"kf2", 60, false},   {"kf3", 61, false},   {"kf4", 62, false},
    {"kf5", 63, false},   {"kf6", 64, false},   {"kf7", 65, false},   {"kf8", 66, false},
    {"kf9", 67, false},   {"kf10", 68, false},  {"khome", 71, false}, {"kcuu1", 72, false},
    {"kpp", 73, false},   {"kcub1", 75, false}, {"kcuf1", 77, false}, {"kend", 79, false},
    {"kcud1", 80, false}, {"knp", 81, false},   {"kich1", 82, false}, {"kdch1", 83, false},
    {"kcbt", 15, false},  {"kbs", 8, true},
};

}  // namespace

std::vector<KeyString> TerminfoKeys(int fd) {
    std::vector<KeyString> keys;
    int status = 0;
    if (setupterm(nullptr, fd, &status) != OK) return keys;
    for (const Capability& c : kCapabilities) {
        char* s = tigetstr(const_cast<char*>(c.name));
        if (s == nullptr || s == reinterpret_cast<char*>(-1) || *s == '\0') continue;
        std::string key =
            c.ordinary ? std::string(1, static_cast<char>(c.code)) : ExtendedKey(c.code);
        keys.push_back({s, key});
    }
    // The strings are copied: the description is not needed any more.
    del_curterm(cur_term);
    return keys;
}

}  // namespace vtl::con
