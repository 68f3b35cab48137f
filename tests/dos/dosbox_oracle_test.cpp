// DOSBox itself is the authority on the names it shows and on the file each
// name reaches: these tests run the real dosbox headless on folders of
// awkward host names, once for the whole suite of tests, and hold the
// suite's DOSBox naming against what DOSBox listed (DIR /B, DIR /AD /B) and
// what it read under each name (TYPE, each file holding a text of its own).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/dos/dosbox_names.h"
#include "common/dos/drives.h"
#include "common/dos/find.h"
#include "common/dos/testing.h"
#include "tests/support/dosbox_run.h"

namespace vtl::dos {
namespace {

namespace fs = std::filesystem;
using test::ReadOrder;
using test::ShellSafe;
using test::DosboxMount;

// The folders under test, below drive C:, each with its entries in the
// order they are made; a name ending in "/" is a folder, "name -> target"
// a symbolic link.
struct FolderPlan {
    std::string path;
    std::vector<std::string> entries;
};

std::vector<std::string> Numbered(const std::string& stem, int count, const std::string& ext) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(stem + std::to_string(i) + ext);
    return out;
}

const std::vector<std::string> kMixed = {
    // long, spaced, dotted
    "verylongfilename.txt", "verylongfilename.doc", "verylongname.exe", "zeta tool.exe", "a b.txt",
    "x y z", " lead.txt", "trail .txt", "a.b.c", "two.dots.txt", "foo.", "ab.cdef", "page.html",
    "x.y",
    // bracketed and other signs
    "[x].com", "(y).bat", "{z}.txt", "a[1].txt", "a+b.txt", "a,b.txt", "a;b", "a=b", "it's",
    "100%.txt", "a&b", "tilde~x", "ab~cdefg",
    // mixed case and case twins
    "ReadMe.txt", "readme.txt", "README.TXT", "Prog.EXE", "data.dat", "DATA.DAT", "menu", "MENU",
    "Menu",
    // dot-files
    ".hidden", ".profile", ".a.b", "...abc", ".x",
    // not ASCII
    "caf\xc3\xa9.txt",
    "\xc3\xa9"
    "cole.txt",
    "\xc3\x89"
    "COLE.TXT",
    "\xe6\x97\xa5\xe6\x9c\xac.txt", "na\xc3\xafve long name.txt",
    // DOSBox's devices and names that are none there
    "con.txt", "nul", "aux.dat", "prn", "com1.txt", "lpt1", "CLOCK$", "com3.txt", "lpt2",
    "emmxxxx0", "config$",
    // real names that look like generated ones
    "verylo~1.txt", "README~1.TXT",
    // kept names that end in a dot once the last dot is gone: DOSBox lists
    // them only where the name without that dot reaches another entry
    // (MENU., X.Y.)
    "gy..", "x.y..", "abc...", "menu..", "dd../",
    // links: to a file, to a folder, to nothing (named, never listed)
    "link to readme -> readme.txt", "games link -> games", "dangling link.txt -> nowhere",
    "dangle -> nowhere",
    // a folder and a file that may come to hold one name (when the folder
    // is read first): both show as the folder
    "twin~1.dat/", "twin long name.dat",
    // a link to nothing and a file that may come to hold one name: both
    // show as the one the name reaches
    "shadow~1.txt -> nowhere", "shadow long name.txt",
    // folders
    "Commander Keen/", "games/", "[games]/", "sub.dir/", ".config/"};

std::vector<std::string> Prefixes() {
    // More than nine names per six-character prefix, across extensions, with
    // a second prefix that shares five characters.
    std::vector<std::string> out = Numbered("sharedname-", 12, ".txt");
    for (const std::string& n : Numbered("sharedname-x", 3, ".exe")) out.push_back(n);
    for (const std::string& n : Numbered("sharedother-", 11, ".txt")) out.push_back(n);
    for (const std::string& n : Numbered("sharedp-long-", 4, "")) out.push_back(n);
    out.push_back("SHARED~1.TXT");
    out.push_back("Shared Name.txt");
    return out;
}

std::vector<std::string> Crowd() {
    // Three six-character prefixes that share five, well past ~10, where
    // the numbers shrink the prefix and DOSBox's search can land between
    // them, and two past ~100.
    std::vector<std::string> out;
    for (int i = 1; i <= 40; ++i) {
        out.push_back("crowdaa member " + std::to_string(i) + (i % 3 ? ".txt" : ".exe"));
        out.push_back("crowdbb member " + std::to_string(i) + ".txt");
        out.push_back("crowdcc-" + std::to_string(i));
    }
    for (int i = 1; i <= 105; ++i) out.push_back("hundredfold-" + std::to_string(i) + ".dat");
    return out;
}

std::vector<FolderPlan> Plans() {
    std::vector<std::string> reversed(kMixed.rbegin(), kMixed.rend());
    return {
        {"mixed", kMixed},
        {"reversed", reversed},
        {"prefixes", Prefixes()},
        {"crowd", Crowd()},
        {"mixed/Commander Keen", {"keen episode 1.exe", "KEEN1.EXE", "keen1.exe", "Keen 2.exe"}},
        {"mixed/[games]", {"game.exe"}},
        {"mixed/sub.dir", {"inner long name.txt"}},
    };
}

// One entry of a folder as the host reads it, and what DOSBox did with it.
struct Seen {
    std::string host;
    std::string name;    // the name DOSBox's rule gives it
    std::string marker;  // the file's own text; empty for a folder
    std::string dosbox;  // what TYPE gave under the predicted name
    bool typed = false;
};

struct FolderSeen {
    fs::path host;
    std::vector<std::string> readOrder;  // host names, "." and ".." included
    std::optional<std::string> dosPath;  // as DOSBox shows it
    bool listed = false;
    std::vector<std::string> dir;   // DIR /B
    std::vector<std::string> dirs;  // DIR /AD /B
    std::map<std::string, Seen> entries;
};

bool PathOpens(const std::string& dosPath) {
    std::size_t at = 1;
    while (at < dosPath.size()) {
        std::size_t end = dosPath.find('\\', at);
        if (end == std::string::npos) end = dosPath.size();
        if (DosboxOpens(dosPath.substr(at, end - at)) != DosboxOpen::kOpens) return false;
        at = end + 1;
    }
    return true;
}

class DosboxOracleTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (test::DosboxProgram().empty()) return;
        std::string pattern = (fs::temp_directory_path() / "vtldosbox-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = new fs::path(fs::canonical(pattern));
        const fs::path c = *root_ / "c";
        const fs::path d = *root_ / "d";
        fs::create_directories(d);
        int serial = 0;
        folders_ = new std::vector<FolderSeen>;
        for (const FolderPlan& plan : Plans()) {
            fs::create_directories(c / plan.path);
            for (const std::string& entry : plan.entries) {
                if (std::size_t arrow = entry.find(" -> "); arrow != std::string::npos) {
                    fs::create_symlink(entry.substr(arrow + 4),
                                       c / plan.path / entry.substr(0, arrow));
                    continue;
                }
                if (entry.back() == '/') {
                    fs::create_directories(c / plan.path / entry.substr(0, entry.size() - 1));
                    continue;
                }
                char marker[16];
                std::snprintf(marker, sizeof marker, "F%03d", ++serial);
                std::ofstream(c / plan.path / entry, std::ios::binary) << marker << "\r\n";
            }
        }
        std::vector<std::string> commands = {"C:"};
        std::vector<std::string> devices;
        int listing = 0;
        int typed = 0;
        for (const FolderPlan& plan : Plans()) {
            FolderSeen folder;
            folder.host = c / plan.path;
            folder.readOrder = ReadOrder(folder.host);
            folder.dosPath = DosboxPath(c, folder.host);
            ASSERT_TRUE(folder.dosPath) << plan.path;
            const std::vector<std::string> names = DosboxNames(folder.readOrder);
            folder.listed = PathOpens(*folder.dosPath);
            if (folder.listed) {
                ++listing;
                commands.push_back(test::BatchLine("CD " + *folder.dosPath));
                commands.push_back("DIR /B > D:\\L" + std::to_string(listing) + ".TXT");
                commands.push_back("DIR /AD /B > D:\\A" + std::to_string(listing) + ".TXT");
                commands.push_back("CD \\");
            }
            for (std::size_t i = 0; i < names.size(); ++i) {
                const std::string& host = folder.readOrder[i];
                if (host == "." || host == "..") continue;
                Seen seen;
                seen.host = host;
                seen.name = names[i];
                if (fs::is_regular_file(folder.host / host)) {
                    seen.marker = test::ReadWhole(folder.host / host).substr(0, 4);
                    const std::string full = *folder.dosPath + "\\" + names[i];
                    if (DosboxOpens(names[i]) == DosboxOpen::kDevice) {
                        devices.push_back(test::BatchLine("REN " + full + " ZZZ"));
                    } else if (ShellSafe(names[i])) {
                        seen.typed = true;
                        commands.push_back(
                            test::BatchLine("TYPE " + full + " > D:\\T" + std::to_string(++typed) + ".TXT"));
                        seen.dosbox = "T" + std::to_string(typed) + ".TXT";
                    }
                }
                folder.entries[host] = seen;
            }
            folders_->push_back(std::move(folder));
        }
        commands.insert(commands.end(), devices.begin(), devices.end());
        test::DosboxRun run = test::RunDosbox(*root_, {{'C', c}, {'D', d}}, commands, 120);
        ASSERT_EQ(run.status, 0) << run.log;

        listing = 0;
        for (FolderSeen& folder : *folders_) {
            if (folder.listed) {
                ++listing;
                folder.dir = test::DosLines(test::ReadWhole(d / ("L" + std::to_string(listing) + ".TXT")));
                folder.dirs = test::DosLines(test::ReadWhole(d / ("A" + std::to_string(listing) + ".TXT")));
                std::erase_if(folder.dirs,
                              [](const std::string& n) { return n == "." || n == ".."; });
                std::erase_if(folder.dir,
                              [](const std::string& n) { return n == "." || n == ".."; });
            }
            for (auto& [host, seen] : folder.entries) {
                if (seen.typed) seen.dosbox = test::ReadWhole(d / seen.dosbox);
            }
        }
    }

