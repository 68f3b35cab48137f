// The file finder: the level question, the browser run, and the files chosen
// in FLOC.DAT taken into the current record or appended in add mode. The
// browser is either a stand-in beside a copy of the editor, which leaves the
// FLOC.DAT the test lays out, or the real one driven by its keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/location_record.h"
#include "editor/editor_state.h"
#include "editor/record_editor/file_finder.h"
#include "tests/editor/record_editor_fixture.h"

namespace vtl::test::editor {
namespace {

namespace fs = std::filesystem;

// A copy of the editor and VTLFM with a stand-in browser that leaves, as
// its FLOC.DAT, the file "choices.<mode word>" beside the drive when there
// is one for the mode it was started in, and nothing otherwise.
std::string SuiteCopy(const Scratch& scratch) {
    const fs::path dir = scratch.Root() / "suite";
    fs::create_directories(dir);
    for (const char* p : {"vtledit", "vtlfm"})
        fs::copy_file(ProgramPath(p), dir / p, fs::copy_options::overwrite_existing);
    const fs::path browser = dir / "vtltree";
    std::ofstream(browser) << "#!/bin/sh\n"
                              "for word in $*; do\n"
                              "  f='"
                           << (scratch.Root() / "choices.").string()
                           << "'$word\n"
                              "  if [ -f \"$f\" ]; then cat \"$f\" > FLOC.DAT; fi\n"
                              "done\n"
                              "exit 0\n";
    fs::permissions(browser, fs::perms::owner_all);
    return (dir / "vtledit").string();
}

// What the stand-in browser chooses when started with `mode`.
void Choose(const Scratch& scratch, const std::string& mode, const std::string& locations) {
    std::ofstream(scratch.Root() / ("choices." + mode), std::ios::binary) << locations;
}

RunResult RunCopy(const Scratch& scratch, const std::string& keys) {
    RunOptions options;
    options.keys = keys;
    return RunProgram(scratch, SuiteCopy(scratch), {"KVELDRON"}, options);
}

TEST(RecordEditorFinder, TheBrowserIsAskedForOneFileInEditModeAndManyInAddMode) {
    ::vtl::editor::EditorState s;
    setenv("VTL_TOKEN", "ABCD1234", 1);
    EXPECT_EQ(::vtl::editor::BrowserCommand(s), "VTLTREE ABCD1234 FLOC3 0");
    s.mode.adding = true;
    EXPECT_EQ(::vtl::editor::BrowserCommand(s), "VTLTREE ABCD1234 FLOC2 0");
    unsetenv("VTL_TOKEN");
}

TEST(RecordEditorFinder, InEditModeTheChosenFileReplacesTheCurrentRecordsProgram) {
    Scratch scratch;
    const std::string second = Rec({.item = "Go"});
    WriteData(scratch, Rec({.item = "Chess", .cp = "CP", .command = "/x"}) + second, {"Games"});
    Choose(scratch, "FLOC3", LocationBytes("C:\\WP", "WP.EXE"));
    RunResult r = RunCopy(scratch, "a<A-f>75<Enter>");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"),
              Rec({.item = "Chess", .file = "WP.EXE", .path = "C:\\WP", .level = "75"}) + second);
    EXPECT_EQ(VisiblePage(r.video), 0);
    EXPECT_EQ(ScreenText(r.video, 0, 6, 46, 5), "C:\\WP");
    EXPECT_EQ(ScreenText(r.video, 0, 6, 5, 3), "75 ");
    EXPECT_EQ(ScreenText(r.video, 0, 16, 30, 11), " EDIT MODE ");
}

// In the whole-file view the current position is the record number: the
// choice goes into the record under the cursor, whichever menu it is of,
// also after a menu of the file was edited in the same run.
TEST(RecordEditorFinder, InTheWholeFileViewTheChoiceGoesIntoTheRecordUnderTheCursor) {
    const std::string data = Rec({.menu = "Games", .item = "Chess"}) +
                             Rec({.menu = "Tools", .item = "Edit"}) +
                             Rec({.menu = "Games", .item = "Go"});
    for (const char* keys : {"<F1><Down><Down><A-f><Enter>", "b<Esc><F1><Down><Down><A-f><Enter>",
                             "<F1><Down><A-f><Enter>"}) {
        SCOPED_TRACE(keys);
        Scratch scratch;
        WriteData(scratch, data, {"Games", "Tools"});
        Choose(scratch, "FLOC3", LocationBytes("C:\\WP", "WP.EXE"));
        RunResult r = RunCopy(scratch, keys);
        EXPECT_EQ(r.status, 3) << r.err;
        const int target = std::string(keys).find("<Down><Down>") != std::string::npos ? 3 : 2;
        std::string expected;
        for (int n = 1; n <= 3; ++n) {
            std::string record = RecordOf(data, n);
            if (n == target)
                record
                    .replace(menu_record::kFile.offset, menu_record::kFile.width,
                             Padded("WP.EXE", menu_record::kFile.width))
                    .replace(menu_record::kPath.offset, menu_record::kPath.width,
                             Padded("C:\\WP", menu_record::kPath.width));
            expected += record;
        }
        EXPECT_EQ(scratch.Read("MAINMENU.DAT"), expected);
    }
}

TEST(RecordEditorFinder, AfterAMoveTheLineAboveKeepsItsOwnRecord) {
    Scratch scratch;
    const std::string data = MenuRecords("Games", 3);
    WriteData(scratch, data, {"Games"});
    Choose(scratch, "FLOC3", LocationBytes("C:\\WP", "WP.EXE"));
    for (const char* keys : {"a<Down><A-f><Enter>", "a<Down><Tab><A-f><Enter>"}) {
        RunResult r = RunCopy(scratch, keys);
        EXPECT_EQ(Row(r, 6), Row(RunEditor(scratch, "a"), 6)) << keys;
        EXPECT_EQ(Trimmed(ScreenText(r.video, 0, 6, 25, 20)), "Item 1") << keys;
        EXPECT_EQ(ScreenText(r.video, 0, 7, 46, 5), "C:\\WP") << keys;
        scratch.Write("MAINMENU.DAT", data);
    }
}

TEST(RecordEditorFinder, InAddModeEveryActiveChoiceBecomesARecordOfTheMenu) {
    Scratch scratch;
    const std::string data = MenuRecords("Games", 2) + Rec({.menu = "Tools"});
    WriteData(scratch, data, {"Games", "Tools"});
    Choose(scratch, "FLOC2",
           LocationBytes("C:\\WP", "WP.EXE") + LocationBytes("C:\\X", "GONE.EXE", '1') +
               LocationBytes("D:\\", "LONGNAME") + LocationBytes("C:\\B", "BASIC.BAS"));
    // Then a Z over the Item where the cursor stands: the last new record.
    RunResult r = RunCopy(scratch, "a<A-a><A-f><Enter>Z<Enter>");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"),
              data + Rec({.item = "WP", .file = "WP.EXE", .path = "C:\\WP"}) +
                  Rec({.item = "LONGNAME", .file = "LONGNAME", .path = "D:\\"}) +
                  Rec({.item = "ZASIC", .file = "BASIC.BAS", .path = "C:\\B"}));
    EXPECT_EQ(ScreenText(r.video, 0, 16, 30, 11), " EDIT MODE ");
    EXPECT_EQ(Trimmed(ScreenText(r.video, 0, 10, 25, 20)), "ZASIC") << ScreenDump(r.video, 0);
}

