// The dimensions behind portal-gun openings over every id and instance: the
// lookup, the chunk in front, a client's view, the links and wall holes of the
// current dimension, fluid routed through every pair, the far sides kept loaded
// and the rim's visibility, each recorded whole.

#include "support/EntityTestWorld.h"
#include "support/TempDir.h"

#include "block/BlockId.h"
#include "dimension/PortalArrival.h"
#include "dimension/PortalFrames.h"
#include "entity/EntityManager.h"
#include "game/portalguns/PortalFluid.h"
#include "server/DimensionRestore.h"
#include "server/PortalDimensions.h"
#include "server/PortalPreviews.h"
#include "server/PortalSurface.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include "../support/RecordedText.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>

namespace tevak2::dimension_table_records {

namespace {

std::string f3(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

std::string v3(const glm::vec3& v)
{
    return f3(v.x) + "," + f3(v.y) + "," + f3(v.z);
}

std::string i3(const glm::ivec3& v)
{
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

PortalOpening openingAt(int32_t dim, glm::vec3 centre, uint32_t address, glm::vec3 normal)
{
    PortalOpening o;
    o.open = 1;
    o.dim = dim;
    o.address = address;
    o.center = centre;
    o.normal = normal;
    o.up = glm::vec3(0.0f, 1.0f, 0.0f);
    o.right = glm::cross(o.up, normal);
    return o;
}

void chunkAt(Dimension& d, ChunkPos p, Chunk::State s)
{
    auto c = std::make_shared<Chunk>(p);
    c->setState(s);
    d.world.insertChunk(c);
}

// A game with the overworld, the Inferno and the Zodazed loaded, a held pocket
// (0x99), a mapped pocket (0x55) and a dungeon run (group 4).
struct Game {
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    DimensionTable t{slots, runs, level, 99u, "", GenMode::Superflat, superflat, DimId::Overworld, false, {}, {}};
    std::unique_ptr<Dimension> held;
    std::vector<std::string> restored;

    Game()
    {
        t.restore = [this](DimId d) { restored.push_back(std::to_string(static_cast<int>(d))); };
        for (DimId d : {DimId::Overworld, DimId::Inferno, DimId::Zodazed})
            getOrCreateDimension(t, d, false);
        held = std::make_unique<Dimension>(DimId::JorvPocket, 0x99u, "", false, GenMode::Overworld, superflat);
        runs.pocket = held.get();
        runs.pockets[0x55u] =
            std::make_unique<Dimension>(DimId::JorvPocket, 0x55u, "", false, GenMode::Overworld, superflat);
        runs.dungeonRun = std::make_shared<Dimension>(DimId::Dungeon, 5u, "", false, GenMode::Overworld, superflat);
        runs.dungeonGroup = 4;
    }

    // Every dimension there is, named.
    std::vector<std::pair<std::string, Dimension*>> all()
    {
        std::vector<std::pair<std::string, Dimension*>> out;
        for (const auto& s : slots)
            if (s)
                out.push_back({"slot" + std::to_string(static_cast<int>(s->id)), s.get()});
        out.push_back({"held", held.get()});
        out.push_back({"pocket55", runs.pockets[0x55u].get()});
        out.push_back({"run", runs.dungeonRun.get()});
        return out;
    }

    std::string name(const Dimension* d)
    {
        if (d == nullptr)
            return "none";
        for (const auto& [n, x] : all())
            if (x == d)
                return n;
        return "other" + std::to_string(static_cast<int>(d->id));
    }
};

const glm::vec3 kNormals[] = {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}};

} // namespace

// Every id from one below to one past the table, at every instance a game
// holds, open and closed: the dimension found, which dimensions count it as
// theirs, and whether the chunk in front is ready, for centres on both sides of
// a chunk edge and every facing (chunk 0,0 stitched, -1,0 only generated).
TEST(DimensionTableRecords, LookupAndChunkInFrontOverEveryIdAndInstance)
{
    Game g;
    for (const auto& [n, d] : g.all()) {
        chunkAt(*d, ChunkPos{0, 0}, Chunk::State::Stitched);
        chunkAt(*d, ChunkPos{-1, 0}, Chunk::State::Generated);
    }
    std::string text;
    for (int dim = -1; dim <= kDimCount; ++dim)
        for (uint32_t address : {0u, 4u, 5u, 0x55u, 0x99u})
            for (uint8_t open : {0, 1}) {
                PortalOpening o = openingAt(dim, glm::vec3(0.5f, 70.0f, 0.5f), address, kNormals[0]);
                o.open = open;
                text += "dim " + std::to_string(dim) + " at " + std::to_string(address) + " open " +
                        std::to_string(open) + ": " + g.name(dimensionForOpening(g.t, o)) + " in";
                for (const auto& [n, d] : g.all())
                    if (openingInDimension(o, *d, g.runs))
                        text += " " + n;
                text += " loaded";
                for (float x : {-1.5f, -0.5f, 0.5f, 14.5f, 15.5f})
                    for (const glm::vec3& normal : kNormals) {
                        o.center = glm::vec3(x, 70.0f, 0.5f);
                        o.normal = normal;
                        text += openingChunkLoaded(g.t, o) ? "1" : "0";
                    }
                text += "\n";
            }
    testsupport::expectMatchesRecord("portal_dimension_lookup", text);
}

// A client sees through an opening only once all 3 x 3 chunks about its centre
// are known and meshed: each one missing in turn, for centres on both sides of
// the origin; a host needs only the chunk in front.
TEST(DimensionTableRecords, ViewReadyWithEachChunkMissing)
{
    Game g;
    Dimension& inferno = *g.slots[1];
    for (int z = -3; z <= 3; ++z)
        for (int x = -3; x <= 3; ++x)
            chunkAt(inferno, ChunkPos{x, z}, Chunk::State::Stitched);
    std::set<std::pair<int, int>> known, meshed;
    PortalViewChunks client;
    client.client = true;
    client.known = [&](const Dimension& d, ChunkPos c) { return &d == &inferno && known.count({c.x, c.z}) > 0; };
    client.meshed = [&](const Dimension&, ChunkPos c) { return meshed.count({c.x, c.z}) > 0; };
    std::string text;
    for (const glm::vec3& centre : {glm::vec3(0.5f, 70.0f, 0.5f), glm::vec3(-0.5f, 70.0f, -0.5f),
                                    glm::vec3(17.0f, 70.0f, -16.5f), glm::vec3(-20.0f, 70.0f, 31.5f)}) {
        const PortalOpening o = openingAt(1, centre, 0, kNormals[2]);
        text += "centre " + v3(centre) + ": host " + std::to_string(portalViewReady(g.t, o, PortalViewChunks{}));
        for (bool meshes : {false, true}) {
            text += meshes ? " unmeshed" : " unknown";
            for (int dz = -2; dz <= 2; ++dz)
                for (int dx = -2; dx <= 2; ++dx) {
                    known.clear();
                    meshed.clear();
                    for (int z = -3; z <= 3; ++z)
                        for (int x = -3; x <= 3; ++x) {
                            known.insert({x, z});
                            meshed.insert({x, z});
                        }
                    const int cx = static_cast<int>(std::floor(centre.x)) >> 4;
                    const int cz = static_cast<int>(std::floor(centre.z)) >> 4;
                    (meshes ? meshed : known).erase({cx + dx, cz + dz});
                    text += portalViewReady(g.t, o, client) ? "1" : "0";
                }
        }
        PortalViewChunks noHooks;
        noHooks.client = true;
        text += " no-hooks " + std::to_string(portalViewReady(g.t, o, noHooks));
        text += "\n";
    }
    testsupport::expectMatchesRecord("portal_dimension_views", text);
}

// The links and the wall holes seen from each dimension, over pairs in
// different slots: supports none, some, the most and one past it, carried
// openings, a far side in an unloaded or unready dimension, an unlinked pair.
TEST(DimensionTableRecords, LinksAndHolesFromEveryDimension)
{
    Game g;
    for (const auto& [n, d] : g.all())
        chunkAt(*d, ChunkPos{0, 0}, Chunk::State::Stitched);
    PortalPairs pairs{};
    auto supported = [](PortalOpening o, int count) {
        o.supportCount = static_cast<uint8_t>(count);
        for (int k = 0; k < std::min(count, PortalOpening::kMaxSupports); ++k)
            o.supports[k] = glm::ivec3(static_cast<int>(o.center.x) + k, 70 + k % 3, static_cast<int>(o.center.z));
        return o;
    };
    pairs[0].p[0] = supported(openingAt(0, {3.5f, 71.0f, 2.0f}, 0, kNormals[2]), 2);
    pairs[0].p[1] = openingAt(1, {4.5f, 70.0f, 8.0f}, 0, kNormals[0]);
    pairs[1].p[0] = openingAt(1, {2.5f, 66.0f, 3.0f}, 0, kNormals[3]);
    pairs[1].p[1] = supported(openingAt(12, {6.5f, 80.0f, 5.0f}, 0, kNormals[1]), 12);
    pairs[2].p[0] = supported(openingAt(0, {9.5f, 72.0f, 9.0f}, 0, kNormals[0]), 13);
    pairs[2].p[1] = openingAt(13, {1.5f, 90.0f, 1.5f}, 0x55u, kNormals[2]);
    pairs[3].p[0] = openingAt(10, {5.5f, 40.0f, 5.5f}, 4, kNormals[2]);
    pairs[3].p[1] = supported(openingAt(13, {7.5f, 90.0f, 7.5f}, 0x99u, kNormals[3]), 1);
    pairs[4].p[0] = openingAt(0, {12.5f, 70.0f, 12.5f}, 0, kNormals[2]);
    pairs[4].p[1] = openingAt(2, {0.5f, 70.0f, 0.5f}, 0, kNormals[2]); // the Second is not loaded
    pairs[5].p[0] = supported(openingAt(12, {2.5f, 75.0f, 2.5f}, 0, kNormals[2]), 3);
    pairs[5].p[1] = openingAt(0, {40.5f, 70.0f, 8.0f}, 0, kNormals[2]); // in front: chunk 2,0, not loaded
    pairs[6].p[0] = openingAt(0, {1.5f, 70.0f, 1.5f}, 0, kNormals[2]);
    pairs[6].p[0].anchorEntity = 7;
    pairs[6].p[1] = openingAt(1, {1.5f, 70.0f, 1.5f}, 0, kNormals[2]);
    pairs[7].p[0] = openingAt(1, {8.5f, 70.0f, 8.5f}, 0, kNormals[2]); // no partner

    std::string text;
    struct Here {
        const char* what;
        DimId id;
        bool runHeld;
    };
    for (const Here& h : {Here{"overworld", DimId::Overworld, true}, Here{"inferno", DimId::Inferno, true},
                          Here{"zodazed", DimId::Zodazed, true}, Here{"second", DimId::Second, true},
                          Here{"held pocket", DimId::JorvPocket, true}, Here{"run", DimId::Dungeon, true},
                          Here{"run ended", DimId::Dungeon, false}}) {
        g.t.activeDim = h.id;
        g.runs.dungeonGroup = h.runHeld ? 4 : 0;
        text += std::string(h.what) + ": current " + g.name(currentDimension(g.t)) + " linked " +
                std::to_string(portalLinkedHere(g.t, pairs)) + " holes";
        for (const AABB& b : portalHoleBoxes(g.t, pairs))
            text += " [" + v3(b.min) + " " + v3(b.max) + "]";
        text += "\n";
    }
    g.runs.dungeonGroup = 4;
    g.t.activeDim = DimId::Overworld;
    PortalPairs full{};
    for (PortalPair& p : full) {
        p.p[0] = supported(openingAt(0, {3.5f, 71.0f, 2.0f}, 0, kNormals[2]), 13);
        p.p[1] = supported(openingAt(0, {5.5f, 71.0f, 2.0f}, 0, kNormals[2]), 12);
    }
    text += "every slot supported: " + std::to_string(portalHoleBoxes(g.t, full).size()) + " holes\n";
    testsupport::expectMatchesRecord("portal_dimension_holes", text);
}

// Fluid entering over a block of cells around each opening and along segments
// through them, routed by the first pair that takes it, in whichever dimension
// and instance it flows.
TEST(DimensionTableRecords, FluidRoutesOverCellsAndSegments)
{
    Game g;
    for (const auto& [n, d] : g.all())
        chunkAt(*d, ChunkPos{0, 0}, Chunk::State::Stitched);
    PortalPairs pairs{};
    pairs[1].p[0] = openingAt(0, {4.5f, 71.0f, 2.0f}, 0, kNormals[2]);
    pairs[1].p[1] = openingAt(1, {10.5f, 70.0f, 8.0f}, 0, kNormals[0]);
    pairs[3].p[0] = openingAt(0, {12.0f, 66.0f, 6.5f}, 0, kNormals[1]);
    pairs[3].p[1] = openingAt(10, {3.5f, 40.0f, 3.5f}, 4, kNormals[3]);
    pairs[4].p[0] = openingAt(0, {4.5f, 71.0f, 2.0f}, 0, kNormals[2]); // behind pair 1 in order
    pairs[4].p[1] = openingAt(12, {2.5f, 75.0f, 2.5f}, 0, kNormals[2]);
    pairs[5].p[0] = openingAt(13, {6.5f, 90.0f, 6.5f}, 0x55u, kNormals[0]);
    pairs[5].p[1] = openingAt(0, {8.5f, 70.0f, 14.0f}, 0, kNormals[3]);

    const auto routeText = [&](const FluidPortalRoute& r) {
        std::string out = g.name(nullptr);
        for (const auto& [n, d] : g.all())
            if (d->fluid && d->fluid.get() == r.target)
                out = n;
        return out + " " + v3(r.pos) + " n " + v3(r.entryNormal) + ">" + v3(r.exitNormal) + " b " + v3(r.basis[0]) +
               "|" + v3(r.basis[2]);
    };
    std::string text;
    struct Source {
        DimId here;
        uint32_t instance;
        glm::vec3 at;
    };
    const Source sources[] = {
        {DimId::Overworld, 0, {4.5f, 71.0f, 2.0f}},   {DimId::Overworld, 0, {12.0f, 66.0f, 6.5f}},
        {DimId::Overworld, 0, {8.5f, 70.0f, 14.0f}},  {DimId::Inferno, 0, {10.5f, 70.0f, 8.0f}},
        {DimId::Dungeon, 4, {3.5f, 40.0f, 3.5f}},     {DimId::Dungeon, 5, {3.5f, 40.0f, 3.5f}},
        {DimId::JorvPocket, 0x55u, {6.5f, 90.0f, 6.5f}},
    };
    for (const Source& s : sources) {
        const glm::ivec3 base = glm::ivec3(glm::floor(s.at));
        text += "from " + std::to_string(static_cast<int>(s.here)) + "/" + std::to_string(s.instance) + " at " +
                v3(s.at) + "\n";
        for (int dy = -1; dy <= 2; ++dy)
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    FluidPortalEntry e;
                    e.cell = base + glm::ivec3(dx, dy, dz);
                    FluidPortalRoute r;
                    if (routeFluidThroughPortals(g.t, pairs, s.here, s.instance, e, r))
                        text += "  cell " + std::to_string(dx) + "," + std::to_string(dy) + "," + std::to_string(dz) +
                                " -> " + routeText(r) + "\n";
                }
        for (const glm::vec3& d : kNormals)
            for (float lift : {0.0f, 0.5f}) {
                FluidPortalEntry e;
                e.cellMode = false;
                e.from = s.at + d * 1.0f + glm::vec3(0.0f, lift, 0.0f);
                e.to = s.at - d * 1.0f + glm::vec3(0.0f, lift, 0.0f);
                FluidPortalRoute r;
                text += "  parcel " + v3(d) + " +" + f3(lift) + " -> ";
                text += routeFluidThroughPortals(g.t, pairs, s.here, s.instance, e, r) ? routeText(r) : "none";
                text += "\n";
            }
    }
    pairs[1].p[1].anchorEntity = 3;
    FluidPortalEntry e;
    e.cell = glm::ivec3(4, 71, 2);
    FluidPortalRoute r;
    const bool carried = routeFluidThroughPortals(g.t, pairs, DimId::Overworld, 0, e, r);
    text += "carried far side: " + (carried ? routeText(r) : std::string("none")) + "\n";

