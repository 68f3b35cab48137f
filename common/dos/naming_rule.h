// Which rule gives host entries their DOS names (VTL_NAMES).
//
// `stable` (short_names.h): a valid 8.3 name shows capitalised, any other
// name under an alias made from that name alone, so nothing else in the
// folder changes it. `dosbox` (dosbox_names.h): every entry shows under the
// name DOSBox 0.74 gives it in that folder, as a DOSBox started after the
// folder's last change shows it, so that what the suite stores is what the
// menu system finds when it runs inside DOSBox. Unset or empty, the rule is
// dosbox when the drives come from a DOSBox configuration, else stable.
// Every use of a name (open, create, search, the program lookup) follows
// the rule in force through the one lookup of name_lookup.h.
#pragma once

#include <string_view>

namespace vtl::dos {

enum class NamingRule { kStable, kDosbox };

// The rule in force. Reading the drive map reads VTL_NAMES: a value other
// than "stable" or "dosbox" is said on standard error and ends the program
// with exit status 2.
NamingRule Naming();

// "stable" or "dosbox", as VTL_NAMES spells them.
std::string_view NamingRuleName(NamingRule rule);

namespace detail {
// Reads VTL_NAMES afresh, as the drive map is read (InitDrives).
void ReadNamingSetting();
}  // namespace detail

}  // namespace vtl::dos
