// The item scan before a sort and the 100-item limit: the menu's records are
// found by the shared block scan; past the 100th the user is told and every
// further record of the menu is flagged "OI".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/item_scan.h"
#include "common/menu/overflow_items.h"
#include "maint/maint_state.h"

namespace vtl::maint {

// The menu's first 100 records in file order, their numbers and their bytes
// (location word "GIP"); with more, the overflow tones, the notice and the
// flagging.
MenuRecordScan ScanItems(MaintState& state);

// In `data`: old "OI" flags of the menu cleared, every record of the menu
// past the 100th flagged "OI" (its records by name, trailing blanks aside).
// Returns whether any record was written.
inline bool MarkOverflowItems(std::string& data, std::string_view menuName) {
    return vtl::MarkOverflowItems(data, menuName, MenuMatch::kName);
}

// The notice, a key, then the flags written (location word "FO").
void FlagOverflowItems(MaintState& state);

}  // namespace vtl::maint
