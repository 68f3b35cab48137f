#include "maint/overflow_flagging.h"

#include <utility>

#include "common/console/console.h"
#include "common/console/tones.h"
#include "common/dos/files.h"
#include "common/item_scan.h"
#include "maint/data_file.h"
#include "maint/screen.h"

namespace vtl::maint {

namespace {

// The words VTLFM's notice has always had.
constexpr OverflowWording kWording{"of these items will be flagged in the",
                                   "Menu Data File with [ OI ] in the CP field."};

}  // namespace

MenuRecordScan ScanItems(MaintState& state) {
    state.location = "GIP";
    // The records found come with their bytes: a menu already in order is
    // told from them alone, without reading the file again.
    MenuRecordScan scan = FindMenuRecords(state.menuName, true);
    dos::CloseAll();
    if (scan.overflow) {
        con::Signal(con::tones::kOverflow);
        FlagOverflowItems(state);
        // The flagging may have changed the first hundred too (an old flag
        // cleared): they are taken again from the file as it now is.
        scan = FindMenuRecords(state.menuName, true);
        dos::CloseAll();
    }
    return scan;
}

void FlagOverflowItems(MaintState& state) {
    state.location = "FO";
    OpenNoticeWindow(state);
    con::SetColours(state.colours.background);
    ShowOverflowNotice(state.menuName, kWording, state.colours.key);
    std::string data = ReadDataFile(state).Joined();
    if (MarkOverflowItems(data, state.menuName)) {
        WriteDataFile(state, DataBytes(std::move(data)), false);
    }
    dos::CloseAll();
    CloseNoticeWindow();
}

}  // namespace vtl::maint
