/*
 * Checks what a directory search returns for files, folders, links and special entries: names in
 * DOS capitals, attributes, sizes and order. Tests lay out host entries, search with a pattern and
 * an attribute mask, and compare whole lists, so an entry too many fails like one too few. FindAll
 * gathers the matches at once, while DirectorySearch hands them out through First and Next. The
 * pattern matcher is also tried alone on plain strings.
 */
#include "common/dos/find.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/dos/drive_fixture.h"

namespace vtl::dos {
namespace {

using FindTest = DriveTest;

// Keeps the order of the search, so comparing the result checks the sorting as well.
std::vector<std::pair<std::string, int>> NamesAndAttributes(const std::vector<FindEntry>& all) {
    std::vector<std::pair<std::string, int>> out;
    for (const FindEntry& e : all) out.emplace_back(e.name, e.attributes);
    return out;
}

TEST_F(FindTest, EntriesShowWithTheirAttributesInNameOrder) {
    Write(C() / "b.txt", "bb");
    Write(C() / "A.EXE", "aaaa");
    Write(C() / "_x", "");
    Write(C() / "1.bat", "");
    Write(C() / "ro.dat", "");
    MakeReadOnly(C() / "ro.dat");
    Write(C() / ".hidden", "");
    fs::create_directory(C() / "sub");
    fs::create_directory(C() / ".git");
    // The pipe, the dangling link and the names starting with a dot are left out of both lists
    // below, with or without the directory bit.
    mkfifo((C() / "pipe").c_str(), 0644);
    fs::create_symlink(C() / "b.txt", C() / "link.txt");
    fs::create_symlink(C() / "sub", C() / "linkdir");
    fs::create_symlink(C() / "nothing", C() / "dangling");

    using P = std::pair<std::string, int>;
    // The order is that of the DOS names' bytes: digits, capitals, then the underscore (5Fh).
    // Sorting the host names would put _x before b.txt (62h).
    EXPECT_EQ(NamesAndAttributes(FindAll("*.*", kAttrDirectory)),
              (std::vector<P>{{"1.BAT", 0},
                              {"A.EXE", 0},
                              {"B.TXT", 0},
                              {"LINK.TXT", 0},
                              {"LINKDIR", kAttrDirectory},
                              {"RO.DAT", kAttrReadOnly},
                              {"SUB", kAttrDirectory},
                              {"_X", 0}}));
    // Without 10h only files.
    EXPECT_EQ(NamesAndAttributes(FindAll("C:\\*.*", 0)), (std::vector<P>{{"1.BAT", 0},
                                                                         {"A.EXE", 0},
                                                                         {"B.TXT", 0},
                                                                         {"LINK.TXT", 0},
                                                                         {"RO.DAT", kAttrReadOnly},
                                                                         {"_X", 0}}));
    std::vector<FindEntry> exe = FindAll("*.EXE", 0);
    ASSERT_EQ(exe.size(), 1u);
    EXPECT_EQ(exe[0].size, 4u);
    EXPECT_EQ(FindAll("LINK.TXT", 0).at(0).size, 2u);  // a link shows as what it points to
}

TEST_F(FindTest, SubdirectoriesListDotEntriesFirst) {
    fs::create_directories(C() / "sub" / "inner");
    Write(C() / "sub" / "!first.txt", "");
    using P = std::pair<std::string, int>;
    // By bytes "!" (21h) comes before "." (2Eh), so a plain sort would put !FIRST.TXT on top. The
    // dot entries have to be placed ahead of the sorted names; the drive's root has none.
    EXPECT_EQ(NamesAndAttributes(FindAll("SUB\\*.*", kAttrDirectory)),
              (std::vector<P>{{".", kAttrDirectory},
                              {"..", kAttrDirectory},
                              {"!FIRST.TXT", 0},
                              {"INNER", kAttrDirectory}}));
    EXPECT_EQ(NamesAndAttributes(FindAll("C:\\SUB\\INNER\\*.*", kAttrDirectory)),
              (std::vector<P>{{".", kAttrDirectory}, {"..", kAttrDirectory}}));
    // The dot entries and INNER are directories and drop out with the mask at 0.
    EXPECT_EQ(FindAll("SUB\\*.*", 0).size(), 1u);
    // The dot entries have to match the pattern as well: "*.TXT" leaves just the one file.
    EXPECT_EQ(FindAll("SUB\\*.TXT", kAttrDirectory).size(), 1u);
}

TEST_F(FindTest, FirstAndNextWalkTheEntries) {
    Write(C() / "one.bas", "");
    Write(C() / "two.bas", "");
    // The search object keeps the place between calls, so First has to come before Next.
    DirectorySearch search;
    FindEntry entry;
    ASSERT_TRUE(search.First("*.BAS", kAttrDirectory, entry));
    EXPECT_EQ(entry.name, "ONE.BAS");
    ASSERT_TRUE(search.Next(entry));
    EXPECT_EQ(entry.name, "TWO.BAS");
    EXPECT_FALSE(search.Next(entry));
    // After the end the same object can start a new search. First answers false alike for no
    // match, a missing directory and an unmapped drive.
    EXPECT_FALSE(search.First("*.COM", kAttrDirectory, entry));
    EXPECT_FALSE(search.First("NODIR\\*.*", kAttrDirectory, entry));
    EXPECT_FALSE(search.First("Q:\\*.*", kAttrDirectory, entry));  // no such drive
}

TEST_F(FindTest, LinksToDirectoriesAreListedAsDirectoriesAndDanglingLinksNotAtAll) {
    fs::create_directories(C() / "a" / "b");
    Write(C() / "a" / "b" / "x.exe", "");
    // Several of these links lead back to a folder above them, so a search that followed links
    // downwards would go round in circles. Others leave the drive and are still listed.
    fs::create_directory_symlink(".", C() / "l1");
    fs::create_directory_symlink("..", C() / "a" / "b" / "up");
    fs::create_directory_symlink("../..", C() / "a" / "b" / "top");
    fs::create_directory_symlink("/", C() / "root");
    fs::create_directory_symlink(Root(), C() / "above");
    fs::create_directory_symlink("a", C() / "side");
    fs::create_directory_symlink("nothing", C() / "dangling");
    // Leaves out the dot entries, so that the root and subdirectories can be compared in the same
    // form.
    auto listed = [](const char* pattern) {
        std::vector<std::pair<std::string, int>> out;
        for (const FindEntry& e : FindAll(pattern, kAttrDirectory)) {
            if (e.name != "." && e.name != "..") out.emplace_back(e.name, e.attributes);
        }
        return out;
    };
    using P = std::pair<std::string, int>;
    const int dir = kAttrDirectory;
    EXPECT_EQ(listed("*.*"), (std::vector<P>{{"A", dir}, {"ABOVE", dir}, {"L1", dir}, {"ROOT", dir},
                                             {"SIDE", dir}}));
    EXPECT_EQ(listed("A\\B\\*.*"), (std::vector<P>{{"TOP", dir}, {"UP", dir}, {"X.EXE", 0}}));
    // The path goes through the link "side" and gives the same list as A\B.
    EXPECT_EQ(listed("SIDE\\B\\*.*"), (std::vector<P>{{"TOP", dir}, {"UP", dir}, {"X.EXE", 0}}));
    // Only file or directory: the same entries, files without the rest.
    MakeReadOnly(C() / "a" / "b" / "x.exe");
    // With kKinds the read-only bit is not reported: the same file has attributes 0 here and
    // kAttrReadOnly in the full search.
    std::vector<FindEntry> kinds = FindAll("A\\B\\*.*", 0, FindDetail::kKinds);
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0].attributes, 0);
    EXPECT_EQ(FindAll("A\\B\\*.*", 0).at(0).attributes, kAttrReadOnly);
}