    // Saved parcels go back in flight only in their own dimension and instance, once.
    Dimension& run = *g.runs.dungeonRun;
    std::vector<LevelData::FlyingFluid> saved;
    for (uint32_t dim : {0u, 10u, 11u})
        for (uint32_t instance : {0u, 4u})
            for (int32_t volume : {16, 17}) {
                LevelData::FlyingFluid f;
                f.dimension = dim;
                f.instance = instance;
                f.parcel.volume = volume;
                f.parcel.pos = glm::vec3(static_cast<float>(dim), 80.0f, static_cast<float>(instance) + 0.5f);
                saved.push_back(f);
            }
    int asked = 0;
    const FluidRouter router = [&](DimId, uint32_t, const FluidPortalEntry&, FluidPortalRoute&) {
        ++asked;
        return true;
    };
    wireFluidPortals(run, 4, saved, 1.0, router);
    wireFluidPortals(run, 4, saved, 2.0, router);
    text += "run parcels";
    for (const FluidParcel& p : run.fluid->parcels())
        text += " " + v3(p.pos) + "/" + std::to_string(p.volume);
    FluidPortalRoute via;
    const bool cell = run.fluid->cellPortal && run.fluid->cellPortal(glm::ivec3(0), via);
    const bool parcel = run.fluid->parcelPortal && run.fluid->parcelPortal(glm::vec3(0.0f), glm::vec3(1.0f), via);
    text += " routed " + std::to_string(cell) + std::to_string(parcel) + " asked " + std::to_string(asked);
    wireFluidPortals(run, 4, saved, 3.0, FluidRouter{});
    text += " unrouted " + std::to_string(static_cast<bool>(run.fluid->cellPortal)) +
            std::to_string(static_cast<bool>(run.fluid->parcelPortal)) + "\n";
    testsupport::expectMatchesRecord("portal_dimension_fluid", text);
}

// Far sides kept loaded for an opening in every id (and one past), at a host
// and not: what is created (and restored), the anchors, the pockets kept and
// unloaded, and a host's preparations into every id.
TEST(DimensionTableRecords, FarSidesForEveryId)
{
    std::string text;
    for (bool hosting : {false, true}) {
        Game g;
        PortalDimensionHooks hooks;
        hooks.hosting = hosting;
        hooks.persistent = false;
        std::string calls;
        hooks.install = [&](Dimension& d) { calls += " install " + std::to_string(d.seed); };
        hooks.forget = [&](Dimension& d) { calls += " forget " + std::to_string(d.seed); };
        hooks.genomeFor = [&](uint32_t a) -> const JorvGenome* {
            calls += " genome " + std::to_string(a);
            return nullptr;
        };
        std::vector<PortalPreparation> preparations;
        for (int dim = -1; dim <= kDimCount; ++dim)
            preparations.push_back({static_cast<uint8_t>(dim + 1), static_cast<uint32_t>(100 + dim),
                                    openingAt(dim, {1.0f * dim, 60.0f, 2.0f}, dim == 13 ? 0x55u : 0u, kNormals[2]),
                                    openingAt(dim, {-1.0f * dim, 61.0f, 3.0f}, dim == 10 ? 4u : 0u, kNormals[2])});
        preparations.back().first.open = 0;
        hooks.preparations = &preparations;
        hooks.preparationCurrent = [](uint8_t player, uint32_t) { return player % 4 != 3; };
        PortalPairs pairs{};
        int slot = 0;
        for (int dim = -1; dim <= kDimCount; ++dim) {
            PortalPair& p = pairs[static_cast<size_t>(slot / 2)];
            const uint32_t address = dim == 13 ? 0x66u : dim == 10 ? 4u : 0u;
            p.p[slot % 2] = openingAt(dim, {2.0f * dim, 70.0f + dim, -3.0f}, address, kNormals[slot % 4]);
            if (++slot == 18)
                break;
        }
        pairs[0].p[0].open = 0;
        const PortalAnchors anchors = keepPortalDimensionsLoaded(g.t, pairs, hooks);
        text += std::string(hosting ? "host" : "alone") + ": calls" + calls + " restored";
        for (const std::string& d : g.restored)
            text += " " + d;
        text += " slots";
        for (const auto& s : g.slots)
            text += s ? "1" : "0";
        text += " pockets";
        for (const auto& [a, d] : g.runs.pockets)
            text += " " + std::to_string(a) + (d->cm->servesRemote ? "s" : "");
        text += " preparations";
        for (const PortalPreparation& p : preparations)
            text += " " + std::to_string(p.player);
        text += "\n";
        std::vector<std::string> rows;
        for (const auto& [d, list] : anchors) {
            std::string row = "  " + std::to_string(static_cast<int>(d->id)) + "/" + std::to_string(d->seed) + ":";
            for (const ChunkManager::StreamAnchor& a : list)
                row += " " + v3(a.position) + " r" + std::to_string(a.radius) + (a.wantMeshes ? "m" : "");
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        for (const std::string& row : rows)
            text += row + "\n";
    }
    testsupport::expectMatchesRecord("portal_dimension_far_sides", text);
}

// The rim on screen over a grid of centres and every facing, for a camera at
// the origin looking down -z.
TEST(DimensionTableRecords, RimVisibilityOverAGrid)
{
    const glm::mat4 proj = glm::perspective(glm::radians(70.0f), 16.0f / 9.0f, 0.05f, 500.0f);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f), {0.0f, 1.0f, 0.0f});
    const glm::mat4 vp = proj * view;
    std::string text;
    for (const glm::vec3& normal : kNormals)
        for (int z = -12; z <= 2; z += 2) {
            text += "n " + v3(normal) + " z " + std::to_string(z) + ":";
            for (int y = -10; y <= 10; y += 4) {
                text += " ";
                for (int x = -14; x <= 14; x += 2) {
                    const PortalOpening o = openingAt(0, glm::vec3(x, y, z), 0, normal);
                    text += openingRingVisible(vp, o) ? "1" : "0";
                }
            }
            text += "\n";
        }
    testsupport::expectMatchesRecord("portal_dimension_rims", text);
}

