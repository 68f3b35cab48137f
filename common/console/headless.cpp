// The headless console: no terminal; keys come from the run's key script
// (VTL_KEYS), tones go to a log (VTL_TONES: a line "<hertz> <ticks>" for each
// tone, "beep" for the bell) and the clock only moves when it is read or a
// pause is taken, so scripted runs never wait.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/console/backend.h"
#include "common/console/day_clock.h"
#include "common/console/key_script.h"
#include "common/console/video_file.h"
#include "common/console/video_memory.h"

namespace vtl::con {
namespace {

// A program that only polls (never waits) after the script is used up would
// loop for ever; this many empty polls in a row count as waiting.
constexpr int kEmptyPollsAsWait = 10000;

template <typename T>
T Load(std::size_t offset) {
    T value;
    std::memcpy(&value, video::Memory() + offset, sizeof value);
    return value;
}

template <typename T>
void Store(std::size_t offset, T value) {
    std::memcpy(video::Memory() + offset, &value, sizeof value);
}

[[noreturn]] void Refuse(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    std::exit(status::kBadUse);
}

double StartingClock() {
    const char* text = std::getenv("VTL_CLOCK");
    if (!text || !*text) return RealTimeOfDay();
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (*end != '\0' || !(value >= 0 && value < kSecondsPerDay))
        Refuse("VTL_CLOCK must be seconds after midnight (0 to 86399.99), not \"" +
               std::string(text) + "\"");
    return value;
}

void AppendLine(const char* variable, const std::string& line) {
    const char* path = std::getenv(variable);
    if (!path || !*path) return;
    std::ofstream log(path, std::ios::binary | std::ios::app);
    log << line << '\n';
}

class HeadlessBackend : public Backend {
  public:
    void Start(bool firstProgram) override {
        // A run starts its script from the beginning and its clock afresh; a
        // program started within the run goes on where its caller stopped.
        if (firstProgram) {
            Store<std::uint32_t>(video::kKeyOffset, 0);
            Store<double>(video::kHeadlessClock, StartingClock());
        }
        if (const char* path = std::getenv("VTL_KEYS"); path && *path) {
            std::ifstream file(path, std::ios::binary);
            if (!file) Refuse(std::string("cannot read the key script ") + path + " (VTL_KEYS)");
            std::stringstream text;
            text << file.rdbuf();
            script_ = text.str();
        }
    }

    void Stop() override { video::Sync(); }
    void Present() override {}

    Key PollKey(int timeoutMs) override {
        auto next = NextScriptKey(script_, Load<std::uint32_t>(video::kKeyOffset));
        if (next) {
            Store<std::uint32_t>(video::kKeyOffset, static_cast<std::uint32_t>(next->next));
            return next->key;
        }
        if (timeoutMs == 0 && ++emptyPolls_ < kEmptyPollsAsWait) return {};
        video::Sync();
        std::fprintf(stderr, "%s: the key script is used up (VTL_KEYS)\n",
                     program_invocation_short_name);
        std::exit(status::kKeysUsedUp);
    }

    void Signal(std::span<const ToneStep> tones) override {
        for (const ToneStep& t : tones)
            AppendLine("VTL_TONES", std::to_string(t.hertz) + " " + std::to_string(t.ticks));
    }

    void Beep() override { AppendLine("VTL_TONES", "beep"); }

    // Every reading moves the clock on by a tick, so that a loop polling it
    // reaches its end.
    double Clock() override {
        double now = Load<double>(video::kHeadlessClock);
        Store<double>(video::kHeadlessClock, WrapDay(now + kTickSeconds));
        return now;
    }

    void Pause(double seconds) override {
        double now = Load<double>(video::kHeadlessClock);
        Store<double>(video::kHeadlessClock, WrapDay(now + seconds + kTickSeconds));
    }

    void BeforeChild(bool) override { video::Sync(); }
    void AfterChild(bool) override {}
    void BeforeHandOver() override { video::Sync(); }

  private:
    std::string script_;
    int emptyPolls_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace vtl::con
