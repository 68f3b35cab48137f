// The naming rules against their first, plain forms, on random folders
// made to collide: the stable rule's aliases with string maps and a sort of
// strings, DOSBox's numbering over one sorted vector walked a name at a time
// and its listing of a folder with a string per entry. The fast forms must
// give every entry the same name, kind and order.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "common/dos/dosbox_names.h"
#include "common/dos/short_names.h"
#include "tests/support/program_run.h"

namespace vtl::dos {
namespace {

// --- DOSBox's numbering, first form ---------------------------------------

constexpr std::size_t kBaseWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kNameWidth = kBaseWidth + 1 + kExtensionWidth;

std::string AsciiCapitals(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// "FOO." is FOO; "." and ".." stay.
void DropTrailingDot(std::string& name) {
    if (name.size() < 2 || name.back() != '.') return;
    if (name == "..") return;
    name.pop_back();
}

// The first `n` characters of both, compared as DOSBox does.
int ComparePrefix(std::string_view a, std::string_view b, std::size_t n) {
    return a.substr(0, std::min(n, a.size())).compare(b.substr(0, std::min(n, b.size())));
}

// Whether `name` (an entry's name before numbering) starts like generated
// name `generated`: the characters before its "~", or more when `name`'s
// part before the dot is longer than that "~" and its number leave room for.
int CompareWithGenerated(std::string_view name, std::string_view generated) {
    std::size_t tilde = generated.find('~');
    if (tilde == std::string_view::npos) return name.compare(generated);
    std::size_t numberEnd = generated.find('.', tilde);
    std::size_t numberWidth =
        (numberEnd == std::string_view::npos ? generated.size() : numberEnd) - tilde;
    std::size_t base = std::min(name.find('.'), name.size());
    base = std::min(base, kBaseWidth);
    std::size_t count = tilde;
    if (base > tilde + numberWidth) count = base - numberWidth;
    return ComparePrefix(name, generated, count);
}

// A name list kept in DOSBox's order: positions into `names`, by name,
// those of one name in the order they came.
class OrderedNames {
  public:
    explicit OrderedNames(const std::vector<std::string>& names) : names_(names) {}

    void Insert(std::uint32_t position) {
        auto at = std::upper_bound(
            order_.begin(), order_.end(), position,
            [this](std::uint32_t a, std::uint32_t b) { return names_[a] < names_[b]; });
        order_.insert(at, position);
    }

    bool Holds(const std::string& name) const {
        return std::binary_search(
            order_.begin(), order_.end(), name,
            [this](const auto& a, const auto& b) { return Name(a) < Name(b); });
    }

    // The number for a generated name of `name`: one more than that of the
    // last generated name matching it from where the halving search first
    // hits one.
    int NextNumber(const std::string& name, const std::vector<int>& numbers) const {
        long low = 0;
        long high = static_cast<long>(order_.size()) - 1;
        while (low <= high) {
            long mid = (low + high) / 2;
            int res = CompareWithGenerated(name, names_[order_[mid]]);
            if (res > 0) {
                low = mid + 1;
            } else if (res < 0) {
                high = mid - 1;
            } else {
                int found = 0;
                do {
                    found = numbers[order_[mid]];
                    ++mid;
                } while (mid < static_cast<long>(order_.size()) &&
                         CompareWithGenerated(name, names_[order_[mid]]) == 0);
                return found + 1;
            }
        }
        return 1;
    }

  private:
    const std::string& Name(std::uint32_t position) const { return names_[position]; }
    const std::string& Name(const std::string& name) const { return name; }

    const std::vector<std::string>& names_;
    std::vector<std::uint32_t> order_;
};

std::vector<std::string> PlainDosboxNames(const std::vector<std::string>& hostNames) {
    std::vector<std::string> names(hostNames.size());
    std::vector<int> numbers(hostNames.size(), 0);
    OrderedNames all(names);
    OrderedNames generated(names);
    for (std::uint32_t i = 0; i < hostNames.size(); ++i) {
        std::string work = AsciiCapitals(hostNames[i]);
        bool generate = std::erase(work, ' ') != 0;
        std::size_t dot = work.find('.');
        if (dot != std::string::npos && work.size() - dot > kExtensionWidth + 1) {
            work.erase(0, work.find_first_not_of('.'));
            generate = true;
            dot = work.find('.');
        }
        const std::size_t base = dot == std::string::npos ? work.size() : dot;
        generate = generate || base > kBaseWidth;
        if (!generate) {
            std::string plain = work;
            DropTrailingDot(plain);
            generate = all.Holds(plain);
        }
        std::string& name = names[i];
        if (generate) {
            numbers[i] = generated.NextNumber(work, numbers);
            const std::string number = "~" + std::to_string(numbers[i]);
            const std::size_t keep = base + number.size() > kBaseWidth
                                         ? kBaseWidth - std::min(kBaseWidth, number.size())
                                         : base;
            name = work.substr(0, keep) + number;
            if (dot != std::string::npos) {
                name += work.substr(work.rfind('.'), kExtensionWidth + 1);
                if (name.size() > kNameWidth) name.resize(kNameWidth);
            }
            DropTrailingDot(name);
            generated.Insert(i);
        } else {
            name = std::move(work);
            DropTrailingDot(name);
        }
        all.Insert(i);
    }
    return names;
}

// A folder as DOSBox lists it, first form: its entries in read order named
// by PlainDosboxNames, put in order by a stable sort of strings; each shows
// as the entry its name reaches, found by halving over the strings.
struct PlainEntry {
    std::string host;
    std::string dos;
    unsigned char type;
    bool hidden;
    bool operator==(const PlainEntry&) const = default;
};

std::optional<std::size_t> PlainReach(const std::vector<PlainEntry>& entries, std::string dosName) {
    DropTrailingDot(dosName);
    long low = 0;
    long high = static_cast<long>(entries.size()) - 1;
    while (low <= high) {
        long mid = (low + high) / 2;
        int res = dosName.compare(entries[mid].dos);
        if (res > 0) {
            low = mid + 1;
        } else if (res < 0) {
            high = mid - 1;
        } else {
            return static_cast<std::size_t>(mid);
        }
    }
    return std::nullopt;
}

std::vector<PlainEntry> PlainDosboxListing(const std::filesystem::path& directory) {
    std::vector<PlainEntry> read;
    DIR* dir = opendir(directory.c_str());
    while (dirent* e = readdir(dir))
        read.push_back({e->d_name, {}, e->d_type, e->d_name[0] == '.'});
    closedir(dir);
    std::vector<std::string> hosts;
    for (const PlainEntry& e : read) hosts.push_back(e.host);
    const std::vector<std::string> names = PlainDosboxNames(hosts);
    std::vector<std::size_t> order(read.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
    std::vector<PlainEntry> entries;
    std::vector<bool> seen;
    for (std::size_t i : order) {
        entries.push_back(read[i]);
        PlainEntry& e = entries.back();
        e.dos = names[i];
        bool looked = e.type != DT_LNK && e.type != DT_UNKNOWN;
        struct stat st;
        if (!looked && stat((directory / e.host).c_str(), &st) == 0) {
            e.type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
            looked = true;
        }
        seen.push_back(looked);
    }
    std::vector<unsigned char> types;
    for (const PlainEntry& e : entries) types.push_back(e.type);
    for (PlainEntry& e : entries) {
        std::optional<std::size_t> reached = PlainReach(entries, e.dos);
        if (reached && seen[*reached]) {
            e.type = types[*reached];
        } else {
            e.hidden = true;
        }
    }
    return entries;
}

// --- the stable rule's aliases, first form -----------------------------------

using detail::Cp437ToHost;
using detail::HostToCp437;
using detail::MakeAlias;
using detail::NamedEntry;
using detail::SmallLetterHostName;
using detail::ValidShortName;

std::vector<NamedEntry> PlainNameEntries(std::vector<NamedEntry> entries) {
    // Valid names first, so that no alias ever takes a name a host entry has.
    // `owner` maps each DOS name given so far to its entry (the keys view the
    // entries' own names, which stay where they are).
    std::unordered_map<std::string_view, std::size_t> owner;
    owner.reserve(entries.size());
    std::vector<int> rank(entries.size(), 0);  // 0 in capitals, 1 small letters, 2 other
    std::vector<std::size_t> needAlias;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        NamedEntry& entry = entries[i];
        std::optional<std::string> cp437 = HostToCp437(entry.host);
        std::optional<std::string> valid = cp437 ? ValidShortName(*cp437) : std::nullopt;
        if (!valid) {
            needAlias.push_back(i);
            continue;
        }
        entry.dos = std::move(*valid);
        rank[i] = entry.host == Cp437ToHost(entry.dos)           ? 0
                  : entry.host == SmallLetterHostName(entry.dos) ? 1
                                                                 : 2;
        auto [at, inserted] = owner.try_emplace(entry.dos, i);
        if (inserted) continue;
        // Case twins: the better one keeps the name, the other needs an alias.
        const std::size_t other = at->second;
        const bool better =
            std::tie(rank[i], entry.host) < std::tie(rank[other], entries[other].host);
        if (better) {
            owner.erase(at);
            owner.emplace(entry.dos, i);
        }
        needAlias.push_back(better ? other : i);
    }

    // Aliases: an alias that no other entry wants is given at once; those
    // that collide are numbered in host byte order below.
    std::vector<std::string> candidates;
    candidates.reserve(needAlias.size());
    for (std::size_t i : needAlias) candidates.push_back(MakeAlias(entries[i].host));
    std::vector<bool> alone(candidates.size(), true);
    {
        std::unordered_map<std::string_view, std::size_t> first;
        first.reserve(candidates.size());
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            auto [at, inserted] = first.try_emplace(candidates[k], k);
            if (!inserted) alone[k] = alone[at->second] = false;
            if (owner.count(candidates[k]) != 0) alone[k] = false;
        }
    }
    std::vector<std::size_t> colliding;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        if (!alone[k]) {
            colliding.push_back(k);
            continue;
        }
        NamedEntry& entry = entries[needAlias[k]];
        entry.dos = std::move(candidates[k]);
        owner.emplace(entry.dos, needAlias[k]);
    }
    std::sort(colliding.begin(), colliding.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(candidates[a], entries[needAlias[a]].host) <
               std::tie(candidates[b], entries[needAlias[b]].host);
    });
    int n = 0;
    for (std::size_t k = 0; k < colliding.size(); ++k) {
        const std::size_t c = colliding[k];
        NamedEntry& entry = entries[needAlias[c]];
        if (k == 0 || candidates[c] != candidates[colliding[k - 1]]) n = 0;
        std::string alias;
        do {
            alias = ++n == 1 ? candidates[c] : MakeAlias(entry.host, n);
        } while (owner.count(alias) != 0);
        entry.dos = std::move(alias);
        owner.emplace(entry.dos, needAlias[c]);
    }
    owner.clear();

