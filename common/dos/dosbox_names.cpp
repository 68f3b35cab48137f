#include "common/dos/dosbox_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "common/base/error_code.h"
#include "common/base/text.h"
#include "common/dos/packed_name.h"
#include "common/dos/short_names.h"

namespace vtl::dos {
namespace fs = std::filesystem;

namespace {

using detail::Listing;
using detail::PackedName;

constexpr std::size_t kBaseWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kNameWidth = kBaseWidth + 1 + kExtensionWidth;

// Characters DOSBox's name check lets through besides A-Z and 0-9.
constexpr std::string_view kNameSigns = "$#@()!%{}`~_-&'+^*?";
constexpr std::array<unsigned char, 5> kNameCodes = {0xA0, 0xBD, 0xE5, 0xF6, 0xFF};
// Its devices in its standard setup (AUX and PRN stand for COM1 and LPT1).
constexpr std::array<std::string_view, 9> kDevices = {"CON",  "NUL",  "AUX",      "PRN",    "COM1",
                                                      "COM2", "LPT1", "EMMXXXX0", "MSCD001"};

// Whether a name loses its trailing dot: "FOO." is FOO; "." and ".." stay.
bool DropsDot(std::string_view name) {
    return name.size() >= 2 && name.back() == '.' && name != "..";
}

void DropTrailingDot(std::string& name) {
    if (DropsDot(name)) name.pop_back();
}

// --- packed names byte by byte ------------------------------------------
// A packed name's first word holds its first 8 bytes, the first on top;
// every comparison the numbering makes counts at most 8 characters.

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;

// Where byte `c` first stands among the 8 bytes of `word` from byte `from`
// on, or 8.
std::size_t FirstByte(std::uint64_t word, unsigned char c, std::size_t from) {
    if (from >= 8) return 8;
    const std::uint64_t x = word ^ (kOnes * c);
    // The top bit of each byte that equals `c`, with no carry between bytes.
    std::uint64_t equal = ~(((x & kLowBits) + kLowBits) | x | kLowBits);
    equal &= ~std::uint64_t{0} >> (8 * from);
    return equal == 0 ? 8 : static_cast<std::size_t>(__builtin_clzll(equal)) / 8;
}

std::size_t LengthOf(const PackedName& p) {
    const std::size_t head = FirstByte(p.high, 0, 0);
    return head < 8 ? head : 8 + FirstByte(p.low, 0, 0);
}

unsigned char ByteAt(const PackedName& p, std::size_t i) {
    const std::uint64_t word = i < 8 ? p.high : p.low;
    return static_cast<unsigned char>(word >> (56 - 8 * (i % 8)));
}

// The first `n` (at most 8) bytes of a first word, the rest zero.
[[gnu::always_inline]] inline std::uint64_t Head(std::uint64_t word, std::size_t n) {
    return n == 0 ? 0 : word & ~std::uint64_t{0} << (64 - 8 * n);
}

// Head(word, n) is word & kHeadMasks[n].
constexpr std::array<std::uint64_t, 9> kHeadMasks = {0,
                                                     0xFF00000000000000ull,
                                                     0xFFFF000000000000ull,
                                                     0xFFFFFF0000000000ull,
                                                     0xFFFFFFFF00000000ull,
                                                     0xFFFFFFFFFF000000ull,
                                                     0xFFFFFFFFFFFF0000ull,
                                                     0xFFFFFFFFFFFFFF00ull,
                                                     ~std::uint64_t{0}};

// How many of their first 8 characters two names share from their start,
// given their first words.
std::size_t CommonLength(std::uint64_t a, std::uint64_t b) {
    if (std::uint64_t d = a ^ b; d != 0) return static_cast<std::size_t>(__builtin_clzll(d)) / 8;
    return std::min<std::size_t>(FirstByte(a, 0, 0), 8);
}

// Where a generated name's "~" stands (its first one) and how wide "~" and
// what follows it up to the dot are.
struct GeneratedShape {
    std::size_t tilde;
    std::size_t numberWidth;
};
GeneratedShape ShapeOf(const PackedName& generated) {
    const std::size_t tilde = FirstByte(generated.high, '~', 0);
    std::size_t end = FirstByte(generated.high, '.', tilde + 1);
    if (end == 8) {
        const std::size_t dot = FirstByte(generated.low, '.', 0);
        end = dot < 8 ? 8 + dot : LengthOf(generated);
    }
    return {tilde, end - tilde};
}

// The number a generated name was given: the digits before its dot.
int NumberOf(const PackedName& generated) {
    const GeneratedShape shape = ShapeOf(generated);
    std::size_t from = shape.tilde + shape.numberWidth;
    while (from > 0 && ByteAt(generated, from - 1) >= '0' && ByteAt(generated, from - 1) <= '9')
        --from;
    int number = 0;
    for (std::size_t i = from; i < shape.tilde + shape.numberWidth; ++i)
        number = number * 10 + (ByteAt(generated, i) - '0');
    return number;
}

// An entry's name as the numbering compares it with generated names: its
// first 8 bytes, its part before the dot (at most 8 counted) and its length.
struct Wanted {
    std::uint64_t head;
    std::size_t base;
    std::size_t size;
};

// A generated name as the numbering keeps it in order: the name itself
// (its first word, and the top half of the second, all a packed name
// holds there) with its shape, all that comparisons with it read.
struct GeneratedKey {
    std::uint64_t head;
    std::uint32_t tail;
    std::uint8_t tilde;
    std::uint8_t numberWidth;

