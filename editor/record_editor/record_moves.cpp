#include "editor/record_editor/record_moves.h"

#include "editor/record_editor/record_access.h"
#include "editor/record_editor/record_fields.h"
#include "editor/record_editor/record_screen.h"
#include "editor/record_editor/record_view.h"

namespace vtl::editor {
namespace {

void KeepField(EditorState& s) {
    s.cursor.previousField = s.cursor.field;
}

RecordView ViewOf(const EditorState& s) {
    return ViewAt(s.cursor.position, s.cursor.row, s.selection.recordCount);
}

// Takes the view a move gives: the field the cursor left is kept for its
// redraw, the window listed when the move lists it, the current record read.
// A move inside the window reads the new record before anything is listed.
void ShowMove(EditorState& s, const ViewMove& m) {
    if (!m.acts) return;
    KeepField(s);
    s.cursor.position = m.view.position;
    if (m.copy == LeftRecord::kRecordLeft) {
        s.cursor.previousCopy = s.recordBuffer;
        ReadCurrentRecord(s);
    }
    if (m.listed) ShowRecords(s, m.view.first, m.view.first + kViewLines - 1);
    s.cursor.row = m.view.row;
    s.cursor.previousRow = m.previousRow;
    if (m.reads && (m.listed || m.copy != LeftRecord::kRecordLeft)) ReadCurrentRecord(s);
    if (m.copy == LeftRecord::kNewRecord) s.cursor.previousCopy = s.recordBuffer;
}

// The column labels follow the cursor into Path and Filename.
void FollowLabels(EditorState& s) {
    ShowPathLabel(s, s.cursor.field == field::kPath);
    ShowFileLabel(s, s.cursor.field == field::kFile);
}

}  // namespace

void MoveHome(EditorState& s) {
    s.location = "HMKY";
    ShowMove(s, HomeMove(ViewOf(s)));
}

void MoveEnd(EditorState& s) {
    s.location = "ENDK";
    ShowMove(s, EndMove(ViewOf(s), s.mode.adding));
}

void MoveUp(EditorState& s) {
    s.location = "CUK";
    ShowMove(s, UpMove(ViewOf(s)));
}

void MoveDown(EditorState& s) {
    s.location = "CDK";
    ShowMove(s, DownMove(ViewOf(s)));
}

void PageUp(EditorState& s) {
    s.location = "PUK";
    ShowMove(s, PageUpMove(ViewOf(s)));
}

void PageDown(EditorState& s) {
    s.location = "PDK";
    ShowMove(s, PageDownMove(ViewOf(s)));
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
