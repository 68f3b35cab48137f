#include "import/record_diff.h"

#include <algorithm>
#include <cstddef>

namespace vtl::import {

namespace {

// Above this many pairs of middle records the table of the common run would
// be too big: the middle is then taken as changed record by record.
constexpr std::size_t kMaxTable = 4'000'000;

// The plain edits of the middle parts, in order: kSame, kRemoved, kAdded.
std::vector<RecordEdit::Kind> MiddleEdits(const std::vector<std::string_view>& a, std::size_t a0,
                                          std::size_t n, const std::vector<std::string_view>& b,
                                          std::size_t b0, std::size_t m) {
    std::vector<RecordEdit::Kind> edits;
    if (n * m > kMaxTable) {
        edits.assign(n, RecordEdit::kRemoved);
        edits.insert(edits.end(), m, RecordEdit::kAdded);
        return edits;
    }
    // common[i][j]: the longest common run of a[i..] and b[j..].
    std::vector<std::int32_t> common((n + 1) * (m + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> std::int32_t& {
        return common[i * (m + 1) + j];
    };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            at(i, j) = a[a0 + i] == b[b0 + j] ? at(i + 1, j + 1) + 1
                                              : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[a0 + i] == b[b0 + j]) {
            edits.push_back(RecordEdit::kSame);
            ++i, ++j;
        } else if (j < m && (i == n || at(i, j + 1) >= at(i + 1, j))) {
            edits.push_back(RecordEdit::kAdded);
            ++j;
        } else {
            edits.push_back(RecordEdit::kRemoved);
            ++i;
        }
    }
    return edits;
}

}  // namespace

std::vector<RecordEdit> DiffRecords(const std::vector<std::string_view>& before,
                                    const std::vector<std::string_view>& after) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    std::vector<RecordEdit::Kind> kinds(head, RecordEdit::kSame);
    const std::vector<RecordEdit::Kind> middle = MiddleEdits(
        before, head, before.size() - head - tail, after, head, after.size() - head - tail);
    kinds.insert(kinds.end(), middle.begin(), middle.end());
    kinds.insert(kinds.end(), tail, RecordEdit::kSame);

    // Between two kept records, the dropped ones and the added ones pair off
    // as changed records, the rest stay added or dropped.
    std::vector<RecordEdit> edits;
    std::int64_t a = 0, b = 0;
    for (std::size_t k = 0; k < kinds.size();) {
        if (kinds[k] == RecordEdit::kSame) {
            edits.push_back({RecordEdit::kSame, ++a, ++b});
            ++k;
            continue;
        }
        std::vector<std::int64_t> removed, added;
        for (; k < kinds.size() && kinds[k] != RecordEdit::kSame; ++k) {
            if (kinds[k] == RecordEdit::kRemoved)
                removed.push_back(++a);
            else
                added.push_back(++b);
        }
        const std::size_t pairs = std::min(removed.size(), added.size());
        for (std::size_t p = 0; p < pairs; ++p) {
            edits.push_back({RecordEdit::kChanged, removed[p], added[p]});
        }
        for (std::size_t p = pairs; p < removed.size(); ++p) {
            edits.push_back({RecordEdit::kRemoved, removed[p], 0});
        }
        for (std::size_t p = pairs; p < added.size(); ++p) {
            edits.push_back({RecordEdit::kAdded, 0, added[p]});
        }
    }
    return edits;
}

}  // namespace vtl::import
