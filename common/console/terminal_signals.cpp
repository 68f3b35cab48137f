#include "common/console/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/console/video_file.h"
#include "common/console/video_memory.h"

namespace vtl::con {
namespace {

Tty g_tty;
const std::uint8_t* g_memory = nullptr;
volatile sig_atomic_t g_owned = 0;
volatile sig_atomic_t g_repaint = 0;
// The handlers that ask for a repaint also write a byte here: a key wait
// polls it, so a resize that comes just before the wait begins still wakes it.
int g_wake[2] = {-1, -1};
char g_restore[128] = "";
std::size_t g_restoreSize = 0;
char g_sizeBack[32] = "";
char g_enterScreen[64] = "";
std::size_t g_enterScreenSize = 0;
char g_leaveScreen[64] = "";
std::size_t g_leaveScreenSize = 0;
volatile sig_atomic_t g_sizeBackSize = 0;

std::size_t CopyInto(char* target, std::size_t room, std::string_view text) {
    std::size_t n = text.size() < room ? text.size() : 0;
    for (std::size_t i = 0; i < n; ++i) target[i] = text[i];
    return n;
}

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,  SIGINT, SIGQUIT, SIGSEGV,
                                  SIGBUS,  SIGABRT, SIGFPE, SIGILL};

// Digits of n into `out`; returns the end. Async-signal-safe.
char* PutNumber(char* out, int n) {
    char digits[8];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && count < 8);
    while (count > 0) *out++ = digits[--count];
    return out;
}

// Async-signal-safe.
void LeaveRunScreen() {
    if (g_owned) WriteAll(g_tty.out, g_leaveScreen, g_leaveScreenSize);
}

void OnEndingSignal(int sig) {
    RestoreTerminal();
    LeaveRunScreen();
    if (g_owned) GiveBackSize();
    signal(sig, SIG_DFL);
    raise(sig);
}

void Install(int sig, void (*handler)(int), int flags);

// Async-signal-safe.
void AskForRepaint() {
    g_repaint = 1;
    if (g_wake[1] < 0) return;
    int savedErrno = errno;
    const char byte = 0;
    (void)!write(g_wake[1], &byte, 1);  // a full pipe wakes the wait already
    errno = savedErrno;
}

void OnStop(int) {
    int savedErrno = errno;
    RestoreTerminal();
    LeaveRunScreen();
    signal(SIGTSTP, SIG_DFL);
    // The handler runs with SIGTSTP blocked: unblocked, the raise stops the
    // program here; blocked, it would come back to this handler for ever.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Going on after the stop: take the terminal again and paint it whole.
    Install(SIGTSTP, OnStop, SA_RESTART);
    if (g_owned) {
        WriteAll(g_tty.out, g_enterScreen, g_enterScreenSize);
        EnterRaw(g_tty);
    }
    AskForRepaint();
    errno = savedErrno;
}

void OnResize(int) {
    AskForRepaint();
}

// Going on after a stop that could not be caught (SIGSTOP): the shell may
// have set its own modes meanwhile; take the terminal again and paint it.
void OnContinue(int) {
    int savedErrno = errno;
    if (g_owned) EnterRaw(g_tty);
    AskForRepaint();
    errno = savedErrno;
}

void Install(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(sig, &action, nullptr);
}

}  // namespace

void ArmEndingSignals(bool overOthers) {
    for (int sig : kEndingSignals) {
        // Without a terminal to put back, a signal someone else handles or
        // ignores (a sanitizer's crash report, nohup) is left to them.
        struct sigaction found {};
        sigaction(sig, nullptr, &found);
        if (!overOthers && found.sa_handler != SIG_DFL && found.sa_handler != OnEndingSignal)
            continue;
        Install(sig, OnEndingSignal, SA_RESETHAND | SA_NODEFER);
    }
}

void ArmTerminalSignals(const Tty& tty, const std::uint8_t* memory, std::string_view restore) {
    g_restoreSize = CopyInto(g_restore, sizeof g_restore, restore);
    g_tty = tty;
    g_memory = memory;
    g_owned = 1;
    // Not inherited by the programs the suite starts.
    if (g_wake[0] < 0 && pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
    ArmEndingSignals(true);
    Install(SIGTSTP, OnStop, SA_RESTART);
    Install(SIGCONT, OnContinue, SA_RESTART);
    // No SA_RESTART: a resize wakes the key wait so the screen follows at once.
    Install(SIGWINCH, OnResize, 0);
}

void SetRunScreen(std::string_view enter, std::string_view leave) {
    g_enterScreenSize = CopyInto(g_enterScreen, sizeof g_enterScreen, enter);
    g_leaveScreenSize = CopyInto(g_leaveScreen, sizeof g_leaveScreen, leave);
}

void SetTerminalOwned(bool owned) {
    g_owned = owned ? 1 : 0;
}

void RestoreTerminal() {
    if (!g_owned) return;
    char text[sizeof g_restore + 32];
    char* p = text;
    for (std::size_t i = 0; i < g_restoreSize; ++i) *p++ = g_restore[i];
    if (g_memory != nullptr) {
        int page = g_memory[video::kVisiblePage] & 3;
        int row = g_memory[video::kCursorPositions + page * 2];
        int column = g_memory[video::kCursorPositions + page * 2 + 1];
        // In a view of 24 rows the terminal's rows are the page's less the hidden one.
        if (g_memory[video::kShownRows] == 2) --row;
        if (g_memory[video::kShownRows] == 1 && row == kRows) row = kRows - 1;
        if (row >= 1 && row <= kRows && column >= 1 && column <= kColumns) {
            *p++ = '\x1b';
            *p++ = '[';
            p = PutNumber(p, row);
            *p++ = ';';
            p = PutNumber(p, column);
            *p++ = 'H';
        }
    }
    WriteAll(g_tty.out, text, static_cast<std::size_t>(p - text));
    LeaveRaw(g_tty);
}

void SetSizeToGiveBack(std::string_view sequence) {
    g_sizeBackSize = 0;
    g_sizeBackSize = static_cast<sig_atomic_t>(CopyInto(g_sizeBack, sizeof g_sizeBack, sequence));
}

void GiveBackSize() {
    std::size_t n = static_cast<std::size_t>(g_sizeBackSize);
    g_sizeBackSize = 0;
    if (n > 0) WriteAll(g_tty.out, g_sizeBack, n);
}

bool TakeRepaintRequest() {
    if (g_wake[0] >= 0) {
        char bytes[64];
        while (read(g_wake[0], bytes, sizeof bytes) > 0) {
        }
    }
    if (!g_repaint) return false;
    g_repaint = 0;
    return true;
}

int RepaintWakeDescriptor() {
    return g_wake[0];
}

}  // namespace vtl::con
