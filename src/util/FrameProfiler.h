#pragma once

// Where each frame's time goes, and a few rendering counts. Declared with little
// effect until the profiler lands: the current frame's sums only, no history.
// Main thread only.

#include <array>
#include <chrono>
#include <cstdint>

namespace tevak2 {

class FrameProfiler {
public:
    enum Zone : int32_t {
        Frame = 0,
        WorldStep,
        FluidStep,
        Light,
        Stream,
        Upload,
        Render,
        Opaque,
        Entities,
        Transparent,
        Present,
        kZoneCount
    };
    enum Counter : int32_t { ChunkDraws = 0, FrustumCulled, OcclusionCulled, Triangles, kCounterCount };

    static FrameProfiler& get()
    {
        static FrameProfiler instance;
        return instance;
    }
    void beginFrame()
    {
        zoneMs.fill(0.0);
        counters.fill(0);
    }

    std::array<double, kZoneCount> zoneMs{};
    std::array<int64_t, kCounterCount> counters{};
};

// Adds its lifetime in milliseconds to one zone of the current frame.
class ProfScope {
public:
    explicit ProfScope(int32_t zone) : m_zone(zone), m_start(std::chrono::steady_clock::now()) {}
    ~ProfScope()
    {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_start);
        if (m_zone >= 0 && m_zone < FrameProfiler::kZoneCount)
            FrameProfiler::get().zoneMs[static_cast<size_t>(m_zone)] += static_cast<double>(ns.count()) / 1e6;
    }
    ProfScope(const ProfScope&) = delete;
    ProfScope& operator=(const ProfScope&) = delete;

private:
    int32_t m_zone;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace tevak2
