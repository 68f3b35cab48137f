// Where a program name is found: the suite's own programs beside the
// running one first, others in the current directory, the suite's directory
// and PATH; case ignored, with or without .EXE, .COM or .BAT.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/dos/command.h"
#include "common/dos/dos_paths.h"
#include "common/dos/dos_state.h"
#include "common/error_code.h"

namespace vtl::dos {
namespace fs = std::filesystem;
using namespace detail;

namespace {

constexpr std::array<std::string_view, 7> kSuitePrograms = {
    "vtlfm", "vtltree", "vtledit", "vtlmenu", "vtlctrl", "vtlhlp", "vtlkeys"};
constexpr std::array<std::string_view, 3> kProgramExtensions = {".exe", ".com", ".bat"};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool IsExecutableFile(const fs::path& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
}

fs::path SuiteDirectory() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// The executable in `directory` whose name is `base` or `base` with a
// program extension, ignoring case. The plain name wins, then the
// extensions in their DOS order.
std::string FindIn(const fs::path& directory, const std::string& base) {
    if (directory.empty()) return {};
    std::vector<std::string> wanted = {base};
    for (std::string_view ext : kProgramExtensions) wanted.push_back(base + std::string(ext));
    // Most programs have a lower-case host name: try that without a scan.
    for (const std::string& name : wanted) {
        if (IsExecutableFile(directory / name)) return (directory / name).string();
    }
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir) return {};
    std::vector<std::string> matches(wanted.size());
    while (dirent* e = readdir(dir.get())) {
        std::string lower = Lower(e->d_name);
        auto at = std::find(wanted.begin(), wanted.end(), lower);
        if (at == wanted.end()) continue;
        std::string& slot = matches[static_cast<std::size_t>(at - wanted.begin())];
        if ((slot.empty() || e->d_name < slot) && IsExecutableFile(directory / e->d_name)) {
            slot = e->d_name;
        }
    }
    for (const std::string& m : matches) {
        if (!m.empty()) return (directory / m).string();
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
    std::string base = Lower(name);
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
    fs::path suite = SuiteDirectory();
    bool ours =
        std::find(kSuitePrograms.begin(), kSuitePrograms.end(), base) != kSuitePrograms.end();
    std::vector<fs::path> order;
    if (ours) order.push_back(suite);
    order.push_back(current);
    if (!ours) order.push_back(suite);
    for (const fs::path& dir : PathDirectories()) order.push_back(dir);
    for (const fs::path& dir : order) {
        std::string found = FindIn(dir, base);
        if (!found.empty()) return found;
    }
    return {};
}

}  // namespace vtl::dos
