// Paths and file names are tested against the disk before they are stored;
// a failed test warns, and the user keeps the value, types it again or asks
// for the file finder.
#include <gtest/gtest.h>

#include "tests/editor/record_editor_fixture.h"

namespace vtl::test::editor {
namespace {

// The tests type a value into the Path or Filename field of record 1 and judge the run by the page
// shown, the tones sounded and the record in MAINMENU.DAT. Page 1 in view means that a warning or
// question is still waiting, page 0 that the editor is back on its list. The keys simply end, so a
// run can be stopped at any question; to test the answer, the same keys are played again with more
// behind them. This works on one drive only as long as the earlier run has written nothing.
std::string Dels(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "<Del>";
    return s;
}
// The cursor starts on the Item, so one Tab reaches the Path and two reach the Filename. The
// deletes empty the field first, since typing goes over the old text and would leave the end of a
// longer value standing.
const std::string kToPath = "a<Tab>" + Dels(30);
const std::string kToFile = "a<Tab><Tab>" + Dels(12);
// Compared only for runs that stop at their first warning.
const std::vector<std::string> kFourTones{"1300 1", "600 1", "1300 1", "600 1"};

// Leading blanks are kept, as the expected texts show, and a row without text gives an empty
// string, so the result has four entries even for a warning of three lines.
std::vector<std::string> WarningLines(const RunResult& r) {
    std::vector<std::string> lines;
    for (int row = 14; row <= 17; ++row)
        lines.push_back(Trimmed(ScreenText(r.video, 1, row, 10, 48)));
    return lines;
}

TEST(RecordEditorChecks, PathsThatPassAreStoredInCapitalsWithoutTheirLastBackslash) {
    struct Case {
        std::string file;  // the record's file name
        std::string typed;
        std::string stored;
    };
    // BIN passes although no such directory is made: its first letter is B, so it is taken for a
    // diskette path like the a: case. The cases with an empty file name need only the directory,
    // while the others also need PROG.EXE in it.
    const Case cases[] = {
        {"PROG.EXE", "c:\\dos\\", "C:\\DOS"},
        {"", "C:\\", "C:"},
        {"PROG.EXE", "  c:\\dos  ", "C:\\DOS"},
        {"PROG.EXE", "a:\\nothing\\", "A:\\NOTHING"},  // diskettes are not tested
        {"PROG.EXE", "BIN", "BIN"},                    // only the first character counts
        {"", "dos", "DOS"},                            // from the start-up directory
    };
    for (const Case& c : cases) {
        Scratch scratch;
        WriteData(scratch, Rec({.file = c.file}), {"Games"});
        // One write provides both things the check looks for, the directory C:\DOS and the
        // record's program in it.
        scratch.Write("DOS/PROG.EXE", "");
        RunResult r = RunEditor(scratch, kToPath + c.typed + "<Enter>");
        EXPECT_EQ(VisiblePage(r.video), 0) << c.typed << "\n" << ScreenDump(r.video, 1);
        EXPECT_EQ(TonesBut300(r), std::vector<std::string>{}) << c.typed;
        EXPECT_EQ(Trimmed(FieldOf(scratch.Read("MAINMENU.DAT"), 1, menu_record::kPath)), c.stored)
            << c.typed;
    }
}

TEST(RecordEditorChecks, AMissingPathWarnsTwiceAndEnterKeepsIt) {
    Scratch scratch;
    const std::string data = Rec({});
    WriteData(scratch, data, {"Games"});
    const std::string typed = kToPath + "C:\\NOPE<Enter>";
    RunResult first = RunEditor(scratch, typed);
    ASSERT_EQ(VisiblePage(first.video), 1);
    EXPECT_EQ(
        WarningLines(first),
        (std::vector<std::string>{
            "     The Path you selected was not found.", "     Please check your input. You MUST",
            "     correct this or the use of this Menu", "     Selection will fail."}));
    // The frame fills columns 9 to 58, one corner, 48 lines and one corner, which is why
    // WarningLines reads 48 columns from column 10.
    EXPECT_EQ(ScreenText(first.video, 1, 13, 9, 50), "\xC9" + std::string(48, '\xCD') + "\xBB");
    EXPECT_EQ(ScreenText(first.video, 1, 18, 12, 42), "[Alt+F] for help finding the Path or File.");
    EXPECT_EQ(ScreenText(first.video, 1, 22, 15, 38), "WARNING!!! Invalid data in this field ");
    EXPECT_EQ(ScreenAttribute(first.video, 1, 22, 15), 0x80 | Attribute(0, 7)) << "blinking";
    EXPECT_EQ(TonesBut300(first), kFourTones);
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), data) << "nothing before the answer";

    // The path goes through two checks, first the directory and then the record's file in it.
    // Enter at the first warning keeps the value but leads on to the second, so a missing
    // directory takes two answers.
    RunResult second = RunEditor(scratch, typed + "<Enter>");
    EXPECT_EQ(WarningLines(second),
              (std::vector<std::string>{"  The File listed in this record: PROG.EXE",
                                        "  is not in this path. If not corrected,",
                                        "  the use of this Menu Selection will fail.", ""}));
    // The text starts in column 10 and has 34 characters before the file name, so the name begins
    // in column 44.
    EXPECT_EQ(ScreenAttribute(second.video, 1, 14, 44), Attribute(7, 0)) << "the name stands out";

