#include <gtest/gtest.h>

#include <map>

#include "common/dos/drives.h"
#include "common/dos/files.h"
#include "common/dos/find.h"
#include "tests/dos/drive_fixture.h"

namespace vtl::dos {
namespace {

using NamesTest = DriveTest;

// Host name -> the DOS name it shows under, all in one directory.
const std::map<std::string, std::string> kShownAs = {
    {"PROG.EXE", "PROG.EXE"},
    {"readme.txt", "README~1.TXT"},  // "Readme.TXT" comes first in host order
    {"Readme.TXT", "README.TXT"},
    {"noext", "NOEXT"},
    {"longfilename.txt", "LONGFI~1.TXT"},
    {"longfilename2.txt", "LONGFI~2.TXT"},
    {"two.dots.txt", "TWODOT~1.TXT"},
    {"has blank.doc", "HASBLA~1.DOC"},
    {"page.html", "PAGE~1.HTM"},
    {"name.", "NAME~1"},
    {"caf\xc3\xa9.dat", "CAF\x82.DAT"},           // é is CP437 code 130
    {"\xe6\x97\xa5\xe6\x9c\xac.txt", "_~1.TXT"},  // no CP437 characters at all
    {"bad\xff.txt", "BAD~1.TXT"},                 // no valid UTF-8
    {"A~1.TXT", "A~1.TXT"},                       // a real name that looks like an alias
    {"a-long-one.txt", "A-LONG~1.TXT"},
    {"a+b.txt", "AB~1.TXT"},
};

TEST_F(NamesTest, HostNamesShowAsShortNamesAndResolveBack) {
    for (const auto& [host, dos] : kShownAs) Write(C() / host, host);
    Write(C() / ".hidden", "x");

    std::vector<std::string> shown;
    for (const FindEntry& e : FindAll("*.*", 0)) shown.push_back(e.name);
    std::vector<std::string> expected;
    for (const auto& [host, dos] : kShownAs) expected.push_back(dos);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);

