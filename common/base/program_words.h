// The words every program a user starts answers on its command line, --help
// and --version, and the line on standard error that points a refused user
// to the program's manual page. They are matched on the raw arguments, before
// a DOS command tail is made of them, so the suite's own words (VER, the
// token, the bypass word) keep their meaning.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/base/exit_status.h"

#ifndef VTL_VERSION
#define VTL_VERSION "2.0"
#endif

namespace vtl {

struct ProgramHelp {
    const char* name;      // as installed: "vtledit"
    const char* usage;     // the usage lines and what the program does
    const char* settings;  // one setting a line, "" when it reads none
    // The statuses the program ends with; the suite's table when null.
    const char* statuses = nullptr;
};

// The suite's exit statuses, as --help lists them.
inline constexpr const char* kStatusHelp =
    "Exit status:\n"
    "  0    done (the version banner and this help included)\n"
    "  1    refused or failed: no marker file, a wrong token, the folder in use,\n"
    "       no usable terminal, a full disk, the error trap\n"
    "  2    bad use, or a setting that cannot be used\n"
    "  3    the headless key script (VTL_KEYS) was used up\n"
    "  128+n  ended by signal n, the terminal put back\n";

inline std::string HelpText(const ProgramHelp& help) {
    std::string text = help.usage;
    if (*help.settings) text += std::string("\nSettings (environment):\n") + help.settings;
    text += '\n';
    text += help.statuses ? help.statuses : kStatusHelp;
    text += std::string("\nThe manual: man ") + help.name + "\n";
    return text;
}

inline std::string VersionLine(const char* name) {
    return std::string(name) + " (Vantrel menu utilities) " + VTL_VERSION + "\n";
}

// The answer to --help or --version; "" for any other word.
inline std::string HelpWordAnswer(std::string_view word, const ProgramHelp& help) {
    if (word == "--help") return HelpText(help);
    if (word == "--version") return VersionLine(help.name);
    return "";
}

// When the first argument is --help or --version, writes the answer on
// standard output and ends the program with status 0, before it reads a
// setting, draws or makes anything.
inline void AnswerHelpWords(int argc, char** argv, const ProgramHelp& help) {
    if (argc < 2) return;
    const std::string answer = HelpWordAnswer(argv[1], help);
    if (answer.empty()) return;
    std::fputs(answer.c_str(), stdout);
    std::exit(std::fflush(stdout) == 0 ? status::kDone : status::kFailed);
}

// The program's name in its messages on standard error: the name it was
// started by, as installed ("vtledit").
inline const char* ProgramName() {
    return program_invocation_short_name;
}

// After a refusal shown on the screen: one line on standard error saying
// what was refused and where the manual explains it.
inline void PointToManual(std::string_view what) {
    std::fprintf(stderr, "%s: %.*s; see man %s\n", ProgramName(), static_cast<int>(what.size()),
                 what.data(), ProgramName());
}

}  // namespace vtl