    std::vector<std::uint32_t> order(entries.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return entries[a].dos < entries[b].dos; });
    std::vector<NamedEntry> sorted;
    sorted.reserve(entries.size());
    for (std::uint32_t i : order) sorted.push_back(std::move(entries[i]));
    return sorted;
}

// Random host names of one folder, drawn from few stems, blanks, dots,
// tildes, case twins and numbers, so that many collide.
std::vector<std::string> RandomFolder(std::mt19937& random, std::size_t count) {
    static const std::vector<std::string> kStems = {"a rather long photo name ",
                                                    "ab",
                                                    "Ab",
                                                    "AB",
                                                    "readme",
                                                    "ReadMe",
                                                    "x~1",
                                                    "ab~1",
                                                    "abcdefgh",
                                                    "abcdefghi",
                                                    "a b",
                                                    "zeta tool",
                                                    ".hidden",
                                                    "abcdef~1",
                                                    "name.",
                                                    "a.b.c"};
    static const std::vector<std::string> kExtensions = {"",   ".txt",    ".TXT", ".jpeg",
                                                         ".c", ".tar.gz", ".",    ".exe"};
    auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    std::uniform_int_distribution<int> number(0, 2000);
    std::vector<std::string> names;
    std::set<std::string> taken;
    while (names.size() < count) {
        std::string name = pick(kStems);
        if (random() % 3 != 0) name += std::to_string(number(random));
        name += pick(kExtensions);
        if (taken.insert(name).second) names.push_back(name);
    }
    return names;
}

