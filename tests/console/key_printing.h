// How a test failure shows a key: "'a'" for a character, "0 59" for an
// extended key.
#pragma once

#include <ostream>

#include "common/console/pc_key.h"

namespace vtl::con {

inline void PrintTo(const Key& key, std::ostream* out) {
    if (key.IsCharacter())
        *out << "char " << key.code;
    else if (key.IsExtended())
        *out << "0 " << key.code;
    else
        *out << "no key";
}

}  // namespace vtl::con