    // Only the second Enter stores the path; this is the first of the three runs that changes the
    // file.
    RunResult kept = RunEditor(scratch, typed + "<Enter><Enter>");
    EXPECT_EQ(VisiblePage(kept.video), 0);
    EXPECT_EQ(Trimmed(FieldOf(scratch.Read("MAINMENU.DAT"), 1, menu_record::kPath)), "C:\\NOPE");
}

TEST(RecordEditorChecks, EscRefusesAndTheRecordKeepsItsValue) {
    Scratch scratch;
    const std::string data = Rec({});
    WriteData(scratch, data, {"Games"});
    // Kept through the first warning, refused at the second; then another
    // field is stored, and the record still has its old path.
    RunResult r = RunEditor(
        scratch, kToPath + "C:\\NOPE<Enter><Enter><Esc><S-Tab>" + Dels(20) + "Chess<Enter>");
    // Storing the Item writes the record again, so a refused path still held in memory would show
    // up here. Shift+Tab reaching the Item also shows that Esc left the cursor in the Path field.
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), Rec({.item = "Chess"}));
    EXPECT_EQ(ScreenText(r.video, 0, 6, 46, 7), "C:\\PROG");
}

TEST(RecordEditorChecks, FileNamesAreLookedForInTheRecordsPath) {
    struct Case {
        const char* name;
        std::vector<std::string> files;  // in C:\PROG
        std::string path;                // the record's path
        std::string typed;
        bool warned;
        // Empty stands for the usual first line, which names the file typed.
        std::string firstLine = "";
    };
    // WP is found as WP.EXE or WP.COM, but WP.BAT only when typed in full. ABCDEFGHIJKL has twelve
    // characters already and would have sixteen with .EXE, so it gets a different first line.
    const Case cases[] = {
        {"an EXE without its extension", {"WP.EXE"}, "C:\\PROG", "WP", false},
        {"a COM without its extension", {"WP.COM"}, "C:\\PROG", "wp", false},
        {"a BAT needs its extension", {"WP.BAT"}, "C:\\PROG", "WP", true},
        {"a BAT with it", {"WP.BAT"}, "C:\\PROG", "WP.BAT", false},
        // Too long a name for DOS once an extension is put to it.
        {"twelve characters without a dot",
         {"ABCDEFGH.EXE"},
         "C:\\PROG",
         "ABCDEFGHIJKL",
         true,
         "The File or Path Name in this record is not"},
        {"a diskette path is not tested", {}, "B:\\", "WP", false},
        // A folder is no program, whatever its name.
        {"a folder named as a program", {"SUB.EXE/INSIDE"}, "C:\\PROG", "SUB.EXE", true},
        {"a folder found by the extension", {"DIRX.EXE/INSIDE"}, "C:\\PROG", "DIRX", true},
        {"the alias of a long host name", {"zeta tool.exe"}, "C:\\PROG", "ZECZRB~1.EXE", false},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        WriteData(scratch, Rec({.path = c.path}), {"Games"});
        // A name with a slash makes a folder: SUB.EXE/INSIDE creates the folder SUB.EXE with a
        // file in it.
        for (const std::string& f : c.files) scratch.Write("PROG/" + f, "");
        RunResult r = RunEditor(scratch, kToFile + c.typed + "<Enter>");
        EXPECT_EQ(VisiblePage(r.video), c.warned ? 1 : 0) << c.name;
        const std::string stored =
            Trimmed(FieldOf(scratch.Read("MAINMENU.DAT"), 1, menu_record::kFile));
        // A warned run ends before any answer, so the record still has PROG.EXE. A name that
        // passes is stored as typed, wp staying wp, unlike a path, which is put in capitals.
        EXPECT_EQ(stored, c.warned ? "PROG.EXE" : c.typed) << c.name << " (case kept)";
        if (c.warned) {
            EXPECT_EQ(TonesBut300(r), kFourTones) << c.name;
            EXPECT_EQ(
                Trimmed(ScreenText(r.video, 1, 14, 12, 46)),
                c.firstLine.empty() ? "The File Name that you entered: " + c.typed : c.firstLine)
                << c.name;
        }
    }
}

TEST(RecordEditorChecks, DrivesThatAreNotThereAndAltF) {
    Scratch scratch;
    WriteData(scratch, Rec({}), {"Games"});
    RunResult missing = RunEditor(scratch, kToPath + "Q:\\GAMES<Enter>");
    EXPECT_EQ(WarningLines(missing)[0], "     The Drive you selected is either not");
    // A file name under a path whose directory is gone.
    Scratch gone;
    // The record itself names the missing directory here, so the warning is about the path
    // although a file name was typed.
    WriteData(gone, Rec({.path = "C:\\GONE"}), {"Games"});
    RunResult under = RunEditor(gone, kToFile + "WP.EXE<Enter>");
    EXPECT_EQ(WarningLines(under)[0], "  The Path listed in this record was not");

    // Alt+F refuses the value and asks for the level of the file finder.
    RunResult finder = RunEditor(scratch, kToPath + "C:\\NOPE<Enter><A-f>");
    EXPECT_EQ(VisiblePage(finder.video), 1);
    EXPECT_EQ(ScreenText(finder.video, 1, 16, 11, 45),
              "What LEVEL do you want to assign to the items");
    // Esc at the level question returns to the list, not to the warning, and the refused path does
    // not come back.
    RunResult cancelled = RunEditor(scratch, kToPath + "C:\\NOPE<Enter><A-f><Esc>");
    EXPECT_EQ(VisiblePage(cancelled.video), 0);
    EXPECT_EQ(scratch.Read("MAINMENU.DAT"), Rec({})) << "refused, nothing written";
}

}  // namespace
}  // namespace vtl::test::editor
