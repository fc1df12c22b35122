/*
 * Resolves portal openings to the dimension objects behind them, and builds on that lookup to keep
 * far sides loaded, route fluid, open walls and judge whether a view can be drawn. Openings are
 * matched by dimension id plus address, so two pockets sharing an id stay distinct.
 * keepPortalDimensionsLoaded first unloads pockets, then creates what is needed, then returns
 * stream anchors. The lookups and the anchor keys are raw pointers into the table, so they hold
 * only while the table keeps those dimensions.
 */
#include "server/PortalDimensions.h"

#include "game/portalguns/JorvPocket.h"
#include "game/portalguns/PortalFluid.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr int kOpeningAnchorRadius = 3;
constexpr int kPreparationAnchorRadius = 2;

// The pocket with an address: the held one or one of the map's.
Dimension* pocketWithAddress(const DimensionTable& t, uint32_t address)
{
    // The held pocket is runs.pocket when set, otherwise the one in slot 13. It is tried before
    // the map, so it is found even when the map has no entry for its address.
    Dimension* held = t.runs.pocket != nullptr ? t.runs.pocket : t.slots[13].get();
    if (held != nullptr && held->seed == address)
        return held;
    const auto it = t.runs.pockets.find(address);
    return it != t.runs.pockets.end() ? it->second.get() : nullptr;
}

// Tests the chunk one normal's length out from the centre, since an opening on a chunk border
// looks into the neighbour. With centre x 16.0 and normal x -1, front.x is 15 and the chunk is 0,
// though the centre lies in chunk 1. A missing chunk, or a state of 3 or lower, gives false.
bool chunkInFrontLoaded(const Dimension& d, const PortalOpening& o)
{
    const glm::vec3 front = o.center + o.normal;
    // Flooring before the shift keeps negative positions right: -0.5 becomes -1 and then chunk -1,
    // where a plain cast would give 0.
    const ChunkPos pos{static_cast<int32_t>(std::floor(front.x)) >> 4, static_cast<int32_t>(std::floor(front.z)) >> 4};
    const std::shared_ptr<Chunk> c = d.world.getChunk(pos);
    return c && static_cast<int>(c->state()) > 3;
}

// The pair need not be linked: a single open opening is enough to keep its pocket from being
// unloaded.
bool anyOpeningInto(const PortalPairs& pairs, uint32_t address)
{
    for (const PortalPair& pair : pairs)
        for (const PortalOpening& o : pair.p)
            if (o.open && o.dim == static_cast<int32_t>(DimId::JorvPocket) && o.address == address)
                return true;
    return false;
}

void unloadUnusedPockets(DimensionTable& t, const PortalPairs& pairs, const PortalDimensionHooks& hooks)
{
    for (auto it = t.runs.pockets.begin(); it != t.runs.pockets.end();) {
        if (anyOpeningInto(pairs, it->first)) {
            ++it;
            continue;
        }
        Dimension& d = *it->second;
        // The hook runs while the dimension still exists, so it can read it while dropping what
        // refers to it.
        if (hooks.forget)
            hooks.forget(d);
        // Chunks and pocket state are saved before the erase gives up the map's ownership. The
        // erase returns the next iterator, so this path must not advance it again.
        d.cm->saveDirty();
        d.saveJorvState();
        it = t.runs.pockets.erase(it);
    }
}

// Looks the address up before creating anything, so repeated calls with one address keep returning
// the same pocket instead of building a second one.
Dimension* ensurePocket(DimensionTable& t, uint32_t address, const PortalDimensionHooks& hooks)
{
    if (Dimension* d = pocketWithAddress(t, address))
        return d;
    const JorvGenome* genome = hooks.genomeFor ? hooks.genomeFor(address) : nullptr;
    auto pocket = std::make_unique<Dimension>(DimId::JorvPocket, address, jorvPocketDirectory(t.worldFolder, address),
                                              hooks.persistent, GenMode::Overworld, t.superflat, genome);
    pocket->cm->servesRemote = hooks.hosting;
    if (hooks.install)
        hooks.install(*pocket);
    // Taken before the move, which leaves the local pointer empty.
    Dimension* raw = pocket.get();
    t.runs.pockets[address] = std::move(pocket);
    return raw;
}

} // namespace

