/*
 * Reads the calling thread's CPU clock as seconds, giving 0.0 when the clock call fails.
 */
#include "util/ThreadCpuClock.h"

#include <ctime>

namespace tevak2 {

double threadCpuSeconds()
{
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
        return 0.0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace tevak2
