#include "common/dos/short_names.h"

#include <dirent.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <string_view>
#include <tuple>

#include "common/base/error_code.h"
#include "common/base/text.h"
#include "common/console/cp437.h"
#include "common/dos/host_error.h"
#include "common/dos/packed_name.h"
#include "common/dos/testing.h"

namespace vtl::dos::detail {
namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kAliasLeadWidth = 2;
constexpr std::size_t kAliasHashWidth = 4;
constexpr std::uint64_t kAliasHashRange = 36ull * 36 * 36 * 36;
constexpr std::string_view kHashDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kSpecialCharacters = "!#$%&'()-@^_`{}~";
constexpr std::array<std::string_view, 12> kDeviceNames = {
    "CON", "NUL", "AUX", "PRN", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

// The small letters of code page 437 that have a capital in it, and that
// capital: c cedilla, u umlaut, e acute, a umlaut, a ring, ae, o umlaut, n tilde.
struct CasePair {
    unsigned char small;
    unsigned char capital;
};
constexpr std::array<CasePair, 8> kCasePairs = {{{0x87, 0x80},
                                                 {0x81, 0x9A},
                                                 {0x82, 0x90},
                                                 {0x84, 0x8E},
                                                 {0x86, 0x8F},
                                                 {0x91, 0x92},
                                                 {0x94, 0x99},
                                                 {0xA4, 0xA5}}};

// A character DOS accepts in a name, after capitalising.
bool IsNameCharacter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 128 ||
           kSpecialCharacters.find(static_cast<char>(c)) != std::string_view::npos;
}

// Decodes one UTF-8 character at `i`; false on a malformed sequence.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& out) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    if (c >= 0x80) {
        if ((c >> 5) == 6) {
            extra = 1;
        } else if ((c >> 4) == 14) {
            extra = 2;
        } else if ((c >> 3) == 30) {
            extra = 3;
        } else {
            return false;
        }
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
    char32_t value = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) return false;
        value = (value << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
    out = value;
    return true;
}

// The valid DOS characters of a host name part, capitalised, up to `limit`;
// bytes that are no UTF-8 and characters outside CP437 are left out.
std::string ValidCharacters(std::string_view hostPart, std::size_t limit) {
    std::string out;
    std::size_t i = 0;
    while (i < hostPart.size() && out.size() < limit) {
        char32_t ch = 0;
        if (!DecodeUtf8(hostPart, i, ch)) {
            ++i;
            continue;
        }
        int code = ch < 0x80 ? static_cast<int>(ch) : con::UnicodeToCp437(ch);
        if (ch >= 0x80 && code < 128) continue;
        unsigned char c = DosUpper(static_cast<unsigned char>(code));
        if (IsNameCharacter(c)) out += static_cast<char>(c);
    }
    return out;
}

// FNV-1a, finished with the splitmix64 mixer so that names differing in one
// byte spread over the whole range.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return h;
}

// False when `host` cannot be a valid 8.3 name in any case: more bytes
// than 12 characters of the code page take in UTF-8, or more than 12 that
// are all plain ASCII.
bool MayBeShortName(std::string_view host) {
    constexpr std::size_t kLongest = kNameWidth + 1 + kExtensionWidth;
    if (host.size() <= kLongest) return true;
    if (host.size() > kLongest * 3) return false;
    return std::any_of(host.begin(), host.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool IsDeviceName(std::string_view base) {
    return std::find(kDeviceNames.begin(), kDeviceNames.end(), base) != kDeviceNames.end();
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

std::uint64_t g_directoryReads = 0;

}  // namespace

unsigned char DosUpper(unsigned char code) {
    if (code < 128) return static_cast<unsigned char>(AsciiCapital(static_cast<char>(code)));
    for (const CasePair& p : kCasePairs) {
        if (p.small == code) return p.capital;
    }
    return code;
}

unsigned char DosLower(unsigned char code) {
    if (code >= 'A' && code <= 'Z') return static_cast<unsigned char>(code - 'A' + 'a');
    for (const CasePair& p : kCasePairs) {
        if (p.capital == code) return p.small;
    }
    return code;
}

std::optional<std::string> ValidShortName(std::string_view name) {
    std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > kNameWidth) return std::nullopt;
    if (dot != std::string_view::npos && (extension.empty() || extension.size() > kExtensionWidth))
        return std::nullopt;
    if (extension.find('.') != std::string_view::npos) return std::nullopt;
    std::string out;
    out.reserve(name.size());
    for (char ch : name) {
        unsigned char c = DosUpper(static_cast<unsigned char>(ch));
        if (c != '.' && !IsNameCharacter(c)) return std::nullopt;
        out += static_cast<char>(c);
    }
    if (IsDeviceName(std::string_view(out).substr(0, base.size()))) return std::nullopt;
    return out;
}

std::optional<std::string> HostToCp437(std::string_view hostName) {
    std::string out;
    std::size_t i = 0;
    while (i < hostName.size()) {
        char32_t ch = 0;
        if (!DecodeUtf8(hostName, i, ch)) return std::nullopt;
        if (ch < 0x80) {
            out += static_cast<char>(ch);
            continue;
        }
        int code = con::UnicodeToCp437(ch);
        if (code < 128) return std::nullopt;
        out += static_cast<char>(code);
    }
    return out;
}

std::string Cp437ToHost(std::string_view dosName) {
    std::string out;
    for (char ch : dosName) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 128) {
            out += ch;
        } else {
            out += con::Cp437ToUtf8(std::string_view(&ch, 1));
        }
    }
    return out;
}

