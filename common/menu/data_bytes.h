// The data file's bytes as the jobs of one run pass them on: the file as it
// was read (mapped, not copied) and, in order, the parts of it that make the
// data now. A compaction only leaves parts out and a job that changes a
// record changes it where it lies, so records that stay as they were are
// never copied; the file is written from the parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos/files.h"
#include "common/menu_record.h"

namespace vtl {

class DataBytes {
  public:
    DataBytes() = default;
    explicit DataBytes(std::string bytes);
    explicit DataBytes(dos::MappedFile file);

    // Whole records now.
    std::int64_t Records() const;
    // Whole record n (from 1) as it is now.
    std::string_view Record(std::int64_t n) const;
    // `visit(char* record)` for every whole record, in order.
    template <class Visit>
    void ForEachRecord(Visit visit) {
        for (const Part& part : records_) {
            for (std::size_t at = part.offset; at < part.offset + part.length;
                 at += menu_record::kLength) {
                visit(Base() + at);
            }
        }
    }
    // Leaves out every whole record for which `drop(std::string_view)` holds.
    template <class Drop>
    void DropRecords(Drop drop) {
        std::vector<Part> kept;
        ForEachRecord([&](char* record) {
            if (drop(std::string_view(record, menu_record::kLength))) return;
            const std::size_t at = static_cast<std::size_t>(record - Base());
            if (!kept.empty() && kept.back().offset + kept.back().length == at) {
                kept.back().length += menu_record::kLength;
            } else {
                kept.push_back({at, menu_record::kLength});
            }
        });
        records_ = std::move(kept);
    }
    // A record of zero bytes before everything else.
    void PrependZeroRecord();

    // The data in order, for writing: the records, then the bytes after the
    // last whole record.
    std::vector<std::string_view> Pieces() const;
    // Whole records given anew, by record number (from 1).
    struct RecordChange {
        std::int64_t record = 0;
        std::string_view bytes;
    };
    // Pieces() with the records of `changes` (in rising order) in place of
    // the ones now: a mapped file is written straight from its pages, none of
    // them changed (a changed page of a mapping costs far more than a piece).
    std::vector<std::string_view> PiecesWith(std::span<const RecordChange> changes) const;
    // The data as one string.
    std::string Joined() &&;

  private:
    struct Part {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    char* Base() { return mapped_.size() > 0 ? mapped_.data() : owned_.data(); }
    const char* Base() const { return mapped_.size() > 0 ? mapped_.data() : owned_.data(); }
    void TakeWhole(std::size_t size);

    std::string owned_;
    dos::MappedFile mapped_;
    std::vector<Part> records_;
    Part tail_;  // the bytes after the last whole record
};

}  // namespace vtl
