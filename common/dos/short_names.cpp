#include "common/dos/short_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "common/base/error_code.h"
#include "common/base/text.h"
#include "common/console/cp437.h"
#include "common/dos/directory_read.h"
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

// An entry's naming mark: the rank of a valid 8.3 name (0 written in
// capitals, 1 in small letters, 2 otherwise), or that it asks for an alias,
// or that its alias was numbered past the first and must move.
constexpr std::uint8_t kInCapitals = 0;
constexpr std::uint8_t kInSmallLetters = 1;
constexpr std::uint8_t kOtherCase = 2;
constexpr std::uint8_t kWantsAlias = 3;
constexpr std::uint8_t kNumbered = 4;

// The characters DOS accepts in a name, after capitalising.
constexpr std::array<bool, 256> kNameCharacters = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 128 ||
                   kSpecialCharacters.find(static_cast<char>(c)) != std::string_view::npos;
    }
    return table;
}();

bool IsPlainAscii(std::string_view s) {
    for (char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The valid 8.3 name of a host name of plain ASCII, packed, and its rank;
// kWantsAlias when it is none (ValidShortName's rule, without a string).
std::uint8_t AsciiShortName(std::string_view host, PackedName& out) {
    const std::size_t length = host.size();
    if (length == 0 || length > kNameWidth + 1 + kExtensionWidth) return kWantsAlias;
    std::size_t dot = host.find('.');
    if (dot == std::string_view::npos) dot = length;
    if (dot == 0 || dot > kNameWidth) return kWantsAlias;
    if (dot < length && (length - dot - 1 == 0 || length - dot - 1 > kExtensionWidth))
        return kWantsAlias;
    char name[PackedName::kWidth];
    bool small = false;
    bool capital = false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = host[i];
        if (i == dot) {
            name[i] = c;
            continue;
        }
        small = small || (c >= 'a' && c <= 'z');
        capital = capital || (c >= 'A' && c <= 'Z');
        name[i] = AsciiCapital(c);
        if (!kNameCharacters[static_cast<unsigned char>(name[i])]) return kWantsAlias;
    }
    if (IsDeviceName(std::string_view(name, dot))) return kWantsAlias;
    out = PackedName::Of(std::string_view(name, length));
    return !small ? kInCapitals : !capital ? kInSmallLetters : kOtherCase;
}

// The first alias of a host name (MakeAlias(host, 1)) packed, for a name
// whose leading characters and extension are plain ASCII; false for any
// other, which MakeAlias itself names.
bool AsciiAlias(std::string_view host, PackedName& out) {
    std::size_t dot = host.rfind('.');
    if (dot == 0) dot = std::string_view::npos;
    char alias[PackedName::kWidth];
    std::size_t n = 0;
    auto take = [&](std::string_view part, std::size_t limit) {
        const std::size_t start = n;
        for (char ch : part) {
            if (n - start == limit) break;
            if (static_cast<unsigned char>(ch) >= 0x80) return false;
            const char c = AsciiCapital(ch);
            if (kNameCharacters[static_cast<unsigned char>(c)]) alias[n++] = c;
        }
        return true;
    };
    if (!take(host.substr(0, dot), kAliasLeadWidth)) return false;
    std::uint64_t hash = NameHash(host) % kAliasHashRange;
    for (std::size_t i = kAliasHashWidth; i-- > 0; hash /= kHashDigits.size()) {
        alias[n + i] = kHashDigits[hash % kHashDigits.size()];
    }
    n += kAliasHashWidth;
    alias[n++] = '~';
    alias[n++] = '1';
    if (dot != std::string_view::npos) {
        const std::size_t at = n++;
        alias[at] = '.';
        if (!take(host.substr(dot + 1), kExtensionWidth)) return false;
        if (n == at + 1) n = at;  // no extension left
    }
    out = PackedName::Of(std::string_view(alias, n));
    return true;
}

PackedName FirstAlias(std::string_view host) {
    PackedName alias;
    if (!AsciiAlias(host, alias)) alias = PackedName::Of(MakeAlias(host));
    return alias;
}

// The name an entry asks for: its valid 8.3 name with its rank, or its
// first alias with kWantsAlias.
std::uint8_t WantedName(std::string_view host, PackedName& out) {
    if (IsPlainAscii(host)) {
        const std::uint8_t rank = AsciiShortName(host, out);
        if (rank != kWantsAlias) return rank;
    } else if (MayBeShortName(host)) {
        std::optional<std::string> cp437 = HostToCp437(host);
        std::optional<std::string> valid = cp437 ? ValidShortName(*cp437) : std::nullopt;
        if (valid) {
            out = PackedName::Of(*valid);
            return host == Cp437ToHost(*valid)           ? kInCapitals
                   : host == SmallLetterHostName(*valid) ? kInSmallLetters
                                                         : kOtherCase;
        }
    }
    out = FirstAlias(host);
    return kWantsAlias;
}

// The DOS extension a host name shows under, as its own 8.3 name or as its
// alias: both take up to 3 characters DOS accepts, in DOS capitals, from the
// text after the last dot (a leading dot aside). Packed a byte each, 0 for
// none; the numbered aliases of a name keep it too.
std::uint32_t ExtensionKey(std::string_view host) {
    const std::size_t dot = host.rfind('.');
    if (dot == 0 || dot == std::string_view::npos) return 0;
    const std::string_view tail = host.substr(dot + 1);
    std::uint32_t key = 0;
    std::size_t taken = 0;
    for (char ch : tail) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            key = 0;
            for (char c : ValidCharacters(tail, kExtensionWidth))
                key = key << 8 | static_cast<unsigned char>(c);
            return key;
        }
        const char c = AsciiCapital(ch);
        if (!kNameCharacters[static_cast<unsigned char>(c)]) continue;
        key = key << 8 | static_cast<unsigned char>(c);
        if (++taken == kExtensionWidth) break;
    }
    return key;
}

