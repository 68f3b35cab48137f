/*
 * Notes the terminal's modes once, derives the raw ones from them and switches between the two;
 * the saved flag keeps EnterRaw and LeaveRaw from applying modes that were never read.
 */
#include "common/console/terminal_tty.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace vtl::con {

bool OpenTty(Tty& tty) {
    tty.in = STDIN_FILENO;
    // With output redirected, the screen goes to the terminal the keys come from.
    tty.out = isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDIN_FILENO;
    if (tcgetattr(tty.in, &tty.found) != 0) return false;
    tty.saved = true;
    tty.raw = tty.found;
    tty.raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    tty.raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tty.raw.c_cflag &= ~(CSIZE | PARENB);
    tty.raw.c_cflag |= CS8;
    tty.raw.c_cc[VMIN] = 1;
    tty.raw.c_cc[VTIME] = 0;
    return true;
}

void EnterRaw(const Tty& tty) {
    // TCSADRAIN lets output already written leave under the old modes first.
    if (tty.saved) tcsetattr(tty.in, TCSADRAIN, &tty.raw);
}

void LeaveRaw(const Tty& tty) {
    if (tty.saved) tcsetattr(tty.in, TCSADRAIN, &tty.found);
}

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return;  // the terminal is gone: nothing left to show anything on
        }
        // One write may take only part, such as 10 of 30 bytes; the next round sends the rest.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void TtySize(const Tty& tty, int& rows, int& columns) {
    winsize ws{};
    if (ioctl(tty.out, TIOCGWINSZ, &ws) == 0) {
        rows = ws.ws_row;
        columns = ws.ws_col;
    } else {
        rows = 0;
        columns = 0;
    }
}

}  // namespace vtl::con
