// Random folders against the real DOSBox: each seed makes a tree of host
// names of awkward shapes (long, blanked, dotted, dot-files, tildes and
// digits, real names like generated ones, case twins, long shared
// prefixes, long extensions, small-letter 8.3 names, bytes above 127,
// characters DOS refuses, folders two levels deep), made in random order on
// tmpfs and on the disk's file system, whose directory reads give different
// orders. DOSBox lists each folder (DIR /B, DIR /AD /B) and types every
// file it lists; the suite's DOSBox naming must list the same names and
// reach, through the layer's one lookup, the file DOSBox typed.
//
// A few seeds run by default. VTL_DOSBOX_RANDOM=COUNT or COUNT:FIRST runs
// COUNT seeds from FIRST (bench/dosbox_names_random.sh runs many).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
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

constexpr int kDefaultSeeds = 8;
constexpr int kSeedsPerRun = 8;

// Draws from mt19937's own output, which every standard library gives
// alike, so that a seed makes the same tree everywhere.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : gen_(seed) {}
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : gen_() % n; }
    std::size_t Between(std::size_t low, std::size_t high) { return low + Below(high - low + 1); }
    bool Chance(unsigned percent) { return Below(100) < percent; }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[Below(v.size())];
    }
    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[Below(i)]);
    }

  private:
    std::mt19937 gen_;
};

const std::vector<std::string> kExtensions = {"txt", "exe", "doc", "com", "bat", "dat", ""};
const std::vector<std::string> kHighBytes = {
    "\xc3\xa9", "\xc3\x89", "\xc3\xbc", "\xe6\x97\xa5",  // UTF-8
    "\xe9",     "\xff",     "\x80",     "\xa0",     "\xe5", "\xbd", "\xf6"};  // not UTF-8
const std::vector<std::string> kRefused = {"+", ",", ";", "=", "[", "]", " "};
const std::vector<std::string> kSigns = {"$", "#", "@", "(", ")", "!", "%", "{", "}",
                                         "`", "~", "_", "-", "&", "'", "^", "*", "?"};
const std::vector<std::string> kDeviceLike = {"con", "nul", "aux",  "prn",    "com1",
                                              "com3", "lpt1", "lpt2", "clock$", "emmxxxx0"};

std::string Word(Dice& dice, std::size_t low, std::size_t high) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string w;
    for (std::size_t n = dice.Between(low, high); n > 0; --n) {
        w += kLetters[dice.Below(dice.Chance(80) ? 26 : kLetters.size())];
    }
    return w;
}