TEST(RecordEditorFinder, OnlyTheCurrentRecordTakesAChoiceInEditMode) {
    const std::string one = LocationBytes("C:\\WP", "WP.EXE");
    const std::string two = one + LocationBytes("C:\\X", "X.COM");
    struct Case {
        const char* what;
        const char* keys;
        std::string leftOver;  // FLOC.DAT before the run
        std::string chosen;    // what the browser leaves in edit mode
        bool firstTakesIt;
    } cases[] = {
        {"choices of an earlier run, a browser that chooses nothing", "a<A-f><Enter>", two, "",
         false},
        {"two active entries", "a<A-f><Enter>", "", two, true},
        {"a new menu without records, back in edit mode",
         "<F4>Tools<Enter><A-f><Enter><A-f><Enter>", "", one, false},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        const std::string data = MenuRecords("Games", 2);
        WriteData(scratch, data, {"Games"});
        if (!c.leftOver.empty()) scratch.Write("FLOC.DAT", c.leftOver);
        if (!c.chosen.empty()) Choose(scratch, "FLOC3", c.chosen);
        RunResult r = RunCopy(scratch, c.keys);
        EXPECT_EQ(r.status, 3) << c.what << r.err;
        const std::string expected =
            c.firstTakesIt
                ? Rec({.item = "Item 1", .file = "WP.EXE", .path = "C:\\WP"}) + RecordOf(data, 2)
                : data;
        EXPECT_EQ(scratch.Read("MAINMENU.DAT"), expected) << c.what;
    }
}

