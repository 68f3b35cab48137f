// Compaction: records marked deleted (and in DM mode every record of the
// named menu) are removed; the rest close up in their old order.
#pragma once

#include <string>
#include <string_view>

#include "common/menu/data_bytes.h"

namespace vtl {

// The new data file for `old`. Record 1 is always taken, so a file without
// records gives one record of zero bytes (the next pointer build names it
// with the new-item name). Bytes after the last whole record stay at the end.
std::string CompactRecords(std::string old, bool dmMode, std::string_view menuName);
// The same on the data as a run's jobs hold it.
void CompactRecords(DataBytes& data, bool dmMode, std::string_view menuName);

}  // namespace vtl
