/*
 * Turns a position in the current view into a record number of the menu data file, and reads or
 * writes that record. RecordNumberAt decides for both directions: it gives 0 for a position that
 * holds no record, and then a read yields a default MenuRecord and a write does nothing. The data
 * file is opened anew for each access.
 */
#include "editor/record_access.h"

#include "common/dos/files.h"

namespace vtl::editor {

bool IsWholeFileView(const EditorState& s) {
    return s.selectedMenu == kWholeFileName;
}

bool InAddMode(const EditorState& s) {
    return s.addMarker == "add";
}

std::int64_t RecordNumberAt(const EditorState& s, std::int64_t position) {
    if (position < 1 || position > s.recordCount) return 0;
    if (IsWholeFileView(s)) return position;
    // The list is indexed by the position itself, so a list of size 5 serves positions 1 to 4.
    if (position >= static_cast<std::int64_t>(s.itemIndex.size())) return 0;
    return s.itemIndex[position];
}

MenuRecord ReadRecordAt(const EditorState& s, std::int64_t position) {
    const std::int64_t n = RecordNumberAt(s, position);
    if (n < 1) return MenuRecord();
    dos::RecordFile data(kMenuDataFile, menu_record::kLength);
    return MenuRecord::FromBytes(data.Read(n));
}

void ReadCurrentRecord(EditorState& s) {
    s.recordBuffer = ReadRecordAt(s, s.currentPosition);
}

void WriteCurrentRecord(EditorState& s) {
    const std::int64_t n = RecordNumberAt(s, s.currentPosition);
    if (n < 1) return;
    WriteDataRecord(n, s.recordBuffer);
}

bool DataFileReadOnly() {
    dos::RecordFile data(kMenuDataFile, menu_record::kLength);
    return data.ReadOnly();
}

std::int64_t DataFileRecords() {
    dos::RecordFile data(kMenuDataFile, menu_record::kLength);
    return data.Records();
}

void WriteDataRecord(std::int64_t n, const MenuRecord& r) {
    dos::RecordFile data(kMenuDataFile, menu_record::kLength);
    data.Write(n, r.Bytes());
}

}  // namespace vtl::editor