std::string SmallLetterHostName(std::string_view dosName) {
    std::string small(dosName);
    for (char& c : small) c = static_cast<char>(DosLower(static_cast<unsigned char>(c)));
    return Cp437ToHost(small);
}

std::string MakeAlias(std::string_view hostName, int n) {
    std::size_t dot = hostName.rfind('.');
    if (dot == 0) dot = std::string_view::npos;
    std::string stem = ValidCharacters(hostName.substr(0, dot), kAliasLeadWidth);
    std::uint64_t hash = NameHash(hostName) % kAliasHashRange;
    std::string digits(kAliasHashWidth, '0');
    for (std::size_t i = kAliasHashWidth; i-- > 0; hash /= kHashDigits.size()) {
        digits[i] = kHashDigits[hash % kHashDigits.size()];
    }
    stem += digits;
    std::string number = "~" + std::to_string(n);
    std::string alias = stem.substr(0, std::min(stem.size(), kNameWidth - number.size())) + number;
    if (dot != std::string_view::npos) {
        std::string extension = ValidCharacters(hostName.substr(dot + 1), kExtensionWidth);
        if (!extension.empty()) alias += "." + extension;
    }
    return alias;
}

namespace {

// The DOS name of every entry, packed: every DOS name is at most 12 bytes,
// so the names given and wanted are kept in tables of packed names, with no
// string per entry.
std::vector<PackedName> PackedDosNames(const std::vector<std::string_view>& hosts) {
    const std::size_t count = hosts.size();
    std::vector<PackedName> names(count);
    // Valid names first, so that no alias ever takes a name a host entry has.
    // `owner` holds each DOS name given so far with its entry.
    PackedNameTable owner(names, count);
    std::vector<std::uint8_t> rank(count, 0);  // 0 in capitals, 1 small letters, 2 other
    std::vector<std::uint32_t> needAlias;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string_view host = hosts[i];
        std::optional<std::string> valid;
        if (MayBeShortName(host)) {
            std::optional<std::string> cp437 = HostToCp437(host);
            if (cp437) valid = ValidShortName(*cp437);
        }
        if (!valid) {
            needAlias.push_back(i);
            continue;
        }
        names[i] = PackedName::Of(*valid);
        rank[i] = host == Cp437ToHost(*valid) ? 0 : host == SmallLetterHostName(*valid) ? 1 : 2;
        const std::uint32_t other = owner.Insert(i);
        if (other == i) continue;
        // Case twins: the better one keeps the name, the other needs an alias.
        const bool better = std::tie(rank[i], host) < std::tie(rank[other], hosts[other]);
        if (better) owner.Set(i);
        needAlias.push_back(better ? other : i);
    }

    // Aliases: an alias that no other entry wants is given at once; those
    // that collide are numbered in host byte order below.
    std::vector<PackedName> candidates(needAlias.size());
    std::vector<bool> alone(needAlias.size(), true);
    {
        PackedNameTable first(candidates, needAlias.size());
        for (std::uint32_t k = 0; k < needAlias.size(); ++k) {
            candidates[k] = PackedName::Of(MakeAlias(hosts[needAlias[k]]));
            const std::uint32_t at = first.Insert(k);
            if (at != k) alone[k] = alone[at] = false;
            if (owner.Holds(candidates[k])) alone[k] = false;
        }
    }
    std::vector<std::uint32_t> colliding;
    for (std::uint32_t k = 0; k < needAlias.size(); ++k) {
        if (!alone[k]) {
            colliding.push_back(k);
            continue;
        }
        names[needAlias[k]] = candidates[k];
        owner.Insert(needAlias[k]);
    }
    std::sort(colliding.begin(), colliding.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (!(candidates[a] == candidates[b])) return candidates[a] < candidates[b];
        return hosts[needAlias[a]] < hosts[needAlias[b]];
    });
    int n = 0;
    for (std::size_t k = 0; k < colliding.size(); ++k) {
        const std::uint32_t c = colliding[k];
        const std::uint32_t i = needAlias[c];
        if (k == 0 || !(candidates[c] == candidates[colliding[k - 1]])) n = 0;
        PackedName alias;
        do {
            alias = ++n == 1 ? candidates[c] : PackedName::Of(MakeAlias(hosts[i], n));
        } while (owner.Holds(alias));
        names[i] = alias;
        owner.Insert(i);
    }
    return names;
}

}  // namespace

