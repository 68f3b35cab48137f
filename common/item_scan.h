// The block scan that finds a menu's records in MAINMENU.DAT without reading
// it record by record: blocks searched in memory, consecutive blocks
// overlapping by the key's length less one, so a key across a block border
// is found exactly once. Shared by VTLEDIT and VTLFM.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos/files.h"

namespace vtl {

inline constexpr std::size_t kScanBlockSize = 10000;
// A read takes this many blocks at once: the blocks are searched alike,
// whatever their size. Fewer reads keep the scan of a small file from being
// all system calls; a buffer of 60 KB still stays in the processor's cache,
// where one of the whole file would not (a read into it costs twice as much).
inline constexpr std::size_t kScanBlocksPerRead = 6;
inline constexpr std::size_t kMaxMenuItems = 100;

struct MenuRecordScan {
    // Record numbers (from 1) in file order, at most kMaxMenuItems.
    std::vector<std::int64_t> records;
    // Asked for: each of those records whole, as the scan read it.
    std::vector<std::string> bytes;
    // A further record of the menu was met after the limit.
    bool overflow = false;
    // The data file the record numbers belong to.
    dos::FileIdentity file;
};

// Records of MAINMENU.DAT whose menu-name field starts with `key` and holds
// only blanks after it (with a 15-character key: the field is exactly the
// key). The scan stops at the first record past kMaxMenuItems. With
// `keepRecords` it keeps the bytes of the records found as well.
MenuRecordScan FindMenuRecords(std::string_view key, bool keepRecords = false);

}  // namespace vtl
