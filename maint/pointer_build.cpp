/*
 * Builds the pointer file from the menu data: the records are read, CollectMenus gathers the
 * menus, their names are sorted and the pointer file is replaced. Records changed on the way go to
 * WriteDataFile before that. state.location is moved on as the work proceeds, so a failure is
 * reported with the step it reached. The 20-menu notice waits for a key, so it comes last.
 */
#include "maint/pointer_build.h"

#include <utility>

#include "common/console/console.h"
#include "common/console/tones.h"
#include "common/dos/files.h"
#include "maint/data_file.h"
#include "maint/screen.h"

namespace vtl::maint {

namespace {

// The three FM messages are 28 characters each, so one printed over another at the same place
// covers it whole.
constexpr const char* kCreatingMessage = " Creating pointer file...   ";
constexpr const char* kBuildingMessage = " Building pointer file ...  ";
constexpr const char* kWritingMessage = " Writing new pointer file.. ";
constexpr const char* kDmMessage = " File maintenance in progress";
constexpr double kWritingPause = 2;

constexpr int kNoticeColumn = 11;
constexpr int kNoticeWidth = 45;
constexpr int kPressKeyRow = 24;
constexpr const char* kPressKey = "Press any key to continue.";

void ShowTooManyMenusNotice(MaintState& state) {
    OpenNoticeWindow(state);
    // Set after OpenNoticeWindow, which leaves "EW" there.
    state.location = "MW";
    con::Signal(con::tones::kWarning);
    const ColourScheme& c = state.colours;
    con::SetColours(c.background);
    const char* lines[] = {
        "More that 20 Menu Names exist!  A maximum  ",
        "of 20 Menu Names are allowed.  Items in the ",
        "extra menus have been flagged with [OM] in  ",
        "the CP field.  These menus and items will   ",
        "NOT appear in any user menu until the Menu  ",
        "Name has been changed to an existing Menu   ",
        "Name or other Menus have been deleted.      ",
    };
    int row = 15;
    for (const char* line : lines) {
        con::Locate(row++, kNoticeColumn);
        con::Print(line);
    }
    // The seven lines take rows 15 to 21, so this blanks rows 22 and 23, above the key prompt on
    // row 24.
    for (; row <= 23; ++row) {
        con::Locate(row, kNoticeColumn);
        con::Print(std::string(kNoticeWidth, ' '));
    }
    con::SetColours(c.key);
    con::Locate(kPressKeyRow, kNoticeColumn);
    con::Print(kPressKey);
    con::WaitKey();
    CloseNoticeWindow();
}

}  // namespace

void BuildPointerFile(MaintState& state) {
    state.location = "GP";
    const ColourScheme& c = state.colours;
    DataBytes data = ReadDataFile(state);

    if (state.dmMode) {
        con::Locate(kDmRow, kDmColumn, 0);
        con::SetColours(c.key + con::kBlink);
        con::Print(kDmMessage);
        HideInterpreterOutput(state);
    } else {
        con::Locate(kStatusRow, kStatusColumn, 0);
        con::SetColours(c.key + con::kBlink, c.background, c.border);
        con::Signal(con::tones::kProgress);
        con::Print(kCreatingMessage);
        con::SetColours(c.text, c.background, c.border);
    }

    MenuTable table = CollectMenus(data);
    // Names, flags and the trailing bytes go back in one step; the backup
    // keeps what the compaction left in it.
    if (table.recordsChanged) {
        WriteDataFile(state, std::move(data), false);
    } else {
        // ReadDataFile may have emptied writtenData; unchanged bytes are put back so that the next
        // job need not read the file again.
        state.writtenData = std::move(data);
    }

    if (!state.dmMode) {
        con::Locate(kStatusRow, kStatusColumn, 0);
        con::SetColours(c.key + con::kBlink);
        con::Signal(con::tones::kProgress);
        con::Print(kBuildingMessage);
    }

    state.location = "SA";
    const std::vector<MenuNameEntry> sorted = SortedMenus(table.menus);

    state.location = "GP2";
    con::Signal(con::tones::kProgress);
    if (!state.dmMode) {
        con::Locate(kStatusRow, kStatusColumn);
        con::SetColours(c.key + con::kBlink, c.background, c.border);
        con::Print(kWritingMessage);
        con::Pause(kWritingPause);
    }

    ReplacePointerFile(PointerFileBytes(sorted));
    // Called here as well as in main, so the held files go in place before the notice below can
    // wait for a key.
    dos::FinishReplacements();
    dos::CloseAll();

    if (!state.dmMode) RestoreStrip(state);
    // In DM mode the text colour is still the background colour from HideInterpreterOutput, and
    // later text would not show.
    con::SetColours(c.text);

    if (table.tooMany) ShowTooManyMenusNotice(state);
}

}  // namespace vtl::maint
