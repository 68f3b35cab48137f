#include "common/dos/dosbox_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "common/base/text.h"
#include "common/dos/packed_name.h"
#include "common/dos/short_names.h"

namespace vtl::dos {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBaseWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kNameWidth = kBaseWidth + 1 + kExtensionWidth;

// Characters DOSBox's name check lets through besides A-Z and 0-9.
constexpr std::string_view kNameSigns = "$#@()!%{}`~_-&'+^*?";
constexpr std::array<unsigned char, 5> kNameCodes = {0xA0, 0xBD, 0xE5, 0xF6, 0xFF};
// Its devices in its standard setup (AUX and PRN stand for COM1 and LPT1).
constexpr std::array<std::string_view, 9> kDevices = {"CON",  "NUL",  "AUX",      "PRN",    "COM1",
                                                      "COM2", "LPT1", "EMMXXXX0", "MSCD001"};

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
// Where a generated name's "~" stands and how wide "~" and its number are.
struct GeneratedShape {
    std::size_t tilde;
    std::size_t numberWidth;
};
GeneratedShape ShapeOf(std::string_view generated) {
    std::size_t tilde = generated.find('~');
    std::size_t numberEnd = generated.find('.', tilde);
    return {tilde, (numberEnd == std::string_view::npos ? generated.size() : numberEnd) - tilde};
}

// The part before the dot of an entry's name, as the comparison counts it.
std::size_t ComparedBase(std::string_view name) {
    return std::min(std::min(name.find('.'), name.size()), kBaseWidth);
}

int CompareWithGenerated(std::string_view name, std::string_view generated) {
    if (generated.find('~') == std::string_view::npos) return name.compare(generated);
    const auto [tilde, numberWidth] = ShapeOf(generated);
    std::size_t base = ComparedBase(name);
    std::size_t count = tilde;
    if (base > tilde + numberWidth) count = base - numberWidth;
    return ComparePrefix(name, generated, count);
}

// Positions of names kept ordered by name, those of one name in the order
// they came, in blocks: inserting moves at most one block, and the name at
// any rank is still found at once (a Fenwick tree counts the blocks), as the
// halving search over the whole list needs.
class BlockedOrder {
  public:
    std::size_t Size() const { return size_; }

    // Where the position of rank `rank` stands: its block and its place there.
    struct Place {
        std::size_t block;
        std::size_t offset;
    };
    Place Find(std::size_t rank) const {
        // The block holding `rank`: the Fenwick tree's descent over the counts.
        std::size_t block = 0;
        std::size_t before = 0;
        for (std::size_t step = topStep_; step != 0; step >>= 1) {
            if (block + step <= blocks_.size() && before + tree_[block + step - 1] <= rank) {
                block += step;
                before += tree_[block - 1];
            }
        }
        return {block, rank - before};
    }
    std::uint32_t At(std::size_t rank) const {
        Place p = Find(rank);
        return blocks_[p.block][p.offset];
    }
    std::uint32_t At(Place p) const { return blocks_[p.block][p.offset]; }
    // The place after `p`; false at the end.
    bool Advance(Place& p) const {
        if (++p.offset < blocks_[p.block].size()) return true;
        p.offset = 0;
        return ++p.block < blocks_.size();
    }

    std::size_t Blocks() const { return blocks_.size(); }
    const std::vector<std::uint32_t>& Block(std::size_t b) const { return blocks_[b]; }

    // After the last position whose name is not greater; returns the block
    // or blocks it changed (a block that grew too large is split in two).
    template <class Less>
    std::pair<std::size_t, std::size_t> Insert(std::uint32_t position, Less less) {
        if (blocks_.empty()) {
            blocks_.emplace_back();
            Recount();
        }
        // The first block whose last name is greater, else the last one.
        std::size_t low = 0;
        std::size_t high = blocks_.size() - 1;
        while (low < high) {
            std::size_t mid = (low + high) / 2;
            if (less(position, blocks_[mid].back())) {
                high = mid;
            } else {
                low = mid + 1;
            }
        }
        std::vector<std::uint32_t>& b = blocks_[low];
        b.insert(std::upper_bound(b.begin(), b.end(), position, less), position);
        ++size_;
        if (b.size() < kBlockSize) {
            for (std::size_t i = low + 1; i <= blocks_.size(); i += i & (~i + 1)) ++tree_[i - 1];
            return {low, low};
        }
        std::vector<std::uint32_t> upper(b.begin() + kBlockSize / 2, b.end());
        b.resize(kBlockSize / 2);
        blocks_.insert(blocks_.begin() + static_cast<long>(low) + 1, std::move(upper));
        Recount();
        return {low, low + 1};
    }

