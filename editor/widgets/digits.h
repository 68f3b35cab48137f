// The number test of typed levels.
#pragma once

#include <string_view>

#include "common/base/text.h"

namespace vtl::editor {

// 1 when the text, without its leading and trailing blanks, is made of the
// digits 0..9 (NUL characters passed over) and holds at least one digit;
// 0 otherwise, also for an empty text.
int IsAllDigits(std::string_view text);

// The value of a text that passed IsAllDigits, capped so that a long row of
// digits cannot overflow (every caller compares it with 100 or less).
long DigitsValue(std::string_view text);

}  // namespace vtl::editor
