#include "common/dos/suite_place.h"

#include <algorithm>
#include <optional>
#include <system_error>

// VTL_INSTALL_PREFIX and the layout relative to it (VTL_INSTALL_BIN_DIR,
// VTL_INSTALL_HELPER_DIR, VTL_INSTALL_DATA_DIR) come from the build's
// configuration.

namespace vtl::dos {
namespace fs = std::filesystem;

namespace {

// The directory of the running program's file, links resolved, so that a
// link to an installed program leads to the install.
fs::path RunningProgramDirectory() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

// The prefix that `directory` lies under as `layoutPart` (bin, libexec/vantrel):
// /opt/x for /opt/x/bin.
std::optional<fs::path> PrefixOf(const fs::path& directory, const fs::path& layoutPart) {
    if (layoutPart.empty() || layoutPart.is_absolute()) return std::nullopt;
    fs::path prefix = directory.lexically_normal();
    const fs::path part = layoutPart.lexically_normal();
    std::vector<fs::path> tail(part.begin(), part.end());
    while (!tail.empty() && tail.back().empty()) tail.pop_back();
    for (auto name = tail.rbegin(); name != tail.rend(); ++name) {
        if (prefix.filename() != *name) return std::nullopt;
        prefix = prefix.parent_path();
    }
    return prefix;
}

// The prefixes to look under: the one the running program lies under, then
// the configured one.
std::vector<fs::path> Prefixes(const fs::path& self) {
    std::vector<fs::path> prefixes;
    for (const char* part : {VTL_INSTALL_BIN_DIR, VTL_INSTALL_HELPER_DIR}) {
        if (std::optional<fs::path> p = PrefixOf(self, part)) {
            prefixes.push_back(*p);
            break;
        }
    }
    if (*VTL_INSTALL_PREFIX) prefixes.emplace_back(VTL_INSTALL_PREFIX);
    return prefixes;
}

void Add(std::vector<fs::path>& dirs, const fs::path& dir) {
    if (!dir.empty() && std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) {
        dirs.push_back(dir);
    }
}

std::vector<fs::path> Directories(std::initializer_list<const char*> layoutParts) {
    fs::path self = RunningProgramDirectory();
    std::vector<fs::path> dirs;
    Add(dirs, self);
    for (const fs::path& prefix : Prefixes(self)) {
        for (const char* part : layoutParts) {
            // An absolute part (configured so) is the same under every prefix.
            if (*part) Add(dirs, (prefix / part).lexically_normal());
        }
    }
    return dirs;
}

}  // namespace

std::vector<fs::path> SuiteProgramDirectories() {
    return Directories({VTL_INSTALL_BIN_DIR, VTL_INSTALL_HELPER_DIR});
}

std::vector<fs::path> SuiteDataDirectories() {
    return Directories({VTL_INSTALL_DATA_DIR});
}

}  // namespace vtl::dos
