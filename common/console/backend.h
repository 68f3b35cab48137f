// What the console needs from the device behind the video memory. Two
// backends: the terminal (the default) and headless (VTL_CONSOLE=headless),
// and a plain fallback when there is neither a terminal nor the headless
// setting.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "common/console/pc_key.h"
#include "common/console/tone_step.h"

namespace vtl::con {

class Backend {
  public:
    virtual ~Backend() = default;
    // The video memory is attached; `firstProgram` is true for the program
    // that created it (a child takes over what its caller left).
    virtual void Start(bool firstProgram) = 0;
    // Puts the device back as it was found; what the screen shows stays.
    virtual void Stop() = 0;
    // Brings the device up to date with the visible page and the cursor.
    virtual void Present() = 0;
    // A key, or none when none arrives within `timeoutMs` (-1 waits as long
    // as it takes).
    virtual Key PollKey(int timeoutMs) = 0;
    // One signal of one or more tones.
    virtual void Signal(std::span<const ToneStep> tones) = 0;
    virtual void Beep() = 0;
    virtual double Clock() = 0;
    virtual void Pause(double seconds) = 0;
    virtual void BeforeChild(bool userShell) = 0;
    virtual void AfterChild(bool userShell) = 0;
    virtual void BeforeHandOver() = 0;
    // Rows `first`..`last` of the visible page are what the program ends
    // with (con::KeepOnLeaving); a backend that does not leave them
    // readable anyway writes them out where the run's screen gives way.
    virtual void KeepOnLeaving(int /*first*/, int /*last*/) {}
    // The prompt and the key wait of con::WaitKeyAfterUserProgram; a backend
    // without a terminal of its own shows the prompt on the page.
    virtual Key KeyAfterUserProgram(std::string_view prompt);
    // False for the plain fallback, which has no keys to give.
    virtual bool ReadsKeys() const { return true; }
};

// Ends a program that needs keys and has no terminal: the reason on
// standard error, status 1.
[[noreturn]] void RefuseWithoutTerminal();

// Held by the console calls that change the screen; a backend that updates
// the device on its own takes it first.
std::recursive_mutex& ConsoleLock();

// nullptr when standard input is no terminal it can drive.
std::unique_ptr<Backend> MakeTerminalBackend();
std::unique_ptr<Backend> MakeHeadlessBackend();
std::unique_ptr<Backend> MakePlainBackend();

}  // namespace vtl::con
