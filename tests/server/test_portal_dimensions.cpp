// Dimensions behind portal openings: the lookup, keeping far sides loaded (and
// unloading pockets no opening needs), the wall holes and the rim visibility.

#include "support/TempDir.h"

#include "game/portalguns/PortalFluid.h"
#include "server/DimensionRestore.h"
#include "server/PortalDimensions.h"
#include "world/Chunk.h"
#include "level/LevelData.h"
#include "world/gen/WorldGen.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <set>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

// Drives the portal functions on a DimensionTable and a set of portal pairs, with no window or
// network. A test writes openings into pairs, keepPortalDimensionsLoaded makes the dimensions they
// need and answers with the places to keep loaded, and the lookups, wall holes and fluid routes
// find the far side through the same table. For holes and routes an existing dimension is not
// enough: the chunk in front of the far opening must be stitched too, which stitchChunkAt does by
// hand. The geometry of an opening is tested without a table.
struct Game {
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    // The table refers to the members above and sees what tests change in them later, such as
    // g.runs.dungeonRun. Moving a Game would leave its table tied to the old object.
    DimensionTable t{slots, runs, level, 99u, "", GenMode::Superflat, superflat, DimId::Overworld, false, {}, {}};
    PortalPairs pairs{};
};

// Openings face +z unless a test turns them. The address tells apart instances that share a DimId,
// such as pockets and dungeon runs; right and up keep their defaults.
PortalOpening openingAt(DimId dim, glm::vec3 centre, uint32_t address = 0)
{
    PortalOpening o;
    o.open = 1;
    o.dim = static_cast<int32_t>(dim);
    o.address = address;
    o.center = centre;
    o.normal = glm::vec3(0.0f, 0.0f, 1.0f);
    return o;
}

void stitchChunkAt(Dimension& d, const glm::vec3& p)
{
    // Floors before shifting, so a negative position lands in the right chunk: -0.5 becomes -1 and
    // then chunk -1, where a bare cast would give 0. Position 40.5 gives 40 >> 4 = 2.
    auto c = std::make_shared<Chunk>(ChunkPos{static_cast<int32_t>(std::floor(p.x)) >> 4,
                                              static_cast<int32_t>(std::floor(p.z)) >> 4});
    c->setState(Chunk::State::Stitched);
    d.world.insertChunk(c);
}

} // namespace

TEST(PortalDimensions, LookupByOpening)
{
    Game g;
    PortalOpening o = openingAt(DimId::Inferno, glm::vec3(0.0f));
    EXPECT_EQ(dimensionForOpening(g.t, o), nullptr) << "not created yet";
    Dimension* inferno = getOrCreateDimension(g.t, DimId::Inferno, false);
    EXPECT_EQ(dimensionForOpening(g.t, o), inferno);
    o.open = 0;
    EXPECT_EQ(dimensionForOpening(g.t, o), nullptr);
    o = openingAt(static_cast<DimId>(15), glm::vec3(0.0f));
    EXPECT_EQ(dimensionForOpening(g.t, o), nullptr);

    // A dungeon opening finds only its own run.
    g.runs.dungeonRun = std::make_shared<Dimension>(DimId::Dungeon, 5, "", false, GenMode::Overworld, g.superflat);
    g.runs.dungeonGroup = 4;
    EXPECT_EQ(dimensionForOpening(g.t, openingAt(DimId::Dungeon, glm::vec3(0.0f), 4)), g.runs.dungeonRun.get());
    EXPECT_EQ(dimensionForOpening(g.t, openingAt(DimId::Dungeon, glm::vec3(0.0f), 5)), nullptr);
    EXPECT_TRUE(openingInDimension(openingAt(DimId::Dungeon, glm::vec3(0.0f), 4), *g.runs.dungeonRun, g.runs));
    // Address 0 is not a wildcard; it matches run 4 no more than address 5 does.
    EXPECT_FALSE(openingInDimension(openingAt(DimId::Dungeon, glm::vec3(0.0f), 0), *g.runs.dungeonRun, g.runs));
}

