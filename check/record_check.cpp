/*
 * Walks the whole records once and compares each with its twin in a copy that CollectMenus has
 * worked on. This way it reports both what stands in the file now and what the next pointer build
 * would change, without touching the caller's data.
 */
#include "check/record_check.h"

#include <string>

#include "common/menu_record.h"
#include "common/menu/menu_records.h"
#include "common/menu/pointer_build.h"

namespace vtl::check {
namespace {

constexpr int kHighestLevel = 100;

// A name of blanks is not a zero name; a single byte other than NUL is enough to make this false.
bool IsZeroName(std::string_view name) {
    return name.find_first_not_of('\0') == std::string_view::npos;
}

// Digits from the first character on, blanks after them, 0 to 100.
bool IsLevel(std::string_view level) {
    // Only the right end is trimmed, so a leading blank fails the digit test, and a blank field
    // leaves nothing and fails at once.
    const std::string_view digits = TrimRight(level);
    if (digits.empty()) return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    return LevelValue(digits) <= kHighestLevel;
}

}  // namespace

void CheckRecords(std::string_view data, Findings& out) {
    const auto found = [&](std::int64_t n, std::string text) {
        out.push_back({kMenuDataFile, n, std::move(text)});
    };
    // The records as the next pointer build leaves them: names given, "OM"
    // flags set and cleared.
    std::string built(
        data.substr(0, static_cast<std::size_t>(WholeRecords(data)) * menu_record::kLength));
    // The collected menus are dropped; what counts here is the change made to the records in
    // `built`.
    CollectMenus(built);

    const std::int64_t records = WholeRecords(data);
    for (std::int64_t n = 1; n <= records; ++n) {
        const std::string_view record = RecordAt(data, n);
        const std::string_view name = FieldIn(record, menu_record::kMenu);
        const std::string_view level = FieldIn(record, menu_record::kLevel);
        const std::string_view cp = FieldIn(record, menu_record::kCp);
        const bool flaggedAfterBuild =
            FieldIn(RecordAt(built, n), menu_record::kCp) == kOverflowMenu;
        const std::string menu = Quoted(name);

        if (IsZeroName(name)) {
            found(n,
                  "menu name of 15 zero bytes, a record never filled: the next pointer build "
                  "names it " +
                      Quoted(kNewItemName));
        }
        if (level == kDeletedMark) {
            found(n, "marked deleted (DEL): waiting for maintenance, which removes it");
            // The mark stands in the level field and would fail IsLevel, so a deleted record gets
            // no further findings.
            continue;
        }
        if (!IsLevel(level)) {
            found(n, "level " + Quoted(level) + " is no number from 0 to 100");
        }
        // The branches give at most one flag finding a record. OM now and after the build means
        // still past the limit, OM only now means it will be cleared, OM only afterwards means it
        // will be set.
        if (cp == kOverflowItem) {
            found(n, "flagged OI: past the 100th item of menu " + menu + ", users never see it");
        } else if (cp == kOverflowMenu && flaggedAfterBuild) {
            found(n, "flagged OM: menu " + menu + " is past the 20th, users never see it");
        } else if (cp == kOverflowMenu) {
            found(n, "flagged OM, though menu " + menu +
                         " is among the first 20 now: the next pointer build clears the flag");
        } else if (flaggedAfterBuild) {
            found(n, "menu " + menu + " is past the 20th: the next pointer build flags it OM");
        }
    }

    const std::size_t rest = data.size() % menu_record::kLength;
    if (rest != 0) {
        out.push_back({kMenuDataFile, 0,
                       std::to_string(rest) + " bytes after record " + std::to_string(records) +
                           " are no whole record (a partial last record)"});
    }
}

}  // namespace vtl::check
