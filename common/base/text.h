// Small text steps every layer of the suite needs: the capitals of ASCII
// letters, trimming blanks, padding into a fixed field. Texts are CP437 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vtl {

// The capital of a small ASCII letter; every other code is kept. This is how
// the editor capitalises what is typed and how command words are compared.
// DOS names take code page 437's capitals (common/dos).
constexpr char AsciiCapital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiCapitals(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiCapital(c);
    return out;
}

// The small letters of ASCII capitals, every other code kept: host names
// and the words of host tools, which DOS's capitals do not concern.
inline std::string AsciiSmalls(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Text without its trailing blanks.
constexpr std::string_view TrimRight(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return text.substr(0, n);
}

// Text without its leading blanks.
constexpr std::string_view TrimLeft(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return text.substr(i);
}

// Text without the blanks around it.
constexpr std::string_view TrimBlanks(std::string_view text) {
    return TrimLeft(TrimRight(text));
}

// `text` cut to `width` or blank-padded to it: the form of a fixed field.
inline std::string PaddedTo(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

// Blank-padded to at least `width`; a longer text is kept whole.
inline std::string PaddedAtLeast(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) out.resize(width, ' ');
    return out;
}

}  // namespace vtl
