#include "common/dos/dosbox_names.h"

#include <dirent.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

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

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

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

std::vector<std::size_t> DosboxFolderOrder(const std::vector<std::string>& names) {
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
    return order;
}

std::optional<std::size_t> DosboxReach(const std::vector<std::string>& names,
                                       std::string_view dosName) {
    return HalvingSearch(names.size(), dosName,
                         [&](std::size_t i) -> const std::string& { return names[i]; });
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

std::optional<std::string> DosboxPath(const fs::path& root, const fs::path& host) {
    auto [rootEnd, hostAt] = std::mismatch(root.begin(), root.end(), host.begin(), host.end());
    if (rootEnd != root.end()) return std::nullopt;
    std::string path;
    fs::path folder = root;
    for (; hostAt != host.end(); ++hostAt) {
        const std::string part = hostAt->native();
        if (part.empty() || part == ".") continue;
        std::optional<std::vector<std::string>> hostNames = ReadNames(folder);
        if (!hostNames) return std::nullopt;
        auto at = std::find(hostNames->begin(), hostNames->end(), part);
        if (at == hostNames->end()) return std::nullopt;
        path += "\\" + DosboxNames(*hostNames)[static_cast<std::size_t>(at - hostNames->begin())];
        folder /= part;
    }
    return path.empty() ? "\\" : path;
}

namespace detail {

std::vector<NamedEntry> DosboxEntries(std::vector<NamedEntry> readOrder) {
    std::vector<std::string> hostNames;
    hostNames.reserve(readOrder.size());
    for (const NamedEntry& e : readOrder) hostNames.push_back(e.host);
    std::vector<std::string> names = DosboxNames(hostNames);
    std::vector<NamedEntry> entries;
    entries.reserve(readOrder.size());
    for (std::size_t i : DosboxFolderOrder(names)) {
        entries.push_back(std::move(readOrder[i]));
        entries.back().dos = std::move(names[i]);
    }
    return entries;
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

}  // namespace detail

}  // namespace vtl::dos
