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

constexpr int kNoticeColumn = 14;
constexpr int kPressKeyRow = 24;
constexpr const char* kPressKey = "Press any key to continue.";

void ShowOverflowNotice(MaintState& state) {
    OpenNoticeWindow(state);
    const ColourScheme& c = state.colours;
    con::SetColours(c.background);
    const std::string lines[] = {
        "There more than 100 items listen in the",
        "menu [ " + state.menuName + " ].  The remainder",
        "of these items will be flagged in the",
        "Menu Data File with [ OI ] in the CP field.",
        "These items can only be accessed by using",
        "the F1 option from the MENU UTILITIES  ",
        "Selection Screen.                      ",
    };
    int row = 16;
    for (const std::string& line : lines) {
        con::Locate(row++, kNoticeColumn, 0);
        con::Print(line);
    }
    con::SetColours(c.key);
    con::Locate(kPressKeyRow, kNoticeColumn, 0);
    con::Print(kPressKey);
}

}  // namespace

std::vector<std::int64_t> ScanItems(MaintState& state) {
    state.location = "GIP";
    MenuRecordScan scan = FindMenuRecords(state.menuName);
    dos::CloseAll();
    if (scan.overflow) {
        con::Signal(con::tones::kOverflow);
        FlagOverflowItems(state);
    }
    return scan.records;
}

bool MarkOverflowItems(std::string& data, std::string_view menuName) {
    const std::int64_t records = WholeRecords(data);
    std::size_t counter = 1;
    bool changed = false;
    for (std::int64_t n = 1; n <= records; ++n) {
        if (!IsRecordOfMenu(RecordAt(data, n), menuName)) continue;
        const bool wasFlagged = FieldOf(RecordAt(data, n), menu_record::kCp) == kOverflowItem;
        if (wasFlagged) StoreField(data, n, menu_record::kCp, "");
        const bool flagged = counter > kMaxMenuItems;
        if (flagged) StoreField(data, n, menu_record::kCp, kOverflowItem);
        changed = changed || flagged || wasFlagged;
        ++counter;
    }
    return changed;
}

void FlagOverflowItems(MaintState& state) {
    state.location = "FO";
    ShowOverflowNotice(state);
    con::WaitKey();
    std::string data = ReadDataFile(state).Joined();
    if (MarkOverflowItems(data, state.menuName)) {
        WriteDataFile(state, DataBytes(std::move(data)), false);
    }
    dos::CloseAll();
    CloseNoticeWindow();
}

}  // namespace vtl::maint