  private:
    static constexpr std::size_t kBlockSize = 512;

    void Recount() {
        tree_.assign(blocks_.size(), 0);
        for (std::size_t i = 1; i <= blocks_.size(); ++i) {
            tree_[i - 1] += blocks_[i - 1].size();
            std::size_t parent = i + (i & (~i + 1));
            if (parent <= blocks_.size()) tree_[parent - 1] += tree_[i - 1];
        }
        topStep_ = 1;
        while (topStep_ * 2 <= blocks_.size()) topStep_ *= 2;
    }

    std::vector<std::vector<std::uint32_t>> blocks_;
    std::vector<std::size_t> tree_;
    std::size_t topStep_ = 1;
    std::size_t size_ = 0;
};

// The generated names given so far, in DOSBox's order. A tree over the
// blocks of the order knows what the names of each run of blocks share, so
// that the walk over the names that match passes at once every run of
// blocks where every name must match.
class GeneratedNames {
  public:
    explicit GeneratedNames(const std::vector<std::string>& names) : names_(names) {}

    void Insert(std::uint32_t position) {
        const std::size_t blocksBefore = order_.Blocks();
        auto [first, last] = order_.Insert(
            position, [this](std::uint32_t a, std::uint32_t b) { return names_[a] < names_[b]; });
        if (order_.Blocks() != blocksBefore) {
            // A block split in two (or the first one came): both are
            // summarised afresh, the tree is built again over the blocks.
            blocks_.insert(blocks_.begin() + static_cast<long>(last), Summary{});
            for (std::size_t b = first; b <= last; ++b) blocks_[b] = SummaryOf(order_.Block(b));
            Build();
            return;
        }
        // One more name in one block: its summary takes it in.
        const std::vector<std::uint32_t>& block = order_.Block(first);
        Summary& leaf = blocks_[first];
        const GeneratedShape shape = ShapeOf(names_[position]);
        leaf.first = block.front();
        leaf.last = block.back();
        leaf.common = Common(leaf.first, leaf.last);
        TakeIn(leaf, position, shape);
        tree_[leaves_ + first] = leaf;
        for (std::size_t node = (leaves_ + first) / 2; node >= 1; node /= 2) {
            tree_[node] = Join(tree_[2 * node], tree_[2 * node + 1]);
        }
    }

    // The number for a generated name of `name`: one more than that of the
    // last generated name matching it from where the halving search first
    // hits one.
    int NextNumber(const std::string& name, const std::vector<int>& numbers) const {
        long low = 0;
        long high = static_cast<long>(order_.Size()) - 1;
        while (low <= high) {
            long mid = (low + high) / 2;
            int res = CompareWithGenerated(name, names_[order_.At(static_cast<std::size_t>(mid))]);
            if (res > 0) {
                low = mid + 1;
            } else if (res < 0) {
                high = mid - 1;
            } else {
                BlockedOrder::Place at = order_.Find(static_cast<std::size_t>(mid));
                int found = 0;
                bool hit = true;
                do {
                    // Blocks whose names all match are passed whole, the
                    // rest of the one the search hit included.
                    const bool look = hit || at.offset == 0;
                    hit = false;
                    const std::size_t end = look ? MatchingBlocksEnd(at.block, name) : at.block;
                    if (end > at.block) {
                        found = numbers[order_.Block(end - 1).back()];
                        at = {end - 1, order_.Block(end - 1).size() - 1};
                        continue;
                    }
                    found = numbers[order_.At(at)];
                } while (order_.Advance(at) &&
                         CompareWithGenerated(name, names_[order_.At(at)]) == 0);
                return found + 1;
            }
        }
        return 1;
    }

  private:
    // What the names of a run of blocks share: the first `common`
    // characters (of its first and last name, and so of all between), and
    // the widest the comparison with any of them can count: up to its "~",
    // or the name's base less "~" and the number.
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    struct Summary {
        std::uint32_t first = kNone;
        std::uint32_t last = kNone;
        std::size_t common = 0;
        std::size_t largestTilde = 0;
        std::size_t narrowestNumber = kBaseWidth;
        // The name with the longest part before its "~", whether every
        // other such part starts it, and the least "~" and number reach.
        std::uint32_t longestStem = kNone;
        bool nested = true;
        std::size_t nearestEnd = kBaseWidth + 1;
    };

