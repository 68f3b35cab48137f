// Command-tail reading and cutting with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/invocation.h"

// Takes the first byte as a word limit from 0 to 19 and the rest as a raw tail, and traps when
// NormaliseTail or CutWords breaks a rule.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    int maxWords = data[0] % 20;
    std::string_view raw(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string tail = vtl::NormaliseTail(raw);
    if (tail.size() > raw.size()) __builtin_trap();
    if (!tail.empty() && (tail.front() == ' ' || tail.back() == ' ')) __builtin_trap();
    if (tail.find('\r') != std::string::npos || tail.find('\0') != std::string::npos)
        __builtin_trap();
    auto words = vtl::CutWords(tail, maxWords);
    // A limit above 0 fixes the count: with 5, a tail of two words must still give 5 entries.
    if (maxWords > 0 && words.size() != static_cast<std::size_t>(maxWords)) __builtin_trap();
    // The words and the blanks between them give back the tail.
    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i) joined += (i ? " " : "") + words[i];
    if (maxWords == 0 && joined != tail) __builtin_trap();
    return 0;
}
