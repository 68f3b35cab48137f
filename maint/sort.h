// The sort job: a menu's items put in order of their names
// (common/menu/sort_keys.h), with its message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/menu/sort_keys.h"
#include "maint/maint_state.h"

namespace vtl::maint {

// The job with its message (location words "SI", "SA", "SI2").
void SortItems(MaintState& state, const std::vector<std::int64_t>& index);

}  // namespace vtl::maint
