/*
 * Supplies the client's share of a streaming pass as callbacks in a StreamView, and the mesh
 * upload behind them. An upload first syncs under a budget taken from the frame rate, then applies
 * more finished meshes within a time slice, and chunks reported as unloaded leave a client's book.
 * streamAround is a smaller step of its own for one place, and chunkCoverage only counts.
 */
#include "session/world/Streaming.h"

#include "block/BlockRegistry.h"
#include "game/sidemodes/DodivuvStory.h"
#include "world/gen/Dodivuv.h"
#include "session/world/ClientWorldRefs.h"
#include "session/world/DimensionRenders.h"
#include "session/state/FrameState.h"
#include "session/state/HostStepState.h"
#include "server/WorldSession.h"
#include "render/ChunkArena.h"
#include "render/FarTerrain.h"
#include "render/ParticleSystem.h"
#include "ui/InventoryScreen.h"
#include "util/FrameProfiler.h"
#include "util/Log.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "world/machines/JadeMachines.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace tevak2 {

namespace {

// Mesh uploads per frame follow the frame rate, so a slow machine is not flooded.
int32_t meshBudget(const FrameState& frame)
{
    // A stall overrides the smoothed rate. Otherwise 240 fps gives 32 and 120 gives 16, while
    // exactly 90 gives 8 because the limits are exclusive.
    if (frame.stalled)
        return 4;
    const double fps = frame.smoothedFps;
    return fps > 200.0 ? 32 : fps > 90.0 ? 16 : 8;
}

// A chunk that unloads is asked of the host again when the player comes back.
void uploadMeshes(ChunkArena& arena, const FrameState& frame, double frameDelta, ClientChunkBook& book, Dimension& d)
{
    // A slice of 0 ends the extra drain before its first batch, so a stalled frame uploads its
    // budget alone.
    const double slice = frame.stalled ? 0.0 : uploadSliceSeconds(frameDelta);
    const std::vector<ChunkPos> unloaded =
        uploadFinishedMeshes(arena, *d.cm, ensureChunkRenders(d), meshBudget(frame), slice);
    if (frame.client)
        forgetUnloadedChunks(book, unloaded);
}

// An idle dimension keeps no meshes.
void dropMeshes(ChunkArena& arena, Dimension& d)
{
    // The revision moves only when meshes were really dropped, so repeated calls on an idle
    // dimension do not signal a change.
    if (ChunkRenderMap* renders = chunkRendersOf(d); renders != nullptr && !renders->empty()) {
        renders->clear();
        ++arena.meshRevision;
    }
}

// Rain lands around the player as small splashes on the first solid block below.
void rainSplashes(const WorldSession& world, FrameState& frame, ParticleSystem& particles, Dimension& d)
{
    const float rain = world.weather.rainIntensity;
    if (rain <= 0.05f)
        return;
    // Rounded, so rain of 0.1 makes no splash, 0.5 makes two tries and 1.0 three.
    const int tries = static_cast<int>(std::lround(rain * 3.0f));
    const glm::vec3 feet = world.player.pos;
    for (int i = 0; i < tries; ++i) {
        const auto offset = [&frame] {
            // Yields -12.00 to +12.00 blocks in steps of 0.01.
            return static_cast<float>(nextXorshift(frame.splashRandom) % 2401u) / 100.0f - 12.0f;
        };
        const int x = static_cast<int>(std::floor(feet.x + offset()));
        const int z = static_cast<int>(std::floor(feet.z + offset()));
        const int top = static_cast<int>(std::floor(feet.y)) + 8;
        // Looks at 20 cells, from 8 above the feet to 11 below, so a roof within that height
        // catches the splash. A column without a solid block gets none.
        for (int y = top; y > top - 20; --y) {
            if (!BlockRegistry::get(d.world.getBlock(x, y, z)).solid)
                continue;
            particles.spawnBurst(glm::vec3(x + 0.5f, y + 1.1f, z + 0.5f), glm::vec3(0.62f, 0.72f, 0.9f), 2, 1.2f);
            break;
        }
    }
}

} // namespace

// A hub screen left open follows the machines it oversees, while its block
// still stands.
void rebuildOpenHub(InventoryScreen* screen, Dimension* d)
{
    if (screen == nullptr || d == nullptr || !screen->isOpen() || screen->machineSlots() == nullptr ||
        screen->machineBlock() != BlockId::MachineManagementHub)
        return;
    std::optional<glm::ivec3> hub;
    // The screen knows its slots but not its position, so the hub is found by comparing the
    // address of the slot storage.
    d->containers.forEach([&](const glm::ivec3& pos, const ContainerStore::Slots& slots) {
        if (slots.data() == screen->machineSlots())
            hub = pos;
    });
    // The block is checked as well, because finding the container does not prove that the hub
    // still stands.
    if (hub && d->world.getBlock(hub->x, hub->y, hub->z) == BlockId::MachineManagementHub)
        screen->refreshHubOverview(
            JadeMachines::machineManagementOverview(d->world, d->containers, d->automationVaults, *hub));
}