    // `shorter`'s part before its "~" starts `longer`'s.
    bool StemStarts(std::uint32_t shorter, std::uint32_t longer) const {
        const std::size_t t = ShapeOf(names_[shorter]).tilde;
        return names_[longer].compare(0, t, names_[shorter], 0, t) == 0;
    }

    // `s` with one more name `p` of shape `shape`.
    void TakeIn(Summary& s, std::uint32_t p, const GeneratedShape& shape) const {
        s.largestTilde = std::max(s.largestTilde, shape.tilde);
        s.narrowestNumber = std::min(s.narrowestNumber, shape.numberWidth);
        s.nearestEnd = std::min(s.nearestEnd, shape.tilde + shape.numberWidth);
        if (s.longestStem == kNone) {
            s.longestStem = p;
        } else if (shape.tilde > ShapeOf(names_[s.longestStem]).tilde) {
            s.nested = s.nested && StemStarts(s.longestStem, p);
            s.longestStem = p;
        } else {
            s.nested = s.nested && StemStarts(p, s.longestStem);
        }
    }

    std::size_t Common(std::uint32_t a, std::uint32_t b) const {
        const std::string& x = names_[a];
        const std::string& y = names_[b];
        std::size_t n = 0;
        while (n < x.size() && n < y.size() && x[n] == y[n]) ++n;
        return n;
    }

    Summary Join(const Summary& a, const Summary& b) const {
        if (a.first == kNone) return b;
        if (b.first == kNone) return a;
        Summary s{a.first,
                  b.last,
                  Common(a.first, b.last),
                  std::max(a.largestTilde, b.largestTilde),
                  std::min(a.narrowestNumber, b.narrowestNumber),
                  a.longestStem,
                  a.nested && b.nested,
                  std::min(a.nearestEnd, b.nearestEnd)};
        const bool longer =
            ShapeOf(names_[b.longestStem]).tilde > ShapeOf(names_[a.longestStem]).tilde;
        if (longer) s.longestStem = b.longestStem;
        s.nested = s.nested && StemStarts(longer ? a.longestStem : b.longestStem, s.longestStem);
        return s;
    }

    Summary SummaryOf(const std::vector<std::uint32_t>& block) const {
        Summary s;
        s.first = block.front();
        s.last = block.back();
        s.common = Common(s.first, s.last);
        for (std::uint32_t p : block) TakeIn(s, p, ShapeOf(names_[p]));
        return s;
    }

    void Build() {
        leaves_ = 1;
        while (leaves_ < blocks_.size()) leaves_ *= 2;
        tree_.assign(2 * leaves_, Summary{});
        std::copy(blocks_.begin(), blocks_.end(), tree_.begin() + static_cast<long>(leaves_));
        for (std::size_t node = leaves_ - 1; node >= 1; --node) {
            tree_[node] = Join(tree_[2 * node], tree_[2 * node + 1]);
        }
    }

    // Every name of the run `s` matches `name`: no comparison counts more
    // characters than the run's names share, and `name` has those.
    bool AllMatch(const Summary& s, const std::string& name) const {
        if (s.first == kNone) return true;
        const std::size_t base = ComparedBase(name);
        // Where every comparison counts up to the name's "~" (the entry's
        // base reaches no further than "~" and the number), every name
        // matches when each part before "~" starts the longest one and
        // that one starts `name`.
        if (s.nested && base <= s.nearestEnd) {
            const std::size_t t = ShapeOf(names_[s.longestStem]).tilde;
            return t <= name.size() && name.compare(0, t, names_[s.longestStem], 0, t) == 0;
        }
        std::size_t widest = s.largestTilde;
        if (base > s.narrowestNumber) widest = std::max(widest, base - s.narrowestNumber);
        if (widest > s.common || widest > name.size()) return false;
        return name.compare(0, widest, names_[s.first], 0, widest) == 0;
    }

    // The end of the longest run of blocks from `from` on whose names all
    // match `name`, as far as the tree's summaries tell; `from` when the
    // block itself may not.
    std::size_t MatchingBlocksEnd(std::size_t from, const std::string& name) const {
        const std::size_t count = order_.Blocks();
        std::size_t node = from + leaves_;
        Summary run;
        do {
            while (node % 2 == 0) node /= 2;
            Summary joined = Join(run, tree_[node]);
            if (!AllMatch(joined, name)) {
                while (node < leaves_) {
                    node *= 2;
                    joined = Join(run, tree_[node]);
                    if (AllMatch(joined, name)) {
                        run = joined;
                        ++node;
                    }
                }
                return std::min(node - leaves_, count);
            }
            run = joined;
            ++node;
        } while ((node & (~node + 1)) != node);
        return count;
    }

