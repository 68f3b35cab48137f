#include "editor/item_search.h"

#include <string>

#include "common/console/box_chars.h"
#include "common/console/console.h"
#include "common/console/tones.h"
#include "common/dos/files.h"
#include "common/item_scan.h"
#include "common/menu/overflow_items.h"
#include "editor/widgets/message_window.h"
#include "editor/widgets/shown_text.h"

namespace vtl::editor {

namespace {
// The system's own words, "listen in the" and "will are flagged" included:
// the notice stays as users have always seen it (VTLFM's own notice of the
// same case has its own words).
constexpr OverflowWording kWording{"of these items will are flagged in the",
                                   "Menu Data File with [OI] in the CP field."};
}  // namespace

void ShowSearching(EditorState& s) {
    s.location = "CLCTR";
    const std::string shade(65, con::box::kLightShade);
    con::SetColours(s.colours.frame, s.colours.background);
    // The shaded field closes in from rows 24 and 12 over the chooser's box.
    for (int k = 1; k <= 8; ++k) {
        con::Locate(25 - k, 9, 0);
        con::Print(shade);
        con::Locate(11 + k, 9, 0);
        con::Print(shade);
    }
    con::SetColours(s.colours.text, s.colours.background);
    con::Locate(14, 30, 0);
    con::PrintLine(" < Searching... > ");
    con::Locate(1, 1, 0);
}

void ScanItems(EditorState& s, const std::string& menu) {
    s.location = "GIP";
    MenuRecordScan found = FindMenuRecords(menu);
    s.selection.dataFile = found.file;
    s.selection.recordCount = 0;
    for (std::int64_t record : found.records)
        s.selection.itemIndex[++s.selection.recordCount] = record;
    if (found.overflow) {
        con::Signal(con::tones::kOverflow);
        FlagOverflow(s, menu);
    }
}

void FlagOverflow(EditorState& s, const std::string& menu) {
    s.location = "FOFL";
    MessageWindow(s, 13, 9, 10);
    ShowOverflowNotice(ShownText(menu), kWording, s.colours.key);

    dos::RecordFile data(kMenuDataFile, menu_record::kLength);
    // Whole records only, as the scan counted them.
    const std::int64_t records = data.Records();
    // The records are those whose menu-name field is the chosen 15
    // characters, trailing blanks included.
    OverflowFlagging flagging(menu, MenuMatch::kWholeField);
    for (std::int64_t r = 1; r <= records; ++r) {
        std::string record = data.Read(r);
        if (flagging.Apply(record.data())) data.Write(r, record);
    }
    data.Close();
    ShowBasePage(s);
}

}  // namespace vtl::editor
