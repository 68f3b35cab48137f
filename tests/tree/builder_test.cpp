// The automated menu data builder: drives and types asked for, the drives
// searched in the order typed, depth first, one record per file found.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/base/exit_status.h"
#include "common/console/video_memory.h"
#include "tests/tree/tree_run.h"

namespace vtl::tree::test {
namespace {

const std::vector<int> kMissingInput = {1300, 300};

TEST(BuilderTest, DrivesInTheOrderTypedEachDepthFirst) {
    Scratch s;
    std::filesystem::path d = s.Root() / "d";
    s.Write("A/B/X.BAS", "");
    s.Write("A/Y.EXE", "");
    s.Write("A/README.COM", "");
    s.Write("Z.BAS", "");
    std::filesystem::create_directories(d / "TOOLS");
    std::ofstream(d / "TOOLS" / "t.exe").close();  // shown upper-cased
    std::ofstream(d / "ROOT.BAS").close();
    auto run = RunTree(s, "BUILD", "dc<Enter>ae<Enter>", {{"VTL_DRIVE_D", d.string()}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(s.Read(kLocationFile), Location("D:", "ROOT.BAS") + Location("D:\\TOOLS", "T.EXE") +
                                         Location("C:\\A\\B", "X.BAS") +
                                         Location("C:\\A", "Y.EXE") + Location("C:", "Z.BAS"));
    EXPECT_EQ(ScreenText(run.video, 0, 21, 13, 20), "Found: C:\\Z.BAS     ");
    EXPECT_EQ(ScreenAttribute(run.video, 0, 21, 13), 0x70) << "ink on window";
    EXPECT_EQ(ScreenText(run.video, 0, 22, 13, 11), "Please Wait");
    EXPECT_EQ(ScreenAttribute(run.video, 0, 22, 13), 0xF4) << "blinking accent";
    EXPECT_EQ(run.tones, "");
}

TEST(BuilderTest, LinksNeverMakeTheSearchLoopAndEachProgramIsFoundOncePerPath) {
    namespace fs = std::filesystem;
    Scratch s;
    s.Write("PROG.EXE", "");
    s.Write("A/B/X.EXE", "");
    fs::create_directory_symlink(".", s.Path("L1"));
    fs::create_directory_symlink(".", s.Path("L2"));
    fs::create_directory_symlink("..", s.Path("A/B/UP"));  // an ancestor
    fs::create_directory_symlink("/", s.Path("TOROOT"));   // out of the drive
    fs::create_directory_symlink("A", s.Path("SIDE"));     // no loop: searched
    fs::create_symlink("/dev/null", s.Path("DEV.EXE"));
    mkfifo(s.Path("PIPE.EXE").c_str(), 0644);
    auto run = RunTree(s, "BUILD", "C<Enter>e<Enter>");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(s.Read(kLocationFile), Location("C:\\A\\B", "X.EXE") + Location("C:", "PROG.EXE") +
                                         Location("C:\\SIDE\\B", "X.EXE"));
}

// Under either naming rule a link out of the drive is not searched, neither
// its own programs nor those of its subfolders, and a link back up is not
// searched again.
TEST(BuilderTest, ALinkOutOfTheDriveIsNotSearchedUnderEitherRule) {
    namespace fs = std::filesystem;
    for (const char* rule : {"stable", "dosbox"}) {
        SCOPED_TRACE(rule);
        Scratch s;
        s.Write("D/X.EXE", "");
        s.Write("OUT/OUT.EXE", "");
        s.Write("OUT/SUB/DEEP.EXE", "");
        fs::create_directory_symlink(s.Path("OUT"), s.Path("D/AWAY"));
        fs::create_directory_symlink("..", s.Path("D/UP"));
        auto run = RunTree(s, "BUILD", "D<Enter>e<Enter>",
                           {{"VTL_NAMES", rule}, {"VTL_DRIVE_D", s.Path("D").string()}});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(s.Read(kLocationFile), Location("D:", "X.EXE"));
    }
}

// DOSBox keeps a folder name that holds a backslash ("x\\y" shows as X\\Y):
// the search goes where DOS takes that path, part by part.
TEST(BuilderTest, UnderDosboxNamesAFolderNamedWithABackslashIsWhereItsPathLeads) {
    Scratch s;
    s.Write("D/x\\y/HIDDEN.EXE", "");
    s.Write("D/X/Y/SEEN.EXE", "");
    auto run = RunTree(s, "BUILD", "D<Enter>e<Enter>",
                       {{"VTL_NAMES", "dosbox"}, {"VTL_DRIVE_D", s.Path("D").string()}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(s.Read(kLocationFile),
              Location("D:\\X\\Y", "SEEN.EXE") + Location("D:\\X\\Y", "SEEN.EXE"));
}

// Under DOSBox's names a folder is searched where DOS enters it: "GY." is
// read as GY, while "B.." (the name of "B...", which DOSBox shows as the
// folder "b.." it reaches) is no DOS path at all, and DOSBox cannot enter it.
TEST(BuilderTest, UnderDosboxNamesAFolderIsSearchedOnlyUnderANameDosEnters) {
    struct Case {
        std::vector<const char*> files;
        std::string records;
    } cases[] = {
        {{"D/B...", "D/b../X.EXE"}, ""},
        {{"D/gy../X.EXE", "D/GY/Y.EXE"},
         Location("D:\\GY", "Y.EXE") + Location("D:\\GY.", "Y.EXE")},
        {{"D/ab./X.EXE"}, Location("D:\\AB", "X.EXE")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files[0]);
        Scratch s;
        for (const char* file : c.files) s.Write(file, "");
        auto run = RunTree(s, "BUILD", "D<Enter>e<Enter>",
                           {{"VTL_NAMES", "dosbox"}, {"VTL_DRIVE_D", s.Path("D").string()}});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(s.Read(kLocationFile), c.records);
    }
}

// A record holds 30 characters of path: programs deeper down are left out,
// and the end of the search says how many and waits for a key.
TEST(BuilderTest, ProgramsWhosePathARecordWouldCutAreLeftOutAndCounted) {
    Scratch s;
    const std::string deep = "DIRECTO1/DIRECTO2/DIRECTO3/DIRECTO4";
    s.Write(deep + "/A.EXE", "");
    s.Write(deep + "/B.BAS", "");
    s.Write(deep + "/C.COM", "");  // not a chosen type: not counted
    s.Write("DIRECTO1/NEAR.EXE", "");
    auto waiting = RunTree(s, "BUILD", "c<Enter>ae<Enter>");
    EXPECT_EQ(waiting.status, 3) << "waits for a key after the search";
    EXPECT_EQ(ScreenText(waiting.video, 0, 21, 13, 57),
              Padded("2 programs left out: path longer than 30 characters", 57));
    EXPECT_EQ(ScreenText(waiting.video, 0, 22, 13, 57), Padded("Press any key to go on.", 57));
    EXPECT_EQ(ScreenAttribute(waiting.video, 0, 22, 19), 0x74) << "the key in accent colour";

    auto run = RunTree(s, "BUILD", "c<Enter>ae<Enter>x");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(s.Read(kLocationFile), Location("C:\\DIRECTO1", "NEAR.EXE"));
    EXPECT_EQ(run.tones, "");
}

TEST(BuilderTest, TenthDriveAndFourthTypeMoveOnByThemselves) {
    Scratch s;
    s.Write("GAME.BAT", "");
    // Drives without a mapping are skipped without a word.
    auto run = RunTree(s, "BUILD", "CDEFGHIJKLabce");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(s.Read(kLocationFile), Location("C:", "GAME.BAT"));
    EXPECT_EQ(ScreenText(run.video, 0, 10, 65, 2), "C:");
    EXPECT_EQ(ScreenText(run.video, 0, 19, 65, 2), "L:");
    const char* types[] = {"BAS", "BAT", "COM", "EXE"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ScreenText(run.video, 0, 10 + i, 56, 3), types[i]);
    EXPECT_EQ(run.tones, "");
}

TEST(BuilderTest, RefusedKeysAndMissingInput) {
    struct Case {
        const char* keys;
        std::vector<int> tones;
    } cases[] = {
        {"1Ab<F1>Cc<Esc><Esc>", {800, 800, 800, 800, 800}},  // A, B, others, twice C
        {"C<Enter>xdaA<Esc><Esc><Esc>", {800, 800, 800}},    // d is no type; a twice
        {"<Enter><Enter><Esc>", kMissingInput},
        {"C<Enter><Enter><Esc>", kMissingInput},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Scratch s;
        s.Write("X.BAS", "");
        auto run = RunTree(s, "BUILD", c.keys);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Hertz(run.tones), c.tones);
        EXPECT_EQ(s.Read(kLocationFile), "") << "no search";
    }
}

TEST(BuilderTest, MissingInputMessageThenAFreshWindow) {
    Scratch s;
    auto shown = RunTree(s, "BUILD", "<Enter><Enter>");
    EXPECT_EQ(shown.status, 3) << "the script ran out at the fresh drive prompt";
    // The message stood, then the window came back with empty lists.
    EXPECT_EQ(ScreenText(shown.video, 0, 21, 13, 43),
              "Enter the drives you want to search (C-Z): ");
    EXPECT_EQ(Hertz(shown.tones), kMissingInput);

    auto typed = RunTree(s, "BUILD", "CD<Enter>A<Esc>");
    EXPECT_EQ(typed.status, 3);
    EXPECT_EQ(ScreenText(typed.video, 0, 10, 56, 3), "   ") << "Esc clears the types";
    EXPECT_EQ(ScreenText(typed.video, 0, 10, 65, 2), "C:") << "and keeps the drives";
    EXPECT_EQ(ScreenText(typed.video, 0, 21, 13, 34), "Select Filetypes to search for ( b");

    auto cleared = RunTree(s, "BUILD", "CD<Enter><Esc>");
    EXPECT_EQ(cleared.status, 3);
    EXPECT_EQ(ScreenText(cleared.video, 0, 10, 65, 2), "  ") << "no types: drives cleared too";
    EXPECT_EQ(ScreenText(cleared.video, 0, 21, 13, 10), "Enter the ");
}

TEST(BuilderTest, WindowCells) {
    Scratch s;
    auto run = RunTree(s, "BUILD", "");
    EXPECT_EQ(run.status, 3) << "waits for a drive";
    EXPECT_EQ(vtl::test::VisiblePage(run.video), 0);
    const std::string& v = run.video;
    struct Cell {
        int row, column, character, attribute;
    } cells[] = {
        {4, 12, 0xB0, 0x07},  {4, 71, 0xB0, 0x07},  {5, 11, 0xDA, 0x70}, {5, 70, 0xBF, 0x70},
        {5, 71, 0xB0, 0x07},  {7, 54, 0xC2, 0x70},  {7, 60, 0xC2, 0x70}, {20, 54, 0xC1, 0x70},
        {23, 11, 0xC0, 0x70}, {23, 70, 0xD9, 0x70}, {6, 27, 'A', 0x74},  {8, 56, 'E', 0x74},
        {8, 63, 'D', 0x74},   {21, 56, 0xDB, 0xF0}, {22, 19, 'E', 0x74}, {22, 25, 'w', 0x70},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(static_cast<unsigned char>(ScreenText(v, 0, c.row, c.column, 1)[0]), c.character)
            << c.row << "," << c.column;
        EXPECT_EQ(ScreenAttribute(v, 0, c.row, c.column), c.attribute) << c.row << "," << c.column;
    }
    EXPECT_EQ(ScreenText(v, 0, 23, 71, 1), " ") << "no shadow beside the last row";
    EXPECT_EQ(ScreenText(v, 0, 6, 27, 27), "AUTOMATED MENU DATA BUILDER");
    EXPECT_EQ(ScreenText(v, 0, 8, 13, 40), "This option will search your hard drives");
    EXPECT_EQ(ScreenText(v, 0, 18, 13, 40), "listed with a Menu Name of [ NEW\xDBITEM ].");
}

TEST(BuilderTest, TypePromptLettersStandOut) {
    Scratch s;
    auto run = RunTree(s, "BUILD", "C<Enter>");
    EXPECT_EQ(ScreenText(run.video, 0, 21, 13, 55),
              "Select Filetypes to search for ( bAs, Bat, Com, Exe ): ");
    for (int column : {47, 51, 56, 61}) {
        EXPECT_EQ(ScreenAttribute(run.video, 0, 21, column), 0x74) << column;
    }
    EXPECT_EQ(ScreenAttribute(run.video, 0, 21, 48), 0x70);
    EXPECT_EQ(static_cast<unsigned char>(ScreenText(run.video, 0, 21, 68, 1)[0]), 0xDB);
}

TEST(BuilderTest, AFullDiskEndsTheRunAndKeepsWhatWasWritten) {
    Scratch s;
    s.Write("A.BAS", "");
    s.Write("B.BAS", "");
    s.Write("C.BAS", "");
    vtl::test::RunOptions options;
    options.keys = "C<Enter>a<Enter>";
    options.env = {{"VTL_TOKEN", kToken}};
    options.fileSizeLimit = 2 * location_record::kLength;
    // The video memory is made beforehand: it is larger than the limit.
    options.keepVideo = true;
    std::ofstream(s.VideoFile(), std::ios::binary) << std::string(con::video::kFileSize, '\0');
    auto run = vtl::test::RunProgram(s, "vtltree", {kToken + " BUILD"}, options);
    EXPECT_EQ(run.status, status::kFailed) << run.err;
    EXPECT_EQ(s.Read(kLocationFile), Location("C:", "A.BAS") + Location("C:", "B.BAS"));
    EXPECT_EQ(ScreenText(run.video, 0, 24, 1, 4), " 61 ") << vtl::test::ScreenDump(run.video, 0);
    EXPECT_EQ(ScreenAttribute(run.video, 0, 24, 2), 0x74);
}

// However many programs were found before the disk filled up, the file
// holds every record before the one refused, and the window shows the last
// program written.
TEST(BuilderTest, AFullDiskAfterManyProgramsKeepsEveryRecordBeforeTheRefusedOne) {
    Scratch s;
    auto name = [](int i) {
        std::string digits = std::to_string(i);
        return "P" + std::string(4 - digits.size(), '0') + digits + ".BAS";
    };
    for (int i = 1; i <= 600; ++i) s.Write(name(i), "");
    vtl::test::RunOptions options;
    options.keys = "C<Enter>a<Enter>";
    const std::filesystem::path changes = s.Root() / "changes";
    options.env = {{"VTL_TOKEN", kToken}, {"VTL_TEST_CHANGES", changes.string()}};
    options.fileSizeLimit = 300 * location_record::kLength;
    options.keepVideo = true;
    std::ofstream(s.VideoFile(), std::ios::binary) << std::string(con::video::kFileSize, '\0');
    auto run = vtl::test::RunProgram(s, "vtltree", {kToken + " BUILD"}, options);
    EXPECT_EQ(run.status, status::kFailed) << run.err;
    std::string expected;
    for (int i = 1; i <= 300; ++i) expected += Location("C:", name(i));
    EXPECT_EQ(s.Read(kLocationFile), expected);
    EXPECT_EQ(ScreenText(run.video, 0, 21, 13, 57), "Found: C:\\P0300.BAS" + std::string(38, ' '))
        << vtl::test::ScreenDump(run.video, 0);
    EXPECT_EQ(ScreenText(run.video, 0, 24, 1, 4), " 61 ");
    // The refused record was tried once.
    std::ifstream log(changes);
    const std::string logged{std::istreambuf_iterator<char>(log), {}};
    const std::string refused = "FLOC.DAT record 301\n";
    const std::size_t at = logged.find(refused);
    EXPECT_NE(at, std::string::npos) << logged;
    EXPECT_EQ(logged.find(refused, at + 1), std::string::npos) << logged;
}

TEST(BuilderTest, ADriveThatIsNotReadyIsSkippedAfterTheMessage) {
    Scratch s;
    s.Write("SUB/X.COM", "");
    auto run = RunTree(s, "BUILD", "DC<Enter>c<Enter>",
                       {{"VTL_DRIVE_D", (s.Root() / "missing").string()}});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(Hertz(run.tones), (std::vector<int>{1300, 600}));
    EXPECT_EQ(s.Read(kLocationFile), Location("C:\\SUB", "X.COM"));
    EXPECT_EQ(ScreenText(run.video, 0, 3, 20, 25), std::string(25, ' '));
    EXPECT_FALSE(s.Exists("DIR.LST"));
}

}  // namespace
}  // namespace vtl::tree::test
