// One tone of a signal: its frequency and how many clock ticks it lasts.
#pragma once

namespace vtl::con {

struct ToneStep {
    int hertz;
    int ticks;
};

}  // namespace vtl::con
