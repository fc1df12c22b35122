#include "session/world/Streaming.h"

#include "server/ChangedContainers.h"
#include "block/BlockRegistry.h"
#include "game/progression/Achievements.h"
#include "world/gen/Dodivuv.h"
#include "game/sidemodes/DodivuvStory.h"
#include "session/view/DimensionRenders.h"
#include "session/Session.h"
#include "render/ChunkArena.h"
#include "render/FarTerrain.h"
#include "ui/InventoryScreen.h"
#include "util/FrameProfiler.h"
#include "util/Log.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MachineSimulation.h"
#include "world/dynamics/Weather.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

namespace tevak2 {

namespace {

// The radius that gets full meshes around the active player.
int32_t fullRadius(const Session& s)
{
    const int32_t rd = s.frame.renderDistance;
    return s.frame.stalled ? std::min(rd, 3) : std::min(Settings::fullRenderCap(), rd);
}

// The dimension is one the session holds now (a map key may outlive its dimension).
bool dimensionLoaded(Session& s, const Dimension* d)
{
    for (const auto& slot : s.world.dimensions)
        if (slot.get() == d)
            return true;
    if (d == s.world.dimensionRuns.pocket || d == s.world.dimensionRuns.dungeonRun.get())
        return true;
    for (const auto& [address, pocket] : s.world.dimensionRuns.pockets)
        if (pocket.get() == d)
            return true;
    for (const auto& [run, dim] : dungeonRunDimensions(s.world))
        if (dim == d)
            return true;
    return false;
}

// Remote players' positions by dimension (a host only; the host's own world of
// each dimension, the dungeon runs apart).
struct RemoteAt {
    DimId dim{};
    uint8_t id = 0;
    glm::vec3 pos{0.0f};
};

std::vector<RemoteAt> remotePlayers(const Session& s)
{
    std::vector<RemoteAt> out;
    if (!s.world.host)
        return out;
    for (const net::PlayerState& p : s.world.host->remoteStates())
        if (p.dimension < kDimCount)
            out.push_back({static_cast<DimId>(p.dimension), p.playerId, p.pos});
    return out;
}

int32_t remoteRadius(const Session& s)
{
    return std::min(s.frame.renderDistance, 10);
}

ChunkManager::StreamAnchor anchorAt(const glm::vec3& pos, int32_t radius, bool meshes)
{
    ChunkManager::StreamAnchor a;
    a.position = pos;
    a.radius = radius;
    a.wantMeshes = meshes;
    return a;
}

const std::vector<ChunkManager::StreamAnchor>* extraAnchorsOf(const Session& s, Dimension* d)
{
    const auto it = s.world.extraAnchors.find(d);
    return it == s.world.extraAnchors.end() || it->second.empty() ? nullptr : &it->second;
}

// The player, the extra anchors of the dimension and, on a host, the remote
// players in its own world of it (generated and kept, not meshed).
std::vector<ChunkManager::StreamAnchor> activeAnchors(const Session& s, Dimension& d)
{
    std::vector<ChunkManager::StreamAnchor> anchors{anchorAt(s.world.player.pos, fullRadius(s), true)};
    if (const auto* extra = extraAnchorsOf(s, &d))
        anchors.insert(anchors.end(), extra->begin(), extra->end());
    if (const std::optional<glm::vec3> story = storySceneCentre(s, d.id))
        anchors.push_back(anchorAt(*story, fullRadius(s), true));
    if (const std::optional<glm::vec3> ruin = ruinLoadCentre(s.world.story.ruinCells, s.frame.client != nullptr, d.id))
        anchors.push_back(anchorAt(*ruin, kRuinLoadRadius, true));
    for (const RemoteAt& r : remotePlayers(s))
        if (r.dim == d.id && s.world.host->sameClientWorld(0, r.id))
            anchors.push_back(anchorAt(r.pos, remoteRadius(s), false));
    return anchors;
}

// Mesh uploads per frame follow the frame rate, so a slow machine is not flooded.
int32_t meshBudget(const Session& s)
{
    if (s.frame.stalled)
        return 4;
    const double fps = s.frame.smoothedFps;
    return fps > 200.0 ? 32 : fps > 90.0 ? 16 : 8;
}

// A chunk that unloads is asked of the host again when the player comes back.
void uploadMeshes(Session& s, Dimension& d)
{
    const double slice = s.frame.stalled ? 0.0 : uploadSliceSeconds(s.world.frameDelta);
    const std::vector<ChunkPos> unloaded =
        uploadFinishedMeshes(*s.arena, *d.cm, ensureChunkRenders(d), meshBudget(s), slice);
    if (s.frame.client)
        forgetUnloadedChunks(s.hostState.client.book, unloaded);
}

// Stitching is budgeted per frame; a slow frame covers more of the player's
// path, so the budget grows with the frame time (2 per 60th of a second).
int stitchBudget(const Session& s)
{
    if (s.frame.stalled)
        return 1;
    return stitchBudgetFor(s.world.frameDelta);
}

// An overworld left behind keeps loading around the ruins still to clear, as
// one more of its extra anchors (none are added twice).
void keepRuinsLoading(Session& s, const Dimension* active)
{
    Dimension* over = s.world.dimensions[static_cast<size_t>(DimId::Overworld)].get();
    if (over == nullptr || over == active)
        return;
    const std::optional<glm::vec3> ruin =
        ruinLoadCentre(s.world.story.ruinCells, s.frame.client != nullptr, DimId::Overworld);
    if (!ruin)
        return;
    std::vector<ChunkManager::StreamAnchor>& anchors = s.world.extraAnchors[over];
    const bool known = std::any_of(anchors.begin(), anchors.end(), [&ruin](const ChunkManager::StreamAnchor& a) {
        return a.position == *ruin && a.radius == kRuinLoadRadius;
    });
    if (!known)
        anchors.push_back(anchorAt(*ruin, kRuinLoadRadius, false));
}

// Every other dimension without extra anchors: no meshes, and its streaming
// suspended while nobody is in it (the Zodazed also waits for a travel into it).
void suspendIdleDimensions(Session& s, const Dimension* active, const std::vector<RemoteAt>& remotes)
{
    for (int i = 0; i < kDimCount; ++i) {
        Dimension* d = s.world.dimensions[static_cast<size_t>(i)].get();
        if (d == nullptr || d == active || i == static_cast<int>(DimId::Jade) || extraAnchorsOf(s, d) != nullptr)
            continue;
        if (ChunkRenderMap* renders = chunkRendersOf(*d); renders != nullptr && !renders->empty()) {
            renders->clear();
            ++s.arena->meshRevision;
        }
        const bool occupied = std::any_of(remotes.begin(), remotes.end(),
                                          [i](const RemoteAt& r) { return static_cast<int>(r.dim) == i; });
        const bool awaited = i == static_cast<int>(DimId::Zodazed) && s.world.travel.status.travelling;
        if (!occupied && !awaited && d->world.loadedCount() > 0)
            d->cm->suspend();
    }
}

// The dimensions other than the active one that have extra anchors, in a fixed
// order: one of them streams each frame, in turn.
void streamOneAnchoredDimension(Session& s, const Dimension* active, const std::vector<RemoteAt>& remotes)
{
    std::vector<Dimension*> anchored;
    for (const auto& [d, anchors] : s.world.extraAnchors)
        if (d != nullptr && d != active && !anchors.empty() && dimensionLoaded(s, d))
            anchored.push_back(d);
    if (anchored.empty())
        return;
    std::sort(anchored.begin(), anchored.end(), streamAnchorOrder);
    Dimension& d = *anchored[static_cast<size_t>(s.frame.frameCounter) % anchored.size()];
    std::vector<ChunkManager::StreamAnchor> anchors = s.world.extraAnchors[&d];
    const size_t own = anchors.size();
    for (const RemoteAt& r : remotes)
        if (r.dim == d.id && d.id != DimId::Dungeon && d.id != DimId::JorvPocket)
            anchors.push_back(anchorAt(r.pos, remoteRadius(s), false));
    d.world.processRelights(1);
    d.cm->updateAnchors(anchors, 1);
    syncMeshes(*s.arena, *d.cm, ensureChunkRenders(d), 2);
    if (d.fluid)
        for (size_t i = 0; i < own; ++i)
            d.fluid->scheduleAround(glm::ivec3(glm::floor(anchors[i].position)), 0.0);
}

// A host keeps the chunks around remote players generated in the dimensions and
// dungeon runs that only they occupy: a smaller radius, no meshes.
void streamRemoteOnlyDimensions(Session& s, const Dimension* active, const std::vector<RemoteAt>& remotes)
{
    if (!s.world.host || remotes.empty())
        return;
    const auto stream = [&s](Dimension& d, const std::vector<glm::vec3>& positions) {
        if (positions.empty() || extraAnchorsOf(s, &d) != nullptr)
            return;
        d.world.processRelights(1);
        d.cm->update(positions, remoteRadius(s), 2, false);
        d.cm->drainRemovals(std::numeric_limits<int>::max());
    };
    for (int i = 0; i < kDimCount; ++i) {
        Dimension* d = s.world.dimensions[static_cast<size_t>(i)].get();
        if (d == nullptr || d == active || i == static_cast<int>(DimId::JorvPocket))
            continue;
        std::vector<glm::vec3> positions;
        for (const RemoteAt& r : remotes)
            if (static_cast<int>(r.dim) == i && (i != static_cast<int>(DimId::Dungeon) || dungeonRunOf(s.world, r.id) == 0))
                positions.push_back(r.pos);
        stream(*d, positions);
    }
    for (const auto& [run, d] : dungeonRunDimensions(s.world)) {
        if (d == nullptr || d == active)
            continue;
        std::vector<glm::vec3> positions;
        for (const RemoteAt& r : remotes)
            if (r.dim == DimId::Dungeon && dungeonRunOf(s.world, r.id) == run)
                positions.push_back(r.pos);
        stream(*d, positions);
    }
}

void streamActive(Session& s, Dimension& d, const std::vector<ChunkManager::StreamAnchor>& anchors)
{
    {
        ProfScope stream(FrameProfiler::Stream);
        d.cm->updateAnchors(anchors, stitchBudget(s));
    }
    if (!s.world.args.dedicated)
        s.farTerrain.update(d.generator(), s.world.player.eyePos(), s.frame.renderDistance);
}

// A machine's block change lands only where the oil it replaces is still there.
void applyMachineChanges(Session& s, Dimension& d, const MachineSimulation::TickResult& r)
{
    for (const MachineSimulation::DrainedOil& c : r.drainedOil) {
        if (d.world.getBlock(c.pos.x, c.pos.y, c.pos.z) != BlockId::OilBlock)
            continue;
        d.world.setBlock(c.pos.x, c.pos.y, c.pos.z, c.replacement);
        const ChunkPos chunk{c.pos.x >> 4, c.pos.z >> 4};
        d.world.queueRelight(chunk);
        d.cm->markUrgentRemesh(chunk);
        if (s.world.host)
            s.world.host->recordEdit(static_cast<uint8_t>(d.id), c.pos.x, c.pos.y, c.pos.z,
                                     static_cast<uint16_t>(c.replacement), 0);
    }
}

// The Jade world's pollution follows its machines; a host tells its clients.
void samplePollution(Session& s, Dimension& d, const MachineSimulation::TickResult& r)
{
    if (d.id != DimId::Jade)
        return;
    for (const JadePollution::Heartbeat& h : d.pollution.sampleMachineTick(r.pollutingChunks, r.cleaningChunks))
        if (s.world.host)
            s.world.host->broadcastPollutionState(static_cast<uint8_t>(d.id), h.chunk.x, h.chunk.z, h.points);
}

} // namespace

// A hub screen left open follows the machines it oversees, while its block
// still stands.
void rebuildOpenHub(Session& s)
{
    InventoryScreen* screen = s.inventoryScreen.get();
    Dimension* d = currentDimension(s.world);
    if (screen == nullptr || d == nullptr || !screen->isOpen() || screen->machineSlots() == nullptr ||
        screen->machineBlock() != BlockId::MachineManagementHub)
        return;
    std::optional<glm::ivec3> hub;
    d->containers.forEach([&](const glm::ivec3& pos, const ContainerStore::Slots& slots) {
        if (slots.data() == screen->machineSlots())
            hub = pos;
    });
    if (hub && d->world.getBlock(hub->x, hub->y, hub->z) == BlockId::MachineManagementHub)
        screen->refreshHubOverview(
            JadeMachines::machineManagementOverview(d->world, d->containers, d->automationVaults, *hub));
}

namespace {

// Every dimension's machines at a fixed rate; a client leaves them to its host.
void machineTicks(Session& s)
{
    if (s.frame.client)
        return;
    const int ticks = machineTicksDue(s.world.machineClock, s.world.stepLength, s.world.clockStep.subSteps);
    for (int t = 0; t < ticks; ++t) {
        for (std::unique_ptr<Dimension>& d : s.world.dimensions) {
            if (d == nullptr)
                continue;
            const MachineSimulation::TickResult r =
                MachineSimulation::tick(d->world, d->containers, &d->automationVaults);
            samplePollution(s, *d, r);
            if (r.refinedRubber)
                unlockAchievement(53);
            if (r.transferredElen)
                unlockAchievement(52);
            applyMachineChanges(s, *d, r);
            if (s.world.host)
                for (const glm::ivec3& c : r.changedContainers)
                    noteChangedContainer(s.world, d->id, c);
        }
    }
    if (ticks > 0)
        rebuildOpenHub(s);
}

// A host sends the containers machines changed, at most every 0.2 s, while the
// block there still shares its container.
void broadcastChangedContainers(Session& s)
{
    if (!s.world.host || s.world.changedContainers.empty() || s.world.now - s.world.lastContainerBroadcast < 0.2)
        return;
    s.world.lastContainerBroadcast = s.world.now;
    for (const auto& [dim, cell] : s.world.changedContainers) {
        Dimension* d = s.world.dimensions[static_cast<size_t>(dim) % kDimCount].get();
        if (d == nullptr || !MachineSimulation::holdsContainer(d->world.getBlock(cell.x, cell.y, cell.z)))
            continue;
        if (const ContainerStore::Slots* slots = d->containers.get(cell))
            s.world.host->broadcastContainerState(static_cast<uint8_t>(dim), cell, *slots, 1, 0);
    }
    s.world.changedContainers.clear();
}

// Rain lands around the player as small splashes on the first solid block below.
void rainSplashes(Session& s, Dimension& d)
{
    const float rain = s.world.weather.rainIntensity;
    if (rain <= 0.05f)
        return;
    const int tries = static_cast<int>(std::lround(rain * 3.0f));
    const glm::vec3 feet = s.world.player.pos;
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

std::vector<ChunkPos> uploadFinishedMeshes(ChunkArena& arena, ChunkManager& cm, ChunkRenderMap& renders, int budget,
                                           double sliceSeconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::vector<ChunkPos> unloaded = syncMeshes(arena, cm, renders, budget);
    // Bounded: a drain that finds only undeliverable results still empties them.
    for (int round = 0; round < 256 && cm.waitingResults() > 0; ++round) {
        if (std::chrono::duration<double>(Clock::now() - start).count() >= sliceSeconds)
            break;
        for (const MeshResult& r : cm.drainMeshResults(4))
            applyMeshResult(arena, cm.generator(), renders, r.pos, r.mesh);
    }
    return unloaded;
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
    Dimension* active = currentDimension(s.world);
    if (active == nullptr)
        return;
    {
        ProfScope light(FrameProfiler::Light);
        active->world.processRelights(1);
    }
    if (s.world.args.streamTest)
        s.world.player.pos += glm::vec3(120.0f, 0.0f, 37.0f) * static_cast<float>(s.world.frameDelta);
    active = currentDimension(s.world);
    const std::vector<RemoteAt> remotes = remotePlayers(s);
    keepRuinsLoading(s, active);
    const std::vector<ChunkManager::StreamAnchor> anchors = activeAnchors(s, *active);
    suspendIdleDimensions(s, active, remotes);
    streamOneAnchoredDimension(s, active, remotes);
    streamActive(s, *active, anchors);
    streamRemoteOnlyDimensions(s, active, remotes);
    {
        ProfScope upload(FrameProfiler::Upload);
        uploadMeshes(s, *active);
    }
    // The weather moves on except in a capture, which keeps its sky; the rule
    // that freezes time stops the clock but not the rain.
    if (s.world.args.screenshot.empty())
        s.world.weather.update(static_cast<float>(s.world.frameDelta), s.world.level.gameRules.freezeTime);
    if (s.world.level.alwaysDay)
        s.world.weather.timeOfDay = 0.5f;
    rainSplashes(s, *active);
    machineTicks(s);
    broadcastChangedContainers(s);
}

void forgetUnloadedChunks(ClientChunkBook& book, const std::vector<ChunkPos>& unloaded)
{
    for (const ChunkPos c : unloaded) {
        book.received.erase(c);
        book.pristine.erase(c);
        book.requestTimes.erase(c);
    }
}

std::optional<glm::vec3> storySceneCentre(const Session& s, DimId dim)
{
    if (dim != DimId::Overworld || !s.frame.storyScene.running)
        return std::nullopt;
    return Dodivuv::cameraTarget(s.world.level.dodivuv, s.frame.storyScene.index);
}

std::optional<glm::vec3> ruinLoadCentre(const std::vector<glm::ivec3>& ruinCells, bool client, DimId dim)
{
    if (dim != DimId::Overworld || client || ruinCells.empty())
        return std::nullopt;
    return glm::vec3(ruinCells.back()) + glm::vec3(0.5f);
}

bool streamAnchorOrder(const Dimension* a, const Dimension* b)
{
    if (a->id != b->id)
        return a->id < b->id;
    return a->seed < b->seed;
}

void streamAround(Session& s, const glm::vec3& pos, int32_t radius)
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
    syncMeshes(*s.arena, *d->cm, ensureChunkRenders(*d), meshBudget(s));
}

} // namespace tevak2
