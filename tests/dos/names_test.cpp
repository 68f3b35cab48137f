/*
 * Pins down how host names become 8.3 DOS names and lead back to their files, and how paths,
 * drives and current directories resolve on top of that. Many files hold their own host name as
 * content, so reading one through a DOS name proves which file was reached. Counters of directory
 * reads and of kept bytes check that listings are reused without going stale or piling up. Drive
 * map, naming rule and current directories are state taken from the environment and the working
 * directory, so tests that change those call testing::Reset before they look.
 */
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/base/exit_status.h"
#include "common/dos/command.h"
#include "common/dos/drives.h"
#include "common/dos/files.h"
#include "common/dos/find.h"
#include "common/dos/naming_rule.h"
#include "common/dos/short_names.h"
#include "common/dos/testing.h"
#include "tests/dos/drive_fixture.h"

namespace vtl::dos {
namespace {

using NamesTest = DriveTest;

// Host name -> the DOS name it shows under, all in one directory. The
// aliases are spelt out: stored in menu records, they must never change from
// one version of the suite to the next.
const std::map<std::string, std::string> kShownAs = {
    {"PROG.EXE", "PROG.EXE"},
    {"readme.txt", "README.TXT"},  // of case twins, small letters before mixed case
    {"Readme.TXT", "RE574X~1.TXT"},
    {"noext", "NOEXT"},
    {"longfilename.txt", "LO38OA~1.TXT"},
    {"longfilename2.txt", "LOCPFG~1.TXT"},
    {"two.dots.txt", "TW6FKZ~1.TXT"},
    {"has blank.doc", "HAYLND~1.DOC"},
    {"page.html", "PA7M36~1.HTM"},
    {"name.", "NAWF1X~1"},
    {"caf\xc3\xa9.dat", "CAF\x90.DAT"},              // DOS's capital of e acute
    {"\xe6\x97\xa5\xe6\x9c\xac.txt", "W2A7~1.TXT"},  // no CP437 characters at all
    {"bad\xff.txt", "BADMAI~1.TXT"},                 // no valid UTF-8
    {"A~1.TXT", "A~1.TXT"},                          // a real name that looks like an alias
    {"a-long-one.txt", "A-5YJZ~1.TXT"},
    {"a+b.txt", "ABJ0ZB~1.TXT"},
    {"zeta tool.exe", "ZECZRB~1.EXE"},
    {"line\nend", "LI2XC6~1"},
    {"con", "COECEP~1"},  // DOS devices are no file names
    {"NUL.txt", "NUHXXN~1.TXT"},
    {"com1.exe", "COBS4I~1.EXE"},
    {"lpt3", "LPKOHF~1"},
    {"aux.c", "AU683O~1.C"},
    {"Prn.Doc", "PRPWI6~1.DOC"},
    {"clock$", "CLY8VX~1"},
    {"CLOCK$.SYS", "CLYZGO~1.SYS"},
    {"COM5", "COM5"},
    {"CONSOLE", "CONSOLE"},
    {std::string(255, 'x'), "XX4AYR~1"},
};

TEST_F(NamesTest, HostNamesShowAsShortNamesAndResolveBack) {
    // The content is the host name, which the read below compares.
    for (const auto& [host, dos] : kShownAs) Write(C() / host, host);
    Write(C() / ".hidden", "x");

    std::vector<std::string> shown;
    for (const FindEntry& e : FindAll("*.*", 0)) shown.push_back(e.name);
    std::vector<std::string> expected;
    for (const auto& [host, dos] : kShownAs) expected.push_back(dos);
    // The map is ordered by host name, while the search sorts by DOS name.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);

    for (const auto& [host, dos] : kShownAs) {
        // The way there and back: the host name gives the alias, the alias gives the host path,
        // and the read shows that opening agrees with both.
        EXPECT_EQ(DosName(C(), host), dos) << host;
        EXPECT_EQ(HostPath(dos), C() / host) << dos;
        EXPECT_EQ(ReadWholeFile(dos), host) << dos;
    }
    // A device name names no file.
    for (const char* device : {"CON", "nul.txt", "COM1.EXE", "LPT3", "AUX.C", "PRN", "CLOCK$"}) {
        // The host holds files such as con and com1.exe, so the refusal rests on the name and not
        // on a missing file. It holds with an extension and in small letters too. Those files are
        // reached through their aliases, con as COECEP~1.
        EXPECT_EQ(CodeOf([&] { HostPath(device); }), err::kBadFileName) << device;
    }
}

TEST_F(NamesTest, DosCapitalsOfCodePage437) {
    // The host spelling is UTF-8 and the DOS spelling code page 437, so e acute is the two bytes
    // C3h A9h on one side and the single byte 90h, its capital, on the other.
    struct Case {
        const char* host;
        const char* dos;
    } cases[] = {
        {"caf\xc3\xa9.txt", "CAF\x90.TXT"},  // e acute 82h -> 90h
        {"\xc3\xa4pfel.exe",
         "\x8e"
         "PFEL.EXE"},                      // a umlaut 84h -> 8Eh
        {"k\xc3\xb6r.dat", "K\x99R.DAT"},  // o umlaut 94h -> 99h
        {"m\xc3\xbc.dat", "M\x9a.DAT"},    // u umlaut 81h -> 9Ah
        {"\xc3\xa5r.dat", "\x8fR.DAT"},    // a ring 86h -> 8Fh
        {"\xc3\xa6.dat", "\x92.DAT"},      // ae 91h -> 92h
        {"ma\xc3\xb1"
         "ana",
         "MA\xa5"
         "ANA"},                             // n tilde A4h -> A5h
        {"gar\xc3\xa7on", "GAR\x80ON"},      // c cedilla 87h -> 80h
        {"d\xc3\xa0.txt", "D\x85.TXT"},      // a grave has no capital: it stays 85h
        {"\xc3\x89T\xc3\x89", "\x90T\x90"},  // capitals already
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        Write(C() / c.host, c.host);
        EXPECT_EQ(DosName(C(), c.host), c.dos);
        EXPECT_EQ(ReadWholeFile(c.dos), c.host);
    }
    // The suite creates a new file under the capitals.
    AppendLine("NEU\x84.TXT", "x");
    // In code page 437 84h is the small a umlaut. Its capital is 8Eh there and C3h 84h in UTF-8,
    // so the 84h on both sides is chance.
    EXPECT_EQ(Read(C() / "NEU\xc3\x84.TXT"), "x\r\n");
}

TEST_F(NamesTest, AnAliasStaysPutWhateverElseComesAndGoes) {
    Write(C() / "averylongname2.exe", "2");
    Write(C() / "zeta tool.exe", "z");
    fs::create_directory(C() / "a long folder");
    // Folders get their aliases by the same rule and must keep them just as well.
    auto aliases = [&] {
        std::map<std::string, std::string> out;
        // Works the aliases out from the directory as it is at the time of the call.
        for (const char* host : {"averylongname2.exe", "zeta tool.exe", "a long folder"}) {
            out[host] = DosName(C(), host);
        }
        return out;
    };
    const auto before = aliases();
    // Spelt out as well, so that a change of the rule itself is noticed and not just a change
    // between two calls.
    EXPECT_EQ(before.at("averylongname2.exe"), "AVOPZK~1.EXE");

    // Hundreds of similar names come, some go, some are renamed.
    for (int i = 0; i < 500; ++i) Write(C() / ("averylongname" + std::to_string(i) + ".exe"), "");
    Write(C() / "averylongnamd.exe", "d");
    // An alias numbered by what else is in the folder would have moved by now.
    EXPECT_EQ(aliases(), before);
    // Multiples of 3 go, so averylongname2.exe stays and averylongname7.exe is still there for the
    // rename.
    for (int i = 0; i < 500; i += 3)
        fs::remove(C() / ("averylongname" + std::to_string(i) + ".exe"));
    fs::rename(C() / "averylongname7.exe", C() / "averylongname7 renamed.exe");
    EXPECT_EQ(aliases(), before);
    for (const auto& [host, dos] : before) EXPECT_EQ(HostPath(dos), C() / host) << dos;
}

TEST_F(NamesTest, TwoNamesOfOneAliasAreNumberedInHostOrder) {
    // These two host names give the same alias.
    const std::string first = "report 1170.txt";
    // Host order goes by bytes, not by number: "1" sorts before "4", so report 1170.txt comes
    // before report 472.txt.
    const std::string second = "report 472.txt";
    struct Case {
        std::vector<std::string> hosts;  // in the order they are created
        std::map<std::string, std::string> shownAs;
    } cases[] = {
        {{second, first}, {{first, "REROSY~1.TXT"}, {second, "REROSY~2.TXT"}}},
        {{first, second}, {{first, "REROSY~1.TXT"}, {second, "REROSY~2.TXT"}}},
        {{second}, {{second, "REROSY~1.TXT"}}},
        // A host name that is that alias keeps it; the others step past it.
        {{"REROSY~1.TXT", second}, {{"REROSY~1.TXT", "REROSY~1.TXT"}, {second, "REROSY~2.TXT"}}},
        {{second, "REROSY~2.TXT", first},
         {{first, "REROSY~1.TXT"}, {"REROSY~2.TXT", "REROSY~2.TXT"}, {second, "REROSY~3.TXT"}}},
    };
    for (const auto& c : cases) {
        fs::path dir = C() / "case";
        // Every case starts with an empty folder; Write makes it again.
        fs::remove_all(dir);
        // The first two cases create the same pair in opposite orders and expect the same numbers,
        // so neither age nor the order of the directory's entries may decide.
        for (const auto& host : c.hosts) Write(dir / host, host);
        // In the last case report 1170.txt takes ~1, ~2 belongs to a host file of that very name,
        // and report 472.txt goes on to ~3.
        for (const auto& [host, dos] : c.shownAs) {
            EXPECT_EQ(DosName(dir, host), dos) << host;
            EXPECT_EQ(ReadWholeFile("CASE\\" + dos), host) << dos;
        }
        // No file is dropped or listed twice because of the shared alias.
        EXPECT_EQ(FindAll("CASE\\*.*", 0).size(), c.hosts.size());
    }
}

TEST_F(NamesTest, OfCaseTwinsTheCapitalsKeepTheNameThenTheSmallLetters) {
    struct Case {
        std::vector<std::string> twins;
        std::string keeper;  // the one that shows as README.TXT
    } cases[] = {
        {{"readme.txt", "README.TXT", "ReadMe.txt"}, "README.TXT"},
        {{"ReadMe.txt", "readme.txt"}, "readme.txt"},
        {{"readMe.txt", "ReadMe.txt"}, "ReadMe.txt"},  // neither: the first byte by byte
        {{"rEADME.TXT"}, "rEADME.TXT"},
    };
    // The order of choice is all capitals, all small letters, then the lowest bytes: between
    // readMe.txt and ReadMe.txt the capital R (52h) comes before r (72h). A lone name keeps
    // README.TXT however it is written.
    for (const auto& c : cases) {
        fs::path dir = C() / "twins";
        fs::remove_all(dir);
        for (const auto& t : c.twins) Write(dir / t, t);
        SCOPED_TRACE(c.keeper);
        EXPECT_EQ(ReadWholeFile("TWINS\\README.TXT"), c.keeper);
        std::set<std::string> names;
        for (const auto& t : c.twins) {
            std::string dos = DosName(dir, t);
            // Checks both sides: the keeper shows under the plain name and no other twin does.
            EXPECT_EQ(dos == "README.TXT", t == c.keeper) << t;
            EXPECT_EQ(ReadWholeFile("TWINS\\" + dos), t);
            names.insert(dos);
        }
        // A set drops duplicates, so equal sizes mean that the twins all have different DOS names.
        EXPECT_EQ(names.size(), c.twins.size());
    }
}

TEST_F(NamesTest, ANameThatIsThereAsWrittenOrInSmallLettersReadsNoDirectory) {
    for (int i = 0; i < 300; ++i) Write(C() / ("other file " + std::to_string(i)), "");
    Write(C() / "MAINMENU.DAT", "m");
    Write(C() / "data.txt", "d");
    Write(C() / "Mixed.Txt", "x");
    fs::create_directory(C() / "sub");
    Write(C() / "sub" / "inner.dat", "i");
    // Counts the directory reads of one lookup as a difference, since the counter also holds what
    // went before.
    auto readsFor = [](const char* name) {
        std::uint64_t before = testing::DirectoryReads();
        ReadWholeFile(name);
        return testing::DirectoryReads() - before;
    };
    EXPECT_EQ(readsFor("MAINMENU.DAT"), 0u);
    EXPECT_EQ(readsFor("DATA.TXT"), 0u);
    // Each part of the path is found by the small letters alone, the folder as well as the file.
    EXPECT_EQ(readsFor("C:\\SUB\\INNER.DAT"), 0u);
    // Neither MIXED.TXT nor mixed.txt is on the host, so the directory has to be read to find
    // Mixed.Txt.
    EXPECT_EQ(readsFor("MIXED.TXT"), 1u);
    EXPECT_EQ(ReadWholeFile("MIXED.TXT"), "x");
}

TEST_F(NamesTest, AListingIsKeptOnlyWhileTheDirectoryCannotHaveChanged) {
    Write(C() / "long name one.txt", "1");
    Write(C() / "Mixed.Txt", "x");
    // Asked for before the counting starts, so that this read is not counted.
    const std::string alias = DosName(C(), "long name one.txt");
    auto reads = [] { return testing::DirectoryReads(); };

    // Just changed: read again every time.
    std::uint64_t start = reads();
    EXPECT_EQ(ReadWholeFile(alias), "1");
    EXPECT_EQ(ReadWholeFile(alias), "1");
    EXPECT_EQ(reads() - start, 2u);

    // Settled: read once, then kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    start = reads();
    EXPECT_EQ(ReadWholeFile(alias), "1");
    // Another name in the same folder is answered from the listing the alias lookup has just read.
    EXPECT_EQ(ReadWholeFile("MIXED.TXT"), "x");
    EXPECT_EQ(reads() - start, 1u);

    // Any change is seen at once, however soon it comes.
    fs::rename(C() / "Mixed.Txt", C() / "other.txt");
    Write(C() / "mIXED.TXT", "y");
    EXPECT_EQ(ReadWholeFile("MIXED.TXT"), "y");
    fs::remove(C() / "long name one.txt");
    // With its file gone the alias is just a free, valid name. The open creates a file called by
    // the alias itself on the host, as the list below shows.
    EXPECT_EQ(CodeOf([&] { RecordFile(alias, 1).Records(); }), 0);  // created anew
    EXPECT_EQ(HostNames(C()), (std::vector<std::string>{alias, "mIXED.TXT", "other.txt"}));
}

TEST_F(NamesTest, AFolderIsReadInTheHostsOrderWithItsHiddenEntriesWhenAsked) {
    // Enough names that the read takes several records' buffers and the
    // listing leaves the heap for pages of its own.
    for (int i = 0; i < 3000; ++i) Write(C() / ("a rather long name " + std::to_string(i)), "");
    Write(C() / ".hidden", "");
    fs::create_directory(C() / "SUB");
    // The reference is what plain readdir gives, with a flag for names starting with a dot, so "."
    // and ".." count as hidden too.
    std::vector<std::pair<std::string, bool>> readdirOrder;
    DIR* dir = opendir(C().c_str());
    while (dirent* e = readdir(dir)) readdirOrder.emplace_back(e->d_name, e->d_name[0] == '.');
    closedir(dir);

    // The directory is not changed between readdir and these reads, so the orders can be compared.
    for (bool keepHidden : {true, false}) {
        const detail::Listing read = detail::ReadListing(C(), keepHidden);
        std::vector<std::pair<std::string, bool>> got;
        for (const detail::Listing::Entry& e : read) {
            const std::string name(read.Host(e));
            got.emplace_back(name, e.hidden);
            const bool directory = name == "SUB" || name == "." || name == "..";
            // The listing carries the entry's type as well, so a caller can tell folders from
            // files without looking at each one.
            EXPECT_EQ(e.type, directory ? DT_DIR : DT_REG) << name;
        }
        std::vector<std::pair<std::string, bool>> expected;
        for (const auto& entry : readdirOrder) {
            // Without the hidden entries the rest must still be in the same order.
            if (keepHidden || !entry.second) expected.push_back(entry);
        }
        EXPECT_EQ(got, expected) << keepHidden;
    }
    // A missing folder throws, so it cannot be taken for an empty one.
    EXPECT_EQ(CodeOf([&] { detail::ReadListing(C() / "none", true); }), err::kPathNotFound);
}

// A search for files of some extensions names only the entries it needs:
// each shows as in the listing of the whole folder, in the same order.
TEST_F(NamesTest, TheEntriesASearchForSomeExtensionsNeedsShowAsInTheWholeFolder) {
    // Eleven host names of one alias: ~10 and ~11 cut the stem.
    for (const char* n : {"17500", "146975", "372773", "523193", "565505", "814395", "948957",
                          "1329614", "2373553", "2662357", "2982919"})
        Write(C() / ("ab name " + std::string(n) + ".exe"), "");
    // A host name that looks like an alias of the files above takes ~3 away from them.
    Write(C() / "AB6IPU~3.EXE", "");               // a real name the others step past
    Write(C() / "report 1170.txt", "");            // REROSY~1.TXT, and so
    // Files and folders share one numbering, so a search that skipped the .txt file would name
    // this folder ~1.
    fs::create_directory(C() / "report 472.txt");  // the folder is REROSY~2.TXT
    for (const char* n : {"readme.exe", "README.EXE", "ReadMe.exe", "a.e x e", "file.\xc3\xabxe",
                          "noext", "NOEXT2", "x.exe.jpg", "y.jpg.exe", "GAME.BAS"})
        Write(C() / n, "");
    for (int i = 0; i < 100; ++i) Write(C() / ("a photo " + std::to_string(i) + ".jpg"), "");
    fs::create_directory(C() / "SUB");

    // One entry as the test compares it: host name, DOS name and whether it is a folder.
    struct Named {
        std::string host, dos;
        bool folder;
        // The part after the dot of the DOS name, empty when there is none. The DOS name decides,
        // not the host's: page.html counts as HTM.
        std::string Extension() const {
            const std::size_t dot = dos.find('.');
            return dot == std::string::npos ? "" : dos.substr(dot + 1);
        }
        // Compares host name, DOS name and kind, so a wrong alias number fails even when the right
        // files are picked.
        bool operator==(const Named&) const = default;
    };
    // A null pointer asks for the whole folder, a list for the entries those extensions need.
    auto list = [&](const std::vector<std::string>* extensions) {
        const int fd = open(C().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        detail::Listing listing = extensions
                                      ? detail::ListDosNames(fd, detail::ExtensionKeys(*extensions))
                                      : detail::ListDosNames(fd);
        // The listing is read after the descriptor is closed, so it has to hold its names itself.
        close(fd);
        std::vector<Named> named;
        for (const detail::Listing::Entry& e : listing)
            named.push_back({std::string(listing.Host(e)), listing.Dos(e), e.type == DT_DIR});
        return named;
    };
    const std::vector<Named> whole = list(nullptr);
    // 11 of one alias, 1 real alias-like name, 2 reports, 10 mixed names, 100 photos and SUB make
    // 125. The dot entries are not among them.
    ASSERT_EQ(whole.size(), 125u);
    // SUB has no extension and the other folder shows with TXT, so these two are the extensions
    // whose files can affect a folder's number.
    std::set<std::string> folderExtensions;
    for (const Named& n : whole) {
        if (n.folder) folderExtensions.insert(n.Extension());
    }
    EXPECT_EQ(folderExtensions, (std::set<std::string>{"", "TXT"}));
    // No file here has COM, so that search leaves the folders and the files with TXT or no
    // extension.
    for (const std::vector<std::string>& extensions :
         std::vector<std::vector<std::string>>{{"EXE"}, {"TXT"}, {"EXE", "BAS"}, {"COM"}}) {
        SCOPED_TRACE(extensions.front() + " and " + std::to_string(extensions.size() - 1));
        // The folders, the files of those extensions, and the files of a
        // folder's extension, whose names the folder's depends on.
        std::vector<Named> needed;
        for (const Named& n : whole) {
            if (n.folder || folderExtensions.count(n.Extension()) ||
                std::find(extensions.begin(), extensions.end(), n.Extension()) != extensions.end())
                needed.push_back(n);
        }
        // The names must be those of the whole folder though the photos, for one, were left out
        // when they were worked out.
        EXPECT_EQ(list(&extensions), needed);
    }
}

TEST_F(NamesTest, TheKeptListingsDoNotGrowWithTheFoldersVisited) {
    // No budget beside the listing used last: a folder left is not kept.
    const std::size_t budget = testing::SetKeptListingBudget(0);
    constexpr int kFolders = 4;
    // The folders are alike in number and length of names, so their listings should take about the
    // same room.
    constexpr int kNames = 400;
    for (int f = 0; f < kFolders; ++f) {
        const fs::path folder = C() / ("a folder of long names " + std::to_string(f));
        fs::create_directory(folder);
        for (int i = 0; i < kNames; ++i)
            Write(folder / ("a rather long file name " + std::to_string(i)), "");
    }
    // A listing is kept once its folder has settled; without the wait there might be nothing to
    // measure.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    // Looks up the folder's alias in the root and lists the folder, so both directories are used.
    auto visit = [&](int f) {
        const std::string folder = DosName(C(), "a folder of long names " + std::to_string(f));
        return FindAll("C:\\" + folder + "\\*.*", 0).size();
    };
    std::vector<std::size_t> held;
    for (int f = 0; f < kFolders; ++f) {
        EXPECT_EQ(visit(f), static_cast<std::size_t>(kNames));
        held.push_back(testing::KeptListingBytes());
    }
    // Proves that something is kept at all; otherwise the limit below would hold for nothing. With
    // strings of 32 bytes this asks for more than 12,800 bytes.
    EXPECT_GT(held.front(), kNames * sizeof(std::string));
    // A tenth is allowed for small differences. Keeping every folder visited would bring the last
    // figure to several times the first.
    for (std::size_t bytes : held) EXPECT_LE(bytes, held.front() * 11 / 10);
    EXPECT_EQ(visit(0), static_cast<std::size_t>(kNames));  // read again, named alike
    // The budget outlives this test. The checks above are EXPECTs, which go on after a failure, so
    // this line is still reached; an ASSERT would return before it.
    testing::SetKeptListingBudget(budget);
}

TEST_F(NamesTest, EveryUseOfANameResolvesAnAliasAlike) {
    fs::create_directories(C() / "a long folder");
    const fs::path program = C() / "a long folder" / "zeta tool.exe";
    Write(program, "zeta");
    // Made executable for the cases that look it up as a program.
    fs::permissions(program, fs::perms(0755));
    const std::string folder = DosName(C(), "a long folder");
    const std::string file = folder + "\\" + DosName(C() / "a long folder", "zeta tool.exe");
    // The cases below write parts of these aliases out, so the test stops here if they differ.
    ASSERT_EQ(file, "ALC1OY~1\\ZECZRB~1.EXE");

    // Results of different types are turned into strings, so that one table holds every use.
    struct Use {
        const char* what;
        std::function<std::string()> result;
        std::string expected;
    } uses[] = {
        {"host path", [&] { return HostPath(file).string(); }, program.string()},
        {"whole read", [&] { return ReadWholeFile(file); }, "zeta"},
        {"record file", [&] { return RecordFile(file, 4).Read(1); }, "zeta"},
        {"byte file", [&] { return ByteFile(file).Read(0, 2); }, "ze"},
        {"existence test", [&] { return std::to_string(ExistenceTest(file)); }, "58"},
        {"exists", [&] { return std::to_string(Exists(file)); }, "1"},
        {"find first", [&] { return FindAll(file, 0).at(0).name; }, "ZECZRB~1.EXE"},
        {"find with a wildcard", [&] { return FindAll(folder + "\\ZE*.*", 0).at(0).name; },
         "ZECZRB~1.EXE"},
        {"program lookup", [&] { return FindProgram(file); }, program.string()},
        {"program lookup without extension", [&] { return FindProgram(folder + "\\ZECZRB~1"); },
         program.string()},
        {"change directory",
         [&] {
             // Shows both the host's working directory and the DOS path, then goes back to the
             // root, because the cases that follow use paths relative to it.
             ChangeDirectory(folder);
             std::string here = fs::current_path().string() + "|" + CurrentPath();
             ChangeDirectory("\\");
             return here;
         },
         (C() / "a long folder").string() + "|C:\\" + folder},
        {"program lookup in the current directory",
         [&] {
             // The name is given in small letters and without extension, and is looked for in the
             // folder just entered.
             ChangeDirectory(folder);
             std::string found = FindProgram("zeczrb~1");
             ChangeDirectory("\\");
             return found;
         },
         program.string()},
        {"append",
         [&] {
             AppendLine(file, "!");
             return Read(program);
         },
         "zeta!\r\n"},
        {"rename and back",
         [&] {
             // The file gets the plain name SHORT.EXE on the host, and then NEW.EXE, so nothing is
             // left under the alias.
             Rename(file, folder + "\\SHORT.EXE");
             std::string names = HostNames(C() / "a long folder").at(0);
             Rename(folder + "\\SHORT.EXE", folder + "\\NEW.EXE");
             return names;
         },
         "SHORT.EXE"},
    };
    // The order counts: the append changes the content and the renames the name, so they come
    // after the cases that read "zeta".
    for (const auto& use : uses) EXPECT_EQ(use.result(), use.expected) << use.what;

    // The renames took the file away, so it is written again under its long name.
    Write(program, "again");
    // The command interpreter has to resolve the alias twice, in the test and in the delete.
    RunCommand("if exist " + file + " del " + file);
    EXPECT_FALSE(fs::exists(program)) << "the interpreter's delete";
    Write(program, "again");
    Delete(file);
    EXPECT_FALSE(fs::exists(program)) << "delete";
}

TEST_F(NamesTest, HostPathResolvesDosPaths) {
    // The mixed case of Deep shows that a part already on the host keeps its own spelling.
    fs::create_directories(C() / "sub" / "Deep");
    Write(C() / "sub" / "file.txt", "x");
    ASSERT_EQ(chdir((C() / "sub").c_str()), 0);
    // Makes the layer take its current directory from the new working directory, \SUB.
    testing::Reset();
    struct Case {
        const char* dos;
        fs::path host;
    } cases[] = {
        {"NEW.DAT", C() / "sub" / "NEW.DAT"},  // missing: capitals
        {"new.dat", C() / "sub" / "NEW.DAT"},
        {"FILE.TXT", C() / "sub" / "file.txt"},  // present: its own name
        {"NEW.", C() / "sub" / "NEW"},
        {"C:\\SUB\\DEEP\\X", C() / "sub" / "Deep" / "X"},
        {"/sub/deep/x", C() / "sub" / "Deep" / "X"},
        {"\\", C()},
        {"C:", C() / "sub"},
        {"C:DEEP", C() / "sub" / "Deep"},
        {"..\\SUB\\.\\FILE.TXT", C() / "sub" / "file.txt"},
        {"DEEP\\", C() / "sub" / "Deep"},
        {"C\x82.DAT", C() / "sub" / "C\xc3\x89.DAT"},  // created in DOS capitals, as UTF-8
    };
    // C:DEEP has no backslash after the colon and so starts from the current directory of C:,
    // giving sub/Deep, while a leading slash of either kind starts from the root. A missing last
    // part is given in capitals.
    for (const auto& c : cases) EXPECT_EQ(HostPath(c.dos), c.host) << c.dos;
}

TEST_F(NamesTest, MalformedOrUnreachableNamesThrow) {
    fs::create_directory(C() / "sub");
    Write(C() / "file.txt", "x");
    // D: is mapped to a folder that is not there, while Q: is not mapped.
    setenv("VTL_DRIVE_D", (Root() / "nowhere").c_str(), 1);
    testing::Reset();
    struct Case {
        const char* dos;
        int code;
    } cases[] = {
        {"", err::kBadFileName},
        {"BAD*.TXT", err::kBadFileName},
        {"WHAT?", err::kBadFileName},
        {"A B", err::kBadFileName},
        {"A;B", err::kBadFileName},
        {"A|B", err::kBadFileName},
        {"TOOLONGNAME.TXT", err::kBadFileName},
        {"A.TOOL", err::kBadFileName},
        {"A.B.C", err::kBadFileName},
        {"SUB\\\\X", err::kBadFileName},
        {"1:X", err::kBadFileName},
        {"MISSING\\X", err::kPathNotFound},
        {"FILE.TXT\\X", err::kPathNotFound},
        {"\\..\\X", err::kPathNotFound},
        {"Q:\\X", 68},  // no such drive
        {"D:\\X", err::kDiskNotReady},
    };
    // A part with a wrong character, too many letters (11 before the dot, 4 after it) or a second
    // dot is a bad name. A missing folder, a file used as one, or a step above the root is a path
    // not found. Drive errors have codes of their own.
    for (const auto& c : cases) EXPECT_EQ(CodeOf([&] { HostPath(c.dos); }), c.code) << c.dos;
}

TEST_F(NamesTest, WithoutAnyDriveSettingCIsTheStartDirectory) {
    // The fixture has cleared the other letters, so now no drive is set.
    unsetenv("VTL_DRIVE_C");
    fs::create_directory(C() / "work");
    ASSERT_EQ(chdir((C() / "work").c_str()), 0);
    testing::Reset();
    // Comes before the checks of the variable, since using the layer is what sets it.
    EXPECT_EQ(CurrentPath(), "C:\\");
    // The drive chosen is put into the environment, where programs started from here find the same
    // C:. The ASSERT keeps a null pointer from the path below.
    ASSERT_NE(std::getenv("VTL_DRIVE_C"), nullptr);
    EXPECT_EQ(fs::path(std::getenv("VTL_DRIVE_C")), C() / "work");
    EXPECT_FALSE(DriveExists('D'));
}

TEST_F(NamesTest, CurrentDirectoryShowsDosNamesOfTheWay) {
    fs::create_directories(C() / "sub" / "Long Directory");
    ASSERT_EQ(chdir((C() / "sub" / "Long Directory").c_str()), 0);
    testing::Reset();
    EXPECT_EQ(CurrentDrive(), 'C');
    // Built from the DOS names of the folders on the way, so the long one shows as its alias.
    EXPECT_EQ(CurrentDirectory(), "\\SUB\\LOVTT1~1");
    EXPECT_EQ(CurrentPath(), "C:\\SUB\\LOVTT1~1");
    ChangeDirectory("..");
    EXPECT_EQ(CurrentPath(), "C:\\SUB");
    // The host's working directory moves along with the DOS one.
    EXPECT_EQ(fs::current_path(), C() / "sub");
    ChangeDirectory("\\");
    EXPECT_EQ(CurrentPath(), "C:\\");
    EXPECT_EQ(CodeOf([] { ChangeDirectory("NOSUCH"); }), err::kPathNotFound);
    Write(C() / "plain.txt", "");
    // A file in the place of a folder gives the same code as a missing one.
    EXPECT_EQ(CodeOf([] { ChangeDirectory("PLAIN.TXT"); }), err::kPathNotFound);
    // The failed changes have left the current directory where it was.
    EXPECT_EQ(CurrentPath(), "C:\\");
}

TEST_F(NamesTest, TheLongestRootHoldingTheWorkingDirectoryIsTheCurrentDrive) {
    fs::create_directories(C() / "inner" / "x");
    // E: lies inside C:, so the working directory is below both roots and the longer one has to
    // win.
    setenv("VTL_DRIVE_E", (C() / "inner").c_str(), 1);
    ASSERT_EQ(chdir((C() / "inner" / "x").c_str()), 0);
    testing::Reset();
    EXPECT_EQ(CurrentPath(), "E:\\X");
    // The working directory counts for E: alone; C: starts at its root.
    EXPECT_EQ(CurrentDirectory('C'), "\\");
}

TEST_F(NamesTest, EachDriveKeepsItsCurrentDirectory) {
    fs::create_directories(C() / "sub");
    fs::create_directories(Root() / "d" / "dd");
    // The start directory is the folder c, so ../d is its neighbour in the scratch directory.
    setenv("VTL_DRIVE_D", "../d", 1);  // relative to the start directory
    setenv("VTL_DRIVE_F", (Root() / "nowhere").c_str(), 1);
    testing::Reset();
    // Sets the drives up now, while the relative path still starts from the start directory.
    InitDrives();
    // Left relative, the setting would mean another folder to a program started after a change of
    // directory.
    EXPECT_EQ(fs::path(std::getenv("VTL_DRIVE_D")), Root() / "d");  // passed on absolute

    ChangeDirectory("SUB");
    ChangeDirectory("D:\\DD");  // another drive: only its own current directory moves
    EXPECT_EQ(CurrentPath(), "C:\\SUB");
    EXPECT_EQ(CurrentDirectory('D'), "\\DD");
    // Moves to the directory D: was left in, and takes the host's working directory there. The
    // letter may be small.
    ChangeDrive('d');
    EXPECT_EQ(CurrentPath(), "D:\\DD");
    EXPECT_EQ(fs::current_path(), Root() / "d" / "dd");
    ChangeDrive('C');
    EXPECT_EQ(CurrentPath(), "C:\\SUB");
    EXPECT_EQ(fs::current_path(), C() / "sub");

    EXPECT_TRUE(DriveExists('D'));
    EXPECT_TRUE(DriveExists('f'));  // mapped, though not ready
    EXPECT_FALSE(DriveExists('G'));
    // Three states are told apart: ready, mapped without its folder, and not mapped.
    EXPECT_EQ(CodeOf([] { ProbeDrive('D'); }), 0);
    EXPECT_EQ(CodeOf([] { ProbeDrive('F'); }), err::kDiskNotReady);
    EXPECT_EQ(CodeOf([] { ProbeDrive('G'); }), 68);
    EXPECT_EQ(CodeOf([] { ChangeDrive('F'); }), err::kDiskNotReady);
    EXPECT_EQ(CodeOf([] { ChangeDrive('G'); }), 68);
    EXPECT_EQ(CodeOf([] { ChangeDirectory("F:\\"); }), err::kDiskNotReady);
    // None of the refused changes has moved the drive or its directory.
    EXPECT_EQ(CurrentPath(), "C:\\SUB");
}

TEST_F(NamesTest, AProgramStartedOutsideEveryDriveEnds) {
    fs::create_directory(Root() / "elsewhere");
    ASSERT_EQ(chdir((Root() / "elsewhere").c_str()), 0);
    testing::Reset();
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the tests, and
    // matches the child's error output against the pattern.
    EXPECT_EXIT(CurrentDrive(), ::testing::ExitedWithCode(status::kBadUse),
                "the current directory .*/elsewhere is on no drive: it is not inside "
                "VTL_DRIVE_C=");
    // With the drives from a DOSBox configuration, the message names the
    // line that mounts C:, not a setting that was never made.
    const fs::path conf = Root() / "dosbox.conf";
    // The mount stands on the second line of the file, which is the 2 in the message expected
    // below. The temporary stream closes at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(conf) << "[autoexec]\nmount c \"" << C().string() << "\"\n";
    EXPECT_EXIT(
        {
            unsetenv("VTL_DRIVE_C");
            setenv("VTL_DOSBOX_CONF", conf.c_str(), 1);
            testing::Reset();
            CurrentDrive();
        },
        ::testing::ExitedWithCode(status::kBadUse),
        "the current directory .*/elsewhere is on no drive: it is not inside C: .*/c "
        "\\(.*/dosbox.conf:2\\) nor another folder .*/dosbox.conf mounts");
}

TEST_F(NamesTest, ADriveFolderThatIsNotThereIsNamed) {
    const std::string gone = (Root() / "gone").string();
    // The setting is made inside the statement and so ends with the child process; the test keeps
    // its own C:.
    EXPECT_EXIT(
        {
            setenv("VTL_DRIVE_C", gone.c_str(), 1);
            testing::Reset();
            CurrentDrive();
        },
        ::testing::ExitedWithCode(status::kBadUse), "VTL_DRIVE_C=.*/gone: no such folder");
}

// The naming rule: VTL_NAMES when set, else dosbox when the drives come
// from a DOSBox configuration, else stable; any other value ends the program.
TEST_F(NamesTest, TheNamingRuleFollowsItsSettingAndTheDriveMap) {
    const fs::path conf = Root() / "dosbox.conf";
    std::ofstream(conf) << "[autoexec]\nmount c \"" << C().string() << "\"\n";
    struct Case {
        // Null leaves the variable unset, which is told apart from setting it to an empty string.
        const char* setting;
        bool fromConfiguration;
        NamingRule rule;
    };
    // The empty setting behaves like none, and a valid one overrides what the drive map suggests,
    // in both directions.
    const Case cases[] = {{nullptr, false, NamingRule::kStable},
                          {nullptr, true, NamingRule::kDosbox},
                          {"", true, NamingRule::kDosbox},
                          {"stable", true, NamingRule::kStable},
                          {"dosbox", false, NamingRule::kDosbox}};
    for (const Case& c : cases) {
        if (c.setting) {
            setenv("VTL_NAMES", c.setting, 1);
        } else {
            unsetenv("VTL_NAMES");
        }
        // The drives come either from the configuration or from the variable, so each branch
        // clears the other's setting.
        if (c.fromConfiguration) {
            unsetenv("VTL_DRIVE_C");
            setenv("VTL_DOSBOX_CONF", conf.c_str(), 1);
        } else {
            setenv("VTL_DRIVE_C", C().c_str(), 1);
            unsetenv("VTL_DOSBOX_CONF");
        }
        // The rule is chosen anew from the settings just made.
        testing::Reset();
        EXPECT_EQ(Naming(), c.rule)
            << (c.setting ? c.setting : "(unset)") << " " << c.fromConfiguration;
    }
    // The fixture's SetUp clears the drive letters but neither of these two variables, so they
    // would carry over into later tests.
    unsetenv("VTL_NAMES");
    unsetenv("VTL_DOSBOX_CONF");
    setenv("VTL_DRIVE_C", C().c_str(), 1);
    // The value must match in case as well: DOSBox with capitals is refused.
    EXPECT_EXIT(
        {
            setenv("VTL_NAMES", "DOSBox", 1);
            testing::Reset();
            CurrentDrive();
        },
        ::testing::ExitedWithCode(status::kBadUse),
        "VTL_NAMES=DOSBox: the naming rule is stable or dosbox");
}

// Under DOSBox's naming every name DOSBox shows reaches its entry through
// the one lookup, the program lookup included, while a file the suite
// creates still needs a valid 8.3 name.
TEST_F(NamesTest, DosboxNamesReachTheirEntriesAndNewFilesNeedAValidName) {
    Write(C() / "[x].com", "x");
    Write(C() / "zeta tool.exe", "z");
    Write(C() / "con.txt", "c");
    fs::permissions(C() / "zeta tool.exe", fs::perms::owner_exec, fs::perm_options::add);
    setenv("VTL_NAMES", "dosbox", 1);
    testing::Reset();
    // Brackets are not allowed in a new name, but this entry exists and is shown so, and can
    // therefore be reached. The same goes for con.txt, which the stable rule refuses as a device.
    EXPECT_EQ(HostPath("[X].COM"), C() / "[x].com");
    EXPECT_EQ(HostPath("c:\\con.txt"), C() / "con.txt");
    // The blank is left out, the first six letters stay and a number follows. The lookup adds the
    // extension.
    EXPECT_EQ(FindProgram("ZETATO~1"), (C() / "zeta tool.exe").string());
    EXPECT_EQ(HostPath("NEW.TXT"), C() / "NEW.TXT");
    // Nothing shows as [Y].COM, so the name would be that of a new file and has to be a valid one,
    // as NEW.TXT is.
    EXPECT_EQ(CodeOf([] { HostPath("[Y].COM"); }), err::kBadFileName);
    std::vector<std::string> shown;
    for (const FindEntry& e : FindAll("*.*", 0)) shown.push_back(e.name);
    // By bytes "[" (5Bh) comes right after Z (5Ah).
    EXPECT_EQ(shown, (std::vector<std::string>{"CON.TXT", "ZETATO~1.EXE", "[X].COM"}));

    unsetenv("VTL_NAMES");
    testing::Reset();
    // Under the stable rule the file is ZECZRB~1.EXE, so this name reaches nothing, and a failed
    // program lookup gives an empty string.
    EXPECT_EQ(FindProgram("ZETATO~1"), "");
}

// Under DOSBox's naming a name that ends in a dot is looked up without it,
// and shows as the kind of the entry it reaches there, even when that
// entry's own name ends in a dot and shows as something else: DOSBox looks
// at the host entry, not at what its name shows. Folders end in "/"; what
// DOSBox 0.74 lists (DIR /AD /B and DIR /B) for each, at the drive's root.
TEST_F(NamesTest, ANameEndingInADotShowsAsTheKindOfTheEntryItReaches) {
    struct Case {
        std::vector<std::string> hosts;
        std::vector<std::string> folders, files;
    } cases[] = {
        {{"a...", "a../", "A."}, {"A.."}, {"A", "A."}},
        {{"a.../", "a..", "A./"}, {"A", "A."}, {"A.."}},
        {{"b....", "b.../", "b..", "B./"}, {"B", "B.", "B..."}, {"B.."}},
    };
    // Takes effect with the reset inside the loop.
    setenv("VTL_NAMES", "dosbox", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hosts[0]);
        // Removes the folder of the round before; on the first round there is none, which is no
        // error.
        fs::remove_all(Root() / "d");
        for (const std::string& host : c.hosts) {
            // The slash marks a folder in the table and is not part of its name.
            if (host.back() == '/') {
                fs::create_directories(Root() / "d" / host.substr(0, host.size() - 1));
            } else {
                Write(Root() / "d" / host, "");
            }
        }
        setenv("VTL_DRIVE_D", (Root() / "d").c_str(), 1);
        // The folder has been made anew under the same path, so nothing known of the old one may
        // stay in use.
        testing::Reset();
        // Looking at each entry, and going by the kinds the folder's read gives.
        for (FindDetail detail : {FindDetail::kFull, FindDetail::kKinds}) {
            // In the first case A.. is looked up as A., which is the folder a.., and so counts as
            // a folder though its own entry a... is a file. A. is looked up as A, which is the
            // file A., and so counts as a file.
            std::vector<std::string> folders, files;
            for (const FindEntry& e : FindAll("D:\\*.*", kAttrDirectory, detail)) {
                ((e.attributes & kAttrDirectory) ? folders : files).push_back(e.name);
            }
            // The table lists the names in byte order; the order of the search is not what is
            // checked here.
            std::sort(folders.begin(), folders.end());
            std::sort(files.begin(), files.end());
            EXPECT_EQ(folders, c.folders) << (detail == FindDetail::kFull ? "full" : "kinds");
            EXPECT_EQ(files, c.files) << (detail == FindDetail::kFull ? "full" : "kinds");
        }
    }
    // SetUp does not clear this variable, so the stable rule is brought back here for the tests
    // that follow.
    unsetenv("VTL_NAMES");
    testing::Reset();
}

}  // namespace
}  // namespace vtl::dos
