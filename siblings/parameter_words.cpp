/*
 * Splits a parameter text into words in one forward pass, copying each quoted part whole into the
 * word being built.
 */
#include "siblings/parameter_words.h"

namespace vtl::menu {

std::vector<std::string> ParameterWords(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> words;
    std::size_t i = 0;
    for (;;) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i == text.size()) return words;
        std::string word;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') {
            const char c = text[i++];
            if (c != '"' && c != '\'') {
                word += c;
                continue;
            }
            const std::size_t close = text.find(c, i);
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            word.append(text.substr(i, end - i));
            // Without a closing quote i stops at text.size(), not one past it, because the end
            // test above compares for equality.
            i = close == std::string_view::npos ? end : close + 1;
        }
        words.push_back(std::move(word));
    }
}

}  // namespace vtl::menu
