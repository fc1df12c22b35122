#include "server/Streaming.h"

#include "dimension/Dimension.h"
#include "game/progression/Achievements.h"
#include "net/Host.h"
#include "server/ChangedContainers.h"
#include "server/DimensionTable.h"
#include "server/HostTravel.h"
#include "server/PortalDimensions.h"
#include "server/WorldSession.h"
#include "server/WorldStepFacts.h"
#include "settings/Settings.h"
#include "util/FrameProfiler.h"
#include "world/ChunkManager.h"
#include "world/dynamics/Fluid.h"
#include "world/dynamics/Weather.h"
#include "world/machines/MachineSimulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tevak2 {

namespace {

// The radius that gets full meshes around the active player.
int32_t fullRadius(const WorldStepFacts& f)
{
    const int32_t rd = f.renderDistance;
    return f.stalled ? std::min(rd, 3) : std::min(Settings::fullRenderCap(), rd);
}

// The dimension is one the world holds now (a map key may outlive its dimension).
bool dimensionLoaded(WorldSession& w, const Dimension* d)
{
    for (const auto& slot : w.dimensions)
        if (slot.get() == d)
            return true;
    if (d == w.dimensionRuns.pocket || d == w.dimensionRuns.dungeonRun.get())
        return true;
    for (const auto& [address, pocket] : w.dimensionRuns.pockets)
        if (pocket.get() == d)
            return true;
    for (const auto& [run, dim] : dungeonRunDimensions(w))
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
    bool awaited = false; // ground the host waits for before it puts the guest there
};

std::vector<RemoteAt> remotePlayers(const WorldSession& w)
{
    std::vector<RemoteAt> out;
    if (!w.host)
        return out;
    for (const net::PlayerState& p : w.host->clientStates())
        if (p.dimension < kDimCount)
            out.push_back({static_cast<DimId>(p.dimension), p.id, p.pos});
    // A guest held for its place keeps that ground coming, as if it stood there,
    // and so does a guest whose trip waits for the ground it arrives on.
    for (const auto& [id, g] : w.hostPlayers.returning)
        out.push_back({g.dim, id, g.pos, true});
    for (const AwaitedGround& g : awaitedTripGrounds(w))
        out.push_back({g.dim, g.client, g.at, true});
    return out;
}

int32_t remoteRadius(const WorldStepFacts& f)
{
    return std::min(f.renderDistance, 10);
}

ChunkManager::StreamAnchor anchorAt(const glm::vec3& pos, int32_t radius, bool meshes)
{
    ChunkManager::StreamAnchor a;
    a.position = pos;
    a.radius = radius;
    a.wantMeshes = meshes;
    return a;
}

const std::vector<ChunkManager::StreamAnchor>* extraAnchorsOf(const WorldSession& w, Dimension* d)
{
    const auto it = w.extraAnchors.find(d);
    return it == w.extraAnchors.end() || it->second.empty() ? nullptr : &it->second;
}

// The player, the extra anchors of the dimension and, on a host, the remote
// players in its own world of it (generated and kept, not meshed).
std::vector<ChunkManager::StreamAnchor> activeAnchors(const WorldSession& w, const WorldStepFacts& f, Dimension& d)
{
    std::vector<ChunkManager::StreamAnchor> anchors{anchorAt(w.player.pos, fullRadius(f), true)};
    if (const auto* extra = extraAnchorsOf(w, &d))
        anchors.insert(anchors.end(), extra->begin(), extra->end());
    if (f.storyCentre && d.id == DimId::Overworld)
        anchors.push_back(anchorAt(*f.storyCentre, fullRadius(f), true));
    if (const std::optional<glm::vec3> ruin = ruinLoadCentre(w.story.ruinCells, f.joined, d.id))
        anchors.push_back(anchorAt(*ruin, kRuinLoadRadius, true));
    for (const RemoteAt& r : remotePlayers(w))
        if (r.dim == d.id && (r.awaited || w.host->sameClientWorld(0, r.id)))
            anchors.push_back(anchorAt(r.pos, remoteRadius(f), false));
    return anchors;
}

// Without a view nobody takes the finished meshes and removals; they go at once
// rather than pile up.
void dropFinishedMeshes(ChunkManager& cm)
{
    cm.drainRemovals(std::numeric_limits<int>::max());
    cm.drainMeshResults(std::numeric_limits<int>::max());
}

// Stitching is budgeted per frame; a slow frame covers more of the player's
// path, so the budget grows with the frame time (2 per 60th of a second).
int stitchBudget(const WorldSession& w, const WorldStepFacts& f)
{
    if (f.stalled)
        return 1;
    return stitchBudgetFor(w.frameDelta);
}

// An overworld left behind keeps loading around the ruins still to clear, as
// one more of its extra anchors (none are added twice).
void keepRuinsLoading(WorldSession& w, const WorldStepFacts& f, const Dimension* active)
{
    Dimension* over = w.dimensions[static_cast<size_t>(DimId::Overworld)].get();
    if (over == nullptr || over == active)
        return;
    const std::optional<glm::vec3> ruin = ruinLoadCentre(w.story.ruinCells, f.joined, DimId::Overworld);
    if (!ruin)
        return;
    std::vector<ChunkManager::StreamAnchor>& anchors = w.extraAnchors[over];
    const bool known = std::any_of(anchors.begin(), anchors.end(), [&ruin](const ChunkManager::StreamAnchor& a) {
        return a.position == *ruin && a.radius == kRuinLoadRadius;
    });
    if (!known)
        anchors.push_back(anchorAt(*ruin, kRuinLoadRadius, false));
}

// Every other dimension without extra anchors: no meshes, and its streaming
// suspended while nobody is in it (the Zodazed also waits for a travel into it).
void suspendIdleDimensions(WorldSession& w, const StreamView& view, const Dimension* active,
                           const std::vector<RemoteAt>& remotes)
{
    for (int i = 0; i < kDimCount; ++i) {
        Dimension* d = w.dimensions[static_cast<size_t>(i)].get();
        if (d == nullptr || d == active || i == static_cast<int>(DimId::Jade) || extraAnchorsOf(w, d) != nullptr)
            continue;
        if (view.dropMeshes)
            view.dropMeshes(*d);
        const bool occupied = std::any_of(remotes.begin(), remotes.end(),
                                          [i](const RemoteAt& r) { return static_cast<int>(r.dim) == i; });
        // A trip into it, the player's own into the Zodazed or a guest's waiting
        // for its arrival's ground: suspending would drop that ground each frame.
        const bool awaited = (i == static_cast<int>(DimId::Zodazed) && w.travel.status.travelling) ||
                             (w.host && guestTripAwaits(w, static_cast<DimId>(i)));
        if (!occupied && !awaited && d->world.loadedCount() > 0)
            d->cm->suspend();
    }
}

// The dimensions other than the active one that have extra anchors, in a fixed
// order: one of them streams each frame, in turn.
void streamOneAnchoredDimension(WorldSession& w, const WorldStepFacts& f, const StreamView& view,
                                const Dimension* active, const std::vector<RemoteAt>& remotes)
{
    std::vector<Dimension*> anchored;
    for (const auto& [d, anchors] : w.extraAnchors)
        if (d != nullptr && d != active && !anchors.empty() && dimensionLoaded(w, d))
            anchored.push_back(d);
    if (anchored.empty())
        return;
    std::sort(anchored.begin(), anchored.end(), streamAnchorOrder);
    Dimension& d = *anchored[static_cast<size_t>(f.frameCounter) % anchored.size()];
    std::vector<ChunkManager::StreamAnchor> anchors = w.extraAnchors[&d];
    const size_t own = anchors.size();
    for (const RemoteAt& r : remotes)
        if (r.dim == d.id && d.id != DimId::Dungeon && d.id != DimId::JorvPocket)
            anchors.push_back(anchorAt(r.pos, remoteRadius(f), false));
    d.world.processRelights(1);
    d.cm->updateAnchors(anchors, 1);
    if (view.syncMeshes)
        view.syncMeshes(d, 2);
    else
        dropFinishedMeshes(*d.cm);
    if (d.fluid)
        for (size_t i = 0; i < own; ++i)
            d.fluid->scheduleAround(glm::ivec3(glm::floor(anchors[i].position)), 0.0);
}

// A host keeps the chunks around remote players generated in the dimensions and
// dungeon runs that only they occupy: a smaller radius, no meshes.
void streamRemoteOnlyDimensions(WorldSession& w, const WorldStepFacts& f, const Dimension* active,
                                const std::vector<RemoteAt>& remotes)
{
    if (!w.host || remotes.empty())
        return;
    const auto stream = [&w, &f](Dimension& d, const std::vector<glm::vec3>& positions) {
        if (positions.empty() || extraAnchorsOf(w, &d) != nullptr)
            return;
        d.world.processRelights(1);
        d.cm->update(positions, remoteRadius(f), 2, false);
        d.cm->drainRemovals(std::numeric_limits<int>::max());
    };
    for (int i = 0; i < kDimCount; ++i) {
        Dimension* d = w.dimensions[static_cast<size_t>(i)].get();
        if (d == nullptr || d == active || i == static_cast<int>(DimId::JorvPocket))
            continue;
        std::vector<glm::vec3> positions;
        for (const RemoteAt& r : remotes)
            if (static_cast<int>(r.dim) == i && (i != static_cast<int>(DimId::Dungeon) || dungeonRunOf(w, r.id) == 0))
                positions.push_back(r.pos);
        stream(*d, positions);
    }
    for (const auto& [run, d] : dungeonRunDimensions(w)) {
        if (d == nullptr || d == active)
            continue;
        std::vector<glm::vec3> positions;
        for (const RemoteAt& r : remotes)
            if (r.dim == DimId::Dungeon && dungeonRunOf(w, r.id) == run)
                positions.push_back(r.pos);
        stream(*d, positions);
    }
}

// A machine's block change lands only where the oil it replaces is still there;
// a host tells the players of that world (of its run or pocket, by its group).
void applyMachineChanges(WorldSession& w, Dimension& d, uint32_t group, const MachineSimulation::TickResult& r)
{
    for (const MachineSimulation::DrainedOil& c : r.drainedOil) {
        if (d.world.getBlock(c.pos.x, c.pos.y, c.pos.z) != BlockId::OilBlock)
            continue;
        d.world.setBlock(c.pos.x, c.pos.y, c.pos.z, c.replacement);
        const ChunkPos chunk{c.pos.x >> 4, c.pos.z >> 4};
        d.world.queueRelight(chunk);
        d.cm->markUrgentRemesh(chunk);
        if (!w.host)
            continue;
        const auto block = static_cast<uint16_t>(c.replacement);
        if (group != 0)
            w.host->recordEditForDungeonGroup(group, c.pos.x, c.pos.y, c.pos.z, block, 0, static_cast<uint8_t>(d.id));
        else
            w.host->recordEdit(static_cast<uint8_t>(d.id), c.pos.x, c.pos.y, c.pos.z, block, 0);
    }
}

// The Jade world's pollution follows its machines; a host tells its clients.
void samplePollution(WorldSession& w, Dimension& d, const MachineSimulation::TickResult& r)
{
    if (d.id != DimId::Jade)
        return;
    for (const JadePollution::Heartbeat& h : d.pollution.sampleMachineTick(r.pollutingChunks, r.cleaningChunks))
        if (w.host)
            w.host->broadcastPollutionState(static_cast<uint8_t>(d.id), h.chunk.x, h.chunk.z, h.points);
}

// The worlds whose machines run: every slot, the world the player stands in
// when no slot holds it, and on a host the runs and pockets guests stand in.
std::vector<Dimension*> machineWorlds(WorldSession& w)
{
    std::vector<Dimension*> out;
    const auto add = [&out](Dimension* d) {
        if (d != nullptr && std::find(out.begin(), out.end(), d) == out.end())
            out.push_back(d);
    };
    for (std::unique_ptr<Dimension>& d : w.dimensions)
        add(d.get());
    add(currentDimension(w));
    for (const GuestWorld& g : guestInstanceWorlds(w))
        add(g.world);
    return out;
}

// Every world's machines at a fixed rate; a client leaves them to its host.
void machineTicks(WorldSession& w, const WorldStepFacts& f, const StreamView& view)
{
    if (f.joined)
        return;
    const int ticks = machineTicksDue(w.machineClock, w.stepLength, w.clockStep.subSteps);
    if (ticks <= 0)
        return;
    std::vector<std::pair<Dimension*, uint32_t>> worlds;
    for (Dimension* d : machineWorlds(w))
        worlds.emplace_back(d, worldGroup(w, *d));
    for (int t = 0; t < ticks; ++t) {
        for (const auto& [d, group] : worlds) {
            const MachineSimulation::TickResult r =
                MachineSimulation::tick(d->world, d->containers, &d->automationVaults);
            samplePollution(w, *d, r);
            if (r.refinedRubber)
                unlockAchievement(53);
            if (r.transferredElen)
                unlockAchievement(52);
            applyMachineChanges(w, *d, group, r);
            if (w.host)
                for (const glm::ivec3& c : r.changedContainers)
                    noteChangedContainer(w, d->id, group, c);
        }
    }
    if (view.machinesTicked)
        view.machinesTicked();
}

// A host sends the containers machines changed, at most every 0.2 s, while the
// block there still shares its container, to the players of that world.
void broadcastChangedContainers(WorldSession& w)
{
    if (!w.host || w.changedContainers.empty() || w.now - w.lastContainerBroadcast < 0.2)
        return;
    w.lastContainerBroadcast = w.now;
    for (const ChangedContainer& c : w.changedContainers) {
        Dimension* d = worldOfGroup(w, c.dim, c.group);
        if (d == nullptr || !MachineSimulation::isSharedContainerBlock(d->world.getBlock(c.cell.x, c.cell.y, c.cell.z)))
            continue;
        if (const ContainerStore::Slots* slots = d->containers.get(c.cell))
            w.host->broadcastContainerState(static_cast<uint8_t>(c.dim), c.cell, *slots, 1, c.group);
    }
    w.changedContainers.clear();
}

} // namespace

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

