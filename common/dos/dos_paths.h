// DOS paths resolved to host paths, for the files, search and program
// services of the layer.
#pragma once

#include <filesystem>
#include <string_view>

namespace vtl::dos::detail {

struct ResolvedPath {
    std::filesystem::path host;
    int drive = 0;
    bool exists = false;  // the entry is present (a link counts, dangling or not)
    bool root = false;    // the path is the drive's root directory
};

// Resolves every part; a last part that does not exist comes back in
// capitals with exists false. 68 unmapped drive, 71 drive not ready,
// 76 missing directory on the way, 64 malformed name.
ResolvedPath Resolve(std::string_view dosName);

// Whether host path `path` is `root` or lies below it, part by part.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& root);

// The drive a DOS name refers to (its own letter or the current drive);
// -1 for a letter that is no drive letter.
int DriveOf(std::string_view dosName);

}  // namespace vtl::dos::detail
