// The folder itself as the programs meet it: whether this user may list it,
// and the work files a killed maintenance run left there.
#pragma once

#include <string>

#include "check/findings.h"

namespace vtl::check {

// `shown` names the folder in a finding; `menusFound` tells whether the
// data file was found in it. Returns whether the folder could be listed.
bool CheckFolder(const std::string& shown, bool menusFound, Findings& findings);

}  // namespace vtl::check
