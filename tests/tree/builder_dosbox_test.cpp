// The browser, the builder and vtlcheck beside DOSBox, with DOSBox's names
// (VTL_NAMES=dosbox): the browser shows the names the real dosbox lists,
// every program the builder finds is written under the name DOSBox lists
// for it and DOSBox reaches the very file under it, and vtlcheck finds every
// item's program and warns about the names DOSBox generated.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/location_record.h"
#include "tests/support/dosbox_run.h"
#include "tests/tree/tree_run.h"

namespace vtl::tree::test {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> DosLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

TEST(BuilderBesideDosbox, RecordsNameTheFilesDosboxReachesAndVtlcheckFindsThem) {
    if (vtl::test::DosboxProgram().empty()) GTEST_SKIP() << "dosbox is not installed";
    Scratch s;
    const std::vector<std::string> programs = {"zeta tool.exe",
                                               "verylongname.exe",
                                               "verylongname2.exe",
                                               "readme.exe",
                                               "README.EXE",
                                               "ReadMe.exe",
                                               "PLAIN.EXE",
                                               "Commander Keen/keen episode 1.exe",
                                               "Commander Keen/KEEN1.EXE",
                                               "Commander Keen/keen1.exe",
                                               "sub.dir/inner long.exe"};
    // Each file holds a text of its own; the dot-file is no program of the
    // suite's, but DOSBox numbers it with the others.
    std::map<std::string, std::string> textOf;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        textOf[programs[i]] = "P" + std::to_string(10 + i);
        s.Write(programs[i], textOf[programs[i]]);
    }
    s.Write(".verylong hidden.exe", "hidden");

    auto run = RunTree(s, "BUILD", "C<Enter>e<Enter>", {{"VTL_NAMES", "dosbox"}});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string floc = s.Read(kLocationFile);
    ASSERT_EQ(floc.size() % location_record::kLength, 0u);
    std::vector<std::pair<std::string, std::string>> found;  // path, file
    for (std::size_t at = 0; at < floc.size(); at += location_record::kLength) {
        LocationRecord r = LocationRecord::FromBytes(floc.substr(at, location_record::kLength));
        found.emplace_back(Trimmed(r.Path()), Trimmed(r.File()));
    }
    ASSERT_EQ(found.size(), programs.size());

    // DOSBox reads each record's file and lists each folder's programs.
    const fs::path out = s.Root() / "out";
    fs::create_directories(out);
    std::vector<std::string> commands = {"C:"};
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto& [path, file] = found[i];
        const std::string full = (path == "C:" ? "C:" : path) + "\\" + file;
        commands.push_back("TYPE " + full + " > D:\\R" + std::to_string(i) + ".TXT");
    }
    const std::vector<std::string> folders = {"C:", "C:\\COMMAN~1", "C:\\SUB.DIR"};
    for (std::size_t k = 0; k < folders.size(); ++k) {
        commands.push_back("DIR /B " + folders[k] + "\\*.EXE > D:\\L" + std::to_string(k) + ".TXT");
    }
    vtl::test::DosboxRun dosbox =
        vtl::test::RunDosbox(s.Root(), {{'C', s.Drive()}, {'D', out}}, commands);
    ASSERT_EQ(dosbox.status, 0) << dosbox.log;

    std::set<std::string> reached;
    for (std::size_t i = 0; i < found.size(); ++i) {
        reached.insert(Slurp(out / ("R" + std::to_string(i) + ".TXT")));
    }
    std::set<std::string> texts;
    for (const auto& [name, text] : textOf) texts.insert(text);
    EXPECT_EQ(reached, texts) << "each record reaches a file of its own in DOSBox";

    for (std::size_t k = 0; k < folders.size(); ++k) {
        std::vector<std::string> listed = DosLines(Slurp(out / ("L" + std::to_string(k) + ".TXT")));
        std::vector<std::string> written;
        for (const auto& [path, file] : found) {
            if (path == folders[k]) written.push_back(file);
        }
        // The dot-file is the one DOSBox lists and the builder does not.
        EXPECT_EQ(listed.size(), written.size() + (k == 0 ? 1 : 0)) << folders[k];
        for (const std::string& file : written) {
            EXPECT_NE(std::find(listed.begin(), listed.end(), file), listed.end())
                << file << " in " << folders[k];
        }
    }

    // vtlcheck finds every program under its DOSBox name, and names each
    // part DOSBox generated.
    std::vector<vtl::test::MenuItem> items;
    std::size_t generated = 0;
    for (const auto& [path, file] : found) {
        items.push_back({"Found", file, file, path, "0", "  ", ""});
        generated += (path.find('~') != std::string::npos) + (file.find('~') != std::string::npos);
    }
    s.Write("MAINMENU.DAT", vtl::test::MenuRecords(items));
    s.Write("MENUNME.FIL", vtl::test::PointerEntries({{"Found", "0"}}));
    RunOptions options;
    options.env = {{"VTL_NAMES", "dosbox"}};
    auto check = RunProgram(s, "vtlcheck", {}, options);
    EXPECT_EQ(check.out.find("not found"), std::string::npos) << check.out;
    std::size_t warnings = 0;
    for (const std::string& line : DosLines(check.out)) {
        warnings += line.find("the name may change when the folder changes") != std::string::npos;
    }
    EXPECT_EQ(warnings, generated) << check.out;
    EXPECT_GE(generated, 8u);
}

// The browser lists a folder's programs as DOSBox's DIR does: the same
// names, twins and generated ones included.
TEST(BrowserBesideDosbox, PanesShowTheNamesDosboxLists) {
    if (vtl::test::DosboxProgram().empty()) GTEST_SKIP() << "dosbox is not installed";
    Scratch s;
    for (const char* name : {"zeta tool.exe", "readme.com", "README.COM", "verylongname.bat"}) {
        s.Write(name, name);
    }
    fs::create_directories(s.Path("Commander Keen"));
    auto run = RunTree(s, "FLOC2 0", "c", {{"VTL_NAMES", "dosbox"}});
    EXPECT_EQ(run.status, 3) << "the key script ran out while browsing";

    const fs::path out = s.Root() / "out";
    fs::create_directories(out);
    vtl::test::DosboxRun dosbox =
        vtl::test::RunDosbox(s.Root(), {{'C', s.Drive()}, {'D', out}},
                             {"C:", "DIR /B > D:\\ALL.TXT", "DIR /AD /B > D:\\DIRS.TXT"});
    ASSERT_EQ(dosbox.status, 0) << dosbox.log;
    std::vector<std::string> dirs = DosLines(Slurp(out / "DIRS.TXT"));
    std::vector<std::string> files;
    for (const std::string& name : DosLines(Slurp(out / "ALL.TXT"))) {
        // The programs among them, as the browser's program filter shows.
        const std::string ext = name.substr(std::min(name.size(), name.rfind('.') + 1));
        const bool program = ext == "EXE" || ext == "COM" || ext == "BAT";
        if (program && std::find(dirs.begin(), dirs.end(), name) == dirs.end()) {
            files.push_back(name);
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 4u) << ::testing::PrintToString(files);
    ASSERT_EQ(dirs, std::vector<std::string>{"COMMAN~1"});
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(ScreenText(run.video, 1, 6 + static_cast<int>(i), 64, 12), Padded(files[i], 12))
            << vtl::test::ScreenDump(run.video, 1);
    }
    EXPECT_EQ(ScreenText(run.video, 1, 6, 47, 12), Padded("COMMAN~1", 12));
}

}  // namespace
}  // namespace vtl::tree::test