TEST(NamingReference, DosboxNamesMatchThePlainNumberingOnRandomFolders) {
    std::mt19937 random(18);
    for (std::size_t count : {10u, 200u, 700u, 3000u, 6000u}) {
        for (int round = 0; round < 3; ++round) {
            const std::vector<std::string> hosts = RandomFolder(random, count);
            const std::vector<std::string> expected = PlainDosboxNames(hosts);
            ASSERT_EQ(DosboxNames(hosts), expected) << count << " names, round " << round;
            std::vector<std::size_t> order(expected.size());
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return expected[a] < expected[b];
            });
            EXPECT_EQ(DosboxFolderOrder(expected), order);
        }
    }
    // One long run of names that all start alike, as a camera's folder.
    std::vector<std::string> photos;
    for (int i = 0; i < 8000; ++i) {
        photos.push_back("a rather long photo name " + std::to_string(i) + ".jpeg");
    }
    EXPECT_EQ(DosboxNames(photos), PlainDosboxNames(photos));
}

// Random host names of a folder of many kinds, as photos, music and
// documents: one to four words of a few dozen, some numbered, in small
// letters or capitals, beside a camera's numbered names and 8.3
// names, with extensions of several kinds: many prefixes, each shared by
// runs of names whose numbers reach far beyond 10 and 100.
std::vector<std::string> VariedFolder(std::mt19937& random, std::size_t count) {
    static const std::vector<std::string> kWords = {
        "amber", "falcon", "quiet",   "river",  "notes", "report", "summer", "winter",  "holiday",
        "beach", "garden", "project", "draft",  "final", "copy",   "letter", "invoice", "budget",
        "song",  "track",  "live",    "remix",  "album", "scan",   "photo",  "trip",    "old",
        "new",   "map",    "a",       "backup", "back",  "bac",    "level",  "game"};
    static const std::vector<std::string> kExtensions = {
        ".txt", ".doc", ".docx", ".jpg", ".jpeg", ".mp3", ".pdf", ".c", ".tar.gz", "", ".html"};
    auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    std::vector<std::string> names;
    std::set<std::string> taken;
    while (names.size() < count) {
        std::string name;
        const unsigned kind = random() % 10;
        if (kind == 0) {
            name = (random() % 2 ? "IMG_" : "DSC") + std::to_string(random() % 100000);
        } else if (kind == 1) {
            name = pick(kWords).substr(0, 6) + std::to_string(random() % 100);
        } else {
            const unsigned words = 1 + random() % 4;
            for (unsigned w = 0; w < words; ++w) name += (w ? " " : "") + pick(kWords);
            if (random() % 5 < 3) name += " " + std::to_string(random() % 100000);
        }
        if (random() % 5 == 0) {
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        name += pick(kExtensions);
        if (taken.insert(name).second) names.push_back(name);
    }
    return names;
}

TEST(NamingReference, DosboxNamesMatchThePlainNumberingOnVariedFolders) {
    std::mt19937 random(18);
    for (std::size_t count : {300u, 3000u, 12000u, 60000u}) {
        for (int round = 0; round < 2; ++round) {
            const std::vector<std::string> hosts = VariedFolder(random, count);
            ASSERT_EQ(DosboxNames(hosts), PlainDosboxNames(hosts))
                << count << " names, round " << round;
        }
    }
}

// Names that stay as they stand are told apart by the sort by name, and
// only those holding a "~" are looked for in read order: folders where that
// could go wrong, each in read order.
TEST(NamingReference, DosboxNamesMatchThePlainNumberingWhereNamesThatStayMeet) {
    std::vector<std::string> photos;  // many distinct 8.3 names, then a twin of one
    for (int i = 0; i < 3000; ++i) photos.push_back("P" + std::to_string(1000000 + i) + ".JPG");
    photos.push_back("a b.jpg");
    photos.push_back("p1000007.jpg");
    photos.push_back("a c.jpg");
    photos.push_back("AC~2.JPG");
    const std::vector<std::vector<std::string>> folders = {
        // case twins: the first keeps the name, the others are generated
        {"readme.txt", "README.TXT", "ReadMe.txt", "read me.txt"},
        // a twin's generated name comes before the numbers of later names
        // and takes a name an 8.3 name after it holds
        {"AB", "ab", "a b", "AB~2", "a b c", "AB~3"},
        {"AB", "a b", "ab", "AB~2", "AB~1"},
        // an 8.3 name equal to an earlier generated name is generated too;
        // a generated name equal to an earlier 8.3 name stands beside it
        {"abc def.txt", "ABCDEF~1.TXT", "abcdef~1.txt"},
        {"ABCDEF~1.TXT", "abc def.txt", "abcdef~1.txt", "ABCDEF~2.TXT"},
        {"a b", "AB~1", "ab~1", "ab", "AB"},
        // twins holding a "~", with no generated name of theirs before them
        {"X~1", "x~1", "x y", "X~1.TXT", "x~1.txt"},
        // trailing dots: "FOO." is FOO
        {"FOO.", "foo", "FOO", "foo..", "x.", "X", "x y."},
        {".", "..", "FOO", "FOO.", ".foo", "foo.", "F~1", "f o o"},
        photos,
    };
    for (const std::vector<std::string>& hosts : folders) {
        const std::vector<std::string> expected = PlainDosboxNames(hosts);
        ASSERT_EQ(DosboxNames(hosts), expected) << hosts.front() << " ... " << hosts.back();
    }
    // The same as read from a folder, in the order the host reads it.
    for (const std::vector<std::string>& hosts : folders) {
        test::Scratch scratch;
        const std::filesystem::path folder = scratch.Path("folder");
        std::filesystem::create_directories(folder);
        for (const std::string& name : hosts) {
            if (name != "." && name != ".." && !std::filesystem::exists(folder / name))
                scratch.Write("folder/" + name, "");
        }
        const std::vector<PlainEntry> expected = PlainDosboxListing(folder);
        const detail::Listing listing = detail::DosboxListing(folder);
        std::vector<PlainEntry> got;
        for (const detail::Listing::Entry& e : listing)
            got.push_back({std::string(listing.Host(e)), listing.Dos(e), e.type, e.hidden});
        EXPECT_EQ(got, expected) << hosts.front() << " ... " << hosts.back();
    }
}

// The sort of DOSBox's listing by name and read place against a plain
// sort: numbered names, twins, names of every length and varied names.
TEST(NamingReference, TheSortByNameMatchesAPlainSort) {
    std::mt19937 random(18);
    const auto numbered = [](const char* form, std::size_t count, std::size_t every) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, form, i / every);
            names.push_back(name);
        }
        return names;
    };
    std::vector<std::string> lengths;
    for (std::size_t i = 0; i < 3000; ++i) {
        std::string name = std::string(1 + i % 8, static_cast<char>('A' + i % 7));
        if (i % 3 == 0) name += "." + std::string(1 + i % 3, static_cast<char>('0' + i % 10));
        lengths.push_back(name);
    }
    std::vector<std::string> varied;
    for (std::size_t i = 0; i < 3000; ++i) {
        std::string name;
        for (int c = 0; c < 8; ++c) name += static_cast<char>('!' + random() % 90);
        varied.push_back(name + "." + std::to_string(random() % 1000));
    }
    const std::vector<std::vector<std::string>> folders = {
        {}, {"A"}, {"B", "A"},
        numbered("P%07zu.JPG", 5000, 1),
        numbered("IMG%05zu.JPG", 4000, 3),  // three entries of each name
        numbered("SAME.TXT", 1000, 1000),
        lengths,
        varied,
    };
    for (std::vector<std::string> names : folders) {
        std::shuffle(names.begin(), names.end(), random);
        detail::Listing listing;
        for (const std::string& name : names)
            listing.Add({detail::PackedName::Of(name), listing.AddHost(name), 0, false});
        std::vector<std::pair<detail::PackedName, std::uint32_t>> expected;
        for (const detail::Listing::Entry& e : listing) expected.emplace_back(e.dos, e.host);
        std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            return a.first == b.first ? a.second < b.second : a.first < b.first;
        });
        detail::SortByDosName(listing);
        ASSERT_EQ(listing.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_TRUE(listing[i].dos == expected[i].first && listing[i].host == expected[i].second)
                << names.size() << " names, entry " << i << " " << expected[i].first.Text();
        }
    }
}

