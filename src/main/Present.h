#pragma once

// The tail of every pass: the menu pointer, the frame count, the end of capture
// and benchmark runs with their report lines and image, the present, and the
// frame cap.

#include <string>
#include <vector>

namespace tevak2 {

struct BenchSeries;
struct Session;

void presentFrame(Session& s);

// The frame limit of the pass: the settings' cap with the background and
// stream-mode floors, and whether the software limiter holds the loop to it.
struct FrameCap {
    int cap = 0;
    bool limiter = false;
};
FrameCap frameCapOf(int fpsCap, bool streamMode, bool vsync, bool background, int benchFrames, bool capture,
                    int pacing);

// The limiter's deadline step: the seconds to sleep now (0 for none), the deadline
// moved on by whole intervals, or restarted when far behind or implausibly ahead.
double frameCapSleep(double now, double interval, double& deadline);

// Element min(floor(n x percent / 100), n - 1) of the sorted copy; -1 when empty.
double seriesPercentile(std::vector<double> samples, int percent);

// The run-end lines of a benchmark: zones, cost and frames.
std::vector<std::string> benchReportLines(const BenchSeries& b, int rd, double gpuAvgMs, size_t loaded, size_t meshes);

} // namespace tevak2
