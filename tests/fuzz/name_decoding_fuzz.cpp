// The menu-name decoding of the maintenance command line with arbitrary
// bytes, and the encoding round trip of any name that fits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/invocation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view word(reinterpret_cast<const char*>(data), size);
    std::string name = vtl::DecodeName(word);
    if (name.size() > vtl::kMenuNameWidth) __builtin_trap();
    if (!name.empty() && name.back() == ' ') __builtin_trap();

    // Any name of up to 15 characters without what the command line cuts at
    // survives the trip, the mark characters included.
    std::string candidate(word.substr(0, vtl::kMenuNameWidth));
    for (char c : candidate) {
        if (c == '\r' || c == '\0') return 0;
    }
    while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
    std::string field = vtl::EncodeName(candidate);
    if (field.size() != vtl::kEncodedNameWidth) __builtin_trap();
    std::string sent = vtl::NormaliseTail("T FM 0 0 1 " + field);
    std::string back = vtl::DecodeName(vtl::CutWords(sent, 6)[5]);
    if (back != candidate) __builtin_trap();
    return 0;
}
