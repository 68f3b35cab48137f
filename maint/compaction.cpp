#include "maint/compaction.h"

#include "common/console/console.h"
#include "common/dos/files.h"
#include "maint/data_file.h"
#include "maint/screen.h"

namespace vtl::maint {

namespace {

constexpr const char* kRemovingMessage = " Removing Deleted Items...";
constexpr int kDmMessageWidth = 30;

bool IsDropped(std::string_view record, bool dmMode, std::string_view menuName) {
    if (FieldOf(record, menu_record::kLevel) == kDeletedMark) return true;
    return dmMode && IsRecordOfMenu(record, menuName);
}

}  // namespace

std::string CompactRecords(std::string_view old, bool dmMode, std::string_view menuName) {
    const std::int64_t records = WholeRecords(old);
    const std::string_view trailing =
        old.substr(static_cast<std::size_t>(records) * menu_record::kLength);
    std::string kept;
    kept.reserve(old.size());
    if (records == 0) {
        // The first record is read before the end is tested: past the end it
        // reads as zero bytes, and such a record is never dropped.
        kept.assign(menu_record::kLength, '\0');
    }
    for (std::int64_t n = 1; n <= records; ++n) {
        const std::string_view record = RecordAt(old, n);
        if (!IsDropped(record, dmMode, menuName)) kept.append(record);
    }
    kept.append(trailing);
    return kept;
}

void RemoveDeletedItems(MaintState& state) {
    state.location = "DI";
    con::Tone(1300, 1);
    ShowProgress(state, kRemovingMessage);
    HideInterpreterOutput(state);

    const std::string old = ReadDataFile();
    WriteDataFile(CompactRecords(old, state.dmMode, state.menuName), true);
    dos::CloseAll();

    const ColourScheme& c = state.colours;
    if (state.dmMode) {
        con::SetColours(c.background, c.text, c.border);
        con::Locate(kDmRow, kDmColumn, 0);
        con::PrintLine(std::string(kDmMessageWidth, ' '));
    } else {
        RestoreStrip(state);
        con::SetColours(c.text);
    }
}

}  // namespace vtl::maint
