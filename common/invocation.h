// Command tails and the words that tie the programs together: the invocation
// token, the bypass word, and the name encoding that carries a mixed-case
// menu name through an upper-cased command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vtl {

// The command tail as the suite reads it: the arguments joined by single
// blanks (the suite passes a whole tail as one argument, so its blanks
// arrive as they were), leading blanks skipped, cut at the first CR or NUL,
// a-z turned into capitals, then trimmed. Bytes above 127 pass unchanged.
std::string ReadCommandTail(int argc, char** argv);
std::string NormaliseTail(std::string_view raw);

// Cuts at every blank: two blanks in a row give an empty word. With
// `maxWords` > 0 the last word takes the rest of the tail, blanks included,
// and the result always holds `maxWords` words (those the tail does not
// reach are empty); with 0 it holds every word, at least one.
std::vector<std::string> CutWords(std::string_view tail, int maxWords = 0);

// The 8-character token (A-Z, 0-9) that VTLEDIT puts first on the command
// lines of VTLFM and VTLTREE: VTL_TOKEN, or the built-in default. An invalid
// VTL_TOKEN ends the program with a clear message (exit status 2).
std::string InvocationToken();
// The word that starts VTLEDIT without the marker file: VTL_BYPASS, or the
// built-in word; an empty VTL_BYPASS turns the bypass off ("" returned, so
// compare only a non-empty word). Small letters in VTL_BYPASS are made
// capitals, as the command tail it is compared with is.
std::string BypassWord();

// The marker file that admits VTLEDIT: the program that starts the editor
// leaves it in the current directory, and the editor deletes it as it starts.
inline constexpr const char* kMarkerFile = "PASS.IT";
// Leaves the marker file: created empty, or kept as it is when it is there.
void LeaveMarkerFile();
// Takes back a marker file that no editor used: a program handed one ends
// without starting the editor, so the one-shot permission does not stay. A
// marker that is not there, or cannot be deleted, is left as it is.
void RemoveMarkerFile();

inline constexpr unsigned char kCapitalMark = 238;
inline constexpr unsigned char kEndMark = 236;
inline constexpr std::size_t kEncodedNameWidth = 30;
inline constexpr std::size_t kMenuNameWidth = 15;

// A capital A-Z becomes the capital mark and the letter, and so do the two
// mark characters (238, 236); the result is padded with blanks to 30
// characters.
std::string EncodeName(std::string_view name);
// The reverse, after the command line has upper-cased everything: at most 15
// characters, trailing blanks removed. Characters past the 15th are dropped;
// an end mark (236) inside the word ends the name there, unless it follows a
// capital mark.
std::string DecodeName(std::string_view word);

}  // namespace vtl
