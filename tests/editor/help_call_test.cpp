// Alt+H on the utilities screen, through bin/vtledit: the viewer over a copy
// of the screen, or "Help not available." when there is no viewer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/menu_record.h"
#include "tests/support/menu_files.h"
#include "tests/support/program_run.h"

namespace vtl {
namespace {
namespace fs = std::filesystem;

const std::string kToken = "TESTTOK1";
constexpr std::size_t kPage0Bytes = 4000;

std::vector<int> Hertz(const std::string& log) {
    std::istringstream in(log);
    std::vector<int> hz;
    int h = 0, ticks = 0;
    while (in >> h >> ticks) hz.push_back(h);
    return hz;
}

class HelpCallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.Write(kMenuDataFile,
                       test::MenuRecordBytes({.menu = "Games", .item = "Chess", .level = "50"}));
        test::RunProgram(scratch_, "vtlfm", {kToken + " DM 0 0 1 MAINMENU.DATVTL"}, Options(""));
    }

    test::RunOptions Options(const std::string& keys) const {
        test::RunOptions o;
        o.keys = keys;
        o.env = {{"VTL_TOKEN", kToken}};
        return o;
    }

    // Runs the editor found at `program` (a name in bin/, or a path).
    test::RunResult Edit(const std::string& program, const std::string& keys) {
        scratch_.Write("PASS.IT", "");
        return test::RunProgram(scratch_, program, {}, Options(keys));
    }

    // A copy of the editor in a directory of its own, without the viewer.
    fs::path LoneEditor() const {
        const fs::path bin = scratch_.Root() / "lonebin";
        fs::create_directories(bin);
        fs::copy_file(test::ProgramPath("vtledit"), bin / "vtledit",
                      fs::copy_options::overwrite_existing);
        return bin / "vtledit";
    }

    test::Scratch scratch_;
};

TEST_F(HelpCallTest, WithoutTheViewerAWindowSaysSoUntilAKey) {
    const std::string editor = LoneEditor().string();
    const test::RunResult before = Edit(editor, "");

    const test::RunResult waiting = Edit(editor, "<A-h>");
    EXPECT_EQ(test::VisiblePage(waiting.video), 1);
    EXPECT_EQ(test::ScreenText(waiting.video, 1, 6, 35, 19), "Help not available.")
        << test::ScreenDump(waiting.video, 1);
    EXPECT_EQ(test::ScreenText(waiting.video, 1, 7, 25, 23), " <any key to continue> ");
    // The one-line window from row 5, column 20, with its shadow; the
    // message in the key colour (4), the prompt in the background colour
    // (0), both on the text colour (7).
    EXPECT_EQ(test::ScreenText(waiting.video, 1, 5, 20, 50),
              "\xC9" + std::string(48, '\xCD') + "\xBB");
    EXPECT_EQ(test::ScreenText(waiting.video, 1, 6, 19, 2), "\xB1\xBA");
    EXPECT_EQ(test::ScreenText(waiting.video, 1, 7, 19, 2), "\xB1\xC8");
    EXPECT_EQ(test::ScreenText(waiting.video, 1, 8, 19, 50), std::string(50, '\xB1'));
    EXPECT_EQ(test::ScreenAttribute(waiting.video, 1, 6, 35), 0x74);
    EXPECT_EQ(test::ScreenAttribute(waiting.video, 1, 7, 26), 0x70);
    EXPECT_EQ(Hertz(waiting.tones), (std::vector<int>{1300, 600}));

    const test::RunResult after = Edit(editor, "<A-h>x");
    EXPECT_EQ(test::VisiblePage(after.video), 0);
    EXPECT_EQ(after.video.substr(0, kPage0Bytes), before.video.substr(0, kPage0Bytes))
        << test::ScreenDump(after.video, 0);
}

TEST_F(HelpCallTest, TheViewerRunsOverACopyAndTheScreenComesBackUnchanged) {
    const test::RunResult before = Edit("vtledit", "");
    const test::RunResult after = Edit("vtledit", "<A-h><Esc>");
    EXPECT_TRUE(Hertz(after.tones).empty());
    // The viewer drew the utilities help on the overlay page...
    EXPECT_NE(test::ScreenDump(after.video, 1).find("This is the home screen of the menu editor"),
              std::string::npos)
        << test::ScreenDump(after.video, 1);
    // ...and the editor's own page is shown again, cell for cell as it was.
    EXPECT_EQ(test::VisiblePage(after.video), 0);
    EXPECT_EQ(after.video.substr(0, kPage0Bytes), before.video.substr(0, kPage0Bytes))
        << test::ScreenDump(after.video, 0);
}

// The help files travel beside the programs as CP437 text with CR LF lines
// that fit the viewer's window.
TEST(HelpFiles, AreShortCrLfLines) {
    for (const char* name : {"EDIT1.HLP", "EDIT2.HLP"}) {
        SCOPED_TRACE(name);
        std::ifstream f(test::ProgramPath(name), std::ios::binary);
        ASSERT_TRUE(f.good());
        std::stringstream buffer;
        buffer << f.rdbuf();
        const std::string text = buffer.str();
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
        std::size_t start = 0, lines = 0;
        while (start < text.size()) {
            const std::size_t end = text.find("\r\n", start);
            ASSERT_NE(end, std::string::npos);
            const std::string line = text.substr(start, end - start);
            EXPECT_LE(line.size(), 76u) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
            start = end + 2;
            ++lines;
        }
        EXPECT_GT(lines, 20u);
    }
}

}  // namespace
}  // namespace vtl
