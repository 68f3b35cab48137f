#include "common/console/terminal_keys.h"

#include <curses.h>
#include <term.h>

#include <string>

namespace vtl::con {
namespace {

struct Capability {
    const char* name;
    int scan;  // 0 and a scan code; below 32 an ordinary key of that code
};

constexpr Capability kCapabilities[] = {
    {"kf1", 59},   {"kf2", 60},   {"kf3", 61},   {"kf4", 62},  {"kf5", 63},   {"kf6", 64},
    {"kf7", 65},   {"kf8", 66},   {"kf9", 67},   {"kf10", 68}, {"khome", 71}, {"kcuu1", 72},
    {"kpp", 73},   {"kcub1", 75}, {"kcuf1", 77}, {"kend", 79}, {"kcud1", 80}, {"knp", 81},
    {"kich1", 82}, {"kdch1", 83}, {"kcbt", 15},  {"kbs", 8},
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
            c.scan < 32 ? std::string(1, static_cast<char>(c.scan)) : ExtendedKey(c.scan);
        keys.push_back({s, key});
    }
    return keys;
}

}  // namespace vtl::con
