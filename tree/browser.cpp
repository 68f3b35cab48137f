#include "tree/browser.h"

#include "common/location_record.h"

namespace vtl::tree {

// Until the panes are built the browser leaves FLOC.DAT empty: the editor
// then finds nothing chosen.
void RunBrowser(TreeState& state) {
    state.locations.Open(kLocationFile, location_record::kLength);
    state.locations.Close();
}

}  // namespace vtl::tree