    for (const auto& [host, dos] : kShownAs) {
        EXPECT_EQ(DosName(C(), host), dos) << host;
        EXPECT_EQ(HostPath(dos), C() / host) << dos;
        EXPECT_EQ(ReadWholeFile(dos), host) << dos;
    }
}

TEST_F(NamesTest, AliasesDependOnlyOnTheDirectoryContent) {
    // The same names created in the opposite order get the same aliases.
    fs::create_directory(C() / "one");
    fs::create_directory(C() / "two");
    std::vector<std::string> names = {"long name one.txt", "long name two.txt", "LONGNA~1.TXT",
                                      "long name three.txt"};
    for (const auto& n : names) Write(C() / "one" / n, "");
    for (auto it = names.rbegin(); it != names.rend(); ++it) Write(C() / "two" / *it, "");
    for (const auto& n : names) {
        EXPECT_EQ(DosName(C() / "one", n), DosName(C() / "two", n)) << n;
    }
    EXPECT_EQ(DosName(C() / "one", "long name one.txt"), "LONGNA~2.TXT");
    EXPECT_EQ(DosName(C() / "one", "LONGNA~1.TXT"), "LONGNA~1.TXT");
}

TEST_F(NamesTest, AliasesOfManyLongNamesStayWithinEightCharacters) {
    for (int i = 0; i < 12; ++i) Write(C() / ("verylongname" + std::to_string(i) + ".dat"), "");
    std::vector<FindEntry> all = FindAll("*.*", 0);
    ASSERT_EQ(all.size(), 12u);
    // Aliases go in host byte order: 0, 1, 10, 11, 2, ...
    EXPECT_EQ(DosName(C(), "verylongname3.dat"), "VERYLO~6.DAT");
    EXPECT_EQ(DosName(C(), "verylongname9.dat"), "VERYL~12.DAT");
    EXPECT_EQ(all.back().name, "VERYL~12.DAT");
}

TEST_F(NamesTest, HostPathResolvesDosPaths) {
    fs::create_directories(C() / "sub" / "Deep");
    Write(C() / "sub" / "file.txt", "x");
    ASSERT_EQ(chdir((C() / "sub").c_str()), 0);
    testing::Reset();
    struct Case {
        const char* dos;
        fs::path host;
    } cases[] = {
        {"NEW.DAT", C() / "sub" / "NEW.DAT"},  // missing: capitals
        {"new.dat", C() / "sub" / "NEW.DAT"},
        {"FILE.TXT", C() / "sub" / "file.txt"},  // present: its own name
        {"NEW.", C() / "sub" / "NEW"},
        {"C:\\SUB\\DEEP\\X", C() / "sub" / "Deep" / "X"},
        {"/sub/deep/x", C() / "sub" / "Deep" / "X"},
        {"\\", C()},
        {"C:", C() / "sub"},
        {"C:DEEP", C() / "sub" / "Deep"},
        {"..\\SUB\\.\\FILE.TXT", C() / "sub" / "file.txt"},
        {"DEEP\\", C() / "sub" / "Deep"},
        {"C\x82.DAT", C() / "sub" / "C\xc3\xa9.DAT"},  // CP437 130 created as UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(HostPath(c.dos), c.host) << c.dos;
}

TEST_F(NamesTest, MalformedOrUnreachableNamesThrow) {
    fs::create_directory(C() / "sub");
    Write(C() / "file.txt", "x");
    setenv("VTL_DRIVE_D", (Root() / "nowhere").c_str(), 1);
    testing::Reset();
    struct Case {
        const char* dos;
        int code;
    } cases[] = {
        {"", err::kBadFileName},
        {"BAD*.TXT", err::kBadFileName},
        {"WHAT?", err::kBadFileName},
        {"A B", err::kBadFileName},
        {"A;B", err::kBadFileName},
        {"A|B", err::kBadFileName},
        {"TOOLONGNAME.TXT", err::kBadFileName},
        {"A.TOOL", err::kBadFileName},
        {"A.B.C", err::kBadFileName},
        {"SUB\\\\X", err::kBadFileName},
        {"1:X", err::kBadFileName},
        {"MISSING\\X", err::kPathNotFound},
        {"FILE.TXT\\X", err::kPathNotFound},
        {"\\..\\X", err::kPathNotFound},
        {"Q:\\X", 68},  // no such drive
        {"D:\\X", err::kDiskNotReady},
    };
    for (const auto& c : cases) EXPECT_EQ(CodeOf([&] { HostPath(c.dos); }), c.code) << c.dos;
}

TEST_F(NamesTest, WithoutAnyDriveSettingCIsTheStartDirectory) {
    unsetenv("VTL_DRIVE_C");
    fs::create_directory(C() / "work");
    ASSERT_EQ(chdir((C() / "work").c_str()), 0);
    testing::Reset();
    EXPECT_EQ(CurrentPath(), "C:\\");
    ASSERT_NE(std::getenv("VTL_DRIVE_C"), nullptr);
    EXPECT_EQ(fs::path(std::getenv("VTL_DRIVE_C")), C() / "work");
    EXPECT_FALSE(DriveExists('D'));
}

TEST_F(NamesTest, CurrentDirectoryShowsDosNamesOfTheWay) {
    fs::create_directories(C() / "sub" / "Long Directory");
    ASSERT_EQ(chdir((C() / "sub" / "Long Directory").c_str()), 0);
    testing::Reset();
    EXPECT_EQ(CurrentDrive(), 'C');
    EXPECT_EQ(CurrentDirectory(), "\\SUB\\LONGDI~1");
    EXPECT_EQ(CurrentPath(), "C:\\SUB\\LONGDI~1");
    ChangeDirectory("..");
    EXPECT_EQ(CurrentPath(), "C:\\SUB");
    EXPECT_EQ(fs::current_path(), C() / "sub");
    ChangeDirectory("\\");
    EXPECT_EQ(CurrentPath(), "C:\\");
    EXPECT_EQ(CodeOf([] { ChangeDirectory("NOSUCH"); }), err::kPathNotFound);
    Write(C() / "plain.txt", "");
    EXPECT_EQ(CodeOf([] { ChangeDirectory("PLAIN.TXT"); }), err::kPathNotFound);
    EXPECT_EQ(CurrentPath(), "C:\\");
}

TEST_F(NamesTest, TheLongestRootHoldingTheWorkingDirectoryIsTheCurrentDrive) {
    fs::create_directories(C() / "inner" / "x");
    setenv("VTL_DRIVE_E", (C() / "inner").c_str(), 1);
    ASSERT_EQ(chdir((C() / "inner" / "x").c_str()), 0);
    testing::Reset();
    EXPECT_EQ(CurrentPath(), "E:\\X");
    EXPECT_EQ(CurrentDirectory('C'), "\\");
}

TEST_F(NamesTest, EachDriveKeepsItsCurrentDirectory) {
    fs::create_directories(C() / "sub");
    fs::create_directories(Root() / "d" / "dd");
    setenv("VTL_DRIVE_D", "../d", 1);  // relative to the start directory
    setenv("VTL_DRIVE_F", (Root() / "nowhere").c_str(), 1);
    testing::Reset();
    InitDrives();
    EXPECT_EQ(fs::path(std::getenv("VTL_DRIVE_D")), Root() / "d");  // passed on absolute

    ChangeDirectory("SUB");
    ChangeDirectory("D:\\DD");  // another drive: only its own current directory moves
    EXPECT_EQ(CurrentPath(), "C:\\SUB");
    EXPECT_EQ(CurrentDirectory('D'), "\\DD");
    ChangeDrive('d');
    EXPECT_EQ(CurrentPath(), "D:\\DD");
    EXPECT_EQ(fs::current_path(), Root() / "d" / "dd");
    ChangeDrive('C');
    EXPECT_EQ(CurrentPath(), "C:\\SUB");
    EXPECT_EQ(fs::current_path(), C() / "sub");

    EXPECT_TRUE(DriveExists('D'));
    EXPECT_TRUE(DriveExists('f'));  // mapped, though not ready
    EXPECT_FALSE(DriveExists('G'));
    EXPECT_EQ(CodeOf([] { ProbeDrive('D'); }), 0);
    EXPECT_EQ(CodeOf([] { ProbeDrive('F'); }), err::kDiskNotReady);
    EXPECT_EQ(CodeOf([] { ProbeDrive('G'); }), 68);
    EXPECT_EQ(CodeOf([] { ChangeDrive('F'); }), err::kDiskNotReady);
    EXPECT_EQ(CodeOf([] { ChangeDrive('G'); }), 68);
    EXPECT_EQ(CodeOf([] { ChangeDirectory("F:\\"); }), err::kDiskNotReady);
    EXPECT_EQ(CurrentPath(), "C:\\SUB");
}

TEST_F(NamesTest, AProgramStartedOutsideEveryDriveEnds) {
    fs::create_directory(Root() / "elsewhere");
    ASSERT_EQ(chdir((Root() / "elsewhere").c_str()), 0);
    testing::Reset();
    EXPECT_EXIT(CurrentDrive(), ::testing::ExitedWithCode(1),
                "the current directory is on no drive \\(set VTL_DRIVE_C\\)");
}

}  // namespace
}  // namespace vtl::dos
