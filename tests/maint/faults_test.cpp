// VTLFM under failing writes and on data nobody meant to write: a full disk
// at each write step, read-only backups and directories, random files. After
// every failure the data file is whole, in its old or its new form, and the
// fatal trap line names the step.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "common/base/exit_status.h"
#include "common/console/video_memory.h"
#include "common/dos/folder_lock.h"
#include "common/invocation.h"
#include "common/menu_record.h"
#include "tests/maint/records.h"
#include "tests/support/program_run.h"

namespace vtl::test {
namespace {

namespace fs = std::filesystem;
constexpr const char* kToken = "TESTTOK1";

const std::set<std::string> kOwnFiles = {"MAINMENU.DAT", "MAINMENU.BAK", "MENUNME.FIL",
                                         "MENUNME.BAK",  "VTLMENU.PRO",  dos::kHoldFile};

std::set<std::string> Files(const Scratch& s) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(s.Drive())) names.insert(e.path().filename());
    return names;
}

void ExpectOnlyOwnFiles(const Scratch& s, const std::string& what) {
    for (const std::string& f : Files(s)) EXPECT_TRUE(kOwnFiles.count(f)) << f << " after " << what;
}

// 300 records (34200 bytes): a menu of 105 items, a small unsorted menu,
// deleted records, one record never filled.
std::string FaultData() {
    std::string d;
    for (int n = 1; n <= 105; ++n) d += Rec("Big", "Item" + std::to_string(300 - n));
    d += Rec("Small", "zebra") + Rec("Small", "apple") + Rec("Gone", "x", "DEL");
    d += std::string(114, '\0');
    while (d.size() < 300 * 114) d += Rec("Filler", "f" + std::to_string(d.size()));
    return d;
}

// A video memory as a run starts it: blank pages, the cursor top left.
std::string BlankVideo() {
    namespace v = con::video;
    std::string video(v::kFileSize, '\0');
    for (std::size_t at = 0; at < v::kStateOffset; at += 2) {
        video[at] = ' ';
        video[at + 1] = 7;
    }
    video[v::kCursorVisible] = 1;
    video[v::kCursorStart] = 6;
    video[v::kCursorStop] = 7;
    for (int p = 0; p < 4; ++p) {
        video[v::kCursorPositions + p * 2] = 1;
        video[v::kCursorPositions + p * 2 + 1] = 1;
    }
    return video;
}

std::string Named(std::string data) {
    for (std::size_t at = 0; at < data.size(); at += 114)
        if (data.compare(at, 15, std::string(15, '\0')) == 0) data.replace(at, 15, kNewItemName);
    return data;
}

enum class Fault { kDiskFull, kReadOnlyDataBackup, kReadOnlyPointerBackup, kReadOnlyDirectory };