TEST(PortalDimensions, FarSidesStayLoadedAndPocketsUnload)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_portal_dims");
    Game g;
    g.t.worldFolder = (dir / "w").string();
    int installed = 0;
    PortalDimensionHooks hooks;
    hooks.persistent = false;
    hooks.install = [&](Dimension&) { ++installed; };
    std::vector<uint32_t> genomesAsked;
    // Null means that no genome was kept for the address; the pocket is made all the same.
    hooks.genomeFor = [&](uint32_t address) -> const JorvGenome* {
        genomesAsked.push_back(address);
        return nullptr;
    };

    // Pair 0 is a linked portal. Pair 1 has a single opening, which is enough to keep its pocket
    // loaded.
    g.pairs[0].p[0] = openingAt(DimId::Overworld, glm::vec3(1.0f, 70.0f, 1.0f));
    g.pairs[0].p[1] = openingAt(DimId::Inferno, glm::vec3(40.0f, 70.0f, 8.0f));
    g.pairs[1].p[0] = openingAt(DimId::JorvPocket, glm::vec3(0.5f, 100.0f, 0.5f), 0x55);
    g.pairs[2].p[0] = openingAt(DimId::Dungeon, glm::vec3(0.0f), 7); // its run has ended
    PortalAnchors anchors = keepPortalDimensionsLoaded(g.t, g.pairs, hooks);
    ASSERT_TRUE(g.slots[0] && g.slots[1]);
    // Counted first, because operator[] on a missing address would add an empty entry, and the
    // next line would follow a null pointer.
    ASSERT_EQ(g.runs.pockets.count(0x55u), 1u);
    EXPECT_FALSE(g.runs.pockets[0x55u]->cm->servesRemote) << "single player serves no one";
    EXPECT_EQ(installed, 1);
    EXPECT_EQ(anchors.size(), 3u) << "overworld, inferno and the pocket; nothing for the ended run";
    EXPECT_EQ(genomesAsked, std::vector<uint32_t>{0x55u}) << "a new pocket asks for its kept genome";
    ASSERT_EQ(anchors[g.slots[1].get()].size(), 1u);
    EXPECT_EQ(anchors[g.slots[1].get()][0].radius, 3);
    EXPECT_EQ(anchors[g.slots[1].get()][0].position, glm::vec3(40.0f, 70.0f, 8.0f));

    // The pocket stays while an opening leads in; the next call after closing unloads it.
    keepPortalDimensionsLoaded(g.t, g.pairs, hooks);
    EXPECT_EQ(installed, 1);
    EXPECT_EQ(g.runs.pockets.size(), 1u);
    g.pairs[1].clear();
    // The earlier result still has the pocket's pointer as a key, so it is replaced here and not
    // used once the pocket is gone.
    anchors = keepPortalDimensionsLoaded(g.t, g.pairs, hooks);
    EXPECT_TRUE(g.runs.pockets.empty());
    EXPECT_EQ(anchors.size(), 2u);

    // A hosting game's new pocket is marked as served to its remote players.
    hooks.hosting = true;
    // A new address, so that this pocket is made while hosting is on.
    g.pairs[1].p[0] = openingAt(DimId::JorvPocket, glm::vec3(0.5f, 100.0f, 0.5f), 0x66);
    keepPortalDimensionsLoaded(g.t, g.pairs, hooks);
    ASSERT_EQ(g.runs.pockets.count(0x66u), 1u);
    EXPECT_TRUE(g.runs.pockets[0x66u]->cm->servesRemote);
    fs::remove_all(dir);
}

