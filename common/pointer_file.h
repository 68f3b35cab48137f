// MENUNME.FIL: 48-byte MenuNameEntry records; record 1 is a header, records 2
// onward one menu each, sorted by name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/base/fixed_record.h"
#include "common/menu_record.h"

namespace vtl {

inline constexpr const char* kPointerFile = "MENUNME.FIL";
inline constexpr const char* kPointerBackup = "MENUNME.BAK";

namespace menu_name_entry {
using Field = RecordField;
inline constexpr std::size_t kLength = 48;
inline constexpr Field kMenu{0, 15};
inline constexpr Field kReserved{15, 30};
inline constexpr Field kLevel{45, 3};
// The pointer file holds at most this many menus.
inline constexpr int kMaxMenus = 20;
// Shorter than this, the pointer file holds no menu (at most the header),
// and the editor has it rebuilt.
inline constexpr std::size_t kUsableLength = kLength + 1;
inline constexpr std::string_view kHeaderMenu = "RES";
inline constexpr std::string_view kHeaderReserved = "RES";
inline constexpr std::string_view kFormatVersion = "2.0";
}  // namespace menu_name_entry

// A new entry is all zero bytes.
class MenuNameEntry : public FixedRecord<menu_name_entry::kLength, '\0'> {
  public:
    static MenuNameEntry FromBytes(std::string_view raw) {
        MenuNameEntry e;
        e.Assign(raw);
        return e;
    }
    // The header record: "RES" blank-padded, reserved "RES" blank-padded, "2.0".
    static MenuNameEntry Header() {
        MenuNameEntry e;
        e.Set(menu_name_entry::kMenu, menu_name_entry::kHeaderMenu);
        e.Set(menu_name_entry::kReserved, menu_name_entry::kHeaderReserved);
        e.Set(menu_name_entry::kLevel, menu_name_entry::kFormatVersion);
        return e;
    }
    std::string_view Menu() const { return Get(menu_name_entry::kMenu); }
    std::string_view Level() const { return Get(menu_name_entry::kLevel); }
};

}  // namespace vtl
