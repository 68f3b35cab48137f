/*
 * Carries out the movement keys directly on the editor state: position, row or field change, the
 * window is listed again where needed, and the record now under the cursor is read. previousRow,
 * previousField and, in several moves, previousCopy keep what is needed to redraw the field the
 * cursor left, so their order around the read matters.
 */
#include "editor/record_moves.h"

#include <algorithm>

#include "editor/record_access.h"
#include "editor/record_fields.h"
#include "editor/record_screen.h"

namespace vtl::editor {
namespace {

constexpr int kLines = kWindowLines;

void KeepField(EditorState& s) {
    s.previousField = s.currentField;
}

// The column labels follow the cursor into Path and Filename.
void FollowLabels(EditorState& s) {
    ShowPathLabel(s, s.currentField == field::kPath);
    ShowFileLabel(s, s.currentField == field::kFile);
}

}  // namespace

void MoveHome(EditorState& s) {
    s.location = "HMKY";
    s.previousRow = s.currentRow = 1;
    s.currentPosition = 1;
    KeepField(s);
    ShowRecords(s, 1, kLines);
    ReadCurrentRecord(s);
}

void MoveEnd(EditorState& s) {
    s.location = "ENDK";
    if (s.recordCount < 1) return;
    s.currentPosition = s.recordCount;
    // Six records, not a full window: the last one stands on line 6 with room
    // below it, and in add mode one more line above for the blank record.
    const std::int64_t first =
        std::max<std::int64_t>(1, s.recordCount - 5 - (InAddMode(s) ? 1 : 0));
    ShowRecords(s, first, s.recordCount);
    // Turns the screen row the listing ended on into a window line, so it has to follow
    // ShowRecords.
    s.currentRow = s.previousRow = s.lastListedRow - kFirstListRow + 1;
    KeepField(s);
    ReadCurrentRecord(s);
}

void MoveUp(EditorState& s) {
    s.location = "CUK";
    if (s.recordCount < 1) return;
    s.previousRow = s.currentRow;
    KeepField(s);
    --s.currentRow;
    --s.currentPosition;
    if (s.currentPosition < 1) {
        s.currentPosition = 1;
        s.currentRow = 1;
        return;
    }
    // Copied before the read, while recordBuffer still holds the record being left.
    s.previousCopy = s.recordBuffer;
    ReadCurrentRecord(s);
    if (s.currentRow < 1) {
        s.currentRow = 1;
        // The old record moved down to line 2.
        s.previousRow = 2;
        ShowRecords(s, s.currentPosition, s.currentPosition + kLines - 1);
        ReadCurrentRecord(s);
    }
}

void MoveDown(EditorState& s) {
    s.location = "CDK";
    if (s.recordCount < 1) return;
    s.previousRow = s.currentRow;
    KeepField(s);
    ++s.currentRow;
    ++s.currentPosition;
    // Past the last record both steps are taken back, so previousRow equals currentRow and the
    // same record is read again.
    if (s.currentPosition > s.recordCount) {
        s.currentPosition = s.recordCount;
        --s.currentRow;
    }
    s.previousCopy = s.recordBuffer;
    ReadCurrentRecord(s);
    if (s.currentRow > kLines) {
        ShowRecords(s, s.currentPosition - kLines + 1, s.currentPosition);
        ReadCurrentRecord(s);
        s.currentRow = kLines;
        // The old record moved up to line 9.
        s.previousRow = kLines - 1;
    }
}

void PageUp(EditorState& s) {
    s.location = "PUK";
    if (s.recordCount < 1 || s.currentPosition <= 1) return;
    KeepField(s);
    if (s.currentRow == kLines) {
        s.currentPosition -= kLines - 1;
        s.currentRow = 1;
        if (s.currentPosition < 1) s.currentPosition = 1;
        s.previousRow = kLines;
        s.previousCopy = s.recordBuffer;
        ReadCurrentRecord(s);
        return;
    }
    s.currentRow = s.previousRow = 1;
    const std::int64_t old = s.currentPosition;
    s.currentPosition -= kLines - 1;
    if (s.currentPosition < 1) {
        s.currentPosition = 1;
        ShowRecords(s, 1, kLines);
    } else {
        // From record 20 the new top is 11, and records 11 to 20 fill the ten lines.
        ShowRecords(s, s.currentPosition, old);
    }
    ReadCurrentRecord(s);
    s.previousCopy = s.recordBuffer;
}

void PageDown(EditorState& s) {
    s.location = "PDK";
    if (s.recordCount < 1) return;
    KeepField(s);
    if (s.currentRow == 1) {
        s.currentPosition += kLines - 1;
        s.currentRow = kLines;
        s.previousRow = 1;
        if (s.currentPosition > s.recordCount) {
            // From record 5 of 9, position 14 is 5 too far, so the row is 10 - 5 = 5 and the
            // position becomes 9.
            s.currentRow = static_cast<int>(kLines - (s.currentPosition - s.recordCount));
            s.currentPosition = s.recordCount;
        }
        s.previousCopy = s.recordBuffer;
        ReadCurrentRecord(s);
        return;
    }
    s.currentRow = s.previousRow = 1;
    ShowRecords(s, s.currentPosition, s.currentPosition + kLines - 1);
    ReadCurrentRecord(s);
    s.previousCopy = s.recordBuffer;
}

void FieldLeft(EditorState& s) {
    s.location = "CLK";
    s.previousField = s.currentField;
    s.previousRow = s.currentRow;
    // Wraps from the first field to the last. FollowLabels looks at currentField, so it has to
    // come after this.
    s.currentField = s.currentField == field::kFirst ? field::kLast : s.currentField - 1;
    FollowLabels(s);
    s.previousCopy = s.recordBuffer;
}

void FieldRight(EditorState& s) {
    s.location = "CRK";
    s.previousField = s.currentField;
    s.previousRow = s.currentRow;
    s.currentField = s.currentField == field::kLast ? field::kFirst : s.currentField + 1;
    FollowLabels(s);
    s.previousCopy = s.recordBuffer;
}

}  // namespace vtl::editor