// A host keeps the chunks behind a client's pending preparation generated (not
// meshed, a smaller radius) in dimensions that are loaded, and drops stale ones;
// the openings' own anchors ask for meshes.
TEST(PortalDimensions, PreparationsAnchorLoadedDimensionsOnly)
{
    Game g;
    Dimension* inferno = getOrCreateDimension(g.t, DimId::Inferno, false);
    g.pairs[0].p[0] = openingAt(DimId::Overworld, glm::vec3(1.0f, 70.0f, 1.0f));
    // Player 1 asks for a loaded dimension and one not created, player 2 for Inferno by a request
    // that has gone stale, player 3 for a pocket and a dungeon run that do not exist. Just the
    // first opening of player 1 should produce an anchor.
    std::vector<PortalPreparation> preparations = {
        {1, 10, openingAt(DimId::Inferno, glm::vec3(30.0f, 60.0f, 2.0f)), openingAt(DimId::Second, glm::vec3(0.0f))},
        {2, 11, openingAt(DimId::Inferno, glm::vec3(-30.0f, 60.0f, 2.0f)), openingAt(DimId::Inferno, glm::vec3(0.0f))},
        {3, 12, openingAt(DimId::JorvPocket, glm::vec3(0.0f), 0x77), openingAt(DimId::Dungeon, glm::vec3(0.0f), 4)},
    };
    PortalDimensionHooks hooks;
    hooks.persistent = false;
    // The list is edited in place through this pointer, so it has to outlive the calls, and the
    // sizes checked below are those of the caller's own list.
    hooks.preparations = &preparations;
    hooks.preparationCurrent = [](uint8_t player, uint32_t) { return player != 2; };

    hooks.hosting = false;
    PortalAnchors anchors = keepPortalDimensionsLoaded(g.t, g.pairs, hooks);
    EXPECT_EQ(anchors.count(inferno), 0u) << "only a host serves preparations";
    EXPECT_EQ(preparations.size(), 3u);

    hooks.hosting = true;
    anchors = keepPortalDimensionsLoaded(g.t, g.pairs, hooks);
    ASSERT_EQ(preparations.size(), 2u) << "the stale request is dropped";
    // Player 3's request stays although it produced no anchor: being current is what counts, and
    // the order is kept.
    EXPECT_EQ(preparations[1].player, 3);
    EXPECT_FALSE(g.slots[static_cast<size_t>(DimId::Second)]) << "a preparation creates nothing";
    EXPECT_TRUE(g.runs.pockets.empty());
    ASSERT_EQ(anchors[inferno].size(), 1u);
    EXPECT_EQ(anchors[inferno][0].position, glm::vec3(30.0f, 60.0f, 2.0f));
    EXPECT_EQ(anchors[inferno][0].radius, 2);
    EXPECT_FALSE(anchors[inferno][0].wantMeshes);
    ASSERT_EQ(anchors[g.slots[0].get()].size(), 1u);
    EXPECT_TRUE(anchors[g.slots[0].get()][0].wantMeshes);
    EXPECT_EQ(anchors.size(), 2u);
}

TEST(PortalDimensions, HolesOnlyBehindLinkedOpeningsWithAReadyFarSide)
{
    Game g;
    Dimension* here = getOrCreateDimension(g.t, DimId::Overworld, false);
    Dimension* inferno = getOrCreateDimension(g.t, DimId::Inferno, false);
    PortalOpening a = openingAt(DimId::Overworld, glm::vec3(3.5f, 71.0f, 2.0f));
    a.supportCount = 2;
    // The opening's plane is at z = 2, so the wall behind it is the cells with z = 1, which span 1
    // to 2.
    a.supports[0] = glm::ivec3(3, 70, 1);
    a.supports[1] = glm::ivec3(3, 71, 1);
    const PortalOpening b = openingAt(DimId::Inferno, glm::vec3(40.5f, 70.0f, 8.0f));
    g.pairs[3].p[0] = a;
    EXPECT_TRUE(portalHoleBoxes(g.t, g.pairs).empty()) << "not linked";
    EXPECT_FALSE(portalLinkedHere(g.t, g.pairs));
    g.pairs[3].p[1] = b;
    EXPECT_TRUE(portalLinkedHere(g.t, g.pairs));
    EXPECT_TRUE(portalHoleBoxes(g.t, g.pairs).empty()) << "the far side's chunk is not ready";
    EXPECT_FALSE(openingChunkLoaded(g.t, b));

    // The chunk that counts is the one holding the point a block in front of the opening, here
    // (40.5, 70, 9) in chunk (2, 0).
    stitchChunkAt(*inferno, b.center + b.normal);
    EXPECT_TRUE(openingChunkLoaded(g.t, b));
    const std::vector<AABB> holes = portalHoleBoxes(g.t, g.pairs);
    ASSERT_EQ(holes.size(), 2u);
    // A support becomes its full block: cell (3, 70, 1) starts at its own coordinates, and cell
    // (3, 71, 1) ends one further on each axis, at (4, 72, 2).
    EXPECT_EQ(holes[0].min, glm::vec3(3.0f, 70.0f, 1.0f));
    EXPECT_EQ(holes[1].max, glm::vec3(4.0f, 72.0f, 2.0f));

    // Without supports: the opening's own hole box; on an entity: none.
    g.pairs[3].p[0].supportCount = 0;
    ASSERT_EQ(portalHoleBoxes(g.t, g.pairs).size(), 1u);
    EXPECT_EQ(portalHoleBoxes(g.t, g.pairs)[0].min, portalHole(g.pairs[3].p[0]).min);
    g.pairs[3].p[0].anchorEntity = 12;
    EXPECT_TRUE(portalHoleBoxes(g.t, g.pairs).empty());
    (void)here;
}

