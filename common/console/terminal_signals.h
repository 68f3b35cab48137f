// Signals under the terminal backend: whatever ends the program (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT, a crash) first puts the terminal back as it was
// found and removes the private video memory (under every backend); a stop (SIGTSTP) gives the
// terminal back until the program goes on; a resize is noted for the next update of the screen.
#pragma once

#include <csignal>
#include <cstdint>
#include <string_view>

#include "common/console/terminal_tty.h"

namespace vtl::con {

// Arms the handlers of the signals that end a program: the private video
// memory goes with it. Every backend; only the terminal's (`overOthers`)
// takes a signal that already has a handler or is ignored.
void ArmEndingSignals(bool overOthers);
// Arms the handlers for `tty`, those above included; `memory` is the video memory, whose visible
// page's cursor is where the terminal's cursor is left.
// `restore` is what puts the terminal's attributes, character set and
// cursor back (at most 120 bytes).
void ArmTerminalSignals(const Tty& tty, const std::uint8_t* memory, std::string_view restore);
// What gives the terminal its rows back at the end ("" for nothing), sent
// by GiveBackSize or by a signal that ends the program.
void SetSizeToGiveBack(std::string_view sequence);
// Sends it once. Async-signal-safe.
void GiveBackSize();
// What enters and leaves the run's screen (the alternate screen), for the
// program whose end ends it ("" for the others): a signal that ends it
// leaves that screen, a stop leaves it until the program goes on.
void SetRunScreen(std::string_view enter, std::string_view leave);
// While false (the user's shell has the terminal) a signal leaves the
// terminal's modes alone.
void SetTerminalOwned(bool owned);
// The restore the handlers do, for the ordinary ways out as well: colours
// reset, cursor shown in its usual shape at the visible page's cursor,
// modes as found. Async-signal-safe.
void RestoreTerminal();
// True once after the terminal changed size or the program went on after a
// stop: the whole screen must be painted again.
bool TakeRepaintRequest();
// Readable while a repaint request waits (-1 before the handlers are armed):
// a wait for keys polls it beside the terminal. TakeRepaintRequest empties it.
int RepaintWakeDescriptor();

}  // namespace vtl::con
