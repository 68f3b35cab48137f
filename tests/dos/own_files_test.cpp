// The suite's own files are plain files inside the drive. A link under one
// of their names, dangling or not, is refused as a folder is (75, through
// the program's trap), and nothing is created or written at its target.
// VTLTREE deletes its exchange file and work lists before it writes them, so
// a link there goes and a plain file takes its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/program_run.h"

namespace vtl::test {
namespace {

namespace fs = std::filesystem;
constexpr const char* kToken = "TESTTOK1";

std::string Record(const std::string& menu, const std::string& item) {
    std::string r = menu;
    r.resize(15, ' ');
    r += item;
    r.resize(35, ' ');
    r += "PROG.EXE    C:\\PROG                       50   ";
    r.resize(114, ' ');
    return r;
}

TEST(OwnFiles, ALinkUnderAnyOfTheSuitesNamesIsNeverWrittenThrough) {
    struct Case {
        const char* name;
        const char* program;
        std::string words;
        std::string keys;
        // The trap line on the first row, "" where the link is deleted.
        std::string trap;
        std::function<void(const Scratch&)> more = [](const Scratch&) {};
    } cases[] = {
        {"VTLMENU.PRO", "vtledit", "KVELDRON", "", "VTLEDIT /MAIN3/ 75"},
        {"MAINMENU.DAT", "vtledit", "KVELDRON", "", "VTLEDIT /GMD/ 75"},
        {"MENUNME.FIL", "vtledit", "KVELDRON", "", "VTLEDIT /GMD/ 75"},
        {"VTLFKEY", "vtledit", "KVELDRON", "a", "VTLEDIT /FKYPRO/ 75"},
        {"PASS.IT", "vtledit", "KVELDRON", "<F10>", "VTLEDIT /CLP/ 75"},
        // The log of a failure: the data file is a folder.
        {"VTLERR.DAT", "vtledit", "KVELDRON", "", "VTLEDIT /GMD/ 75",
         [](const Scratch& s) {
             fs::remove(s.Path("MAINMENU.DAT"));
             fs::create_directory(s.Path("MAINMENU.DAT"));
         }},
        {"MAINMENU.BAK", "vtlfm", std::string(kToken) + " FM 1 0 1 X", "",
         "FATAL PROGRAM ERROR VTLFM DI  75 FM/101x"},
        {"MENUNME.BAK", "vtlfm", std::string(kToken) + " FM 0 0 1 X", "",
         "FATAL PROGRAM ERROR VTLFM GP2  75 FM/001x"},
        {"FLOC.DAT", "vtltree", std::string(kToken) + " FLOC2 0", "<Esc>", ""},
        {"DIR.LST", "vtltree", std::string(kToken) + " FLOC2 0", "<Esc>", ""},
        {"FIL.LST", "vtltree", std::string(kToken) + " FLOC2 0", "<Esc>", ""},
    };
    for (const Case& c : cases) {
        for (bool dangling : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (dangling ? ", dangling link" : ", live link"));
            Scratch s;
            s.Write("VTLMENU.PRO", "");
            s.Write("MAINMENU.DAT", Record("Games", "Chess") + Record("Tools", "Hammer"));
            s.Write("MENUNME.FIL", "");
            s.Write("MAINMENU.BAK", "old backup");
            s.Write("MENUNME.BAK", "old pointer backup");
            c.more(s);
            const fs::path outside = s.Root() / "outside" / c.name;
            fs::create_directories(outside.parent_path());
            if (!dangling) std::ofstream(outside) << "outside the drive";
            fs::remove_all(s.Path(c.name));
            fs::create_symlink(outside, s.Path(c.name));

            RunOptions o;
            o.keys = c.keys;
            o.env = {{"VTL_TOKEN", kToken}};
            RunResult r = RunProgram(s, c.program, {c.words}, o);

            if (dangling) {
                EXPECT_FALSE(fs::exists(outside)) << "created at the link's target";
            } else {
                std::ifstream in(outside);
                std::string text((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(text, "outside the drive") << "written through the link";
            }
            if (c.trap.empty()) {
                EXPECT_FALSE(fs::is_symlink(s.Path(c.name)));
                continue;
            }
            EXPECT_TRUE(fs::is_symlink(s.Path(c.name))) << "the link was replaced";
            EXPECT_EQ(ScreenText(r.video, 0, 1, 1, static_cast<int>(c.trap.size())), c.trap)
                << ScreenDump(r.video, 0);
        }
    }
}

}  // namespace
}  // namespace vtl::test
