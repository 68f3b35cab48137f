#include "import/import_plan.h"

#include <algorithm>
#include <utility>

#include "common/item_scan.h"
#include "common/menu/menu_records.h"
#include "common/menu/overflow_items.h"
#include "common/menu/pointer_build.h"

namespace vtl::import {

namespace {

bool IsZeroName(std::string_view name) {
    return name.find_first_not_of('\0') == std::string_view::npos;
}

// Menus with more than 100 records in file order. Records with the new-item
// name or none belong to no menu a user opens, so none is flagged.
std::vector<OverflowMenu> OverflowMenus(std::string_view data) {
    std::vector<OverflowMenu> menus;
    const std::int64_t records = WholeRecords(data);
    for (std::int64_t n = 1; n <= records; ++n) {
        const std::string_view name = FieldIn(RecordAt(data, n), menu_record::kMenu);
        if (TrimRight(name) == kNewItemNameTrimmed || IsZeroName(name)) continue;
        auto at = std::find_if(menus.begin(), menus.end(),
                               [&](const OverflowMenu& m) { return m.name == name; });
        if (at == menus.end()) {
            menus.push_back({std::string(name), 0});
            at = menus.end() - 1;
        }
        ++at->items;
    }
    std::erase_if(menus, [](const OverflowMenu& m) {
        return m.items <= static_cast<std::int64_t>(kMaxMenuItems);
    });
    return menus;
}

}  // namespace

ImportPlan PlanImport(const MenuText& text, std::optional<std::string> oldData,
                      std::optional<std::string> oldPointer) {
    ImportPlan plan;
    plan.oldData = std::move(oldData);
    plan.oldPointer = std::move(oldPointer);
    for (const std::string& record : text.records) plan.imported += record;
    if (plan.oldData) {
        const std::size_t whole =
            static_cast<std::size_t>(WholeRecords(*plan.oldData)) * menu_record::kLength;
        plan.imported += plan.oldData->substr(whole);
    }

    plan.data = plan.imported;
    // As VTLFM flags a menu when it sorts it, and the editor when it opens
    // it; then the pointer build, in which flagged items count for nothing.
    plan.overflowMenus = OverflowMenus(plan.data);
    for (const OverflowMenu& menu : plan.overflowMenus) {
        MarkOverflowItems(plan.data, menu.name, MenuMatch::kName);
    }
    const MenuTable table = CollectMenus(plan.data);
    plan.pointer = PointerFileBytes(SortedMenus(table.menus));
    plan.tooManyMenus = table.tooMany;
    return plan;
}

}  // namespace vtl::import
