/*
 * Drives the DOS file calls against a scratch drive C: and compares the bytes left on the host, or
 * the thrown code, with what DOS would give. A test seeds host files with Write, acts through DOS
 * names, and looks at the result with Read, HostNames or file_size, which go round the layer under
 * test. CodeOf turns a throw into a number, so tables can pair a lambda with its code. Actions
 * that need a file size limit, or that might block, run in a forked child, so neither the limit
 * nor a hang reaches the test process.
 */
#include "common/dos/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "tests/dos/drive_fixture.h"

namespace vtl::dos {
namespace {

using FilesTest = DriveTest;

// Runs `action` in a forked child whose files may grow to `limit` bytes at
// most, and returns the error code it threw (0 for none).
int CodeUnderFileSizeLimit(rlim_t limit, const std::function<void()>& action) {
    // The limit is lowered in the child alone: an ordinary process cannot raise a hard limit
    // again, so it would stay for the tests that follow. Files written by the child remain for the
    // parent to inspect.
    pid_t pid = fork();
    if (pid == 0) {
        rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        int code = CodeOf(action);
        // _exit skips the exit handlers and stdio buffers inherited from the test process. The
        // code travels in the exit status, which holds 0 to 255.
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus the signal number, as in a shell. Death by SIGXFSZ,
    // 25 on Linux, would read as 153 and so show apart from a thrown code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The code `action` throws in a forked child (0 for none); a child that is
// still busy after a few seconds is stopped, which counts as a hang (-1).
int CodeWithoutHanging(const std::function<void()>& action) {
    pid_t pid = fork();
    if (pid == 0) {
        // Unless it is handled, SIGALRM ends the child after ten seconds, so a blocked open or an
        // endless read cannot hold up the parent's waitpid.
        alarm(10);
        _exit(CodeOf(action));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit status is 0 to 255, so -1 cannot be mistaken for a code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FilesTest, PipesAndDevicesAreRefusedWithoutWaiting) {
    // Opening one end of a pipe blocks until the other end is opened, which nobody does here, so
    // the kind must be found out without a plain blocking open.
    mkfifo((C() / "pipe.dat").c_str(), 0644);
    // The device is reached through a link, so the target's kind has to count, not the link's.
    // Reading /dev/zero to its end would not finish.
    fs::create_symlink("/dev/zero", C() / "zero.dat");
    struct Case {
        const char* what;
        std::function<void()> action;
    } cases[] = {
        {"record file on a pipe", [] { RecordFile f("PIPE.DAT", 1); }},
        {"byte file on a pipe", [] { ByteFile f("PIPE.DAT"); }},
        {"append to a pipe", [] { AppendLine("PIPE.DAT", "x"); }},
        {"read a pipe whole", [] { ReadWholeFile("PIPE.DAT"); }},
        {"replace a pipe", [] { ReplaceFile("PIPE.DAT", "x", "PIPE.BAK"); }},
        {"read a device whole", [] { ReadWholeFile("ZERO.DAT"); }},
        {"record file on a device", [] { RecordFile f("ZERO.DAT", 1); }},
    };
    for (const auto& c : cases) EXPECT_EQ(CodeWithoutHanging(c.action), err::kPathAccess) << c.what;
    // The refused ReplaceFile has neither put a plain file in the pipe's place nor left a
    // PIPE.BAK.
    EXPECT_EQ(HostNames(C()), (std::vector<std::string>{"pipe.dat", "zero.dat"}));
}

TEST_F(FilesTest, RecordFilesCreateReadZerosAndExtend) {
    // With a record length of 4, record n starts at byte (n - 1) * 4.
    RecordFile f("DATA.DAT", 4);
    EXPECT_TRUE(fs::exists(C() / "DATA.DAT"));  // created on open, in capitals
    EXPECT_EQ(f.Length(), 0);
    EXPECT_EQ(f.Read(7), std::string(4, '\0'));  // past the end: zero bytes
    // Record 3 starts at byte 8 and ends at 12. The 8 bytes skipped read as zeros, and "ab" gets
    // two zero bytes to fill its record.
    f.Write(3, "ab");                            // past the end: extends, short record padded
    EXPECT_EQ(f.Length(), 12);
    // Written straight to the file, so another reader sees it at once.
    EXPECT_EQ(Read(C() / "DATA.DAT"), std::string(8, '\0') + std::string("ab\0\0", 4));
    f.Write(1, "wxyz");
    EXPECT_EQ(f.Read(1), "wxyz");
    EXPECT_EQ(f.Records(), 3);
    // Truncating and rewriting keeps the same host file, so f still has it open. Its 10 bytes are
    // two whole records and two bytes over: Records leaves the rest out, while Read(3) returns it
    // padded.
    Write(C() / "DATA.DAT", "1234567890");  // a partial last record
    EXPECT_EQ(f.Records(), 2);
    EXPECT_EQ(f.Read(3), std::string("90\0\0", 4));

    // Data longer than the record is refused, not cut to fit.
    EXPECT_EQ(CodeOf([&] { f.Write(1, "toolong"); }), err::kIllegalCall);
    // Record numbers start at 1.
    EXPECT_EQ(CodeOf([&] { f.Read(0); }), 63);

    // Several records at once: whole records only.
    f.WriteRecords(2, "BBBBCCCCDDDD");
    // Twelve bytes from record 2 on cover bytes 4 to 15, so the partial record "90" is overwritten
    // and the file ends on a record boundary.
    EXPECT_EQ(Read(C() / "DATA.DAT"), "1234BBBBCCCCDDDD");
    // Five bytes are one record and a bit. The length is refused before anything is written, so
    // even the first whole record stays as it was.
    EXPECT_EQ(CodeOf([&] { f.WriteRecords(1, "EEEEE"); }), err::kIllegalCall);
    EXPECT_EQ(Read(C() / "DATA.DAT"), "1234BBBBCCCCDDDD");
    EXPECT_EQ(CodeOf([] { RecordFile g("X.DAT", 0); }), err::kIllegalCall);
}

TEST_F(FilesTest, AFileNoLongerUnderItsNameIsNotWritten) {
    // Replaced (cp x; mv x DATA.DAT) or taken away while it is open: the
    // write throws 77, and neither the open file nor the new one changes.
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* underTheName;  // "" when nothing is
    };
    const Case cases[] = {
        {"replaced",
         [&] {
             // The rename puts another host file under the name, while f keeps the old one open.
             Write(C() / "x", "newnewne");
             fs::rename(C() / "x", C() / "DATA.DAT");
         },
         "newnewne"},
        {"moved away", [&] { fs::rename(C() / "DATA.DAT", C() / "ELSEWHERE"); }, ""},
    };
    for (const Case& c : cases) {
        fs::remove(C() / "ELSEWHERE");
        Write(C() / "DATA.DAT", "oldoldol");
        RecordFile f("DATA.DAT", 4);
        // Taken before the change, to be compared with the file found on reopening.
        const FileIdentity opened = f.Identity();
        // A second name for the opened file, so its bytes can still be read after the change has
        // taken DATA.DAT away from it.
        fs::create_hard_link(C() / "DATA.DAT", C() / "KEPT");
        c.change();
        EXPECT_EQ(CodeOf([&] { f.Write(1, "ZZZZ"); }), err::kFileReplaced) << c.what;
        EXPECT_EQ(CodeOf([&] { f.WriteRecords(1, "ZZZZ"); }), err::kFileReplaced) << c.what;
        EXPECT_EQ(Read(C() / "KEPT"), "oldoldol") << c.what;
        if (*c.underTheName) {
            EXPECT_EQ(Read(C() / "DATA.DAT"), c.underTheName) << c.what;
        }
        // Opened again under its name, it is the other file.
        f.Close();
        // In the moved case nothing is left under the name, so this open creates a new file.
        RecordFile again("DATA.DAT", 4);
        EXPECT_NE(again.Identity(), opened) << c.what;
        again.Close();
        // KEPT goes last: while it names the old file, the host cannot reuse that inode for the
        // new one. It must be gone before the next round, since create_hard_link throws when the
        // name is taken.
        fs::remove(C() / "KEPT");
    }
}

TEST_F(FilesTest, AnExistingFileIsFoundIgnoringCase) {
    Write(C() / "mainmenu.dat", "abcd");
    RecordFile f("MAINMENU.DAT", 2);
    EXPECT_EQ(f.Read(2), "cd");
    f.Write(3, "ef");
    // A host that tells case apart could hold a second file in capitals; the open and the write
    // must not have made one.
    EXPECT_EQ(HostNames(C()), std::vector<std::string>{"mainmenu.dat"});
}

TEST_F(FilesTest, ByteFilesReadBlocks) {
    Write(C() / "items.dat", "0123456789");
    ByteFile f("ITEMS.DAT");
    EXPECT_EQ(f.Length(), 10);
    // Byte offsets count from 0, unlike record numbers: this takes bytes 2 to 5.
    EXPECT_EQ(f.Read(2, 4), "2345");
    EXPECT_EQ(f.Read(8, 4), "89");  // shorter at the end
    // An offset past the end gives an empty string, not an error.
    EXPECT_EQ(f.Read(12, 4), "");
    char buffer[3];
    // The caller's buffer has no room for a terminator, so the returned count is what tells how
    // much of it is filled.
    EXPECT_EQ(f.Read(0, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "012");
    ByteFile g("NEW.DAT");  // a missing file is created, as BASIC's binary open did
    EXPECT_EQ(g.Length(), 0);
    EXPECT_TRUE(fs::exists(C() / "NEW.DAT"));
}

TEST_F(FilesTest, LinesAreAppendedWithCrLf) {
    // The missing file is created in capitals, whatever the case asked for, and the second call
    // finds it. The blank at the end of the line is kept.
    AppendLine("vtlerr.dat", "VTLEDIT /MAIN4/ 5 ");
    AppendLine("VTLERR.DAT", "second");
    EXPECT_EQ(Read(C() / "VTLERR.DAT"), "VTLEDIT /MAIN4/ 5 \r\nsecond\r\n");
}

TEST_F(FilesTest, CloseAllClosesEveryOpenFile) {
    RecordFile a("A.DAT", 1);
    ByteFile b("B.DAT");
    // After the move the open file belongs to another object, and CloseAll has to reach that one,
    // not the object that opened it.
    RecordFile moved(std::move(a));
    CloseAll();
    EXPECT_FALSE(moved.IsOpen());
    EXPECT_EQ(CodeOf([&] { moved.Read(1); }), err::kBadFileNumber);
    EXPECT_EQ(CodeOf([&] { b.Length(); }), err::kBadFileNumber);
    moved.Open("A.DAT", 1);  // and they can be opened again
    EXPECT_TRUE(moved.IsOpen());
}

TEST_F(FilesTest, FailuresComeAsTheirErrorCodes) {
    Write(C() / "present.txt", "p");
    Write(C() / "other.txt", "o");
    Write(C() / "locked.txt", "l");
    // POSIX lets a file be unlinked whatever its own write bits, as long as its directory is
    // writable. Refusing to delete LOCKED.TXT therefore takes a look at the file itself.
    MakeReadOnly(C() / "locked.txt");
    fs::create_directory(C() / "sub");
    fs::create_directory(C() / "shut");
    // Written before the directory loses its write bits, after which an ordinary user can create
    // nothing in it.
    Write(C() / "shut" / "inside.txt", "i");
    MakeReadOnly(C() / "shut");
    fs::create_directories(Root() / "d");
    setenv("VTL_DRIVE_D", (Root() / "d").c_str(), 1);
    // E: is mapped to a folder that is not there, which must give another code than Q:, which is
    // not mapped.
    setenv("VTL_DRIVE_E", (Root() / "gone").c_str(), 1);
    // Reset follows the setenv calls so that no drive map taken earlier stays in use.
    testing::Reset();

    struct Case {
        const char* what;
        std::function<void()> action;
        int code;
    } cases[] = {
        {"delete a missing file", [] { Delete("MISSING.TXT"); }, err::kFileNotFound},
        {"rename a missing file", [] { Rename("MISSING.TXT", "X.TXT"); }, err::kFileNotFound},
        {"rename onto a present name", [] { Rename("PRESENT.TXT", "OTHER.TXT"); },
         err::kFileExists},
        {"write to a read-only file",
         [] {
             RecordFile f("LOCKED.TXT", 1);
             EXPECT_EQ(f.Read(1), "l");  // reading it is fine
             f.Write(1, "x");
         },
         err::kPermissionDenied},
        {"delete a read-only file", [] { Delete("LOCKED.TXT"); }, err::kPermissionDenied},
        {"append to a read-only file", [] { AppendLine("LOCKED.TXT", "x"); },
         err::kPermissionDenied},
        {"create in a read-only directory", [] { RecordFile f("SHUT\\NEW.DAT", 1); },
         err::kPermissionDenied},
        {"delete in a read-only directory", [] { Delete("SHUT\\INSIDE.TXT"); },
         err::kPermissionDenied},
        {"rename in a read-only directory", [] { Rename("SHUT\\INSIDE.TXT", "SHUT\\X.TXT"); },
         err::kPermissionDenied},
        {"open in a missing directory", [] { RecordFile f("NODIR\\X.DAT", 1); },
         err::kPathNotFound},
        {"open a directory", [] { RecordFile f("SUB", 1); }, err::kPathAccess},
        {"delete a directory", [] { Delete("SUB"); }, err::kPathAccess},
        {"open on a drive that does not exist", [] { RecordFile f("Q:X.DAT", 1); }, 68},
        {"open on a drive whose directory is missing", [] { RecordFile f("E:X.DAT", 1); },
         err::kDiskNotReady},
        {"rename across drives", [] { Rename("PRESENT.TXT", "D:\\PRESENT.TXT"); },
         err::kRenameAcrossDisks},
        {"open a bad name", [] { RecordFile f("A*B.DAT", 1); }, err::kBadFileName},
    };
    // The cases share one directory, which works because a case that fails as expected leaves the
    // files as they were for the next.
    for (const auto& c : cases) EXPECT_EQ(CodeOf(c.action), c.code) << c.what;

    // Nothing was changed by the failures.
    EXPECT_EQ(Read(C() / "present.txt"), "p");
    EXPECT_EQ(Read(C() / "locked.txt"), "l");
    EXPECT_EQ(HostNames(C() / "shut"), std::vector<std::string>{"inside.txt"});
}

TEST_F(FilesTest, RenameAndDelete) {
    Write(C() / "old.txt", "x");
    Write(C() / "locked.txt", "l");
    MakeReadOnly(C() / "locked.txt");
    Rename("OLD.TXT", "NEW.TXT");
    EXPECT_EQ(Read(C() / "NEW.TXT"), "x");
    Rename("LOCKED.TXT", "STILL.TXT");  // DOS renames a read-only file
    EXPECT_EQ(Read(C() / "STILL.TXT"), "l");
    Delete("new.txt");
    EXPECT_EQ(HostNames(C()), std::vector<std::string>{"STILL.TXT"});
}

TEST_F(FilesTest, ADiskLimitGivesDiskFull) {
    // 4096 is a multiple of neither 100 nor 102, so the write that meets the limit fits in part.
    // Forty records take 4000 bytes and leave 96 for record 41.
    constexpr rlim_t kLimit = 4096;
    EXPECT_EQ(CodeUnderFileSizeLimit(kLimit,
                                     [] {
                                         RecordFile f("BIG.DAT", 100);
                                         for (int n = 1; n <= 100; ++n) {
                                             f.Write(n, std::string(100, 'x'));
                                         }
                                     }),
              err::kDiskFull);
    // With CR LF a line is 102 bytes: forty take 4080 and leave 16, too few for the next.
    EXPECT_EQ(CodeUnderFileSizeLimit(kLimit,
                                     [] {
                                         for (int n = 0; n < 100; ++n) {
                                             AppendLine("LOG.TXT", std::string(100, 'y'));
                                         }
                                     }),
              err::kDiskFull);
    // What did not fit is taken back: whole records and whole lines only.
    EXPECT_EQ(fs::file_size(C() / "BIG.DAT"), 4000u);
    EXPECT_EQ(fs::file_size(C() / "LOG.TXT"), 40u * 102u);
}

TEST_F(FilesTest, TheExistenceTestNeverChangesTheFile) {
    // An empty file counts as present too.
    Write(C() / "pass.it", "");
    Write(C() / "data.txt", "content");
    Write(C() / "locked.txt", "l");
    MakeReadOnly(C() / "locked.txt");
    fs::create_directory(C() / "sub");
    fs::create_directory(C() / "sub.exe");
    fs::create_directory(C() / "shut");
    Write(C() / "shut" / "in.txt", "i");
    MakeReadOnly(C() / "shut");
    // Opening for writing with truncation, or writing back, would move this time.
    auto before = fs::last_write_time(C() / "data.txt");
    struct Case {
        const char* name;
        int code;
    } cases[] = {
        {"PASS.IT", err::kFileExists},        {"pass.it", err::kFileExists},
        {"DATA.TXT", err::kFileExists},       {"LOCKED.TXT", err::kFileExists},
        {"SUB", err::kFileNotFound},  // a directory is no file
        {"SUB.EXE", err::kFileNotFound},      {"SHUT\\IN.TXT", err::kFileExists},
        {"MISSING.TXT", err::kFileNotFound},  {"SHUT\\NONE.TXT", err::kFileNotFound},
        {"NODIR\\X.TXT", err::kPathNotFound},
    };
    // ExistenceTest returns its finding as a code and does not throw: kFileExists is the answer
    // for a file that is there.
    for (const auto& c : cases) EXPECT_EQ(ExistenceTest(c.name), c.code) << c.name;
    EXPECT_EQ(Read(C() / "data.txt"), "content");
    EXPECT_EQ(fs::last_write_time(C() / "data.txt"), before);
    EXPECT_EQ(HostNames(C()), (std::vector<std::string>{"data.txt", "locked.txt", "pass.it", "shut",
                                                        "sub", "sub.exe"}));
    EXPECT_TRUE(Exists("DATA.TXT"));
    EXPECT_FALSE(Exists("SUB.EXE"));
    EXPECT_FALSE(Exists("MISSING.TXT"));
    // Exists folds the codes into yes or no, so a missing directory is simply false.
    EXPECT_FALSE(Exists("NODIR\\X.TXT"));
}

TEST_F(FilesTest, ReadWholeFile) {
    // The length is given because a plain literal would end at the zero byte.
    Write(C() / "text.txt", std::string("a\0b", 3));
    EXPECT_EQ(ReadWholeFile("TEXT.TXT"), std::string("a\0b", 3));
    // A missing file reads as empty, so the result alone does not tell it from an empty one.
    EXPECT_EQ(ReadWholeFile("MISSING.TXT"), "");
}

}  // namespace
}  // namespace vtl::dos