// Get-or-create for every id (and past the table) with and without a held
// pocket and a running dungeon: the dimension handed back, its seed, the wiring
// and restoring called, and the current dimension and instance for every
// active id.
TEST(DimensionTableRecords, TableOverEveryId)
{
    std::string text;
    for (int variant = 0; variant < 2; ++variant) {
        Game g;
        for (auto& s : g.slots)
            s.reset();
        std::string calls;
        g.t.wire = [&](DimId d) { calls += " wire " + std::to_string(static_cast<int>(d)); };
        g.t.restore = [&](DimId d) { calls += " restore " + std::to_string(static_cast<int>(d)); };
        if (variant == 0) {
            g.runs.pocket = nullptr;
            g.runs.dungeonRun.reset();
            g.runs.dungeonGroup = 0;
        }
        text += "variant " + std::to_string(variant) + " current before: " + g.name(currentDimension(g.t)) + "\n";
        for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 200}) {
            for (int active : {0, 10}) {
                g.t.activeDim = static_cast<DimId>(active);
                calls.clear();
                Dimension* d = getOrCreateDimension(g.t, static_cast<DimId>(id), id % 2 == 0);
                text += "  get " + std::to_string(id) + " in " + std::to_string(active) + ": " + g.name(d) + " id " +
                        std::to_string(static_cast<int>(d->id)) + " seed " + std::to_string(d->seed) + " instance " +
                        std::to_string(dimensionInstanceId(g.runs, *d)) + calls + "\n";
            }
        }
        text += "  current";
        for (int active = 0; active <= kDimCount; ++active) {
            g.t.activeDim = static_cast<DimId>(active);
            text += " " + g.name(currentDimension(g.t));
        }
        text += "\n  pocket " + std::to_string(g.level.jorvPocketSeed) + " serial " +
                std::to_string(g.level.jorvPocketSerial) + "\n";
    }
    for (uint32_t seed : {0u, 1u, 99u, 0xFFFFFFFFu}) {
        LevelData level;
        const uint32_t first = levelPocketAddress(level, seed);
        const uint32_t again = levelPocketAddress(level, seed ^ 1u);
        LevelData kept;
        kept.jorvPocketSerial = 7;
        kept.jorvPocketSeed = 0x1234;
        text += "address of " + std::to_string(seed) + ": " + std::to_string(first) + " again " +
                std::to_string(again) + " serial " + std::to_string(level.jorvPocketSerial) + " kept " +
                std::to_string(levelPocketAddress(kept, seed)) + "\n";
    }
    testsupport::expectMatchesRecord("dimension_table_ids", text);
}

