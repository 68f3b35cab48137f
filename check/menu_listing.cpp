/*
 * Writes the whole records of a data file as text, grouped by menu. One pass collects the record
 * numbers of each menu name; the groups are then sorted through a list of indexes, which leaves
 * names and record numbers paired, and written out one after the other.
 */
#include "check/menu_listing.h"

#include <algorithm>
#include <vector>

#include "common/console/cp437.h"
#include "common/menu_record.h"
#include "common/menu/menu_records.h"
#include "common/menu/sort_keys.h"

namespace vtl::check {
namespace {

constexpr menu_record::Field kFields[] = {
    menu_record::kMenu,  menu_record::kItem, menu_record::kFile,   menu_record::kPath,
    menu_record::kLevel, menu_record::kCp,   menu_record::kCommand};

std::string Line(std::string_view record) {
    std::string line;
    for (const menu_record::Field& f : kFields) {
        if (!line.empty()) line += '\t';
        line += TrimRight(con::Cp437ToUtf8(FieldIn(record, f)));
    }
    return line + '\n';
}

}  // namespace

std::string MenuListing(std::string_view data) {
    const std::int64_t records = WholeRecords(data);
    // The menus in order of first appearance, each with its records.
    std::vector<std::string_view> names;
    // members[i] belongs to names[i], so the two grow together. Record numbers count from 1.
    std::vector<std::vector<std::int64_t>> members;
    for (std::int64_t n = 1; n <= records; ++n) {
        const std::string_view name = FieldIn(RecordAt(data, n), menu_record::kMenu);
        auto at = std::find(names.begin(), names.end(), name);
        if (at == names.end()) {
            names.push_back(name);
            members.emplace_back();
            at = names.end() - 1;
        }
        members[static_cast<std::size_t>(at - names.begin())].push_back(n);
    }
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto waiting = [&](std::size_t i) { return TrimRight(names[i]) == kNewItemNameTrimmed; };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Records still waiting for a menu go last: if just b waits, the answer is true and a
        // comes first. Otherwise the swapped arguments ask whether a is below b, which is false
        // for equal keys, as stable_sort needs.
        if (waiting(a) != waiting(b)) return waiting(b);
        return KeyGreater(names[b], names[a], {0, menu_record::kMenu.width});
    });

    std::string out;
    for (std::size_t i : order) {
        for (std::int64_t n : members[i]) out += Line(RecordAt(data, n));
    }
    return out;
}

}  // namespace vtl::check
