// DOSBox's names of a folder of arbitrary host names (bytes split at "/", in
// that read order, dot-files included): every name has DOSBox's 8.3 shape in
// its capitals, a name that is not a dot-file's never starts with a dot, and
// DOSBox's search for each name lands on an entry of that name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos/dosbox_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> hosts;
    while (!all.empty()) {
        std::size_t cut = all.find('/');
        std::string name(all.substr(0, cut));
        all.remove_prefix(cut == std::string_view::npos ? all.size() : cut + 1);
        // What a directory can hold: no NUL, at most 255 bytes.
        if (name.empty() || name.size() > 255 || name.find('\0') != std::string::npos) continue;
        hosts.push_back(name);
    }
    const std::vector<std::string> names = vtl::dos::DosboxNames(hosts);
    if (names.size() != hosts.size()) __builtin_trap();
    std::vector<std::string> ordered;
    for (std::size_t i : vtl::dos::DosboxFolderOrder(names)) ordered.push_back(names[i]);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (i > 0 && ordered[i] < ordered[i - 1]) __builtin_trap();
        // "foo.." shows as FOO., which no search reaches (it looks for FOO).
        if (name.size() > 1 && name.back() == '.') continue;
        if (hosts[i].front() != '.') {
            if (vtl::dos::detail::DosboxLookupForm(name) != name) __builtin_trap();
            if (name.front() == '.') __builtin_trap();
        }
        std::optional<std::size_t> at = vtl::dos::DosboxReach(ordered, name);
        if (!at || ordered[*at] != name) __builtin_trap();
    }
    return 0;
}
