// DOS directory search (find first, find next).
//
// Directories carry attribute 10h, files 00h, or 01h when they cannot be
// written; names starting with "." are hidden (02h) and never returned;
// devices, pipes, sockets and dangling links never appear; a link appears as
// what it points to. Entries come ordered by their DOS names, byte by byte.
#pragma once

#include <cstdint>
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

// `pattern` is a DOS path whose last part may hold * and ? ("C:\DIR\*.*",
// "*.EXE"). Files always match; directories only when `attributes` holds 10h.
class DirectorySearch {
  public:
    // False when nothing matches (DOS error 18: no more files).
    bool First(std::string_view pattern, std::uint8_t attributes, FindEntry& entry);
    bool Next(FindEntry& entry);

  private:
    std::vector<FindEntry> entries_;
    std::size_t next_ = 0;
};

std::vector<FindEntry> FindAll(std::string_view pattern, std::uint8_t attributes);

// DOS wildcard match of an 8.3 name against a pattern.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace vtl::dos