TEST(VtlfmFaultTest, EveryWriteStepFailsWithoutLosingARecord) {
    // 20 menus, nothing for the pointer build to change in the data file: it
    // is not rewritten, and only the pointer file meets the full disk.
    std::string twenty;
    for (int m = 1; m <= 20; ++m) twenty += Rec("Menu" + std::to_string(m), "a");
    struct Case {
        const char* what;
        Fault fault;
        std::string words;  // mode, flags
        std::string menu;
        std::string line;    // the trap line up to the code
        bool dataRewritten;  // the failing step came after a completed rewrite
        std::string data = FaultData();
    } cases[] = {
        {"compaction, disk full", Fault::kDiskFull, "FM 1 0 1", "Big", "VTLFM DI  61 FM/101Big",
         false},
        {"pointer build names, disk full", Fault::kDiskFull, "FM 0 0 1", "Big",
         "VTLFM GP  61 FM/001Big", false},
        {"sort, disk full", Fault::kDiskFull, "FM 0 1 0", "Small", "VTLFM SI2  61 FM/010Small",
         false},
        {"flagging, disk full", Fault::kDiskFull, "FM 0 1 0", "Big", "VTLFM EW  61 FM/010Big",
         false},
        {"DM compaction, disk full", Fault::kDiskFull, "DM 0 0 0", "Small",
         "VTLFM DI  61 DM/000Small", false},
        {"compaction, read-only backup", Fault::kReadOnlyDataBackup, "FM 1 0 0", "Big",
         "VTLFM DI  70 FM/100Big", false},
        {"pointer file, read-only backup", Fault::kReadOnlyPointerBackup, "FM 0 0 1", "Big",
         "VTLFM GP2  70 FM/001Big", true},
        {"compaction, read-only directory", Fault::kReadOnlyDirectory, "FM 1 0 1", "Big",
         "VTLFM DI  70 FM/101Big", false},
        {"sort, read-only directory", Fault::kReadOnlyDirectory, "FM 0 1 0", "Small",
         "VTLFM SI2  70 FM/010Small", false},
        {"flagging, read-only directory", Fault::kReadOnlyDirectory, "FM 0 1 0", "Big",
         "VTLFM EW  70 FM/010Big", false},
        {"pointer file, disk full", Fault::kDiskFull, "FM 0 0 1", "Menu1",
         "VTLFM GP2  61 FM/001Menu1", false, twenty},
    };
    for (const Case& c : cases) {
        Scratch s;
        s.Write("VTLMENU.PRO", "");
        const std::string& data = c.data;
        s.Write("MAINMENU.DAT", data);
        s.Write("MAINMENU.BAK", "old data backup");
        s.Write("MENUNME.FIL", "old pointer file");
        s.Write("MENUNME.BAK", "old pointer backup");
        RunOptions o;
        o.keys = "  ";
        o.env.emplace_back("VTL_TOKEN", kToken);
        switch (c.fault) {
            case Fault::kDiskFull:
                o.fileSizeLimit = data.size() < 25000 ? 500 : 25000;
                // A limit below the size of the video memory needs it made
                // beforehand.
                if (o.fileSizeLimit < static_cast<long>(con::video::kFileSize)) {
                    o.keepVideo = true;
                    std::ofstream(s.VideoFile(), std::ios::binary) << BlankVideo();
                }
                break;
            case Fault::kReadOnlyDataBackup:
                chmod(s.Path("MAINMENU.BAK").c_str(), 0444);
                break;
            case Fault::kReadOnlyPointerBackup:
                chmod(s.Path("MENUNME.BAK").c_str(), 0444);
                break;
            case Fault::kReadOnlyDirectory:
                chmod(s.Drive().c_str(), 0555);
                break;
        }
        RunResult r = RunProgram(
            s, "vtlfm", {std::string(kToken) + " " + c.words + " " + EncodeName(c.menu)}, o);
        chmod(s.Drive().c_str(), 0755);
        EXPECT_EQ(r.status, status::kFailed) << c.what << r.err;
        const std::string line = "FATAL PROGRAM ERROR " + c.line;
        EXPECT_EQ(ScreenText(r.video, 0, 1, 1, static_cast<int>(line.size()) + 1), line + " ")
            << c.what << "\n"
            << ScreenDump(r.video, 0);
        EXPECT_EQ(VisiblePage(r.video), 0) << c.what;
        EXPECT_EQ(s.Read("MAINMENU.DAT"), c.dataRewritten ? Named(data) : data) << c.what;
        EXPECT_EQ(s.Read("MAINMENU.BAK"), "old data backup") << c.what;
        EXPECT_EQ(s.Read("MENUNME.FIL"), "old pointer file") << c.what;
        EXPECT_EQ(s.Read("MENUNME.BAK"), "old pointer backup") << c.what;
        ExpectOnlyOwnFiles(s, c.what);
    }
}

