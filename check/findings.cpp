/*
 * Puts findings into report order and turns a finding, or a record's field, into printable text.
 * The functions share no state, and only the sort changes its argument.
 */
#include "check/findings.h"

#include <algorithm>
#include <tuple>

#include "common/console/cp437.h"
#include "common/menu_record.h"

namespace vtl::check {

void SortFindings(Findings& findings) {
    std::vector<std::string> files;
    for (const Finding& f : findings) {
        if (std::find(files.begin(), files.end(), f.file) == files.end()) files.push_back(f.file);
    }
    const auto key = [&](const Finding& f) {
        const auto file = std::find(files.begin(), files.end(), f.file) - files.begin();
        // False sorts before true, so records 7, 0 and 3 of one file come out as 3, 7, 0.
        return std::make_tuple(file, f.record == 0, f.record);
    };
    // Stable, so several findings on one record keep the order they were added in.
    std::stable_sort(findings.begin(), findings.end(),
                     [&](const Finding& a, const Finding& b) { return key(a) < key(b); });
}

std::string FindingLine(const Finding& f) {
    std::string line = f.file + ":";
    if (f.record > 0) line += std::to_string(f.record) + ":";
    return line + " " + f.text;
}

std::string Quoted(std::string_view field) {
    return "\"" + std::string(TrimRight(con::Cp437ToUtf8(field))) + "\"";
}

}  // namespace vtl::check
