// The DOS names of a folder of arbitrary host names (bytes split at "/"):
// every entry gets a valid 8.3 name of its own, never a device name, and the
// names do not depend on the order the directory read gives the entries in.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos/short_names.h"

using vtl::dos::detail::NamedEntry;

namespace {

std::map<std::string, std::string> Names(std::vector<NamedEntry> entries) {
    std::map<std::string, std::string> out;
    for (NamedEntry& e : vtl::dos::detail::NameEntries(std::move(entries))) out[e.host] = e.dos;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::set<std::string> hosts;
    while (!all.empty()) {
        std::size_t cut = all.find('/');
        std::string name(all.substr(0, cut));
        all.remove_prefix(cut == std::string_view::npos ? all.size() : cut + 1);
        // What a directory can hold and the listing keeps: no NUL, no hidden name.
        if (name.empty() || name.size() > 255 || name.front() == '.' ||
            name.find('\0') != std::string::npos)
            continue;
        hosts.insert(name);
    }
    std::vector<NamedEntry> entries;
    for (const std::string& h : hosts) entries.push_back({h, {}, 0});

    std::vector<NamedEntry> named = vtl::dos::detail::NameEntries(entries);
    if (named.size() != entries.size()) __builtin_trap();
    std::set<std::string> seen;
    for (std::size_t i = 0; i < named.size(); ++i) {
        const std::string& dos = named[i].dos;
        if (vtl::dos::detail::ValidShortName(dos) != dos) __builtin_trap();
        if (!seen.insert(dos).second) __builtin_trap();
        if (i > 0 && !(named[i - 1].dos < dos)) __builtin_trap();
    }
    std::reverse(entries.begin(), entries.end());
    if (Names(entries) != Names(std::vector<NamedEntry>(named))) __builtin_trap();
    return 0;
}
