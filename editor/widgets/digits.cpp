#include "editor/widgets/digits.h"

namespace vtl::editor {
namespace {

constexpr long kValueCap = 1000000;

}  // namespace

int IsAllDigits(std::string_view text) {
    bool digit = false;
    for (const char c : TrimBlanks(text)) {
        if (c == '\0') continue;
        if (c < '0' || c > '9') return 0;
        digit = true;
    }
    // A text of NULs alone is as empty as no text.
    return digit ? 1 : 0;
}

long DigitsValue(std::string_view text) {
    long value = 0;
    for (const char c : TrimBlanks(text)) {
        if (c < '0' || c > '9') continue;
        value = value * 10 + (c - '0');
        if (value > kValueCap) value = kValueCap;
    }
    return value;
}

}  // namespace vtl::editor