// Host name and DOS name of each entry, in the order given.
std::vector<std::pair<std::string, std::string>> Pairs(const std::vector<NamedEntry>& entries) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const NamedEntry& e : entries) out.emplace_back(e.host, e.dos);
    return out;
}

// A folder of `hosts` beside host names that hold other entries' aliases
// as their own 8.3 names, in capitals and in small letters.
std::vector<NamedEntry> WithAliasesTaken(const std::vector<std::string>& hosts, std::size_t every) {
    std::vector<NamedEntry> entries;
    std::set<std::string> taken;
    for (const std::string& h : hosts) {
        if (h.front() != '.' && taken.insert(h).second) entries.push_back({h, {}, 0});
    }
    for (std::size_t i = 0; i < hosts.size(); i += every) {
        std::string alias = MakeAlias(hosts[i]);
        std::string small = SmallLetterHostName(alias);
        for (const std::string& h : {alias, small, MakeAlias(hosts[i], 2)}) {
            if (taken.insert(h).second) entries.push_back({h, {}, 0});
        }
    }
    return entries;
}

TEST(NamingReference, StableAliasesMatchThePlainFormOnRandomFolders) {
    std::mt19937 random(18);
    for (std::size_t count : {10u, 300u, 3000u}) {
        for (int round = 0; round < 3; ++round) {
            std::vector<NamedEntry> entries = WithAliasesTaken(RandomFolder(random, count), 7);
            std::shuffle(entries.begin(), entries.end(), random);
            ASSERT_EQ(Pairs(detail::NameEntries(entries)), Pairs(PlainNameEntries(entries)))
                << count << " names, round " << round;
        }
    }
    // Enough names alike in their start and extension that aliases collide.
    std::vector<std::string> photos;
    for (int i = 0; i < 20000; ++i) {
        photos.push_back("a rather long photo name " + std::to_string(i) + ".jpeg");
    }
    std::vector<NamedEntry> entries = WithAliasesTaken(photos, 97);
    const std::vector<NamedEntry> expected = PlainNameEntries(entries);
    std::set<std::string> numbered;
    for (const NamedEntry& e : expected) {
        if (e.host.size() > 12 && e.dos.find("~1.") == std::string::npos) numbered.insert(e.dos);
    }
    EXPECT_GT(numbered.size(), 100u);  // the collisions are there to be numbered
    EXPECT_EQ(Pairs(detail::NameEntries(entries)), Pairs(expected));
}

