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

}  // namespace

void RemoveDeletedItems(MaintState& state) {
    state.location = "DI";
    con::Signal(con::tones::kProgress);
    ShowProgress(state, kRemovingMessage);
    HideInterpreterOutput(state);

    // A missing data file is created empty by the read, so the backup comes
    // out empty too and an older backup never poses as the last data.
    DataBytes data = ReadDataFile(state);
    CompactRecords(data, state.dmMode, state.menuName);
    WriteDataFile(state, std::move(data), true);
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
