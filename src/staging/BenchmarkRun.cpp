#include "staging/BenchmarkRun.h"

#include "dimension/Dimension.h"
#include "session/Session.h"
#include "session/world/Streaming.h"
#include "util/FrameProfiler.h"
#include "util/PassClock.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// One frame in this many is split pass by pass: the waits between its passes
// take away the overlap of drawing and recording, so it is kept out of the
// frame series.
constexpr int32_t kSplitEvery = 5;

double finishSpan(void* device)
{
    return static_cast<rhi::Device*>(device)->finishPassSpan();
}

} // namespace

// The camera turns once around during a benchmark; after its first tenth every
// pass adds its times and counts to the series.
void benchmarkPass(Session& s)
{
    FrameState& f = s.frame;
    const int32_t n = s.world.args.benchFrames;
    if (n < 1)
        return;
    const bool fluidScene = s.world.args.portalCurrentScene || s.world.args.portalWater || s.world.args.portalOcean || s.world.args.fluidStress;
    if (!fluidScene) {
        s.world.player.camera.yaw = static_cast<float>(f.frameCounter) * 360.0f / static_cast<float>(n);
        s.world.player.camera.pitch = -12.0f;
    }
    if (f.frameCounter < std::max(n / 10, 1))
        return;
    BenchSeries& b = f.bench;
    PassClock& passes = PassClock::get();
    passes.frameBoundary(b.started && f.frameCounter % kSplitEvery == 0 ? finishSpan : nullptr, s.device.get());
    if (!b.started) {
        b.started = true;
        const Dimension* d = currentDimension(s.world);
        const ChunkPos centre{static_cast<int32_t>(std::floor(s.world.player.pos.x)) >> 4,
                              static_cast<int32_t>(std::floor(s.world.player.pos.z)) >> 4};
        const ChunkCoverage c = chunkCoverage(*d, centre, std::min(Settings::fullRenderCap(), f.renderDistance));
        b.warmupComplete = c.holes == 0 && c.ungenerated == 0;
    }
    const FrameProfiler& prof = FrameProfiler::get();
    const double frameMs = s.world.frameDelta * 1000.0;
    if (passes.lastSplit) {
        b.passMs.push_back(passes.last);
        b.splitFrameMs.push_back(frameMs);
        b.passesOnGpu = s.device->gpuFrameMs() >= 0.0;
        return;
    }
    b.frameMs.push_back(frameMs);
    b.cpuMs.push_back(std::max(0.0, frameMs - prof.lastMs(FrameProfiler::Present)));
    const double gpu = s.device->gpuFrameMs();
    if (gpu >= 0.0)
        b.gpuMs.push_back(gpu);
    b.draws.push_back(prof.lastCount(FrameProfiler::ChunkDraws));
    b.triangles.push_back(prof.lastCount(FrameProfiler::Triangles));
}

} // namespace tevak2
