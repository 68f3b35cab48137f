/*
 * Compares a pointer file with two that the data file could give, one built from the records as
 * they stand and one built after compaction; a match with either ends the check. Otherwise it
 * looks at the size and the header, then at each entry, then at the menus that lack one. Order and
 * remaining bytes come last, and only when the entries themselves gave no finding.
 */
#include "check/pointer_check.h"

#include <vector>

#include "common/menu_record.h"
#include "common/pointer_file.h"
#include "common/menu/compaction.h"
#include "common/menu/menu_records.h"
#include "common/menu/pointer_build.h"
#include "common/menu/sort_keys.h"

namespace vtl::check {
namespace {

// The entries a pointer build of `data` writes, in their order.
std::vector<MenuNameEntry> BuiltMenus(std::string data) {
    // CollectMenus changes names and flags in the records it is given, so it works on this
    // function's own copy.
    return SortedMenus(CollectMenus(data).menus);
}

// Returns the first entry of that name, as a pointer into `menus` that holds until the vector
// changes.
const MenuNameEntry* Named(const std::vector<MenuNameEntry>& menus, std::string_view name) {
    for (const MenuNameEntry& e : menus) {
        if (e.Menu() == name) return &e;
    }
    return nullptr;
}

// The first record of the menu in the data file, or 0.
std::int64_t FirstRecordOf(std::string_view data, std::string_view name) {
    const std::int64_t records = WholeRecords(data);
    for (std::int64_t n = 1; n <= records; ++n) {
        if (FieldIn(RecordAt(data, n), menu_record::kMenu) == name) return n;
    }
    return 0;
}

}  // namespace

void CheckPointerFile(std::string_view data, const std::optional<std::string>& pointer,
                      Findings& out) {
    const auto found = [&](std::int64_t n, std::string text) {
        out.push_back({kPointerFile, n, std::move(text)});
    };
    const std::string whole(
        data.substr(0, static_cast<std::size_t>(WholeRecords(data)) * menu_record::kLength));
    const std::vector<MenuNameEntry> asItStands = BuiltMenus(whole);
    const std::vector<MenuNameEntry> afterMaintenance =
        BuiltMenus(CompactRecords(whole, false, ""));

    // Without a usable pointer file there is a finding only if compaction leaves a menu to list; a
    // folder of deleted records needs none.
    if (!pointer || pointer->size() < menu_name_entry::kUsableLength) {
        if (!afterMaintenance.empty()) {
            found(0, std::string(pointer ? "holds no menu" : "not found") +
                         ": users see no menu until VTLEDIT rebuilds it, which it does when "
                         "it starts");
        }
        return;
    }
    if (*pointer == PointerFileBytes(asItStands) ||
        *pointer == PointerFileBytes(afterMaintenance)) {
        return;
    }

    const std::size_t rest = pointer->size() % menu_name_entry::kLength;
    const auto records = static_cast<std::int64_t>(pointer->size() / menu_name_entry::kLength);
    if (rest != 0) {
        found(0, std::to_string(rest) + " bytes after record " + std::to_string(records) +
                     " are no whole record (a partial last record)");
    }
    // Records count from 1 and the first is the header, so record 1 starts at byte 0 and the menus
    // begin at record 2.
    const auto entryAt = [&](std::int64_t n) {
        return MenuNameEntry::FromBytes(std::string_view(*pointer).substr(
            static_cast<std::size_t>(n - 1) * menu_name_entry::kLength, menu_name_entry::kLength));
    };
    if (entryAt(1).Bytes() != MenuNameEntry::Header().Bytes()) {
        found(1, "the header is not the one VTLFM writes (\"RES\", \"RES\", \"2.0\")");
    }

    std::vector<MenuNameEntry> listed;
    // Counted after the size and header findings, so a wrong header alone does not keep the order
    // check below from running.
    std::size_t findingsBefore = out.size();
    for (std::int64_t n = 2; n <= records; ++n) {
        const MenuNameEntry entry = entryAt(n);
        const std::string menu = Quoted(entry.Menu());
        const MenuNameEntry* built = Named(afterMaintenance, entry.Menu());
        const MenuNameEntry* builtNow = Named(asItStands, entry.Menu());
        if (Named(listed, entry.Menu())) {
            found(n, "menu " + menu + " is listed again");
        } else if (!built && !builtNow) {
            // A menu that neither build lists is explained by its records: none bears the name, or
            // some do and the build passes them over.
            found(n, FirstRecordOf(whole, entry.Menu()) == 0
                         ? "menu " + menu + " has no items in MAINMENU.DAT"
                         : "menu " + menu +
                               " is left out by a pointer build (its items are flagged, or it "
                               "is past the 20th)");
        } else if ((!built || entry.Level() != built->Level()) &&
                   (!builtNow || entry.Level() != builtNow->Level())) {
            // The level is reported when it fits neither build. One of the two entries exists
            // here, because the branch before took the case where both are missing.
            const MenuNameEntry& lowest = built ? *built : *builtNow;
            found(n, "menu " + menu + " has level " + Quoted(entry.Level()) +
                         ", the lowest level of its items is " + Quoted(lowest.Level()));
        }
        // Entries with a finding are kept too, so that a later repeat is recognized and the next
        // loop does not also call the menu missing.
        listed.push_back(entry);
    }
    // Only menus that outlast maintenance must have an entry; one made up of deleted records may
    // be absent.
    for (const MenuNameEntry& e : afterMaintenance) {
        if (Named(listed, e.Menu())) continue;
        found(0, "menu " + Quoted(e.Menu()) + " (MAINMENU.DAT record " +
                     std::to_string(FirstRecordOf(whole, e.Menu())) + ") has no entry");
    }
    if (out.size() != findingsBefore || rest != 0) return;

    // The same menus and levels: what differs is their order or other bytes.
    for (std::size_t i = 1; i < listed.size(); ++i) {
        if (KeyGreater(listed[i - 1].Bytes(), listed[i].Bytes(), menu_name_entry::kMenu)) {
            // listed[0] came from record 2, so listed[i] is record i + 2: the second menu, i = 1,
            // is reported as record 3.
            found(static_cast<std::int64_t>(i) + 2,
                  "menu " + Quoted(listed[i].Menu()) + " comes after " +
                      Quoted(listed[i - 1].Menu()) + ": the names are out of order");
            return;
        }
    }
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const MenuNameEntry* built = Named(afterMaintenance, listed[i].Menu());
        // One of the two lookups succeeds, since an entry unknown to both builds gave a finding
        // above and ended the check.
        if (!built) built = Named(asItStands, listed[i].Menu());
        if (listed[i].Bytes() != built->Bytes()) {
            found(static_cast<std::int64_t>(i) + 2,
                  "menu " + Quoted(listed[i].Menu()) +
                      ": the entry differs from the one VTLFM writes (its reserved bytes)");
        }
    }
}

}  // namespace vtl::check