TEST(PortalDimensions, RimVisibility)
{
    const glm::mat4 proj = glm::perspective(glm::radians(70.0f), 16.0f / 9.0f, 0.05f, 500.0f);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 vp = proj * view;
    PortalOpening o = openingAt(DimId::Overworld, glm::vec3(0.0f));
    EXPECT_TRUE(openingRingVisible(vp, o));
    o.center = glm::vec3(0.0f, 0.0f, 20.0f); // behind the camera
    EXPECT_FALSE(openingRingVisible(vp, o));
    // At 5 blocks the view reaches 5 * tan(35°) * 16/9, about 6.2 blocks to the side, so 60 is
    // well outside.
    o.center = glm::vec3(60.0f, 0.0f, 0.0f); // far off to the right
    EXPECT_FALSE(openingRingVisible(vp, o));
    // Straddling the camera plane: part behind, part on screen.
    o.center = glm::vec3(0.0f, 0.0f, 5.0f);
    // Turns the opening edge on, with the camera at its centre. Points behind the camera have a
    // negative w, and dividing by it would mirror them onto the screen, so the points in front
    // have to decide. The normal, right and up change together, as they describe one plane.
    o.normal = glm::vec3(1.0f, 0.0f, 0.0f);
    o.right = glm::vec3(0.0f, 0.0f, 1.0f);
    o.up = glm::vec3(0.0f, 1.0f, 0.0f);
    EXPECT_TRUE(openingRingVisible(vp, o));
}