void streamWorld(WorldSession& w, const WorldStepFacts& f, const StreamView& view)
{
    Dimension* active = currentDimension(w);
    if (active == nullptr)
        return;
    {
        ProfScope light(FrameProfiler::Light);
        active->world.processRelights(1);
    }
    if (w.args.streamTest)
        w.player.pos += glm::vec3(120.0f, 0.0f, 37.0f) * static_cast<float>(w.frameDelta);
    active = currentDimension(w);
    const std::vector<RemoteAt> remotes = remotePlayers(w);
    keepRuinsLoading(w, f, active);
    const std::vector<ChunkManager::StreamAnchor> anchors = activeAnchors(w, f, *active);
    suspendIdleDimensions(w, view, active, remotes);
    streamOneAnchoredDimension(w, f, view, active, remotes);
    {
        ProfScope stream(FrameProfiler::Stream);
        active->cm->updateAnchors(anchors, stitchBudget(w, f));
    }
    if (view.activeStreamed)
        view.activeStreamed(*active);
    streamRemoteOnlyDimensions(w, f, active, remotes);
    if (view.uploadActive)
        view.uploadActive(*active);
    else
        dropFinishedMeshes(*active->cm);
    // The weather moves on except in a capture, which keeps its sky; the rule
    // that freezes time stops the clock but not the rain. A guest's rain and
    // lightning are its host's.
    if (w.args.screenshot.empty())
        w.weather.update(static_cast<float>(w.frameDelta), w.level.gameRules.freezeTime, !f.joined);
    if (w.level.alwaysDay)
        w.weather.timeOfDay = 0.5f;
    if (view.weatherMoved)
        view.weatherMoved(*active);
    runMachines(w, f, view);
}

void runMachines(WorldSession& w, const WorldStepFacts& f, const StreamView& view)
{
    machineTicks(w, f, view);
    broadcastChangedContainers(w);
}

void keepPortalDimensionsLoaded(WorldSession& w, PortalDimensionHooks hooks)
{
    DimensionTable t = dimensionTable(w);
    hooks.hosting = w.host != nullptr;
    hooks.persistent = hooks.persistent && !w.args.captureRun();
    if (net::Host* host = w.host.get()) {
        hooks.preparations = &w.hostState.previews.pending;
        hooks.answered = &w.hostState.previews.answered;
        hooks.preparationCurrent = [host](uint8_t player, uint32_t request) {
            return host->portalPreparationCurrent(player, request);
        };
    }
    w.extraAnchors = keepPortalDimensionsLoaded(t, w.portalGun.pairs, hooks);
}

std::vector<AABB> portalHoleBoxes(WorldSession& w)
{
    const DimensionTable t = dimensionTable(w);
    return portalHoleBoxes(t, w.portalGun.pairs);
}

void updatePortalHoles(WorldSession& w)
{
    w.activeWorld.portalHoles = portalHoleBoxes(w);
}

} // namespace tevak2