TEST(RecordEditorFinder, ANewMenuLeftEmptyByTheBrowserOffersItsBlankRecordOnLineOne) {
    Scratch scratch;
    WriteData(scratch, MenuRecords("Games", 1), {"Games"});
    // Nothing chosen: edit mode on an empty view; each Alt+A then offers the
    // blank record on the first line again.
    const std::string once = "<A-f><Enter><A-a>";
    RunResult r = RunCopy(scratch, "<F4>Tools<Enter>" + once + once + once);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(ScreenText(r.video, 0, 16, 30, 10), " ADD MODE ");
    EXPECT_EQ(Row(r, 6).substr(0, 24), "    50  Tools           ") << ScreenDump(r.video, 0);
    EXPECT_EQ(ScreenAttribute(r.video, 0, 6, 25), Attribute(0, 7));
    for (int row = 7; row <= 15; ++row) EXPECT_EQ(Row(r, row), std::string(80, ' ')) << row;
}

// F4, then an add-mode Alt+F whose browser chooses nothing: the new menu
// has no record to edit, so add mode goes on with a fresh blank record on
// line 1, and what is typed there becomes the menu's first record.
TEST(RecordEditorFinder, ANewMenuLeftEmptyByTheFinderStaysInAddMode) {
    Scratch scratch;
    const std::string data = MenuRecords("Games", 1);
    WriteData(scratch, data, {"Games"});
    RunResult r = RunCopy(scratch, "<F4>Tools<Enter><A-f><Enter>");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(ScreenText(r.video, 0, 16, 30, 10), " ADD MODE ") << ScreenDump(r.video, 0);
    EXPECT_EQ(Row(r, 6).substr(0, 24), "    50  Tools           ");
    EXPECT_EQ(ScreenAttribute(r.video, 0, 6, 25), Attribute(0, 7)) << "the cursor on its Item";
    for (int row = 7; row <= 15; ++row) EXPECT_EQ(Row(r, row), std::string(80, ' ')) << row;
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data);

    RunResult typed =
        RunCopy(scratch, "<F4>Tools<Enter><A-f><Enter>Chess<Enter>C:\\PROG<Enter>PROG.EXE<Enter>");
    EXPECT_EQ(typed.status, 3) << typed.err;
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data + Rec({.menu = "Tools", .item = "Chess"}))
        << ScreenDump(typed.video, 0);
}

// The real browser: drive C:, into DOS, over to the files, Enter chooses.
TEST(RecordEditorFinder, TheRealBrowserChoosesForTheRecordEditor) {
    struct Case {
        const char* keys;
        std::string added;  // records behind the menu's two
        std::string first;  // record 1 afterwards
        int cursorRow;      // where the Item under the cursor stands
    } cases[] = {
        {"a<A-f>75<Enter>c<Enter><Tab><Enter>", "",
         Rec({.item = "Item 1", .file = "FORMAT.COM", .path = "C:\\DOS", .level = "75"}), 6},
        {"a<A-f>75<Enter>c<Enter><Esc>", "", Rec({.item = "Item 1"}), 6},
        {"a<A-a><A-f><Enter>c<Enter><Tab><Enter><Down><Enter><Esc>",
         Rec({.item = "FORMAT", .file = "FORMAT.COM", .path = "C:\\DOS"}) +
             Rec({.item = "SYS", .file = "SYS.COM", .path = "C:\\DOS"}),
         Rec({.item = "Item 1"}), 9},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        const std::string data = MenuRecords("Games", 2);
        WriteData(scratch, data, {"Games"});
        scratch.Write("DOS/FORMAT.COM", "");
        scratch.Write("DOS/SYS.COM", "");
        scratch.Write("DOS/README.TXT", "");
        RunResult r = RunEditor(scratch, c.keys);
        EXPECT_EQ(r.status, 3) << c.keys << r.err;
        EXPECT_EQ(scratch.Read("MAINMENU.DAT"), c.first + RecordOf(data, 2) + c.added) << c.keys;
        EXPECT_EQ(VisiblePage(r.video), 0) << c.keys;
        EXPECT_EQ(ScreenText(r.video, 0, 2, 33, 11), "MENU EDITOR") << ScreenDump(r.video, 0);
        EXPECT_EQ(ScreenText(r.video, 0, 16, 30, 11), " EDIT MODE ") << c.keys;
        EXPECT_EQ(ScreenText(r.video, 0, 25, 1, 8), " Alt+(I)") << c.keys;
        EXPECT_EQ(ScreenAttribute(r.video, 0, c.cursorRow, 25), Attribute(0, 7))
            << c.keys << ScreenDump(r.video, 0);
    }
}