// Alias number `n` (2 to 9) of the host names whose first alias is `first`:
// below 10 the stem is never cut, so only the digit after "~" changes.
PackedName AliasNumber(const PackedName& first, int n) {
    char name[PackedName::kWidth];
    const std::size_t length = first.CopyTo(name);
    const std::size_t dot = std::string_view(name, length).find('.');
    name[(dot == std::string_view::npos ? length : dot) - 1] = static_cast<char>('0' + n);
    return PackedName::Of(std::string_view(name, length));
}

bool HoldsTilde(const PackedName& name) {
    char bytes[PackedName::kWidth];
    return std::string_view(bytes, name.CopyTo(bytes)).find('~') != std::string_view::npos;
}

struct PackedNameHash {
    std::size_t operator()(const PackedName& p) const { return p.Hash(); }
};

// Byte `at` (0-11) of a packed name.
unsigned KeyByte(const PackedName& name, std::size_t at) {
    return at < 8 ? name.high >> (56 - 8 * at) & 0xFF : name.low >> (56 - 8 * (at - 8)) & 0xFF;
}

// The keys the entries are sorted by: their packed names, or where their
// host names stand (the order they were read in); byte `at` of a key, the
// first on top, and the order of two keys.
struct ByName {
    static constexpr std::size_t kWidth = PackedName::kWidth;
    static unsigned Byte(const Listing::Entry& e, std::size_t at) { return KeyByte(e.dos, at); }
    static bool Less(const Listing::Entry& a, const Listing::Entry& b) { return a.dos < b.dos; }
};
// Those of one name as they were read: by where their host names stand.
struct ByNameThenPlace {
    static constexpr std::size_t kWidth = PackedName::kWidth + sizeof(std::uint32_t);
    static unsigned Byte(const Listing::Entry& e, std::size_t at) {
        return at < PackedName::kWidth ? KeyByte(e.dos, at)
                                       : e.host >> (8 * (kWidth - 1 - at)) & 0xFF;
    }
    static bool Less(const Listing::Entry& a, const Listing::Entry& b) {
        return a.dos == b.dos ? a.host < b.host : a.dos < b.dos;
    }
};
struct ByHostPlace {
    static constexpr std::size_t kWidth = sizeof(std::uint32_t);
    static unsigned Byte(const Listing::Entry& e, std::size_t at) {
        return e.host >> (24 - 8 * at) & 0xFF;
    }
    static bool Less(const Listing::Entry& a, const Listing::Entry& b) { return a.host < b.host; }
};

