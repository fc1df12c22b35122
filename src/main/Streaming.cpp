#include "main/Streaming.h"

#include "block/BlockRegistry.h"
#include "game/Achievements.h"
#include "main/DimensionRenders.h"
#include "main/Startup.h"
#include "render/ChunkArena.h"
#include "render/FarTerrain.h"
#include "util/FrameProfiler.h"
#include "util/Log.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/Dimension.h"
#include "world/MachineSimulation.h"
#include "world/Weather.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tevak2 {

namespace {

// The radius that gets full meshes around the active player.
int32_t fullRadius(const Session& s)
{
    const int32_t rd = s.frame.renderDistance;
    return s.frame.stalled ? std::min(rd, 3) : std::min(Settings::fullRenderCap(), rd);
}

std::vector<ChunkManager::StreamAnchor> activeAnchors(const Session& s)
{
    ChunkManager::StreamAnchor player;
    player.position = s.player.pos;
    player.radius = fullRadius(s);
    player.wantMeshes = true;
    // Extra anchors (portal previews, scenes), the story camera and remote players
    // join here once those land.
    return {player};
}

// Mesh uploads per frame follow the frame rate, so a slow machine is not flooded.
int32_t meshBudget(const Session& s)
{
    if (s.frame.stalled)
        return 4;
    const double fps = s.frame.smoothedFps;
    return fps > 200.0 ? 32 : fps > 90.0 ? 16 : 8;
}

void uploadMeshes(Session& s, Dimension& d)
{
    const double slice = s.frame.stalled ? 0.0 : uploadSliceSeconds(s.frame.frameDelta);
    uploadFinishedMeshes(*s.arena, *d.cm, ensureChunkRenders(d), meshBudget(s), slice);
}

// Stitching is budgeted per frame; a slow frame covers more of the player's
// path, so the budget grows with the frame time (2 per 60th of a second).
int stitchBudget(const Session& s)
{
    if (s.frame.stalled)
        return 1;
    return stitchBudgetFor(s.frame.frameDelta);
}

// Every other dimension: no meshes, and its streaming suspended while nobody is in it.
void suspendIdleDimensions(Session& s, const Dimension* active)
{
    for (int i = 0; i < kDimCount; ++i) {
        Dimension* d = s.dimensions[static_cast<size_t>(i)].get();
        if (d == nullptr || d == active || i == static_cast<int>(DimId::Jade))
            continue;
        if (ChunkRenderMap* renders = chunkRendersOf(*d); renders != nullptr && !renders->empty()) {
            renders->clear();
            ++meshRevision;
        }
        if (d->world.loadedCount() > 0)
            d->cm->suspend();
    }
}

void streamActive(Session& s, Dimension& d)
{
    {
        ProfScope light(FrameProfiler::Light);
        d.world.processRelights(1);
    }
    {
        ProfScope stream(FrameProfiler::Stream);
        d.cm->updateAnchors(activeAnchors(s), stitchBudget(s));
    }
    if (!s.args.dedicated)
        s.farTerrain.update(d.generator(), s.player.eyePos(), s.frame.renderDistance);
    ProfScope upload(FrameProfiler::Upload);
    uploadMeshes(s, d);
}

// A machine's block change lands only where the oil it replaces is still there.
void applyMachineChanges(Dimension& d, const MachineTickResult& r)
{
    for (const MachineTickResult::BlockChange& c : r.blockChanges) {
        if (d.world.getBlock(c.pos.x, c.pos.y, c.pos.z) != BlockId::OilBlock)
            continue;
        d.world.setBlock(c.pos.x, c.pos.y, c.pos.z, c.block);
        const ChunkPos chunk{c.pos.x >> 4, c.pos.z >> 4};
        d.world.queueRelight(chunk);
        d.cm->markUrgentRemesh(chunk);
    }
}

// Every dimension's machines at a fixed rate; a client leaves them to its host.
void machineTicks(Session& s)
{
    if (s.frame.client)
        return;
    const int ticks = machineTicksDue(s.frame.machineClock, s.frame.stepLength, s.frame.clockStep.subSteps);
    for (int t = 0; t < ticks; ++t) {
        for (std::unique_ptr<Dimension>& d : s.dimensions) {
            if (d == nullptr)
                continue;
            const MachineTickResult r = MachineSimulation::tick(d->world, d->containers, d->automationVaults);
            if (r.unlock53)
                unlockAchievement(53);
            if (r.unlock52)
                unlockAchievement(52);
            applyMachineChanges(*d, r);
        }
    }
}

// Rain lands around the player as small splashes on the first solid block below.
void rainSplashes(Session& s, Dimension& d)
{
    const float rain = s.weather.rainIntensity;
    if (rain <= 0.05f)
        return;
    const int tries = static_cast<int>(std::lround(rain * 3.0f));
    const glm::vec3 feet = s.player.pos;
    for (int i = 0; i < tries; ++i) {
        const auto offset = [&s] {
            return static_cast<float>(nextXorshift(s.frame.splashRandom) % 2401u) / 100.0f - 12.0f;
        };
        const int x = static_cast<int>(std::floor(feet.x + offset()));
        const int z = static_cast<int>(std::floor(feet.z + offset()));
        const int top = static_cast<int>(std::floor(feet.y)) + 8;
        for (int y = top; y > top - 20; --y) {
            if (!BlockRegistry::get(d.world.getBlock(x, y, z)).solid)
                continue;
            s.particles.spawnBurst(glm::vec3(x + 0.5f, y + 1.1f, z + 0.5f), glm::vec3(0.62f, 0.72f, 0.9f), 2, 1.2f);
            break;
        }
    }
}

} // namespace

