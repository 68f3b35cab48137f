// The suite as "cmake --install" leaves it under a prefix of its own, run from
// a drive elsewhere: each program finds its siblings and the help files from
// its own place in the install, and a link to a program leads there too.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace vtl {
namespace {

namespace fs = std::filesystem;
using test::RunResult;
using test::ScreenDump;

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool Executable(const fs::path& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXOTH);
}

// The files below `root`, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
    }
    return files;
}

class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Shell(std::string("'") + VTL_CMAKE_COMMAND + "' --install '" + VTL_BUILD_DIR +
                          "' --prefix '" + Prefix().string() + "'"));
        // The demo drive, as a newcomer would try the installed suite on it.
        fs::copy(fs::path(VTL_SOURCE_DIR) / "demo", scratch_.Drive(), fs::copy_options::recursive);
    }

    fs::path Prefix() const { return scratch_.Root() / "prefix"; }

    // Runs `command` in the scratch directory and keeps what it printed in
    // `output`, which a failure shows.
    bool Shell(const std::string& command, std::string* output = nullptr) const {
        const fs::path log = scratch_.Root() / "command.log";
        int status = std::system(("cd '" + scratch_.Root().string() + "' && " + command + " >'" +
                                  log.string() + "' 2>&1")
                                     .c_str());
        std::string printed = Slurp(log);
        EXPECT_EQ(status, 0) << command << "\n" << printed;
        if (output) *output = printed;
        return status == 0;
    }

    // Runs `program` (a path) on the drive with `keys`; the editor is told
    // its bypass word, as a user starting it by hand would.
    RunResult Run(const fs::path& program, const std::string& keys) const {
        test::RunOptions options;
        options.keys = keys;
        std::vector<std::string> args;
        if (program.filename() == "vtledit") args = {"KVELDRON"};
        return test::RunProgram(scratch_, program.string(), args, options);
    }

    // The text of every page, for finding what a program drew wherever it drew it.
    static std::string Pages(const RunResult& r) {
        std::string all;
        for (int page = 0; page < 4; ++page) all += ScreenDump(r.video, page);
        return all;
    }

    test::Scratch scratch_;
};

