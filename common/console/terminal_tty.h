// The terminal device under the terminal backend: its modes, its size and
// writing to it. Restoring is async-signal-safe, so the signal handlers share
// it.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace vtl::con {

struct Tty {
    int in = 0;   // keys come from here
    int out = 1;  // the screen goes here
    bool saved = false;
    termios found{};  // the modes the program found
    termios raw{};    // the modes while the program runs
};

// Opens the terminal: notes its modes; false when input is not a terminal.
bool OpenTty(Tty& tty);
// Keys one by one, unechoed, with no signals from keys: Ctrl+C is code 3
// as it was to the programs on the PC, and no key ends a program behind its
// back.
void EnterRaw(const Tty& tty);
// The modes the program found. Async-signal-safe.
void LeaveRaw(const Tty& tty);
// Writes everything, retrying after interruptions. Async-signal-safe.
void WriteAll(int fd, const char* data, std::size_t size);
inline void WriteAll(int fd, std::string_view text) {
    WriteAll(fd, text.data(), text.size());
}
// Rows and columns of the terminal, 0 when it does not say.
void TtySize(const Tty& tty, int& rows, int& columns);

}  // namespace vtl::con