Dimension* dimensionForOpening(const DimensionTable& t, const PortalOpening& o)
{
    // The range check protects the slot index at the end, as dim is a plain signed number that may
    // lie outside the table.
    if (!o.open || o.dim < 0 || o.dim >= kDimCount)
        return nullptr;
    if (o.dim == static_cast<int32_t>(DimId::JorvPocket))
        return pocketWithAddress(t, o.address);
    if (o.dim == static_cast<int32_t>(DimId::Dungeon)) {
        // Group 0 stands for no match, so an opening whose address is 0 never resolves to a
        // dungeon run.
        const bool run = t.runs.dungeonRun && t.runs.dungeonGroup != 0 && t.runs.dungeonGroup == o.address;
        return run ? t.runs.dungeonRun.get() : nullptr;
    }
    return t.slots[static_cast<size_t>(o.dim)].get();
}

bool openingInDimension(const PortalOpening& o, const Dimension& d, const DimensionRuns& runs)
{
    return o.open && o.dim == static_cast<int32_t>(d.id) && o.address == dimensionInstanceId(runs, d);
}

bool openingChunkLoaded(const DimensionTable& t, const PortalOpening& o)
{
    const Dimension* d = dimensionForOpening(t, o);
    return d != nullptr && chunkInFrontLoaded(*d, o);
}

bool portalViewReady(const DimensionTable& t, const PortalOpening& o, const PortalViewChunks& chunks)
{
    if (!openingChunkLoaded(t, o))
        return false;
    // Off a client the loaded chunk is enough. On a client both callbacks must be present, and one
    // unknown or unmeshed chunk among the nine refuses the view.
    if (!chunks.client)
        return true;
    const Dimension* d = dimensionForOpening(t, o);
    if (d == nullptr || !chunks.known || !chunks.meshed)
        return false;
    const ChunkPos centre{static_cast<int32_t>(std::floor(o.center.x)) >> 4,
                          static_cast<int32_t>(std::floor(o.center.z)) >> 4};
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            const ChunkPos c{centre.x + dx, centre.z + dz};
            if (!chunks.known(*d, c) || !chunks.meshed(*d, c))
                return false;
        }
    return true;
}

bool portalLinkedHere(const DimensionTable& t, const PortalPairs& pairs)
{
    const Dimension* here = currentDimension(t);
    if (here == nullptr)
        return false;
    // Either side of a linked pair will do; the far side is not required to be loaded.
    for (const PortalPair& pair : pairs)
        if (pair.linked() && (openingInDimension(pair.p[0], *here, t.runs) || openingInDimension(pair.p[1], *here, t.runs)))
            return true;
    return false;
}

// A cull test that errs towards visible: it rejects only when all eight rim points are behind the
// eye or all lie beyond the same side plane. With three points behind and five to the left, no
// count reaches 8, so the ring is kept.
bool openingRingVisible(const glm::mat4& viewProj, const PortalOpening& o)
{
    glm::vec3 rim[8];
    portalOvalRing(o, 8, rim, 1.0f);
    int behind = 0;
    int outside[4] = {0, 0, 0, 0}; // left, right, bottom, top
    for (const glm::vec3& p : rim) {
        const glm::vec4 c = viewProj * glm::vec4(p, 1.0f);
        // The side tests compare against w and mean nothing for a point with w at or below zero,
        // so such points are counted apart.
        if (c.w <= 0.0f) {
            ++behind;
            continue;
        }
        outside[0] += c.x < -c.w ? 1 : 0;
        outside[1] += c.x > c.w ? 1 : 0;
        outside[2] += c.y < -c.w ? 1 : 0;
        outside[3] += c.y > c.w ? 1 : 0;
    }
    if (behind == 8)
        return false;
    for (int n : outside)
        if (n == 8)
            return false;
    return true;
}

