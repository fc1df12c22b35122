// Safe arrival and the return gateways: the nearest standing place with steps
// down preferred, portal cells never chosen, warps that write a whole frame or
// nothing, a Zodazed gateway that lies behind the traveller, and arrivals into
// generated terrain.

#include "support/EntityTestWorld.h"

#include "dimension/PortalArrival.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

using namespace tevak2;
using testsupport::fillCells;

namespace {

// Solid stone from y 0 to 63 over 81 x 81 columns, so feet on untouched ground stand at 64. The
// chunks are marked generated after the fill; columns far outside, such as x 200, stay unloaded.
struct PortalArrival : ::testing::Test {
    World w;
    void SetUp() override
    {
        testsupport::initBlockTables();
        fillCells(w, {-40, 0, -40}, {40, 63, 40}, BlockId::Stone); // the top block at 63
        testsupport::markGenerated(w);
    }
    // Reads the world as it is now, so it tells how many listed cells hold the block at this
    // moment, not what was there when the list was made.
    int count(const std::vector<glm::ivec3>& cells, BlockId b) const
    {
        return static_cast<int>(std::count_if(cells.begin(), cells.end(), [&](const glm::ivec3& c) {
            return w.getBlock(c.x, c.y, c.z) == b;
        }));
    }
};

} // namespace

TEST_F(PortalArrival, ArrivalTable)
{
    using Portal::findSafeArrival;
    // The target's floor is the cell (3, 64, 3), which stands on stone at 63 and needs no move. A
    // last argument of -1 means no ceiling.
    const Portal::SafeArrival plain = findSafeArrival(w, {3.5f, 64.0f, 3.5f}, 16, 96, -1);
    ASSERT_TRUE(plain.found);
    EXPECT_EQ(plain.feet, glm::ivec3(3, 64, 3)) << "the target column itself";

    // The portal takes the feet cell of the target column. The ground is level all round, so the
    // answer has to be another column at the same height.
    w.setBlock(3, 64, 3, BlockId::InfernoPortal);
    const Portal::SafeArrival beside = findSafeArrival(w, {3.5f, 64.0f, 3.5f}, 16, 96, -1);
    ASSERT_TRUE(beside.found);
    EXPECT_NE(beside.feet, glm::ivec3(3, 64, 3)) << "never a portal cell";
    EXPECT_EQ(beside.feet.y, 64);
    w.setBlock(3, 64, 3, BlockId::Air);

    // A floor one block above the target and one block below: the lower wins.
    fillCells(w, {-40, 63, -40}, {40, 63, 40}, BlockId::Air);
    // With layer 63 gone the ground ends at 62. In this column the stone at 64 leaves a single
    // free cell at 63, too low for a body, so feet fit only at 65.
    fillCells(w, {0, 64, 0}, {0, 64, 0}, BlockId::Stone);
    const Portal::SafeArrival low = findSafeArrival(w, {0.5f, 64.0f, 0.5f}, 0, 96, -1);
    ASSERT_TRUE(low.found);
    EXPECT_EQ(low.feet, glm::ivec3(0, 65, 0)) << "one column: only the top of the pillar stands";
    // Radius 1 adds the neighbours, where feet stand at 63. That is one below the target and the
    // pillar's top is one above, so the step down wins although it also costs a step sideways.
    const Portal::SafeArrival near = findSafeArrival(w, {0.5f, 64.0f, 0.5f}, 1, 96, -1);
    ASSERT_TRUE(near.found);
    EXPECT_EQ(near.feet.y, 63) << "a step down next door costs less than a step up";

    // Stone fills y 0 to 62, so there is no open cell at or below 40 to stand in.
    EXPECT_FALSE(findSafeArrival(w, {0.5f, 64.0f, 0.5f}, 16, 96, 40).found) << "the ceiling is below every floor";
    EXPECT_FALSE(findSafeArrival(w, {200.5f, 64.0f, 0.5f}, 4, 96, -1).found) << "unloaded columns are skipped";
}

