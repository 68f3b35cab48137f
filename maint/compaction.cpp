#include "maint/compaction.h"

#include "common/console/console.h"
#include "common/console/tones.h"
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

std::string CompactRecords(std::string data, bool dmMode, std::string_view menuName) {
    constexpr std::size_t kRecord = menu_record::kLength;
    const std::int64_t records = WholeRecords(data);
    if (records == 0) {
        // The first record is read before the end is tested: past the end it
        // reads as zero bytes, and such a record is never dropped.
        data.insert(0, kRecord, '\0');
        return data;
    }
    // Kept records close up in place; the bytes after the last whole record
    // follow them.
    std::size_t write = 0;
    for (std::int64_t n = 1; n <= records; ++n) {
        if (IsDropped(RecordAt(data, n), dmMode, menuName)) continue;
        const std::size_t read = static_cast<std::size_t>(n - 1) * kRecord;
        if (read != write) data.replace(write, kRecord, data, read, kRecord);
        write += kRecord;
    }
    const std::size_t end = static_cast<std::size_t>(records) * kRecord;
    data.erase(write, end - write);
    return data;
}

void RemoveDeletedItems(MaintState& state) {
    state.location = "DI";
    con::Signal(con::tones::kProgress);
    ShowProgress(state, kRemovingMessage);
    HideInterpreterOutput(state);

    // A missing data file is created empty by the read, so the backup comes
    // out empty too and an older backup never poses as the last data.
    WriteDataFile(state, CompactRecords(ReadDataFile(state), state.dmMode, state.menuName), true);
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
