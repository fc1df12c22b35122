/*
 * Keeps a short history of time per zone and of counts per frame. ProfScope adds its lifetime to
 * the running total of its zone, and beginFrame moves all totals into ring buffers and clears
 * them. The getters read just the rings, so the frame in progress does not show until the next
 * beginFrame.
 */
#include "util/FrameProfiler.h"

#include <algorithm>

namespace tevak2 {

namespace {

// Indexed by zone number, so the order must match the zone constants. A missing entry would be a
// null pointer.
constexpr const char* kZoneNames[FrameProfiler::kZoneCount] = {
    "frame", "world", "fluid", "light", "stream", "upload", "render", "opaque", "entities", "transp", "present",
};
constexpr const char* kCounterNames[FrameProfiler::kCounterCount] = {
    "chunk draws", "frustum culled", "occl culled", "triangles",
};

// Slots fill from 0 upwards, so the first `filled` entries are the valid ones even before the ring
// is full. Order does not matter for a mean.
double ringAverage(const std::array<float, FrameProfiler::kHistory>& ring, int32_t filled)
{
    if (filled <= 0)
        return 0.0;
    double sum = 0.0;
    for (int32_t i = 0; i < filled; ++i)
        sum += ring[static_cast<size_t>(i)];
    return sum / filled;
}

double ringLast(const std::array<float, FrameProfiler::kHistory>& ring, int32_t filled, int32_t writeIndex)
{
    if (filled <= 0)
        return 0.0;
    // The newest entry lies just before writeIndex. Adding kHistory first keeps the index from
    // going negative: at writeIndex 0 it gives kHistory - 1.
    return ring[static_cast<size_t>((writeIndex + FrameProfiler::kHistory - 1) % FrameProfiler::kHistory)];
}

bool validZone(int32_t zone)
{
    return zone >= 0 && zone < FrameProfiler::kZoneCount;
}

bool validCounter(int32_t counter)
{
    return counter >= 0 && counter < FrameProfiler::kCounterCount;
}

} // namespace

FrameProfiler& FrameProfiler::get()
{
    static FrameProfiler instance;
    return instance;
}

// Files the totals of the frame that has just ended, so it must run once per frame.
void FrameProfiler::beginFrame()
{
    const size_t slot = static_cast<size_t>(writeIndex);
    for (size_t z = 0; z < zoneHistory.size(); ++z)
        zoneHistory[z][slot] = static_cast<float>(zoneMs[z]);
    for (size_t c = 0; c < counterHistory.size(); ++c)
        counterHistory[c][slot] = static_cast<float>(counters[c]);
    zoneMs.fill(0.0);
    counters.fill(0);
    // Once the ring is full, the next write replaces the oldest frame.
    writeIndex = (writeIndex + 1) % kHistory;
    if (filled < kHistory)
        ++filled;
}

double FrameProfiler::avgMs(int32_t zone) const
{
    return validZone(zone) ? ringAverage(zoneHistory[static_cast<size_t>(zone)], filled) : 0.0;
}

double FrameProfiler::maxMs(int32_t zone) const
{
    if (!validZone(zone))
        return 0.0;
    double best = 0.0;
    for (int32_t i = 0; i < filled; ++i)
        best = std::max(best, static_cast<double>(zoneHistory[static_cast<size_t>(zone)][static_cast<size_t>(i)]));
    return best;
}

double FrameProfiler::lastMs(int32_t zone) const
{
    return validZone(zone) ? ringLast(zoneHistory[static_cast<size_t>(zone)], filled, writeIndex) : 0.0;
}

double FrameProfiler::avgCount(int32_t counter) const
{
    return validCounter(counter) ? ringAverage(counterHistory[static_cast<size_t>(counter)], filled) : 0.0;
}

double FrameProfiler::lastCount(int32_t counter) const
{
    return validCounter(counter) ? ringLast(counterHistory[static_cast<size_t>(counter)], filled, writeIndex) : 0.0;
}

const char* FrameProfiler::zoneName(int32_t zone)
{
    return validZone(zone) ? kZoneNames[zone] : "?";
}

const char* FrameProfiler::counterName(int32_t counter)
{
    return validCounter(counter) ? kCounterNames[counter] : "?";
}

// Adds rather than assigns, so several scopes of one zone sum up within a frame: 2500000 ns adds
// 2.5 ms. A zone out of range is ignored.
ProfScope::~ProfScope()
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_);
    if (validZone(zone_))
        FrameProfiler::get().zoneMs[static_cast<size_t>(zone_)] += static_cast<double>(ns.count()) / 1e6;
}

} // namespace tevak2
