// What an import would change, as --dry-run prints it: records added,
// dropped and changed, each named by its line of the text (a dropped one by
// its record in the data file), what the flagging and the pointer build do
// to the records, the menus added or gone, and the pointer file's entries.
#pragma once

#include <string>
#include <string_view>

#include "common/menu/menu_text.h"
#include "import/import_plan.h"

namespace vtl::import {

std::string DryRunReport(const ImportPlan& plan, const MenuText& text, std::string_view fileName);

}  // namespace vtl::import
