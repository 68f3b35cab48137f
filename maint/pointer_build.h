// The pointer build job (common/menu/pointer_build.h) with its messages:
// the new MENUNME.FIL written, the old one kept as MENUNME.BAK.
#pragma once

#include "common/menu/pointer_build.h"
#include "maint/maint_state.h"

namespace vtl::maint {

// The whole job with its messages and the 20-menu notice (location words
// "GP", "GP2", "MW").
void BuildPointerFile(MaintState& state);

}  // namespace vtl::maint
