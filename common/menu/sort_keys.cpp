/*
 * Orders fixed-width entries by one key field, exchanging them whole. SortMenuRecords copies the
 * records into a table, has ShellSort order it through KeyGreater, and writes the result back over
 * the places the records came from.
 */
#include "common/menu/sort_keys.h"

#include <utility>

#include "common/base/text.h"
#include "common/menu/menu_records.h"

namespace vtl {

namespace {

// Unsigned, so that CP437 codes above 127 sort after the ASCII letters instead of before them.
unsigned char Upper(char c) {
    return static_cast<unsigned char>(AsciiCapital(c));
}

}  // namespace

// Both texts must reach the end of the key field. Equal keys give false and so are not swapped,
// which lets the passes of ShellSort end.
bool KeyGreater(std::string_view a, std::string_view b, RecordField key) {
    for (std::size_t i = key.offset; i < key.offset + key.width; ++i) {
        const unsigned char x = Upper(a[i]);
        const unsigned char y = Upper(b[i]);
        if (x != y) return x > y;
    }
    return false;
}

void ShellSort(std::vector<std::string>& entries, RecordField key) {
    // Entries 1..n of the original table are entries[0..n-1] here.
    const auto n = static_cast<std::int64_t>(entries.size());
    for (std::int64_t gap = n / 2; gap > 0; gap /= 2) {
        std::int64_t limit = n - gap;
        std::int64_t last;
        do {
            last = 0;
            for (std::int64_t i = 1; i <= limit; ++i) {
                if (KeyGreater(entries[i - 1], entries[i - 1 + gap], key)) {
                    std::swap(entries[i - 1], entries[i - 1 + gap]);
                    last = i;
                }
            }
            // Pairs past the last swap are in order already. With gap 3 and last 2 the limit is
            // -1, so the next pass does nothing and ends the loop; this needs signed numbers.
            limit = last - gap;
        } while (last != 0);
    }
}

bool SortMenuRecords(std::span<char* const> records) {
    std::vector<std::string> table;
    table.reserve(records.size());
    for (const char* r : records) table.emplace_back(r, menu_record::kLength);
    ShellSort(table, menu_record::kItem);
    bool moved = false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Compared by content: a record replaced by an identical one is neither written nor
        // counted as moved.
        if (table[i].compare(0, menu_record::kLength, records[i], menu_record::kLength) == 0)
            continue;
        table[i].copy(records[i], menu_record::kLength);
        moved = true;
    }
    return moved;
}

bool SortMenuRecords(std::string& data, const std::vector<std::int64_t>& index) {
    std::vector<char*> records;
    records.reserve(index.size());
    for (std::int64_t n : index) records.push_back(RecordBytesAt(data, n));
    return SortMenuRecords(records);
}

}  // namespace vtl