// The level record's vaults, machine orders and shown pages put back into a
// fresh dimension of each id, beside chests and graves whole: only the
// dimension's own rows, every flag bit, counts clamped, hubs in order of first
// appearance, and a page saved with its hub not counted twice.
TEST(DimensionTableRecords, RestoringVaultsOrdersAndStoresWhole)
{
    testsupport::initBlockTables();
    LevelData level;
    for (int dim : {0, 1, 4}) {
        LevelData::SavedAutomationVault v;
        v.dim = dim;
        v.x = 10 + dim;
        v.y = 64;
        v.z = -5;
        v.items = {{items::Compass, 5}, {ITEM_NONE, 9}, {static_cast<uint16_t>(items::Compass + 1), 0},
                   {static_cast<uint16_t>(items::Compass + 2), ~0ull}};
        level.automationVaults.push_back(v);
        for (int flags = 0; flags < 8; ++flags) {
            LevelData::SavedMachineControl c;
            c.dim = dim;
            c.hubX = flags % 3 == 0 ? v.x : 40;
            c.hubY = 64;
            c.hubZ = -5;
            c.machineX = flags;
            c.machineY = 65 + flags % 2;
            c.machineZ = -flags;
            c.recipe = 3 + flags;
            c.amount = 2 * flags;
            c.completed = flags / 2;
            c.flags = static_cast<uint8_t>(flags);
            c.name = "m" + std::to_string(flags);
            level.machineControls.push_back(c);
        }
        LevelData::Chest hub;
        hub.dim = dim;
        hub.x = v.x;
        hub.y = 64;
        hub.z = -5;
        hub.slots[0] = ItemStack(items::Compass, 3);
        hub.slots[21] = ItemStack(items::Compass, 4);
        level.chests.push_back(hub);
        LevelData::Grave g;
        g.dim = dim;
        g.x = -dim;
        g.slots = {ItemStack(), ItemStack(items::Compass, 6), ItemStack(items::Compass, 0),
                   ItemStack(items::Compass, 1)};
        level.graves.push_back(g);
    }
    std::string text;
    for (DimId id : {DimId::Overworld, DimId::Inferno, DimId::Jade, DimId::Second}) {
        for (bool own : {false, true}) {
            Dimension d{id, 3u, "", false, GenMode::Overworld, SuperflatConfig{}};
            d.jorvStateRestored = own;
            d.automationVaults.setEntries({1, 2, 3}, {{items::Compass, 1}});
            restoreDimensionState(level, d);
            text += "dim " + std::to_string(static_cast<int>(id)) + (own ? " own" : "") + "\n";
            std::vector<std::string> rows;
            d.automationVaults.forEach([&](const glm::ivec3& hub, const std::vector<AutomationVaultStore::Entry>&) {
                std::string row = "  vault " + std::to_string(hub.x) + "," + std::to_string(hub.y) + "," +
                                  std::to_string(hub.z) + ":";
                for (const AutomationVaultStore::Entry& e : d.automationVaults.entries(hub))
                    row += " " + std::to_string(e.item) + "x" + std::to_string(e.count);
                for (const AutomationVaultStore::MachineControl& c : d.automationVaults.controls(hub))
                    row += " [" + std::to_string(c.machine.x) + "," + std::to_string(c.machine.y) + "," +
                           std::to_string(c.machine.z) + " " + c.name + " r" + std::to_string(c.recipe) + " a" +
                           std::to_string(c.amount) + " c" + std::to_string(c.completed) + " " +
                           std::to_string(c.configured) + std::to_string(c.active) + std::to_string(c.repeating) + "]";
                rows.push_back(row);
            });
            d.automationVaults.forEachControls(
                [&](const glm::ivec3& hub, const std::vector<AutomationVaultStore::MachineControl>& controls) {
                    rows.push_back("  orders at " + std::to_string(hub.x) + ": " + std::to_string(controls.size()));
                });
            std::sort(rows.begin(), rows.end());
            for (const std::string& row : rows)
                text += row + "\n";
            d.containers.forEach([&](const glm::ivec3& p, const ContainerStore::Slots& slots) {
                text += "  chest " + std::to_string(p.x) + ":";
                for (size_t i = 0; i < slots.size(); ++i)
                    if (slots[i].count > 0)
                        text += " " + std::to_string(i) + "=" + std::to_string(slots[i].count);
                std::array<ItemStack, 27> page = slots;
                int shown = 0, pages = 0;
                d.automationVaults.syncVisiblePage(p, page, 0, shown, pages);
                text += " synced " + std::to_string(d.automationVaults.count(p, items::Compass)) + " page " +
                        std::to_string(shown) + "/" + std::to_string(pages) + "\n";
            });
            d.graves.forEach([&](const glm::ivec3& p, const std::vector<ItemStack>& items) {
                text += "  grave " + std::to_string(p.x) + ":";
                for (const ItemStack& s : items)
                    text += " " + std::to_string(s.id) + "x" + std::to_string(s.count);
                text += "\n";
            });
        }
    }
    testsupport::expectMatchesRecord("dimension_restore_vaults", text);
}

