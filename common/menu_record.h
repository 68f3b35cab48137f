// MAINMENU.DAT: fixed 114-byte records, no header. Text fields are CP437,
// left-aligned and blank-padded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/base/fixed_record.h"
#include "common/base/text.h"

namespace vtl {

inline constexpr const char* kMenuDataFile = "MAINMENU.DAT";
inline constexpr const char* kMenuDataBackup = "MAINMENU.BAK";

namespace menu_record {
using Field = RecordField;
inline constexpr std::size_t kLength = 114;
inline constexpr Field kMenu{0, 15};
inline constexpr Field kItem{15, 20};
inline constexpr Field kFile{35, 12};
inline constexpr Field kPath{47, 30};
inline constexpr Field kLevel{77, 3};
inline constexpr Field kCp{80, 2};
inline constexpr Field kCommand{82, 32};
static_assert(kCommand.offset + kCommand.width == kLength);
}  // namespace menu_record

// Menu name of records that belong to no menu yet: "NEW", full block, "ITEM".
inline const std::string kNewItemName = std::string("NEW\xDBITEM") + std::string(7, ' ');
inline const std::string kNewItemNameTrimmed = "NEW\xDBITEM";
// Pseudo menu name meaning every record of the data file; never stored.
inline constexpr std::string_view kWholeFileName = "MAINMENU.DATVTL";
inline constexpr std::string_view kDeletedMark = "DEL";
inline constexpr std::string_view kOverflowItem = "OI";
inline constexpr std::string_view kOverflowMenu = "OM";

// One record of MAINMENU.DAT, always exactly 114 bytes; a new one is blank.
class MenuRecord : public FixedRecord<menu_record::kLength, ' '> {
  public:
    // Takes the first 114 bytes of `raw`, zero-filling what is missing.
    static MenuRecord FromBytes(std::string_view raw) {
        MenuRecord r;
        r.Assign(raw);
        return r;
    }

    std::string_view Menu() const { return Get(menu_record::kMenu); }
    std::string_view Item() const { return Get(menu_record::kItem); }
    std::string_view File() const { return Get(menu_record::kFile); }
    std::string_view Path() const { return Get(menu_record::kPath); }
    std::string_view Level() const { return Get(menu_record::kLevel); }
    std::string_view Cp() const { return Get(menu_record::kCp); }
    std::string_view Command() const { return Get(menu_record::kCommand); }
};

// Numeric value of a level text: the number its leading digits spell after
// blanks; "DEL", blanks and anything not starting with a digit count as 0.
inline long LevelValue(std::string_view level) {
    std::size_t i = 0;
    while (i < level.size() && level[i] == ' ') ++i;
    long value = 0;
    while (i < level.size() && level[i] >= '0' && level[i] <= '9') {
        // A level field is three characters; a longer text must not overflow.
        if (value < 100000000) value = value * 10 + (level[i] - '0');
        ++i;
        if (i < level.size() && level[i] == ' ') {
            // blanks inside the digits are passed over, as the number reader did
            while (i < level.size() && level[i] == ' ') ++i;
        }
    }
    return value;
}

}  // namespace vtl