// Sorts [first, last) by `Key` from byte `at` on, where all agree before
// it: a radix sort that moves the entries in place a byte at a time (no
// second buffer), down to pieces small enough for a comparison sort. Its
// cost grows with the entries, not with their logarithm, and it makes no
// guess a branch can miss.
template <typename Key>
void RadixSort(Listing::Entry* first, Listing::Entry* last, std::size_t at, bool whole = true) {
    constexpr std::ptrdiff_t kSmall = 48;
    // A whole listing of a few hundred entries (a folder as most are) costs
    // less in comparisons than in passes over 257 counts.
    constexpr std::ptrdiff_t kSmallListing = 256;
    if (whole && last - first <= kSmallListing) {
        std::sort(first, last,
                  [](const Listing::Entry& a, const Listing::Entry& b) { return Key::Less(a, b); });
        return;
    }
    for (; at < Key::kWidth; ++at) {
        const std::ptrdiff_t size = last - first;
        if (size <= kSmall) {
            std::sort(first, last, [](const Listing::Entry& a, const Listing::Entry& b) {
                return Key::Less(a, b);
            });
            return;
        }
        std::array<std::size_t, 257> start{};
        for (const Listing::Entry* e = first; e != last; ++e) ++start[Key::Byte(*e, at) + 1];
        if (std::find(start.begin(), start.end(), static_cast<std::size_t>(size)) != start.end())
            continue;  // all alike here: on to the next byte
        for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
        std::array<std::size_t, 256> next;
        std::copy(start.begin(), start.end() - 1, next.begin());
        for (std::size_t b = 0; b < 256; ++b) {
            while (next[b] < start[b + 1]) {
                Listing::Entry held = first[next[b]];
                for (unsigned d = Key::Byte(held, at); d != b; d = Key::Byte(held, at)) {
                    // Each piece fills from its front: its next entries are
                    // fetched before the piece comes round again.
                    __builtin_prefetch(first + next[d] + 4, 1);
                    std::swap(held, first[next[d]++]);
                }
                first[next[b]++] = held;
            }
        }
        for (std::size_t b = 0; b < 256; ++b) {
            if (start[b + 1] - start[b] > 1)
                RadixSort<Key>(first + start[b], first + start[b + 1], at + 1, false);
        }
        return;
    }
}

// Sorts [first, last) by packed name.
void SortByName(Listing::Entry* first, Listing::Entry* last, std::size_t at) {
    RadixSort<ByName>(first, last, at);
}

// Orders each run of one name by `tied`, which reads host names: those of
// the runs just ahead are fetched while a run is ordered, so that a large
// folder's scattered host names are not waited for one at a time.
template <typename Tied>
void OrderTies(const Listing& listing, Listing::Entry* first, Listing::Entry* last,
               const Tied& tied) {
    constexpr std::ptrdiff_t kAhead = 64;
    const Listing::Entry* ahead = first;
    for (Listing::Entry* run = first; run != last;) {
        Listing::Entry* end = run + 1;
        while (end != last && end->dos == run->dos) ++end;
        for (const Listing::Entry* limit = last - end > kAhead ? end + kAhead : last; ahead < limit;
             ++ahead) {
            if ((ahead != first && ahead[-1].dos == ahead->dos) ||
                (ahead + 1 != last && ahead[1].dos == ahead->dos))
                __builtin_prefetch(listing.HostText(*ahead));
        }
        if (end - run > 1) std::sort(run, end, tied);
        run = end;
    }
}