TEST_F(PortalArrival, InfernoWarpWritesAWholeFrameOrNothing)
{
    const Portal::ReturnWarp warp = Portal::buildInfernoReturnWarp(w, {0, 64, 0});
    ASSERT_TRUE(warp.success);
    // The opening is two wide and three high. A full ring round it, corners included, takes 4 x 5
    // - 6 = 14 cells; without the four of the floor row 10 remain.
    EXPECT_EQ(count(warp.changed, BlockId::InfernoPortal), 6);
    EXPECT_GE(count(warp.changed, BlockId::Obsidian), 10) << "the floor row may already be solid ground";
    EXPECT_EQ(w.getBlock(warp.entry.x, warp.entry.y, warp.entry.z), BlockId::InfernoPortal);

    // The landing has room for a body and nothing more. Open cells do exist beyond x 8 in the same
    // chunks, but no passage leads there, so the warp has to refuse.
    World sealed;
    fillCells(sealed, {-8, 0, -8}, {8, 80, 8}, BlockId::Bedrock);
    sealed.setBlock(0, 64, 0, BlockId::Air);
    sealed.setBlock(0, 65, 0, BlockId::Air);
    testsupport::markGenerated(sealed);
    const Portal::ReturnWarp none = Portal::buildInfernoReturnWarp(sealed, {0, 64, 0});
    EXPECT_FALSE(none.success);
    EXPECT_TRUE(none.changed.empty());
    EXPECT_EQ(sealed.getBlock(0, 64, 0), BlockId::Air) << "nothing written";
}

