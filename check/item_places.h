// Where the items lead under the drive map: every record not marked deleted
// names a drive and directory that exist and a program found there, by the
// name as DOS finds it or as the stand-in menu finds a program (a host
// executable with or without its extension, on PATH too). Diskette drives
// A: and B: that are not mapped are left alone, as the editor leaves them.
#pragma once

#include <string_view>

#include "check/findings.h"

namespace vtl::check {

// Enters each item's directory to look and comes back; changes no file.
void CheckItemPlaces(std::string_view data, Findings& out);

}  // namespace vtl::check
