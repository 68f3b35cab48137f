// The programs killed at each call that changes a file: in the editor's
// leaving step (VTLFM or the editor itself), in VTLTREE, in the stand-in
// menu. After every kill the data file is the old one or a new one, whole;
// once the next program has started (whatever process number the killed
// run's work files carry), the backups are the files before the current
// ones and no work file is left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/dos/folder_lock.h"
#include "common/menu_record.h"
#include "tests/editor/editor_fixture.h"
#include "tests/maint/records.h"
#include "tests/support/program_run.h"

namespace vtl::test {
namespace {

namespace fs = std::filesystem;
constexpr const char* kToken = "TESTTOK1";

// Games (three items out of order), Tools, and a record never filled, which
// the pointer build names: VTLFM rewrites the data file three times (the
// compaction with its backup, the names, the sort) and the pointer file once.
struct Files {
    std::string data = Rec("Games", "Zeta") + Rec("Games", "Mid") + Rec("Tools", "Hammer") +
                       Rec("Games", "Kite") + std::string(menu_record::kLength, '\0');
    std::string dataBackup = "the backup before";
    std::string pointer = editor::PointerFile({"Games"});  // stale: Tools is missing
    std::string pointerBackup = "the pointer backup before";
};

void Lay(const Scratch& s, const Files& f) {
    s.Write("VTLMENU.PRO", "");
    s.Write("MAINMENU.DAT", f.data);
    s.Write("MAINMENU.BAK", f.dataBackup);
    s.Write("MENUNME.FIL", f.pointer);
    s.Write("MENUNME.BAK", f.pointerBackup);
}

std::vector<std::string> HiddenFiles(const Scratch& s) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(s.Drive()))
        if (e.path().filename().string()[0] == '.' && e.path().filename() != dos::kHoldFile)
            names.push_back(e.path().filename());
    return names;
}

