#include "common/menu/sort_keys.h"

#include <utility>

#include "common/base/text.h"
#include "common/menu/menu_records.h"

namespace vtl {

namespace {

unsigned char Upper(char c) {
    return static_cast<unsigned char>(AsciiCapital(c));
}

}  // namespace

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
            limit = last - gap;
        } while (last != 0);
    }
}

bool SortMenuRecords(std::string& data, const std::vector<std::int64_t>& index) {
    std::vector<std::string> table;
    table.reserve(index.size());
    for (std::int64_t n : index) table.emplace_back(RecordAt(data, n));
    ShellSort(table, menu_record::kItem);
    bool moved = false;
    for (std::size_t i = 0; i < index.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(index[i] - 1) * menu_record::kLength;
        if (data.compare(at, menu_record::kLength, table[i]) == 0) continue;
        data.replace(at, menu_record::kLength, table[i]);
        moved = true;
    }
    return moved;
}

}  // namespace vtl
