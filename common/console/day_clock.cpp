#include "common/console/day_clock.h"

#include <sys/time.h>

#include <ctime>

namespace vtl::con {

double RealTimeOfDay() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm local{};
    time_t secs = tv.tv_sec;
    localtime_r(&secs, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + tv.tv_usec / 1e6;
}

double WrapDay(double seconds) {
    // Whole days off by integer steps: the clock needs no maths library.
    const double days = static_cast<double>(static_cast<long long>(seconds / kSecondsPerDay));
    double r = seconds - days * kSecondsPerDay;
    return r < 0 ? r + kSecondsPerDay : r;
}

}  // namespace vtl::con
