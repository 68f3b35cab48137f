/*
 * Works out, as plain values, where a movement key takes the cursor and what must be listed, read
 * and kept for it. Moves inside the window go through InPlace, one-line scrolls take its result
 * and add a listing, and jumps to a newly listed window are built directly.
 */
#include "editor/record_editor/record_view.h"

#include <algorithm>

namespace vtl::editor {
namespace {

constexpr int kLines = kViewLines;

ViewMove Nothing(const RecordView& v) {
    return {false, v};
}

// The cursor moves inside the window as it stands.
ViewMove InPlace(const RecordView& v, std::int64_t position, int row, int previousRow) {
    return {true,        ViewAt(position, row, v.count), false, true,
            previousRow, LeftRecord::kRecordLeft};
}

}  // namespace

ViewMove HomeMove(const RecordView& v) {
    return {true, ViewAt(1, 1, v.count), true, true, 1, LeftRecord::kKept};
}

ViewMove EndMove(const RecordView& v, bool adding) {
    if (v.count < 1) return Nothing(v);
    // With 20 records first is 15 and the row 6, in add mode 14 and 7; with 3 records first is
    // held at 1 and the row is 3.
    const std::int64_t first = std::max<std::int64_t>(1, v.count - 5 - (adding ? 1 : 0));
    const int row = static_cast<int>(v.count - first + 1);
    return {true, ViewAt(v.count, row, v.count), true, true, row, LeftRecord::kKept};
}

ViewMove UpMove(const RecordView& v) {
    if (v.count < 1) return Nothing(v);
    if (v.position <= 1) {
        // On record 1 already: the cursor stays, nothing is read.
        return {true, ViewAt(1, 1, v.count), false, false, v.row, LeftRecord::kKept};
    }
    if (v.row > 1) return InPlace(v, v.position - 1, v.row - 1, v.row);
    // The window scrolls: the record left moves down to line 2.
    ViewMove m = InPlace(v, v.position - 1, 1, 2);
    m.listed = true;
    return m;
}

ViewMove DownMove(const RecordView& v) {
    if (v.count < 1) return Nothing(v);
    // On the last record the row stays and the same record is read again.
    if (v.position >= v.count) return InPlace(v, v.count, v.row, v.row);
    if (v.row < kLines) return InPlace(v, v.position + 1, v.row + 1, v.row);
    // The window scrolls: the record left moves up to line 9.
    ViewMove m = InPlace(v, v.position + 1, kLines, kLines - 1);
    m.listed = true;
    return m;
}

ViewMove PageUpMove(const RecordView& v) {
    if (v.count < 1 || v.position <= 1) return Nothing(v);
    if (v.row == kLines)
        return InPlace(v, std::max<std::int64_t>(1, v.position - (kLines - 1)), 1, kLines);
    const std::int64_t position = std::max<std::int64_t>(1, v.position - (kLines - 1));
    return {true, ViewAt(position, 1, v.count), true, true, 1, LeftRecord::kNewRecord};
}

ViewMove PageDownMove(const RecordView& v) {
    if (v.count < 1) return Nothing(v);
    if (v.row == 1) {
        std::int64_t position = v.position + (kLines - 1);
        int row = kLines;
        if (position > v.count) {
            row = static_cast<int>(kLines - (position - v.count));
            position = v.count;
        }
        return InPlace(v, position, row, 1);
    }
    return {true, ViewAt(v.position, 1, v.count), true, true, 1, LeftRecord::kNewRecord};
}

}  // namespace vtl::editor
