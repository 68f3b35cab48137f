// Where a program name is found: the suite's own programs in the suite's
// directories, then the current directory, never on PATH (where another
// install of the suite may stand); others in the current directory, the
// suite's directories and PATH; case ignored, with or without .EXE, .COM or
// .BAT.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/base/error_code.h"
#include "common/base/text.h"
#include "common/dos/command.h"
#include "common/dos/dos_paths.h"
#include "common/dos/dos_state.h"
#include "common/dos/name_lookup.h"
#include "common/dos/short_names.h"
#include "common/dos/suite_place.h"

namespace vtl::dos {
namespace fs = std::filesystem;
using namespace detail;

namespace {

constexpr std::array<std::string_view, 7> kSuitePrograms = {
    "vtlfm", "vtltree", "vtledit", "vtlmenu", "vtlctrl", "vtlhlp", "vtlkeys"};
constexpr std::array<std::string_view, 3> kProgramExtensions = {".exe", ".com", ".bat"};

bool IsExecutableFile(const fs::path& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
}

// The executable in `directory` whose name is `base` or `base` with a
// program extension, as DOS names (aliases included) through the layer's one
// name lookup. The plain name wins, then the extensions in their DOS order.
// A name that is no DOS name is taken as the host name it is.
std::string FindIn(const fs::path& directory, const std::string& base) {
    if (directory.empty()) return {};
    std::vector<std::string> wanted = {base};
    for (std::string_view ext : kProgramExtensions) wanted.push_back(base + std::string(ext));
    for (const std::string& name : wanted) {
        std::optional<std::string> dosName = LookupName(name);
        std::optional<std::string> host = name;
        if (dosName) {
            try {
                host = FindHostName(directory, *dosName);
            } catch (const ErrorCode&) {
                return {};  // a directory that cannot be read holds nothing
            }
        }
        if (host && IsExecutableFile(directory / *host)) return (directory / *host).string();
    }
    return {};
}

std::vector<fs::path> PathDirectories() {
    std::vector<fs::path> dirs;
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        std::size_t cut = rest.find(':');
        std::string_view part = rest.substr(0, cut);
        // An empty entry would mean the current directory, searched already.
        if (!part.empty() && part.front() == '/') dirs.emplace_back(part);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return dirs;
}

}  // namespace

std::string FindProgram(std::string_view name) {
    State();
    if (name.empty()) return {};
    std::string base = AsciiSmalls(name);
    for (std::string_view ext : kProgramExtensions) {
        if (base.size() > ext.size() && base.ends_with(ext)) {
            base.resize(base.size() - ext.size());
            break;
        }
    }

    // A name with a drive or directory is looked for there only.
    std::size_t cut = base.find_last_of("\\/:");
    if (cut != std::string::npos) {
        try {
            std::string_view dosDirectory = name.substr(0, cut + 1);
            ResolvedPath where = Resolve(dosDirectory);
            if (!where.exists) return {};
            return FindIn(where.host, base.substr(cut + 1));
        } catch (const ErrorCode&) {
            return {};
        }
    }
    if (base.empty()) return {};

    std::error_code ec;
    fs::path current = fs::current_path(ec);
    std::vector<fs::path> suite = SuiteProgramDirectories();
    bool ours =
        std::find(kSuitePrograms.begin(), kSuitePrograms.end(), base) != kSuitePrograms.end();
    std::vector<fs::path> order;
    if (ours) order = suite;
    order.push_back(current);
    if (!ours) {
        order.insert(order.end(), suite.begin(), suite.end());
        for (const fs::path& dir : PathDirectories()) order.push_back(dir);
    }
    for (const fs::path& dir : order) {
        std::string found = FindIn(dir, base);
        if (!found.empty()) return found;
    }
    return {};
}

std::string FindHostProgram(std::string_view setting) {
    if (setting.find('/') == std::string_view::npos) return FindProgram(setting);
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(setting), ec);
    return !ec && IsExecutableFile(path) ? path.string() : std::string();
}

}  // namespace vtl::dos
