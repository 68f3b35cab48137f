// FLOC.DAT: 43-byte LocationRecords, no header, written by VTLTREE and read
// by VTLEDIT.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/base/fixed_record.h"
#include "common/menu_record.h"

namespace vtl {

inline constexpr const char* kLocationFile = "FLOC.DAT";

namespace location_record {
using Field = RecordField;
inline constexpr std::size_t kLength = 43;
inline constexpr Field kPath{0, 30};
inline constexpr Field kFile{30, 12};
inline constexpr Field kState{42, 1};
inline constexpr char kActive = '\0';
inline constexpr char kWithdrawn = '1';
// Both programs count the records in 16-bit signed numbers.
inline constexpr long kMaxRecords = 32767;
}  // namespace location_record

// One record of FLOC.DAT: a new one is an active choice with a blank path and
// file name.
class LocationRecord : public FixedRecord<location_record::kLength, ' '> {
  public:
    LocationRecord() { SetState(location_record::kActive); }
    static LocationRecord FromBytes(std::string_view raw) {
        LocationRecord r;
        r.Assign(raw);
        return r;
    }
    LocationRecord(std::string_view path, std::string_view file) : LocationRecord() {
        Set(location_record::kPath, path);
        Set(location_record::kFile, file);
    }

    std::string_view Path() const { return Get(location_record::kPath); }
    std::string_view File() const { return Get(location_record::kFile); }
    char State() const { return At(location_record::kState.offset); }
    void SetState(char state) { Put(location_record::kState.offset, state); }
};

}  // namespace vtl