TEST(PortalDimensions, FluidEntersInFrontOfAnOpening)
{
    PortalPair pair;
    pair.p[0] = openingAt(DimId::Overworld, glm::vec3(4.5f, 71.0f, 2.0f)); // faces +z
    pair.p[1] = openingAt(DimId::Inferno, glm::vec3(40.5f, 70.0f, 8.0f));
    struct Case {
        const char* what;
        glm::ivec3 cell;
        int32_t dim;
        int expected;
    };
    // The plane z = 2 is the lower face of cell z 2, so that cell is in front and z 1 behind. With
    // the centre at y 71, the cells at 71 and 72 both count, while one two blocks aside in x does
    // not. The result is the index of the opening entered, or -1.
    const Case cases[] = {
        {"the cell in front", {4, 71, 2}, 0, 0},
        {"the upper cell in front", {4, 72, 2}, 0, 0},
        {"behind the plane", {4, 71, 1}, 0, -1},
        {"two cells out", {4, 71, 3}, 0, -1},
        {"beside the oval", {6, 71, 2}, 0, -1},
        {"another dimension", {4, 71, 2}, 2, -1},
        {"the second opening", {40, 70, 8}, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(portalFluidEntrance(pair, c.dim, c.cell, 0), c.expected) << c.what;
    PortalPair carried = pair;
    // The cell asked about is at the first opening; the second one being carried is enough to
    // refuse it.
    carried.p[1].anchorEntity = 3;
    EXPECT_EQ(portalFluidEntrance(carried, 0, {4, 71, 2}, 0), -1) << "openings on entities pass no fluid";
    PortalPair pocket = pair;
    pocket.p[0].address = 7;
    EXPECT_EQ(portalFluidEntrance(pocket, 0, {4, 71, 2}, 8), -1) << "another pocket";
    EXPECT_EQ(portalFluidEntrance(pocket, 0, {4, 71, 2}, 7), 0);

    float t = -1.0f;
    const PortalOpening& o = pair.p[0];
    // From z 3 to z 1 the plane at z 2 is met halfway, so t is 0.5. It is a share of the path, not
    // a distance, which would be 1.
    EXPECT_TRUE(portalCrossed(o, glm::vec3(4.5f, 71.0f, 3.0f), glm::vec3(4.5f, 71.0f, 1.0f), t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FALSE(portalCrossed(o, glm::vec3(4.5f, 71.0f, 1.0f), glm::vec3(4.5f, 71.0f, 3.0f), t)) << "from behind";
    EXPECT_FALSE(portalCrossed(o, glm::vec3(6.5f, 71.0f, 3.0f), glm::vec3(6.5f, 71.0f, 1.0f), t)) << "beside";
    EXPECT_FALSE(portalCrossed(o, glm::vec3(4.5f, 71.0f, 3.0f), glm::vec3(4.5f, 71.0f, 2.5f), t)) << "short";
}

TEST(PortalDimensions, FluidRoutesToTheFarSide)
{
    Game g;
    Dimension* here = getOrCreateDimension(g.t, DimId::Overworld, false);
    Dimension* inferno = getOrCreateDimension(g.t, DimId::Inferno, false);
    g.pairs[2].p[0] = openingAt(DimId::Overworld, glm::vec3(4.5f, 71.0f, 2.0f));
    g.pairs[2].p[1] = openingAt(DimId::Inferno, glm::vec3(40.5f, 70.0f, 8.0f));
    FluidPortalEntry cell;
    cell.cell = glm::ivec3(4, 71, 2);
    FluidPortalEntry parcel;
    parcel.cellMode = false;
    parcel.from = glm::vec3(4.5f, 71.5f, 3.0f);
    parcel.to = glm::vec3(4.5f, 71.5f, 1.0f);

    FluidPortalRoute route;
    EXPECT_FALSE(routeFluidThroughPortals(g.t, g.pairs, DimId::Overworld, 0, cell, route)) << "far chunk not ready";
    stitchChunkAt(*inferno, g.pairs[2].p[1].center + g.pairs[2].p[1].normal);
    ASSERT_TRUE(routeFluidThroughPortals(g.t, g.pairs, DimId::Overworld, 0, cell, route));
    // The target is a plain pointer to the far dimension's own fluid, so a route must not outlive
    // that dimension.
    EXPECT_EQ(route.target, inferno->fluid.get());
    EXPECT_EQ(route.exitNormal, g.pairs[2].p[1].normal);
    EXPECT_EQ(route.entryNormal, g.pairs[2].p[0].normal);
    // The cell's centre, half a block above the entrance's, comes out half a block
    // above the exit's centre, 0.16 in front of it.
    const glm::vec3 expected =
        g.pairs[2].p[1].center + glm::vec3(0.0f, 0.5f, 0.0f) + g.pairs[2].p[1].normal * 0.16f;
    // In numbers, the cell's centre (4.5, 71.5, 2.5) comes out at (40.5, 70.5, 8.16): the offset
    // along the wall is carried over, the depth of 0.5 in front of it is not.
    EXPECT_NEAR(glm::length(route.pos - expected), 0.0f, 1e-3f);

    FluidPortalRoute flown;
    ASSERT_TRUE(routeFluidThroughPortals(g.t, g.pairs, DimId::Overworld, 0, parcel, flown));
    EXPECT_EQ(flown.target, inferno->fluid.get());
    EXPECT_NEAR(glm::length(flown.pos - expected), 0.0f, 1e-3f) << "the parcel crosses at the same point";

    struct Refusal {
        const char* what;
        std::function<void(PortalPairs&)> change;
        DimId here;
        uint32_t instance;
    };
    const Refusal refusals[] = {
        {"another instance", [](PortalPairs&) {}, DimId::Overworld, 5},
        {"another dimension", [](PortalPairs&) {}, DimId::Second, 0},
        {"one side closed", [](PortalPairs& p) { p[2].p[1].open = 0; }, DimId::Overworld, 0},
        {"on an entity", [](PortalPairs& p) { p[2].p[0].anchorEntity = 9; }, DimId::Overworld, 0},
        {"far side not created", [](PortalPairs& p) { p[2].p[1].dim = 2; }, DimId::Overworld, 0},
    };
    for (const Refusal& r : refusals) {
        // A copy, so that one row's change does not reach the next. The new route in each round
        // shows that a refusal leaves the target null.
        PortalPairs pairs = g.pairs;
        r.change(pairs);
        FluidPortalRoute none;
        EXPECT_FALSE(routeFluidThroughPortals(g.t, pairs, r.here, r.instance, cell, none)) << r.what;
        EXPECT_EQ(none.target, nullptr) << r.what;
    }

    // Wiring installs both routers, clears the cell link and restores saved parcels once.
    std::vector<LevelData::FlyingFluid> saved(1);
    saved[0].parcel.pos = glm::vec3(4.5f, 80.0f, 4.5f);
    int asked = 0;
    // Put there to be removed: a link still set after wiring would fail the check below.
    here->fluid->cellLink = [](const glm::ivec3&, glm::ivec3&) { return true; };
    // The cell and parcel routers share this callback, which is handed the dimension and instance
    // being wired. It holds g and asked by reference and stays in the fluid of here, so it must
    // not be called once they are gone.
    wireFluidPortals(*here, 0, saved, 1.0, [&](DimId d, uint32_t inst, const FluidPortalEntry& e, FluidPortalRoute& r) {
        ++asked;
        EXPECT_EQ(d, DimId::Overworld);
        EXPECT_EQ(inst, 0u);
        return routeFluidThroughPortals(g.t, g.pairs, d, inst, e, r);
    });
    EXPECT_TRUE(here->flyingFluidRestored);
    EXPECT_FALSE(here->fluid->cellLink);
    FluidPortalRoute viaHook;
    ASSERT_TRUE(here->fluid->cellPortal && here->fluid->parcelPortal);
    EXPECT_TRUE(here->fluid->cellPortal(cell.cell, viaHook));
    EXPECT_TRUE(here->fluid->parcelPortal(parcel.from, parcel.to, viaHook));
    EXPECT_EQ(asked, 2);
}

TEST(PortalDimensions, ViewReadyNeedsTheChunksAClientKnows)
{
    Game g;
    Dimension* inferno = getOrCreateDimension(g.t, DimId::Inferno, false);
    const PortalOpening o = openingAt(DimId::Inferno, glm::vec3(40.5f, 70.0f, 8.0f)); // chunk (2, 0)
    PortalViewChunks host;
    EXPECT_FALSE(portalViewReady(g.t, o, host)) << "its chunk is not loaded";
    stitchChunkAt(*inferno, o.center + o.normal);
    // known and meshed are left unset for this viewer, so a host has to be answered without
    // calling them.
    EXPECT_TRUE(portalViewReady(g.t, o, host)) << "a host or single player needs no more";

    std::set<std::pair<int, int>> known, meshed;
    PortalViewChunks client;
    client.client = true;
    client.known = [&](const Dimension& d, ChunkPos c) { return &d == inferno && known.count({c.x, c.z}) > 0; };
    client.meshed = [&](const Dimension&, ChunkPos c) { return meshed.count({c.x, c.z}) > 0; };
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = 1; dx <= 3; ++dx) {
            known.insert({dx, dz});
            meshed.insert({dx, dz});
        }
    EXPECT_TRUE(portalViewReady(g.t, o, client));
    meshed.erase({3, 1});
    EXPECT_FALSE(portalViewReady(g.t, o, client)) << "a corner chunk without its mesh";
    // Put back first, so that the next failure has a single cause: chunk (1, -1) is unknown but
    // still counts as meshed.
    meshed.insert({3, 1});
    known.erase({1, -1});
    EXPECT_FALSE(portalViewReady(g.t, o, client)) << "a corner chunk the client never received";
}

// A far side made only because an opening leads there opens with what the
// world saved of it, at a host as alone: the next save writes that dimension
// from its live stores, so an empty one would lose its chests for good.
TEST(PortalDimensions, AFarSideOpensWithWhatTheWorldSavedThere)
{
    for (const bool hosting : {false, true}) {
        SCOPED_TRACE(hosting ? "hosting" : "alone");
        Game g;
        LevelData::Chest chest;
        chest.dim = static_cast<int32_t>(DimId::Inferno);
        chest.x = 40;
        chest.y = 70;
        chest.z = 9;
        chest.slots[4] = ItemStack(static_cast<uint16_t>(264), 12);
        g.level.chests.push_back(chest);
        // Looks the new dimension up in its slot, so it has to run after the slot is filled;
        // called sooner it would find null and restore nothing.
        g.t.restore = [&g](DimId d) {
            if (Dimension* made = g.slots[static_cast<size_t>(d)].get())
                restoreDimensionState(g.level, *made);
        };
        g.pairs[0].p[0] = openingAt(DimId::Overworld, glm::vec3(1.0f, 70.0f, 1.0f));
        g.pairs[0].p[1] = openingAt(DimId::Inferno, glm::vec3(40.0f, 70.0f, 8.0f));
        PortalDimensionHooks hooks;
        hooks.persistent = false;
        hooks.hosting = hosting;
        keepPortalDimensionsLoaded(g.t, g.pairs, hooks);
        Dimension* inferno = g.slots[static_cast<size_t>(DimId::Inferno)].get();
        ASSERT_NE(inferno, nullptr);
        const ContainerStore::Slots* kept = inferno->containers.get({40, 70, 9});
        ASSERT_NE(kept, nullptr) << "the saved chest is not in the far side";
        EXPECT_EQ((*kept)[4].id, 264);
        EXPECT_EQ((*kept)[4].count, 12);
    }
}
