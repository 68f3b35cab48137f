/*
 * Decodes one typed character at a time through iconv into a Unicode value, then looks up its
 * CP437 code. The constructor opens the converter once; copies of the object share it, and the
 * last one closes it.
 */
#include "common/console/typed_characters.h"

#include <iconv.h>

#include <cerrno>

#include "common/console/cp437.h"

namespace vtl::con {

TypedCharacters::TypedCharacters(const std::string& charset) {
    iconv_t convert = iconv_open("UTF-32LE", charset.c_str());
    if (convert == reinterpret_cast<iconv_t>(-1)) return;
    convert_ =
        std::shared_ptr<void>(convert, [](void* c) { iconv_close(static_cast<iconv_t>(c)); });
}

TypedCharacters::Character TypedCharacters::Take(std::string_view bytes, bool complete) const {
    if (!convert_) return {1, -1};
    iconv_t convert = static_cast<iconv_t>(convert_.get());
    // Puts the shared converter back in its initial shift state, so nothing from an earlier call
    // affects this one.
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    // Room for one character: iconv stops after it.
    unsigned char out[4];
    char* to = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    std::size_t done = iconv(convert, &in, &inLeft, &to, &outLeft);
    std::size_t used = bytes.size() - inLeft;
    // A full buffer, not iconv's result, marks success: with more input waiting iconv fails with
    // E2BIG. UTF-8 C3 A9 61 gives E9 00 00 00, so character 0xE9 and used = 2.
    if (outLeft == 0) {
        char32_t character = static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 |
                             static_cast<char32_t>(out[2]) << 16 |
                             static_cast<char32_t>(out[3]) << 24;
        int code = UnicodeToCp437(character);
        return {used, code > 0 ? code : -1};
    }
    if (done == static_cast<std::size_t>(-1) && errno == EINVAL) {
        // The start of a character whose other bytes have not come.
        return {complete ? bytes.size() : 0, -1};
    }
    // An invalid byte leaves used at 0; a length of 1 lets the caller move past it.
    return {used > 0 ? used : 1, -1};
}

}  // namespace vtl::con
