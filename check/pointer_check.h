// MENUNME.FIL against MAINMENU.DAT: the pointer file must be what a pointer
// build of the data file writes, before or after the records marked deleted
// go. Each entry that differs is named: a menu without an entry, an entry
// without a menu, a level that is not the menu's lowest, the order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "check/findings.h"

namespace vtl::check {

// `pointer` is the pointer file's bytes, nothing when it is missing.
void CheckPointerFile(std::string_view data, const std::optional<std::string>& pointer,
                      Findings& out);

}  // namespace vtl::check