// Names of a few characters drawn from plain letters in both cases, CP437
// letters in UTF-8 in both cases, bytes that are no UTF-8, characters DOS
// refuses, dots and tildes: valid names, case twins and aliases of every
// form side by side, the non-ASCII ones named by the plain string steps.
TEST(NamingReference, StableNamesOfMixedCharactersMatchThePlainForm) {
    static const std::vector<std::string> kPieces = {
        "a",        "A",        "b",        "B",        "~",
        ".",        "1",        "2",        " ",        "+",
        "\xc3\xa9", "\xc3\x89", "\xc3\xa4", "\xc3\x84", "\xe6\x97\xa5",
        "\xff",     "readme",   "README",   "con",      "~1",
        "x"};
    std::mt19937 random(18);
    for (int round = 0; round < 30; ++round) {
        std::set<std::string> taken;
        std::vector<NamedEntry> entries;
        while (entries.size() < 400) {
            std::string name;
            const int pieces = 1 + static_cast<int>(random() % 6);
            for (int k = 0; k < pieces; ++k) name += kPieces[random() % kPieces.size()];
            if (name.front() != '.' && taken.insert(name).second) entries.push_back({name, {}, 0});
        }
        ASSERT_EQ(Pairs(detail::NameEntries(entries)), Pairs(PlainNameEntries(entries)))
            << "round " << round;
    }
}

