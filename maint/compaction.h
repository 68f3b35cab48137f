// Compaction: records marked deleted (and in DM mode every record of the
// named menu) are removed; the rest close up in their old order and the data
// as it was becomes MAINMENU.BAK.
#pragma once

#include <string>
#include <string_view>

#include "maint/data_bytes.h"
#include "maint/maint_state.h"

namespace vtl::maint {

// The new data file for `old`. Record 1 is always taken, so a file without
// records gives one record of zero bytes (the next pointer build names it
// with the new-item name). Bytes after the last whole record stay at the end.
std::string CompactRecords(std::string old, bool dmMode, std::string_view menuName);
// The same on the data as the jobs hold it.
void CompactRecords(DataBytes& data, bool dmMode, std::string_view menuName);

// The whole job with its messages (location word "DI").
void RemoveDeletedItems(MaintState& state);

}  // namespace vtl::maint
