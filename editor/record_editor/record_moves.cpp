#include "editor/record_editor/record_moves.h"

#include <algorithm>

#include "editor/record_editor/record_access.h"
#include "editor/record_editor/record_fields.h"
#include "editor/record_editor/record_screen.h"

namespace vtl::editor {
namespace {

constexpr int kLines = kWindowLines;

void KeepField(EditorState& s) {
    s.cursor.previousField = s.cursor.field;
}

// The column labels follow the cursor into Path and Filename.
void FollowLabels(EditorState& s) {
    ShowPathLabel(s, s.cursor.field == field::kPath);
    ShowFileLabel(s, s.cursor.field == field::kFile);
}

}  // namespace

void MoveHome(EditorState& s) {
    s.location = "HMKY";
    s.cursor.previousRow = s.cursor.row = 1;
    s.cursor.position = 1;
    KeepField(s);
    ShowRecords(s, 1, kLines);
    ReadCurrentRecord(s);
}

void MoveEnd(EditorState& s) {
    s.location = "ENDK";
    if (s.selection.recordCount < 1) return;
    s.cursor.position = s.selection.recordCount;
    // Six records, not a full window: the last one stands on line 6 with room
    // below it, and in add mode one more line above for the blank record.
    const std::int64_t first =
        std::max<std::int64_t>(1, s.selection.recordCount - 5 - (s.mode.adding ? 1 : 0));
    ShowRecords(s, first, s.selection.recordCount);
    s.cursor.row = s.cursor.previousRow = s.screen.lastListedRow - kFirstListRow + 1;
    KeepField(s);
    ReadCurrentRecord(s);
}

void MoveUp(EditorState& s) {
    s.location = "CUK";
    if (s.selection.recordCount < 1) return;
    s.cursor.previousRow = s.cursor.row;
    KeepField(s);
    --s.cursor.row;
    --s.cursor.position;
    if (s.cursor.position < 1) {
        s.cursor.position = 1;
        s.cursor.row = 1;
        return;
    }
    s.cursor.previousCopy = s.recordBuffer;
    ReadCurrentRecord(s);
    if (s.cursor.row < 1) {
        s.cursor.row = 1;
        // The old record moved down to line 2.
        s.cursor.previousRow = 2;
        ShowRecords(s, s.cursor.position, s.cursor.position + kLines - 1);
        ReadCurrentRecord(s);
    }
}

void MoveDown(EditorState& s) {
    s.location = "CDK";
    if (s.selection.recordCount < 1) return;
    s.cursor.previousRow = s.cursor.row;
    KeepField(s);
    ++s.cursor.row;
    ++s.cursor.position;
    if (s.cursor.position > s.selection.recordCount) {
        s.cursor.position = s.selection.recordCount;
        --s.cursor.row;
    }
    s.cursor.previousCopy = s.recordBuffer;
    ReadCurrentRecord(s);
    if (s.cursor.row > kLines) {
        ShowRecords(s, s.cursor.position - kLines + 1, s.cursor.position);
        ReadCurrentRecord(s);
        s.cursor.row = kLines;
        // The old record moved up to line 9.
        s.cursor.previousRow = kLines - 1;
    }
}

void PageUp(EditorState& s) {
    s.location = "PUK";
    if (s.selection.recordCount < 1 || s.cursor.position <= 1) return;
    KeepField(s);
    if (s.cursor.row == kLines) {
        s.cursor.position -= kLines - 1;
        s.cursor.row = 1;
        if (s.cursor.position < 1) s.cursor.position = 1;
        s.cursor.previousRow = kLines;
        s.cursor.previousCopy = s.recordBuffer;
        ReadCurrentRecord(s);
        return;
    }
    s.cursor.row = s.cursor.previousRow = 1;
    const std::int64_t old = s.cursor.position;
    s.cursor.position -= kLines - 1;
    if (s.cursor.position < 1) {
        s.cursor.position = 1;
        ShowRecords(s, 1, kLines);
    } else {
        ShowRecords(s, s.cursor.position, old);
    }
    ReadCurrentRecord(s);
    s.cursor.previousCopy = s.recordBuffer;
}

void PageDown(EditorState& s) {
    s.location = "PDK";
    if (s.selection.recordCount < 1) return;
    KeepField(s);
    if (s.cursor.row == 1) {
        s.cursor.position += kLines - 1;
        s.cursor.row = kLines;
        s.cursor.previousRow = 1;
        if (s.cursor.position > s.selection.recordCount) {
            s.cursor.row = static_cast<int>(kLines - (s.cursor.position - s.selection.recordCount));
            s.cursor.position = s.selection.recordCount;
        }
        s.cursor.previousCopy = s.recordBuffer;
        ReadCurrentRecord(s);
        return;
    }
    s.cursor.row = s.cursor.previousRow = 1;
    ShowRecords(s, s.cursor.position, s.cursor.position + kLines - 1);
    ReadCurrentRecord(s);
    s.cursor.previousCopy = s.recordBuffer;
}

void FieldLeft(EditorState& s) {
    s.location = "CLK";
    s.cursor.previousField = s.cursor.field;
    s.cursor.previousRow = s.cursor.row;
    s.cursor.field = s.cursor.field == field::kFirst ? field::kLast : s.cursor.field - 1;
    FollowLabels(s);
    s.cursor.previousCopy = s.recordBuffer;
}

void FieldRight(EditorState& s) {
    s.location = "CRK";
    s.cursor.previousField = s.cursor.field;
    s.cursor.previousRow = s.cursor.row;
    s.cursor.field = s.cursor.field == field::kLast ? field::kFirst : s.cursor.field + 1;
    FollowLabels(s);
    s.cursor.previousCopy = s.recordBuffer;
}

}  // namespace vtl::editor
