/*
 * Turns positions in the shown view into record numbers and reads or writes those records through
 * one shared open file. Positions count from 1, and 0 stands for no record, which readers answer
 * with a blank record and writers by doing nothing.
 */
#include "editor/record_editor/record_access.h"

#include "common/base/error_code.h"
#include "common/dos/files.h"

namespace vtl::editor {

std::int64_t RecordNumberAt(const EditorState& s, std::int64_t position) {
    if (position < 1 || position > s.selection.recordCount) return 0;
    if (s.selection.WholeFile()) return position;
    if (position >= static_cast<std::int64_t>(s.selection.itemIndex.size())) return 0;
    return s.selection.itemIndex[position];
}

dos::RecordFile& DataFile(EditorState& s) {
    if (s.dataFile.IsOpen()) return s.dataFile;
    s.dataFile.Open(kMenuDataFile, menu_record::kLength);
    // Opened again (every program started in between closes all files): it
    // must be the file the view's record numbers belong to.
    const dos::FileIdentity opened = s.dataFile.Identity();
    // An empty identity, as BuildViewAgain leaves it, makes the file opened now the one the view
    // belongs to.
    if (s.selection.dataFile.Empty()) {
        s.selection.dataFile = opened;
    } else if (opened != s.selection.dataFile) {
        // Closed before the throw, or the next call would find it open and return it unchecked.
        s.dataFile.Close();
        Throw(err::kFileReplaced);
    }
    return s.dataFile;
}

MenuRecord ReadRecordAt(EditorState& s, std::int64_t position) {
    const std::int64_t n = RecordNumberAt(s, position);
    if (n < 1) return MenuRecord();
    return MenuRecord::FromBytes(DataFile(s).Read(n));
}

void ReadCurrentRecord(EditorState& s) {
    s.recordBuffer = ReadRecordAt(s, s.cursor.position);
}

void WriteCurrentRecord(EditorState& s) {
    const std::int64_t n = RecordNumberAt(s, s.cursor.position);
    if (n < 1) return;
    DataFile(s).Write(n, s.recordBuffer.Bytes());
}

bool DataFileReadOnly() {
    // Uses its own file object, so neither the session's open file nor the view's identity is
    // involved.
    dos::RecordFile data(kMenuDataFile, menu_record::kLength);
    return data.ReadOnly();
}

std::int64_t DataFileRecords(EditorState& s) {
    return DataFile(s).Records();
}

}  // namespace vtl::editor