// Writes the route only when it returns true. Every failed condition moves on to the next opening,
// so a pair whose far side is not ready does not block a later pair. Pairs with an opening carried
// by an entity take no fluid.
bool routeFluidThroughPortals(const DimensionTable& t, const PortalPairs& pairs, DimId here, uint32_t instance,
                              const FluidPortalEntry& entry, FluidPortalRoute& route)
{
    const auto hereId = static_cast<int32_t>(here);
    for (const PortalPair& pair : pairs) {
        if (!pair.linked() || pair.p[0].anchorEntity != 0 || pair.p[1].anchorEntity != 0)
            continue;
        for (int k = 0; k < 2; ++k) {
            const PortalOpening& in = pair.p[k];
            const PortalOpening& out = pair.p[1 - k];
            if (in.dim != hereId || in.address != instance)
                continue;
            Dimension* far = dimensionForOpening(t, out);
            if (far == nullptr || !far->fluid || !chunkInFrontLoaded(*far, out))
                continue;
            glm::vec3 entryPoint(0.0f);
            if (entry.cellMode) {
                if (portalFluidEntrance(pair, hereId, entry.cell, instance) != k)
                    continue;
                const glm::vec3 start = glm::vec3(entry.cell) + glm::vec3(0.5f);
                // Projects the cell's centre onto the opening's plane. For cell (4, 10, 7) and an
                // opening at x 5 with normal (1, 0, 0), the centre (4.5, 10.5, 7.5) is 0.5 behind,
                // so the entry point is (5, 10.5, 7.5).
                entryPoint = start - in.normal * glm::dot(start - in.center, in.normal);
            } else {
                float f = 0.0f;
                if (!portalCrossed(in, entry.from, entry.to, f))
                    continue;
                // f is the fraction of the segment travelled at the crossing: from x 2 to x 6 with
                // f 0.25, the entry is at x 3.
                entryPoint = entry.from * (1.0f - f) + entry.to * f;
            }
            const glm::mat4 link = portalLink(in, out);
            route.target = far->fluid.get();
            // The 3 x 3 part drops the link's translation, leaving what directions need; the
            // position below uses the full matrix.
            route.basis = glm::mat3(link);
            route.entryNormal = in.normal;
            route.exitNormal = out.normal;
            // The offset sets the point on the exit's open side instead of exactly in its plane.
            route.pos = glm::vec3(link * glm::vec4(entryPoint, 1.0f)) + out.normal * 0.16f;
            return true;
        }
    }
    return false;
}

void wireFluidPortals(Dimension& d, uint32_t instance, const std::vector<LevelData::FlyingFluid>& saved, double now,
                      const FluidRouter& route)
{
    if (!d.fluid)
        return;
    Fluid& fluid = *d.fluid;
    if (!d.flyingFluidRestored) {
        for (const LevelData::FlyingFluid& f : saved)
            if (f.dimension == static_cast<uint32_t>(d.id) && f.instance == instance && Fluid::validParcel(f.parcel))
                fluid.launch(f.parcel, now);
        // Set even when no saved parcel matched, so calling again to change the routes cannot
        // launch the same parcels twice.
        d.flyingFluidRestored = true;
    }
    fluid.cellLink = nullptr;
    // An empty router detaches both callbacks, so routes from an earlier call do not linger.
    if (!route) {
        fluid.cellPortal = nullptr;
        fluid.parcelPortal = nullptr;
        return;
    }
    const DimId id = d.id;
    // The router, id and instance are captured by copy, so the callback does not rely on the
    // caller's arguments staying alive. The instance is fixed here; a changed one needs another
    // call.
    fluid.cellPortal = [route, id, instance](const glm::ivec3& cell, FluidPortalRoute& out) {
        FluidPortalEntry e;
        e.cellMode = true;
        e.cell = cell;
        return route(id, instance, e, out);
    };
    fluid.parcelPortal = [route, id, instance](const glm::vec3& from, const glm::vec3& to, FluidPortalRoute& out) {
        FluidPortalEntry e;
        e.cellMode = false;
        e.from = from;
        e.to = to;
        return route(id, instance, e, out);
    };
}

