// The files VTLEDIT writes, compared with bytes spelt out here field by field,
// so that no record layout of the suite's own helps build what is expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/editor/editor_fixture.h"

namespace vtl::test::editor {
namespace {

std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}

// Menu 15, item 20, file 12, path 30, level 3, CP 2, parameters 32.
const std::string kChess = "Games" + Blanks(10) + "Chess" + Blanks(15) + "PROG.EXE" + Blanks(4) +
                           "C:\\PROG" + Blanks(23) + "7  " + "CP" + "/x" + Blanks(30);
const std::string kGamesPointer = "RES" + Blanks(12) + "RES" + Blanks(27) + "2.0" + "Games" +
                                  Blanks(10) + std::string(30, '\0') + "7  ";

TEST(EditorFileBytes, RecordsAreWrittenAndAppendedWholeAndBlankPadded) {
    ASSERT_EQ(kChess.size(), 114u);
    Scratch scratch;
    scratch.Write("MAINMENU.DAT", kChess);
    scratch.Write("MENUNME.FIL", kGamesPointer);
    scratch.Write("PROG/PROG.EXE", "");

    RunEditor(scratch, "a<A-a>New<Enter>C:\\prog<Enter>PROG.EXE<Enter>");
    const std::string added = "Games" + Blanks(10) + "New" + Blanks(17) + "PROG.EXE" + Blanks(4) +
                              "C:\\PROG" + Blanks(23) + "50 " + "  " + Blanks(32);
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), kChess + added);

    RunEditor(scratch, "a<A-d>");
    const std::string marked = "Games" + Blanks(10) + "Chess" + Blanks(15) + "PROG.EXE" +
                               Blanks(4) + "C:\\PROG" + Blanks(23) + "DEL" + "CP" + "/x" +
                               Blanks(30);
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), marked + added);
    EXPECT_EQ(scratch.Read("MENUNME.FIL"), kGamesPointer) << "left to VTLFM";

    EXPECT_EQ(scratch.Read("VTLFKEY"),
              "Communications Data Base      Educational    "
              "Games          Graphics       Money          "
              "Printer        Programming    Utilities      "
              "Word Processors25             50             "
              "75             100            ");
}

TEST(EditorFileBytes, EveryFatalErrorAddsOneLineToTheLog) {
    Scratch scratch;
    // A pointer file that is a directory cannot be opened.
    std::filesystem::create_directories(scratch.Path("MENUNME.FIL"));
    for (int run = 0; run < 2; ++run) EXPECT_EQ(RunEditor(scratch, "").status, 1);
    EXPECT_EQ(scratch.Read("VTLERR.DAT"), "VTLEDIT /GMD/ 75 \r\nVTLEDIT /GMD/ 75 \r\n");
    EXPECT_FALSE(scratch.Exists("vtlerr.dat")) << "created under its capital name";
}

TEST(EditorFileBytes, AnExchangeFileThatCannotBeDeletedIsLeftAsItIs) {
    Scratch scratch;
    scratch.Write("FLOC.DAT", "");
    std::filesystem::permissions(scratch.Path("FLOC.DAT"), std::filesystem::perms::owner_read);
    // A build: VTLTREE cannot clear the file either and leaves it empty.
    RunResult r = RunEditor(scratch, "<F2><Enter>");
    EXPECT_EQ(r.status, 3) << "waits at the notice that nothing was found";
    EXPECT_EQ(ScreenText(r.video, 1, 18, 18, 44), "No items of the selected Filetype were found");
    EXPECT_FALSE(scratch.Exists("VTLERR.DAT")) << scratch.Read("VTLERR.DAT");
    EXPECT_EQ(scratch.Read("FLOC.DAT"), "");
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), "");
}

}  // namespace
}  // namespace vtl::test::editor
