// Find first / find next over a host directory, as DOS answered them.
#include "common/dos/find.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "common/base/error_code.h"
#include "common/base/text.h"
#include "common/dos/dos_paths.h"
#include "common/dos/dosbox_names.h"
#include "common/dos/host_error.h"
#include "common/dos/name_lookup.h"
#include "common/dos/naming_rule.h"
#include "common/dos/short_names.h"

namespace vtl::dos {
namespace fs = std::filesystem;
using namespace detail;

namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kFcbWidth = 11;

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
            fcb[start + i] = AsciiCapital(part[i]);
        }
    };
    fill(base, 0, kNameWidth);
    fill(extension, kNameWidth, kFcbWidth - kNameWidth);
    return fcb;
}

}  // namespace

namespace {

// A pattern in the form DOS compares in, made once for a whole search.
class FcbPattern {
  public:
    explicit FcbPattern(std::string_view pattern) : fcb_(FcbForm(pattern)) {
        all_ = fcb_.find_first_not_of('?') == std::string::npos;
    }
    bool Matches(std::string_view name) const {
        if (all_) return true;
        const std::string n = FcbForm(name);
        for (std::size_t i = 0; i < kFcbWidth; ++i) {
            if (fcb_[i] != '?' && fcb_[i] != n[i]) return false;
        }
        return true;
    }

  private:
    std::string fcb_;
    bool all_ = false;
};

}  // namespace

namespace {

// What the entries of one folder are, looked at through the folder's
// descriptor: a look resolves only the entry's name, not the whole path
// again. Where the folder cannot be opened, the entry's whole path is used.
class FolderLook {
  public:
    explicit FolderLook(const fs::path& folder) : folder_(folder) {}
    ~FolderLook() {
        if (fd_ >= 0) close(fd_);
    }
    FolderLook(const FolderLook&) = delete;
    FolderLook& operator=(const FolderLook&) = delete;

    // stat (following a link) or lstat of entry `name`, whose whole path is `full`.
    bool Stat(const std::string& full, const char* name, struct stat& st, bool follow) {
        if (!opened_) {
            opened_ = true;
            fd_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        const int flags = follow ? 0 : AT_SYMLINK_NOFOLLOW;
        return fd_ >= 0 ? fstatat(fd_, name, &st, flags) == 0
                        : fstatat(AT_FDCWD, full.c_str(), &st, flags) == 0;
    }

  private:
    const fs::path& folder_;
    bool opened_ = false;
    int fd_ = -1;
};

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    return FcbPattern(pattern).Matches(name);
}

void ForEachFound(std::string_view pattern, std::uint8_t attributes, FindDetail detail,
                  const std::function<void(const FindEntry&)>& take) {
    std::size_t cut = pattern.find_last_of("\\/:");
    std::string_view directoryPart =
        cut == std::string_view::npos ? "" : pattern.substr(0, cut + 1);
    std::string_view namePart = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    if (namePart.empty()) return;

    ResolvedPath where;
    std::shared_ptr<const Listing> names;
    try {
        where = Resolve(directoryPart.empty() ? std::string_view(".") : directoryPart);
        if (!where.exists) return;
        names = DirectoryListing(where.host);
    } catch (const ErrorCode& e) {
        // Only a drive that is not ready is reported; any other failure
        // finds nothing, as DOS's carry flag did.
        if (e.code() == err::kDiskNotReady) throw;
        return;
    }

    const FcbPattern wanted(namePart);
    bool directories = (attributes & kAttrDirectory) != 0;
    // A subdirectory lists "." and ".." first, as DOS keeps them.
    if (directories && !where.root) {
        for (const char* dot : {".", ".."}) {
            if (MatchesPattern(dot, namePart)) take({dot, kAttrDirectory, 0});
        }
    }
    const bool dosbox = Naming() == NamingRule::kDosbox;
    // One buffer for every entry's host path: no path is made per entry.
    std::string full = where.host.native();
    if (!full.empty() && full.back() != '/') full += '/';
    const std::size_t folder = full.size();
    // Entries are looked at through the folder's descriptor, opened when the
    // first is, so that each look finds only the entry's own name.
    FolderLook look(where.host);
    for (const Listing::Entry& entry : *names) {
        if (entry.hidden) continue;
        const std::string dos = names->Dos(entry);
        if (!wanted.Matches(dos)) continue;
        unsigned char type = entry.type;
        if (type == DT_REG && detail == FindDetail::kKinds) {
            take({dos, 0, 0});
            continue;
        }
        // Under DOSBox's names an entry shows as the one its name reaches.
        full.resize(folder);
        full += dosbox ? DosboxShownHost(*names, entry) : names->Host(entry);
        const char* name = full.c_str() + folder;
        struct stat st {};
        if (type == DT_UNKNOWN) {
            if (!look.Stat(full, name, st, false)) continue;
            type = S_ISLNK(st.st_mode)   ? DT_LNK
                   : S_ISDIR(st.st_mode) ? DT_DIR
                   : S_ISREG(st.st_mode) ? DT_REG
                                         : DT_UNKNOWN;
        }
        if (type == DT_REG && detail == FindDetail::kKinds) {
            take({dos, 0, 0});
            continue;
        }
        if (type != DT_REG && type != DT_DIR && type != DT_LNK) continue;
        if (type == DT_DIR && !directories) continue;
        // stat follows links: a link shows as what it points to, a dangling
        // one not at all.
        if (!look.Stat(full, name, st, true)) continue;
        if (S_ISDIR(st.st_mode)) {
            if (!directories) continue;
            take({dos, kAttrDirectory, 0});
        } else if (S_ISREG(st.st_mode)) {
            take({dos, IsReadOnly(st) ? kAttrReadOnly : std::uint8_t{0},
                  static_cast<std::uint64_t>(st.st_size)});
        }
    }
}

std::vector<FindEntry> FindAll(std::string_view pattern, std::uint8_t attributes,
                               FindDetail detail) {
    std::vector<FindEntry> found;
    ForEachFound(pattern, attributes, detail, [&](const FindEntry& e) { found.push_back(e); });
    return found;
}

bool DirectorySearch::First(std::string_view pattern, std::uint8_t attributes, FindEntry& entry,
                            FindDetail detail) {
    entries_ = FindAll(pattern, attributes, detail);
    next_ = 0;
    return Next(entry);
}

bool DirectorySearch::Next(FindEntry& entry) {
    if (next_ >= entries_.size()) return false;
    entry = entries_[next_++];
    return true;
}

}  // namespace vtl::dos
