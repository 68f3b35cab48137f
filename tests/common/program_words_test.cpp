// The words every program a user starts answers (--help, --version) and the
// exit statuses they end with, one table for the whole suite.
#include "common/base/program_words.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/base/exit_status.h"
#include "tests/support/program_run.h"

namespace vtl::test {
namespace {

const char* const kUserPrograms[] = {"vtledit", "vtlfm",   "vtltree",
                                     "vtlmenu", "vtlkeys", "vtlcheck"};
constexpr const char* kToken = "TESTTOK1";

std::set<std::string> Entries(const Scratch& s) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(s.Drive()))
        names.insert(e.path().filename().string());
    return names;
}

TEST(ProgramWordsTest, HelpAndVersionAnswerOnStandardOutputAndMakeNothing) {
    for (const char* program : kUserPrograms) {
        for (const std::string word : {"--help", "--version"}) {
            // With and without a terminal-less console setting: neither is
            // looked at, nor the token, the drives or the profile.
            for (bool headless : {true, false}) {
                Scratch s;
                RunOptions o;
                o.env = {{"VTL_TOKEN", "bad"}, {"VTL_DRIVE_C", (s.Root() / "gone").string()}};
                if (!headless) o.unset = {"VTL_CONSOLE"};
                RunResult r = RunProgram(s, program, {word, "more"}, o);
                SCOPED_TRACE(std::string(program) + " " + word);
                EXPECT_EQ(r.status, status::kDone) << r.err;
                EXPECT_EQ(r.err, "");
                if (word == "--version") {
                    EXPECT_EQ(r.out, std::string(program) + " (Vantrel menu utilities) 2.0\n");
                } else {
                    EXPECT_EQ(r.out.rfind(std::string("Usage: ") + program, 0), 0u) << r.out;
                    EXPECT_NE(r.out.find("Exit status:"), std::string::npos);
                    EXPECT_NE(r.out.find(std::string("The manual: man ") + program + "\n"),
                              std::string::npos);
                }
                EXPECT_FALSE(std::filesystem::exists(s.VideoFile())) << "nothing was drawn";
                EXPECT_TRUE(Entries(s).empty());
            }
        }
    }
}

TEST(ProgramWordsTest, TheWordsCountOnlyAsTheyStandAndFirst) {
    // A DOS tail never holds them: upper-cased or after another word, they
    // are words of the tail as before.
    struct Case {
        const char* program;
        std::vector<std::string> args;
    } cases[] = {
        {"vtledit", {"--HELP"}},
        {"vtledit", {"x", "--help"}},
        {"vtlfm", {"--Version"}},
    };
    for (const Case& c : cases) {
        Scratch s;
        RunResult r = RunProgram(s, c.program, c.args);
        EXPECT_EQ(r.status, status::kFailed) << c.program << " " << c.args[0];
        EXPECT_EQ(r.out, "");
    }
}

// Every status of the table, program by program. A refusal adds one line on
// standard error that points to the manual page.
TEST(ProgramWordsTest, EveryProgramEndsWithTheSuitesStatuses) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> env;
        std::string keys;
        int status;
        std::string err;  // a part of standard error, "" for none at all
        bool noTerminal = false;
    } cases[] = {
        {"vtledit", {"VER"}, {}, "", status::kDone, ""},
        {"vtledit", {}, {}, "", status::kFailed, "vtledit: not started by the menu system"},
        {"vtledit", {"KVELDRON"}, {}, "", status::kKeysUsedUp, "the key script is used up"},
        {"vtledit",
         {"KVELDRON"},
         {},
         "",
         status::kFailed,
         "vtledit: needs a terminal (or VTL_CONSOLE=headless); see man vtledit",
         true},
        {"vtledit", {"KVELDRON"}, {{"VTL_TOKEN", "short"}}, "", status::kBadUse, "VTL_TOKEN"},
        {"vtledit", {"KVELDRON"}, {{"VTL_CONSOLE", "tty"}}, "", status::kBadUse, "VTL_CONSOLE"},
        {"vtlfm", {"VER"}, {}, "", status::kDone, ""},
        {"vtlfm", {"WRONGTOK FM 0 0 0 X"}, {}, "", status::kFailed, "see man vtlfm"},
        {"vtlfm", {std::string(kToken) + " XM 0 0 0 X"}, {}, "", status::kBadUse, ""},
        {"vtltree", {"VER"}, {}, "", status::kDone, ""},
        {"vtltree", {"WRONGTOK BUILD"}, {}, "", status::kFailed, "see man vtltree"},
        {"vtltree", {std::string(kToken) + " BUILD"}, {}, "", status::kKeysUsedUp, "used up"},
        {"vtltree",
         {std::string(kToken) + " BUILD"},
         {},
         "",
         status::kFailed,
         "vtltree: needs a terminal",
         true},
        {"vtlmenu", {}, {}, "<Esc>", status::kDone, ""},
        {"vtlmenu", {}, {}, "", status::kKeysUsedUp, "used up"},
        {"vtlmenu", {}, {}, "", status::kFailed, "vtlmenu: needs a terminal", true},
        {"vtlmenu", {}, {{"VTL_LEVEL", "101"}}, "", status::kBadUse, "vtlmenu: VTL_LEVEL"},
        {"vtlkeys", {}, {}, "<Esc><Esc>", status::kDone, ""},
        {"vtlkeys", {}, {}, "a", status::kKeysUsedUp, "used up"},
        {"vtlkeys", {}, {}, "", status::kFailed, "vtlkeys: needs a terminal", true},
        {"vtlcheck", {}, {}, "", status::kFailed, ""},  // findings: no menus here
        {"vtlcheck", {"--frobnicate"}, {}, "", status::kBadUse, "unrecognized option"},
    };
    for (const Case& c : cases) {
        Scratch s;
        RunOptions o;
        o.keys = c.keys;
        // The case's own settings come after the token and win.
        o.env = {{"VTL_TOKEN", kToken}};
        o.env.insert(o.env.end(), c.env.begin(), c.env.end());
        if (c.noTerminal) o.unset = {"VTL_CONSOLE"};
        RunResult r = RunProgram(s, c.program, c.args, o);
        SCOPED_TRACE(std::string(c.program) + " " + (c.args.empty() ? "" : c.args[0]) + " " +
                     c.keys);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        }
    }
}

// A program that cannot run for want of a terminal makes nothing first: no
// menu file, no profile, and the marker it was admitted by stays.
TEST(ProgramWordsTest, WithoutATerminalNothingIsMade) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::set<std::string> before;
    } cases[] = {
        {"vtledit", {"KVELDRON"}, {}},
        {"vtledit", {}, {"PASS.IT"}},
        {"vtltree", {std::string(kToken) + " BUILD"}, {}},
        {"vtltree", {std::string(kToken) + " FLOC 0"}, {}},
        {"vtlmenu", {}, {}},
    };
    for (const Case& c : cases) {
        Scratch s;
        for (const std::string& name : c.before) s.Write(name, "");
        RunOptions o;
        o.env = {{"VTL_TOKEN", kToken}};
        o.unset = {"VTL_CONSOLE"};
        RunResult r = RunProgram(s, c.program, c.args, o);
        SCOPED_TRACE(c.program);
        EXPECT_EQ(r.status, status::kFailed) << r.err;
        EXPECT_EQ(Entries(s), c.before);
    }
}

}  // namespace
}  // namespace vtl::test
