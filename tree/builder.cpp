#include "tree/builder.h"

#include "common/location_record.h"

namespace vtl::tree {

// Until the search is built the builder leaves FLOC.DAT empty: the editor
// then finds nothing to add.
void RunBuilder(TreeState& state) {
    state.locations.Open(kLocationFile, location_record::kLength);
    state.locations.Close();
}

}  // namespace vtl::tree