    const std::vector<std::string>& names_;
    BlockedOrder order_;
    std::vector<Summary> blocks_;  // one for each block of the order
    std::size_t leaves_ = 1;
    std::vector<Summary> tree_ = std::vector<Summary>(2);
};

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// What DOSBox sees of an entry whose read gave no kind (a symbolic link,
// or a file system that tells no kinds): the kind of what it leads to, as
// a look at it says. False when that look fails.
bool LookThrough(const fs::path& directory, detail::NamedEntry& e) {
    struct stat st;
    if (stat((directory / e.host).c_str(), &st) != 0) return false;
    e.type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
    return true;
}

// The entry names of `directory` in the order the host reads them.
std::optional<std::vector<std::string>> ReadNames(const fs::path& directory) {
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir.get())) names.emplace_back(e->d_name);
    return names;
}

// Where DOSBox's search for a name lands among `count` names in its order,
// `nameAt` giving each: halving, as it looks a name up.
template <class NameAt>
std::optional<std::size_t> HalvingSearch(std::size_t count, std::string_view dosName,
                                         NameAt nameAt) {
    std::string wanted = AsciiCapitals(dosName);
    DropTrailingDot(wanted);
    long low = 0;
    long high = static_cast<long>(count) - 1;
    while (low <= high) {
        long mid = (low + high) / 2;
        int res = std::string_view(wanted).compare(nameAt(static_cast<std::size_t>(mid)));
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

}  // namespace

std::vector<std::string> DosboxNames(const std::vector<std::string>& hostNames) {
    std::vector<std::string> names(hostNames.size());
    std::vector<int> numbers(hostNames.size(), 0);
    // Every name given so far (none is longer than 12 bytes), and the
    // generated ones in order.
    std::vector<detail::PackedName> packed(hostNames.size());
    detail::PackedNameTable all(packed, hostNames.size());
    GeneratedNames generated(names);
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
            generate = all.Holds(detail::PackedName::Of(plain));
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
        packed[i] = detail::PackedName::Of(name);
        all.Insert(i);
    }
    return names;
}

std::vector<std::size_t> DosboxFolderOrder(const std::vector<std::string>& names) {
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const bool packable = std::all_of(names.begin(), names.end(), [](const std::string& n) {
        return n.size() <= detail::PackedName::kWidth;
    });
    if (!packable) {
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
        return order;
    }
    struct Keyed {
        detail::PackedName name;
        std::size_t position;
    };
    std::vector<Keyed> keyed(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) keyed[i] = {detail::PackedName::Of(names[i]), i};
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.name == b.name ? a.position < b.position : a.name < b.name;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].position;
    return order;
}

std::optional<std::size_t> DosboxReach(const std::vector<std::string>& names,
                                       std::string_view dosName) {
    return HalvingSearch(names.size(), dosName,
                         [&](std::size_t i) -> const std::string& { return names[i]; });
}

bool DosboxLists(const std::vector<std::string>& names, std::string_view dosName) {
    return DosboxReach(names, dosName).has_value();
}

DosboxOpen DosboxOpens(std::string_view dosName) {
    std::size_t dot = dosName.find('.');
    if (dot != std::string_view::npos && dosName.find('.', dot + 1) != std::string_view::npos)
        return DosboxOpen::kRefusedName;
    for (char ch : dosName) {
        unsigned char c = static_cast<unsigned char>(ch);
        bool fine = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    kNameSigns.find(ch) != std::string_view::npos ||
                    std::find(kNameCodes.begin(), kNameCodes.end(), c) != kNameCodes.end();
        if (!fine) return DosboxOpen::kRefusedName;
    }
    std::string_view base = dosName.substr(0, dot);
    if (std::find(kDevices.begin(), kDevices.end(), base) != kDevices.end())
        return DosboxOpen::kDevice;
    return DosboxOpen::kOpens;
}

bool DosboxGenerated(std::string_view hostName, std::string_view dosName) {
    std::optional<std::string> plain = detail::DosboxLookupForm(hostName);
    return !plain || hostName.find(' ') != std::string_view::npos || *plain != dosName;
}

