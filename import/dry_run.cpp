/*
 * Builds the text of a dry run by comparing the files as they are with the finished import plan,
 * and writes nothing itself. Three record lists carry the work: the old data file, the imported
 * text, and the data after flagging and the pointer build. The first two are matched by
 * DiffRecords, the last two record by record, so the user's own changes are told apart from those
 * the build makes. Menus and pointer entries follow, then one closing line. The lists are views
 * into the plan's strings, which must outlive them.
 */
#include "import/dry_run.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/menu/menu_records.h"
#include "common/pointer_file.h"
#include "import/record_diff.h"

namespace vtl::import {

namespace {

// Positions counted from 0 in the field order of the text: menu, item, file, path, level, CP,
// parameters. The first two also index kTextFields through Shown.
constexpr std::size_t kMenuField = 0;
constexpr std::size_t kItemField = 1;
constexpr std::size_t kLevelField = 4;

// Record r, counted from 1, lands at index r - 1. Bytes after the last whole record are left out,
// and the views are valid only as long as the bytes behind data.
std::vector<std::string_view> Records(std::string_view data) {
    std::vector<std::string_view> records;
    const std::int64_t n = WholeRecords(data);
    for (std::int64_t r = 1; r <= n; ++r) records.push_back(RecordAt(data, r));
    return records;
}

// A file's bytes, none when it is missing.
std::string_view BytesOf(const std::optional<std::string>& file) {
    return file ? std::string_view(*file) : std::string_view();
}

std::string Shown(std::size_t field, std::string_view record) {
    return ShownField(field, FieldIn(record, kTextFields[field].place));
}

std::string MenuAndItem(std::string_view record) {
    return "menu " + Shown(kMenuField, record) + ", item " + Shown(kItemField, record);
}

// The fields in which two records differ: `name "old" becomes "new"`.
std::string FieldChanges(std::string_view before, std::string_view after) {
    std::string out;
    for (std::size_t f = 0; f < std::size(kTextFields); ++f) {
        const RecordField place = kTextFields[f].place;
        // The stored bytes are compared, not the shown form, so a difference in the padding counts
        // as a change too.
        if (FieldIn(before, place) == FieldIn(after, place)) continue;
        if (!out.empty()) out += "; ";
        out += std::string(kTextFields[f].name) + " " + Shown(f, before) + " becomes " +
               Shown(f, after);
    }
    return out;
}

// What the flagging and the pointer build did to one record, or "".
std::string BuildChange(std::string_view before, std::string_view after) {
    const std::string menu = Shown(kMenuField, after);
    // One sentence at most comes out for a record, and a new menu name is told before a change of
    // its flag.
    if (FieldIn(before, menu_record::kMenu) != FieldIn(after, menu_record::kMenu)) {
        return "the pointer build gives the record without a menu name the name " + menu;
    }
    const std::string_view was = FieldIn(before, menu_record::kCp);
    const std::string_view now = FieldIn(after, menu_record::kCp);
    if (was == now) return "";
    // The new flag decides first. Only when neither flag is set now does the old one tell which of
    // them went.
    if (now == kOverflowMenu) return "flagged OM: menu " + menu + " is past the 20th";
    if (now == kOverflowItem) return "flagged OI: past the 100th item of menu " + menu;
    if (was == kOverflowMenu) return "its OM flag goes: menu " + menu + " is among the first 20";
    return "its OI flag goes: among the first 100 items of menu " + menu;
}

// Each name once, in the order of first appearance, compared as the whole stored field.
std::vector<std::string_view> MenuNames(std::string_view data) {
    std::vector<std::string_view> names;
    for (std::string_view record : Records(data)) {
        const std::string_view name = FieldIn(record, menu_record::kMenu);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

std::vector<MenuNameEntry> Entries(std::string_view pointer) {
    std::vector<MenuNameEntry> entries;
    // The first slot is passed over and a cut-off last one is ignored: a file of three slots and a
    // few odd bytes gives two entries, an empty file none.
    for (std::size_t at = menu_name_entry::kLength; at + menu_name_entry::kLength <= pointer.size();
         at += menu_name_entry::kLength) {
        entries.push_back(MenuNameEntry::FromBytes(pointer.substr(at, menu_name_entry::kLength)));
    }
    return entries;
}

// The pointer leads into the given vector, so it must not be kept after that vector changes or
// ends.
const MenuNameEntry* Named(const std::vector<MenuNameEntry>& entries, std::string_view name) {
    for (const MenuNameEntry& e : entries) {
        if (e.Menu() == name) return &e;
    }
    return nullptr;
}

void PointerChanges(const ImportPlan& plan, std::string& out) {
    if (!plan.PointerChanges()) return;
    const std::string prefix = std::string(kPointerFile) + ": ";
    const std::vector<MenuNameEntry> before = Entries(BytesOf(plan.oldPointer));
    const std::vector<MenuNameEntry> after = Entries(plan.pointer);
    const auto menu = [](const MenuNameEntry& e) { return ShownField(kMenuField, e.Menu()); };
    const auto level = [](const MenuNameEntry& e) { return ShownField(kLevelField, e.Level()); };
    // Remembered to see below whether the comparison of names and levels has written anything.
    const std::size_t length = out.size();
    for (const MenuNameEntry& e : after) {
        const MenuNameEntry* old = Named(before, e.Menu());
        if (!old) {
            out += prefix + "menu " + menu(e) + " added, level " + level(e) + "\n";
        } else if (old->Level() != e.Level()) {
            out += prefix + "menu " + menu(e) + ": level " + level(*old) + " becomes " + level(e) +
                   "\n";
        }
    }
    for (const MenuNameEntry& e : before) {
        if (!Named(after, e.Menu())) out += prefix + "menu " + menu(e) + " gone\n";
    }
    // The bytes differ although no menu was added, dropped or given another level, so one line
    // tells that the file is written all the same.
    if (out.size() != length) return;
    out += prefix + (plan.oldPointer ? "written anew, in the order and form VTLFM writes it\n"
                                     : "made: there is none\n");
}

}  // namespace

std::string DryRunReport(const ImportPlan& plan, const MenuText& text, std::string_view fileName) {
    std::string out;
    const std::string file(fileName);
    const auto lineOf = [&](std::int64_t record) {
        // Records count from 1 and the line table from 0, so record 3 takes its line from
        // lines[2]. The imported records stand in the order of the text, which makes their number
        // valid for this table.
        return file + ":" + std::to_string(text.lines[static_cast<std::size_t>(record - 1)]) +
               ": record " + std::to_string(record);
    };
    const std::vector<std::string_view> before = Records(BytesOf(plan.oldData));
    const std::vector<std::string_view> imported = Records(plan.imported);
    const std::vector<std::string_view> after = Records(plan.data);

    for (const RecordEdit& e : DiffRecords(before, imported)) {
        switch (e.kind) {
            case RecordEdit::kSame:
                break;
            case RecordEdit::kChanged: {
                std::string was;
                // Tells the old place when records before it came or went: the seventh record that
                // becomes the fifth is shown as record 5 with "(record 7 now)".
                if (e.before != e.after) was = " (record " + std::to_string(e.before) + " now)";
                out += lineOf(e.after) + was + " changed: " +
                       FieldChanges(before[static_cast<std::size_t>(e.before - 1)],
                                    imported[static_cast<std::size_t>(e.after - 1)]) +
                       "\n";
                break;
            }
            case RecordEdit::kAdded:
                out += lineOf(e.after) +
                       " added: " + MenuAndItem(imported[static_cast<std::size_t>(e.after - 1)]) +
                       "\n";
                break;
            case RecordEdit::kRemoved:
                out += std::string(kMenuDataFile) + ":" + std::to_string(e.before) +
                       ": record removed: " +
                       MenuAndItem(before[static_cast<std::size_t>(e.before - 1)]) + "\n";
                break;
        }
    }
    for (std::size_t r = 0; r < after.size(); ++r) {
        // The plan's data starts as a copy of the imported bytes and is flagged in place, so the
        // same index means the same record in both lists.
        const std::string change = BuildChange(imported[r], after[r]);
        if (!change.empty()) out += lineOf(static_cast<std::int64_t>(r) + 1) + ": " + change + "\n";
    }

    const std::vector<std::string_view> menusBefore = MenuNames(BytesOf(plan.oldData));
    // Taken from the data after the build, so a name the pointer build gives to a nameless record
    // counts as a menu as well.
    const std::vector<std::string_view> menusAfter = MenuNames(plan.data);
    for (std::string_view name : menusAfter) {
        if (std::find(menusBefore.begin(), menusBefore.end(), name) == menusBefore.end())
            out += "menu " + ShownField(kMenuField, name) + " added\n";
    }
    for (std::string_view name : menusBefore) {
        if (std::find(menusAfter.begin(), menusAfter.end(), name) == menusAfter.end())
            out += "menu " + ShownField(kMenuField, name) + " gone\n";
    }
    PointerChanges(plan, out);

    if (!plan.DataChanges() && !plan.PointerChanges()) {
        out += "nothing to change: " + std::string(kMenuDataFile) + " and " + kPointerFile +
               " stay as they are\n";
    } else {
        // Also reached when the pointer file alone changes; both counts may then be equal. With no
        // old data file and 12 records in the text it reads "would hold 12 records (0 now)".
        out += "dry run, nothing changed: " + std::string(kMenuDataFile) + " would hold " +
               std::to_string(after.size()) + " records (" + std::to_string(before.size()) +
               " now)\n";
    }
    return out;
}

}  // namespace vtl::import