TEST_F(FindTest, ADriveThatIsNotReadyIsReported) {
    setenv("VTL_DRIVE_E", (Root() / "gone").c_str(), 1);
    testing::Reset();
    // A mapped drive whose folder is missing throws, unlike the unmapped Q: above, for which First
    // just returns false.
    EXPECT_EQ(CodeOf([] { FindAll("E:\\*.*", kAttrDirectory); }), err::kDiskNotReady);
}

TEST(PatternTest, WildcardsMatchNameAndExtensionApart) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"A.EXE", "*.EXE", true},
        {"A.COM", "*.EXE", false},
        {"a.exe", "*.exe", true},
        {"VTL1.DAT", "VTL?.DAT", true},
        {"VTL.DAT", "VTL?.DAT", true},
        {"VTL12.DAT", "VTL?.DAT", false},
        {"NOEXT", "*.*", true},
        {"NOEXT", "*", true},
        {"A.B", "*", false},
        {"ABC.TXT", "A*.T*", true},
        {"ABC.TXT", "B*.*", false},
        {"README.TXT", "README.TXT", true},
        {"README.TX", "README.TXT", false},
        {"AB*CD.E", "AB*.*", true},
        {".", "*.*", true},
        {"..", "*.*", true},
        {"..", "*.EXE", false},
        {"X.BAT", "????????.???", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    }
}

}  // namespace
}  // namespace vtl::dos
