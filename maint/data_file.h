// MAINMENU.DAT as the jobs handle it: read whole (mapped, DataBytes),
// changed in memory, and put back in one step, so a failed run leaves the previous complete file
// and never a partial one. Bytes after the last whole record (a file whose
// length is no multiple of 114) are no record: no job counts, reads or
// changes them, and every rewrite keeps them after the last record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/menu_record.h"
#include "maint/maint_state.h"

namespace vtl::maint {

// The data file's bytes. Opening it creates a missing file empty, as every
// job of this program always has.
DataBytes ReadDataFile(MaintState& state);
// Replaces the data file by `data`. With `takeBackup` the old file becomes
// MAINMENU.BAK (an older backup goes); without, MAINMENU.BAK is not touched.
void WriteDataFile(MaintState& state, DataBytes data, bool takeBackup);

inline std::int64_t WholeRecords(std::string_view data) {
    return static_cast<std::int64_t>(data.size() / menu_record::kLength);
}
// Record n (from 1) of `data`, which must be a whole record.
inline std::string_view RecordAt(std::string_view data, std::int64_t n) {
    return data.substr(static_cast<std::size_t>(n - 1) * menu_record::kLength,
                       menu_record::kLength);
}
// Field `f` of a whole record: `text`, padded with blanks or cut.
inline void StoreField(char* record, menu_record::Field f, std::string_view text) {
    for (std::size_t i = 0; i < f.width; ++i)
        record[f.offset + i] = i < text.size() ? text[i] : ' ';
}
inline void StoreField(std::string& data, std::int64_t n, menu_record::Field f,
                       std::string_view text) {
    StoreField(data.data() + static_cast<std::size_t>(n - 1) * menu_record::kLength, f, text);
}
inline std::string_view FieldOf(std::string_view record, menu_record::Field f) {
    return record.substr(f.offset, f.width);
}
// A record of the menu: its menu-name field without trailing blanks is the name.
inline bool IsRecordOfMenu(std::string_view record, std::string_view menuName) {
    return TrimRight(FieldOf(record, menu_record::kMenu)) == TrimRight(menuName);
}

}  // namespace vtl::maint
