// The sort job: a menu's items put in order of their names
// (common/menu/sort_keys.h), with its message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/item_scan.h"
#include "common/menu/sort_keys.h"
#include "maint/maint_state.h"

namespace vtl::maint {

// The job with its message (location words "SI", "SA", "SI2"), on the
// records the item scan found.
void SortItems(MaintState& state, const MenuRecordScan& found);

}  // namespace vtl::maint