// A shared folder with the sticky bit (1777) of another user's: files of
// that user's there cannot be renamed or removed by this one, so no job
// may start to replace them. It is refused before anything changes; with
// the files its own, the same job goes through.
TEST(VtlfmFaultTest, AnotherUsersFilesInASharedStickyFolderAreRefusedBeforeAnythingChanges) {
    const std::optional<OtherUser> user = UnprivilegedUser();
    if (!user) GTEST_SKIP() << "no unprivileged user to run VTLFM as";
    const std::string data =
        Rec("Small", "zebra") + Rec("Small", "apple") + Rec("Gone", "x", "DEL");
    struct Case {
        const char* what;
        std::string words;
        std::string line;  // the trap line up to the code
    } cases[] = {
        {"compaction", "FM 1 0 0", "VTLFM DI  70 FM/100Small"},
        {"sort", "FM 0 1 0", "VTLFM SI2  70 FM/010Small"},
        {"pointer file", "FM 0 0 1", "VTLFM GP2  70 FM/001Small"},
    };
    for (bool own : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (own ? ", its own files" : ", another's files"));
            Scratch s;
            s.Write("VTLMENU.PRO", "");
            s.Write("MAINMENU.DAT", data);
            s.Write("MAINMENU.BAK", "old data backup");
            s.Write("MENUNME.FIL", "old pointer file");
            s.Write("MENUNME.BAK", "old pointer backup");
            for (const auto& e : fs::directory_iterator(s.Drive())) {
                // Anyone may write them: only the folder's sticky bit stands
                // in the way.
                chmod(e.path().c_str(), 0666);
                if (own) {
                    ASSERT_EQ(chown(e.path().c_str(), user->uid, user->gid), 0);
                }
            }
            chmod(s.Drive().c_str(), 01777);
            RunOptions o;
            o.keys = "  ";
            o.env.emplace_back("VTL_TOKEN", kToken);
            o.user = user;
            RunResult r = RunProgram(
                s, "vtlfm", {std::string(kToken) + " " + c.words + " " + EncodeName("Small")}, o);
            if (own) {
                EXPECT_EQ(r.status, status::kDone) << r.err;
                EXPECT_NE(ScreenText(r.video, 0, 1, 1, 5), "FATAL") << ScreenDump(r.video, 0);
                EXPECT_TRUE(s.Read("MAINMENU.DAT") != data ||
                            s.Read("MENUNME.FIL") != "old pointer file");
            } else {
                EXPECT_EQ(r.status, status::kFailed) << r.err;
                const std::string line = "FATAL PROGRAM ERROR " + c.line;
                EXPECT_EQ(ScreenText(r.video, 0, 1, 1, static_cast<int>(line.size()) + 1),
                          line + " ")
                    << ScreenDump(r.video, 0);
                EXPECT_EQ(s.Read("MAINMENU.DAT"), data);
                EXPECT_EQ(s.Read("MAINMENU.BAK"), "old data backup");
                EXPECT_EQ(s.Read("MENUNME.FIL"), "old pointer file");
                EXPECT_EQ(s.Read("MENUNME.BAK"), "old pointer backup");
            }
            // No work file and no second name stays, whoever owns the files.
            ExpectOnlyOwnFiles(s, c.what);
        }
    }
}

// Random data files and command words never crash VTLFM, never make it
// touch another file, and never lose the bytes after the last record.
TEST(VtlfmFaultTest, RandomDataFilesAndWords) {
    const std::string names[] = {
        "Games", "games",         "GAMES",       "Games Extra", " Games",
        "",      "\x80\xE9t\xE9", "NEW\xDBITEM", "NEW ITEM",    "ABCDEFGHIJKLMNO"};
    const std::string levels[] = {"DEL", "del", " DE", "DEL", "10", "5", "100", "", "\xFF\xFF\xFF"};
    const std::string cps[] = {"", "OI", "OM", "CP", "oi"};
    const std::string tails[] = {"FM 1 1 1 ", "DM 0 1 1 ",  "FM 0 1 0 ", "DM 1 0 0 ",
                                 "FM 1 0 1 ", "FM 01 1 x ", "DM   "};
    for (unsigned seed = 1; seed <= 28; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&rng](const auto& table) {
            return table[rng() % (sizeof table / sizeof table[0])];
        };
        std::string data;
        const int records = static_cast<int>(rng() % 40);
        for (int n = 0; n < records; ++n) {
            if (rng() % 6 == 0) {
                std::string noise(114, '\0');
                for (char& ch : noise) ch = static_cast<char>(rng());
                data += noise;
            } else {
                data += Rec(pick(names), "i" + std::to_string(rng() % 50), pick(levels), pick(cps));
            }
        }
        for (int n = static_cast<int>(rng() % 114); n > 0; --n) data += static_cast<char>(rng());

        Scratch s;
        s.Write("MAINMENU.DAT", data);
        s.Write("OTHER.TXT", "not ours");
        RunOptions o;
        o.keys = std::string(8, ' ');
        o.env.emplace_back("VTL_TOKEN", kToken);
        const std::string tail = std::string(kToken) + " " + pick(tails) + EncodeName(pick(names));
        RunResult r = RunProgram(s, "vtlfm", {tail}, o);
        const std::string what = "seed " + std::to_string(seed) + " " + tail;
        EXPECT_EQ(r.status, 0) << what << r.err;
        EXPECT_NE(ScreenText(r.video, 0, 1, 1, 5), "FATAL") << what;
        EXPECT_EQ(s.Read("OTHER.TXT"), "not ours");
        for (const std::string& f : Files(s))
            EXPECT_TRUE(kOwnFiles.count(f) || f == "OTHER.TXT") << f << " " << what;
        const std::string out = s.Read("MAINMENU.DAT");
        const std::size_t tailBytes = data.size() % 114;
        EXPECT_EQ(out.size() % 114, tailBytes) << what;
        EXPECT_EQ(out.substr(out.size() - tailBytes), data.substr(data.size() - tailBytes)) << what;
        EXPECT_LE(out.size(), std::max(data.size(), tailBytes + 114)) << what;
        if (s.Exists("MAINMENU.BAK") && tail.find(" DM 1") == std::string::npos) {
            EXPECT_EQ(s.Read("MAINMENU.BAK"), data) << what;
        }
    }
}

