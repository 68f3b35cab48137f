// Typing into a field in the locale's character set, on a real terminal:
// é typed in ISO-8859-1 or in UTF-8 is stored as its code page 437 code 130
// and shown back in the locale's set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/pty_program.h"

namespace vtl::test {
namespace {

namespace fs = std::filesystem;

TEST(TypingInTheLocale, AnAccentedLetterIsStoredAsItsPcCode) {
    Scratch s;
    fs::path locales = s.Root() / "locales";
    fs::create_directories(locales);
    std::string made = "localedef -i en_US -f ISO-8859-1 '" +
                       (locales / "en_US.ISO-8859-1").string() + "' >/dev/null 2>&1";
    bool installed = std::system(made.c_str()) == 0;
    struct Case {
        std::string lang;
        std::string typed;  // "Café" in the locale's set
    } cases[] = {
        {"en_US.ISO-8859-1", "Caf\xe9"},
        {"C.UTF-8", "Caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        if (c.lang != "C.UTF-8" && !installed) continue;
        SCOPED_TRACE(c.lang);
        fs::remove_all(s.Drive());
        fs::copy(fs::path(VTL_SOURCE_DIR) / "demo", s.Drive(), fs::copy_options::recursive);
        s.Write("PASS.IT", "");
        TerminalKind kind;
        kind.term = "xterm-256color";
        kind.lang = c.lang;
        kind.settings = {{"LOCPATH", locales.string()}, {"VTL_DRIVE_C", s.Drive().string()}};
        kind.directory = s.Drive().string();
        PtyProgram p({ProgramPath("vtledit").string()}, s, kind);
        if (!p.Started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
        ASSERT_TRUE(p.WaitFor("Word Processing")) << p.Output();
        p.Type("B");  // Games; the cursor starts on the first record's item
        ASSERT_TRUE(p.WaitFor("Flight Simulator")) << p.Output();
        std::size_t before = p.Output().size();
        p.Type(c.typed + std::string(16, ' ') + "\r");
        // Shown back in the locale's set (only the cells that changed go out).
        ASSERT_TRUE(p.WaitFor(c.typed.substr(1))) << p.Output().substr(before);
        // Stored at once, as the code page's é.
        bool stored = false;
        for (int i = 0; i < 200 && !stored; ++i) {
            stored = s.Read("MAINMENU.DAT").find("Caf\x82") != std::string::npos;
            if (!stored) usleep(50000);
        }
        EXPECT_TRUE(stored) << "not stored as CP437";
    }
    if (!installed) GTEST_SKIP() << "localedef could not make en_US.ISO-8859-1 (package locales)";
}

}  // namespace
}  // namespace vtl::test
