// DIR.LST and FIL.LST: the browser's work lists of one directory, 13-byte
// records with no header, read one at a time by index.
#pragma once

#include <cstddef>

#include "common/menu_record.h"
#include "tree/tree_state.h"

namespace vtl::tree::list_entry {

using menu_record::Field;
inline constexpr std::size_t kLength = kListRecordLength;
inline constexpr Field kName{0, 12};
inline constexpr Field kMark{12, 1};
static_assert(kMark.offset + kMark.width == kLength);
inline constexpr char kNotChosen = '\0';
inline constexpr char kChosen = '\x10';  // the selection mark shown beside the name

}  // namespace vtl::tree::list_entry