    PackedName Name() const { return {head, std::uint64_t{tail} << 32}; }
};

// Whether `name` starts like generated name `generated`: the characters
// before its "~", or more when `name`'s part before the dot is longer than
// that "~" and its number leave room for.
[[gnu::always_inline]] inline int CompareWithGenerated(const Wanted& name,
                                                       const GeneratedKey& generated) {
    std::size_t count = generated.tilde;
    if (name.base > generated.tilde + generated.numberWidth)
        count = name.base - generated.numberWidth;
    const std::uint64_t a = Head(name.head, count);
    const std::uint64_t b = Head(generated.head, count);
    return a < b ? -1 : a > b ? 1 : 0;
}

// Keys of names kept ordered by name, those of one name in the order they
// came, in blocks: inserting moves at most one block, and the name at any
// rank is still found at once, as the halving search over the whole list
// needs: the blocks stand in groups of 64, and the first rank of each group
// and of each block within its group are counted, not searched, so that
// finding a rank's block waits on no comparison before it.
class BlockedOrder {
  public:
    std::size_t Size() const { return size_; }

    // Where the position of rank `rank` stands: its block and its place there.
    struct Place {
        std::size_t block;
        std::size_t offset;
    };
    Place Find(std::size_t rank) const {
        // The groups that start at or before `rank`, then the blocks of its
        // group that do (the unused ones start after every rank).
        const std::size_t groups =
            CountUpTo(groupStarts_.data(), groupStarts_.size(), static_cast<std::int32_t>(rank));
        const std::size_t group = groups - 1;
        const std::size_t within = rank - static_cast<std::size_t>(groupStarts_[group]);
        const std::int16_t* starts = &blockStarts_[group * kGroup];
        const std::size_t blocks = CountUpTo(starts, kGroup, static_cast<std::int16_t>(within));
        return {group * kGroup + blocks - 1, within - static_cast<std::size_t>(starts[blocks - 1])};
    }

    // Find(rank), looked for first in block `near` and the blocks next to
    // it: where the same rank was found before, the order has moved little.
    Place FindNear(std::size_t rank, std::size_t near) const {
        std::size_t b = std::min(near, blocks_.size() - 1);
        for (int step = 0; step < 4; ++step) {
            const std::size_t first = FirstOf(b);
            if (rank < first) {
                --b;
            } else if (rank - first >= blocks_[b].size()) {
                ++b;
            } else {
                return {b, rank - first};
            }
        }
        return Find(rank);
    }

    std::size_t Blocks() const { return blocks_.size(); }
    const std::vector<GeneratedKey>& Block(std::size_t b) const { return blocks_[b]; }

    // After the last position whose name is not greater; returns the block
    // or blocks it changed. A name that falls between two blocks goes to
    // the end of the first; a block that grew too large is split in two,
    // and one that grew at its end keeps its names while the next block
    // starts with the new one, so that a run of names that come in order
    // fills whole blocks and stays apart from the names around it.
    // The place is looked for first at `near` and a few places after it.
    template <class Less>
    std::pair<std::size_t, std::size_t> Insert(const GeneratedKey& key, Less less, Place near) {
        if (blocks_.empty()) {
            blocks_.emplace_back();
            fronts_.push_back(key);
            Recount();
        }
        std::size_t low = 0;
        std::vector<GeneratedKey>::iterator at;
        if (!PlaceNear(key, less, near, low, at)) {
            // The last block whose first name is not greater, else the first.
            std::size_t high = blocks_.size() - 1;
            while (low < high) {
                std::size_t mid = (low + high + 1) / 2;
                if (less(key, fronts_[mid])) {
                    high = mid - 1;
                } else {
                    low = mid;
                }
            }
            at = std::upper_bound(blocks_[low].begin(), blocks_[low].end(), key, less);
        }
        std::vector<GeneratedKey>& b = blocks_[low];
        ++size_;
        if (b.size() + 1 == kBlockSize && at == b.end()) {
            blocks_.insert(blocks_.begin() + static_cast<long>(low) + 1,
                           std::vector<GeneratedKey>(1, key));
            fronts_.insert(fronts_.begin() + static_cast<long>(low) + 1, key);
            Recount();
            return {low + 1, low + 1};
        }
        const auto offset = static_cast<std::size_t>(at - b.begin());
        b.insert(at, key);
        fronts_[low] = b.front();
        if (b.size() < kBlockSize) {
            // The blocks after it in its group, and the groups after it,
            // start one rank later.
            const std::size_t group = low / kGroup;
            const std::size_t groupEnd = std::min(blocks_.size(), (group + 1) * kGroup);
            for (std::size_t i = low + 1; i < groupEnd; ++i) ++blockStarts_[i];
            const std::size_t groups = (blocks_.size() + kGroup - 1) / kGroup;
            for (std::size_t g = group + 1; g < groups; ++g) ++groupStarts_[g];
            return {low, low};
        }
        // A name that came just before the last few of its block takes the
        // block's end, the few that follow it a block of their own, while
        // the blocks hold 64 names on average or more.
        std::size_t cut = kBlockSize / 2;
        if (offset >= kBlockSize - kBlockSize / 8 && blocks_.size() * 64 < size_) cut = offset + 1;
        std::vector<GeneratedKey> upper(b.begin() + static_cast<long>(cut), b.end());
        b.resize(cut);
        fronts_.insert(fronts_.begin() + static_cast<long>(low) + 1, upper.front());
        blocks_.insert(blocks_.begin() + static_cast<long>(low) + 1, std::move(upper));
        Recount();
        return {low, low + 1};
    }

  private:
    static constexpr std::size_t kBlockSize = 512;

