#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "common/dos/files.h"
#include "tests/dos/drive_fixture.h"

namespace vtl::dos {
namespace {

using ReplaceFileTest = DriveTest;

fs::perms PermsOf(const fs::path& p) {
    return fs::status(p).permissions();
}

TEST_F(ReplaceFileTest, TheOldFileBecomesTheBackup) {
    Write(C() / "mainmenu.dat", "old");
    Write(C() / "MAINMENU.BAK", "older");
    fs::permissions(C() / "mainmenu.dat", fs::perms(0640));
    ReplaceFile("MAINMENU.DAT", "new", "MAINMENU.BAK");
    EXPECT_EQ(Read(C() / "mainmenu.dat"), "new");  // in place, under its own host name
    EXPECT_EQ(Read(C() / "MAINMENU.BAK"), "old");
    EXPECT_EQ(PermsOf(C() / "mainmenu.dat"), fs::perms(0640));
    // Two files, not one under two names: an edit in place changes the data only.
    EXPECT_FALSE(fs::equivalent(C() / "mainmenu.dat", C() / "MAINMENU.BAK"));
    // No work file is left behind.
    EXPECT_EQ(HostNames(C()), (std::vector<std::string>{"MAINMENU.BAK", "mainmenu.dat"}));

    ReplaceFile("MAINMENU.DAT", "newer", "");  // no backup asked for
    EXPECT_EQ(Read(C() / "mainmenu.dat"), "newer");
    EXPECT_EQ(Read(C() / "MAINMENU.BAK"), "old");
}

TEST_F(ReplaceFileTest, ANewFileIsCreatedAndAnOldBackupKept) {
    Write(C() / "MENUNME.BAK", "kept");
    ReplaceFile("MENUNME.FIL", "fresh", "MENUNME.BAK");
    EXPECT_EQ(Read(C() / "MENUNME.FIL"), "fresh");
    EXPECT_EQ(Read(C() / "MENUNME.BAK"), "kept");
    EXPECT_EQ(HostNames(C()), (std::vector<std::string>{"MENUNME.BAK", "MENUNME.FIL"}));
}

TEST_F(ReplaceFileTest, ARefusedReplacementChangesNothing) {
    struct Case {
        const char* what;
        const char* lock;  // what gets the read-only attribute
    } cases[] = {
        {"read-only backup", "MAINMENU.BAK"},
        {"read-only file", "MAINMENU.DAT"},
        {"read-only directory", "."},
    };
    for (const auto& c : cases) {
        fs::path dir = C() / c.what;
        fs::create_directory(dir);
        Write(dir / "MAINMENU.DAT", "old");
        Write(dir / "MAINMENU.BAK", "older");
        MakeReadOnly(dir / c.lock);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        testing::Reset();
        EXPECT_EQ(CodeOf([] { ReplaceFile("MAINMENU.DAT", "new", "MAINMENU.BAK"); }),
                  err::kPermissionDenied)
            << c.what;
        EXPECT_EQ(Read(dir / "MAINMENU.DAT"), "old") << c.what;
        EXPECT_EQ(Read(dir / "MAINMENU.BAK"), "older") << c.what;
        EXPECT_EQ(HostNames(dir), (std::vector<std::string>{"MAINMENU.BAK", "MAINMENU.DAT"}))
            << c.what;
    }
}

TEST_F(ReplaceFileTest, AFullDiskLeavesTheOldFileWhole) {
    std::string old(1000, 'o');
    Write(C() / "MAINMENU.DAT", old);
    Write(C() / "MAINMENU.BAK", "older");
    pid_t pid = fork();
    if (pid == 0) {
        rlimit r{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &r);
        _exit(
            CodeOf([] { ReplaceFile("MAINMENU.DAT", std::string(100000, 'n'), "MAINMENU.BAK"); }));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), err::kDiskFull);
    EXPECT_EQ(Read(C() / "MAINMENU.DAT"), old);
    EXPECT_EQ(Read(C() / "MAINMENU.BAK"), "older");
    EXPECT_EQ(HostNames(C()), (std::vector<std::string>{"MAINMENU.BAK", "MAINMENU.DAT"}));
}

TEST_F(ReplaceFileTest, AMissingDirectoryIsPathNotFound) {
    EXPECT_EQ(CodeOf([] { ReplaceFile("NODIR\\X.DAT", "x", ""); }), err::kPathNotFound);
}

}  // namespace
}  // namespace vtl::dos