// From ~10 on an alias's stem is cut short, so the numbered aliases of two
// host names whose first aliases differ may meet: with ~1 to ~9 of both held
// by real 8.3 names, the one whose first alias sorts first takes ~10, the
// other steps on, past a real name that holds its next number too.
TEST(NamingReference, AliasesCutShortFromTenOnSkipEachOther) {
    std::map<std::string, std::string> byCutAlias;
    std::string one;
    std::string two;
    for (int i = 0; two.empty(); ++i) {
        const std::string host = "ab long name " + std::to_string(i) + ".txt";
        auto [at, fresh] = byCutAlias.try_emplace(MakeAlias(host, 10), host);
        if (!fresh && MakeAlias(at->second) != MakeAlias(host)) {
            const bool first = MakeAlias(at->second) < MakeAlias(host);
            one = first ? at->second : host;
            two = first ? host : at->second;
        }
    }
    std::vector<NamedEntry> entries = {{one, {}, 0}, {two, {}, 0}};
    for (int n = 1; n <= 9; ++n) {
        entries.push_back({MakeAlias(one, n), {}, 0});
        entries.push_back({SmallLetterHostName(MakeAlias(two, n)), {}, 0});
    }
    entries.push_back({MakeAlias(one, 11), {}, 0});
    std::mt19937 random(18);
    std::shuffle(entries.begin(), entries.end(), random);

    const std::vector<NamedEntry> expected = PlainNameEntries(entries);
    EXPECT_EQ(Pairs(detail::NameEntries(entries)), Pairs(expected));
    std::map<std::string, std::string> shown;
    for (const NamedEntry& e : expected) shown[e.host] = e.dos;
    EXPECT_EQ(shown[one], MakeAlias(one, 10));
    EXPECT_EQ(shown[two], MakeAlias(two, 12));  // ~10 is taken, ~11 a real name
}