// The entries are sorted by the name each asks for (valid names before
// aliases, then by rank and host name), so that every question of the rule
// is answered by a run of equal names standing together:
//  - case twins: the first valid name of a run keeps it, the others ask for
//    their aliases and the entries are sorted again (rare);
//  - an alias alone in its run is given as it is;
//  - the aliases of a run that holds more than one, or a valid name, are
//    numbered in host byte order, each skipping the names held.
// A numbered alias below ~10 keeps its stem whole, so it can equal only a
// valid 8.3 name that holds a "~" (few, kept aside sorted); from ~10 on the
// stem is cut and aliases of other runs may meet, so those are kept too. The
// numbered entries then move to their places in one merge. Each entry
// holds the name it asks for (WantedName) when this starts.
void OrderByDosName(Listing& listing) {
    Listing::Entry* const entries = listing.begin();
    const std::size_t count = listing.size();
    // Of one name: valid names by rank, then aliases, each in host byte
    // order (strcmp orders as unsigned bytes, as the host names' order does).
    auto tied = [&](const Listing::Entry& a, const Listing::Entry& b) {
        if (a.naming != b.naming) return a.naming < b.naming;
        return std::strcmp(listing.HostText(a), listing.HostText(b)) < 0;
    };
    SortByName(entries, entries + count, 0);
    OrderTies(listing, entries, entries + count, tied);

    bool twins = false;
    PackedName previous;
    for (std::size_t i = 0; i < count; ++i) {
        Listing::Entry& e = entries[i];
        const PackedName wanted = e.dos;
        if (i > 0 && e.naming < kWantsAlias && wanted == previous) {
            e.dos = FirstAlias(listing.Host(e));
            e.naming = kWantsAlias;
            twins = true;
        }
        previous = wanted;
    }
    if (twins) {
        SortByName(entries, entries + count, 0);
        OrderTies(listing, entries, entries + count, tied);
    }

    std::vector<PackedName> tildes;  // valid names holding "~", in order
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].naming < kWantsAlias && HoldsTilde(entries[i].dos))
            tildes.push_back(entries[i].dos);
    }
    std::unordered_set<PackedName, PackedNameHash> cut;  // aliases given from ~10 on
    std::size_t numbered = 0;
    for (std::size_t run = 0; run < count;) {
        const PackedName first = entries[run].dos;
        std::size_t end = run + 1;
        while (end < count && entries[end].dos == first) ++end;
        const bool held = entries[run].naming < kWantsAlias;
        if (end - run > 1 || held) {
            int n = 0;
            for (std::size_t i = held ? run + 1 : run; i < end; ++i) {
                Listing::Entry& e = entries[i];
                PackedName alias;
                for (;;) {
                    ++n;
                    if (n == 1) {
                        if (!held) break;
                        continue;
                    }
                    alias = n < 10 ? AliasNumber(first, n)
                                   : PackedName::Of(MakeAlias(listing.Host(e), n));
                    if (std::binary_search(tildes.begin(), tildes.end(), alias)) continue;
                    if (n >= 10 && !cut.insert(alias).second) continue;
                    break;
                }
                if (n == 1) continue;
                e.dos = alias;
                e.naming = kNumbered;
                ++numbered;
            }
        }
        run = end;
    }
    if (numbered == 0) return;

    // The numbered entries to their places: the others close up in order,
    // the numbered ones are sorted aside and merged in from the back.
    std::vector<Listing::Entry> moved;
    moved.reserve(numbered);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].naming == kNumbered) {
            moved.push_back(entries[i]);
        } else {
            entries[kept++] = entries[i];
        }
    }
    SortByName(moved.data(), moved.data() + moved.size(), 0);  // no two alike
    std::size_t from = kept;
    std::size_t to = count;
    for (std::size_t m = moved.size(); m > 0;) {
        if (from > 0 && moved[m - 1].dos < entries[from - 1].dos) {
            entries[--to] = entries[--from];
        } else {
            entries[--to] = moved[--m];
        }
    }
}

}  // namespace

void SortByDosName(Listing& listing) {
    Listing::Entry* const first = listing.begin();
    Listing::Entry* const last = listing.end();
    if (first == last) return;
    // One look over the entries tells whether they stand in order already
    // and how many bytes every name shares from its start, where the sort
    // begins.
    bool ordered = true;
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    for (const Listing::Entry* e = first + 1; e != last; ++e) {
        ordered = ordered && ByNameThenPlace::Less(e[-1], *e);
        high |= e->dos.high ^ first->dos.high;
        low |= e->dos.low ^ first->dos.low;
    }
    if (ordered) return;
    const std::size_t shared =
        high != 0 ? static_cast<std::size_t>(__builtin_clzll(high)) / 8
        : low != 0 ? 8 + static_cast<std::size_t>(__builtin_clzll(low)) / 8
                   : PackedName::kWidth;
    RadixSort<ByNameThenPlace>(first, last, shared);
}

void SortByHostPlace(Listing& listing) {
    RadixSort<ByHostPlace>(listing.begin(), listing.end(), 0);
}

void NameListing(Listing& listing) {
    for (Listing::Entry& e : listing) e.naming = WantedName(listing.Host(e), e.dos);
    OrderByDosName(listing);
}

std::vector<NamedEntry> NameEntries(std::vector<NamedEntry> entries) {
    Listing listing;
    std::size_t hostBytes = 0;
    for (const NamedEntry& e : entries) hostBytes += e.host.size() + 1;
    listing.Reserve(entries.size(), hostBytes);
    for (const NamedEntry& e : entries) {
        listing.Add({{}, listing.AddHost(e.host), e.type, e.hidden});
    }
    NameListing(listing);
    std::vector<NamedEntry> named;
    named.reserve(listing.size());
    for (const Listing::Entry& e : listing) {
        named.push_back({std::string(listing.Host(e)), e.dos.Text(), e.type, e.hidden});
    }
    return named;
}

namespace {

// Hands `take` each entry of the directory open as `fd` as the host reads
// it (its name and entry type), straight from the read's records: no copy
// in between.
template <typename Take>
void ReadDirectory(int fd, const Take& take) {
    ++g_directoryReads;
    ForEachRecord(fd, take);
}

// The same for a directory named by its path, opened for the read.
template <typename Take>
void ReadDirectory(const std::filesystem::path& directory, const Take& take) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        Throw(errno == ENOENT || errno == ENOTDIR ? err::kPathNotFound : CodeForErrno(errno));
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    ReadDirectory(fd, take);
}

