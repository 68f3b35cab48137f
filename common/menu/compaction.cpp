#include "common/menu/compaction.h"

#include "common/menu/menu_records.h"

namespace vtl {

namespace {

bool IsDropped(std::string_view record, bool dmMode, std::string_view menuName) {
    if (FieldIn(record, menu_record::kLevel) == kDeletedMark) return true;
    return dmMode && IsRecordOfMenu(record, menuName);
}

}  // namespace

void CompactRecords(DataBytes& data, bool dmMode, std::string_view menuName) {
    if (data.Records() == 0) {
        // The first record is read before the end is tested: past the end it
        // reads as zero bytes, and such a record is never dropped.
        data.PrependZeroRecord();
        return;
    }
    // Kept records close up; the bytes after the last whole record follow them.
    data.DropRecords([&](std::string_view record) { return IsDropped(record, dmMode, menuName); });
}

std::string CompactRecords(std::string old, bool dmMode, std::string_view menuName) {
    DataBytes data(std::move(old));
    CompactRecords(data, dmMode, menuName);
    return std::move(data).Joined();
}

}  // namespace vtl
