// DOS directory search (find first, find next).
//
// Directories carry attribute 10h, files 00h, or 01h when they cannot be
// written; names starting with "." are hidden (02h) and never returned;
// devices, pipes, sockets and dangling links never appear; a link appears as
// what it points to. Entries come ordered by their DOS names, byte by byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vtl::dos {

inline constexpr std::uint8_t kAttrReadOnly = 0x01;
inline constexpr std::uint8_t kAttrHidden = 0x02;
inline constexpr std::uint8_t kAttrDirectory = 0x10;

struct FindEntry {
    std::string name;  // DOS name, "NAME.EXT"
    std::uint8_t attributes = 0;
    std::uint64_t size = 0;
};

// What a search reports of each file. kKinds tells files from directories
// by the entry type the directory read gives, without looking at each file:
// files then carry 00h and size 0.
enum class FindDetail { kFull, kKinds };

// `pattern` is a DOS path whose last part may hold * and ? ("C:\DIR\*.*",
// "*.EXE"). Files always match; directories only when `attributes` holds 10h.
class DirectorySearch {
  public:
    // False when nothing matches (DOS error 18: no more files).
    bool First(std::string_view pattern, std::uint8_t attributes, FindEntry& entry,
               FindDetail detail = FindDetail::kFull);
    bool Next(FindEntry& entry);

  private:
    std::vector<FindEntry> entries_;
    std::size_t next_ = 0;
};

std::vector<FindEntry> FindAll(std::string_view pattern, std::uint8_t attributes,
                               FindDetail detail = FindDetail::kFull);
// The same entries handed to `take` one at a time as they are found, so
// that a large directory's entries are never all held at once.
void ForEachFound(std::string_view pattern, std::uint8_t attributes, FindDetail detail,
                  const std::function<void(const FindEntry&)>& take);

// DOS wildcard match of an 8.3 name against a pattern.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace vtl::dos
