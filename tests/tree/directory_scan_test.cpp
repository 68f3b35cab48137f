// Listing one directory into the work lists, searching whole drives, the
// readiness probe and the search patterns.
#include "tree/directory_scan.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "common/dos/drives.h"
#include "common/dos/files.h"
#include "common/dos/testing.h"
#include "common/location_record.h"
#include "tests/common/in_child.h"
#include "tests/tree/tree_run.h"

namespace vtl::tree::test {
namespace {

// One list record is 13 bytes: the name padded to 12, then a mark byte that is zero while the
// entry is not chosen.
std::string Entry(const std::string& name) {
    return Padded(name, 12) + std::string(1, '\0');
}

TEST(SearchPatternTest, UpDownAndDirectory) {
    struct Case {
        const char* spec;
        const char* up;
        const char* directory;
        const char* sub;  // of subdirectory "NEW"
    } cases[] = {
        {"C:\\DOS\\UTIL\\*.*", "C:\\DOS\\*.*", "C:\\DOS\\UTIL", "C:\\DOS\\UTIL\\NEW\\*.*"},
        {"C:\\DOS\\*.*", "C:\\*.*", "C:\\DOS", "C:\\DOS\\NEW\\*.*"},
        {"C:\\A\\*.*", "C:\\*.*", "C:\\A", "C:\\A\\NEW\\*.*"},
        {"C:\\*.*", "C:*.*", "C:", "C:\\NEW\\*.*"},
        {"C:*.*", "C:*.*", "C:*.*", "\\NEW\\*.*"},
    };
    // Going up drops the last directory, so "C:\DOS\UTIL\*.*" becomes "C:\DOS\*.*". From the root
    // it gives "C:*.*", and going up from there changes nothing more.
    for (const auto& c : cases) {
        EXPECT_EQ(UpOneLevel(c.spec), c.up) << c.spec;
        EXPECT_EQ(PatternDirectory(c.spec), c.directory) << c.spec;
        // The name is passed with trailing blanks, as a padded list entry holds it; they must be
        // trimmed before the next backslash is added.
        EXPECT_EQ(SubPattern(c.spec, "NEW  "), c.sub) << c.spec;
    }
    // Five characters are left above the root. RunBrowser compares the length with
    // kShortestPattern to know when to go back to the drive prompt.
    EXPECT_LT(UpOneLevel("C:\\*.*").size(), kShortestPattern);
}

TEST(SearchPatternTest, ProgramFileNames) {
    // "XBAT" passes, so the dot is not required, and "A.EXE   " shows that trailing blanks do not
    // count. "EXE.DOC" below fails because the letters must stand at the end.
    for (const char* yes : {"X.BAS", "X.BAT", "X.COM", "X.EXE", "XBAT", "A.EXE   "}) {
        EXPECT_TRUE(IsProgramFileName(yes)) << yes;
    }
    for (const char* no : {"X.TXT", "X.EX", "EXE.DOC", ""})
        EXPECT_FALSE(IsProgramFileName(no)) << no;
}

TEST(ListDirectoryTest, SubdirectoriesAndFilesInDosOrder) {
    struct Case {
        bool filter;
        std::string files;
    } cases[] = {
        {false, Entry("A.TXT") + Entry("LOCKED.EXE") + Entry("XBAT")},
        {true, Entry("LOCKED.EXE") + Entry("XBAT")},
    };
    for (const auto& c : cases) {
        Scratch s;
        s.Write("WORK/A.TXT", "");
        s.Write("WORK/XBAT", "");
        s.Write("WORK/LOCKED.EXE", "");
        s.Write("WORK/.HIDDEN", "");
        s.Write("WORK/ZSUB/IN.EXE", "");
        s.Write("WORK/BSUB/IN.EXE", "");
        // A file that can only be read must be listed like the others.
        std::filesystem::permissions(s.Path("WORK/LOCKED.EXE"), std::filesystem::perms::owner_read);
        auto result = vtl::test::InChild(s, [&] {
            TreeState state;
            state.programFilter = c.filter;
            ListDirectory(state, "C:\\WORK\\*.*");
            // The counts are taken before CloseAll, because ListDirectory leaves both lists open
            // for its caller to read.
            std::string out = std::to_string(state.directoryList.Records()) + "/" +
                              std::to_string(state.fileList.Records());
            dos::CloseAll();
            return out;
        });
        // Without the filter 39 bytes make three records and the result is "2/3"; with it 26 bytes
        // make two and the result is "2/2".
        EXPECT_EQ(result.out, "2/" + std::to_string(c.files.size() / 13)) << "left open, filled";
        // ZSUB was created first but BSUB is listed first, so the order is by name. The program
        // filter leaves the directories alone: both cases expect the same two.
        EXPECT_EQ(s.Read("DIR.LST"), Entry("BSUB") + Entry("ZSUB")) << "no . or ..";
        EXPECT_EQ(s.Read("FIL.LST"), c.files) << c.filter;
    }
}

TEST(ListDirectoryTest, AnUnreadableDirectoryLooksEmpty) {
    Scratch s;
    s.Write("SHUT/X.EXE", "");
    // Two old records' worth of bytes, which would show up as two directories if the list were
    // added to instead of emptied.
    s.Write("DIR.LST", std::string(26, 'x'));
    std::filesystem::permissions(s.Path("SHUT"), std::filesystem::perms::none);
    auto result = vtl::test::InChild(s, [] {
        TreeState state;
        ListDirectory(state, "C:\\SHUT\\*.*");
        ListDirectory(state, "C:\\GONE\\*.*");
        return std::to_string(state.directoryList.Records() + state.fileList.Records());
    });
    // Access is given back because nothing inside a directory without permissions can be read or
    // removed.
    std::filesystem::permissions(s.Path("SHUT"), std::filesystem::perms::owner_all);
    EXPECT_EQ(result.out, "0");
    EXPECT_EQ(s.Read("DIR.LST"), "") << "rebuilt from scratch";
}

// Runs SearchTree for ".BAS" and ".EXE" over C:\ and returns FLOC.DAT; the
// count of programs left out goes to `leftOut`.
std::string SearchC(const Scratch& s, std::string* leftOut = nullptr) {
    auto result = vtl::test::InChild(s, [] {
        TreeState state;
        // SearchTree writes its finds to this file, so it has to be open before the search starts.
        state.locations.Open(kLocationFile, location_record::kLength);
        SearchCount count;
        SearchTree(state, "C:\\*.*", {".EXE", ".BAS"}, count);
        dos::CloseAll();
        return std::to_string(count.leftOut);
    });
    EXPECT_EQ(result.status, 0) << result.out;
    if (leftOut != nullptr) *leftOut = result.out;
    return s.Read(kLocationFile);
}

TEST(SearchTreeTest, DepthFirstLeavingOutProgramsWhosePathARecordWouldCut) {
    Scratch s;
    // The path fills the 30 characters of a record exactly, so FITS.EXE is kept. One more level,
    // "\X", makes 32 and is too long.
    const std::string full = "LONGDIR1/LONGDIR2/LONGD.DIR";  // C:\LONGDIR1\... is 30 characters
    s.Write(full + "/FITS.EXE", "");
    s.Write(full + "/X/DEEP.EXE", "");
    s.Write(full + "/X/DEEPER.BAS", "");
    s.Write(full + "/X/NOTE.TXT", "");  // no program: not counted
    s.Write("LONGDIR1/MID.BAS", "");
    s.Write("LONGDIR1/XBAS", "");  // the builder wants the dot
    s.Write("TOP.EXE", "");
    s.Write("NOTE.TXT", "");
    // A program that can only be read is still a find.
    std::filesystem::permissions(s.Path("TOP.EXE"), std::filesystem::perms::owner_read);
    std::string leftOut;
    // Entries are taken in name order and a subfolder is searched at its own place among the
    // files: LONGDIR1 comes before TOP.EXE, and within it LONGDIR2 comes before MID.BAS.
    EXPECT_EQ(SearchC(s, &leftOut), Location("C:\\LONGDIR1\\LONGDIR2\\LONGD.DIR", "FITS.EXE") +
                                        Location("C:\\LONGDIR1", "MID.BAS") +
                                        Location("C:", "TOP.EXE"));
    // DEEP.EXE and DEEPER.BAS, both under the path of 32 characters.
    EXPECT_EQ(leftOut, "2");
}

TEST(SearchTreeTest, ALinkBackUpIsListedButNotSearched) {
    Scratch s;
    s.Write("LOOP/A.EXE", "");
    // The link leads back to its own parent. If it were followed, A.EXE would turn up again as
    // LOOP\BACK\A.EXE, LOOP\BACK\BACK\A.EXE and so on.
    std::filesystem::create_directory_symlink(s.Path("LOOP"), s.Path("LOOP/BACK"));
    EXPECT_EQ(SearchC(s), Location("C:\\LOOP", "A.EXE"));
}

// The editor reads 32,767 records at most: the search ends at that many.
TEST(SearchTreeTest, EndsAtTheMostRecordsTheEditorReads) {
    Scratch s;
    // Padding to five digits, as in 7 to "P00007.EXE", makes name order the same as number order,
    // so the last record expected is known. The name also stays within eight characters and an
    // extension.
    auto name = [](long i) {
        std::string digits = std::to_string(i);
        return "P" + std::string(5 - digits.size(), '0') + digits + ".EXE";
    };
    // Three more programs than may be recorded, so the limit is reached inside the root itself.
    for (long i = 1; i <= location_record::kMaxRecords + 3; ++i) {
        std::ofstream(s.Path(name(i))).close();
    }
    // Q sorts after the P names, so its turn would come only after the limit is reached. A record
    // for LATER.EXE would push the numbered files out of place.
    s.Write("Q/LATER.EXE", "");
    const std::string floc = SearchC(s);
    // This has to stop the test on failure: with a shorter file the subtraction below would wrap
    // round and substr would throw.
    ASSERT_EQ(floc.size(), location_record::kMaxRecords * location_record::kLength);
    EXPECT_EQ(floc.substr(floc.size() - location_record::kLength),
              Location("C:", name(location_record::kMaxRecords)));
}

// What the search holds for the folders on its path: their programs of the
// wanted types and their subfolders, never their other files.
TEST(SearchTreeTest, HoldsOnlyProgramsAndSubfoldersOfTheFoldersOnItsPath) {
    // Builds three nested folders, each with two programs and `others` pictures, and returns the
    // number of records and the largest path size as "count bytes".
    auto held = [](const char* rule, int others) {
        Scratch s;
        std::string folder;
        for (const char* level : {"a long folder name one", "a long folder name two", "THREE"}) {
            folder += std::string(level) + "/";
            for (int i = 0; i < others; ++i)
                s.Write(folder + "a photo with a long name " + std::to_string(i) + ".jpeg", "");
            s.Write(folder + "GAME.EXE", "");
            s.Write(folder + "start the game.bas", "");
        }
        auto result = vtl::test::InChild(s, [rule] {
            setenv("VTL_NAMES", rule, 1);
            dos::testing::Reset();
            TreeState state;
            state.locations.Open(kLocationFile, location_record::kLength);
            // This reading is thrown away; the one after the search goes into the result.
            testing::LargestSearchPathBytes();
            SearchCount count;
            SearchTree(state, "C:\\*.*", {".EXE", ".BAS"}, count);
            dos::CloseAll();
            // `next` is the number the next record would get, so one less is the number written.
            return std::to_string(count.next - 1) + " " +
                   std::to_string(testing::LargestSearchPathBytes());
        });
        EXPECT_EQ(result.status, 0) << result.out;
        return result.out;
    };
    for (const char* rule : {"stable", "dosbox"}) {
        SCOPED_TRACE(rule);
        const std::string few = held(rule, 3);
        EXPECT_EQ(few.substr(0, 2), "6 ") << "two programs in each of three folders";
        // The strings hold both numbers, so 2000 pictures in each folder must change neither the
        // finds nor the bytes held.
        EXPECT_EQ(held(rule, 2000), few) << "other files are not held";
        // Eleven entries of 24 bytes, three subfolders' host names.
        EXPECT_LE(std::stoul(few.substr(2)), 11 * 24 + 3 * 24);
    }
}

TEST(ReadinessProbeTest, NotReadyFlagsAndRestoresTheDefaultDrive) {
    Scratch s;
    s.Write("WORK/KEEP", "");
    // D: gets a real directory, while E: is pointed at one that does not exist and so counts as
    // not ready.
    std::filesystem::create_directories(s.Root() / "d" / "SUB");
    auto result = vtl::test::InChild(s, [&] {
        setenv("VTL_DRIVE_D", (s.Root() / "d").c_str(), 1);
        setenv("VTL_DRIVE_E", (s.Root() / "missing").c_str(), 1);
        // Each drive keeps a current directory of its own; C: stays the default drive after D: is
        // set.
        dos::ChangeDirectory("C:\\WORK");
        dos::ChangeDirectory("D:\\SUB");
        TreeState state;
        std::string out;
        out += ReadinessProbe(state, "D:\\") ? "D ready " : "D not ready ";
        // The probe has moved D: from \SUB to its root, while the default drive is still in
        // C:\WORK.
        out += CurrentDirectoryText("D") + " " + CurrentDirectoryText("") + " ";
        out += ReadinessProbe(state, "E:\\") ? "E ready " : "E not ready ";
        out += state.diskError ? "flagged " : "";
        out += CurrentDirectoryText("") + " " + state.savedDirectory + " " + CurrentDriveText();
        return out;
    });
    EXPECT_EQ(result.out, "D ready D:\\ C:\\WORK E not ready flagged C:\\WORK C:\\WORK C:");
    // One pair of tones: the failed probe of E: sounded it, the good one of D: was silent.
    EXPECT_EQ(Hertz(s.Read("../tones.txt")), (std::vector<int>{1300, 600}));
}

}  // namespace
}  // namespace vtl::tree::test
