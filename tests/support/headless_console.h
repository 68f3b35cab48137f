// The one fixture for in-process tests of code that draws and reads keys: a
// headless console over a video memory in a scratch directory, with a key
// script and a tone log of its own, opened afresh for each run.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/console/console.h"
#include "common/console/testing.h"
#include "tests/support/program_run.h"

namespace vtl::test {

class HeadlessConsoleTest : public ::testing::Test {
  protected:
    void TearDown() override {
        con::testing::Reset();
        for (const char* v : {"VTL_CONSOLE", "VTL_VIDEO", "VTL_KEYS", "VTL_TONES", "VTL_CLOCK"})
            unsetenv(v);
    }

    // A new run with this key script and clock; the video memory is kept
    // unless `freshVideo`. The console opens at its next call.
    void Restart(const std::string& keys, const char* clock = nullptr, bool freshVideo = true) {
        con::testing::Reset();
        if (freshVideo) std::filesystem::remove(scratch_.VideoFile());
        std::ofstream(scratch_.KeysFile(), std::ios::binary | std::ios::trunc) << keys;
        std::ofstream(scratch_.TonesFile(), std::ios::trunc).close();
        setenv("VTL_CONSOLE", "headless", 1);
        setenv("VTL_VIDEO", scratch_.VideoFile().c_str(), 1);
        setenv("VTL_KEYS", scratch_.KeysFile().c_str(), 1);
        setenv("VTL_TONES", scratch_.TonesFile().c_str(), 1);
        if (clock) {
            setenv("VTL_CLOCK", clock, 1);
        } else {
            unsetenv("VTL_CLOCK");
        }
    }

    // A new run in 80x25 text mode on page 0, as a program starts.
    void Keys(const std::string& keys) {
        Restart(keys);
        con::SetTextMode(0, 0);
    }

    // The tone log as written: one "hertz ticks" line per tone.
    std::string ToneLog() const {
        std::ifstream f(scratch_.TonesFile());
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    // The frequencies of the tones sounded so far.
    std::vector<int> ToneHertz() const {
        std::ifstream f(scratch_.TonesFile());
        std::vector<int> hz;
        int h = 0, ticks = 0;
        while (f >> h >> ticks) hz.push_back(h);
        return hz;
    }

    // Text of a row of a page, `length` cells from `column`.
    static std::string Text(int page, int row, int column, int length) {
        std::string s;
        for (int c = column; c < column + length; ++c)
            s.push_back(static_cast<char>(con::CharAt(page, row, c)));
        return s;
    }

    static std::string PageCells(int page) {
        std::string cells;
        for (int r = 1; r <= con::kRows; ++r)
            for (int c = 1; c <= con::kColumns; ++c) {
                cells.push_back(static_cast<char>(con::CharAt(page, r, c)));
                cells.push_back(static_cast<char>(con::AttributeAt(page, r, c)));
            }
        return cells;
    }

    Scratch scratch_;
};

}  // namespace vtl::test
