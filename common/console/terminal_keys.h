// The key sequences the terminfo entry of the running terminal describes.
#pragma once

#include <vector>

#include "common/console/key_decoder.h"

namespace vtl::con {

// Reads terminfo for TERM; an unknown terminal gives none (the built-in
// forms still apply).
std::vector<KeyString> TerminfoKeys(int fd);

}  // namespace vtl::con
