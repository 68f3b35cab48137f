#include "common/item_scan.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/dos/files.h"
#include "common/menu_record.h"

namespace vtl {

namespace {

// The key is a record of the menu when it stands at the record's start and
// only blanks follow it to the end of the menu-name field.
bool FieldMatches(const char* field, std::string_view key) {
    // Most record starts differ in the first byte; test it before the call.
    if (field[0] != key[0]) return false;
    if (std::memcmp(field, key.data(), key.size()) != 0) return false;
    for (std::size_t i = key.size(); i < menu_record::kMenu.width; ++i)
        if (field[i] != ' ') return false;
    return true;
}

}  // namespace

MenuRecordScan FindMenuRecords(std::string_view key, bool keepRecords) {
    MenuRecordScan scan;
    constexpr std::int64_t kRecord = menu_record::kLength;
    constexpr std::size_t kField = menu_record::kMenu.width;

    dos::ByteFile file(kMenuDataFile);
    scan.file = file.Identity();
    // An empty key or one wider than the field can name no menu.
    if (key.empty() || key.size() > kField) return scan;

    const std::int64_t length = file.Length();
    // A partial last record belongs to no menu.
    const std::int64_t wholeEnd = length / kRecord * kRecord;
    const auto keyLength = static_cast<std::int64_t>(key.size());
    constexpr std::size_t kRead = kScanBlockSize * kScanBlocksPerRead;
    // One buffer serves every scan of the program, so it stays in the
    // cache; every byte searched is read first, so it needs no filling.
    thread_local const std::unique_ptr<char[]> block =
        std::make_unique_for_overwrite<char[]>(kRead);

    std::int64_t blockStart = 0;
    std::int64_t remaining = length;
    while (keyLength < remaining) {
        // Shorter where the file ends: no read is spent finding the end.
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(kRead, remaining));
        const std::size_t got = file.Read(blockStart, block.get(), wanted);
        if (got == 0) break;
        const std::int64_t blockEnd = blockStart + static_cast<std::int64_t>(got);
        // A hit can only be a record start, so only those places are tried;
        // a key that does not fit whole is found in the next block, which
        // overlaps this one by the key's length less one.
        std::int64_t offset = (blockStart + kRecord - 1) / kRecord * kRecord;
        for (; offset + keyLength <= blockEnd && offset < wholeEnd; offset += kRecord) {
            const char* at = block.get() + (offset - blockStart);
            bool match;
            if (offset + static_cast<std::int64_t>(kField) <= blockEnd) {
                match = FieldMatches(at, key);
            } else {
                // The field runs past the block: read it on its own.
                char field[kField] = {};
                file.Read(offset, field, kField);
                match = FieldMatches(field, key);
            }
            if (!match) continue;
            if (scan.records.size() == kMaxMenuItems) {
                scan.overflow = true;
                return scan;
            }
            scan.records.push_back(offset / kRecord + 1);
            if (!keepRecords) continue;
            if (offset + kRecord <= blockEnd) {
                scan.bytes.emplace_back(at, static_cast<std::size_t>(kRecord));
            } else {
                // The record runs past the block: read it on its own.
                std::string& record = scan.bytes.emplace_back(kRecord, '\0');
                file.Read(offset, record.data(), record.size());
            }
        }
        // A short block is the end of the file: what would follow is the
        // overlap alone, too short for a key. (A file cut short meanwhile
        // must not make the scan read the same bytes again and again.)
        if (got < kRead) break;
        blockStart = blockEnd - (keyLength - 1);
        remaining = length - blockStart;
    }
    return scan;
}

}  // namespace vtl