// `directory` is a path or an open descriptor.
template <typename Directory, typename Added>
void ReadListingOf(const Directory& directory, bool keepHidden, Listing& listing,
                   const Added& added) {
    ReadDirectory(directory, [&](std::string_view name, unsigned char type) {
        const bool hidden = name.front() == '.';
        if (hidden && !keepHidden) return;
        listing.Add({{}, listing.AddHost(name), type, hidden});
        added(listing.size() - 1);
    });
}

template <typename Directory>
Listing ReadListingOf(const Directory& directory, bool keepHidden) {
    Listing listing;
    ReadListingOf(directory, keepHidden, listing, [](std::size_t) {});
    return listing;
}

template <typename Directory>
Listing ListDosNamesOf(const Directory& directory) {
    // Each entry asks for its name as it is read, its bytes still at hand.
    Listing listing;
    ReadDirectory(directory, [&](std::string_view name, unsigned char type) {
        if (name.front() == '.') return;
        Listing::Entry e{{}, listing.AddHost(name), type, false};
        e.naming = WantedName(name, e.dos);
        listing.Add(e);
    });
    OrderByDosName(listing);
    listing.Shrink();
    return listing;
}

// The room for files set aside that stays for the next folder.
constexpr std::size_t kKeptAsideBytes = 1 << 20;

bool Holds(const std::vector<std::uint32_t>& keys, std::uint32_t key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

std::vector<std::uint32_t> ExtensionKeys(const std::vector<std::string>& extensions) {
    std::vector<std::uint32_t> keys;
    for (const std::string& extension : extensions)
        keys.push_back(ExtensionKey("X." + extension));  // of a name that has it
    return keys;
}

Listing ListDosNames(int fd, const std::vector<std::uint32_t>& wanted) {
    Listing listing;
    auto add = [&](std::string_view name, unsigned char type) {
        Listing::Entry e{{}, listing.AddHost(name), type, false};
        e.naming = WantedName(name, e.dos);
        listing.Add(e);
    };
    // The extensions of the entries that are no plain files, and the plain
    // files of other extensions than those wanted, set aside (key, name,
    // zero byte) until the whole folder has told which of them a kept
    // entry's name depends on.
    std::vector<std::uint32_t> others;
    // Its room serves the next folder; pages of their own when it is large,
    // given back whole.
    thread_local MappedArray<char> aside;
    aside.Truncate(0);
    ReadDirectory(fd, [&](std::string_view name, unsigned char type) {
        if (name.front() == '.') return;
        const std::uint32_t key = ExtensionKey(name);
        if (type != DT_REG) {
            if (!Holds(others, key)) others.push_back(key);
        } else if (!Holds(wanted, key)) {
            char* to = aside.Extend(sizeof key + name.size() + 1);
            std::memcpy(to, &key, sizeof key);
            std::memcpy(to + sizeof key, name.data(), name.size());
            to[sizeof key + name.size()] = '\0';
            return;
        }
        add(name, type);
    });
    for (std::size_t at = 0; at < aside.size();) {
        std::uint32_t key = 0;
        std::memcpy(&key, aside.data() + at, sizeof key);
        const std::string_view name(aside.data() + at + sizeof key);
        at += sizeof key + name.size() + 1;
        if (Holds(others, key)) add(name, DT_REG);
    }
    if (aside.Bytes() > kKeptAsideBytes) aside = MappedArray<char>();
    OrderByDosName(listing);
    return listing;
}

Listing ReadListing(const std::filesystem::path& directory, bool keepHidden) {
    return ReadListingOf(directory, keepHidden);
}

Listing ReadListing(int fd, bool keepHidden) {
    return ReadListingOf(fd, keepHidden);
}

void ReadListingInto(const std::filesystem::path& directory, bool keepHidden, Listing& listing,
                     const std::function<void(std::size_t)>& added) {
    ReadListingOf(directory, keepHidden, listing, added);
}

void ReadListingInto(int fd, bool keepHidden, Listing& listing,
                     const std::function<void(std::size_t)>& added) {
    ReadListingOf(fd, keepHidden, listing, added);
}

Listing ListDosNames(const std::filesystem::path& directory) {
    return ListDosNamesOf(directory);
}

Listing ListDosNames(int fd) {
    return ListDosNamesOf(fd);
}

}  // namespace vtl::dos::detail

namespace vtl::dos::testing {

std::uint64_t DirectoryReads() {
    return detail::g_directoryReads;
}

}  // namespace vtl::dos::testing
