// The terminal backend: shows the visible page of the video memory on the
// terminal and reads its keys. A run shows on the terminal's alternate
// screen where terminfo declares one: the first program enters it, the
// programs it starts share it (a child of the suite takes over what its
// caller shows), the user's shell and programs get the terminal's own
// screen, and the run's end gives that screen back with only what the run
// ends with written on it (a banner, a refusal, the error trap's line).
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include "common/base/error_code.h"
#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/console/backend.h"
#include "common/console/cp437.h"
#include "common/console/day_clock.h"
#include "common/console/key_decoder.h"
#include "common/console/renderer.h"
#include "common/console/terminal_keys.h"
#include "common/console/terminal_output.h"
#include "common/console/terminal_signals.h"
#include "common/console/terminal_tty.h"
#include "common/console/video_memory.h"

namespace vtl::con {
namespace {

using Steady = std::chrono::steady_clock;

// How often a pause looks at the terminal.
constexpr int kPauseStepMs = 20;
// While a program works, what it drew reaches the terminal at least this often.
constexpr auto kUpdateInterval = std::chrono::milliseconds(50);
// How long a terminal asked for a 25th row may take to give it.
constexpr int kRoomWaitMs = 300;
constexpr int kRoomStepMs = 10;
constexpr int kViewRows = kRows - 1;
constexpr std::size_t kRowBytes = kColumns * 2;

// xterm's window operation that asks for a size in rows and columns; many
// terminals that call themselves xterm honour it.
std::string SizeRequest(int rows, int columns) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

bool AsksForRoom() {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::string_view(term).starts_with("xterm");
}

int MillisecondsLeft(Steady::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

CursorLook PageCursor(const std::uint8_t* m) {
    int page = m[video::kVisiblePage] & 3;
    CursorLook c;
    c.row = m[video::kCursorPositions + page * 2];
    c.column = m[video::kCursorPositions + page * 2 + 1];
    c.visible = m[video::kCursorVisible] ? 1 : 0;
    c.start = m[video::kCursorStart];
    c.stop = m[video::kCursorStop];
    return c;
}

CursorLook LoadShadowCursor(const std::uint8_t* m) {
    const std::uint8_t* s = m + video::kShadowCursor;
    return {s[0], s[1], s[2], s[3], s[4]};
}

void StoreShadowCursor(std::uint8_t* m, const CursorLook& c) {
    std::uint8_t* s = m + video::kShadowCursor;
    s[0] = c.row;
    s[1] = c.column;
    s[2] = c.visible;
    s[3] = c.start;
    s[4] = c.stop;
}

class TerminalBackend : public Backend {
  public:
    // Takes note of the terminal's modes; false when there is no terminal
    // to drive, so that the console chooses another backend before it opens.
    // A terminal that cannot show the screen is refused before anything is
    // written to it.
    bool Claim() {
        if (!OpenTty(tty_)) return false;
        DescribedOutput described = DescribeOutput(tty_.out);
        if (!described.form) {
            PointToManual(described.refusal);
            std::exit(status::kFailed);
        }
        form_ = std::move(*described.form);
        return true;
    }

    void Start(bool firstProgram) override {
        memory_ = video::Memory();
        decoder_ = KeyDecoder(TerminfoKeys(tty_.out), LocaleCharset());
        escapeDelayMs_ = EscapeDelayMs(std::getenv("ESCDELAY"));
        const char* sound = std::getenv("VTL_SOUND");
        silent_ = sound != nullptr && std::string_view(sound) == "off";
        EnterRaw(tty_);
        ArmTerminalSignals(tty_, memory_, form_.Restore());
        if (firstProgram) {
            std::uint32_t pid = static_cast<std::uint32_t>(getpid());
            std::memcpy(memory_ + video::kRunScreenPid, &pid, sizeof pid);
            WriteAll(tty_.out, form_.enterScreen);
        }
        endsRun_ = EndsRunScreen();
        if (endsRun_) SetRunScreen(form_.enterScreen, form_.LeaveRunScreen());
        if (!form_.enableAlternate.empty()) WriteAll(tty_.out, form_.enableAlternate);
        TtySize(tty_, rows_, columns_);
        if (firstProgram) AskForRoom();
        if (AskedHere())
            SetSizeToGiveBack(SizeRequest(memory_[video::kRowsBeforeAsking], columns_));
        // The first program of a run does not know what the terminal shows;
        // a program started by another diffs against what its caller left.
        repaint_ = firstProgram || memory_[video::kShadowValid] != 1;
        started_ = true;
        Present();
        StartUpdates();
    }

    ~TerminalBackend() override { StopUpdates(); }

    void Stop() override {
        if (!started_) return;
        StopUpdates();
        GiveBack();
        if (endsRun_) {
            WriteAll(tty_.out, form_.LeaveRunScreen() + KeptText());
            SetRunScreen("", "");
        }
        if (AskedHere()) {
            GiveBackSize();
            memory_[video::kRowsBeforeAsking] = 0;
        }
        started_ = false;
    }

    void Present() override {
        if (!started_ || !owned_) return;
        if (TakeRepaintRequest()) repaint_ = true;
        if (repaint_) TtySize(tty_, rows_, columns_);
        if (rows_ > 0 && (rows_ < kViewRows || columns_ < kColumns)) {
            // Wait with the notice until the terminal is large enough.
            if (!notice_) WriteAll(tty_.out, renderer_.TooSmall());
            notice_ = true;
            repaint_ = false;
            memory_[video::kShadowValid] = 0;
            return;
        }
        if (notice_) repaint_ = true;
        notice_ = false;
        const std::uint8_t* page = memory_ + (memory_[video::kVisiblePage] & 3) * video::kPageBytes;
        CursorLook cursor = PageCursor(memory_);
        View view;
        if (rows_ > 0 && rows_ < kRows) view = View{FollowedTop(page, cursor), kViewRows};
        std::uint8_t shown = view.rows == kRows ? 0 : static_cast<std::uint8_t>(view.top + 1);
        if (memory_[video::kShownRows] != shown) repaint_ = true;
        memory_[video::kShownRows] = shown;
        CursorLook shadowCursor = LoadShadowCursor(memory_);
        if (repaint_) shadowCursor = CursorLook{};
        std::string out = renderer_.Render(page, cursor, memory_ + video::kShadowCells,
                                           shadowCursor, repaint_, view);
        StoreShadowCursor(memory_, shadowCursor);
        memory_[video::kShadowValid] = 1;
        repaint_ = false;
        if (!out.empty()) WriteAll(tty_.out, out);
    }

    Key PollKey(int timeoutMs) override {
        Steady::time_point deadline =
            Steady::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
        for (;;) {
            Key key = decoder_.Next(false);
            if (!key.None() && Shown()) return key;
            if (!key.None()) continue;
            if (decoder_.Holding()) {
                // Part of a sequence: the rest follows at once or never.
                if (!WaitForBytes(escapeDelayMs_)) {
                    key = decoder_.Next(true);
                    if (!key.None() && Shown()) return key;
                }
                continue;
            }
            int wait = timeoutMs < 0 ? -1 : MillisecondsLeft(deadline);
            if (!WaitForBytes(wait) && timeoutMs >= 0 && MillisecondsLeft(deadline) == 0) {
                return {};
            }
        }
    }

    void Signal(std::span<const ToneStep> tones) override {
        if (!tones.empty()) Beep();
    }

    void Beep() override {
        if (!silent_ && started_ && owned_) WriteAll(tty_.out, "\a");
    }

    double Clock() override { return RealTimeOfDay(); }

    void Pause(double seconds) override {
        double start = Clock();
        while (ElapsedSince(start, Clock()) <= seconds) {
            poll(nullptr, 0, kPauseStepMs);
            Present();  // a resize meanwhile is shown at once
        }
    }

    void KeepOnLeaving(int first, int last) override {
        keptFirst_ = first;
        keptLast_ = last;
    }

    void BeforeChild(bool userShell) override {
        if (!started_) return;
        Present();
        childRunning_ = true;    // the child draws now; this program waits
        if (!userShell) return;  // a program of the suite goes on from here
        GiveBack();
        if (!form_.leaveScreen.empty()) {
            WriteAll(tty_.out, form_.leaveScreen + KeptText());
            keptFirst_ = keptLast_ = 0;
        }
        memory_[video::kShadowValid] = 0;
        owned_ = false;
        SetTerminalOwned(false);
    }

    void AfterChild(bool userShell) override {
        if (!started_) return;
        childRunning_ = false;
        EnterRaw(tty_);
        if (userShell && !owned_) WriteAll(tty_.out, form_.enterScreen);
        owned_ = true;
        SetTerminalOwned(true);
        decoder_.Clear();
        // Another program wrote to the terminal: its colours and cursor are
        // not what this one last sent.
        renderer_.Forget();
        if (userShell) repaint_ = true;
        Present();
    }

    Key KeyAfterUserProgram(std::string_view prompt) override {
        if (!started_ || owned_) return Backend::KeyAfterUserProgram(prompt);
        // The user's program left its own screen: the prompt goes after it,
        // and the key is read one press at a time without echo.
        WriteAll(tty_.out, "\r\n" + Cp437ToUtf8(prompt));
        EnterRaw(tty_);
        decoder_.Clear();
        Key key = PollKey(-1);
        LeaveRaw(tty_);
        return key;
    }

    void BeforeHandOver() override {
        if (!started_) return;
        childRunning_ = true;
        GiveBack();  // the shadow stays valid: the next program goes on from it
        // Should the next program not start, AfterChild takes the terminal
        // back and this program goes on showing its screen.
        owned_ = false;
    }

  private:
    // Between the program's own calls, which bring the terminal up to date
    // when they wait, a thread does it while the program works: progress
    // messages show as they are drawn, not at the next key read.
    void StartUpdates() {
        stopUpdates_ = false;
        // Signals go to the program's own thread, whose waits they wake.
        sigset_t all;
        sigset_t before;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &before);
        updater_ = std::thread([this] { UpdateWhileWorking(); });
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }

    void StopUpdates() {
        if (!updater_.joinable()) return;
        {
            std::lock_guard<std::mutex> hold(updateMutex_);
            stopUpdates_ = true;
        }
        updateWake_.notify_all();
        updater_.join();
    }

    void UpdateWhileWorking() {
        std::unique_lock<std::mutex> wait(updateMutex_);
        while (!updateWake_.wait_for(wait, kUpdateInterval, [this] { return stopUpdates_; })) {
            // A program inside a console call is drawing or waiting, and
            // brings the terminal up to date itself.
            std::unique_lock<std::recursive_mutex> console(ConsoleLock(), std::try_to_lock);
            if (console.owns_lock() && !childRunning_) Present();
        }
    }

    // False while the notice stands instead of the page: a key typed then
    // would act on a screen nobody can see, so it is dropped with the bell.
    bool Shown() {
        if (!notice_) return true;
        Beep();
        return false;
    }

    // The first row a view of 24 rows shows (0: rows 1..24, 1: rows 2..25):
    // the one with the cursor, else the edge row just drawn, else as before.
    int FollowedTop(const std::uint8_t* page, const CursorLook& cursor) const {
        if (cursor.visible == 1 && cursor.row == 1) return 0;
        if (cursor.visible == 1 && cursor.row == kRows) return 1;
        const std::uint8_t* shadow = memory_ + video::kShadowCells;
        std::size_t last = (kRows - 1) * kRowBytes;
        bool firstDrawn = std::memcmp(page, shadow, kRowBytes) != 0;
        bool lastDrawn = std::memcmp(page + last, shadow + last, kRowBytes) != 0;
        if (lastDrawn && !firstDrawn) return 1;
        if (firstDrawn && !lastDrawn) return 0;
        return memory_[video::kShownRows] == 2 ? 1 : 0;
    }

    // A terminal of 24 rows that may honour the request is asked once for a
    // 25th; the program that asked gives the rows back at its end.
    void AskForRoom() {
        if (rows_ != kViewRows || columns_ < kColumns || !AsksForRoom()) return;
        WriteAll(tty_.out, SizeRequest(kRows, columns_));
        memory_[video::kRowsBeforeAsking] = static_cast<std::uint8_t>(rows_);
        std::uint32_t pid = static_cast<std::uint32_t>(getpid());
        std::memcpy(memory_ + video::kAskingPid, &pid, sizeof pid);
        for (int waited = 0; waited < kRoomWaitMs && rows_ < kRows; waited += kRoomStepMs) {
            poll(nullptr, 0, kRoomStepMs);
            TtySize(tty_, rows_, columns_);
        }
    }

    // The run's screen ends with this program: the first of the run, or
    // what it handed over to (the same process).
    bool EndsRunScreen() const {
        std::uint32_t pid = 0;
        std::memcpy(&pid, memory_ + video::kRunScreenPid, sizeof pid);
        return pid == static_cast<std::uint32_t>(getpid());
    }

    // The rows kept with KeepOnLeaving as plain lines, blank ones at the
    // end left out.
    std::string KeptText() const {
        if (keptFirst_ == 0) return {};
        const std::uint8_t* page = memory_ + (memory_[video::kVisiblePage] & 3) * video::kPageBytes;
        std::string text;
        std::string blankRows;
        for (int row = keptFirst_; row <= keptLast_; ++row) {
            std::string cells;
            for (int column = 1; column <= kColumns; ++column)
                cells += static_cast<char>(page[video::CellOffset(0, row, column)]);
            std::size_t end = cells.find_last_not_of(std::string(" \0", 2));
            cells.erase(end == std::string::npos ? 0 : end + 1);
            if (cells.empty()) {
                blankRows += "\r\n";
                continue;
            }
            text += blankRows + form_.PlainText(cells) + "\r\n";
            blankRows.clear();
        }
        return text;
    }

    bool AskedHere() const {
        std::uint32_t pid = 0;
        std::memcpy(&pid, memory_ + video::kAskingPid, sizeof pid);
        return memory_[video::kRowsBeforeAsking] != 0 &&
               pid == static_cast<std::uint32_t>(getpid());
    }

    // Terminal as found, screen as it stands, cursor where the page has it.
    void GiveBack() {
        Present();
        RestoreTerminal();
        SetTerminalOwned(false);
        // The terminal now shows the cursor in its usual shape.
        CursorLook c = LoadShadowCursor(memory_);
        c.visible = 1;
        c.start = CursorLook::kUnknown;
        c.row = 0;
        c.column = 0;
        StoreShadowCursor(memory_, c);
        renderer_.Forget();
    }

    // Waits up to `timeoutMs` (-1: no limit) for input and feeds what came;
    // false when nothing came. A resize meanwhile is painted at once.
    bool WaitForBytes(int timeoutMs) {
        pollfd p[2] = {{tty_.in, POLLIN, 0}, {RepaintWakeDescriptor(), POLLIN, 0}};
        int n = poll(p, p[1].fd >= 0 ? 2 : 1, timeoutMs);
        if (n < 0) {
            Present();  // interrupted: most likely a resize
            return false;
        }
        if (n == 0) return false;
        if (p[1].revents != 0) {
            Present();  // a resize, or going on after a stop
            if (p[0].revents == 0) return false;
        }
        // One byte at a time: what the user typed ahead stays in the terminal
        // for whichever program of the suite reads next, as the PC's keyboard
        // buffer was shared, instead of ending with a program that took it.
        char byte;
        ssize_t got = read(tty_.in, &byte, 1);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
        if (got <= 0) Throw(err::kDeviceIO);  // the terminal has gone
        decoder_.Feed(std::string_view(&byte, 1));
        return true;
    }

    std::uint8_t* memory_ = nullptr;
    Tty tty_;
    KeyDecoder decoder_;
    OutputForm form_;
    Renderer renderer_{form_};
    int rows_ = 0;
    int columns_ = 0;
    bool started_ = false;
    bool owned_ = true;
    bool repaint_ = true;
    bool notice_ = false;
    bool silent_ = false;
    int escapeDelayMs_ = kEscapeDelayMs;
    bool childRunning_ = false;
    bool endsRun_ = false;
    int keptFirst_ = 0;  // rows kept for after the run, 0 for none
    int keptLast_ = 0;
    std::thread updater_;
    std::mutex updateMutex_;
    std::condition_variable updateWake_;
    bool stopUpdates_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend() {
    auto backend = std::make_unique<TerminalBackend>();
    if (!backend->Claim()) return nullptr;
    return backend;
}

}  // namespace vtl::con
