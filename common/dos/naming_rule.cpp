/*
 * Turns VTL_NAMES into an optional rule that ReadNamingSetting refills and Naming consults,
 * falling back on where the drives came from when it is empty.
 */
#include "common/dos/naming_rule.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/dos/drives.h"

namespace vtl::dos {

namespace {

constexpr std::string_view kStableWord = "stable";
constexpr std::string_view kDosboxWord = "dosbox";

// VTL_NAMES, when it is set.
std::optional<NamingRule>& Setting() {
    // Built on first call, so it is ready even if another file's static initialiser asks for the
    // rule.
    static std::optional<NamingRule> setting;
    return setting;
}

}  // namespace

namespace detail {

void ReadNamingSetting() {
    std::optional<NamingRule>& s = Setting();
    // Cleared first, so that a reread with the variable now unset or empty drops the earlier
    // choice.
    s.reset();
    const char* value = std::getenv("VTL_NAMES");
    if (!value || !*value) return;
    // The match is exact, case included: "Stable" ends the program.
    if (value == kStableWord) {
        s = NamingRule::kStable;
    } else if (value == kDosboxWord) {
        s = NamingRule::kDosbox;
    } else {
        std::fprintf(stderr, "%s: VTL_NAMES=%s: the naming rule is stable or dosbox\n",
                     ProgramName(), value);
        std::exit(status::kBadUse);
    }
}

}  // namespace detail

NamingRule Naming() {
    // The drive map, and with it the setting, is read first.
    const bool besideDosbox = DrivesFromDosboxConf();
    // An explicit setting wins: with "stable" set, drives from a DOSBox configuration still give
    // kStable.
    if (Setting()) return *Setting();
    return besideDosbox ? NamingRule::kDosbox : NamingRule::kStable;
}

std::string_view NamingRuleName(NamingRule rule) {
    return rule == NamingRule::kDosbox ? kDosboxWord : kStableWord;
}

}  // namespace vtl::dos
