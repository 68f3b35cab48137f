// Small files and runs for the editor's program tests: menu records, pointer
// files and profiles built in the test, and the editor run headless on them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dos/testing.h"
#include "common/menu_record.h"
#include "common/pointer_file.h"
#include "common/profile.h"
#include "tests/support/menu_files.h"
#include "tests/support/program_run.h"

namespace vtl::test::editor {

using test::Padded;

inline std::string Record(const std::string& menu, const std::string& item = "Item",
                          const std::string& level = "50", const std::string& cp = "  ") {
    return MenuRecordBytes({.menu = menu,
                            .item = item,
                            .file = "PROG.EXE",
                            .path = "C:\\PROG",
                            .level = level,
                            .cp = cp});
}

// The pointer file VTLFM writes for these menu names, in the order given.
inline std::string PointerFile(const std::vector<std::string>& menus) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& m : menus) entries.emplace_back(m, "50");
    return PointerEntries(entries);
}

// "Menu 01", "Menu 02", ...
inline std::vector<std::string> MenuNames(int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back("Menu " + std::string(i < 10 ? "0" : "") + std::to_string(i));
    return names;
}

// A data file with one record of each menu, and its pointer file.
inline void WriteMenus(const Scratch& scratch, const std::vector<std::string>& menus) {
    std::string data;
    for (const std::string& m : menus) data += Record(m);
    scratch.Write("MAINMENU.DAT", data);
    scratch.Write("MENUNME.FIL", PointerFile(menus));
}

inline std::string Profile(int key, int text, int frame, int background, int border) {
    std::string p(101, ' ');
    auto put = [&](int offset, int value) {
        p[offset] = static_cast<char>(value & 0xFF);
        p[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    put(profile::kKeyColourOffset, key);
    put(profile::kTextColourOffset, text);
    put(profile::kFrameColourOffset, frame);
    put(profile::kBackgroundColourOffset, background);
    put(profile::kBorderColourOffset, border);
    return p;
}

// A screen text without its trailing blanks.
inline std::string Trimmed(const std::string& text) {
    return std::string(TrimRight(text));
}

inline int Attribute(int foreground, int background) {
    return (background << 4) | foreground;
}

// Runs the editor with the bypass word (no marker file needed).
inline RunResult RunEditor(const Scratch& scratch, const std::string& keys,
                           RunOptions options = {}) {
    options.keys = keys;
    return RunProgram(scratch, "vtledit", {"KVELDRON"}, options);
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// For the routines that run without the screen, called in this process:
// drive C: is a scratch directory and the current directory its root.
class InProcessDrive : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        setenv("VTL_DRIVE_C", scratch_.Drive().c_str(), 1);
        std::filesystem::current_path(scratch_.Drive());
        dos::testing::Reset();
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        unsetenv("VTL_DRIVE_C");
        dos::testing::Reset();
    }
    Scratch scratch_;
    std::filesystem::path previous_;
};

// The tone lines of the three signals the utilities screen gives.
inline const std::vector<std::string> kRefusedTones{"800 1", "600 1", "800 1"};
inline const std::vector<std::string> kWarningTones{"1300 1", "600 1", "1300 1"};

}  // namespace vtl::test::editor
