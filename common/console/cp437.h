// Code page 437: the glyphs of the PC's character set as Unicode, and back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace vtl::con {

// UTF-8 text of the glyph of a CP437 code; code 0 shows as a blank.
std::string_view Cp437Glyph(unsigned char code);
// CP437 code of a Unicode character, or -1 when the code page has none.
int UnicodeToCp437(char32_t character);
// A CP437 text as UTF-8.
std::string Cp437ToUtf8(std::string_view bytes);
// One UTF-8 character at `at` of `s`: its code point and length; a stray
// byte counts as U+FFFD of one byte, a character the code page lacks.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view s, std::size_t at);

}  // namespace vtl::con
