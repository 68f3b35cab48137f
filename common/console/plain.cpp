// The console with neither a terminal nor the headless setting (output to a
// pipe or a file): what the screen shows is written out as plain lines when
// the program ends, so that VER's banner still reads; anything that needs a
// key cannot go on.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/console/backend.h"
#include "common/console/cp437.h"
#include "common/console/day_clock.h"
#include "common/console/video_file.h"
#include "common/console/video_memory.h"

namespace vtl::con {
namespace {

class PlainBackend : public Backend {
  public:
    void Start(bool) override {}

    void Stop() override {
        const std::uint8_t* mem = video::Memory();
        int page = mem[video::kVisiblePage] & 3;
        std::string rows[kRows];
        int last = 0;
        for (int r = 1; r <= kRows; ++r) {
            std::string& row = rows[r - 1];
            for (int c = 1; c <= kColumns; ++c)
                row.push_back(static_cast<char>(mem[video::CellOffset(page, r, c)]));
            std::size_t end = row.find_last_not_of(std::string(" \0", 2));
            row.erase(end == std::string::npos ? 0 : end + 1);
            if (!row.empty()) last = r;
        }
        for (int r = 1; r <= last; ++r) {
            std::string line = Cp437ToUtf8(rows[r - 1]) + "\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
        std::fflush(stdout);
        video::Sync();
    }

    void Present() override {}

    Key PollKey(int) override { RefuseWithoutTerminal(); }
    bool ReadsKeys() const override { return false; }

    void Signal(std::span<const ToneStep>) override {}
    void Beep() override {}
    double Clock() override { return RealTimeOfDay(); }

    void Pause(double seconds) override {
        double start = RealTimeOfDay();
        while (ElapsedSince(start, RealTimeOfDay()) <= seconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    void BeforeChild(bool) override { video::Sync(); }
    void AfterChild(bool) override {}
    void BeforeHandOver() override { video::Sync(); }
};

}  // namespace

void RefuseWithoutTerminal() {
    std::fflush(stdout);
    PointToManual("needs a terminal (or VTL_CONSOLE=headless)");
    std::exit(status::kFailed);
}

std::unique_ptr<Backend> MakePlainBackend() {
    return std::make_unique<PlainBackend>();
}

}  // namespace vtl::con