namespace {

// Whole chunks cx0..cx1 x cz0..cz1 of ground four deep with its top at top,
// stitched; every other chunk stays unloaded.
void layChunks(World& w, glm::ivec2 lo, glm::ivec2 hi, int top, BlockId ground)
{
    for (int z = lo.y * 16; z < (hi.y + 1) * 16; ++z)
        for (int x = lo.x * 16; x < (hi.x + 1) * 16; ++x)
            for (int y = top - 3; y <= top; ++y)
                w.setBlock(x, y, z, ground);
    for (const ChunkPos& p : w.loadedKeys())
        w.getChunk(p)->setState(Chunk::State::Stitched);
}

std::string cellsText(const World& w, const std::vector<glm::ivec3>& cells)
{
    std::string out;
    for (const glm::ivec3& c : cells)
        out += " " + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z) + "=" +
               std::to_string(static_cast<int>(w.getBlock(c.x, c.y, c.z)));
    return out;
}

} // namespace

// The Inferno's return warp walked from starts in open ground, by the edge of
// the loaded ground, among fire, lava and walls, over a drop and under the
// roof limit; every cell it writes, recorded.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(PortalArrivalGrid, InfernoWarpsOverLaidScenesRecord)
{
    testsupport::initBlockTables();
    struct Scene {
        const char* what;
        int top;
        std::function<void(World&)> dress;
        std::vector<glm::ivec3> starts;
    };
    const Scene scenes[] = {
        {"open", 60, [](World&) {}, {{16, 61, 16}, {0, 61, 0}, {31, 61, 5}, {5, 61, 31}}},
        {"fire and lava", 60,
         [](World& w) {
             for (int z = 10; z <= 22; ++z)
                 for (int x = 10; x <= 22; ++x) {
                     if ((x + z) % 3 == 0)
                         w.setBlock(x, 61, z, BlockId::Fire);
                     else if ((x * 7 + z) % 5 == 0)
                         w.setBlock(x, 60, z, BlockId::Lava);
                 }
             w.setBlock(16, 61, 16, BlockId::Air);
         },
         {{16, 61, 16}}},
        {"walled corridor", 60,
         [](World& w) {
             for (int x = 8; x <= 24; ++x)
                 for (int y = 61; y <= 63; ++y) {
                     w.setBlock(x, y, 15, BlockId::Stone);
                     w.setBlock(x, y, 17, BlockId::Stone);
                 }
             for (int y = 61; y <= 63; ++y)
                 w.setBlock(12, y, 16, BlockId::Glass);
         },
         {{16, 61, 16}}},
        {"ledge over a drop", 60,
         [](World& w) {
             for (int z = 0; z < 32; ++z)
                 for (int x = 17; x < 32; ++x)
                     for (int y = 57; y <= 60; ++y)
                         w.setBlock(x, y, z, BlockId::Air);
         },
         {{16, 61, 16}, {17, 61, 16}}},
        {"under the roof limit", 226, [](World&) {}, {{16, 227, 16}, {16, 229, 16}}},
    };
    std::string text;
    for (const Scene& s : scenes) {
        World w;
        layChunks(w, {0, 0}, {1, 1}, s.top, BlockId::Ashrock);
        s.dress(w);
        for (const glm::ivec3& start : s.starts) {
            const Portal::ReturnWarp r = Portal::buildInfernoReturnWarp(w, start);
            text += std::string(s.what) + " from " + std::to_string(start.x) + "," + std::to_string(start.y) + "," +
                    std::to_string(start.z) + ": " + (r.success ? "built" : "none") + " entry " +
                    std::to_string(r.entry.x) + "," + std::to_string(r.entry.y) + "," + std::to_string(r.entry.z) +
                    " wrote" + cellsText(w, r.changed) + "\n";
        }
    }
    testsupport::expectMatchesRecord("portal_arrival_inferno_warps", text);
}

