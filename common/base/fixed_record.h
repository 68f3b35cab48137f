// The one shape of the suite's data files: fixed-length records of named
// fields, text left-aligned and blank-padded in code page 437.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace vtl {

// Where a field stands in its record.
struct RecordField {
    std::size_t offset;
    std::size_t width;
};

// Field `f` of a whole record held elsewhere (a file's bytes in memory).
constexpr std::string_view FieldIn(std::string_view record, RecordField f) {
    return record.substr(f.offset, f.width);
}

// Stores `text` in field `f` of the record at `record`: left-aligned,
// blank-padded and cut to the field's width.
inline void StoreFieldIn(char* record, RecordField f, std::string_view text) {
    for (std::size_t i = 0; i < f.width; ++i) record[f.offset + i] = i < text.size() ? text[i] : ' ';
}

// One record of `Length` bytes, every byte `fill` until set.
template <std::size_t Length, char Fill>
class FixedRecord {
  public:
    static constexpr std::size_t kLength = Length;

    FixedRecord() { bytes_.fill(Fill); }

    std::string_view Bytes() const { return {bytes_.data(), bytes_.size()}; }
    std::string_view Get(RecordField f) const { return FieldIn(Bytes(), f); }

    // Stores `text` left-aligned, blank-padded and cut to the field's width.
    void Set(RecordField f, std::string_view text) { StoreFieldIn(bytes_.data(), f, text); }
    // One byte of the record, for flag fields.
    char At(std::size_t offset) const { return bytes_[offset]; }
    void Put(std::size_t offset, char c) { bytes_[offset] = c; }

  protected:
    // The first `Length` bytes of `raw`, zero bytes where it is shorter (a
    // record read past the end of its file).
    void Assign(std::string_view raw) {
        bytes_.fill(0);
        raw.copy(bytes_.data(), std::min(raw.size(), Length));
    }

  private:
    std::array<char, Length> bytes_;
};

}  // namespace vtl