// Names in order with one that sorts after them all, as a folder of
// numbered files beside its subfolder: the numbering must pass over them.
std::vector<std::string> NumberedBesideAFolder(std::size_t count, const std::string& stem) {
    std::vector<std::string> names = {".", "..", "level 01"};
    const char* kinds[] = {".exe", ".com", ".jpg", ".jpg"};
    for (std::size_t i = 0; i < count; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%06zu", i);
        names.push_back(stem + number + kinds[i % 4]);
    }
    return names;
}

TEST(NamingReference, DosboxNamesMatchThePlainNumberingOnRunsBesideOtherNames) {
    std::mt19937 random(18);
    for (const char* stem : {"file ", "zeta ", "a rather long photo name "}) {
        std::vector<std::string> hosts = NumberedBesideAFolder(3000, stem);
        EXPECT_EQ(DosboxNames(hosts), PlainDosboxNames(hosts)) << stem;
        std::reverse(hosts.begin() + 3, hosts.end());
        EXPECT_EQ(DosboxNames(hosts), PlainDosboxNames(hosts)) << stem << " backwards";
        std::shuffle(hosts.begin(), hosts.end(), random);
        EXPECT_EQ(DosboxNames(hosts), PlainDosboxNames(hosts)) << stem << " shuffled";
    }
}