// The Zodazed gateway behind a traveller facing each way (and the ties between
// them), in open turf, by the edge of the loaded ground, against stone it may
// not cut and with the nearest sites blocked.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(PortalArrivalGrid, ZodazedGatewaysEveryWayRecord)
{
    testsupport::initBlockTables();
    const glm::vec3 facings[] = {{1, 0, 0},  {-1, 0, 0}, {0, 0, 1},   {0, 0, -1},
                                 {1, 0, 1},  {-1, 0, -1}, {0.6f, 0, -0.5f}, {0, 1, 0}};
    struct Scene {
        const char* what;
        std::function<void(World&)> dress;
        glm::ivec3 feet;
    };
    const Scene scenes[] = {
        {"open", [](World&) {}, {16, 61, 16}},
        {"by the unloaded edge", [](World&) {}, {2, 61, 2}},
        {"stone behind", [](World& w) {
             for (int z = 8; z <= 24; ++z)
                 for (int y = 60; y <= 64; ++y)
                     w.setBlock(14, y, z, BlockId::Stone);
         }, {16, 61, 16}},
        {"near sites blocked", [](World& w) {
             for (int d = 1; d <= 5; ++d)
                 for (int o = -3; o <= 3; ++o)
                     w.setBlock(16 - d, 64, 16 + o, BlockId::Obsidian);
         }, {16, 61, 16}},
    };
    std::string text;
    for (const Scene& s : scenes)
        for (const glm::vec3& f : facings) {
            World w;
            layChunks(w, {0, 0}, {1, 1}, 60, BlockId::ZodazedStone);
            s.dress(w);
            const Portal::ReturnWarp r = Portal::buildZodazedReturnWarp(w, s.feet, f);
            text += std::string(s.what) + " facing " + std::to_string(f.x) + "," + std::to_string(f.z) + ": " +
                    (r.success ? "built" : "none") + cellsText(w, r.changed) + "\n";
        }
    testsupport::expectMatchesRecord("portal_arrival_zodazed_gates", text);
}