TEST_F(PortalArrival, ZodazedGatewayLiesBehind)
{
    fillCells(w, {-40, 63, -40}, {40, 63, 40}, BlockId::ZodazedTurf);
    const Portal::ReturnWarp g = Portal::buildZodazedReturnWarp(w, {0, 64, 0}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(g.success);
    EXPECT_EQ(count(g.changed, BlockId::ZodazedPortal), 6);
    // The list also holds frame cells, so the distance is checked for portal cells alone.
    for (const glm::ivec3& c : g.changed) {
        if (w.getBlock(c.x, c.y, c.z) == BlockId::ZodazedPortal) {
            EXPECT_LE(c.z, -3) << "behind a traveller facing +z";
        }
    }
    // A second call at the same landing accepts the gateway that already stands: it succeeds with
    // an empty list. Success therefore does not mean that cells were written, and a caller must
    // not count on the list having entries.
    const Portal::ReturnWarp again = Portal::buildZodazedReturnWarp(w, {0, 64, 0}, {0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(again.success);
    EXPECT_TRUE(again.changed.empty());

    World blocked;
    testsupport::initBlockTables();
    fillCells(blocked, {-20, 0, -20}, {20, 63, 20}, BlockId::ZodazedTurf);
    // The first corridor step of every site is within one cell of straight behind.
    for (int x = -1; x <= 1; ++x)
        blocked.setBlock(x, 64, 1, BlockId::BlockIron);
    testsupport::markGenerated(blocked);
    // Facing -z puts behind at +z, where the iron at z 1 closes x -1 to 1 at feet height. The cell
    // checked below, at z 2, lies just past that iron.
    const Portal::ReturnWarp refused = Portal::buildZodazedReturnWarp(blocked, {0, 64, 0}, {0.0f, 0.0f, -1.0f});
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(blocked.getBlock(0, 64, 2), BlockId::Air) << "nothing written";
}

// Travellers into generated terrain: 200 random targets over caves, lava seas
// and hills, each arrival standing on a solid block with two open cells above
// it, never in a liquid, fire or a portal.
TEST(PortalArrivalTerrain, TwoHundredRandomArrivalsStandOnSolidGround)
{
    testsupport::initBlockTables();
    // A ceiling of -1 leaves the height of the arrival unlimited.
    struct ArrivalWorld {
        GenMode mode;
        int ceiling;
    };
    for (const ArrivalWorld& kind : {ArrivalWorld{GenMode::Inferno, Portal::kInfernoRoofSafeLimit},
                                     ArrivalWorld{GenMode::Overworld, -1}}) {
        SuperflatConfig flat;
        WorldGen gen(20261219u, kind.mode, flat);
        World w;
        // Nine chunks span -16 to 31 on x and z, while targets run from -22 to 22 and the search
        // reaches 16 further. Some targets therefore start in, or look into, columns that are not
        // loaded.
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                gen.generateChunk(*c);
                c->setState(Chunk::State::Stitched);
                w.insertChunk(c);
            }
        // Seeding by mode gives each world its own targets, the same on every run. The engine's
        // sequence is fixed by the standard, but the distributions may map it differently in
        // another standard library.
        std::mt19937 pick(static_cast<uint32_t>(kind.mode) + 7u);
        std::uniform_real_distribution<float> across(-22.0f, 22.0f), height(10.0f, 200.0f);
        int found = 0;
        // 100 targets in each of the two worlds make the 200.
        for (int i = 0; i < 100; ++i) {
            // Braces evaluate from left to right, so the draws are taken in the order x, height,
            // z. Plain call parentheses would leave that order open and could change the targets.
            const glm::vec3 target{across(pick), height(pick), across(pick)};
            const Portal::SafeArrival a = Portal::findSafeArrival(w, target, 16, 96, kind.ceiling);
            // A single miss is allowed, as a target may have no ground in reach; the count after
            // the loop catches a search that gives up too often.
            if (!a.found)
                continue;
            ++found;
            const glm::ivec3 f = a.feet;
            const BlockId below = w.getBlock(f.x, f.y - 1, f.z);
            EXPECT_TRUE(BlockRegistry::get(below).solid) << f.x << "," << f.y << "," << f.z;
            for (int up = 0; up < 2; ++up) {
                const BlockId b = w.getBlock(f.x, f.y + up, f.z);
                const BlockDef& def = BlockRegistry::get(b);
                EXPECT_FALSE(def.solid || def.liquid || b == BlockId::Fire || b == BlockId::InfernoPortal ||
                             b == BlockId::SecondPortal)
                    << "cell " << f.x << "," << f.y + up << "," << f.z << " holds " << static_cast<int>(b);
            }
            if (kind.ceiling > 0) {
                EXPECT_LE(f.y, kind.ceiling);
            }
            // The floor comes before the cast because a cast rounds toward zero: -3.2 lies in cell
            // -4, but would be cast to -3.
            EXPECT_LE(std::abs(f.x - static_cast<int>(std::floor(target.x))), 16);
        }
        EXPECT_GT(found, 60) << "most targets in loaded terrain find ground";
    }
}

// The warp's own rules around what already stands: portals and the chest beside
// the landing are kept, the landing cell never becomes a portal, and a landing
// sealed in rock but for a tunnel gets its warp at the tunnel's far end.
TEST(PortalArrivalWarps, ExistingPortalsAndChestsSurviveAndTunnelsAreFollowed)
{
    testsupport::initBlockTables();
    // Makes a square of empty loaded chunks, so a cell that a case does not fill is open air and
    // not an unloaded gap. Both bounds are included and serve x and z alike.
    const auto ready = [](World& w, int from, int to) {
        for (int cz = from; cz <= to; ++cz)
            for (int cx = from; cx <= to; ++cx)
                w.getOrCreateChunk(ChunkPos{cx, cz})->setState(Chunk::State::Stitched);
    };
    {
        World room;
        ready(room, 0, 0);
        // Column x 7 has one free cell at 80, between blocks at 79 and 81, and a place to stand at
        // 82 on the upper block. Column 8 offers feet at 77. Three down and one sideways must
        // still win over two straight up.
        room.setBlock(7, 79, 7, BlockId::Ashrock);
        room.setBlock(7, 81, 7, BlockId::Ashrock);
        room.setBlock(8, 76, 7, BlockId::Ashrock);
        const Portal::SafeArrival a = Portal::findSafeArrival(room, {7.5f, 80.0f, 7.5f}, 2, 12, 228);
        ASSERT_TRUE(a.found);
        EXPECT_EQ(a.feet, glm::ivec3(8, 77, 7)) << "one free cell over the nearer ground is no room";
    }
    {
        World hall;
        ready(hall, 0, 0);
        // From the target at 80 the floor gives feet at 71, nine down, and the upper slab gives
        // feet at 103, 23 up. Both lie within the columns searched.
        fillCells(hall, {2, 70, 2}, {12, 70, 12}, BlockId::Ashrock);
        fillCells(hall, {2, 102, 2}, {12, 102, 12}, BlockId::Ashrock);
        const Portal::SafeArrival a = Portal::findSafeArrival(hall, {7.5f, 80.0f, 7.5f}, 5, 56, -1);
        ASSERT_TRUE(a.found);
        EXPECT_EQ(a.feet.y, 71) << "on the floor, not on the ceiling";
        // Placed after the arrival is known, three cells along +z at feet height, so it stands
        // close to the landing wherever that turns out to be.
        const glm::ivec3 chest = a.feet + glm::ivec3(0, 0, 3);
        hall.setBlock(chest.x, chest.y, chest.z, BlockId::Chest);
        const Portal::ReturnWarp warp = Portal::buildInfernoReturnWarp(hall, a.feet);
        ASSERT_TRUE(warp.success);
        int portals = 0, obsidian = 0;
        // The list holds positions only, so the blocks are read back from the world. This also
        // shows that the writes really landed.
        for (const glm::ivec3& c : warp.changed) {
            portals += hall.getBlock(c.x, c.y, c.z) == BlockId::InfernoPortal ? 1 : 0;
            obsidian += hall.getBlock(c.x, c.y, c.z) == BlockId::Obsidian ? 1 : 0;
        }
        EXPECT_EQ(portals, 6);
        // Unlike on the fixture's stone, the whole ring is asked for here, floor row included.
        EXPECT_GE(obsidian, 14);
        EXPECT_EQ(hall.getBlock(chest.x, chest.y, chest.z), BlockId::Chest);
        EXPECT_NE(hall.getBlock(a.feet.x, a.feet.y, a.feet.z), BlockId::InfernoPortal);
    }
    {
        // Rows of portal cells one above feet height along each direction.
        World guarded;
        ready(guarded, 0, 0);
        guarded.setBlock(8, 70, 8, BlockId::Ashrock);
        std::vector<glm::ivec3> planted;
        for (const glm::ivec3 d : {glm::ivec3(0, 0, 1), glm::ivec3(1, 0, 0), glm::ivec3(0, 0, -1), glm::ivec3(-1, 0, 0)})
            for (int m = 3; m <= 8; ++m) {
                // The offset (-d.z, d.x) shifts each row one cell to the side of its direction. At
                // m = 3 the +z row has its cell at (7, 72, 11) and the +x row at (11, 72, 9).
                const glm::ivec3 c{8 + m * d.x - d.z, 72, 8 + m * d.z + d.x};
                guarded.setBlock(c.x, c.y, c.z, BlockId::InfernoPortal);
                planted.push_back(c);
            }
        // A different kind of portal among the rows, to show that not only the warp's own block is
        // spared.
        guarded.setBlock(10, 72, 11, BlockId::SecondPortal);
        const Portal::ReturnWarp warp = Portal::buildInfernoReturnWarp(guarded, {8, 71, 8});
        ASSERT_TRUE(warp.success);
        for (const glm::ivec3& c : planted)
            EXPECT_EQ(guarded.getBlock(c.x, c.y, c.z), BlockId::InfernoPortal) << c.x << "," << c.z;
        EXPECT_EQ(guarded.getBlock(10, 72, 11), BlockId::SecondPortal);
    }
    {
        World rock;
        ready(rock, -2, 2);
        fillCells(rock, {-10, 58, -10}, {10, 88, 10}, BlockId::Bedrock);
        // The tunnel starts at the landing, two cells high, and runs out through the rock's face
        // at x 10. From x 11 on there is loaded open air.
        fillCells(rock, {0, 71, 0}, {10, 72, 0}, BlockId::Air);
        const Portal::ReturnWarp warp = Portal::buildInfernoReturnWarp(rock, {0, 71, 0});
        ASSERT_TRUE(warp.success);
        const bool outside = std::any_of(warp.changed.begin(), warp.changed.end(),
                                         [](const glm::ivec3& c) { return std::abs(c.x) > 10 || std::abs(c.z) > 10; });
        EXPECT_TRUE(outside) << "built in the open past the tunnel";
        EXPECT_EQ(std::count_if(warp.changed.begin(), warp.changed.end(),
                                [&](const glm::ivec3& c) { return rock.getBlock(c.x, c.y, c.z) == BlockId::InfernoPortal; }),
                  6);
    }
}

// The floor laid round an Inferno landing: every one of the 5 x 5 columns has
// solid ground a step round the feet, none holds fire or lava where the body
// goes, and what stands there already (rock, a chest, a portal) is kept.
TEST(PortalArrivalFloor, ALandingAtTheRimOfADropGetsGroundRoundIt)
{
    testsupport::initBlockTables();
    // One landing to be floored. With keptBlock left at Air the final check is skipped, and the
    // default kept cell (0, 0, 0) is none of the ground cells tested, which lie at y 70 with x and
    // z from 6 to 10.
    struct Row {
        const char* name;
        std::function<void(World&)> shape; // round the feet at (8, 71, 8)
        glm::ivec3 kept{0};                // a cell that keeps its block
        BlockId keptBlock = BlockId::Air;
    };
    // Every row leaves some of the 25 columns without ground. The ledge, for one, begins at x 8,
    // so the columns at x 6 and 7 hang over the drop and the returned list cannot be empty.
    const Row rows[] = {
        {"the rim of a ledge over a drop", [](World& w) { fillCells(w, {8, 68, 0}, {15, 70, 15}, BlockId::Ashrock); }},
        {"a pillar over lava, with fire and lava beside the feet",
         [](World& w) {
             fillCells(w, {0, 60, 0}, {15, 62, 15}, BlockId::Lava);
             w.setBlock(8, 70, 8, BlockId::Ashrock);
             // One hazard goes into each layer that is checked: fire at feet height, then lava at
             // head height, then lava in the ground row itself.
             w.setBlock(9, 71, 8, BlockId::Fire);
             w.setBlock(7, 72, 9, BlockId::Lava);
             w.setBlock(8, 70, 10, BlockId::Lava);
         }},
        {"a chest beside the feet",
         [](World& w) {
             fillCells(w, {8, 70, 0}, {15, 70, 15}, BlockId::Ashrock);
             // The ashrock begins at x 8, so this chest stands alone over the drop, in a cell that
             // would otherwise need new ground.
             w.setBlock(6, 70, 8, BlockId::Chest);
         },
         {6, 70, 8}, BlockId::Chest},
        {"a portal beside the feet",
         [](World& w) {
             fillCells(w, {8, 70, 0}, {15, 70, 15}, BlockId::Ashrock);
             // Replaces a piece of the ledge: the cell was solid, and the portal now in it must
             // not be turned back into ground.
             w.setBlock(8, 70, 6, BlockId::InfernoPortal);
         },
         {8, 70, 6}, BlockId::InfernoPortal},
    };
    const glm::ivec3 feet(8, 71, 8);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World w;
        w.getOrCreateChunk(ChunkPos{0, 0})->setState(Chunk::State::Stitched);
        r.shape(w);
        const std::vector<glm::ivec3> changed = Portal::floorInfernoLanding(w, feet);
        EXPECT_FALSE(changed.empty());
        for (int dz = -2; dz <= 2; ++dz)
            for (int dx = -2; dx <= 2; ++dx) {
                const glm::ivec3 c = feet + glm::ivec3(dx, 0, dz);
                // The column over the kept block is left out, since a chest or a portal there need
                // not count as solid ground.
                if (c - glm::ivec3(0, 1, 0) == r.kept)
                    continue;
                EXPECT_TRUE(w.isSolid(c.x, c.y - 1, c.z)) << "no ground at " << dx << "," << dz;
                for (int up : {0, 1}) {
                    const BlockId b = w.getBlock(c.x, c.y + up, c.z);
                    EXPECT_NE(b, BlockId::Fire) << dx << "," << up << "," << dz;
                    EXPECT_NE(b, BlockId::Lava) << dx << "," << up << "," << dz;
                }
            }
        EXPECT_EQ(w.getBlock(feet.x, feet.y, feet.z), BlockId::Air) << "the feet keep their room";
        EXPECT_EQ(w.getBlock(feet.x, feet.y + 1, feet.z), BlockId::Air);
        if (r.keptBlock != BlockId::Air) {
            EXPECT_EQ(w.getBlock(r.kept.x, r.kept.y, r.kept.z), r.keptBlock);
        }
    }
    // A world without chunks has nowhere to write, and the empty list tells the caller so.
    World unloaded;
    EXPECT_TRUE(Portal::floorInfernoLanding(unloaded, feet).empty()) << "nothing where no chunk is";
}

// On open ground the return frame stands three blocks behind, its two-wide
// opening straight behind the traveller and the lapis sides beside it.
TEST(ZodazedReturnFrame, StandsThreeBlocksBehindOnOpenGround)
{
    testsupport::initBlockTables();
    const glm::ivec3 arrival(0, 65, 0);
    for (const glm::vec3 f : {glm::vec3(0, 0, -1), glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0), glm::vec3(1, 0, 0)}) {
        World world;
        fillCells(world, {-16, 64, -16}, {16, 64, 16}, BlockId::ZodazedTurf);
        testsupport::markGenerated(world);
        ASSERT_TRUE(Portal::buildZodazedReturnWarp(world, arrival, f).success);
        // The facings are whole unit steps, so the casts lose nothing.
        const glm::ivec3 back(-static_cast<int>(f.x), 0, -static_cast<int>(f.z));
        // A quarter turn of back. Facing (0, 0, -1) gives back (0, 0, 1) and side (-1, 0, 0), so
        // base is (0, 65, 3).
        const glm::ivec3 side(-back.z, 0, back.x);
        const glm::ivec3 base = arrival + 3 * back;
        // Four columns across the frame: 0 and 1 are the opening, -1 and 2 the sides. For the
        // facing -z they stand at x 1, 0, -1 and -2, so the opening is not centred on the
        // traveller but begins straight behind and runs one cell to the side.
        for (int i = -1; i <= 2; ++i) {
            const glm::ivec3 col = base + i * side;
            const BlockId inner = (i == 0 || i == 1) ? BlockId::ZodazedPortal : BlockId::BlockOfLapisLazuli;
            for (int y = 65; y <= 67; ++y)
                EXPECT_EQ(world.getBlock(col.x, y, col.z), inner) << f.x << "," << f.z << " column " << i << " y " << y;
            // The bottom row replaces the turf at 64, level with the ground, and the lintel lies
            // at 68 over the three-high opening.
            EXPECT_EQ(world.getBlock(col.x, 64, col.z), BlockId::BlockOfLapisLazuli) << f.x << "," << f.z << " " << i;
            EXPECT_EQ(world.getBlock(col.x, 68, col.z), BlockId::BlockOfLapisLazuli) << f.x << "," << f.z << " " << i;
        }
    }
}

