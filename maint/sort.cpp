#include "maint/sort.h"

#include <utility>
#include <vector>

#include "common/base/error_code.h"
#include "common/console/console.h"
#include "maint/data_file.h"
#include "maint/screen.h"

namespace vtl::maint {

namespace {

constexpr const char* kSortingMessage = " Sorting Menu Items... ";

}  // namespace

void SortItems(MaintState& state, const MenuRecordScan& found) {
    state.location = "SI";
    const ColourScheme& c = state.colours;
    con::SetColours(c.text, c.background, c.border);
    con::Locate(kStatusRow, kStatusColumn);
    con::SetColours(c.key + con::kBlink);
    con::Print(kSortingMessage);
    if (found.records.empty()) return;

    // The menu's records are sorted apart from the file, from the bytes the
    // scan read: a menu already in order is never read again or written,
    // and the file itself is never copied or changed in memory.
    state.location = "SA";
    std::vector<std::string> sorted = found.bytes;
    std::vector<char*> places;
    for (std::string& record : sorted) places.push_back(record.data());
    if (!SortMenuRecords(places)) return;

    state.location = "SI";
    const DataBytes data = ReadDataFile(state);
    // The records put in order are the ones in the file: a file another
    // program replaced or changed since the scan is left as it is.
    if (state.dataFile != found.file) Throw(err::kFileReplaced);
    std::vector<DataBytes::RecordChange> changes;
    for (std::size_t i = 0; i < found.records.size(); ++i) {
        const std::string_view now = data.Record(found.records[i]);
        if (now != found.bytes[i]) Throw(err::kFileReplaced);
        if (now != sorted[i]) changes.push_back({found.records[i], sorted[i]});
    }
    state.location = "SI2";
    // The sorted menu goes in with the rest of the file in one step; the
    // backup is left to the compaction, so it still holds the data before it.
    WriteDataFile(state, data.PiecesWith(changes));
}

}  // namespace vtl::maint
