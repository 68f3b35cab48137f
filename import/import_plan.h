// What an import makes of a folder's menu files: the records of the text in
// their order, then what VTLFM does to them: items past the 100th of a menu
// flagged "OI", the pointer build with its names and "OM" flags, and the new
// pointer file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/menu/menu_text.h"

namespace vtl::import {

struct OverflowMenu {
    std::string name;  // the menu-name field
    std::int64_t items = 0;
};

struct ImportPlan {
    // The files as they are: nothing when missing.
    std::optional<std::string> oldData;
    std::optional<std::string> oldPointer;
    // The text's records, then the bytes after the last whole record of
    // the old data file, which every rewrite keeps.
    std::string imported;
    // The same after the flagging and the pointer build: the new data file.
    std::string data;
    std::string pointer;
    std::vector<OverflowMenu> overflowMenus;
    bool tooManyMenus = false;

    bool DataChanges() const { return !oldData || *oldData != data; }
    bool PointerChanges() const { return !oldPointer || *oldPointer != pointer; }
};

ImportPlan PlanImport(const MenuText& text, std::optional<std::string> oldData,
                      std::optional<std::string> oldPointer);

}  // namespace vtl::import