    static void TearDownTestSuite() {
        if (root_) {
            std::error_code ec;
            fs::remove_all(*root_, ec);
        }
        delete root_;
        delete folders_;
        root_ = nullptr;
        folders_ = nullptr;
    }

    void SetUp() override {
        if (test::DosboxProgram().empty()) GTEST_SKIP() << "dosbox is not installed";
        ASSERT_NE(folders_, nullptr);
    }

    static inline fs::path* root_ = nullptr;
    static inline std::vector<FolderSeen>* folders_ = nullptr;
};

// What DOSBox 0.74 listed is what the naming gives, for every entry
// (dot-files included, as DOSBox shows them), folders and files alike.
TEST_F(DosboxOracleTest, NamesAreThoseDosboxLists) {
    int listed = 0;
    for (const FolderSeen& folder : *folders_) {
        if (!folder.listed) continue;
        ++listed;
        const test::DosboxListing expected = test::ExpectedListing(folder.host, folder.readOrder);
        EXPECT_EQ(test::ListDifference(folder.dir, expected.names), "") << folder.host;
        EXPECT_EQ(test::ListDifference(folder.dirs, expected.folders), "") << folder.host;
    }
    EXPECT_EQ(listed, 6);  // all but the folder DOSBox cannot enter
}

// Under each name DOSBox reads the host file the naming says it reaches:
// its own, or, for the second holder of one name, the other one; a name
// DOSBox refuses reads nothing.
TEST_F(DosboxOracleTest, EachNameReachesThePredictedFile) {
    for (const FolderSeen& folder : *folders_) {
        const std::vector<std::string> names = DosboxNames(folder.readOrder);
        std::vector<std::string> ordered;
        std::vector<std::string> orderedHosts;
        for (std::size_t i : DosboxFolderOrder(names)) {
            ordered.push_back(names[i]);
            orderedHosts.push_back(folder.readOrder[i]);
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto at = folder.entries.find(folder.readOrder[i]);
            if (at == folder.entries.end() || !at->second.typed) continue;
            const Seen& seen = at->second;
            const bool opens =
                PathOpens(*folder.dosPath) && DosboxOpens(names[i]) == DosboxOpen::kOpens;
            std::optional<std::size_t> reached = DosboxReach(ordered, names[i]);
            if (!opens || !reached) {
                EXPECT_EQ(seen.dosbox.find(seen.marker), std::string::npos)
                    << names[i] << " in " << folder.host;
                continue;
            }
            const Seen& target = folder.entries.at(orderedHosts[*reached]);
            EXPECT_EQ(seen.dosbox, target.marker + "\r\n")
                << names[i] << " (" << seen.host << ") in " << folder.host;
        }
    }
}

