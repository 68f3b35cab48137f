#include "maint/sort.h"

#include <utility>

#include "common/console/console.h"
#include "maint/data_file.h"
#include "maint/screen.h"

namespace vtl::maint {

namespace {

constexpr const char* kSortingMessage = " Sorting Menu Items... ";

}  // namespace

void SortItems(MaintState& state, const std::vector<std::int64_t>& index) {
    state.location = "SI";
    const ColourScheme& c = state.colours;
    con::SetColours(c.text, c.background, c.border);
    con::Locate(kStatusRow, kStatusColumn);
    con::SetColours(c.key + con::kBlink);
    con::Print(kSortingMessage);
    if (index.empty()) return;

    std::string data = ReadDataFile(state).Joined();
    state.location = "SA";
    const bool moved = SortMenuRecords(data, index);
    state.location = "SI2";
    // The sorted menu goes in with the rest of the file in one step; the
    // backup is left to the compaction, so it still holds the data before it.
    if (moved) WriteDataFile(state, DataBytes(std::move(data)), false);
}

}  // namespace vtl::maint
