// The record window as a value: which records the ten window lines show and
// where the cursor stands, and the six moves between records as functions
// from one view to the next. They read no file and draw nothing; the record
// editor lists and reads what a move says (record_moves.cpp).
#pragma once

#include <cstdint>

namespace vtl::editor {

inline constexpr int kViewLines = 10;

struct RecordView {
    std::int64_t first = 1;     // the record on window line 1
    std::int64_t position = 1;  // the current record, 1..count
    int row = 1;                // its window line, 1..10
    std::int64_t count = 0;     // records in the view

    friend bool operator==(const RecordView&, const RecordView&) = default;
};

// The view of the current record on its window line.
constexpr RecordView ViewAt(std::int64_t position, int row, std::int64_t count) {
    return {position - row + 1, position, row, count};
}

// Which copy of a record the field the cursor left is redrawn from.
enum class LeftRecord {
    kKept,        // the copy stays as it was
    kRecordLeft,  // the record the cursor left
    kNewRecord,   // the new current record (the window was listed anew)
};

// What one move does besides the new view.
struct ViewMove {
    bool acts = false;    // false: the key does nothing here
    RecordView view;      // the view after the move
    bool listed = false;  // the window is listed again from view.first
    bool reads = false;   // the current record is read
    int previousRow = 0;  // where the field the cursor left is redrawn
    LeftRecord copy = LeftRecord::kKept;
};

// Records 1..10, the cursor on record 1.
ViewMove HomeMove(const RecordView& v);
// The last six records (seven in add mode, where the blank record follows),
// the cursor on the last one.
ViewMove EndMove(const RecordView& v, bool adding);
// One record back; on line 1 the window scrolls by one line.
ViewMove UpMove(const RecordView& v);
// One record on; on line 10 the window scrolls by one line.
ViewMove DownMove(const RecordView& v);
// On line 10 the cursor jumps to line 1; elsewhere nine records back, the
// new current record on line 1.
ViewMove PageUpMove(const RecordView& v);
// On line 1 the cursor jumps to line 10 (or the last record); elsewhere the
// current record becomes line 1.
ViewMove PageDownMove(const RecordView& v);

}  // namespace vtl::editor