long Lines(const fs::path& log) {
    std::ifstream in(log);
    long n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

// Games chosen, its first record marked deleted, the next one renamed.
constexpr const char* kEditing = "a<A-d>Zorro<Enter>";

RunResult Edit(const Scratch& s, const std::string& keys, long killAt = 0) {
    RunOptions o;
    o.keys = keys;
    o.env = {{"VTL_TOKEN", kToken}, {"VTL_TEST_CHANGES", (s.Root() / "changes").string()}};
    if (killAt > 0) o.env.emplace_back("VTL_TEST_KILL_AT", std::to_string(killAt));
    return RunProgram(s, "vtledit", {"KVELDRON"}, o);
}

// How the next start finds the killed run's work files: under the number
// the killed program had, under a zombie's number, under the number of a
// program that runs (a number used again). Only the hold decides: the
// outcome is the same.
enum class Number { kAsLeft, kZombie, kRunning };
constexpr Number kNumbers[] = {Number::kAsLeft, Number::kZombie, Number::kRunning};

// Gives the work files the process number `n` stands for, until it goes.
class WorkFileNumbers {
  public:
    WorkFileNumbers(const Scratch& s, Number n) {
        if (n == Number::kAsLeft) return;
        pid_t pid = getpid();
        if (n == Number::kZombie) {
            zombie_ = fork();
            if (zombie_ == 0) _exit(0);
            pid = zombie_;
            // Ended, not reaped.
            for (int i = 0; i < 200 && !IsZombie(zombie_); ++i) usleep(5000);
        }
        for (const auto& e : fs::directory_iterator(s.Drive())) {
            const std::string name = e.path().filename();
            const std::size_t dash = name.find('-');
            if (name.rfind(".vtl", 0) != 0 || dash == std::string::npos || dash < 5) continue;
            fs::rename(e.path(), s.Path(".vtl" + std::to_string(pid) + name.substr(dash)));
        }
    }
    ~WorkFileNumbers() {
        if (zombie_ > 0) waitpid(zombie_, nullptr, 0);
    }
    WorkFileNumbers(const WorkFileNumbers&) = delete;
    WorkFileNumbers& operator=(const WorkFileNumbers&) = delete;

  private:
    static bool IsZombie(pid_t pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        return close != std::string::npos && line.compare(close + 2, 1, "Z") == 0;
    }
    pid_t zombie_ = -1;
};

std::string KillTrace(long change, Number n) {
    const char* number = n == Number::kAsLeft   ? "the killed program's"
                         : n == Number::kZombie ? "a zombie's"
                                                : "a running one's";
    return "killed at change " + std::to_string(change) + ", work files under " + number +
           " number";
}

// The next start: VTLFM with nothing to do.
void StartAgain(const Scratch& s) {
    RunOptions o;
    o.env = {{"VTL_TOKEN", kToken}};
    RunResult next = RunProgram(s, "vtlfm", {std::string(kToken) + " FM 0 0 0 X"}, o);
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(HiddenFiles(s), std::vector<std::string>{});
}

TEST(KillPoints, EveryChangeOfTheLeavingStepCanBeKilledWithoutLosingARecord) {
    const Files start;

    // The files as the leaving step finds them: the editing wrote them in place.
    Scratch edited;
    Lay(edited, start);
    RunResult r = Edit(edited, kEditing);
    ASSERT_EQ(r.status, 3) << r.err;
    const long editingChanges = Lines(edited.Root() / "changes");
    const std::string old = edited.Read("MAINMENU.DAT");
    ASSERT_EQ(FieldOf(RecordOf(old, 1), menu_record::kLevel), "DEL");
    ASSERT_EQ(FieldOf(RecordOf(old, 2), menu_record::kItem).substr(0, 5), "Zorro");

    // The whole run, and the data files it writes on the way.
    Scratch whole;
    Lay(whole, start);
    r = Edit(whole, std::string(kEditing) + "<Esc>");
    ASSERT_EQ(r.status, 3) << r.err;
    const long changes = Lines(whole.Root() / "changes");
    const std::string compacted = old.substr(menu_record::kLength);
    std::string named = compacted;
    named.replace(3 * menu_record::kLength, menu_record::kMenu.width,
                  std::string(kNewItemName).substr(0, menu_record::kMenu.width));
    const std::string sorted = whole.Read("MAINMENU.DAT");
    const std::string pointer = whole.Read("MENUNME.FIL");
    ASSERT_NE(sorted, named) << "the sort moved records";
    ASSERT_EQ(whole.Read("MAINMENU.BAK"), old);
    ASSERT_EQ(whole.Read("MENUNME.BAK"), start.pointer);
    ASSERT_GT(changes, editingChanges + 12) << "three data rewrites and a pointer file";

    for (long k = editingChanges + 1; k <= changes; ++k) {
        for (Number number : kNumbers) {
            SCOPED_TRACE(KillTrace(k, number));
            Scratch s;
            Lay(s, start);
            Edit(s, std::string(kEditing) + "<Esc>", k);
            const std::string data = s.Read("MAINMENU.DAT");
            EXPECT_TRUE(data == old || data == compacted || data == named || data == sorted);
            const std::string pointerNow = s.Read("MENUNME.FIL");
            EXPECT_TRUE(pointerNow == start.pointer || pointerNow == pointer);

            WorkFileNumbers numbers(s, number);
            StartAgain(s);
            const std::string after = s.Read("MAINMENU.DAT");
            EXPECT_TRUE(after == data || (data == old && after == compacted));
            EXPECT_EQ(s.Read("MAINMENU.BAK"), after == old ? start.dataBackup : old);
            const std::string pointerAfter = s.Read("MENUNME.FIL");
            EXPECT_TRUE(pointerAfter == pointerNow ||
                        (pointerNow == start.pointer && pointerAfter == pointer));
            EXPECT_EQ(s.Read("MENUNME.BAK"),
                      pointerAfter == start.pointer ? start.pointerBackup : start.pointer);
        }
    }
}

// Records as a sorted list, to tell that none went missing.
std::vector<std::string> RecordsOf(const std::string& data) {
    std::vector<std::string> records;
    for (std::size_t at = 0; at + menu_record::kLength <= data.size(); at += menu_record::kLength)
        records.push_back(data.substr(at, menu_record::kLength));
    std::sort(records.begin(), records.end());
    return records;
}

// The other programs' changes too: VTLTREE's in a browse for a new record
// (its work lists, its FLOC.DAT) and in a build, each followed by the
// editor's leaving step, and the stand-in menu's after the hand-over. After
// a kill anywhere the next editor starts with no work list or work file
// left, and no record the data file had is missing.
TEST(KillPoints, EveryChangeOfTheOtherProgramsCanBeKilled) {
    const Files start;
    struct Case {
        const char* what;
        std::string keys;
        std::vector<std::string> made;  // changes the whole run must make
        bool found;                     // a record for WP.EXE is added
    } cases[] = {
        {"browse",
         "a<A-a><A-f><Enter>c<Tab><Enter><Esc><Esc>",
         {"vtltree create DIR.LST", "vtltree create FIL.LST", "vtltree create FLOC.DAT"},
         true},
        {"build", "<F2><Enter>C<Enter>e<Enter><Esc>", {"vtltree create FLOC.DAT"}, true},
        {"hand-over and back",
         "<F10><Esc>",
         {"vtledit create PASS.IT", "vtlmenu delete PASS.IT"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto lay = [&](const Scratch& s) {
            Lay(s, start);
            s.Write("WP.EXE", "");
        };
        Scratch whole;
        lay(whole);
        RunResult r = Edit(whole, c.keys);
        ASSERT_TRUE(r.status == 0 || r.status == 3) << r.err;
        const long changes = Lines(whole.Root() / "changes");
        const std::string changed = whole.Read("MAINMENU.DAT");
        EXPECT_EQ(changed.find("WP.EXE") != std::string::npos, c.found);
        std::ifstream log(whole.Root() / "changes");
        const std::string logged{std::istreambuf_iterator<char>(log), {}};
        for (const std::string& made : c.made) {
            const std::size_t blank = made.rfind(' ');
            const std::string line =
                made.substr(0, blank + 1) + whole.Path(made.substr(blank + 1)).string() + "\n";
            ASSERT_NE(logged.find(line), std::string::npos) << line << " in\n" << logged;
        }

        for (long k = 1; k <= changes; ++k) {
            for (Number number : kNumbers) {
                SCOPED_TRACE(KillTrace(k, number));
                Scratch s;
                lay(s);
                Edit(s, c.keys, k);
                WorkFileNumbers numbers(s, number);
                RunOptions o;
                o.env = {{"VTL_TOKEN", kToken}};
                RunResult next = RunProgram(s, "vtledit", {"KVELDRON"}, o);
                EXPECT_EQ(next.status, 3) << next.err;
                EXPECT_EQ(HiddenFiles(s), std::vector<std::string>{});
                EXPECT_FALSE(s.Exists("DIR.LST"));
                EXPECT_FALSE(s.Exists("FIL.LST"));
                const std::string data = s.Read("MAINMENU.DAT");
                EXPECT_EQ(data.size() % menu_record::kLength, 0u);
                std::vector<std::string> kept = RecordsOf(data);
                for (const std::string& record : RecordsOf(start.data)) {
                    // The leaving step's compaction takes nothing: every
                    // record of the file is still there.
                    EXPECT_TRUE(std::binary_search(kept.begin(), kept.end(), record) ||
                                record == std::string(menu_record::kLength, '\0'));
                }
            }
        }
    }
}

TEST(KillPoints, ThePointerRebuildWithoutAPointerFileNeverLeavesAnOlderBackup) {
    // The editor's rebuild of a missing pointer file; MENUNME.BAK is left
    // from some earlier pointer file and must not pose as the one before.
    const std::string data = Rec("Games", "Chess") + Rec("Old", "x", "DEL") + Rec("Tools", "Saw");
    const std::string words = std::string(kToken) + " DM 0 0 1 MAINMENU.DATVTL";
    auto lay = [&](const Scratch& s) {
        s.Write("VTLMENU.PRO", "");
        s.Write("MAINMENU.DAT", data);
        s.Write("MENUNME.BAK", "an older pointer file");
    };
    auto run = [&](const Scratch& s, long killAt) {
        RunOptions o;
        o.env = {{"VTL_TOKEN", kToken}, {"VTL_TEST_CHANGES", (s.Root() / "changes").string()}};
        if (killAt > 0) o.env.emplace_back("VTL_TEST_KILL_AT", std::to_string(killAt));
        return RunProgram(s, "vtlfm", {words}, o);
    };
    Scratch whole;
    lay(whole);
    ASSERT_EQ(run(whole, 0).status, 0);
    const long changes = Lines(whole.Root() / "changes");
    const std::string compacted = whole.Read("MAINMENU.DAT");
    const std::string pointer = whole.Read("MENUNME.FIL");
    ASSERT_EQ(compacted, Rec("Games", "Chess") + Rec("Tools", "Saw"));
    ASSERT_FALSE(whole.Exists("MENUNME.BAK"));

    for (long k = 1; k <= changes; ++k) {
        for (Number number : kNumbers) {
            SCOPED_TRACE(KillTrace(k, number));
            Scratch s;
            lay(s);
            run(s, k);
            WorkFileNumbers numbers(s, number);
            StartAgain(s);
            const std::string now = s.Read("MAINMENU.DAT");
            EXPECT_TRUE(now == data || now == compacted);
            EXPECT_EQ(s.Read("MAINMENU.BAK"), now == data ? "" : data);
            if (s.Exists("MENUNME.FIL")) {
                EXPECT_EQ(s.Read("MENUNME.FIL"), pointer);
                EXPECT_FALSE(s.Exists("MENUNME.BAK")) << "an older backup beside the new file";
            }
        }
    }
}

}  // namespace
}  // namespace vtl::test
