// MAINMENU.DAT as the jobs handle it: read whole (mapped, DataBytes),
// changed in memory, and put back in one step, so a failed run leaves the
// previous complete file and never a partial one. Bytes after the last whole
// record are kept after the last record by every rewrite.
#pragma once

#include "common/menu/data_bytes.h"
#include "common/menu/menu_records.h"
#include "maint/maint_state.h"

namespace vtl::maint {

// The data file's bytes. Opening it creates a missing file empty, as every
// job of this program always has.
DataBytes ReadDataFile(MaintState& state);
// Replaces the data file by `data`. Another program's file put under its
// name since it was read stays as it is: nothing changes, 77. With `takeBackup` the old file
// becomes MAINMENU.BAK (an older backup goes); without, MAINMENU.BAK is not touched.
void WriteDataFile(MaintState& state, DataBytes data, bool takeBackup);
// The same for the data as written from `pieces`, without a backup; the
// next job reads the file again.
void WriteDataFile(MaintState& state, std::span<const std::string_view> pieces);

}  // namespace vtl::maint