TEST_F(InstallTest, EachFileGoesToItsPlace) {
    for (const char* program :
         {"bin/vtledit", "bin/vtlfm", "bin/vtltree", "bin/vtlmenu", "bin/vtlkeys", "bin/vtlcheck",
          "bin/vtlimport", "libexec/vantrel/vtlctrl", "libexec/vantrel/vtlhlp"}) {
        EXPECT_TRUE(Executable(Prefix() / program)) << program;
    }
    for (const char* help : {"EDIT1.HLP", "EDIT2.HLP"}) {
        EXPECT_EQ(Slurp(Prefix() / "share/vantrel" / help),
                  Slurp(fs::path(VTL_SOURCE_DIR) / "siblings" / help))
            << help;
    }
    for (const char* doc : {"README.md", "copyright", "changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(Prefix() / "share/doc/vantrel" / doc)) << doc;
    // Every program the build makes is installed, in one place or the other.
    for (const auto& entry : fs::directory_iterator(VTL_BIN_DIR)) {
        if (!Executable(entry.path())) continue;
        const fs::path name = entry.path().filename();
        EXPECT_TRUE(Executable(Prefix() / "bin" / name) ||
                    Executable(Prefix() / "libexec/vantrel" / name))
            << name << " is not installed";
    }
    // Every program people start has its manual page, compressed.
    for (const auto& entry : fs::directory_iterator(Prefix() / "bin")) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(fs::is_regular_file(Prefix() / "share/man/man1" / (name + ".1.gz"))) << name;
    }
}

TEST_F(InstallTest, TheInstalledEditorReachesEverySiblingFromAnotherFolder) {
    const fs::path editor = Prefix() / "bin/vtledit";
    ASSERT_NE(scratch_.Drive(), fs::current_path());

    // No pointer file: the editor has VTLFM build one before the menus show.
    fs::remove(scratch_.Path("MENUNME.FIL"));
    RunResult start = Run(editor, "");
    EXPECT_EQ(start.status, 3) << start.err;
    EXPECT_TRUE(scratch_.Exists("MENUNME.FIL")) << "VTLFM did not run";
    EXPECT_NE(ScreenDump(start.video, 0).find("B>  Games"), std::string::npos)
        << ScreenDump(start.video, 0);

    // Alt+H: the help viewer with the help file from share/vantrel.
    RunResult help = Run(editor, "<A-h>");
    EXPECT_EQ(help.status, 3) << help.err;
    EXPECT_NE(Pages(help).find("This is the home screen of the menu editor."), std::string::npos)
        << Pages(help);

    // The file finder of the record editor: VTLTREE's browser on drive C:.
    RunResult browser = Run(editor, "B<A-f>75<Enter>C");
    EXPECT_EQ(browser.status, 3) << browser.err;
    EXPECT_NE(Pages(browser).find("Contents of Path: C:\\*.*"), std::string::npos)
        << Pages(browser);

    // F10 hands over to VTLMENU in bin/.
    RunResult menu = Run(editor, "<F10>");
    EXPECT_EQ(menu.status, 3) << menu.err;
    EXPECT_NE(ScreenDump(menu.video, 0).find("VTLMENU - stand-in for the Vantrel main menu"),
              std::string::npos)
        << ScreenDump(menu.video, 0);

    // Esc hands over to VTLCTRL in libexec/vantrel, and its E back to the
    // editor in bin/.
    RunResult control = Run(editor, "<Esc>");
    EXPECT_EQ(control.status, 3) << control.err;
    EXPECT_NE(ScreenDump(control.video, 0).find("VTLCTRL - stand-in for the Vantrel control"),
              std::string::npos)
        << ScreenDump(control.video, 0);
    RunResult back = Run(editor, "<Esc>E");
    EXPECT_EQ(back.status, 3) << back.err;
    EXPECT_NE(ScreenDump(back.video, 0).find("MENU UTILITIES"), std::string::npos)
        << ScreenDump(back.video, 0);
    EXPECT_FALSE(scratch_.Exists("PASS.IT")) << "the editor did not start again";
    EXPECT_FALSE(scratch_.Exists("VTLERR.DAT")) << scratch_.Read("VTLERR.DAT");
}

TEST_F(InstallTest, ALinkToAnInstalledProgramFindsTheSuite) {
    const fs::path links = scratch_.Root() / "links";
    fs::create_directories(links);
    for (const char* name : {"vtledit", "vtlmenu"}) {
        fs::create_symlink(Prefix() / "bin" / name, links / name);
    }
    // The linked menu hands over to the editor, whose help is found.
    RunResult help = Run(links / "vtlmenu", "E<A-h>");
    EXPECT_EQ(help.status, 3) << help.err;
    EXPECT_NE(Pages(help).find("This is the home screen of the menu editor."), std::string::npos)
        << Pages(help);
    RunResult control = Run(links / "vtledit", "<Esc>");
    EXPECT_NE(ScreenDump(control.video, 0).find("VTLCTRL - stand-in for the Vantrel control"),
              std::string::npos)
        << ScreenDump(control.video, 0);
}

// The package is made from this build, unpacked into the scratch folder and
// run from there: nothing is installed on the machine.
TEST_F(InstallTest, TheDebianPackageHoldsWhatTheInstallPutsAndRuns) {
    const fs::path out = scratch_.Root() / "deb";
    ASSERT_TRUE(Shell(std::string("'") + VTL_CPACK_COMMAND + "' --config '" + VTL_BUILD_DIR +
                      "/CPackConfig.cmake' -G DEB -B '" + out.string() + "'"));
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".deb") deb = entry.path();
    }
    ASSERT_FALSE(deb.empty()) << "no package in " << out;
    std::string fields;
    ASSERT_TRUE(Shell("dpkg-deb -f '" + deb.string() + "' Package Depends", &fields));
    EXPECT_NE(fields.find("Package: vantrel"), std::string::npos) << fields;
    EXPECT_NE(fields.find("libtinfo"), std::string::npos) << fields;
    // Lintian finds no error: compressed manual pages, a copyright file, a
    // changelog, a maintainer address it accepts.
    std::string lint;
    EXPECT_TRUE(Shell("lintian --fail-on error '" + deb.string() + "'", &lint)) << lint;
    EXPECT_EQ(lint.find("\nE: "), std::string::npos) << lint;

    // A Debian package lives under /usr, whatever the build's prefix.
    const fs::path unpacked = scratch_.Root() / "unpacked";
    ASSERT_TRUE(Shell("dpkg-deb -x '" + deb.string() + "' '" + unpacked.string() + "'"));
    const fs::path prefix = unpacked / "usr";
    EXPECT_EQ(FilesBelow(prefix), FilesBelow(Prefix()));
    // The package's programs are stripped; they answer and find each other.
    for (const char* program :
         {"vtledit", "vtlfm", "vtltree", "vtlmenu", "vtlkeys", "vtlcheck", "vtlimport"}) {
        RunResult version =
            test::RunProgram(scratch_, (prefix / "bin" / program).string(), {"--version"});
        EXPECT_EQ(version.out, std::string(program) + " (Vantrel menu utilities) 2.0\n")
            << program << version.err;
    }
    RunResult control = Run(prefix / "bin/vtledit", "<Esc>");
    EXPECT_NE(ScreenDump(control.video, 0).find("VTLCTRL - stand-in for the Vantrel control"),
              std::string::npos)
        << ScreenDump(control.video, 0);
    RunResult check = test::RunProgram(scratch_, (prefix / "bin/vtlcheck").string(), {});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

}  // namespace
}  // namespace vtl
