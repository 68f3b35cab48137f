#include "common/dos/name_lookup.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "common/dos/dosbox_names.h"
#include "common/dos/naming_rule.h"
#include "common/dos/testing.h"

namespace vtl::dos::detail {
namespace fs = std::filesystem;

namespace {

// A change time this much older than the listing cannot be shared by a
// later change, on any file system's clock granularity.
constexpr long long kSettledNanoseconds = 2'000'000'000;
// Directories whose listings are kept at a time, and the bytes they may
// hold between them beside the listing used last and those of the
// directories above it: a large folder left for another is not kept.
constexpr std::size_t kKeptListings = 16;
constexpr std::size_t kKeptBytes = 4u << 20;
std::size_t g_keptBudget = kKeptBytes;

long long Nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct KeptListing {
    dev_t device;
    ino_t inode;
    long long changed;
    std::shared_ptr<const Listing> entries;
    std::uint64_t lastUse;
    std::size_t bytes;
};

std::uint64_t g_uses = 0;

std::unordered_map<std::string, KeptListing>& Kept() {
    static std::unordered_map<std::string, KeptListing> kept;
    return kept;
}

// Whether directory `folder` holds `path` somewhere below it.
bool Holds(const std::string& folder, const std::string& path) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (folder.back() == '/' || path[folder.size()] == '/');
}

// Drops the listings used longest ago until, beside the one used last and
// those of the directories above it (the path a search stands on), at most
// kKeptListings are kept and they hold no more than the budget.
void Trim(std::unordered_map<std::string, KeptListing>& kept) {
    auto newest = kept.end();
    for (auto at = kept.begin(); at != kept.end(); ++at) {
        if (newest == kept.end() || at->second.lastUse > newest->second.lastUse) newest = at;
    }
    if (newest == kept.end()) return;
    const std::string last = newest->first;
    auto onPath = [&](const auto& at) { return at.first == last || Holds(at.first, last); };
    for (;;) {
        std::size_t bytes = 0;
        std::size_t others = 0;
        auto oldest = kept.end();
        for (auto at = kept.begin(); at != kept.end(); ++at) {
            if (onPath(*at)) continue;
            bytes += at->second.bytes;
            ++others;
            if (oldest == kept.end() || at->second.lastUse < oldest->second.lastUse) oldest = at;
        }
        if (oldest == kept.end() || (others <= kKeptListings && bytes <= g_keptBudget)) return;
        kept.erase(oldest);
    }
}

bool Present(const fs::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

Listing NamedListing(const fs::path& directory) {
    if (Naming() == NamingRule::kDosbox)
        return DosboxListing(directory);
    return ListDosNames(directory);
}

Listing NamedListing(int fd, const fs::path& directory) {
    if (Naming() == NamingRule::kDosbox) return DosboxListing(fd, directory);
    return ListDosNames(fd);
}

std::shared_ptr<const Listing> DirectoryListing(const fs::path& directory) {
    auto& kept = Kept();
    struct stat st {};
    if (stat(directory.c_str(), &st) != 0) {
        kept.erase(directory.native());
        return std::make_shared<const Listing>(NamedListing(directory));  // throws its code
    }
    const long long changed = Nanoseconds(st.st_ctim);
    auto at = kept.find(directory.native());
    if (at != kept.end() && at->second.device == st.st_dev && at->second.inode == st.st_ino &&
        at->second.changed == changed) {
        at->second.lastUse = ++g_uses;
        return at->second.entries;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    auto entries = std::make_shared<const Listing>(NamedListing(directory));
    if (changed + kSettledNanoseconds < Nanoseconds(now)) {
        kept[directory.native()] = {st.st_dev, st.st_ino, changed,
                                    entries,   ++g_uses,  entries->Bytes()};
        Trim(kept);
    } else if (at != kept.end()) {
        kept.erase(at);
    }
    return entries;
}

std::optional<std::string> FindHostName(const fs::path& directory, const std::string& dosName) {
    if (Naming() == NamingRule::kDosbox) {
        // DOSBox names case twins in read order: only its listing tells.
        std::shared_ptr<const Listing> listing = DirectoryListing(directory);
        std::optional<std::size_t> at = DosboxReachEntry(*listing, dosName);
        if (!at) return std::nullopt;
        return std::string(listing->Host((*listing)[*at]));
    }
    std::string capitals = Cp437ToHost(dosName);
    if (Present(directory / capitals)) return capitals;
    std::string small = SmallLetterHostName(dosName);
    if (small != capitals && Present(directory / small)) return small;
    std::shared_ptr<const Listing> listing = DirectoryListing(directory);
    if (dosName.size() > PackedName::kWidth) return std::nullopt;
    const PackedName wanted = PackedName::Of(dosName);
    auto at = std::lower_bound(
        listing->begin(), listing->end(), wanted,
        [](const Listing::Entry& e, const PackedName& n) { return e.dos < n; });
    if (at == listing->end() || !(at->dos == wanted)) return std::nullopt;
    return std::string(listing->Host(*at));
}

std::string DosNameIn(const fs::path& directory, const std::string& hostName) {
    if (Naming() == NamingRule::kDosbox) {
        std::shared_ptr<const Listing> listing = DirectoryListing(directory);
        for (const Listing::Entry& e : *listing) {
            if (listing->Host(e) == hostName) return listing->Dos(e);
        }
        // Not there (yet): the name DOSBox gives it read after the others.
        Listing read = ReadListing(directory, true);
        read.Add({{}, read.AddHost(hostName), 0, false});
        NameInReadOrder(read);
        return read.Dos(read[read.size() - 1]);
    }
    std::optional<std::string> cp437 = HostToCp437(hostName);
    std::optional<std::string> valid = cp437 ? ValidShortName(*cp437) : std::nullopt;
    if (valid && !hostName.empty() && hostName.front() != '.') {
        std::string capitals = Cp437ToHost(*valid);
        if (hostName == capitals) return *valid;
        if (hostName == SmallLetterHostName(*valid) && !Present(directory / capitals))
            return *valid;
    }
    std::shared_ptr<const Listing> listing = DirectoryListing(directory);
    for (const Listing::Entry& e : *listing) {
        if (listing->Host(e) == hostName) return listing->Dos(e);
    }
    // Not there (yet): the name it would show under.
    return valid ? *valid : MakeAlias(hostName);
}

std::optional<std::string> LookupName(std::string_view part) {
    if (Naming() == NamingRule::kDosbox) return DosboxLookupForm(part);
    return ValidShortName(part);
}

void ForgetListings() {
    Kept().clear();
}

}  // namespace vtl::dos::detail

namespace vtl::dos::testing {

std::size_t KeptListingBytes() {
    std::size_t bytes = 0;
    for (const auto& [path, listing] : detail::Kept()) bytes += listing.bytes;
    return bytes;
}

std::size_t SetKeptListingBudget(std::size_t bytes) {
    std::size_t before = detail::g_keptBudget;
    detail::g_keptBudget = bytes;
    return before;
}

}  // namespace vtl::dos::testing
