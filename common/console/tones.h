// The tone signals the programs share, one name each (one clock tick a tone
// unless the step says otherwise).
#pragma once

#include "common/console/console.h"

namespace vtl::con::tones {

// A maintenance step starts.
inline constexpr ToneStep kProgress[] = {{1300, 1}};
// Help is missing; a drive is not ready; a move that cannot go further.
inline constexpr ToneStep kAttention[] = {{1300, 1}, {600, 1}};
// A chosen file chosen again, and so taken back.
inline constexpr ToneStep kReverseAttention[] = {{600, 1}, {1300, 1}};
// A notice window opens.
inline constexpr ToneStep kWarning[] = {{1300, 1}, {600, 1}, {1300, 1}};
// A drive or path check fails.
inline constexpr ToneStep kDriveError[] = {{1300, 1}, {600, 1}, {1300, 1}, {600, 1}};
// A typed value is out of range.
inline constexpr ToneStep kOutOfRange[] = {{1300, 2}, {600, 1}};
// A letter or key the utilities screen does not take.
inline constexpr ToneStep kRefusedChoice[] = {{800, 1}, {600, 1}, {800, 1}};
// A menu has more than 100 items.
inline constexpr ToneStep kOverflow[] = {{800, 1}, {600, 1}, {800, 1},
                                         {600, 1}, {800, 1}, {600, 1}};
// A key the builder does not accept.
inline constexpr ToneStep kRefusedKey[] = {{800, 1}};
// No drive or no file type was chosen.
inline constexpr ToneStep kMissingInput[] = {{1300, 1}, {300, 1}};
// A key the line editor does not accept.
inline constexpr ToneStep kRefusedEdit[] = {{999, 1}};

}  // namespace vtl::con::tones
