/*
 * Reads the menu files into the lists a user may see. Both readers take a whole file into memory,
 * cut it into fixed-length records and skip those that fail a test, so the results keep file
 * order. The name from ReadUserMenus is what ReadUserItems matches on, while Shown makes text for
 * drawing only.
 */
#include "siblings/vtlmenu_lists.h"

#include "common/dos/files.h"
#include "common/pointer_file.h"

namespace vtl::menu {

std::vector<UserMenu> ReadUserMenus(int userLevel) {
    // Read whole, so that a missing file is not created by looking at it.
    std::string file = dos::ReadWholeFile(kPointerFile);
    std::vector<UserMenu> menus;
    // Division drops an incomplete record at the end of the file.
    std::size_t records = file.size() / menu_name_entry::kLength;
    // n counts records from 1, hence the n - 1 in the offset.
    for (std::size_t n = 2; n <= records && n <= menu_name_entry::kMaxMenus + 1; ++n) {
        MenuNameEntry entry = MenuNameEntry::FromBytes(std::string_view(file).substr(
            (n - 1) * menu_name_entry::kLength, menu_name_entry::kLength));
        if (entry.Menu() == kNewItemName) continue;
        long level = LevelValue(entry.Level());
        if (level > userLevel) continue;
        menus.push_back({std::string(entry.Menu()), level});
    }
    return menus;
}

std::vector<MenuRecord> ReadUserItems(const std::string& menuName, int userLevel) {
    std::string file = dos::ReadWholeFile(kMenuDataFile);
    std::vector<MenuRecord> items;
    std::size_t records = file.size() / menu_record::kLength;
    for (std::size_t n = 0; n < records && items.size() < kMaxItems; ++n) {
        MenuRecord r = MenuRecord::FromBytes(
            std::string_view(file).substr(n * menu_record::kLength, menu_record::kLength));
        // The name is compared with its trailing blanks, so pass the stored field and not its
        // Shown form.
        if (r.Menu() != menuName || r.Menu() == kNewItemName) continue;
        if (r.Cp() == kOverflowItem || r.Cp() == kOverflowMenu) continue;
        if (r.Level() == kDeletedMark) continue;
        if (LevelValue(r.Level()) > userLevel) continue;
        items.push_back(r);
    }
    return items;
}

std::string Shown(std::string_view field) {
    std::string text(TrimRight(field));
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    }
    return text;
}

}  // namespace vtl::menu