void uploadFinishedMeshes(ChunkArena& arena, ChunkManager& cm, ChunkRenderMap& renders, int budget,
                          double sliceSeconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    syncMeshes(arena, cm, renders, budget);
    // Bounded: a drain that finds only undeliverable results still empties them.
    for (int round = 0; round < 256 && cm.waitingResults() > 0; ++round) {
        if (std::chrono::duration<double>(Clock::now() - start).count() >= sliceSeconds)
            break;
        for (const MeshResult& r : cm.drainMeshResults(4))
            applyMeshResult(arena, cm.generator(), renders, r.pos, r.mesh);
    }
}

double uploadSliceSeconds(double frameDelta)
{
    if (!std::isfinite(frameDelta) || frameDelta <= 0.0)
        return 0.001;
    return std::clamp(frameDelta * 0.04, 0.001, 0.006);
}

int stitchBudgetFor(double frameDelta)
{
    if (!std::isfinite(frameDelta) || frameDelta <= 1.0 / 60.0)
        return 2;
    return static_cast<int>(std::min(std::ceil(frameDelta * 120.0), 48.0));
}

int machineTicksDue(float& clock, float dt, int subSteps)
{
    constexpr float kTick = 0.05f;
    const int perStep = 4 * std::max(subSteps, 1);
    clock = std::min(clock + std::max(dt, 0.0f), kTick * static_cast<float>(perStep));
    // A hair of slack so that four whole ticks are never lost to rounding.
    const int ticks = std::min(static_cast<int>((clock + 1e-6f) / kTick), perStep);
    clock = std::max(clock - static_cast<float>(ticks) * kTick, 0.0f);
    return ticks;
}

uint32_t nextXorshift(uint32_t& state)
{
    if (state == 0)
        state = 0x2545F491u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

Dimension* activeDimension(Session& s)
{
    Dimension* d = s.dimensions[static_cast<size_t>(s.frame.activeDim) % kDimCount].get();
    return d != nullptr ? d : s.dimensions[0].get();
}

ChunkCoverage chunkCoverage(const Dimension& d, ChunkPos centre, int32_t radius)
{
    ChunkCoverage c;
    const ChunkRenderMap* renders = chunkRendersOf(d);
    for (int32_t dz = -radius; dz <= radius; ++dz) {
        for (int32_t dx = -radius; dx <= radius; ++dx) {
            const ChunkPos p{centre.x + dx, centre.z + dz};
            ++c.total;
            const std::shared_ptr<Chunk> chunk = d.world.getChunk(p);
            const auto state = chunk ? static_cast<int>(chunk->state()) : 0;
            if (state < static_cast<int>(Chunk::State::Generated))
                ++c.ungenerated;
            if (state >= static_cast<int>(Chunk::State::Stitched)) {
                ++c.lit;
                if (renders == nullptr || renders->find(p) == renders->end())
                    ++c.holes;
            }
        }
    }
    return c;
}

void streamDimensions(Session& s)
{
    Dimension* active = activeDimension(s);
    if (active == nullptr)
        return;
    if (s.args.streamTest)
        s.player.pos += glm::vec3(120.0f, 0.0f, 37.0f) * static_cast<float>(s.frame.frameDelta);
    suspendIdleDimensions(s, active);
    streamActive(s, *active);
    // The weather moves on except in a capture, which keeps its sky; the rule
    // that freezes time stops the clock but not the rain.
    if (s.args.screenshot.empty())
        s.weather.update(static_cast<float>(s.frame.frameDelta), s.level.gameRules.freezeTime);
    rainSplashes(s, *active);
    machineTicks(s);
}

void streamAround(Session& s, const glm::vec3& pos, int32_t radius)
{
    Dimension* d = activeDimension(s);
    if (d == nullptr)
        return;
    ChunkManager::StreamAnchor anchor;
    anchor.position = pos;
    anchor.radius = radius;
    anchor.wantMeshes = true;
    d->world.processRelights(1);
    d->cm->updateAnchors({anchor}, 2);
    syncMeshes(*s.arena, *d->cm, ensureChunkRenders(*d), meshBudget(s));
}

} // namespace tevak2
