// Turns the bytes a terminal sends into the keys of the PC keyboard
// (scan_codes.h).
//
// Terminals send function and cursor keys as escape sequences. The decoder
// knows the forms of xterm, tmux/screen, rxvt and the Linux console, plus the
// sequences the terminfo entry names for the running terminal. Bytes arrive in
// pieces, so it is incremental: Feed what was read, then take keys with Next
// until it returns no key. A sequence still incomplete waits for more bytes; when
// none came within the Esc delay, Next(true) settles it (a lone Esc is Esc).
// Characters come in the locale's character set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/console/pc_key.h"
#include "common/console/typed_characters.h"

namespace vtl::con {

// How long a lone Esc waits for the rest of a sequence, unless ESCDELAY
// (milliseconds, as for curses programs) says otherwise.
inline constexpr int kEscapeDelayMs = 50;
// The Esc delay of this run: ESCDELAY when it is a number of milliseconds
// (0 to 10000), else kEscapeDelayMs.
int EscapeDelayMs(const char* setting);

// A byte sequence the terminal sends and the key it stands for.
struct KeyString {
    std::string sequence;
    Key key;
};

class KeyDecoder {
  public:
    // `terminalKeys` (from terminfo) are tried before the built-in forms;
    // characters are read in `charset`.
    explicit KeyDecoder(std::vector<KeyString> terminalKeys = {},
                        const std::string& charset = "UTF-8");

    void Feed(std::string_view bytes);
    // The next complete key, or no key when there is none (yet). With
    // `timedOut` nothing more arrived within the Esc delay, so what is held
    // is complete.
    Key Next(bool timedOut = false);
    // Bytes are held that do not make a key yet.
    bool Holding() const { return !buffer_.empty(); }
    // Forgets held bytes (the terminal went to another program).
    void Clear() { buffer_.clear(); }

  private:
    std::string buffer_;
    std::vector<KeyString> terminalKeys_;
    TypedCharacters characters_;
};

}  // namespace vtl::con
