// The sort of the menu items and of the menu-name table: a Shell sort with
// halving gaps and shrinking passes, on keys compared without regard to the
// case of a-z. It is not stable; equal keys end where these exact steps
// leave them, which the files of the suite depend on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/menu_record.h"
#include "maint/maint_state.h"

namespace vtl::maint {

// Key of `a` sorts after key of `b`: both upper-cased (a-z only) and compared
// by character code over the field's full width.
bool KeyGreater(std::string_view a, std::string_view b, menu_record::Field key);

// Sorts whole entries (records or menu-name entries) by the key field.
void ShellSort(std::vector<std::string>& entries, menu_record::Field key);

// The menu's records at the positions of `index` (record numbers in file
// order) put in order of their item names, in place in `data`. Returns
// whether a record moved.
bool SortMenuRecords(std::string& data, const std::vector<std::int64_t>& index);

// The job with its message (location words "SI", "SA", "SI2").
void SortItems(MaintState& state, const std::vector<std::int64_t>& index);

}  // namespace vtl::maint
