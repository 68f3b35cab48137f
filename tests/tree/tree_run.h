// Running VTLTREE as the editor does, and reading what it leaves, for the
// browser and builder tests.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/location_record.h"
#include "tests/support/program_run.h"
#include "tests/support/menu_files.h"

namespace vtl::tree::test {

using vtl::test::RunOptions;
using vtl::test::RunProgram;
using vtl::test::RunResult;
using vtl::test::Scratch;
using vtl::test::ScreenAttribute;
using vtl::test::ScreenText;

inline const std::string kToken = "TREETST2";

// VTLTREE with the token and `words` after it, keys from `keys`.
inline RunResult RunTree(const Scratch& scratch, const std::string& words, const std::string& keys,
                         std::vector<std::pair<std::string, std::string>> env = {},
                         bool keepVideo = false) {
    RunOptions options;
    options.keys = keys;
    options.env = std::move(env);
    options.env.emplace_back("VTL_TOKEN", kToken);
    options.keepVideo = keepVideo;
    return RunProgram(scratch, "vtltree", {kToken + " " + words}, options);
}

using vtl::test::Padded;

// One FLOC.DAT record.
inline std::string Location(const std::string& path, const std::string& file,
                            char state = location_record::kActive) {
    return vtl::test::LocationBytes(path, file, state);
}

// The frequencies of the tone log, one per tone.
inline std::vector<int> Hertz(const std::string& tones) {
    std::vector<int> out;
    std::istringstream in(tones);
    int hertz = 0;
    int ticks = 0;
    while (in >> hertz >> ticks) out.push_back(hertz);
    return out;
}

}  // namespace vtl::tree::test