// A device name opens the device, never the file: DOSBox renames none of
// them.
TEST_F(DosboxOracleTest, DeviceNamesReachNoFile) {
    int devices = 0;
    for (const FolderSeen& folder : *folders_) {
        const std::vector<std::string> names = DosboxNames(folder.readOrder);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (DosboxOpens(names[i]) != DosboxOpen::kDevice) continue;
            ++devices;
            EXPECT_TRUE(fs::exists(folder.host / folder.readOrder[i])) << folder.readOrder[i];
        }
    }
    EXPECT_EQ(devices, 2 * 7);  // con.txt nul aux.dat prn com1.txt lpt1 emmxxxx0, twice
}

// The layer under VTL_NAMES=dosbox, the one lookup every program uses: its
// directory search lists what DOSBox listed but the dot-files, each entry's
// DOS name is DOSBox's, and each name reaches the host file DOSBox read
// under it (a name DOSBox cannot open reaches the entry that holds it).
TEST_F(DosboxOracleTest, TheLayerListsAndReachesWhatDosboxDoes) {
    const fs::path c = *root_ / "c";
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        unsetenv((std::string("VTL_DRIVE_") + letter).c_str());
    }
    setenv("VTL_DRIVE_C", c.c_str(), 1);
    setenv("VTL_NAMES", "dosbox", 1);
    ASSERT_EQ(chdir(c.c_str()), 0);
    dos::testing::Reset();
    for (const FolderSeen& folder : *folders_) {
        const std::string dosFolder = "C:" + *folder.dosPath + "\\";
        std::vector<std::string> ordered;
        std::vector<std::string> orderedHosts;
        const std::vector<std::string> names = DosboxNames(folder.readOrder);
        for (std::size_t i : DosboxFolderOrder(names)) {
            ordered.push_back(names[i]);
            orderedHosts.push_back(folder.readOrder[i]);
        }
        std::vector<std::string> shown;
        for (const FindEntry& e : FindAll(dosFolder + "*.*", kAttrDirectory)) {
            if (e.name != "." && e.name != "..") shown.push_back(e.name);
        }
        std::vector<std::string> expected = folder.dir;
        for (const auto& [host, seen] : folder.entries) {
            if (host[0] == '.' || !DosboxLists(ordered, seen.name)) {
                auto at = std::find(expected.begin(), expected.end(), seen.name);
                if (at != expected.end()) expected.erase(at);
                continue;
            }
            EXPECT_EQ(DosName(folder.host, host), seen.name) << host;
            if (seen.marker.empty()) continue;
            const fs::path reached = HostPath(dosFolder + seen.name);
            if (seen.typed && seen.dosbox.size() == 6 && seen.dosbox[0] == 'F') {
                EXPECT_EQ(test::ReadWhole(reached), seen.dosbox) << seen.name << " in " << folder.host;
            } else {
                // Its own entry, or the one a name ending in a dot reaches.
                std::optional<std::size_t> target = DosboxReach(ordered, seen.name);
                EXPECT_EQ(reached, folder.host / (target ? orderedHosts[*target] : host))
                    << seen.name;
            }
        }
        if (folder.listed) {
            EXPECT_EQ(test::ListDifference(expected, shown), "") << folder.host;
        }
    }
    unsetenv("VTL_NAMES");
    dos::testing::Reset();
    ASSERT_EQ(chdir("/"), 0);
}

// The DOS path DOSBox shows for a host file, folder by folder.
TEST_F(DosboxOracleTest, PathsAreNamedFolderByFolder) {
    const fs::path c = *root_ / "c";
    EXPECT_EQ(DosboxPath(c, c), "\\");
    EXPECT_EQ(DosboxPath(c, c / "mixed" / "Commander Keen"), "\\MIXED\\COMMAN~1");
    EXPECT_EQ(DosboxPath(c, c / "mixed" / "sub.dir" / "inner long name.txt"),
              "\\MIXED\\SUB.DIR\\INNERL~1.TXT");
    EXPECT_EQ(DosboxPath(c, c / "mixed" / "missing"), std::nullopt);
    EXPECT_EQ(DosboxPath(c / "mixed", c), std::nullopt);
}

}  // namespace
}  // namespace vtl::dos
