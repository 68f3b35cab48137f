/*
 * Flags a menu's records beyond the limit in their CP field and shows the notice about them. The
 * count lives in the flagging object, so one object must see the menu's records in file order,
 * from the first to the last.
 */
#include "common/menu/overflow_items.h"

#include "common/console/console.h"
#include "common/item_scan.h"

namespace vtl {

namespace {
constexpr int kNoticeRow = 16;
constexpr int kNoticeColumn = 14;
constexpr int kPressKeyRow = 24;
constexpr const char* kPressKey = "Press any key to continue.";
}  // namespace

bool OverflowFlagging::Apply(char* record) {
    const std::string_view bytes(record, menu_record::kLength);
    if (!IsRecordOfMenu(bytes, name_, match_)) return false;
    // `bytes` views the record itself, so the old flag is read before the store blanks it.
    const bool wasFlagged = FieldIn(bytes, menu_record::kCp) == kOverflowItem;
    if (wasFlagged) StoreFieldIn(record, menu_record::kCp, "");
    // The test comes before the count goes up: at 100 the record stays unflagged, at 101 it gets
    // the flag.
    const bool flagged = counter_ > kMaxMenuItems;
    if (flagged) StoreFieldIn(record, menu_record::kCp, kOverflowItem);
    ++counter_;
    return wasFlagged || flagged;
}

bool MarkOverflowItems(std::string& data, std::string_view menuName, MenuMatch match) {
    OverflowFlagging flagging(menuName, match);
    bool changed = false;
    const std::int64_t records = WholeRecords(data);
    for (std::int64_t n = 1; n <= records; ++n) {
        if (flagging.Apply(RecordBytesAt(data, n))) changed = true;
    }
    return changed;
}

void ShowOverflowNotice(std::string_view shownName, const OverflowWording& wording,
                        int keyColour) {
    const std::string lines[] = {
        "There more than 100 items listen in the",
        "menu [ " + std::string(shownName) + " ].  The remainder",
        std::string(wording.flaggedLine),
        std::string(wording.flagLine),
        "These items can only be accessed by using",
        "the F1 option from the MENU UTILITIES  ",
        "Selection Screen.                      ",
    };
    int row = kNoticeRow;
    // Seven lines from row 16 end at row 22, two above the key prompt.
    for (const std::string& line : lines) {
        con::Locate(row++, kNoticeColumn, 0);
        con::Print(line);
    }
    con::SetColours(keyColour);
    con::Locate(kPressKeyRow, kNoticeColumn, 0);
    con::Print(kPressKey);
    con::WaitKey();
}

}  // namespace vtl