StreamView streamView(ClientWorldRefs& s)
{
    WorldSession* world = &s.world;
    FrameState* frame = &s.frame;
    // The lambdas outlive this call, so they capture these pointers by value and not s. Arena and
    // screen are reached through their unique_ptr, so an object put in later is the one used. The
    // arena must exist when a callback runs; the screen may be null.
    std::unique_ptr<ChunkArena>* arena = &s.arena;
    FarTerrain* farTerrain = &s.farTerrain;
    ParticleSystem* particles = &s.particles;
    HostStepState* host = &s.hostState;
    std::unique_ptr<InventoryScreen>* screen = &s.inventoryScreen;
    StreamView v;
    v.dropMeshes = [arena](Dimension& d) { dropMeshes(**arena, d); };
    v.syncMeshes = [arena](Dimension& d, int budget) { syncMeshes(**arena, *d.cm, ensureChunkRenders(d), budget); };
    v.activeStreamed = [world, frame, farTerrain](Dimension& d) {
        if (!world->args.dedicated)
            farTerrain->update(d.generator(), world->player.eyePos(), frame->renderDistance);
    };
    v.uploadActive = [world, frame, arena, host](Dimension& d) {
        ProfScope upload(FrameProfiler::Upload);
        uploadMeshes(**arena, *frame, world->frameDelta, host->client.book, d);
    };
    v.weatherMoved = [world, frame, particles](Dimension& d) { rainSplashes(*world, *frame, *particles, d); };
    v.machinesTicked = [world, screen] { rebuildOpenHub(screen->get(), currentDimension(*world)); };
    return v;
}

std::vector<ChunkPos> uploadFinishedMeshes(ChunkArena& arena, ChunkManager& cm, ChunkRenderMap& renders, int budget,
                                           double sliceSeconds)
{
    using Clock = std::chrono::steady_clock;
    // The clock starts before the budgeted sync, so that work counts against the slice: a sync of
    // 3 ms leaves nothing of a 2 ms slice.
    const Clock::time_point start = Clock::now();
    std::vector<ChunkPos> unloaded = syncMeshes(arena, cm, renders, budget);
    // Bounded: a drain that finds only undeliverable results still empties them.
    for (int round = 0; round < 256 && cm.waitingResults() > 0; ++round) {
        // Tested before each batch, so the overrun is at most one batch.
        if (std::chrono::duration<double>(Clock::now() - start).count() >= sliceSeconds)
            break;
        for (const MeshResult& r : cm.drainMeshResults(4))
            applyMeshResult(arena, cm.gen(), renders, r.pos, r.mesh);
    }
    return unloaded;
}

double uploadSliceSeconds(double frameDelta)
{
    // A first frame without a usable delta still gets the smallest slice.
    if (!std::isfinite(frameDelta) || frameDelta <= 0.0)
        return 0.001;
    // A 16.7 ms frame works out at 0.67 ms and is raised to 1 ms; 100 ms gives 4 ms, and from 150
    // ms on it stays at 6 ms.
    return std::clamp(frameDelta * 0.04, 0.001, 0.006);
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
            // A missing chunk counts as state 0 and so as ungenerated. One that is generated but
            // not yet stitched adds to the total alone.
            const auto state = chunk ? static_cast<int>(chunk->state()) : 0;
            if (state < static_cast<int>(Chunk::State::Generated))
                ++c.ungenerated;
            if (state >= static_cast<int>(Chunk::State::Stitched)) {
                ++c.lit;
                // Without a render map, every lit chunk is a hole.
                if (renders == nullptr || renders->find(p) == renders->end())
                    ++c.holes;
            }
        }
    }
    return c;
}

void forgetUnloadedChunks(ClientChunkBook& book, const std::vector<ChunkPos>& unloaded)
{
    for (const ChunkPos c : unloaded) {
        book.receivedChunks.erase(c);
        book.pristineChunks.erase(c);
        book.chunkRequestTimes.erase(c);
    }
}

std::optional<glm::vec3> storySceneCentre(const StoryScene& scene, const DodivuvState& dodivuv, DimId dim)
{
    if (dim != DimId::Overworld || !scene.running)
        return std::nullopt;
    return Dodivuv::cameraTarget(dodivuv, scene.index);
}

void streamAround(ClientWorldRefs& s, const glm::vec3& pos, int32_t radius)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    ChunkManager::StreamAnchor anchor;
    anchor.position = pos;
    anchor.radius = radius;
    anchor.wantMeshes = true;
    d->world.processRelights(1);
    d->cm->updateAnchors({anchor}, 2);
    // Only the budgeted sync runs here, with no time slice after it.
    syncMeshes(*s.arena, *d->cm, ensureChunkRenders(*d), meshBudget(s.frame));
}

} // namespace tevak2
