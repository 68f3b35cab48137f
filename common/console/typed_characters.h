// Characters typed in the locale's character set, as the PC codes them: the
// bytes of one character of the set (UTF-8, ISO-8859-1, any set iconv knows)
// become its code page 437 code, as the screen shows the code page in the
// same set.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vtl::con {

class TypedCharacters {
  public:
    // `charset` as the locale names it (nl_langinfo's CODESET). In a set
    // iconv does not know, no byte above 127 is a character.
    explicit TypedCharacters(const std::string& charset = "UTF-8");

    struct Character {
        std::size_t length = 0;  // bytes it takes; 0 while the rest is on its way
        int code = -1;           // its CP437 code; -1 when the code page has none
    };
    // The character at the front of `bytes`, whose first byte is above 127.
    // Bytes that are no character of the set count as one without a code,
    // one byte at a time; with `complete` nothing more is coming, so a
    // character cut off counts so too.
    Character Take(std::string_view bytes, bool complete) const;

  private:
    std::shared_ptr<void> convert_;  // iconv from the set to UTF-32LE
};

}  // namespace vtl::con