// The line of the run's change log (counted from 1) that is the `count`th
// holding `what`; 0 when there is none.
long ChangeLine(const std::string& log, const std::string& what, int count) {
    std::istringstream lines(log);
    std::string line;
    for (long n = 1; std::getline(lines, line); ++n)
        if (line.find(what) != std::string::npos && --count == 0) return n;
    return 0;
}

// Another program (a sync tool, cp and mv) puts its own MAINMENU.DAT in
// place while a job has the old one read and is writing what it makes of
// it: the job refuses through its trap line with 77, and the other
// program's file stays as it is, with no backup taken and no work file left.
TEST(VtlfmFaultTest, ADataFileReplacedDuringAJobIsLeftAsItIs) {
    struct Case {
        const char* what;
        std::string words;  // mode, flags
        std::string menu;
        std::string at;  // the change the other program comes before
        int count;       // which of those changes
        bool backup;     // a job before took its backup
    } cases[] = {
        {"compaction, while its file is written", "FM 1 0 0", "Big", "vtlfm write", 1, false},
        {"compaction, while the backup gets its name", "FM 1 0 0", "Big", "vtlfm link", 1, false},
        {"sort, while its file is written", "FM 0 1 0", "Small", "vtlfm write", 1, false},
        {"sort after the compaction's file took its name", "FM 1 1 0", "Small", "vtlfm write", 2,
         true},
    };
    const std::string data = FaultData();
    const std::string replacement = Rec("Other", "kept") + Rec("Other", "too", "DEL");
    for (const Case& c : cases) {
        auto run = [&](Scratch& s, long stopAt, std::function<void()> whenStopped) {
            s.Write("VTLMENU.PRO", "");
            s.Write("MAINMENU.DAT", data);
            RunOptions o;
            o.keys = "  ";
            o.env = {{"VTL_TOKEN", kToken}, {"VTL_TEST_CHANGES", (s.Root() / "changes").string()}};
            if (stopAt > 0) o.env.emplace_back("VTL_TEST_STOP_AT", std::to_string(stopAt));
            o.whenStopped = std::move(whenStopped);
            return RunProgram(s, "vtlfm",
                              {std::string(kToken) + " " + c.words + " " + EncodeName(c.menu)}, o);
        };
        Scratch counted;
        ASSERT_EQ(run(counted, 0, {}).status, status::kDone) << c.what;
        std::ostringstream log;
        log << std::ifstream(counted.Root() / "changes").rdbuf();
        const long at = ChangeLine(log.str(), c.at, c.count);
        ASSERT_GT(at, 0) << c.what;

        Scratch s;
        int stops = 0;
        RunResult r = run(s, at, [&] {
            ++stops;
            s.Write("MAINMENU.NEW", replacement);
            fs::rename(s.Path("MAINMENU.NEW"), s.Path("MAINMENU.DAT"));
        });
        EXPECT_EQ(stops, 1) << c.what;
        EXPECT_EQ(r.status, status::kFailed) << c.what << r.err;
        const std::string line = ScreenText(r.video, 0, 1, 1, 80);
        EXPECT_EQ(line.rfind("FATAL PROGRAM ERROR VTLFM ", 0), 0u) << c.what << "\n" << line;
        EXPECT_NE(line.find(" 77 "), std::string::npos) << c.what << "\n" << line;
        EXPECT_EQ(s.Read("MAINMENU.DAT"), replacement) << c.what;
        EXPECT_EQ(s.Exists("MAINMENU.BAK"), c.backup) << c.what;
        if (c.backup) {
            EXPECT_EQ(s.Read("MAINMENU.BAK"), data) << c.what;
        }
        ExpectOnlyOwnFiles(s, c.what);
    }
}

}  // namespace
}  // namespace vtl::test