// The frame is looked for from three to nine blocks behind: an iron roof over
// the lintel's height shuts out every frame up to its far edge.
TEST(ZodazedReturnFrame, IsLookedForUpToNineBlocksBehind)
{
    testsupport::initBlockTables();
    const glm::ivec3 arrival(0, 65, 0);
    // A frame at distance n needs its lintel at y 68 and z n. A roof up to z 8 leaves distance 9
    // free and the frame stands there; one block more covers the last distance allowed and nothing
    // is built.
    for (const int roofTo : {8, 9}) {
        World roofed;
        fillCells(roofed, {-16, 64, -16}, {16, 64, 16}, BlockId::ZodazedTurf);
        // The roof spans the full width of the turf, so moving the frame sideways does not get
        // round it.
        fillCells(roofed, {-16, 68, 3}, {16, 68, roofTo}, BlockId::BlockIron);
        testsupport::markGenerated(roofed);
        const Portal::ReturnWarp warp = Portal::buildZodazedReturnWarp(roofed, arrival, glm::vec3(0, 0, -1));
        EXPECT_EQ(warp.success, roofTo == 8) << roofTo;
        EXPECT_EQ(roofed.getBlock(0, 65, 9) == BlockId::ZodazedPortal, roofTo == 8) << roofTo;
        EXPECT_NE(roofed.getBlock(0, 65, 10), BlockId::ZodazedPortal) << roofTo;
    }
}

