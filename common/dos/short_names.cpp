#include "common/dos/short_names.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>

#include "common/console/cp437.h"
#include "common/dos/host_error.h"
#include "common/error_code.h"

namespace vtl::dos::detail {
namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kAliasBaseWidth = 6;
constexpr std::string_view kSpecialCharacters = "!#$%&'()-@^_`{}~";

unsigned char Upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// A character DOS accepts in a name, after upper-casing.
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

// The valid DOS characters of a host name part, upper-cased, up to `limit`.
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
        if (code < 0) continue;
        unsigned char c = Upper(static_cast<unsigned char>(code));
        if (IsNameCharacter(c)) out += static_cast<char>(c);
    }
    return out;
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

std::optional<std::string> ValidShortName(std::string_view name) {
    std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > kNameWidth) return std::nullopt;
    if (dot != std::string_view::npos && (extension.empty() || extension.size() > kExtensionWidth))
        return std::nullopt;
    std::string out;
    for (char ch : name) {
        unsigned char c = Upper(static_cast<unsigned char>(ch));
        if (c == '.') {
            out += '.';
            continue;
        }
        if (!IsNameCharacter(c)) return std::nullopt;
        out += static_cast<char>(c);
    }
    if (extension.find('.') != std::string_view::npos) return std::nullopt;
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

std::string MakeAlias(std::string_view hostName, const std::vector<std::string>& taken) {
    std::size_t dot = hostName.rfind('.');
    if (dot == 0) dot = std::string_view::npos;
    std::string base = ValidCharacters(hostName.substr(0, dot), kAliasBaseWidth);
    if (base.empty()) base = "_";
    std::string extension = dot == std::string_view::npos
                                ? ""
                                : ValidCharacters(hostName.substr(dot + 1), kExtensionWidth);
    for (int n = 1;; ++n) {
        std::string number = "~" + std::to_string(n);
        std::string alias =
            base.substr(0, std::min(base.size(), kNameWidth - number.size())) + number;
        if (!extension.empty()) alias += "." + extension;
        if (!std::binary_search(taken.begin(), taken.end(), alias)) return alias;
    }
}

std::vector<NamedEntry> ListDosNames(const std::filesystem::path& directory) {
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir) Throw(errno == ENOENT || errno == ENOTDIR ? err::kPathNotFound : CodeForErrno(errno));
    std::vector<NamedEntry> entries;
    errno = 0;
    while (dirent* e = readdir(dir.get())) {
        if (e->d_name[0] != '.') entries.push_back({e->d_name, {}});
    }
    std::sort(entries.begin(), entries.end(),
              [](const NamedEntry& a, const NamedEntry& b) { return a.host < b.host; });

    // Valid names first, so that no alias ever takes a name a host entry has.
    std::vector<std::string> taken;
    std::vector<NamedEntry*> needAlias;
    for (NamedEntry& entry : entries) {
        std::optional<std::string> cp437 = HostToCp437(entry.host);
        std::optional<std::string> valid = cp437 ? ValidShortName(*cp437) : std::nullopt;
        if (valid) {
            auto at = std::lower_bound(taken.begin(), taken.end(), *valid);
            if (at == taken.end() || *at != *valid) {
                taken.insert(at, *valid);
                entry.dos = *valid;
                continue;
            }
        }
        needAlias.push_back(&entry);
    }
    for (NamedEntry* entry : needAlias) {
        entry->dos = MakeAlias(entry->host, taken);
        taken.insert(std::lower_bound(taken.begin(), taken.end(), entry->dos), entry->dos);
    }
    std::sort(entries.begin(), entries.end(),
              [](const NamedEntry& a, const NamedEntry& b) { return a.dos < b.dos; });
    return entries;
}

}  // namespace vtl::dos::detail
