// The compaction job: records marked deleted (and in DM mode every record of
// the named menu) go (common/menu/compaction.h) and the data as it was
// becomes MAINMENU.BAK.
#pragma once

#include "common/menu/compaction.h"
#include "maint/maint_state.h"

namespace vtl::maint {

// The whole job with its messages (location word "DI").
void RemoveDeletedItems(MaintState& state);

}  // namespace vtl::maint
