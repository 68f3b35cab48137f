/*
 * Exercises ReplaceFile, which puts new contents under a DOS name and can turn the old file into a
 * named backup, and checks the outcome on the host directory itself: contents, links, permissions
 * and the list of names. The tests lay out files with Write, and those that compare HostNames
 * afterwards also fail on a leftover work file. Refusals are caught by CodeOf and compared as err
 * codes. The later tests plant leftover work files by hand and call HoldDataFolder before
 * ClearWorkFiles, since the clean-up acts only under the hold. Tests that change directory call
 * testing::Reset after the change and before using DOS names.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>

#include "common/dos/files.h"
#include "common/dos/folder_lock.h"
#include "common/dos/testing.h"
#include "tests/dos/drive_fixture.h"

namespace vtl::dos {
namespace {

using ReplaceFileTest = DriveTest;

fs::perms PermsOf(const fs::path& p) {
    return fs::status(p).permissions();
}

TEST_F(ReplaceFileTest, TheOldFileBecomesTheBackup) {
    Write(C() / "mainmenu.dat", "old");
    // An earlier backup is already there, so the call must also overwrite it: "older" is gone
    // afterwards and "old" stands in its place.
    Write(C() / "MAINMENU.BAK", "older");
    // 0640 differs from the 0644 that a new file gets under the common umask 022, so finding it
    // afterwards shows that the mode was carried over from the old file.
    fs::permissions(C() / "mainmenu.dat", fs::perms(0640));
    ReplaceFile("MAINMENU.DAT", "new", "MAINMENU.BAK");
    EXPECT_EQ(Read(C() / "mainmenu.dat"), "new");  // in place, under its own host name
    EXPECT_EQ(Read(C() / "MAINMENU.BAK"), "old");
    EXPECT_EQ(PermsOf(C() / "mainmenu.dat"), fs::perms(0640));
    // Two files, not one under two names: an edit in place changes the data only.
    EXPECT_FALSE(fs::equivalent(C() / "mainmenu.dat", C() / "MAINMENU.BAK"));
    // No work file is left behind.
    EXPECT_EQ(HostNames(C()), (std::vector<std::string>{"MAINMENU.BAK", "mainmenu.dat"}));

    // An empty backup name means none is made: "new" is simply lost, and the backup still holds
    // "old" from the first call.
    ReplaceFile("MAINMENU.DAT", "newer", "");  // no backup asked for
    EXPECT_EQ(Read(C() / "mainmenu.dat"), "newer");
    EXPECT_EQ(Read(C() / "MAINMENU.BAK"), "old");
}

// With no MENUNME.FIL there is no old file to become the backup, so the backup already there must
// be neither removed nor overwritten.
TEST_F(ReplaceFileTest, ANewFileIsCreatedAndAnOldBackupKept) {
    Write(C() / "MENUNME.BAK", "kept");
    ReplaceFile("MENUNME.FIL", "fresh", "MENUNME.BAK");
    EXPECT_EQ(Read(C() / "MENUNME.FIL"), "fresh");
    EXPECT_EQ(Read(C() / "MENUNME.BAK"), "kept");
    EXPECT_EQ(HostNames(C()), (std::vector<std::string>{"MENUNME.BAK", "MENUNME.FIL"}));
}

// Replaced together: nothing is in place until they are finished, then each
// file is as ReplaceFile alone would leave it, in the order given.
TEST_F(ReplaceFileTest, FilesReplacedTogetherGoInPlaceWhenFinished) {
    // Run again after the folder is emptied, so each part starts from the same three files.
    // MENUNME.FIL has no backup here, which is why the replaced list has one name more than the
    // laid one.
    auto lay = [this] {
        Write(C() / "MAINMENU.DAT", "old data");
        Write(C() / "MAINMENU.BAK", "older data");
        Write(C() / "MENUNME.FIL", "old pointer");
    };
    const std::vector<std::string> laid = {"MAINMENU.BAK", "MAINMENU.DAT", "MENUNME.FIL"};
    const std::vector<std::string> replaced = {"MAINMENU.BAK", "MAINMENU.DAT", "MENUNME.BAK",
                                               "MENUNME.FIL"};

    lay();
    {
        // While this object lives, ReplaceFile writes its new contents to a work file and leaves
        // the name alone until FinishReplacements, a refusal, a second replacement of that name or
        // the end of the scope.
        ReplacementsTogether together;
        ReplaceFile("MAINMENU.DAT", "new data", "MAINMENU.BAK");
        ReplaceFile("MENUNME.FIL", "new pointer", "MENUNME.BAK");
        EXPECT_EQ(Read(C() / "MAINMENU.DAT"), "old data");
        EXPECT_EQ(Read(C() / "MENUNME.FIL"), "old pointer");
        // Three laid files and one work file for each pending replacement make 5 names.
        // MENUNME.BAK does not exist yet, as backups too are made only when the files go in place.
        EXPECT_EQ(HostNames(C()).size(), laid.size() + 2) << "two work files";
        FinishReplacements();
        EXPECT_EQ(Read(C() / "MAINMENU.DAT"), "new data");
        EXPECT_EQ(Read(C() / "MAINMENU.BAK"), "old data");
        EXPECT_EQ(Read(C() / "MENUNME.FIL"), "new pointer");
        EXPECT_EQ(Read(C() / "MENUNME.BAK"), "old pointer");
        EXPECT_EQ(HostNames(C()), replaced);
    }

    // The same name replaced again: the first replacement goes in place
    // before, so the second's backup is the file the first made.
    for (const auto& e : fs::directory_iterator(C())) fs::remove(e.path());
    lay();
    {
        ReplacementsTogether together;
        ReplaceFile("MAINMENU.DAT", "compacted", "MAINMENU.BAK");
        // "old data" is the backup for a moment, when "compacted" goes in place during this call.
        // Finishing then overwrites it with "compacted", so two replacements of one name keep only
        // the last step back.
        ReplaceFile("MAINMENU.DAT", "compacted again", "MAINMENU.BAK");
        EXPECT_EQ(Read(C() / "MAINMENU.DAT"), "compacted");
        FinishReplacements();
        EXPECT_EQ(Read(C() / "MAINMENU.DAT"), "compacted again");
        EXPECT_EQ(Read(C() / "MAINMENU.BAK"), "compacted");
    }

    // A refused replacement: the ones written before it go in place, the
    // refusal is thrown. What is left when the scope ends goes in place too.
    for (const auto& e : fs::directory_iterator(C())) fs::remove(e.path());
    lay();
    Write(C() / "MENUNME.BAK", "old pointer backup");
    MakeReadOnly(C() / "MENUNME.BAK");
    {
        ReplacementsTogether together;
        ReplaceFile("MAINMENU.DAT", "new data", "MAINMENU.BAK");
        EXPECT_EQ(CodeOf([] { ReplaceFile("MENUNME.FIL", "new pointer", "MENUNME.BAK"); }),
                  err::kPermissionDenied);
        EXPECT_EQ(Read(C() / "MAINMENU.DAT"), "new data");
        EXPECT_EQ(Read(C() / "MENUNME.FIL"), "old pointer");
        // With no backup name the read-only MENUNME.BAK is not in the way, so the same file is now
        // accepted. It stays pending until the closing brace, as FinishReplacements is not called
        // here.
        ReplaceFile("MENUNME.FIL", "new pointer", "");
    }
    EXPECT_EQ(Read(C() / "MENUNME.FIL"), "new pointer");
    EXPECT_EQ(Read(C() / "MENUNME.BAK"), "old pointer backup");
    EXPECT_EQ(HostNames(C()), replaced);
}

TEST_F(ReplaceFileTest, ARefusedReplacementChangesNothing) {
    struct Case {
        const char* what;
        // The name is joined to the case's folder, so "." sets the attribute on the folder itself.
        const char* lock;  // what gets the read-only attribute
    } cases[] = {
        {"read-only backup", "MAINMENU.BAK"},
        {"read-only file", "MAINMENU.DAT"},
        {"read-only directory", "."},
    };
    for (const auto& c : cases) {
        // The description doubles as the folder name, so a file or folder made read-only by one
        // case cannot affect the next.
        fs::path dir = C() / c.what;
        fs::create_directory(dir);
        Write(dir / "MAINMENU.DAT", "old");
        Write(dir / "MAINMENU.BAK", "older");
        MakeReadOnly(dir / c.lock);
        // ReplaceFile gets bare names below, so the process has to stand in this case's folder,
        // and the DOS state is reset only after the move.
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
    // The limit is set in a child because it would otherwise stay on the whole test program: a
    // lowered hard limit cannot be raised again without privilege.
    if (pid == 0) {
        // 4096 bytes lie above the 1000 of the old file and far below the 100000 to be written, so
        // it is the new contents that fail partway.
        rlimit r{4096, 4096};
        // Writing past this limit raises SIGXFSZ, which by default kills the process. The
        // WIFEXITED check below therefore holds only if the signal is ignored or handled and the
        // write comes back as an error.
        setrlimit(RLIMIT_FSIZE, &r);
        // The error code travels to the parent as the exit status. _exit skips the exit handlers
        // and buffered output that the child copied from the test program.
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

TEST_F(ReplaceFileTest, ALinkUnderEitherNameIsRefusedAndNothingChanges) {
    for (const char* linked : {"MAINMENU.DAT", "MAINMENU.BAK"}) {
        for (bool dangling : {true, false}) {
            const std::string what = std::string(linked) + (dangling ? " dangling" : " live");
            SCOPED_TRACE(what);
            const fs::path dir = C() / what;
            fs::create_directory(dir);
            Write(dir / "MAINMENU.DAT", "old");
            Write(dir / "MAINMENU.BAK", "older");
            // The target lies outside the case's folder, so a replacement that followed the link
            // would show there, as changed contents or as a new file.
            const fs::path outside = Root() / (what + " outside");
            if (!dangling) Write(outside, "outside");
            // create_symlink fails on a name that exists, so the plain file written above has to
            // go first.
            fs::remove(dir / linked);
            fs::create_symlink(outside, dir / linked);
            ASSERT_EQ(chdir(dir.c_str()), 0);
            testing::Reset();
            EXPECT_EQ(CodeOf([] { ReplaceFile("MAINMENU.DAT", "new", "MAINMENU.BAK"); }),
                      err::kPathAccess);
            EXPECT_TRUE(fs::is_symlink(dir / linked));
            // For a dangling link this demands that the target is still missing: writing through
            // the link would have created it.
            EXPECT_EQ(fs::exists(outside), !dangling);
            if (!dangling) {
                EXPECT_EQ(Read(outside), "outside");
            }
            EXPECT_EQ(HostNames(dir), (std::vector<std::string>{"MAINMENU.BAK", "MAINMENU.DAT"}));
        }
    }
}

// The pid of a process that has ended.
pid_t EndedProcess() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    // Waiting reaps the child, so its number belongs to no process on return, unlike the zombie in
    // the test below.
    waitpid(pid, nullptr, 0);
    return pid;
}

// Under the folder's hold every work file is a killed run's, whatever
// process number it carries: one that has ended, one still running (a
// number used again), a zombie's. Only names of exactly its forms count.
TEST_F(ReplaceFileTest, WhatAKilledReplacementLeftIsFinishedOrCleared) {
    // It is not waited for until the end of the test, so once it has exited it stays a zombie and
    // keeps its number.
    pid_t zombie = fork();
    if (zombie == 0) _exit(0);
    const std::string dead = ".vtl" + std::to_string(EndedProcess());
    const std::string alive = ".vtl" + std::to_string(getppid());
    const std::string undead = ".vtl" + std::to_string(zombie);
    struct Case {
        const char* what;
        // The rows show three forms after the process number: "-1" is a file still being written
        // and is cleared, "-3=MAINMENU.DAT" is complete and names its target, and "-2b" holds the
        // old contents on their way to the backup. With "-2b" present both are cleared and the old
        // state stays; with only the "=" file left, it is put in place.
        std::vector<std::pair<std::string, std::string>> left;  // work files and contents
        std::string data, backup;                               // afterwards
        std::vector<std::string> names;                         // afterwards
        // Rows killed after the backup was made set this to "old": the data file and its backup
        // then both hold "old" until the work file goes in place.
        std::string backupBefore = "older";
    } cases[] = {
        {"killed while writing the new file", {{dead + "-1", "ne"}}, "old", "older", {}},
        {"killed before the old file became the backup",
         {{dead + "-2=MAINMENU.DAT", "new"}, {dead + "-2b", "old"}},
         "old",
         "older",
         {}},
        {"killed after the old file became the backup",
         {{dead + "-3=MAINMENU.DAT", "new"}},
         "new",
         "old",
         {},
         "old"},
        {"under the number of a running program",
         {{alive + "-4", "new"}, {alive + "-5=MAINMENU.DAT", "new"}},
         "new",
         "old",
         {},
         "old"},
        {"under a zombie's number", {{undead + "-6=MAINMENU.DAT", "new"}}, "new", "old", {}, "old"},
        {"hidden files of others",
         {{".vtlrc", "x"},
          {".vtl12x-3", "x"},
          {".vtl2024-12-25-notes.txt", "x"},
          {".vtl12-3=", "x"},
          {".vtl12-3c", "x"},
          {".vtl012-3", "x"},
          {".vtl12-1234567", "x"},
          {".vtl12-3=MAIN/X", "x"}},
         "old",
         "older",
         {".vtl012-3", ".vtl12-1234567", ".vtl12-3=", ".vtl12-3c", ".vtl12x-3",
          ".vtl2024-12-25-notes.txt", ".vtlrc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = C() / c.what;
        fs::create_directory(dir);
        Write(dir / "MAINMENU.DAT", "old");
        Write(dir / "MAINMENU.BAK", c.backupBefore);
        for (const auto& [name, contents] : c.left) {
            // A name with a slash cannot be a single file in this folder, so that row is not
            // written and is absent from the expected names.
            if (name.find('/') == std::string::npos) Write(dir / name, contents);
        }
        ASSERT_EQ(chdir(dir.c_str()), 0);
        testing::Reset();
        // An empty result means that this process now has the hold; a value would describe the
        // program that has it.
        ASSERT_FALSE(HoldDataFolder());
        ClearWorkFiles();
        EXPECT_EQ(Read(dir / "MAINMENU.DAT"), c.data);
        EXPECT_EQ(Read(dir / "MAINMENU.BAK"), c.backup);
        std::vector<std::string> names = c.names;
        // Taking the hold leaves its own file in the folder, so that name is expected too. The
        // list is sorted because the comparison goes by position.
        names.insert(names.end(), {"MAINMENU.BAK", "MAINMENU.DAT", kHoldFile});
        std::sort(names.begin(), names.end());
        EXPECT_EQ(HostNames(dir), names);
    }
    waitpid(zombie, nullptr, 0);
}

// Without the hold (another program has it) nothing is judged or touched.
TEST_F(ReplaceFileTest, WorkFilesAreLeftAloneWithoutTheHold) {
    // Under the hold this name would be finished and "old" would become "new", so an unchanged
    // data file shows that the clean-up kept away.
    const std::string left = ".vtl" + std::to_string(EndedProcess()) + "-1=MAINMENU.DAT";
    Write(C() / "MAINMENU.DAT", "old");
    Write(C() / left, "new");
    pid_t holder = fork();
    if (holder == 0) {
        testing::Reset();
        if (HoldDataFolder()) _exit(1);
        // The child keeps the hold by staying alive until it is killed below.
        pause();
        _exit(0);
    }
    // Waits up to 500 times 10 ms, about 5 seconds, for the child's hold file to appear. The
    // further 100 ms leaves the child time to complete the hold after the file is there.
    for (int i = 0; i < 500 && !fs::exists(C() / kHoldFile); ++i) usleep(10000);
    usleep(100000);
    testing::Reset();
    std::optional<FolderHolder> held = HoldDataFolder();
    EXPECT_TRUE(held);
    // EXPECT_TRUE does not end the test, so the value is checked again before use, and the child
    // is still killed and reaped if there is none.
    if (held) {
        EXPECT_EQ(held->pid, holder);
        EXPECT_EQ(held->user, getpwuid(getuid())->pw_name);
    }
    ClearWorkFiles();
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(Read(C() / "MAINMENU.DAT"), "old");
    EXPECT_EQ(Read(C() / left), "new");
}

// The folder part is what is missing, and the error has to say so; the folder is not created for
// the new file.
TEST_F(ReplaceFileTest, AMissingDirectoryIsPathNotFound) {
    EXPECT_EQ(CodeOf([] { ReplaceFile("NODIR\\X.DAT", "x", ""); }), err::kPathNotFound);
}

}  // namespace
}  // namespace vtl::dos