// The safe standing place nearest each target over a stepped ground with
// fire, a portal, a pit and a tower, at the edges of the radius, reach and
// ceiling.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(PortalArrivalGrid, SafeArrivalsOverAGridRecord)
{
    testsupport::initBlockTables();
    World w;
    layChunks(w, {0, 0}, {1, 1}, 60, BlockId::Stone);
    for (int z = 0; z < 32; ++z)
        for (int x = 20; x < 32; ++x)
            w.setBlock(x, 61, z, BlockId::Stone);
    for (int y = 61; y <= 70; ++y)
        w.setBlock(8, y, 8, BlockId::Stone);
    w.setBlock(9, 61, 8, BlockId::Fire);
    w.setBlock(8, 61, 9, BlockId::InfernoPortal);
    for (int y = 57; y <= 60; ++y)
        w.setBlock(4, y, 20, BlockId::Air);
    w.setBlock(4, 56, 20, BlockId::Air);
    std::string text;
    for (int z : {-2, 0, 8, 9, 20, 31, 33})
        for (int x : {-2, 0, 4, 8, 9, 19, 20, 31, 33}) {
            text += "target " + std::to_string(x) + "," + std::to_string(z) + ":";
            for (float y : {50.0f, 61.0f, 71.0f, 200.0f}) {
                const Portal::SafeArrival a = Portal::findSafeArrival(w, glm::vec3(x + 0.5f, y, z + 0.5f), 4, 96, -1);
                text += a.found ? " " + std::to_string(a.feet.x) + "," + std::to_string(a.feet.y) + "," +
                                      std::to_string(a.feet.z)
                                : std::string(" none");
            }
            text += "\n";
        }
    struct Limits {
        int radius, reach, ceiling;
        float y;
    };
    const Limits limits[] = {{0, 96, -1, 61.0f}, {1, 96, -1, 61.0f}, {16, 96, -1, 61.0f}, {17, 96, -1, 61.0f},
                             {-1, 96, -1, 61.0f}, {3, 0, -1, 61.0f}, {3, 1, -1, 62.0f}, {3, 256, -1, 61.0f},
                             {3, 257, -1, 61.0f}, {3, 96, 1, 61.0f}, {3, 96, 2, 61.0f}, {3, 96, 61, 61.0f},
                             {3, 96, 62, 61.0f}, {3, 96, 253, 61.0f}, {3, 96, 254, 61.0f}, {3, 9, -1, 71.0f},
                             {3, 10, -1, 71.0f}};
    for (const Limits& l : limits) {
        const Portal::SafeArrival a = Portal::findSafeArrival(w, glm::vec3(14.5f, l.y, 14.5f), l.radius, l.reach,
                                                              l.ceiling);
        text += "limits " + std::to_string(l.radius) + " " + std::to_string(l.reach) + " " + std::to_string(l.ceiling) +
                " at " + std::to_string(l.y) + ": " +
                (a.found ? std::to_string(a.feet.x) + "," + std::to_string(a.feet.y) + "," + std::to_string(a.feet.z)
                         : std::string("none")) +
                "\n";
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    text += "not finite: " + std::to_string(Portal::findSafeArrival(w, glm::vec3(nan, 61.0f, 4.0f), 4, 96, -1).found) +
            std::to_string(Portal::findSafeArrival(w, glm::vec3(4.0f, nan, 4.0f), 4, 96, -1).found) + "\n";
    testsupport::expectMatchesRecord("portal_arrival_safe_grid", text);
}

// The preview pair chosen from players about a row of openings where the
// nearest ones belong to pairs that are not linked: only linked pairs count,
// whichever of their sides is here, and each pair's far side comes with it.
TEST(DimensionTableRecords, PreviewPairsAmongUnlinkedNeighbours)
{
    Game g;
    PortalPairs pairs{};
    pairs[0].p[0] = openingAt(0, {40.0f, 70.0f, 0.0f}, 0, kNormals[2]);
    pairs[0].p[1] = openingAt(1, {1.0f, 60.0f, 1.0f}, 0, kNormals[2]);
    pairs[1].p[0] = openingAt(0, {2.0f, 70.0f, 0.0f}, 0, kNormals[2]); // its partner is not placed
    pairs[2].p[1] = openingAt(0, {-3.0f, 70.0f, 0.0f}, 0, kNormals[2]);
    pairs[3].p[0] = openingAt(12, {5.0f, 80.0f, 5.0f}, 0, kNormals[2]);
    pairs[3].p[1] = openingAt(0, {-60.0f, 70.0f, 0.0f}, 0, kNormals[2]);
    pairs[8].p[0] = openingAt(0, {0.0f, 70.0f, 1.0f}, 0, kNormals[2]); // the last slot, unlinked too
    std::string text;
    for (float x : {-100.0f, -60.0f, -20.0f, -3.0f, 0.0f, 2.0f, 21.0f, 40.0f, 199.0f, 201.0f}) {
        PortalOpening near, far;
        const int best = choosePreviewPair(g.t, pairs, glm::vec3(x, 70.0f, 0.0f), true, near, far);
        text += "player at " + f3(x) + ": pair " + std::to_string(best);
        if (best >= 0)
            text += " near " + v3(near.center) + " in " + std::to_string(near.dim) + " far " + v3(far.center) +
                    " in " + std::to_string(far.dim);
        text += "\n";
    }
    testsupport::expectMatchesRecord("portal_dimension_previews", text);
}

namespace {

// An obsidian outline around a w x h inside whose low corner is at, upright
// along x (or along z), on a world of air.
void obsidianFrame(World& w, const glm::ivec3& at, int width, int height, bool alongZ)
{
    for (int v = -1; v <= height; ++v)
        for (int u = -1; u <= width; ++u) {
            if (u >= 0 && u < width && v >= 0 && v < height)
                continue;
            const glm::ivec3 c = alongZ ? at + glm::ivec3(0, v, u) : at + glm::ivec3(u, v, 0);
            w.setBlock(c.x, c.y, c.z, BlockId::Obsidian);
        }
}

} // namespace

// Inferno frames of the smallest, largest and one-past inside, in both
// upright planes, lit from a corner and the far corner of the inside: a closed
// outline lights an inside of 2 to 80 cells, the lit cell first and the far
// corner last; a stone in the outline, a gap to the open, anything but air
// inside, or a lit cell that is not air light nothing and write nothing.
TEST(PortalFrameGrid, InfernoFramesOfEverySize)
{
    testsupport::initBlockTables();
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{1, 1}, {1, 2}, {2, 1}, {2, 3}, {8, 10}, {10, 8}, {9, 9}, {1, 80}, {1, 81}, {4, 20}, {5, 16}};
    for (const Size& s : sizes)
        for (bool alongZ : {false, true})
            for (int from = 0; from < 2; ++from) {
                World w;
                const glm::ivec3 at(3, 64, -5);
                obsidianFrame(w, at, s.width, s.height, alongZ);
                const glm::ivec3 far = alongZ ? glm::ivec3(0, s.height - 1, s.width - 1)
                                              : glm::ivec3(s.width - 1, s.height - 1, 0);
                const glm::ivec3 start = at + (from == 0 ? glm::ivec3(0) : far);
                const glm::ivec3 end = at + (from == 0 ? far : glm::ivec3(0));
                const int inside = s.width * s.height;
                const bool lights = inside >= 2 && inside <= 80;
                SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + (alongZ ? " along z" : " along x") +
                             " from " + i3(start));
                const std::vector<glm::ivec3> lit = Portal::igniteInferno(w, start);
                ASSERT_EQ(lit.size(), lights ? static_cast<size_t>(inside) : 0u);
                if (lights) {
                    EXPECT_EQ(i3(lit.front()), i3(start));
                    EXPECT_EQ(i3(lit.back()), i3(end));
                }
                EXPECT_EQ(w.getBlock(end.x, end.y, end.z), lights ? BlockId::InfernoPortal : BlockId::Air);
                EXPECT_EQ(w.getBlock(at.x - (alongZ ? 0 : 1), at.y, at.z - (alongZ ? 1 : 0)), BlockId::Obsidian);
            }
    struct Flaw {
        const char* what;
        glm::ivec3 cell;
        BlockId block;
        int lit; // cells lit from either corner of the 3 x 4 inside
    };
    const Flaw flaws[] = {
        {"stone in the outline", {5, 63, 0}, BlockId::Stone, 0},
        {"a gap to the open", {2, 65, 0}, BlockId::Air, 0},
        // Only the sides of the inside are looked at.
        {"a corner missing", {2, 63, 0}, BlockId::Air, 12},
        {"the inside not clear", {4, 66, 0}, BlockId::Dirt, 0},
        {"a portal already", {3, 64, 0}, BlockId::InfernoPortal, 0},
    };
    for (const Flaw& f : flaws)
        for (const glm::ivec3& start : {glm::ivec3(3, 64, 0), glm::ivec3(5, 67, 0)}) {
            World w;
            obsidianFrame(w, {3, 64, 0}, 3, 4, false);
            w.setBlock(f.cell.x, f.cell.y, f.cell.z, f.block);
            const std::vector<glm::ivec3> lit = Portal::igniteInferno(w, start);
            EXPECT_EQ(lit.size(), static_cast<size_t>(f.lit)) << f.what << " from " << i3(start);
            const glm::ivec3 other = start == glm::ivec3(3, 64, 0) ? glm::ivec3(5, 67, 0) : glm::ivec3(3, 64, 0);
            if (f.lit > 0)
                EXPECT_EQ(i3(lit.back()), i3(other)) << f.what;
            else
                EXPECT_NE(w.getBlock(4, 65, 0), BlockId::InfernoPortal) << f.what << ": nothing written";
        }
}

