// The clock of the day: seconds after midnight, as the PC's timer counts them.
#pragma once

namespace vtl::con {

inline constexpr double kSecondsPerDay = 86400.0;
// One tick of the PC timer.
inline constexpr double kTickSeconds = 1.0 / 18.2;

// Local time of day with fractions.
double RealTimeOfDay();
// Seconds from `start` to `now`, both read from the clock of the day; a
// negative difference means midnight fell in between.
inline double ElapsedSince(double start, double now) {
    double d = now - start;
    return d < 0 ? d + kSecondsPerDay : d;
}
// `seconds` folded into one day.
double WrapDay(double seconds);

}  // namespace vtl::con
