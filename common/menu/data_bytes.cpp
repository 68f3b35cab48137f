/*
 * Keeps one buffer, a string or a mapped file, and describes the current data as ranges of whole
 * records in it plus a tail. Dropping records changes the ranges alone, and record numbers count
 * through what is left, so they shift after a drop. The views handed out point into that buffer
 * and must not outlive it.
 */
#include "common/menu/data_bytes.h"

#include <utility>

#include "common/base/error_code.h"

namespace vtl {

DataBytes::DataBytes(std::string bytes) : owned_(std::move(bytes)) {
    TakeWhole(owned_.size());
}

DataBytes::DataBytes(dos::MappedFile file) : mapped_(std::move(file)) {
    TakeWhole(mapped_.size());
}

void DataBytes::TakeWhole(std::size_t size) {
    // The integer division cuts to whole records: 250 bytes at 114 a record give one part of 228
    // and a tail of 22.
    const std::size_t whole = size / menu_record::kLength * menu_record::kLength;
    records_.clear();
    if (whole > 0) records_.push_back({0, whole});
    tail_ = {whole, size - whole};
}

std::int64_t DataBytes::Records() const {
    std::size_t bytes = 0;
    for (const Part& part : records_) bytes += part.length;
    return static_cast<std::int64_t>(bytes / menu_record::kLength);
}

std::string_view DataBytes::Record(std::int64_t n) const {
    // An offset in the data as it is now, so each part passed takes its length off before the next
    // is tried.
    std::size_t skip = static_cast<std::size_t>(n - 1) * menu_record::kLength;
    for (const Part& part : records_) {
        if (skip < part.length) return {Base() + part.offset + skip, menu_record::kLength};
        skip -= part.length;
    }
    Throw(err::kBadRecordNumber);
}

std::vector<std::string_view> DataBytes::PiecesWith(std::span<const RecordChange> changes) const {
    std::vector<std::string_view> pieces;
    pieces.reserve(records_.size() + 2 * changes.size() + 1);
    std::size_t next = 0;  // the next change
    std::size_t at = 0;    // where the piece starts in the data
    for (std::string_view piece : Pieces()) {
        while (next < changes.size()) {
            const std::size_t change =
                static_cast<std::size_t>(changes[next].record - 1) * menu_record::kLength;
            // `at` counts in the current data, not in the buffer. With three records in one piece
            // and record 2 changed, the result is bytes 0-113, the new record, then bytes 228-341.
            // No record may come twice: `change - at` would wrap below zero.
            if (change + menu_record::kLength > at + piece.size()) break;
            pieces.push_back(piece.substr(0, change - at));
            pieces.push_back(changes[next].bytes);
            piece.remove_prefix(change - at + menu_record::kLength);
            at = change + menu_record::kLength;
            ++next;
        }
        pieces.push_back(piece);
        at += piece.size();
    }
    // A change left over names a record past the last whole one; the tail is too short to take it.
    if (next < changes.size()) Throw(err::kBadRecordNumber);
    return pieces;
}

void DataBytes::PrependZeroRecord() {
    std::string joined(menu_record::kLength, '\0');
    for (std::string_view piece : Pieces()) joined += piece;
    *this = DataBytes(std::move(joined));
}

std::vector<std::string_view> DataBytes::Pieces() const {
    std::vector<std::string_view> pieces;
    pieces.reserve(records_.size() + 1);
    for (const Part& part : records_) pieces.emplace_back(Base() + part.offset, part.length);
    if (tail_.length > 0) pieces.emplace_back(Base() + tail_.offset, tail_.length);
    return pieces;
}

std::string DataBytes::Joined() && {
    // Data that is its own whole string already goes out as it is.
    if (mapped_.size() == 0 &&
        (records_.empty() ||
         (records_.size() == 1 && records_[0].offset == 0 && records_[0].length == tail_.offset))) {
        if (records_.empty() && tail_.offset != 0) {
            // Every record was left out: only the bytes after them remain.
            return owned_.substr(tail_.offset);
        }
        return std::move(owned_);
    }
    std::string joined;
    for (std::string_view piece : Pieces()) joined += piece;
    return joined;
}

}  // namespace vtl
