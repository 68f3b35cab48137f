// Which records of a data file another one keeps, changes, adds and drops:
// the longest common run of equal records, as diff finds lines, with a
// record dropped and one added in the same place counted as one changed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vtl::import {

struct RecordEdit {
    enum Kind { kSame, kChanged, kAdded, kRemoved };
    Kind kind;
    std::int64_t before = 0;  // record number (from 1) before; 0 for kAdded
    std::int64_t after = 0;   // record number after; 0 for kRemoved
};

std::vector<RecordEdit> DiffRecords(const std::vector<std::string_view>& before,
                                    const std::vector<std::string_view>& after);

}  // namespace vtl::import