std::string Mixed(Dice& dice, std::string s) {
    const unsigned percent = static_cast<unsigned>(dice.Pick(std::vector<int>{0, 30, 100}));
    for (char& c : s) {
        if (c >= 'a' && c <= 'z' && dice.Chance(percent)) c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

std::string WithExtension(Dice& dice, std::string base) {
    const std::string& ext = dice.Pick(kExtensions);
    return ext.empty() ? base : base + "." + ext;
}

// One folder's plan: the names of its files and folders, and what goes in
// each folder.
struct TreePlan {
    std::vector<std::string> files;
    std::vector<std::pair<std::string, TreePlan>> folders;
    // Symbolic links: name, target (a file or folder beside it, or nothing).
    std::vector<std::pair<std::string, std::string>> links;
};

class NameMaker {
  public:
    explicit NameMaker(Dice& dice) : dice_(dice) {
        for (int i = 0; i < 3; ++i) stems_.push_back(Word(dice_, 5, 7));
        // Two stems sharing five characters.
        stems_.push_back(stems_[0].substr(0, 5) + Word(dice_, 1, 2));
    }

    std::string Make(const std::vector<std::string>& sofar) {
        switch (dice_.Below(17)) {
            case 0:  // long
                return Mixed(dice_, WithExtension(dice_, Word(dice_, 9, 20)));
            case 1: {  // with blanks, leading or trailing ones too
                std::string s = Word(dice_, 1, 6) + " " + Word(dice_, 1, 8);
                if (dice_.Chance(20)) s = " " + s;
                if (dice_.Chance(20)) s += " ";
                if (dice_.Chance(60)) s += "." + dice_.Pick(kExtensions);
                if (dice_.Chance(15)) s += " ";
                return Mixed(dice_, s);
            }
            case 2: {  // several dots
                std::string s = Word(dice_, 1, 6);
                for (std::size_t n = dice_.Between(2, 3); n > 0; --n) s += "." + Word(dice_, 1, 4);
                return Mixed(dice_, s);
            }
            case 3: {  // leading or trailing dots
                const std::vector<std::string> shapes = {".", "..", "...", "x."};
                std::string s = Word(dice_, 1, 10);
                switch (dice_.Below(5)) {
                    case 0: return "." + s;
                    case 1: return ".." + s;
                    case 2: return s + ".";
                    case 3: return s + "..";
                    default: return dice_.Pick(shapes) + WithExtension(dice_, s);
                }
            }
            case 4:  // dot-files
                return "." + Mixed(dice_, WithExtension(dice_, Word(dice_, 1, 9)));
            case 5: {  // tildes and digits
                std::string s = Word(dice_, 0, 6) + "~" + std::to_string(dice_.Between(0, 120));
                if (dice_.Chance(30)) s += Word(dice_, 1, 3);
                return Mixed(dice_, WithExtension(dice_, s));
            }
            case 6: {  // a real name like a generated one
                std::string stem = dice_.Pick(stems_);
                const std::size_t n = dice_.Chance(75) ? dice_.Between(1, 12) : dice_.Between(95, 105);
                const std::string number = "~" + std::to_string(n);
                stem.resize(std::min(stem.size(), 8 - number.size()));
                return Mixed(dice_, WithExtension(dice_, stem + number));
            }
            case 7: {  // a case twin of a name before
                if (sofar.empty()) return Word(dice_, 1, 8);
                std::string s = sofar[dice_.Below(sofar.size())];
                for (char& c : s) {
                    if (dice_.Chance(50) && std::isalpha(static_cast<unsigned char>(c)))
                        c = static_cast<char>(c ^ 0x20);
                }
                return s;
            }
            case 8:
            case 9: {  // a shared prefix, across extensions
                std::string s = dice_.Pick(stems_);
                if (dice_.Chance(50)) s += dice_.Chance(50) ? " " : "-";
                s += Word(dice_, 0, 8);
                return Mixed(dice_, WithExtension(dice_, s));
            }
            case 10:  // an extension longer than three
                return Mixed(dice_, Word(dice_, 1, 8) + "." + Word(dice_, 4, 6));
            case 11:  // 8.3 in small letters
                return WithExtension(dice_, Word(dice_, 1, 8));
            case 12: {  // bytes above 127
                std::string s = Word(dice_, 0, 7);
                s.insert(dice_.Below(s.size() + 1), dice_.Pick(kHighBytes));
                if (dice_.Chance(30)) s += dice_.Pick(kHighBytes);
                return Mixed(dice_, WithExtension(dice_, s));
            }
            case 13: {  // characters DOS refuses
                std::string s = Word(dice_, 1, 6);
                s.insert(dice_.Below(s.size() + 1), dice_.Pick(kRefused));
                return Mixed(dice_, WithExtension(dice_, s));
            }
            case 14: {  // signs DOS takes
                std::string s = Word(dice_, 0, 6);
                s.insert(dice_.Below(s.size() + 1), dice_.Pick(kSigns));
                return Mixed(dice_, WithExtension(dice_, s));
            }
            case 16: {  // blanks alone, tildes alone, bytes a shell or DOS path breaks on
                static const std::vector<std::string> kOdd = {
                    " ",  "  ",    "   .txt", ". .",  "~",    "~1",   "~~.~", "a\tb",  "q\"x",
                    "<a>", "a|b", "a:b",     "a\\b", "\x01x", "$~1", "a b c d e.f g"};
                if (dice_.Chance(15)) return Word(dice_, 200, 255);
                return dice_.Pick(kOdd);
            }
            default: {  // device names
                std::string s = dice_.Pick(kDeviceLike);
                if (dice_.Chance(50)) s += "." + Word(dice_, 1, 3);
                return Mixed(dice_, s);
            }
        }
    }

    // `count` names sharing one prefix, made alike; or, half the time,
    // sharing one of two prefixes that share five characters.
    std::vector<std::string> Crowd(std::size_t count) {
        std::vector<std::string> out;
        const bool two = dice_.Chance(50);
        const std::string gap = dice_.Chance(50) ? " " : "";
        for (std::size_t i = 1; i <= count; ++i) {
            const std::string& stem = two && dice_.Chance(50) ? stems_[3] : stems_[0];
            out.push_back(Mixed(dice_, WithExtension(dice_, stem + gap + std::to_string(i))));
        }
        return out;
    }

    Dice& dice() { return dice_; }

  private:
    Dice& dice_;
    std::vector<std::string> stems_;
};

// Adds `name` when no entry of the folder holds it yet; Linux names are
// byte strings, so only exact twins clash.
void AddUnique(std::vector<std::string>& names, std::set<std::string>& taken,
               const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return;
    if (taken.insert(name).second) names.push_back(name);
}

TreePlan MakePlan(NameMaker& maker, int depth) {
    Dice& dice = maker.dice();
    TreePlan plan;
    std::set<std::string> taken;
    const std::size_t count = depth == 0 ? dice.Between(20, 45) : dice.Between(3, 10);
    for (std::size_t i = 0; i < count; ++i) AddUnique(plan.files, taken, maker.Make(plan.files));
    if (depth == 0) {
        const std::size_t crowd = dice.Pick(std::vector<std::size_t>{0, 12, 30, 105, 0, 12, 30, 260});
        for (const std::string& n : maker.Crowd(crowd)) AddUnique(plan.files, taken, n);
    }
    const std::size_t folders = depth == 0 ? dice.Between(1, 3) : (depth == 1 ? dice.Below(2) : 0);
    for (std::size_t i = 0; i < folders; ++i) {
        std::string name = dice.Chance(60) ? Mixed(dice, Word(dice, 9, 16) + " " + Word(dice, 1, 5))
                                           : maker.Make(plan.files);
        if (name.empty() || name[0] == '.' || !taken.insert(name).second) continue;
        plan.folders.emplace_back(name, MakePlan(maker, depth + 1));
    }
    for (std::size_t n = dice.Chance(40) ? dice.Between(1, 3) : 0; n > 0; --n) {
        std::string name = maker.Make(plan.files);
        if (name.empty() || name == "." || name == ".." || !taken.insert(name).second) continue;
        std::string target = "missing " + Word(dice, 1, 8);
        if (dice.Chance(30) && !plan.folders.empty()) {
            target = dice.Pick(plan.folders).first;
        } else if (dice.Chance(50) && !plan.files.empty()) {
            target = dice.Pick(plan.files);
        }
        plan.links.emplace_back(name, target);
    }
    return plan;
}

// Makes the plan below `folder` in a random order of its entries, each
// file holding a marker of its own.
void MakeTree(const fs::path& folder, const TreePlan& plan, Dice& dice, const std::string& tag,
              int& serial) {
    fs::create_directories(folder);
    std::vector<std::size_t> order(plan.files.size() + plan.folders.size() + plan.links.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    dice.Shuffle(order);
    for (std::size_t i : order) {
        if (i < plan.files.size()) {
            std::ofstream(folder / plan.files[i], std::ios::binary)
                << "<" << tag << "#" << ++serial << ">\r\n";
        } else if (i < plan.files.size() + plan.folders.size()) {
            const auto& [name, inner] = plan.folders[i - plan.files.size()];
            MakeTree(folder / name, inner, dice, tag, serial);
        } else {
            const auto& [name, target] = plan.links[i - plan.files.size() - plan.folders.size()];
            fs::create_symlink(target, folder / name);
        }
    }
}

// One folder under test and what DOSBox made of it.
struct Folder {
    char drive;
    fs::path host;
    std::vector<std::string> readOrder;
    std::string dosPath;  // "\R1\SUB~1"
    bool enterable = false;
    std::vector<std::string> dir;
    std::vector<std::string> dirs;
    std::vector<std::string> byPath;  // DIR /B of its path from the root
    bool listedByPath = false;
    std::vector<std::pair<std::string, std::string>> typed;  // DOS name, output file
};

struct Drive {
    char letter;
    fs::path root;
};

// Whether DOSBox can enter folder `host` of a folder read in `readOrder`
// by its name: the name opens, and reaches that folder, not another holder
// of the name.
bool Enterable(const std::vector<std::string>& readOrder, const std::string& host) {
    const std::vector<std::string> given = DosboxNames(readOrder);
    std::vector<std::string> ordered;
    std::vector<std::string> orderedHosts;
    for (std::size_t i : DosboxFolderOrder(given)) {
        ordered.push_back(given[i]);
        orderedHosts.push_back(readOrder[i]);
    }
    const std::size_t at = static_cast<std::size_t>(
        std::find(readOrder.begin(), readOrder.end(), host) - readOrder.begin());
    if (DosboxOpens(given[at]) != DosboxOpen::kOpens || given[at].back() == '.') return false;
    std::optional<std::size_t> reached = DosboxReach(ordered, given[at]);
    return reached && orderedHosts[*reached] == host;
}

// `folder` and the folders below it; DOSBox can enter one when it can
// enter every folder on its path.
void CollectFolders(char drive, const fs::path& root, const fs::path& folder, bool enterable,
                    std::vector<Folder>& out) {
    Folder f;
    f.drive = drive;
    f.host = folder;
    f.readOrder = ReadOrder(folder);
    f.dosPath = DosboxPath(root, folder).value_or("");
    f.enterable = enterable && !f.dosPath.empty();
    out.push_back(f);
    const std::vector<std::string> readOrder = f.readOrder;
    for (const std::string& n : readOrder) {
        if (n != "." && n != ".." && fs::is_directory(folder / n))
            CollectFolders(drive, root, folder / n, f.enterable && Enterable(readOrder, n), out);
    }
}

std::string DosFolder(const Folder& f) { return std::string(1, f.drive) + ":" + f.dosPath; }

std::string InFolder(const Folder& f, const std::string& name) {
    return DosFolder(f) + (f.dosPath == "\\" ? "" : "\\") + name;
}

// Runs DOSBox over seeds [first, first + count) and checks every folder.
void CheckSeeds(int first, int count) {
    std::string pattern = (fs::temp_directory_path() / "vtlrandom-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path disk = fs::canonical(pattern);
    std::vector<Drive> drives = {{'E', disk / "e"}};
    fs::path shm;
    std::string shmPattern = "/dev/shm/vtlrandom-XXXXXX";
    if (access("/dev/shm", W_OK) == 0 && mkdtemp(shmPattern.data()) != nullptr) {
        shm = shmPattern;
        drives.insert(drives.begin(), Drive{'C', shm / "c"});
    }
    const fs::path out = disk / "d";
    fs::create_directories(out);

    std::vector<Folder> folders;
    for (int seed = first; seed < first + count; ++seed) {
        Dice dice(static_cast<std::uint32_t>(seed));
        NameMaker maker(dice);
        const TreePlan plan = MakePlan(maker, 0);
        for (const Drive& d : drives) {
            int serial = 0;
            Dice order(static_cast<std::uint32_t>(seed) * 7919u + static_cast<unsigned>(d.letter));
            MakeTree(d.root / ("r" + std::to_string(seed)), plan, order,
                     std::string(1, d.letter) + std::to_string(seed), serial);
        }
    }
    for (const Drive& d : drives) {
        for (const std::string& n : ReadOrder(d.root)) {
            if (n != "." && n != "..") CollectFolders(d.letter, d.root, d.root / n, true, folders);
        }
    }
    std::vector<test::DosboxMount> mounts = {{'D', out}};
    for (const Drive& d : drives) mounts.push_back({d.letter, d.root});
    const int timeout = 60 + 20 * count;

    // First DOSBox lists, then it types every file it listed.
    std::vector<std::string> commands;
    for (std::size_t k = 0; k < folders.size(); ++k) {
        const Folder& f = folders[k];
        if (!f.enterable) continue;
        commands.push_back(std::string(1, f.drive) + ":");
        commands.push_back(test::BatchLine("CD " + f.dosPath));
        commands.push_back("DIR /B > D:\\L" + std::to_string(k) + ".TXT");
        commands.push_back("DIR /AD /B > D:\\A" + std::to_string(k) + ".TXT");
        // A subfolder named from the root as well, when its path holds no
        // wildcard.
        if (f.dosPath.size() > 1 && f.dosPath.find_first_of("*?") == std::string::npos) {
            commands.push_back("CD \\");
            commands.push_back(
                test::BatchLine("DIR /B " + f.dosPath + " > D:\\P" + std::to_string(k) + ".TXT"));
        }
    }
    const fs::path scratch = disk / "scratch";
    test::DosboxRun run = test::RunDosbox(scratch, mounts, commands, timeout);
    ASSERT_EQ(run.status, 0) << run.log;

    commands.clear();
    int typed = 0;
    for (std::size_t k = 0; k < folders.size(); ++k) {
        Folder& f = folders[k];
        if (!f.enterable) continue;
        auto strip = [](std::vector<std::string> v) {
            std::erase_if(v, [](const std::string& n) { return n == "." || n == ".."; });
            return v;
        };
        f.dir = strip(test::DosLines(test::ReadWhole(out / ("L" + std::to_string(k) + ".TXT"))));
        f.dirs = strip(test::DosLines(test::ReadWhole(out / ("A" + std::to_string(k) + ".TXT"))));
        if (fs::exists(out / ("P" + std::to_string(k) + ".TXT"))) {
            f.byPath = strip(test::DosLines(test::ReadWhole(out / ("P" + std::to_string(k) + ".TXT"))));
            f.listedByPath = true;
        }
        for (const std::string& name : f.dir) {
            if (std::find(f.dirs.begin(), f.dirs.end(), name) != f.dirs.end()) continue;
            if (!ShellSafe(name) || DosboxOpens(name) == DosboxOpen::kDevice) continue;
            const std::string file = "T" + std::to_string(++typed) + ".TXT";
            commands.push_back(test::BatchLine("TYPE " + InFolder(f, name) + " > D:\\" + file));
            f.typed.emplace_back(name, file);
        }
    }
    run = test::RunDosbox(scratch, mounts, commands, timeout);
    ASSERT_EQ(run.status, 0) << run.log;

    // The names DOSBox's rule gives, and what the layer lists and reaches.
    for (const Drive& d : drives) setenv((std::string("VTL_DRIVE_") + d.letter).c_str(), d.root.c_str(), 1);
    setenv("VTL_NAMES", "dosbox", 1);
    ASSERT_EQ(chdir(drives.front().root.c_str()), 0);
    testing::Reset();
    int names = 0;
    for (const Folder& f : folders) {
        const std::string where = DosFolder(f) + " (" + f.host.string() + ", read as " +
                                  test::ShownNames(f.readOrder) + ")";
        ASSERT_FALSE(f.dosPath.empty()) << where;
        if (!f.enterable) continue;
        const test::DosboxListing expected = test::ExpectedListing(f.host, f.readOrder);
        const std::vector<std::string> given = DosboxNames(f.readOrder);
        for (std::size_t i = 0; i < given.size(); ++i) {
            if (f.readOrder[i][0] == '.') continue;
            EXPECT_EQ(DosName(f.host, f.readOrder[i]), given[i])
                << "the layer's name of " << test::ShownName(f.readOrder[i]) << " in " << where;
        }
        names += static_cast<int>(expected.names.size());
        EXPECT_EQ(test::ListDifference(f.dir, expected.names), "") << "DIR /B of " << where;
        EXPECT_EQ(test::ListDifference(f.dirs, expected.folders), "") << "DIR /AD /B of " << where;
        if (f.listedByPath) {
            EXPECT_EQ(test::ListDifference(f.byPath, expected.names), "")
                << "DIR /B " << f.dosPath << " of " << where;
        }

        std::vector<std::string> found;
        for (const FindEntry& e : FindAll(InFolder(f, "*.*"), kAttrDirectory)) {
            if (e.name != "." && e.name != "..") found.push_back(e.name);
        }
        EXPECT_EQ(test::ListDifference(found, expected.suite), "") << "the layer's search of " << where;

        for (const auto& [name, file] : f.typed) {
            const std::string shown = test::ReadWhole(out / file);
            if (DosboxOpens(name) != DosboxOpen::kOpens) {
                EXPECT_EQ(shown.find("<" + std::string(1, f.drive)), std::string::npos)
                    << "DOSBox typed a file under " << test::ShownName(name) << ", a name it cannot open, in "
                    << where << ": " << shown;
                continue;
            }
            std::string reached;
            try {
                reached = test::ReadWhole(HostPath(InFolder(f, name)));
            } catch (...) {
                reached = "(the layer refused the name)";
            }
            EXPECT_EQ(shown, reached) << "TYPE " << test::ShownName(name) << " in " << where;
        }
    }
    unsetenv("VTL_NAMES");
    for (const Drive& d : drives) unsetenv((std::string("VTL_DRIVE_") + d.letter).c_str());
    testing::Reset();
    ASSERT_EQ(chdir("/"), 0);
    std::printf("seeds %d..%d: %zu folders, %d names, %d typed\n", first, first + count - 1,
                folders.size(), names, typed);

    std::error_code ec;
    if (!::testing::Test::HasFailure()) fs::remove_all(disk, ec);
    if (!shm.empty() && !::testing::Test::HasFailure()) fs::remove_all(shm, ec);
    if (::testing::Test::HasFailure())
        std::printf("the trees stay for a look: %s %s\n", disk.c_str(), shm.c_str());
}

TEST(DosboxRandomTest, RandomFoldersListAndReachAsInDosbox) {
    if (test::DosboxProgram().empty()) GTEST_SKIP() << "dosbox is not installed";
    int count = kDefaultSeeds;
    int first = 1;
    if (const char* wanted = std::getenv("VTL_DOSBOX_RANDOM")) {
        std::sscanf(wanted, "%d:%d", &count, &first);
    }
    for (int seed = first; seed < first + count; seed += kSeedsPerRun) {
        CheckSeeds(seed, std::min(kSeedsPerRun, first + count - seed));
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace vtl::dos
