// The 100-item limit of a menu: every record of the menu past the 100th (in
// file order) is flagged "OI", and the first 100 lose an old "OI" flag. The
// editor and VTLFM both flag, each finding the menu's records by its own
// match rule, and both show the notice, each in its own words.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/menu/menu_records.h"

namespace vtl {

// The flagging one record at a time, in file order.
class OverflowFlagging {
  public:
    OverflowFlagging(std::string_view menuName, MenuMatch match) : name_(menuName), match_(match) {}
    // Flags or clears the whole record at `record` if it is one of the
    // menu's; returns whether its CP field was written (and so the record
    // is to be written back), even with the bytes it had.
    bool Apply(char* record);

  private:
    std::string name_;
    MenuMatch match_;
    std::size_t counter_ = 1;
};

// The flagging over every whole record of `data`. Returns whether any
// record was written.
bool MarkOverflowItems(std::string& data, std::string_view menuName, MenuMatch match);

// The two lines in which the notices differ.
struct OverflowWording {
    std::string_view flaggedLine;  // row 18: how the items are flagged
    std::string_view flagLine;     // row 19: the flag as the notice names it
};

// The notice in the window the caller has opened, in the colours it has set:
// `shownName` as the menu's name, "Press any key to continue." in
// `keyColour`; then it waits for a key.
void ShowOverflowNotice(std::string_view shownName, const OverflowWording& wording,
                        int keyColour);

}  // namespace vtl
