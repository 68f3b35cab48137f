// For in-process tests of code that draws on the console.
#pragma once

namespace vtl::con::testing {

// Closes the console as the program's end would and forgets the mapping and
// every per-program setting (active page, colours, print window), so that the
// next console call opens afresh with the environment as it is then: set
// VTL_CONSOLE=headless, VTL_VIDEO, VTL_KEYS and VTL_TONES first.
void Reset();

}  // namespace vtl::con::testing