TEST(NamingReference, DosboxListingMatchesThePlainListingOfARealFolder) {
    std::mt19937 random(18);
    for (std::size_t count : {0u, 40u, 2500u}) {
        test::Scratch scratch;
        const std::filesystem::path folder = scratch.Path("folder");
        std::filesystem::create_directories(folder);
        std::vector<std::string> hosts = RandomFolder(random, count);
        for (const char* name : {"GY", "gy..", "gy.", "abc...", "x~1", "X~1.TXT"})
            hosts.push_back(name);
        for (std::size_t i = 0; i < hosts.size(); ++i) {
            const std::filesystem::path at = folder / hosts[i];
            if (hosts[i] == "." || hosts[i] == ".." || std::filesystem::exists(at)) continue;
            switch (i % 9) {
                case 0:
                    std::filesystem::create_directory(at);
                    break;
                case 1:
                    std::filesystem::create_symlink("nowhere", at);
                    break;
                case 2:
                    std::filesystem::create_symlink(".", at);
                    break;
                case 3:
                    std::filesystem::create_symlink(hosts[0], at);
                    break;
                default:
                    scratch.Write("folder/" + hosts[i], "");
            }
        }
        const std::vector<PlainEntry> expected = PlainDosboxListing(folder);
        const detail::Listing listing = detail::DosboxListing(folder);
        std::vector<PlainEntry> got;
        for (const detail::Listing::Entry& e : listing)
            got.push_back({std::string(listing.Host(e)), listing.Dos(e), e.type, e.hidden});
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i], expected[i]) << count << " names, entry " << i << " "
                                           << expected[i].host << " " << expected[i].dos;
        }
    }
}

// A folder too large for one read is named while the rest of it is still
// being read, its table of kept names growing as they come.
TEST(NamingReference, DosboxListingOfALargeFolderMatchesThePlainListing) {
    std::mt19937 random(18);
    test::Scratch scratch;
    const std::filesystem::path folder = scratch.Path("folder");
    std::filesystem::create_directories(folder);
    std::vector<std::string> hosts = VariedFolder(random, 20000);
    // Names that stay as they are, their twins in small letters, and names
    // a generated name holds.
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "K" + std::to_string(i) + ".TXT";
        hosts.push_back(name);
        if (i % 3 == 0) hosts.push_back(SmallLetterHostName(name));
    }
    for (const char* name : {"AMBER~1.TXT", "SONG~1", "IMG_~1"}) hosts.push_back(name);
    for (const std::string& host : hosts) {
        if (!std::filesystem::exists(folder / host)) scratch.Write("folder/" + host, "");
    }
    const std::vector<PlainEntry> expected = PlainDosboxListing(folder);
    const detail::Listing listing = detail::DosboxListing(folder);
    ASSERT_EQ(listing.size(), expected.size());
    std::size_t i = 0;
    for (const detail::Listing::Entry& e : listing) {
        const PlainEntry got{std::string(listing.Host(e)), listing.Dos(e), e.type, e.hidden};
        ASSERT_EQ(got, expected[i]) << "entry " << i << " " << expected[i].host;
        ++i;
    }
}

}  // namespace
}  // namespace vtl::dos
