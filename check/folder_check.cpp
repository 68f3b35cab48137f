#include "check/folder_check.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "common/dos/files.h"

namespace vtl::check {
namespace {

// The folder's entries, sorted; nothing when this user may not list it.
std::optional<std::vector<std::string>> Entries() {
    DIR* dir = opendir(".");
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) names.emplace_back(e->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

bool CheckFolder(const std::string& shown, bool menusFound, Findings& findings) {
    const std::optional<std::vector<std::string>> names = Entries();
    if (!names) {
        // A menu file named exactly is still found below a drive's root;
        // without one, nothing tells whether the folder holds menus.
        if (!menusFound) {
            findings.push_back({shown, 0,
                                std::string("cannot be listed (") + std::strerror(errno) +
                                    "): whether it holds menus cannot be told"});
        }
        return false;
    }
    for (const std::string& name : *names) {
        const std::optional<dos::WorkFileName> work = dos::ParseWorkFileName(name);
        if (!work) continue;
        const bool toPlace = !work->Target().empty() &&
                             !std::binary_search(names->begin(), names->end(), work->SecondName());
        findings.push_back(
            {name, 0,
             toPlace ? "a whole new " + work->Target() +
                           " left by a killed maintenance run: the next program to hold the "
                           "folder puts it in place"
                     : std::string("a work file left by a killed maintenance run: the next "
                                   "program to hold the folder removes it")});
    }
    return true;
}

}  // namespace vtl::check