namespace {

// Each part of `host` below `root` in turn: the host names of its folder in
// read order, DOSBox's names for them, and the part's place among them.
// False when `host` is not below `root` or a part is missing.
template <class Visit>
bool WalkDosboxPath(const fs::path& root, const fs::path& host, Visit visit) {
    auto [rootEnd, hostAt] = std::mismatch(root.begin(), root.end(), host.begin(), host.end());
    if (rootEnd != root.end()) return false;
    fs::path folder = root;
    for (; hostAt != host.end(); ++hostAt) {
        const std::string part = hostAt->native();
        if (part.empty() || part == ".") continue;
        std::optional<std::vector<std::string>> hostNames = ReadNames(folder);
        if (!hostNames) return false;
        auto at = std::find(hostNames->begin(), hostNames->end(), part);
        if (at == hostNames->end()) return false;
        const std::vector<std::string> names = DosboxNames(*hostNames);
        if (!visit(folder, *hostNames, names, static_cast<std::size_t>(at - hostNames->begin())))
            return true;
        folder /= part;
    }
    return true;
}

}  // namespace

std::optional<std::string> DosboxPath(const fs::path& root, const fs::path& host) {
    std::string path;
    bool found = WalkDosboxPath(root, host,
                                [&](const fs::path&, const std::vector<std::string>&,
                                    const std::vector<std::string>& names, std::size_t at) {
                                    path += "\\" + names[at];
                                    return true;
                                });
    if (!found) return std::nullopt;
    return path.empty() ? "\\" : path;
}

std::optional<DosboxMiss> DosboxMisses(const fs::path& root, const fs::path& host) {
    std::optional<DosboxMiss> miss;
    WalkDosboxPath(root, host,
                   [&](const fs::path& folder, const std::vector<std::string>& hostNames,
                       const std::vector<std::string>& names, std::size_t at) {
                       const std::vector<std::size_t> order = DosboxFolderOrder(names);
                       std::vector<std::string> ordered;
                       ordered.reserve(order.size());
                       for (std::size_t i : order) ordered.push_back(names[i]);
                       std::optional<std::size_t> reached = DosboxReach(ordered, names[at]);
                       if (reached && order[*reached] == at) return true;
                       miss = DosboxMiss{folder / hostNames[at], names[at], std::nullopt};
                       if (reached) miss->reached = folder / hostNames[order[*reached]];
                       return false;
                   });
    return miss;
}

namespace detail {

std::vector<NamedEntry> DosboxEntries(std::vector<NamedEntry> readOrder,
                                      const fs::path& directory) {
    std::vector<std::string> hostNames;
    hostNames.reserve(readOrder.size());
    for (const NamedEntry& e : readOrder) hostNames.push_back(e.host);
    std::vector<std::string> names = DosboxNames(hostNames);
    std::vector<NamedEntry> entries;
    std::vector<bool> seen;
    entries.reserve(readOrder.size());
    seen.reserve(readOrder.size());
    for (std::size_t i : DosboxFolderOrder(names)) {
        entries.push_back(std::move(readOrder[i]));
        NamedEntry& e = entries.back();
        e.dos = std::move(names[i]);
        seen.push_back((e.type != DT_LNK && e.type != DT_UNKNOWN) || LookThrough(directory, e));
    }
    // Each entry shows as what its name reaches, or not at all.
    std::vector<unsigned char> types(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) types[i] = entries[i].type;
    for (NamedEntry& e : entries) {
        std::optional<std::size_t> reached = DosboxReachEntry(entries, e.dos);
        if (reached && seen[*reached]) {
            e.type = types[*reached];
        } else {
            e.hidden = true;
        }
    }
    return entries;
}

std::string_view DosboxShownHost(const Listing& entries, const Listing::Entry& entry) {
    std::optional<std::size_t> reached = DosboxReachEntry(entries, entries.Dos(entry));
    return entries.Host(reached ? entries[*reached] : entry);
}

std::optional<std::string> DosboxLookupForm(std::string_view name) {
    std::string form = AsciiCapitals(name);
    DropTrailingDot(form);
    const std::size_t dot = std::min(form.find('.'), form.size());
    if (form.empty() || dot > kBaseWidth ||
        form.size() - std::min(form.size(), dot + 1) > kExtensionWidth)
        return std::nullopt;
    return form;
}

std::optional<std::size_t> DosboxReachEntry(const std::vector<NamedEntry>& entries,
                                            std::string_view dosName) {
    return HalvingSearch(entries.size(), dosName,
                         [&](std::size_t i) -> const std::string& { return entries[i].dos; });
}

std::optional<std::size_t> DosboxReachEntry(const Listing& entries, std::string_view dosName) {
    return HalvingSearch(entries.size(), dosName,
                         [&](std::size_t i) { return entries.Dos(entries[i]); });
}

}  // namespace detail

}  // namespace vtl::dos
