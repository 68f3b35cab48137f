// Find first / find next over a host directory, as DOS answered them.
#include "common/dos/find.h"

#include <sys/stat.h>

#include "common/dos/dos_paths.h"
#include "common/dos/host_error.h"
#include "common/dos/short_names.h"
#include "common/error_code.h"

namespace vtl::dos {
namespace fs = std::filesystem;
using namespace detail;

namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kFcbWidth = 11;

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The 11-character form DOS compares in: name and extension blank-padded, a
// "*" filling the rest of its field with "?".
std::string FcbForm(std::string_view name) {
    std::string fcb(kFcbWidth, ' ');
    if (name == "." || name == "..") {
        fcb.replace(0, name.size(), name);
        return fcb;
    }
    std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    auto fill = [&fcb](std::string_view part, std::size_t start, std::size_t width) {
        for (std::size_t i = 0; i < part.size() && i < width; ++i) {
            if (part[i] == '*') {
                for (std::size_t k = i; k < width; ++k) fcb[start + k] = '?';
                return;
            }
            fcb[start + i] = UpperAscii(part[i]);
        }
    };
    fill(base, 0, kNameWidth);
    fill(extension, kNameWidth, kFcbWidth - kNameWidth);
    return fcb;
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    std::string n = FcbForm(name);
    std::string p = FcbForm(pattern);
    for (std::size_t i = 0; i < kFcbWidth; ++i) {
        if (p[i] != '?' && p[i] != n[i]) return false;
    }
    return true;
}

std::vector<FindEntry> FindAll(std::string_view pattern, std::uint8_t attributes) {
    std::size_t cut = pattern.find_last_of("\\/:");
    std::string_view directoryPart =
        cut == std::string_view::npos ? "" : pattern.substr(0, cut + 1);
    std::string_view namePart = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    std::vector<FindEntry> found;
    if (namePart.empty()) return found;

    ResolvedPath where;
    std::vector<NamedEntry> names;
    try {
        where = Resolve(directoryPart.empty() ? std::string_view(".") : directoryPart);
        if (!where.exists) return found;
        names = ListDosNames(where.host);
    } catch (const ErrorCode& e) {
        // Only a drive that is not ready is reported; any other failure
        // finds nothing, as DOS's carry flag did.
        if (e.code() == err::kDiskNotReady) throw;
        return found;
    }

    bool directories = (attributes & kAttrDirectory) != 0;
    // A subdirectory lists "." and ".." first, as DOS keeps them.
    if (directories && !where.root) {
        for (const char* dot : {".", ".."}) {
            if (MatchesPattern(dot, namePart)) found.push_back({dot, kAttrDirectory, 0});
        }
    }
    for (const NamedEntry& entry : names) {
        if (!MatchesPattern(entry.dos, namePart)) continue;
        struct stat st {};
        // stat follows links: a link shows as what it points to, a dangling
        // one not at all.
        if (stat((where.host / entry.host).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (directories) found.push_back({entry.dos, kAttrDirectory, 0});
        } else if (S_ISREG(st.st_mode)) {
            found.push_back({entry.dos, IsReadOnly(st) ? kAttrReadOnly : std::uint8_t{0},
                             static_cast<std::uint64_t>(st.st_size)});
        }
    }
    return found;
}

bool DirectorySearch::First(std::string_view pattern, std::uint8_t attributes, FindEntry& entry) {
    entries_ = FindAll(pattern, attributes);
    next_ = 0;
    return Next(entry);
}

bool DirectorySearch::Next(FindEntry& entry) {
    if (next_ >= entries_.size()) return false;
    entry = entries_[next_++];
    return true;
}

}  // namespace vtl::dos