namespace {

ChunkManager::StreamAnchor anchorAt(const PortalOpening& o, int32_t radius, bool meshes)
{
    ChunkManager::StreamAnchor anchor;
    anchor.position = o.center;
    anchor.radius = radius;
    anchor.wantMeshes = meshes;
    return anchor;
}

// A loaded dimension only: a preparation never creates one here.
Dimension* loadedBehind(DimensionTable& t, const PortalOpening& o)
{
    // Dungeon openings get no preparation anchors. Other openings whose dimension is absent yield
    // null and are skipped by the caller.
    if (!o.open || o.dim < 0 || o.dim >= kDimCount || o.dim == static_cast<int32_t>(DimId::Dungeon))
        return nullptr;
    if (o.dim == static_cast<int32_t>(DimId::JorvPocket)) {
        const auto it = t.runs.pockets.find(o.address);
        return it != t.runs.pockets.end() ? it->second.get() : nullptr;
    }
    return t.slots[static_cast<size_t>(o.dim)].get();
}

void anchorPreparations(DimensionTable& t, std::vector<PortalPreparation>& preparations,
                        const std::function<bool(uint8_t, uint32_t)>& current, PortalAnchors& anchors)
{
    // Edits the caller's own list. Without a callback every entry counts as current and stays.
    std::erase_if(preparations, [&](const PortalPreparation& p) { return current && !current(p.player, p.requestId); });
    for (const PortalPreparation& p : preparations)
        for (const PortalOpening* o : {&p.first, &p.second})
            if (Dimension* d = loadedBehind(t, *o))
                anchors[d].push_back(anchorAt(*o, kPreparationAnchorRadius, false));
}

} // namespace

PortalAnchors keepPortalDimensionsLoaded(DimensionTable& t, const PortalPairs& pairs, const PortalDimensionHooks& hooks)
{
    PortalAnchors anchors;
    // Unloading comes first, so no anchor is keyed by a pocket that this call then destroys.
    unloadUnusedPockets(t, pairs, hooks);
    for (const PortalPair& pair : pairs)
        for (const PortalOpening& o : pair.p) {
            if (!o.open || o.dim < 0 || o.dim >= kDimCount)
                continue;
            Dimension* d = nullptr;
            if (o.dim == static_cast<int32_t>(DimId::JorvPocket)) {
                // Address 0 names no pocket, so nothing is created for it.
                if (o.address != 0)
                    d = ensurePocket(t, o.address, hooks);
            } else if (o.dim == static_cast<int32_t>(DimId::Dungeon)) {
                d = dimensionForOpening(t, o); // dungeon worlds belong to their runs
            } else {
                // Made with what the world saved of it, at a host too: the next
                // save writes a loaded dimension from its live stores alone.
                d = getOrCreateDimension(t, static_cast<DimId>(o.dim), true);
            }
            if (d == nullptr)
                continue;
            // Openings in one dimension share a key: a pair with both sides there adds two anchors
            // to one list.
            anchors[d].push_back(anchorAt(o, kOpeningAnchorRadius, true));
        }
    if (hooks.hosting && hooks.preparations != nullptr)
        anchorPreparations(t, *hooks.preparations, hooks.preparationCurrent, anchors);
    if (hooks.hosting && hooks.answered != nullptr)
        anchorPreparations(t, *hooks.answered, hooks.preparationCurrent, anchors);
    return anchors;
}

std::vector<AABB> portalHoleBoxes(const DimensionTable& t, const PortalPairs& pairs)
{
    std::vector<AABB> boxes;
    const Dimension* here = currentDimension(t);
    if (here == nullptr)
        return boxes;
    for (const PortalPair& pair : pairs) {
        if (!pair.linked())
            continue;
        for (int i = 0; i < 2; ++i) {
            const PortalOpening& o = pair.p[i];
            const PortalOpening& other = pair.p[1 - i];
            if (!openingInDimension(o, *here, t.runs) || o.anchorEntity != 0)
                continue;
            const Dimension* far = dimensionForOpening(t, other);
            // While the far side is not ready the wall stays solid, so a body cannot enter a hole
            // that leads nowhere yet.
            if (far == nullptr || !chunkInFrontLoaded(*far, other))
                continue;
            // Without support cells one box is derived from the opening itself. Otherwise each
            // support cell opens as a unit box: (3, 64, -2) gives (3, 64, -2) to (4, 65, -1).
            if (o.supportCount == 0) {
                boxes.push_back(portalHole(o));
                continue;
            }
            // Clamped so that a count larger than the array cannot read past it.
            const int n = std::min<int>(o.supportCount, PortalOpening::kMaxSupports);
            for (int k = 0; k < n; ++k)
                boxes.push_back(AABB{glm::vec3(o.supports[k]), glm::vec3(o.supports[k]) + glm::vec3(1.0f)});
        }
    }
    if (boxes.size() > kMaxPortalHoleBoxes)
        boxes.resize(kMaxPortalHoleBoxes);
    return boxes;
}

} // namespace tevak2
