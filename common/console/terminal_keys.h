// The key sequences the terminfo entry of the running terminal describes.
#pragma once

#include <string>
#include <vector>

#include "common/console/key_decoder.h"

namespace vtl::con {

// Reads terminfo for TERM: the cursor and editing keys and kf1..kf63; an
// unknown terminal gives none (the built-in forms still apply).
std::vector<KeyString> TerminfoKeys(int fd);
// The PC key of terminfo's function key `number` (kfN); `tenPerModifier`
// for the numbering of the Linux console and rxvt. No key when the PC has
// none.
Key DescribedFunctionKey(int number, bool tenPerModifier);

}  // namespace vtl::con