// A tunnel cut through bedrock with a bedrock step in it: the return walk climbs
// over the step, never through it, and builds the portal in the stone beyond,
// the first place where one fits.
TEST(InfernoReturnWalk, ClimbsABedrockStepInsteadOfPassingThroughIt)
{
    testsupport::initBlockTables();
    World world;
    for (int cz = -2; cz <= 2; ++cz)
        for (int cx = -2; cx <= 2; ++cx)
            world.getOrCreateChunk(ChunkPos{cx, cz})->setState(Chunk::State::Stitched);
    fillCells(world, {-8, 58, -4}, {8, 74, 6}, BlockId::Bedrock);
    fillCells(world, {-8, 58, 7}, {8, 74, 20}, BlockId::Stone);
    // The tunnel runs on into the stone that begins at z 7. Up to z 6 its walls are bedrock, in
    // which no frame can be cut.
    fillCells(world, {0, 64, 0}, {0, 65, 16}, BlockId::Air);
    world.setBlock(0, 64, 4, BlockId::Bedrock);
    // The step fills the lower tunnel cell at z 4. Opening 66 above it leaves 65 and 66 free, just
    // a body's height, so climbing one block is the only way on.
    world.setBlock(0, 66, 4, BlockId::Air);
    const Portal::ReturnWarp warp = Portal::buildInfernoReturnWarp(world, {0, 64, 0});
    ASSERT_TRUE(warp.success);
    EXPECT_GE(warp.entry.z, 7);
    EXPECT_EQ(std::count_if(warp.changed.begin(), warp.changed.end(),
                            [&](const glm::ivec3& c) { return world.getBlock(c.x, c.y, c.z) == BlockId::InfernoPortal; }),
              6);
    // The step must still be there: the way past it was not won by digging.
    EXPECT_EQ(world.getBlock(0, 64, 4), BlockId::Bedrock);
}

