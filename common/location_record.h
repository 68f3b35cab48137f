// FLOC.DAT: 43-byte LocationRecords, no header, written by VTLTREE and read
// by VTLEDIT.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/menu_record.h"

namespace vtl {

inline constexpr const char* kLocationFile = "FLOC.DAT";

namespace location_record {
using menu_record::Field;
inline constexpr std::size_t kLength = 43;
inline constexpr Field kPath{0, 30};
inline constexpr Field kFile{30, 12};
inline constexpr Field kState{42, 1};
inline constexpr char kActive = '\0';
inline constexpr char kWithdrawn = '1';
// Both programs count the records in 16-bit signed numbers.
inline constexpr long kMaxRecords = 32767;
}  // namespace location_record

}  // namespace vtl