namespace {

struct Keyed {
    PackedName name;
    std::uint32_t entry;
};

// The packed DOS names of the entries with their entry numbers, in DOS-name
// order: one sort of the packed names, no two alike.
std::vector<Keyed> DosOrder(const std::vector<std::string_view>& hosts) {
    std::vector<PackedName> names = PackedDosNames(hosts);
    std::vector<Keyed> order(names.size());
    for (std::uint32_t i = 0; i < names.size(); ++i) order[i] = {names[i], i};
    names = {};
    std::sort(order.begin(), order.end(),
              [](const Keyed& a, const Keyed& b) { return a.name < b.name; });
    return order;
}

}  // namespace

std::vector<NamedEntry> NameEntries(std::vector<NamedEntry> entries) {
    const std::size_t count = entries.size();
    std::vector<std::string_view> hosts(count);
    for (std::size_t i = 0; i < count; ++i) hosts[i] = entries[i].host;
    std::vector<Keyed> order = DosOrder(hosts);
    hosts = {};
    // The entries put in that order where they stand, cycle by cycle.
    constexpr std::uint32_t kPlaced = 0xFFFFFFFFu;
    for (std::uint32_t start = 0; start < count; ++start) {
        if (order[start].entry == kPlaced) continue;
        NamedEntry held = std::move(entries[start]);
        for (std::uint32_t k = start;;) {
            const std::uint32_t from = order[k].entry;
            order[k].entry = kPlaced;
            entries[k] = from == start ? std::move(held) : std::move(entries[from]);
            entries[k].dos = order[k].name.Text();
            if (from == start) break;
            k = from;
        }
    }
    return entries;
}

Listing Listing::Of(std::vector<NamedEntry> entries) {
    Listing listing;
    std::size_t hostBytes = 0;
    for (const NamedEntry& e : entries) hostBytes += e.host.size() + 1;
    listing.Reserve(entries.size(), hostBytes);
    for (NamedEntry& e : entries) {
        listing.Add({PackedName::Of(e.dos), listing.AddHost(e.host), e.type, e.hidden});
        e = {};
    }
    listing.Shrink();
    return listing;
}

std::vector<NamedEntry> ReadEntries(const std::filesystem::path& directory) {
    ++g_directoryReads;
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir) Throw(errno == ENOENT || errno == ENOTDIR ? err::kPathNotFound : CodeForErrno(errno));
    std::vector<NamedEntry> entries;
    while (dirent* e = readdir(dir.get())) {
        entries.push_back({e->d_name, {}, e->d_type, e->d_name[0] == '.'});
    }
    return entries;
}

Listing ListDosNames(const std::filesystem::path& directory) {
    ++g_directoryReads;
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir) Throw(errno == ENOENT || errno == ENOTDIR ? err::kPathNotFound : CodeForErrno(errno));
    // The host names read straight into one buffer, then named in place.
    Listing read;
    while (dirent* e = readdir(dir.get())) {
        if (e->d_name[0] == '.') continue;
        read.Add({{}, read.AddHost(e->d_name), e->d_type, false});
    }
    dir.reset();
    std::vector<std::string_view> hosts(read.size());
    for (std::size_t i = 0; i < read.size(); ++i) hosts[i] = read.Host(read[i]);
    std::vector<Keyed> order = DosOrder(hosts);
    hosts = {};
    // The entries put in that order where they stand, cycle by cycle.
    constexpr std::uint32_t kPlaced = 0xFFFFFFFFu;
    for (std::uint32_t start = 0; start < order.size(); ++start) {
        if (order[start].entry == kPlaced) continue;
        const Listing::Entry held = read[start];
        for (std::uint32_t k = start;;) {
            const std::uint32_t from = order[k].entry;
            order[k].entry = kPlaced;
            Listing::Entry& e = read.At(k);
            e = from == start ? held : read[from];
            e.dos = order[k].name;
            if (from == start) break;
            k = from;
        }
    }
    read.Shrink();
    return read;
}

}  // namespace vtl::dos::detail

namespace vtl::dos::testing {

std::uint64_t DirectoryReads() {
    return detail::g_directoryReads;
}

}  // namespace vtl::dos::testing
