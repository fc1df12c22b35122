#pragma once

// The timing arithmetic of the frame head: frame steps snapped to whole display
// refreshes, the world clock with its time speed and simulation sub-steps, and
// the reports over a series of frame times.

#include "world/WorldClock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

// The largest share of one refresh period that a frame may pay back of the debt.
constexpr double kPacingRepayPerFrame = 0.015;

// raw and period in seconds; residual is the caller's debt, kept between frames.
// Snaps raw to whole periods and moves at most 1.5 % of a period of the debt into
// the step; a step far from a whole period, or a debt beyond two periods, clears
// the debt and passes raw through. raw or period at 0 or below: raw, debt kept.
double pacedFrameDt(double raw, double period, double& residual);

// Sorts the series in place; its middle element, or -1 when it is empty.
double seriesMedian(std::vector<double>& samples);

// The report line of a series of frame times in milliseconds (at least 11 samples):
// "pacing NAME (BACKEND, vsync V, HZ Hz): n frames mean ... uneven steps ...%".
std::string pacingReportLine(const std::string& name, const std::vector<double>& samplesMs, const char* backend,
                             bool vsync, int32_t refreshHz);
// Logs pacingReportLine at info level.
void printPacingReport(const std::string& name, const std::vector<double>& samplesMs, const char* backend, bool vsync,
                       int32_t refreshHz);

} // namespace tevak2
