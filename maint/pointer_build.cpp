#include "maint/pointer_build.h"

#include <utility>

#include "common/console/console.h"
#include "common/console/tones.h"
#include "common/dos/files.h"
#include "maint/data_file.h"
#include "maint/screen.h"
#include "maint/sort.h"

namespace vtl::maint {

namespace {

constexpr const char* kCreatingMessage = " Creating pointer file...   ";
constexpr const char* kBuildingMessage = " Building pointer file ...  ";
constexpr const char* kWritingMessage = " Writing new pointer file.. ";
constexpr const char* kDmMessage = " File maintenance in progress";
constexpr double kWritingPause = 2;

constexpr int kNoticeColumn = 11;
constexpr int kNoticeWidth = 45;
constexpr int kPressKeyRow = 24;
constexpr const char* kPressKey = "Press any key to continue.";

bool IsZeroName(std::string_view record) {
    return FieldOf(record, menu_record::kMenu).find_first_not_of('\0') == std::string_view::npos;
}

void ShowTooManyMenusNotice(MaintState& state) {
    OpenNoticeWindow(state);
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

MenuTable CollectMenus(DataBytes& data) {
    using menu_name_entry::kMaxMenus;
    MenuTable table;
    // The names and lowest level values of the menus met so far, for a
    // quick look-up: every record is looked up.
    struct Known {
        std::string name;
        long value;
    };
    std::vector<Known> known;
    known.reserve(kMaxMenus);
    data.ForEachRecord([&](char* bytes) {
        const std::string_view record(bytes, menu_record::kLength);
        if (IsZeroName(record)) {
            StoreField(bytes, menu_record::kMenu, kNewItemName);
            table.recordsChanged = true;
        }
        const std::string_view name = FieldOf(record, menu_record::kMenu);
        const std::string_view level = FieldOf(record, menu_record::kLevel);
        if (TrimRight(name) == kNewItemNameTrimmed) return;
        const bool wasFlagged = FieldOf(record, menu_record::kCp) == kOverflowMenu;
        if (wasFlagged) {
            StoreField(bytes, menu_record::kCp, "");
        } else if (FieldOf(record, menu_record::kCp) == kOverflowItem) {
            return;
        }
        std::size_t found = 0;
        while (found < known.size() && known[found].name != name) ++found;
        bool flagged = false;
        if (found < known.size()) {
            const long value = LevelValue(level);
            if (value < known[found].value) {
                known[found].value = value;
                table.menus[found].Set(menu_name_entry::kLevel, level);
            }
        } else if (static_cast<int>(table.menus.size()) >= kMaxMenus) {
            table.tooMany = true;
            StoreField(bytes, menu_record::kCp, kOverflowMenu);
            flagged = true;
        } else {
            MenuNameEntry e;
            e.Set(menu_name_entry::kMenu, name);
            e.Set(menu_name_entry::kLevel, level);
            table.menus.push_back(e);
            known.push_back({std::string(name), LevelValue(level)});
        }
        if (flagged != wasFlagged) table.recordsChanged = true;
    });
    return table;
}

MenuTable CollectMenus(std::string& data) {
    DataBytes bytes(std::move(data));
    MenuTable table = CollectMenus(bytes);
    data = std::move(bytes).Joined();
    return table;
}

std::vector<MenuNameEntry> SortedMenus(const std::vector<MenuNameEntry>& menus) {
    // Sorted as whole 48-byte entries by their menu-name field.
    std::vector<std::string> entries;
    for (const MenuNameEntry& e : menus) entries.emplace_back(e.Bytes());
    ShellSort(entries, menu_name_entry::kMenu);
    std::vector<MenuNameEntry> sorted;
    for (const std::string& e : entries) sorted.push_back(MenuNameEntry::FromBytes(e));
    return sorted;
}

std::string PointerFileBytes(const std::vector<MenuNameEntry>& menus) {
    std::string bytes(MenuNameEntry::Header().Bytes());
    for (const MenuNameEntry& e : menus) bytes.append(e.Bytes());
    return bytes;
}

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

    // Without an old pointer file there is nothing to keep: an older backup
    // would only pose as the previous one. It goes first, so that no run,
    // however it ends, leaves it beside the new file.
    if (!dos::Exists(kPointerFile) && dos::Exists(kPointerBackup)) dos::Delete(kPointerBackup);
    dos::ReplaceFile(kPointerFile, PointerFileBytes(sorted), kPointerBackup);
    dos::CloseAll();

    if (!state.dmMode) RestoreStrip(state);
    con::SetColours(c.text);

    if (table.tooMany) ShowTooManyMenusNotice(state);
}

}  // namespace vtl::maint
