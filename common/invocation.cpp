#include "common/invocation.h"

#include <cstdio>
#include <cstdlib>

#include "common/base/error_code.h"
#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/base/text.h"
#include "common/console/console.h"
#include "common/dos/files.h"

namespace vtl {
namespace {

// Not a secret: it only keeps the programs from being started by hand at the
// prompt. VTL_TOKEN overrides it; all three programs must agree.
constexpr const char* kDefaultToken = "VTL4K7Q2";
constexpr std::size_t kTokenLength = 8;
// Starts VTLEDIT without the marker file. VTL_BYPASS overrides it.
constexpr const char* kDefaultBypass = "KVELDRON";

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsTokenCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string ReadCommandTail(int argc, char** argv) {
    std::string raw;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) raw += ' ';
        raw += argv[i];
    }
    return NormaliseTail(raw);
}

std::string NormaliseTail(std::string_view raw) {
    std::size_t start = raw.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    raw.remove_prefix(start);
    std::size_t end = raw.find_first_of(std::string_view("\r\0", 2));
    if (end != std::string_view::npos) raw = raw.substr(0, end);
    std::string tail;
    tail.reserve(raw.size());
    for (char c : raw) tail += AsciiCapital(c);
    // Blanks before a CR come off here, and so does anything the cut left.
    std::size_t first = tail.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::size_t last = tail.find_last_not_of(' ');
    return tail.substr(first, last - first + 1);
}

// With maxWords > 0 the result always holds exactly maxWords words, those the
// tail does not reach being empty, so callers may index any of them.
std::vector<std::string> CutWords(std::string_view tail, int maxWords) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (tail[i] != ' ') continue;
        if (maxWords > 0 && static_cast<int>(words.size()) + 1 >= maxWords) break;
        words.emplace_back(tail.substr(start, i - start));
        start = i + 1;
    }
    words.emplace_back(tail.substr(start));
    if (maxWords > 0) words.resize(static_cast<std::size_t>(maxWords));
    return words;
}

std::string InvocationToken() {
    const char* set = std::getenv("VTL_TOKEN");
    if (!set) return kDefaultToken;
    std::string token(set);
    bool valid = token.size() == kTokenLength;
    for (char c : token) valid = valid && IsTokenCharacter(c);
    if (!valid) {
        con::Close();
        std::fprintf(stderr, "%s: VTL_TOKEN must be 8 capital letters or digits\n", ProgramName());
        std::exit(status::kBadUse);
    }
    return token;
}

// The word is compared with the command tail after its upper-casing, so it is
// brought into the same form; a value that is only blanks turns the bypass off.
std::string BypassWord() {
    const char* set = std::getenv("VTL_BYPASS");
    if (!set) return kDefaultBypass;
    return NormaliseTail(set);
}

// The two mark characters themselves travel behind a capital mark, which
// the decoding takes as a character to write, so a name holding them comes
// back whole instead of naming another menu. A name longer than the field
// can carry is cut at a whole character: a capital mark is never written
// without its character.
std::string EncodeName(std::string_view name) {
    std::string field;
    field.reserve(kEncodedNameWidth);
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        bool marked = (c >= 'A' && c <= 'Z') || u == kCapitalMark || u == kEndMark;
        if (field.size() + (marked ? 2 : 1) > kEncodedNameWidth) break;
        if (marked) field += static_cast<char>(kCapitalMark);
        field += c;
    }
    return PaddedTo(field, kEncodedNameWidth);
}

// Reads up to the end mark put after the word, so an end mark inside the word
// ends the name there; one behind a capital mark is a character of the name.
// A capital mark at the very end writes nothing. Characters past the 15th are
// dropped: VTLEDIT never sends a longer name, and a name cut to the field is
// what the data file holds.
std::string DecodeName(std::string_view word) {
    std::string marked(word);
    marked += static_cast<char>(kEndMark);
    std::string name(kMenuNameWidth, ' ');
    std::size_t write = 0;
    for (std::size_t i = 0; static_cast<unsigned char>(marked[i]) != kEndMark; ++i) {
        char c = marked[i];
        if (static_cast<unsigned char>(c) == kCapitalMark) {
            if (i + 1 == word.size()) break;
            c = AsciiCapital(marked[i + 1]);
            ++i;
        } else {
            c = Lower(c);
        }
        if (write < kMenuNameWidth) name[write++] = c;
    }
    std::size_t last = name.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : name.substr(0, last + 1);
}

void LeaveMarkerFile() {
    // Opening for random access creates it empty and leaves one that is there.
    dos::RecordFile marker(kMarkerFile, 1);
}

void RemoveMarkerFile() {
    try {
        dos::Delete(kMarkerFile);
    } catch (const ErrorCode&) {
        // Nothing to take back, or a marker made read-only by its owner.
    }
}

}  // namespace vtl
