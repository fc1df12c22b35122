/*
 * Turns measured frame times into steadier steps and sums up a series of them in one line of text.
 * Pacing carries its state from call to call in the caller's residual alone, so one clock needs
 * one residual kept between frames. The report works on a sorted copy for its percentiles and on
 * the original order for its step-to-step count.
 */
#include "session/run/FramePacing.h"

#include "util/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevak2 {

double pacedFrameDt(double raw, double period, double& residual)
{
    if (raw <= 0.0 || period <= 0.0)
        return raw;
    // The floor of one period keeps a very short step from snapping to zero: at 0.2 periods it is
    // compared with 1, lies 0.8 away and passes through raw.
    const double snapped = std::max(std::round(raw / period), 1.0) * period;
    if (std::fabs(raw - snapped) > 0.3 * period || std::fabs(residual) > 2.0 * period) {
        residual = 0.0;
        return raw;
    }
    // Step plus new residual equals raw plus old residual, so no time is lost. With a 16.67 ms
    // period and no debt, raw 17.50 owes 0.83, repays 0.25, returns 16.92 and keeps 0.58.
    const double debt = raw - snapped + residual;
    const double limit = kPacingRepayPerFrame * period;
    const double repay = std::clamp(debt, -limit, limit);
    residual = debt - repay;
    return snapped + repay;
}

double seriesMedian(std::vector<double>& samples)
{
    if (samples.empty())
        return -1.0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

std::string pacingReportLine(const std::string& name, const std::vector<double>& samplesMs, const char* backend,
                             bool vsync, int32_t refreshHz)
{
    const size_t n = samplesMs.size();
    if (n == 0)
        return {};
    std::vector<double> sorted = samplesMs;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[n / 2];
    const double p5 = sorted[n * 5 / 100];
    const double p95 = sorted[n * 95 / 100];
    const double max = sorted.back();
    double sum = 0.0;
    double squares = 0.0;
    for (double v : samplesMs) {
        sum += v;
        squares += v * v;
    }
    const double mean = sum / static_cast<double>(n);
    // Rounding can push the variance of near-equal samples just below zero, which would make the
    // root NaN.
    const double sd = std::sqrt(std::max(squares / static_cast<double>(n) - mean * mean, 0.0));
    size_t uneven = 0;
    for (size_t i = 1; i < n; ++i)
        if (std::fabs(samplesMs[i] - samplesMs[i - 1]) > 0.3 * median)
            ++uneven;
    char line[384];
    std::snprintf(line, sizeof line,
                  "pacing %s (%s, vsync %d, %d Hz): %zu frames mean %.2f ms median %.2f sd %.2f p5 %.2f p95 %.2f "
                  "max %.2f, uneven steps %.1f%%",
                  name.c_str(), backend != nullptr ? backend : "", vsync ? 1 : 0, refreshHz, n, mean, median, sd, p5,
                  p95, max, 100.0 * static_cast<double>(uneven) / static_cast<double>(n));
    return line;
}

void printPacingReport(const std::string& name, const std::vector<double>& samplesMs, const char* backend, bool vsync,
                       int32_t refreshHz)
{
    const std::string line = pacingReportLine(name, samplesMs, backend, vsync, refreshHz);
    if (!line.empty())
        logInfo("%s", line.c_str());
}

} // namespace tevak2