    // Whether `key`'s place, as Insert's search finds it, is at `near` or
    // a few places after it: its block and where in it, when it is.
    template <class Less>
    bool PlaceNear(const GeneratedKey& key, Less less, Place near, std::size_t& block,
                   std::vector<GeneratedKey>::iterator& at) {
        if (near.block >= blocks_.size()) return false;
        std::vector<GeneratedKey>& b = blocks_[near.block];
        std::size_t offset = std::min(near.offset, b.size());
        if (offset > 0 && less(key, b[offset - 1])) return false;
        for (int step = 0; offset < b.size() && !less(key, b[offset]); ++offset) {
            if (++step > 8) return false;
        }
        // A name before a block's first goes to the end of the block before.
        if (offset == 0 && near.block > 0) return false;
        if (offset == b.size() && near.block + 1 < blocks_.size() &&
            !less(key, fronts_[near.block + 1]))
            return false;
        block = near.block;
        at = b.begin() + static_cast<long>(offset);
        return true;
    }

    // The first rank of block `b`.
    std::size_t FirstOf(std::size_t b) const {
        return static_cast<std::size_t>(groupStarts_[b / kGroup]) +
               static_cast<std::size_t>(blockStarts_[b]);
    }

    static constexpr std::size_t kGroup = 64;

    // How many of the `count` values at `values` (a whole number of 16 bytes) are at
    // most `limit`, counted 16 bytes at a time.
    template <class Value>
    static std::size_t CountUpTo(const Value* values, std::size_t count, Value limit) {
        using Lanes [[gnu::vector_size(16)]] = Value;
        constexpr std::size_t kLanes = 16 / sizeof(Value);
        Lanes wanted;
        for (std::size_t l = 0; l < kLanes; ++l) wanted[l] = limit;
        Lanes below{};
        for (std::size_t i = 0; i < count; i += kLanes) {
            Lanes v;
            std::memcpy(&v, values + i, sizeof v);
            below += v <= wanted;  // each lane that is: -1
        }
        std::size_t n = 0;
        for (std::size_t l = 0; l < kLanes; ++l) n -= static_cast<std::size_t>(below[l]);
        return n;
    }

    void Recount() {
        const std::size_t groups = (blocks_.size() + kGroup - 1) / kGroup;
        groupStarts_.assign((groups + kGroup - 1) / kGroup * kGroup, kNoRank);
        blockStarts_.assign(groups * kGroup, kNoOffset);
        std::size_t rank = 0;
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            if (b % kGroup == 0) groupStarts_[b / kGroup] = static_cast<std::int32_t>(rank);
            blockStarts_[b] = static_cast<std::int16_t>(
                rank - static_cast<std::size_t>(groupStarts_[b / kGroup]));
            rank += blocks_[b].size();
        }
    }

    // Where an unused group or block starts: after every rank.
    static constexpr std::int32_t kNoRank = 0x7FFFFFFF;
    static constexpr std::int16_t kNoOffset = 0x7FFF;
    static_assert(kGroup * (kBlockSize - 1) < kNoOffset);  // a block holds fewer than kBlockSize

    std::vector<std::vector<GeneratedKey>> blocks_;
    // The first key of each block, side by side for the search of a place.
    std::vector<GeneratedKey> fronts_;
    // The first rank of each group, and of each block within its group.
    std::vector<std::int32_t> groupStarts_;
    std::vector<std::int16_t> blockStarts_;
    std::size_t size_ = 0;
};

// The generated names given so far, in DOSBox's order, as keys that hold
// each name and its shape. A tree over the blocks
// of the order knows what the names of each run of blocks share, so that
// the walk over the names that match passes at once every run of blocks
// where every name must match.
class GeneratedNames {
  public:
    void Insert(const PackedName& name) {
        const std::size_t blocksBefore = order_.Blocks();
        const GeneratedShape shape = ShapeOf(name);
        const GeneratedKey key{name.high, static_cast<std::uint32_t>(name.low >> 32),
                               static_cast<std::uint8_t>(shape.tilde),
                               static_cast<std::uint8_t>(shape.numberWidth)};
        const BlockedOrder::Place near = next_;
        next_.block = kNowhere;
        auto [first, last] = order_.Insert(
            key, [](const GeneratedKey& a, const GeneratedKey& b) { return a.Name() < b.Name(); },
            near);
        if (order_.Blocks() != blocksBefore) {
            // A block split in two, or a new one started: the blocks that
            // changed are summarised afresh, the tree built again from the
            // first of them on.
            blocks_.insert(blocks_.begin() + static_cast<long>(last), Summary{});
            for (std::size_t b = first; b <= last; ++b) blocks_[b] = SummaryOf(order_.Block(b));
            Build(first);
            return;
        }
        // One more name in one block: its summary takes it in.
        const std::vector<GeneratedKey>& block = order_.Block(first);
        Summary& leaf = blocks_[first];
        leaf.first = block.front().head;
        leaf.last = block.back().head;
        leaf.common = static_cast<std::uint8_t>(CommonLength(leaf.first, leaf.last));
        TakeIn(leaf, key);
        // The summaries above it change only as far as it changed them.
        if (tree_[leaves_ + first] == leaf) return;
        tree_[leaves_ + first] = leaf;
        for (std::size_t node = (leaves_ + first) / 2; node >= 1; node /= 2) {
            const Summary joined = Join(tree_[2 * node], tree_[2 * node + 1]);
            if (tree_[node] == joined) break;
            tree_[node] = joined;
        }
    }

