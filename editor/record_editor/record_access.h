// Reading and writing the records of the view the record editor shows: the
// selected menu's records through the item index, or the whole data file.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"

namespace vtl::editor {

// The record number in MAINMENU.DAT of a view position; 0 when the position
// names no record.
std::int64_t RecordNumberAt(const EditorState& s, std::int64_t position);

// MAINMENU.DAT as the record editor keeps it open for its session. Opened
// again, it must be the file the view was built from: another one that took
// its name throws 77, as a write into a file no longer under its name does.
dos::RecordFile& DataFile(EditorState& s);

// The record at a view position (a blank record when there is none).
MenuRecord ReadRecordAt(EditorState& s, std::int64_t position);
// Reads the current record into the record buffer.
void ReadCurrentRecord(EditorState& s);
// Writes the record buffer to the current record; nothing when the view
// holds no record at the current position.
void WriteCurrentRecord(EditorState& s);

// The data file cannot be written (read-only attribute or permissions).
bool DataFileReadOnly();

// Whole records in the data file.
std::int64_t DataFileRecords(EditorState& s);

}  // namespace vtl::editor
