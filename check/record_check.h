// The records of MAINMENU.DAT as the menu system meets them: records marked
// deleted and waiting for maintenance, items flagged "OI" or "OM" (or that
// the next pointer build would flag or clear), levels that are no level,
// records never filled, and a partial last record.
#pragma once

#include <string_view>

#include "check/findings.h"

namespace vtl::check {

void CheckRecords(std::string_view data, Findings& out);

}  // namespace vtl::check
