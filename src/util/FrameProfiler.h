#pragma once

// Where each frame's time goes, and a few rendering counts, kept for the last
// 120 frames for the debug overlay. Code times a zone with a ProfScope;
// renderers add to the counters directly. One process-wide instance. Main
// thread only; nothing allocates.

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
    static constexpr int32_t kHistory = 120;

    static FrameProfiler& get();

    // Closes the current frame into the rings and starts the next one.
    void beginFrame();

    // Over the frames in the rings; 0 before the first beginFrame.
    double avgMs(int32_t zone) const;
    double maxMs(int32_t zone) const;
    double lastMs(int32_t zone) const;
    double avgCount(int32_t counter) const;
    double lastCount(int32_t counter) const;

    // "?" for a value outside the enumeration.
    static const char* zoneName(int32_t zone);
    static const char* counterName(int32_t counter);

    std::array<double, kZoneCount> zoneMs{};      // the current frame
    std::array<int64_t, kCounterCount> counters{}; // the current frame
    std::array<std::array<float, kHistory>, kZoneCount> zoneHistory{};
    std::array<std::array<float, kHistory>, kCounterCount> counterHistory{};
    int32_t writeIndex = 0; // the slot the next frame goes to
    int32_t filled = 0;     // slots holding a frame, 0..120
};

// Adds its lifetime in milliseconds to one zone of the current frame; scopes of
// one zone add up.
class ProfScope {
public:
    explicit ProfScope(int32_t zone) : zone_(zone), start_(std::chrono::steady_clock::now()) {}
    ~ProfScope();
    ProfScope(const ProfScope&) = delete;
    ProfScope& operator=(const ProfScope&) = delete;

private:
    int32_t zone_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace tevak2
