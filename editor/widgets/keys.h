// The keys VTLEDIT acts on, as the console names them (scan_codes.h), and
// the ones that end a line edit.
#pragma once

#include "common/console/scan_codes.h"

namespace vtl::editor {

using con::Key;
using con::KeyRun;
namespace keys = con::keys;

// The keys that end a line edit and give the text back as it came; Enter
// and Alt+E end it keeping what was typed.
inline constexpr KeyRun kEndingKeys[] = {
    {keys::kEsc, keys::kEsc},
    {keys::kTab, keys::kTab},
    keys::kFunctionKeys,
    keys::kAltFunctionKeys,
    {keys::kShiftF7, keys::kShiftF10},
    {keys::kShiftTab, keys::kShiftTab},
    {keys::kHome, keys::kPgUp},  // Home, Up, PgUp
    {keys::kEnd, keys::kPgDn},   // End, Down, PgDn
    {keys::kAltC, keys::kAltC},
    {keys::kAltP, keys::kAltP},
    {keys::kAltD, keys::kAltD},
    {keys::kAltA, keys::kAltA},
    {keys::kAltF, keys::kAltF},
    {keys::kAltI, keys::kAltI},
    {keys::kAltH, keys::kAltH},
};

constexpr bool EndsLineEdit(Key k) {
    for (const KeyRun& r : kEndingKeys)
        if (r.Holds(k)) return true;
    return false;
}

}  // namespace vtl::editor