    // Whether a generated name is `name`.
    bool Holds(const PackedName& name) const {
        if (order_.Size() == 0) return false;
        std::size_t low = 0;
        std::size_t high = order_.Blocks() - 1;
        while (low < high) {
            const std::size_t mid = (low + high) / 2;
            if (order_.Block(mid).back().Name() < name) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        const std::vector<GeneratedKey>& block = order_.Block(low);
        auto at = std::lower_bound(
            block.begin(), block.end(), name,
            [](const GeneratedKey& k, const PackedName& n) { return k.Name() < n; });
        return at != block.end() && at->Name() == name;
    }

    // The number for a generated name of `name`: one more than that of the
    // last generated name matching it from where the halving search first
    // hits one. It keeps where the name will likely stand (for Insert) and
    // the blocks its steps found (for the next name).
    int NextNumber(const Wanted& name) {
        if (order_.Size() == 0) return 1;
        // When every name matches, the search hits the first it looks at
        // and the walk goes on to the last name of all.
        if (AllMatch(tree_[1], name)) {
            next_ = {order_.Blocks() - 1, order_.Block(order_.Blocks() - 1).size()};
            return NumberOf(order_.Block(order_.Blocks() - 1).back().Name()) + 1;
        }
        long low = 0;
        long high = static_cast<long>(order_.Size()) - 1;
        // The block the last rank looked at stands in, and its first rank.
        BlockedOrder::Place seen{0, 0};
        std::size_t seenFirst = 0;
        std::size_t seenEnd = 0;
        // Where the search stands in the tree of its steps, its root 1: a
        // step's rank moves little from one name to the next, so the block
        // it was found in last time is looked at first.
        std::size_t step = 1;
        while (low <= high) {
            long mid = (low + high) / 2;
            const auto rank = static_cast<std::size_t>(mid);
            if (rank < seenFirst || rank >= seenEnd) {
                if (order_.Blocks() == 1) {
                    seen = {0, rank};
                } else if (step < kSteps) {
                    // Kept from the first search over more than one block.
                    if (stepBlocks_.empty()) stepBlocks_.resize(kSteps);
                    seen = order_.FindNear(rank, stepBlocks_[step]);
                    stepBlocks_[step] = static_cast<std::uint32_t>(seen.block);
                } else {
                    seen = order_.Find(rank);
                }
                seenFirst = rank - seen.offset;
                seenEnd = seenFirst + order_.Block(seen.block).size();
            }
            const GeneratedKey* keys = order_.Block(seen.block).data();
            // The two ranks the search may look at next, asked for now.
            const auto left = static_cast<std::size_t>((low + mid - 1) / 2);
            const auto right = static_cast<std::size_t>((mid + 1 + high) / 2);
            if (mid > low && left >= seenFirst) __builtin_prefetch(keys + (left - seenFirst));
            if (mid < high && right < seenEnd) __builtin_prefetch(keys + (right - seenFirst));
            // Where `name` stands before the block's first name (after its
            // last) and shares with it fewer characters than a comparison
            // with any name of the block counts, it stands before (after)
            // every one of them: the name looked at is not read.
            const Summary& around = blocks_[seen.block];
            const std::size_t least = std::max<std::size_t>(
                around.smallestTilde,
                name.base > around.widestNumber ? name.base - around.widestNumber : 0);
            int res;
            if (name.head < around.first && CommonLength(name.head, around.first) < least) {
                res = -1;
            } else if (name.head > around.last && CommonLength(name.head, around.last) < least) {
                res = 1;
            } else {
                res = CompareWithGenerated(name, keys[rank - seenFirst]);
            }
            step = 2 * step + (res > 0 ? 1 : 0);
            if (__builtin_expect(res != 0, 1)) {
                // Either way, chosen with no guess at the way.
                const bool greater = res > 0;
                low = greater ? mid + 1 : low;
                high = greater ? high : mid - 1;
            } else {
                const BlockedOrder::Place last = LastMatching(seen.block, rank - seenFirst, name);
                // The new name, numbered one more, goes in just after it.
                next_ = {last.block, last.offset + 1};
                return NumberOf(order_.Block(last.block)[last.offset].Name()) + 1;
            }
        }
        // A name numbered 1 goes in about where the search ended.
        if (static_cast<std::size_t>(low) >= seenFirst && static_cast<std::size_t>(low) <= seenEnd)
            next_ = {seen.block, static_cast<std::size_t>(low) - seenFirst};
        return 1;
    }

  private:
    // Where the name numbered last is likely to stand in the order.
    static constexpr std::size_t kNowhere = ~std::size_t{0};
    BlockedOrder::Place next_{kNowhere, 0};

    // The steps of the search whose last block is kept (the first 11 levels).
    static constexpr std::size_t kSteps = 2048;
    std::vector<std::uint32_t> stepBlocks_;

    // The last name of the walk from the one at `offset` of `block`, which
    // matches `name`, on while the names still match. Blocks whose names
    // all match are passed whole, the rest of the one the walk starts in
    // included; within a block the walk reads the keys one after another.
    BlockedOrder::Place LastMatching(std::size_t block, std::size_t offset,
                                     const Wanted& name) const {
        for (;;) {
            if (AllMatch(blocks_[block], name)) {
                if (const std::size_t end = MatchingBlocksEnd(block, name); end > block) {
                    block = end - 1;
                    offset = order_.Block(block).size() - 1;
                }
            }
            const std::vector<GeneratedKey>& keys = order_.Block(block);
            const std::size_t size = keys.size();
            std::size_t next = offset + 1;
            while (next < size && Matches(name, keys[next])) ++next;
            if (next < size || block + 1 == order_.Blocks() ||
                !Matches(name, order_.Block(block + 1).front()))
                return {block, next - 1};
            ++block;
            offset = 0;
        }
    }

    // CompareWithGenerated(name, generated) == 0, with no branch.
    [[gnu::always_inline]] static bool Matches(const Wanted& name, const GeneratedKey& generated) {
        const std::size_t wide =
            name.base > generated.numberWidth ? name.base - generated.numberWidth : 0;
        const std::size_t count = std::max<std::size_t>(generated.tilde, wide);
        return ((name.head ^ generated.head) & kHeadMasks[count]) == 0;
    }

    // What the names of a run of blocks share: the first `common`
    // characters (of its first and last name, and so of all between), and
    // the widest the comparison with any of them can count: up to its "~",
    // or the name's base less "~" and the number. It holds the names it
    // needs, so that joining runs reads nothing else.
    struct Summary {
        std::uint64_t first = 0;  // of the first and the last name, their first words
        std::uint64_t last = 0;
        // The first word of the name with the longest part before its "~"
        // (and where that "~" stands), whether every other such part starts
        // it, and the least "~" and number reach.
        std::uint64_t longestStem = 0;
        bool empty = true;
        std::uint8_t common = 0;
        std::uint8_t largestTilde = 0;
        std::uint8_t narrowestNumber = kBaseWidth;
        std::uint8_t longestTilde = 0;
        bool nested = true;
        std::uint8_t nearestEnd = kBaseWidth + 1;
        // The least "~" and the widest number, for the least any comparison
        // with one of the names counts.
        std::uint8_t smallestTilde = kBaseWidth;
        std::uint8_t widestNumber = 0;

        bool operator==(const Summary&) const = default;
    };

    // The first `tilde` characters of `shorter` start `longer` (first words).
    static bool StemStarts(std::uint64_t shorter, std::size_t tilde, std::uint64_t longer) {
        return Head(longer, tilde) == Head(shorter, tilde);
    }

    // `s` with one more name.
    static void TakeIn(Summary& s, const GeneratedKey& key) {
        const std::uint8_t tilde = key.tilde;
        s.largestTilde = std::max(s.largestTilde, tilde);
        s.smallestTilde = std::min(s.smallestTilde, tilde);
        s.narrowestNumber = std::min(s.narrowestNumber, key.numberWidth);
        s.widestNumber = std::max(s.widestNumber, key.numberWidth);
        s.nearestEnd = std::min(s.nearestEnd, static_cast<std::uint8_t>(tilde + key.numberWidth));
        if (s.empty) {
            s.empty = false;
            s.longestStem = key.head;
            s.longestTilde = tilde;
        } else if (tilde > s.longestTilde) {
            s.nested = s.nested && StemStarts(s.longestStem, s.longestTilde, key.head);
            s.longestStem = key.head;
            s.longestTilde = tilde;
        } else {
            s.nested = s.nested && StemStarts(key.head, tilde, s.longestStem);
        }
    }

    static Summary Join(const Summary& a, const Summary& b) {
        if (a.empty) return b;
        if (b.empty) return a;
        Summary s{.first = a.first,
                  .last = b.last,
                  .longestStem = a.longestStem,
                  .empty = false,
                  .common = static_cast<std::uint8_t>(CommonLength(a.first, b.last)),
                  .largestTilde = std::max(a.largestTilde, b.largestTilde),
                  .narrowestNumber = std::min(a.narrowestNumber, b.narrowestNumber),
                  .longestTilde = a.longestTilde,
                  .nested = a.nested && b.nested,
                  .nearestEnd = std::min(a.nearestEnd, b.nearestEnd),
                  .smallestTilde = std::min(a.smallestTilde, b.smallestTilde),
                  .widestNumber = std::max(a.widestNumber, b.widestNumber)};
        const bool longer = b.longestTilde > a.longestTilde;
        if (longer) {
            s.longestStem = b.longestStem;
            s.longestTilde = b.longestTilde;
        }
        const Summary& shorter = longer ? a : b;
        s.nested = s.nested && StemStarts(shorter.longestStem, shorter.longestTilde, s.longestStem);
        return s;
    }

    Summary SummaryOf(const std::vector<GeneratedKey>& block) const {
        Summary s;
        for (const GeneratedKey& key : block) TakeIn(s, key);
        s.first = block.front().head;
        s.last = block.back().head;
        s.common = static_cast<std::uint8_t>(CommonLength(s.first, s.last));
        return s;
    }

    // The tree over the blocks' summaries, built again from block `from`
    // on (all of it when it needs more leaves).
    void Build(std::size_t from) {
        std::size_t leaves = 1;
        while (leaves < blocks_.size()) leaves *= 2;
        if (leaves != leaves_) {
            leaves_ = leaves;
            tree_.assign(2 * leaves_, Summary{});
            from = 0;
        }
        std::copy(blocks_.begin() + static_cast<long>(from), blocks_.end(),
                  tree_.begin() + static_cast<long>(leaves_ + from));
        for (std::size_t lo = (leaves_ + from) / 2, hi = (leaves_ + blocks_.size() - 1) / 2;
             lo >= 1; lo /= 2, hi /= 2) {
            for (std::size_t node = lo; node <= hi; ++node) {
                tree_[node] = Join(tree_[2 * node], tree_[2 * node + 1]);
            }
        }
    }

    // Every name of the run `s` matches `name`: no comparison counts more
    // characters than the run's names share, and `name` has those.
    static bool AllMatch(const Summary& s, const Wanted& name) {
        if (s.empty) return true;
        // Where every comparison counts up to the name's "~" (the entry's
        // base reaches no further than "~" and the number), every name
        // matches when each part before "~" starts the longest one and
        // that one starts `name`.
        if (s.nested && name.base <= s.nearestEnd) {
            const std::size_t t = s.longestTilde;
            return t <= name.size && Head(name.head, t) == Head(s.longestStem, t);
        }
        std::size_t widest = s.largestTilde;
        if (name.base > s.narrowestNumber) widest = std::max(widest, name.base - s.narrowestNumber);
        if (widest > s.common || widest > name.size) return false;
        return Head(name.head, widest) == Head(s.first, widest);
    }

    // The end of the longest run of blocks from `from` on whose names all
    // match `name`, as far as the tree's summaries tell; `from` when the
    // block itself may not.
    std::size_t MatchingBlocksEnd(std::size_t from, const Wanted& name) const {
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

    BlockedOrder order_;
    std::vector<Summary> blocks_;  // one for each block of the order
    std::size_t leaves_ = 1;
    std::vector<Summary> tree_ = std::vector<Summary>(2);
};

// Whether a packed name holds a "~", as every generated name does.
bool HasTilde(const PackedName& name) {
    return FirstByte(name.high, '~', 0) < 8 || FirstByte(name.low, '~', 0) < 8;
}

// The names kept as they stand that hold a "~": only those can equal a
// generated name, so only those are looked for as the entries are named.
// An open table of the names themselves (no name is empty), grown twice
// over when three quarters full.
class KeptNames {
  public:
    bool Holds(const PackedName& name) const {
        if (held_ == 0) return false;
        for (std::size_t at = name.Hash() & mask_;; at = (at + 1) & mask_) {
            if (slots_[at] == name) return true;
            if (slots_[at].Empty()) return false;
        }
    }
    // Takes in `name`, not held yet.
    void Hold(const PackedName& name) {
        if ((held_ + 1) * 4 > slots_.size() * 3) Grow();
        Place(name);
        ++held_;
    }

  private:
    void Place(const PackedName& name) {
        std::size_t at = name.Hash() & mask_;
        while (!slots_[at].Empty()) at = (at + 1) & mask_;
        slots_[at] = name;
    }
    void Grow() {
        std::vector<PackedName> old(std::max<std::size_t>(16, 2 * slots_.size()));
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (const PackedName& name : old) {
            if (!name.Empty()) Place(name);
        }
    }

    std::vector<PackedName> slots_;
    std::size_t mask_ = 0;
    std::size_t held_ = 0;
};

// Names a folder's entries one by one in the order the host read them, each
// knowing only the names given before it, as DOSBox does: an entry keeps
// its name as it stands unless an entry before it holds that name, kept or
// generated. A generated name holds a "~", so a name without one is held
// before only by an entry that keeps the same name: those twins are found
// afterwards, side by side in the sort by name (MarkRepeated), and only the
// names with a "~" are looked for as they come.
class DosboxNumbering {
  public:
    explicit DosboxNumbering(Listing& entries) : entries_(entries) {}

    // Names entry `i` (of those the listing holds, or the last added to it)
    // knowing the names of the entries before it, as if no two names
    // without a "~" were the same; `again`: an entry marked kRepeated is
    // given a generated name.
    void Name(std::uint32_t i, bool again = false) {
        Listing::Entry& e = entries_.At(i);
        const WorkName w = Work(i);
        if (!w.generate && !(again && e.naming == kRepeated)) {
            // At most 8 characters, a dot and 3: the name packs.
            std::string_view plain = work_;
            if (DropsDot(plain)) plain.remove_suffix(1);
            const PackedName name = PackedName::Of(plain);
            if (!HasTilde(name)) {
                e.dos = name;
                return;
            }
            if (!kept_.Holds(name) && !generated_.Holds(name)) {
                kept_.Hold(name);
                e.dos = name;
                return;
            }
        }
        Generate(i, w);
    }
    void NameAll(bool again) {
        for (std::uint32_t i = 0; i < entries_.size(); ++i) Name(i, again);
    }

    // The mark of an entry whose name without a "~" an entry before it
    // keeps: it must be given a generated name.
    static constexpr std::uint8_t kRepeated = 1;

  private:
    // An entry's host name as the numbering works on it (in work_): in
    // capitals, blanks taken out, and leading dots too when more than 3
    // characters follow its first dot; where that dot stands, the part
    // before it, and whether the name must be generated.
    struct WorkName {
        std::size_t dot;
        std::size_t base;
        bool generate;
    };
    WorkName Work(std::uint32_t i) {
        const std::string_view host = entries_.Host(entries_[i]);
        work_.resize(host.size());
        char* out = work_.data();
        bool generate = false;
        for (char c : host) {
            if (c == ' ') {
                generate = true;
            } else {
                *out++ = AsciiCapital(c);
            }
        }
        work_.resize(static_cast<std::size_t>(out - work_.data()));
        std::size_t dot = work_.find('.');
        if (dot != std::string::npos && work_.size() - dot > kExtensionWidth + 1) {
            work_.erase(0, work_.find_first_not_of('.'));
            generate = true;
            dot = work_.find('.');
        }
        const std::size_t base = dot == std::string::npos ? work_.size() : dot;
        return {dot, base, generate || base > kBaseWidth};
    }

    // Gives entry `i` a generated name made of its work name `w`.
    void Generate(std::uint32_t i, const WorkName& w) {
        const std::string_view work = work_;
        const Wanted wanted{PackedName::Of(work.substr(0, kBaseWidth)).high,
                            std::min(w.base, kBaseWidth), work.size()};
        char digits[16];
        const std::size_t digitCount = static_cast<std::size_t>(
            std::to_chars(digits, digits + sizeof digits, generated_.NextNumber(wanted)).ptr -
            digits);
        const std::size_t numberWidth = 1 + digitCount;
        const std::size_t keep = w.base + numberWidth > kBaseWidth
                                     ? kBaseWidth - std::min(kBaseWidth, numberWidth)
                                     : w.base;
        char name[kBaseWidth + 16 + kExtensionWidth + 1];
        std::size_t size = keep;
        std::memcpy(name, work.data(), keep);
        name[size++] = '~';
        std::memcpy(name + size, digits, digitCount);
        size += digitCount;
        if (w.dot != std::string::npos) {
            const std::string_view extension = work.substr(work.rfind('.'), kExtensionWidth + 1);
            std::memcpy(name + size, extension.data(), extension.size());
            size = std::min(size + extension.size(), kNameWidth);
        }
        if (DropsDot(std::string_view(name, size))) --size;
        entries_.At(i).dos = PackedName::Of(std::string_view(name, size));
        generated_.Insert(entries_[i].dos);
    }

    Listing& entries_;
    // The names kept as they stand that hold a "~", and the generated ones
    // in order.
    KeptNames kept_;
    GeneratedNames generated_;
    std::string work_;
};

// What DOSBox sees of an entry whose read gave no kind (a symbolic link,
// or a file system that tells no kinds): the kind of what it leads to, as
// a look at it says. False when that look fails.
bool LookThrough(const fs::path& directory, const Listing& entries, Listing::Entry& e) {
    struct stat st;
    if (stat((directory / entries.Host(e)).c_str(), &st) != 0) return false;
    e.type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
    return true;
}

// Whether DOSBox could look at an entry (after LookThrough).
bool Seen(const Listing::Entry& e) {
    return e.type != DT_LNK && e.type != DT_UNKNOWN;
}

// Where DOSBox's search for a name lands among `count` names in its order,
// `compareAt(i)` telling how the name wanted compares with the i-th:
// halving, as it looks a name up.
template <class CompareAt>
std::optional<std::size_t> HalvingSearch(std::size_t count, CompareAt compareAt) {
    long low = 0;
    long high = static_cast<long>(count) - 1;
    while (low <= high) {
        long mid = (low + high) / 2;
        int res = compareAt(static_cast<std::size_t>(mid));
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

std::optional<std::size_t> HalvingSearch(const Listing& entries, const PackedName& wanted) {
    return HalvingSearch(entries.size(), [&](std::size_t i) {
        const PackedName& name = entries[i].dos;
        return wanted < name ? -1 : name < wanted ? 1 : 0;
    });
}

// Whether a name is looked up without its trailing dot ("GY." as GY), so
// that it reaches an entry of another name.
bool LooksUpShorter(const PackedName& name) {
    const std::size_t size = LengthOf(name);
    return size >= 2 && ByteAt(name, size - 1) == '.' && !(size == 2 && ByteAt(name, 0) == '.');
}

// The entry DOSBox reaches under the name of entry `i` of a listing in its
// order: the entry itself when no other holds its name, else the one the
// halving search hits; for a name ending in a dot, the one holding it
// without that dot, if any.
std::optional<std::size_t> ReachOf(const Listing& entries, std::size_t i) {
    const PackedName& name = entries[i].dos;
    const std::size_t size = LengthOf(name);
    if (LooksUpShorter(name)) {
        PackedName shorter = name;
        std::uint64_t& word = size - 1 < 8 ? shorter.high : shorter.low;
        word &= ~(std::uint64_t{0xFF} << (56 - 8 * ((size - 1) % 8)));
        return HalvingSearch(entries, shorter);
    }
    const bool shared = (i > 0 && entries[i - 1].dos == name) ||
                        (i + 1 < entries.size() && entries[i + 1].dos == name);
    if (!shared) return i;
    return HalvingSearch(entries, name);
}

// In a listing in order by name, marks kRepeated each entry whose name
// without a "~" the entry before it holds too, the others 0; tells whether
// any was marked. A folder of distinct names is only read.
bool MarkRepeated(Listing& entries) {
    const auto repeated = [&](std::size_t i) {
        return entries[i - 1].dos == entries[i].dos && !HasTilde(entries[i].dos);
    };
    std::size_t first = 1;
    while (first < entries.size() && !repeated(first)) ++first;
    if (first >= entries.size()) return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries.At(i).naming = i >= first && repeated(i) ? DosboxNumbering::kRepeated : 0;
    }
    return true;
}

// Puts a folder's entries, each named once in read order as if no two
// names without a "~" were the same, in order by name, those of one name in
// read order, as DOSBox names them: the sort shows whether two such names
// are the same. When some are, the later ones of each such name are given
// generated names, and the numbering of every entry after the first of them
// may change: the folder is named again from the start.
void PutNamedInNameOrder(Listing& entries) {
    detail::SortByDosName(entries);
    if (!MarkRepeated(entries)) return;
    detail::SortByHostPlace(entries);
    DosboxNumbering(entries).NameAll(true);
    detail::SortByDosName(entries);
}

// Names a folder's entries (in read order) as DOSBox does and puts them in
// order by name.
void NameInNameOrder(Listing& entries) {
    DosboxNumbering(entries).NameAll(false);
    PutNamedInNameOrder(entries);
}

// Gives each entry of a listing in DOSBox's order the kind of what its name
// reaches, or hides it when that is nothing DOSBox can look at.
void ShowAsReached(Listing& entries, const fs::path& directory) {
    const std::size_t count = entries.size();
    // Each entry shows as what its name reaches, or not at all; the
    // entries of one name all reach the same one, whose kind stays its own.
    // A name with a trailing dot reaches an entry of another name, which may
    // end in a dot too and show as what it reaches in turn: DOSBox finds that
    // entry's own kind there, so the few such runs change theirs last. (An
    // entry the halving search hits keeps its own kind: it reaches itself.)
    // What a link leads to is looked at first, run by run: a run reaches
    // among its own entries, or is one of those changed last.
    struct Shown {
        std::size_t first, end;
        bool shows;
        unsigned char type;
    };
    std::vector<Shown> dotted;
    const auto shownAs = [&](std::size_t first, std::size_t end) {
        const std::optional<std::size_t> reached = ReachOf(entries, first);
        const bool shows = reached && Seen(entries[*reached]);
        return Shown{first, end, shows,
                     shows ? entries[*reached].type : static_cast<unsigned char>(0)};
    };
    const auto show = [&](const Shown& s) {
        for (std::size_t i = s.first; i < s.end; ++i) {
            Listing::Entry& e = entries.At(i);
            if (!s.shows) {
                e.hidden = true;
            } else if (e.type != s.type) {
                e.type = s.type;
            }
        }
    };
    for (std::size_t i = 0, end = 0; i < count; i = end) {
        for (end = i + 1; end < count && entries[end].dos == entries[i].dos;) ++end;
        for (std::size_t k = i; k < end; ++k) {
            if (!Seen(entries[k])) LookThrough(directory, entries, entries.At(k));
        }
        if (LooksUpShorter(entries[i].dos)) {
            dotted.push_back(shownAs(i, end));
        } else {
            show(shownAs(i, end));
        }
    }
    for (const Shown& s : dotted) show(s);
}

// A folder's entries read (from `read`, its path or descriptor) and named
// as they come, in DOSBox's order.
template <typename Read>
Listing NamedAsRead(const Read& read, const fs::path& directory) {
    Listing entries;
    DosboxNumbering numbering(entries);
    ReadListingInto(read, true, entries,
                    [&](std::size_t i) { numbering.Name(static_cast<std::uint32_t>(i)); });
    PutNamedInNameOrder(entries);
    ShowAsReached(entries, directory);
    entries.Shrink();
    return entries;
}

}  // namespace

namespace detail {

void NameInReadOrder(Listing& entries) {
    NameInNameOrder(entries);
    detail::SortByHostPlace(entries);
}

void PutInDosboxOrder(Listing& entries, const fs::path& directory) {
    detail::SortByDosName(entries);
    ShowAsReached(entries, directory);
}

Listing DosboxListing(const fs::path& directory) {
    return NamedAsRead(directory, directory);
}

Listing DosboxListing(int fd, const fs::path& directory) {
    return NamedAsRead(fd, directory);
}

}  // namespace detail

std::vector<std::string> DosboxNames(const std::vector<std::string>& hostNames) {
    Listing entries;
    for (const std::string& host : hostNames) entries.Add({{}, entries.AddHost(host), 0, false});
    detail::NameInReadOrder(entries);
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const Listing::Entry& e : entries) names.push_back(entries.Dos(e));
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
    std::string wanted = AsciiCapitals(dosName);
    DropTrailingDot(wanted);
    return HalvingSearch(names.size(), [&](std::size_t i) { return wanted.compare(names[i]); });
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

// Each part of `host` below `root` in turn: its folder, the entries of that
// folder in read order with DOSBox's names, and the part's place among
// them. False when `host` is not below `root` or a part is missing.
template <class Visit>
bool WalkDosboxPath(const fs::path& root, const fs::path& host, Visit visit) {
    auto [rootEnd, hostAt] = std::mismatch(root.begin(), root.end(), host.begin(), host.end());
    if (rootEnd != root.end()) return false;
    fs::path folder = root;
    for (; hostAt != host.end(); ++hostAt) {
        const std::string part = hostAt->native();
        if (part.empty() || part == ".") continue;
        Listing entries;
        try {
            entries = detail::ReadListing(folder, true);
        } catch (const ErrorCode&) {
            return false;
        }
        std::size_t at = 0;
        while (at < entries.size() && entries.Host(entries[at]) != part) ++at;
        if (at == entries.size()) return false;
        detail::NameInReadOrder(entries);
        if (!visit(folder, entries, at)) return true;
        folder /= part;
    }
    return true;
}

}  // namespace

std::optional<std::string> DosboxPath(const fs::path& root, const fs::path& host) {
    std::string path;
    bool found = WalkDosboxPath(root, host, [&](const fs::path&, Listing& entries, std::size_t at) {
        path += "\\" + entries.Dos(entries[at]);
        return true;
    });
    if (!found) return std::nullopt;
    return path.empty() ? "\\" : path;
}

std::optional<DosboxMiss> DosboxMisses(const fs::path& root, const fs::path& host) {
    std::optional<DosboxMiss> miss;
    WalkDosboxPath(root, host, [&](const fs::path& folder, Listing& entries, std::size_t at) {
        // The entry keeps its host name's place in the buffer as it moves.
        const std::uint32_t part = entries[at].host;
        detail::SortByDosName(entries);
        at = 0;
        while (entries[at].host != part) ++at;
        std::optional<std::size_t> reached = ReachOf(entries, at);
        if (reached && *reached == at) return true;
        const Listing::Entry& e = entries[at];
        miss = DosboxMiss{folder / entries.Host(e), entries.Dos(e), std::nullopt};
        if (reached) miss->reached = folder / entries.Host(entries[*reached]);
        return false;
    });
    return miss;
}

namespace detail {

std::string_view DosboxShownHost(const Listing& entries, const Listing::Entry& entry) {
    std::optional<std::size_t> reached =
        ReachOf(entries, static_cast<std::size_t>(&entry - &entries[0]));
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

std::optional<std::size_t> DosboxReachEntry(const Listing& entries, std::string_view dosName) {
    std::string wanted = AsciiCapitals(dosName);
    DropTrailingDot(wanted);
    if (wanted.size() > PackedName::kWidth) return std::nullopt;
    return HalvingSearch(entries, PackedName::Of(wanted));
}

}  // namespace detail

}  // namespace vtl::dos
