// The sort of the menu items and of the menu-name table: a Shell sort with
// halving gaps and shrinking passes, on keys compared without regard to the
// case of a-z. It is not stable; equal keys end where these exact steps
// leave them, which the files of the suite depend on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/base/fixed_record.h"

namespace vtl {

// Key of `a` sorts after key of `b`: both upper-cased (a-z only) and compared
// by character code over the field's full width.
bool KeyGreater(std::string_view a, std::string_view b, RecordField key);

// Sorts whole entries (records or menu-name entries) by the key field.
void ShellSort(std::vector<std::string>& entries, RecordField key);

// The menu's records, each given by where its bytes are (in file order),
// put in order of their item names where they lie. Only a record whose
// place gets another record is written. Returns whether a record moved.
bool SortMenuRecords(std::span<char* const> records);
// The same for the records at the positions of `index` (record numbers in
// file order) in `data`.
bool SortMenuRecords(std::string& data, const std::vector<std::int64_t>& index);

}  // namespace vtl
