#include "maint/sort.h"

#include <utility>
#include <vector>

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

    // The menu's records are sorted apart from the file: the file itself is
    // never copied or changed in memory, and a menu already in order is
    // never written.
    const DataBytes data = ReadDataFile(state);
    state.location = "SA";
    std::vector<std::string> sorted;
    sorted.reserve(index.size());
    for (std::int64_t n : index) sorted.emplace_back(data.Record(n));
    std::vector<char*> places;
    for (std::string& record : sorted) places.push_back(record.data());
    if (!SortMenuRecords(places)) return;
    std::vector<DataBytes::RecordChange> changes;
    for (std::size_t i = 0; i < index.size(); ++i) {
        if (data.Record(index[i]) != sorted[i]) changes.push_back({index[i], sorted[i]});
    }
    state.location = "SI2";
    // The sorted menu goes in with the rest of the file in one step; the
    // backup is left to the compaction, so it still holds the data before it.
    WriteDataFile(state, data.PiecesWith(changes));
}

}  // namespace vtl::maint
