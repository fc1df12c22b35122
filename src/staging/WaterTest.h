#pragma once

// "--watertest": headless fluid scenarios judged on settling, work and falling
// speed. No window or device.

#include <cstddef>
#include <vector>

namespace tevak2 {

struct WaterTestTick {
    int changes = 0;    // cells the fluid changed during the tick
    size_t pending = 0; // the fluid's pending-update count after it
    double ms = 0.0;    // wall time of the tick
};

struct SettlingVerdict {
    int convergedTick = -1; // -1: never settled
    int total = 0;
    int peak = 0;
    size_t pendingPeak = 0;
    size_t finalPending = 0;
    double averageMs = 0.0;
    double longestMs = 0.0;
    bool failed = true;
};

// Judges one settling run: it converged at k - 10 when tick k was quiet after at
// least 11 quiet ticks; it fails unsettled, with updates left, with more than 8
// retained slots or later than an expected tick (-1: none).
SettlingVerdict judgeSettling(const std::vector<WaterTestTick>& ticks, size_t retainedSlots, int expectedTick);

// The falling-speed verdict: water must arrive within one second of frames at 60 Hz.
inline bool fallArrivedInTime(int arrivalFrame)
{
    return arrivalFrame >= 1 && arrivalFrame <= 60;
}

// Runs the seven scenarios; the exit status is the number that failed.
int runWaterTest();

} // namespace tevak2