TEST(RecordEditorFinder, EscAtTheLevelQuestionChangesNothing) {
    Scratch scratch;
    const std::string data = MenuRecords("Games", 2);
    WriteData(scratch, data, {"Games"});
    const std::string floc = LocationBytes("C:\\WP", "WP.EXE");
    scratch.Write("FLOC.DAT", floc);
    for (const char* keys : {"a<A-f><Esc>", "a<A-a><A-f><Esc>"}) {
        RunResult r = RunCopy(scratch, keys);
        EXPECT_EQ(VisiblePage(r.video), 0) << keys;
        EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data) << keys;
        EXPECT_EQ(scratch.Read("FLOC.DAT"), floc) << keys << ": not read";
    }
}

TEST(RecordEditorFinder, ChoicesOfAnEarlierRunNeverComeBack) {
    // The stand-in browser chooses nothing this time; the FLOC.DAT an earlier
    // run left must not be taken over again, neither by the build nor the finder.
    Scratch scratch;
    const std::string data = MenuRecords("Games", 2);
    WriteData(scratch, data, {"Games"});
    for (const char* keys : {"<F2><Enter>", "a<A-f><Enter>"}) {
        SCOPED_TRACE(keys);
        scratch.Write("FLOC.DAT", LocationBytes("C:\\OLD", "OLD.EXE"));
        RunResult r = RunCopy(scratch, keys);
        EXPECT_EQ(r.status, 3) << r.err;
        EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data);
    }
}

TEST(RecordEditorFinder, AnOldExchangeFileThatCannotBeDeletedIsNoChoice) {
    // FLOC.DAT of an earlier run, read-only: VTLTREE could neither delete
    // nor write it, so nothing in it was chosen now; with the stand-in
    // browser and with the real one.
    for (const char* keys : {"<F2><Enter>", "a<A-f><Enter>", "a<A-a><A-f><Enter>"}) {
        SCOPED_TRACE(keys);
        Scratch scratch;
        const std::string data = MenuRecords("Games", 2);
        WriteData(scratch, data, {"Games"});
        const std::string stale = LocationBytes("C:\\STALE", "OLD.EXE");
        scratch.Write("FLOC.DAT", stale);
        fs::permissions(scratch.Path("FLOC.DAT"), fs::perms::owner_read);
        for (bool realBrowser : {false, true}) {
            RunResult r = realBrowser ? RunEditor(scratch, keys) : RunCopy(scratch, keys);
            EXPECT_EQ(r.status, 3) << r.err;
            EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data) << realBrowser;
            EXPECT_EQ(scratch.Read("FLOC.DAT"), stale);
            const int page = VisiblePage(r.video);
            EXPECT_EQ(Trimmed(ScreenText(r.video, page, 18, 18, 46)),
                      "An old FLOC.DAT could not be deleted, so the")
                << ScreenDump(r.video, page);
            EXPECT_EQ(Trimmed(ScreenText(r.video, page, 21, 18, 46)), "Press any key to continue.");
        }
    }
}

TEST(RecordEditorFinder, AfterABuildTheWholeFileIsShownFromTheFirstNewRecord) {
    Scratch scratch;
    const std::string data = MenuRecords("Games", 12);
    WriteData(scratch, data, {"Games"});
    Choose(scratch, "BUILD", LocationBytes("C:\\WP", "WP.EXE") + LocationBytes("C:\\X", "X.COM"));
    RunResult r = RunCopy(scratch, "<F2><Enter>");
    EXPECT_EQ(r.status, 3) << r.err;
    const std::string added =
        Rec({.menu = kNewItemName, .item = "WP", .file = "WP.EXE", .path = "C:\\WP"}) +
        Rec({.menu = kNewItemName, .item = "X", .file = "X.COM", .path = "C:\\X"});
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data + added);
    EXPECT_EQ(Trimmed(ScreenText(r.video, 0, 6, 25, 20)), "WP") << ScreenDump(r.video, 0);
    EXPECT_EQ(Trimmed(ScreenText(r.video, 0, 7, 25, 20)), "X");
    EXPECT_EQ(ScreenText(r.video, 0, 8, 1, 80), std::string(80, ' '));
    EXPECT_EQ(ScreenAttribute(r.video, 0, 6, 25), Attribute(0, 7));
    // Home goes to the first record of the file.
    RunResult home = RunCopy(scratch, "<F1><Home>");
    EXPECT_EQ(Trimmed(ScreenText(home.video, 0, 6, 25, 20)), "Item 1");
}

}  // namespace
}  // namespace vtl::test::editor
