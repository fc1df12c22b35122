/*
 * Logs the figures of a finished run: the results of the capture modes, the bench lines, the
 * terrain residency and the menu checks. runEndReports is the entry; the capture reports return at
 * once unless their argument is set, and the fluid ones measure by counting water blocks with
 * waterUnits. The bench and menu functions return text, which runEndReports logs. menuCheckLine
 * can also raise a failure counter in the session, so the reports are to be made once per run.
 */
#include "staging/RunReports.h"

#include "dimension/Dimension.h"
#include "render/FarTerrain.h"
#include "server/FluidStep.h"
#include "session/Session.h"
#include "session/run/FramePacing.h"
#include "session/world/DimensionRenders.h"
#include "session/world/Streaming.h"
#include "util/FrameProfiler.h"
#include "util/Log.h"
#include "world/World.h"
#include "world/dynamics/Fluid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace tevak2 {

namespace {

// The text is cut at 511 characters. The values go through C varargs, so a std::string has to be
// passed as c_str() and each argument has to fit its conversion.
std::string format(const char* fmt, auto... values)
{
    char line[512];
    std::snprintf(line, sizeof line, fmt, values...);
    return line;
}

void streamTestReport(Session& s)
{
    std::vector<double> samples = s.frame.streamTestMs;
    // The empty test also guards the division for the average and samples.back() below, which is
    // the maximum only because the samples are sorted first.
    if (!s.world.args.streamTest || samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    const double avg = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    const Dimension* d = currentDimension(s.world);
    const ChunkRenderMap* renders = chunkRendersOf(*d);
    const size_t meshes = renders != nullptr ? renders->size() : 0;
    logInfo("streamtest: %zu frames avg=%.2fms p95=%.2fms max=%.2fms loaded=%zu meshes=%zu", samples.size(), avg,
            seriesPercentile(samples, 95), samples.back(), d->world.loadedCount(), meshes);
    // floor comes before the cast because the cast alone rounds toward zero: x = -0.5 gives block
    // -1 and, after the shift, chunk -1, where the bare cast would give chunk 0.
    const ChunkPos centre{static_cast<int32_t>(std::floor(s.world.player.pos.x)) >> 4,
                          static_cast<int32_t>(std::floor(s.world.player.pos.z)) >> 4};
    const ChunkCoverage c = chunkCoverage(*d, centre, 6);
    logInfo("streamtest holes: %d of %d lit chunks near player have no mesh, %d ungenerated", c.holes, c.lit,
            c.ungenerated);
}

// The fluid stress capture: what is left of the 294,912 units over the basin
// and how much reached the pit, and the whirlpools that formed.
void fluidStressReport(Session& s, const Dimension& d)
{
    if (!s.world.args.fluidStress)
        return;
    const glm::ivec3 o = fluidStressOrigin(d.world, glm::ivec3(glm::floor(s.world.player.pos)));
    // Both corners are included, so this box is 73 by 28 by 48 blocks. The pit box below is its
    // part with x from -24 to -1, so in_pit is a share of final and not an addition to it.
    const int64_t total = waterUnits(d.world, o + glm::ivec3(-24, 0, -24), o + glm::ivec3(48, 27, 23));
    const int64_t pit = waterUnits(d.world, o + glm::ivec3(-24, 0, -24), o + glm::ivec3(-1, 27, 23));
    const FluidRunStats& st = s.frame.fluidStats;
    logInfo("fluid stress: initial=%d final=%ld in_pit=%ld edits=%d peak_queue=%zu max_tick=%.3fms", 294912,
            static_cast<long>(total), static_cast<long>(pit), st.edits, st.peakQueue, st.slowestMs);
    // The conditional yields a temporary vector, which the reference keeps alive to the end of the
    // function.
    const std::vector<FluidDrain>& drains = d.fluid ? d.fluid->drains() : std::vector<FluidDrain>{};
    const auto active = std::count_if(drains.begin(), drains.end(), [](const FluidDrain& x) { return x.strength() >= 24.0f; });
    logInfo("fluid stress: drains=%zu active=%d", drains.size(), static_cast<int>(active));
}

// The portal water capture: what is left in the chamber (and in the air) of
// the 12,480 units, and how much crossed to the far side of the divider.
void portalWaterReport(Session& s, const Dimension& d)
{
    if (!s.world.args.portalWater)
        return;
    const glm::ivec3 b = s.frame.fluidSite.basin;
    // A count of layers, while waterUnits includes its upper corner, hence layers - 1 below: y
    // runs from 0 to 35 or from 0 to 11.
    const int32_t layers = s.world.args.portalCurrent >= 0 ? 36 : 12;
    int64_t final = waterUnits(d.world, b + glm::ivec3(-6, 0, -6), b + glm::ivec3(6, layers - 1, 6));
    if (d.fluid)
        final += d.fluid->airborneVolume(BlockId::Water);
    // This box lies inside the one counted above, so received is a part of final. With 12,000
    // units in the chamber, 5,000 of them here, 80 in flight and 400 in the other dimension, the
    // line says final=12480 and received=5400.
    int64_t received = waterUnits(d.world, b + glm::ivec3(1, 0, -6), b + glm::ivec3(6, layers - 1, 6));
    const Dimension* far = s.world.dimensions[static_cast<size_t>(DimId::Zodazed)].get();
    // far != &d keeps the active dimension's water in flight from being added twice when that
    // dimension is the destination itself.
    if (s.world.args.portalCrossDim && far != nullptr && far != &d) {
        const glm::ivec3 t = s.frame.fluidSite.destination;
        int64_t there = waterUnits(far->world, t + glm::ivec3(-8, 0, -8), t + glm::ivec3(8, 11, 8));
        if (far->fluid)
            there += far->fluid->airborneVolume(BlockId::Water);
        final += there;
        received += there;
    }
    const FluidRunStats& st = s.frame.fluidStats;
    logInfo("portal water: initial=12480 final=%d received=%d transfers=%d edits=%d peak_queue=%zu max_tick=%.3fms",
            static_cast<int>(final), static_cast<int>(received), st.transfers, st.edits, st.peakQueue, st.slowestMs);
}

// The ocean portal capture: the water that reached the receiving basin, and
// each whirlpool the draining sea formed.
void portalOceanReport(Session& s, const Dimension& d)
{
    if (!s.world.args.portalOcean)
        return;
    const glm::ivec3 b = s.frame.fluidSite.basin;
    const int64_t received = waterUnits(d.world, b + glm::ivec3(-5, 0, -5), b + glm::ivec3(5, 11, 5));
    // Logged as a figure of its own and not added to received.
    const int32_t airborne = d.fluid ? d.fluid->airborneVolume(BlockId::Water) : 0;
    const FluidRunStats& st = s.frame.fluidStats;
    logInfo("portal ocean: received=%d airborne=%d transfers=%d edits=%d peak_queue=%zu max_tick=%.3fms",
            static_cast<int>(received), airborne, st.transfers, st.edits, st.peakQueue, st.slowestMs);
    if (!d.fluid)
        return;
    for (const FluidDrain& w : d.fluid->drains())
        logInfo("portal ocean: whirlpool at (%.1f,%.1f,%.1f) surface=%.0f rate=%.0f u/s radius=%.1f swirl=%.1f b/s",
                w.pos.x, w.pos.y, w.pos.z, w.surfaceY, w.flow, w.radius(), w.strength());
}

} // namespace

void runEndReports(Session& s)
{
    if (const Dimension* active = currentDimension(s.world)) {
        portalWaterReport(s, *active);
        portalOceanReport(s, *active);
        fluidStressReport(s, *active);
    }
    streamTestReport(s);
    const Dimension* d = currentDimension(s.world);
    const ChunkRenderMap* renders = chunkRendersOf(*d);
    const size_t meshes = renders != nullptr ? renders->size() : 0;
    // benchReportLines divides by the number of frames and indexes the sorted series, so frameMs
    // must not be empty when it is called.
    if (s.world.args.benchFrames >= 1 && !s.frame.bench.frameMs.empty()) {
        for (const std::string& line : benchReportLines(s.frame.bench, s.world.args.rd, s.device->gpuFrameMs(),
                                                        d->world.loadedCount(), meshes))
            logInfo("%s", line.c_str());
    }
    logInfo("terrain residency: full_rd=%d full_chunks=%zu distant_tiles=%zu distant_bytes=%zu ready=%s",
            std::min(Settings::fullRenderCap(), s.world.args.rd), d->world.loadedCount(), s.farTerrain.builtTiles(),
            static_cast<size_t>(s.farTerrain.gpuBytes()), s.farTerrain.loading() ? "no" : "yes");
    logInfo("terrain coverage uploads: %zu over %d frames (shared by portal views)",
            static_cast<size_t>(s.farTerrain.coverageUploads()), s.frame.frameCounter);
    // The counters go in by reference, so an unfinished extras check stays counted in the session.
    // An empty line means that the menu argument names no check.
    const std::string menu = menuCheckLine(s.world.args.menu, s.frame.menuCheckFailures, s.frame.extrasCheckFinished);
    if (!menu.empty())
        logInfo("%s", menu.c_str());
}

int64_t waterUnits(const World& world, const glm::ivec3& low, const glm::ivec3& high)
{
    int64_t units = 0;
    for (int32_t y = low.y; y <= high.y; ++y)
        for (int32_t z = low.z; z <= high.z; ++z)
            for (int32_t x = low.x; x <= high.x; ++x) {
                if (world.getBlock(x, y, z) != BlockId::Water)
                    continue;
                const uint8_t state = world.getBlockState(x, y, z);
                // A block holds 16 units less its state: 0 gives 16 and 3 gives 13. State 255
                // counts as a full block as well, and the clamp makes 16 to 254 give 0 instead of
                // a negative amount.
                units += state == 255 ? 16 : 16 - std::min<int>(state, 16);
            }
    return units;
}

std::string menuCheckLine(const std::string& menu, std::array<int32_t, 3>& failures, bool extrasFinished)
{
    if (menu == "cubeboot-test")
        return format("CubeBoot navigation: %d failed", failures[0]);
    if (menu == "whitespace-test" || menu == "orbital-test")
        return format("%s navigation: %d failed", menu == "orbital-test" ? "Orbital" : "Blank Room", failures[1]);
    if (menu == "extras-test") {
        // A check that did not finish counts as one more failure, so 2 become 3. The count is
        // written back, and a second call would add another.
        if (!extrasFinished)
            ++failures[2];
        return format("Extras navigation: %d failed", failures[2]);
    }
    return {};
}

// Takes the series by value and sorts that copy, so callers need not sort and keep their order.
double seriesPercentile(std::vector<double> samples, int percent)
{
    if (samples.empty())
        return -1.0;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    // With 200 samples and percent 99 the index is 198. The clamp is needed at percent 100, where
    // index 200 would lie one past the end.
    return samples[std::min(n * static_cast<size_t>(percent) / 100, n - 1)];
}

std::string benchPassLine(const BenchSeries& b)
{
    const size_t n = b.passMs.size();
    std::string line = "bench passes:";
    // Returning here keeps the divisions by n below from meeting zero.
    if (n == 0)
        return line + " none";
    double sum = 0.0;
    for (int32_t p = 0; p < PassClock::kPassCount; ++p) {
        double total = 0.0;
        for (const auto& frame : b.passMs)
            total += frame[static_cast<size_t>(p)];
        sum += total / static_cast<double>(n);
        line += format(" %s %.2f", PassClock::passName(p), total / static_cast<double>(n));
    }
    // The two series may differ in length, so the mean and the longest frame use only as many
    // entries as both have, while the printed count is n, the length of passMs.
    const size_t frames = std::min(n, b.splitFrameMs.size());
    const double frame =
        frames != 0 ? std::accumulate(b.splitFrameMs.begin(), b.splitFrameMs.begin() + static_cast<ptrdiff_t>(frames), 0.0) /
                          static_cast<double>(frames)
                    : 0.0;
    const double longest = frames != 0 ? *std::max_element(b.splitFrameMs.begin(), b.splitFrameMs.begin() + static_cast<ptrdiff_t>(frames)) : 0.0;
    line += format(" | sum %.2f frame %.2f longest %.2f ms over %zu split frames (%s)", sum, frame, longest, n,
                   b.passesOnGpu ? "gpu timer queries" : "wall time, device finished at each pass");
    return line;
}

std::vector<std::string> benchReportLines(const BenchSeries& b, int rd, double gpuAvgMs, size_t loaded, size_t meshes)
{
    const FrameProfiler& p = FrameProfiler::get();
    using Z = FrameProfiler;
    std::vector<std::string> lines;
    // A driver that cannot time the GPU (a software rasterizer) reads -1 here and
    // leaves its series empty, which reads -1 as well.
    lines.push_back(format("bench zones: world %.2f fluid %.2f light %.2f stream %.2f upload %.2f render %.2f gpu %.2f",
                           p.avgMs(Z::WorldStep), p.avgMs(Z::FluidStep), p.avgMs(Z::Light), p.avgMs(Z::Stream),
                           p.avgMs(Z::Upload), p.avgMs(Z::Render), gpuAvgMs));
    std::vector<double> cpu = b.cpuMs;
    std::vector<double> gpu = b.gpuMs;
    lines.push_back(format("bench cost: cpu p50=%.3fms p99=%.3fms | gpu p50=%.3fms p99=%.3fms (present wait excluded)",
                           seriesMedian(cpu), seriesPercentile(cpu, 99), seriesMedian(gpu), seriesPercentile(gpu, 99)));
    std::vector<double> frames = b.frameMs;
    const size_t n = frames.size();
    const double mean = std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(n);
    // Draws and triangles are divided by the number of frames and not by their own lengths, so
    // each series needs one entry per frame for a true average.
    const double draws = std::accumulate(b.draws.begin(), b.draws.end(), 0.0) / static_cast<double>(n);
    const double tris = std::accumulate(b.triangles.begin(), b.triangles.end(), 0.0) / static_cast<double>(n);
    // Sorts the local copy, as b is const. frames[n / 2] then reads the median, for an even n the
    // upper of the two middle values: index 2 of 4. A mean of 8 ms prints as 125 fps.
    std::sort(frames.begin(), frames.end());
    lines.push_back(format("bench: %zu frames rd=%d warmup=%s | avg=%.3fms (%.0f fps) p50=%.3fms p99=%.3fms | avg "
                           "draws=%.0f tris=%.0fk | loaded=%zu meshes=%zu",
                           n, rd, b.warmupComplete ? "complete" : "INCOMPLETE", mean, mean > 0.0 ? 1000.0 / mean : 0.0,
                           frames[n / 2], seriesPercentile(frames, 99), draws, tris / 1000.0, loaded, meshes));
    // Where a split frame's time went, after the figures of the whole frames.
    if (!b.passMs.empty())
        lines.push_back(benchPassLine(b));
    return lines;
}

} // namespace tevak2
