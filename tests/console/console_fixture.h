// In-process console tests: a fresh headless console over a video memory in
// a scratch directory for every test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/console/console.h"
#include "common/console/testing.h"
#include "tests/support/program_run.h"

namespace vtl::con {

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override { Restart(""); }
    void TearDown() override {
        testing::Reset();
        for (const char* v : {"VTL_CONSOLE", "VTL_VIDEO", "VTL_KEYS", "VTL_TONES", "VTL_CLOCK"})
            unsetenv(v);
    }

    // A new run with this key script and clock; the video memory is kept
    // unless `freshVideo`.
    void Restart(const std::string& keys, const char* clock = nullptr, bool freshVideo = true) {
        testing::Reset();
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

    std::string Tones() const {
        std::ifstream f(scratch_.TonesFile());
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    // Text of a row of a page, `length` cells from `column`.
    static std::string Text(int page, int row, int column, int length) {
        std::string s;
        for (int c = column; c < column + length; ++c)
            s.push_back(static_cast<char>(CharAt(page, row, c)));
        return s;
    }

    static std::string PageCells(int page) {
        std::string cells;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c) {
                cells.push_back(static_cast<char>(CharAt(page, r, c)));
                cells.push_back(static_cast<char>(AttributeAt(page, r, c)));
            }
        return cells;
    }

    test::Scratch scratch_;
};

}  // namespace vtl::con
