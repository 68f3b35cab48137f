// MAINMENU.DAT's bytes held in memory: its whole records and which of them
// belong to a menu. Bytes after the last whole record (a file whose length is
// no multiple of 114) are no record: nothing counts, reads or changes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/base/fixed_record.h"
#include "common/base/text.h"
#include "common/menu_record.h"

namespace vtl {

inline std::int64_t WholeRecords(std::string_view data) {
    return static_cast<std::int64_t>(data.size() / menu_record::kLength);
}

// Record n (from 1) of `data`, which must be a whole record.
inline std::string_view RecordAt(std::string_view data, std::int64_t n) {
    return data.substr(static_cast<std::size_t>(n - 1) * menu_record::kLength,
                       menu_record::kLength);
}

// Record n of `data` to change in place.
inline char* RecordBytesAt(std::string& data, std::int64_t n) {
    return data.data() + static_cast<std::size_t>(n - 1) * menu_record::kLength;
}

// How a record is found to belong to a menu.
enum class MenuMatch {
    // Its menu-name field without trailing blanks is the name without them
    // (VTLFM, which is given the name on its command line).
    kName,
    // Its menu-name field is the 15 characters given, trailing blanks
    // included (the editor, which takes them from the pointer file).
    kWholeField,
};

inline bool IsRecordOfMenu(std::string_view record, std::string_view menuName,
                           MenuMatch match = MenuMatch::kName) {
    const std::string_view field = FieldIn(record, menu_record::kMenu);
    if (match == MenuMatch::kWholeField) return field == menuName;
    return TrimRight(field) == TrimRight(menuName);
}

}  // namespace vtl