TEST(PortalArrivalCeiling, ZeroIsACeilingAtTwoAndANegativeOneIsNone)
{
    testsupport::initBlockTables();
    World world;
    world.getOrCreateChunk(ChunkPos{0, 0})->setState(Chunk::State::Stitched);
    fillCells(world, {0, 70, 0}, {15, 70, 15}, BlockId::Ashrock);
    // Feet at 71 on the slab suit this call, so the next one, which differs only in the ceiling,
    // fails because of it. Reading 0 as no limit would make both succeed.
    EXPECT_TRUE(Portal::findSafeArrival(world, {7.5f, 71.0f, 7.5f}, 1, 4, -1).found);
    EXPECT_FALSE(Portal::findSafeArrival(world, {7.5f, 71.0f, 7.5f}, 1, 4, 0).found);
}

// Next to chunks that are not loaded the return portal is still whole: every
// cell it writes lies in the loaded chunk and its opening is complete.
TEST(PortalArrivalWarps, BesideUnloadedChunksEveryWrittenCellIsInTheLoadedOne)
{
    testsupport::initBlockTables();
    // Each start is one cell from two edges of the only loaded chunk, so a frame set out toward
    // either of them would soon cross into chunks that are not there.
    for (const glm::ivec3 start : {glm::ivec3(1, 71, 1), glm::ivec3(14, 71, 14), glm::ivec3(1, 71, 14)}) {
        SCOPED_TRACE(testing::Message() << "start " << start.x << "," << start.z);
        World world;
        world.getOrCreateChunk(ChunkPos{0, 0})->setState(Chunk::State::Stitched);
        fillCells(world, {0, 70, 0}, {15, 70, 15}, BlockId::Ashrock);
        const Portal::ReturnWarp warp = Portal::buildInfernoReturnWarp(world, start);
        ASSERT_TRUE(warp.success);
        // Counted from the world, so a portal cell lost at the chunk's edge would leave fewer than
        // six.
        EXPECT_EQ(std::count_if(warp.changed.begin(), warp.changed.end(),
                                [&](const glm::ivec3& c) { return world.getBlock(c.x, c.y, c.z) == BlockId::InfernoPortal; }),
                  6);
        for (const glm::ivec3& c : warp.changed)
            EXPECT_TRUE(c.x >= 0 && c.x <= 15 && c.z >= 0 && c.z <= 15) << c.x << "," << c.y << "," << c.z;
    }
}