// The Second's ring activated from every cell of a 7 x 7 square about it:
// whole, with each of its twelve frames missing in turn, and with each inside
// cell blocked or already open.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(PortalFrameGrid, SecondRingsFromEveryCellRecord)
{
    testsupport::initBlockTables();
    const glm::ivec3 c(10, 70, -10);
    std::vector<glm::ivec3> frames;
    for (int d = -1; d <= 1; ++d) {
        frames.push_back(c + glm::ivec3(-2, 0, d));
        frames.push_back(c + glm::ivec3(2, 0, d));
        frames.push_back(c + glm::ivec3(d, 0, -2));
        frames.push_back(c + glm::ivec3(d, 0, 2));
    }
    std::string text;
    const auto scan = [&](const std::string& what, const std::function<void(World&)>& change) {
        text += what + ":";
        for (int dz = -3; dz <= 3; ++dz) {
            text += " ";
            for (int dx = -3; dx <= 3; ++dx) {
                World w;
                for (const glm::ivec3& f : frames)
                    w.setBlock(f.x, f.y, f.z, BlockId::SecondPortalFrame);
                change(w);
                const std::vector<glm::ivec3> opened = Portal::activateSecond(w, c + glm::ivec3(dx, 0, dz));
                text += std::to_string(opened.size());
            }
        }
        text += "\n";
    };
    scan("whole", [](World&) {});
    for (const glm::ivec3& f : frames)
        scan("without " + i3(f - c), [f](World& w) { w.setBlock(f.x, f.y, f.z, BlockId::Stone); });
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            const glm::ivec3 in = c + glm::ivec3(dx, 0, dz);
            scan("blocked " + i3(in - c), [in](World& w) { w.setBlock(in.x, in.y, in.z, BlockId::Dirt); });
            scan("open " + i3(in - c), [in](World& w) { w.setBlock(in.x, in.y, in.z, BlockId::SecondPortal); });
        }
    scan("corners filled", [&](World& w) {
        for (int sz : {-2, 2})
            for (int sx : {-2, 2})
                w.setBlock(c.x + sx, c.y, c.z + sz, BlockId::SecondPortalFrame);
    });
    testsupport::expectMatchesRecord("portal_frames_second", text);
}

// A pocket's state file read back over every kind number, alive and dead, and
// every flag bit of a machine order: only kinds the pocket can hold come back,
// nothing past the last kind, and the kept bits land on the right flags.
TEST(DimensionTableRecords, PocketStateFileOverEveryKind)
{
    testsupport::initBlockTables();
    namespace fs = std::filesystem;
    const fs::path root = testsupport::freshTempDir("tevak2_pocket_kinds");
    const std::string folder = (root / "pocket").string();
    fs::create_directories(folder);
    LevelData saved;
    saved.seed = 0x4321u;
    saved.activeDim = static_cast<int32_t>(DimId::JorvPocket);
    for (int type = 0; type <= 255; ++type)
        for (float health : {5.0f, 0.0f}) {
            LevelData::SavedMob m;
            m.dim = static_cast<int32_t>(DimId::JorvPocket);
            m.type = static_cast<uint8_t>(type);
            m.health = health;
            m.x = static_cast<float>(type % 16) * 2.0f;
            m.y = 90.0f;
            m.z = static_cast<float>(type / 16) * 2.0f;
            saved.mobs.push_back(m);
        }
    for (uint8_t flags = 0; flags < 8; ++flags) {
        LevelData::SavedMachineControl c;
        c.hubX = 1;
        c.machineX = flags;
        c.recipe = flags + 1;
        c.amount = 3;
        c.completed = flags;
        c.flags = flags;
        c.name = "n" + std::to_string(flags);
        saved.machineControls.push_back(c);
    }
    ASSERT_TRUE(saveLevel(folder + "/state.dat", saved));
    std::string text;
    {
        Dimension pocket(DimId::JorvPocket, 0x4321u, folder, true, GenMode::Overworld, SuperflatConfig{});
        text += "restored " + std::to_string(pocket.jorvStateRestored) + " kinds";
        for (const std::vector<Entity>* list : {&pocket.entities->entities(), &pocket.entities->pending()})
            for (const Entity& e : *list)
                text += " " + std::to_string(static_cast<int>(e.type));
        text += "\n";
        for (const AutomationVaultStore::MachineControl& c : pocket.automationVaults.controls({1, 0, 0}))
            text += "order " + std::to_string(c.machine.x) + " r" + std::to_string(c.recipe) + " c" +
                    std::to_string(c.completed) + " " + c.name + " " + std::to_string(c.configured) +
                    std::to_string(c.active) + std::to_string(c.repeating) + "\n";
        pocket.statePath.clear();
    }
    fs::remove_all(root);
    testsupport::expectMatchesRecord("pocket_state_kinds", text);
}

// Conversion gel on the east face of a cell of every block kind: only a solid
// cube that is no liquid becomes a surface through it, in the plain and the
// panels-only rules alike.
TEST(DimensionTableRecords, GelOnEveryKindOfBlock)
{
    testsupport::initBlockTables();
    World w;
    const PortalSurfaceContext plain{&w, false, false}, panels{&w, false, true};
    std::string text;
    for (int b = 0; b < kBlockCount; ++b) {
        const glm::ivec3 at{(b % 32) * 3, 10 + (b / 32) * 3, 0};
        w.setBlock(at.x, at.y, at.z, static_cast<BlockId>(b));
        w.setBlock(at.x + 1, at.y, at.z, BlockId::ConversionGel);
        w.setBlockState(at.x + 1, at.y, at.z, 2u | 8u);
        if (b % 32 == 0)
            text += "blocks " + std::to_string(b) + ": ";
        text += std::string(isPortalSurfaceCell(plain, at) ? "s" : "-") + (isPortalSurfaceCell(panels, at) ? "p" : "-");
        if (b % 32 == 31 || b + 1 == kBlockCount)
            text += "\n";
    }
    testsupport::expectMatchesRecord("portal_surface_gel_kinds", text);
}

} // namespace tevak2::dimension_table_records
