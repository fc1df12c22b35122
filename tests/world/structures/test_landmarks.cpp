/*
 * Checks where landmarks are placed and what their stamping writes, for fixed seeds in the world
 * modes that hold them. The placement tests ask the info and nearest queries and compare the
 * answers with cell bounds, heights, spacing and each other. The stamping tests take a position
 * from such a query, stamp one structure family into fresh chunks through a StampWriter, and look
 * up or count blocks there. No terrain is generated into those chunks, so the counted blocks come
 * from the stamp. A structure can cross chunk borders, so counts are summed over the chunks around
 * it, each stamped separately.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LandmarkRules.h"
#include "world/structures/ScatlingLandmarks.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace tevak2;

TEST(Landmarks, QueriesAnswerOnlyInTheirWorldKinds)
{
    const GenMode modes[] = {GenMode::Overworld, GenMode::Inferno, GenMode::Jade, GenMode::Poop, GenMode::RevavAri};
    for (GenMode mode : modes) {
        WorldGen gen(1337u, mode);
        glm::ivec3 out{-7};
        SCOPED_TRACE(static_cast<int>(mode));
        EXPECT_EQ(Structures::nearestStronghold(gen, 100, -200, out), mode == GenMode::Poop);
        EXPECT_EQ(Structures::nearestJadeCastle(gen, 100, -200, out), mode == GenMode::Inferno);
        // Jade and Revav Ari are left out because a firehouse may be found there; this test makes
        // no claim about the answer in those two modes.
        if (mode != GenMode::Jade && mode != GenMode::RevavAri) {
            EXPECT_FALSE(Structures::nearestFirehouse(gen, 100, -200, out));
        }
        if (mode != GenMode::Poop) {
            EXPECT_FALSE(Structures::nearestSepticVault(gen, 0, 0, out));
            EXPECT_FALSE(Structures::nearestCornPalace(gen, 0, 0, out));
        }
        glm::ivec2 site{-7};
        EXPECT_EQ(Structures::evcoDealershipSite(gen, site), mode == GenMode::Overworld);
        // A marker value shows that a failed query leaves its output alone. Both village queries
        // must answer false in all five modes, the Overworld included.
        glm::ivec3 untouched{-7};
        EXPECT_FALSE(Structures::villageNear(gen, 0, 0, 500, untouched));
        EXPECT_FALSE(Structures::nearestVillage(gen, 0, 0, untouched));
        EXPECT_EQ(untouched, glm::ivec3(-7));
    }
}

TEST(Landmarks, TheDealershipSiteIsTheCentreColumnOfItsYardAndTheNearestQueriesStandOnIt)
{
    for (const uint32_t seed : {1337u, 90210u, 4242u}) {
        SCOPED_TRACE(seed);
        const WorldGen gen(seed, GenMode::Overworld);
        glm::ivec2 centre{-7};
        ASSERT_TRUE(Structures::evcoDealershipSite(gen, centre));
        // Counting the yards keeps the check inside the loop from passing unseen: with no
        // dealership in the list, the comparison of centres would never run.
        int yards = 0;
        for (const SurfaceStructureSite& site :
             Structures::surfaceSitesNear(gen, centre.x - 64, centre.x + 64, centre.y - 64, centre.y + 64))
            if (site.kind == SurfaceStructureKind::EVCODealership) {
                ++yards;
                EXPECT_EQ(site.center, centre) << "x in the first component, z in the second";
            }
        EXPECT_EQ(yards, 1);
        glm::ivec3 ground{0};
        ASSERT_TRUE(Structures::nearestEVCODealership(gen, -500, 900, ground));
        // The answer's y is the first block above the terrain, and the ivec2 centre carries world
        // z in its y component.
        EXPECT_EQ(ground, glm::ivec3(centre.x, gen.terrainHeightAt(centre.x, centre.y) + 1, centre.y));
    }
}

TEST(Landmarks, DungeonFloorsStayBetweenFiveAndFortySix)
{
    WorldGen gen(4242u);
    int seen = 0;
    for (int cz = -8; cz <= 8; ++cz)
        for (int cx = -8; cx <= 8; ++cx) {
            glm::ivec3 at;
            if (!Structures::dungeonInfo(gen, cx, cz, at))
                continue;
            ++seen;
            // dungeonInfo answers with the block above the floor, so the floor is one lower.
            const int floor = at.y - 1;
            EXPECT_GE(floor, 5);
            EXPECT_LE(floor, 46);
            // The centre keeps 6 to 17 blocks from its cell's low edge, so it never lies on a cell
            // border. The cell lookup at the end of this test relies on that.
            EXPECT_EQ(at.x - cx * Structures::kDungeonCell >= 6 && at.x - cx * Structures::kDungeonCell <= 17, true);
        }
    // About 30 % of the cells hold one.
    EXPECT_GT(seen, 289 / 5);
    // The 17 by 17 cells make 289, so integer division gives bounds of 57 and 115: counts from 58
    // to 114 pass, around an expected 87 or so.
    EXPECT_LT(seen, 289 * 2 / 5);
    glm::ivec3 near;
    ASSERT_TRUE(Structures::nearestDungeon(gen, 3, 5, near));
    glm::ivec3 same;
    // Division truncates toward zero, so a negative coordinate needs one more step down: -10 / 28
    // is 0, and the cell is -1. An exact multiple of 28 would come out one too low, but the 6 to
    // 17 offset rules that out.
    EXPECT_TRUE(Structures::dungeonInfo(gen, near.x / 28 - (near.x < 0), near.z / 28 - (near.z < 0), same));
}

TEST(Landmarks, FortressesKeepClearOfCastlesAndAnswerWithinTheirBox)
{
    WorldGen gen(1337u, GenMode::Inferno);
    int fortresses = 0;
    for (int cz = -4; cz <= 4; ++cz)
        for (int cx = -4; cx <= 4; ++cx) {
            glm::ivec3 f;
            if (!Structures::zodazedFortressInfo(gen, cx, cz, f))
                continue;
            ++fortresses;
            // Floor division by the castle cell size of 560, written out because plain division
            // rounds negatives toward zero: -1 gives -(560 / 560) = -1, and -561 gives -(1120 /
            // 560) = -2.
            const int kx = f.x >= 0 ? f.x / 560 : -((-f.x + 559) / 560);
            const int kz = f.z >= 0 ? f.z / 560 : -((-f.z + 559) / 560);
            // A castle in a neighbouring cell can stand close to the shared border, so the eight
            // cells around are checked along with the fortress's own castle cell.
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    const glm::ivec3 c = Structures::jadeCastleInfo(gen, kx + dx, kz + dz);
                    // Being too close takes both axes at once: a castle 200 blocks off in x may
                    // share the fortress's z.
                    EXPECT_FALSE(std::abs(c.x - f.x) <= 111 && std::abs(c.z - f.z) <= 111);
                }
            glm::ivec3 out;
            // The box reaches 32 blocks in x and 48 in z, borders included, so 32 is inside while
            // 33 is not. The last probe is an inside one, which means out has just been filled
            // when it is compared after the loop.
            const struct {
                int dx, dz;
                bool inside;
            } kProbes[] = {{32, 0, true}, {-32, 48, true}, {33, 0, false}, {0, 49, false}, {0, -48, true}};
            for (const auto& p : kProbes)
                EXPECT_EQ(Structures::zodazedFortressAt(gen, f.x + p.dx, f.z + p.dz, out), p.inside)
                    << p.dx << "," << p.dz;
            EXPECT_EQ(out, f);
        }
    // Without at least one fortress among the 81 cells, every check above would be skipped and the
    // test would pass empty.
    EXPECT_GT(fortresses, 0);
}

TEST(Landmarks, ScatlingSitesSitInTheirCellsAtTheirHeights)
{
    WorldGen gen(77u, GenMode::Poop);
    const ScatlingSiteKind kinds[] = {ScatlingSiteKind::Settlement, ScatlingSiteKind::SepticVault,
                                      ScatlingSiteKind::PumpStation, ScatlingSiteKind::GarbageCompactor,
                                      ScatlingSiteKind::DungwormBurrow};
    for (ScatlingSiteKind kind : kinds) {
        glm::ivec3 best;
        ASSERT_TRUE(Structures::nearestScatlingSite(gen, kind, 10, 10, best)) << static_cast<int>(kind);
        // No site of the nearby cells is nearer than the answer.
        const int cell = Structures::scatlingSiteCell(kind);
        // Squared distances are enough for comparing and need no root. The 64-bit type keeps the
        // products from overflowing int, which happens once a difference passes 46340.
        const int64_t d = int64_t(best.x - 10) * (best.x - 10) + int64_t(best.z - 10) * (best.z - 10);
        for (int cz = -2; cz <= 2; ++cz)
            for (int cx = -2; cx <= 2; ++cx) {
                glm::ivec3 at;
                if (!Structures::scatlingSiteInfo(gen, kind, cx, cz, at))
                    continue;
                EXPECT_GE(int64_t(at.x - 10) * (at.x - 10) + int64_t(at.z - 10) * (at.z - 10), d);
                // The cell is half open: a site may stand on its low edge, but the high edge
                // already belongs to the next cell. Only x is checked this way.
                EXPECT_GE(at.x, cx * cell);
                EXPECT_LT(at.x, (cx + 1) * cell);
                if (kind == ScatlingSiteKind::SepticVault) {
                    EXPECT_GE(at.y, 45);
                    EXPECT_LE(at.y, 51);
                }
            }
    }
}

TEST(Landmarks, DungeonRoomIsHollowWithSpawnerAndTwoChests)
{
    BlockRegistry::init();
    WorldGen gen(4242u);
    glm::ivec3 at;
    int cx = 0;
    // Walks along row 3 from cell 0 toward positive x and stops at the first cell with a dungeon;
    // at then holds that dungeon's position.
    while (!Structures::dungeonInfo(gen, cx, 3, at))
        ++cx;
    const int floor = at.y - 1;
    Chunk chunk(ChunkPos{at.x >> 4, at.z >> 4});
    // The writer receives the world coordinates of the chunk's low corner beside the chunk, so
    // they must match the ChunkPos above. The shift rounds down, which makes this right for
    // negative positions as well.
    const StampWriter w{chunk, (at.x >> 4) * 16, (at.z >> 4) * 16};
    Structures::stampDungeons(gen, w);
    // Only the chunk holding the centre is stamped, while the room may run over its border. Stone
    // therefore stands for a cell that cannot be judged, and the checks away from the centre
    // column accept it.
    auto block = [&](int x, int y, int z) {
        if ((x >> 4) != (at.x >> 4) || (z >> 4) != (at.z >> 4))
            return BlockId::Stone; // outside this chunk: not looked at
        return chunk.getBlock(x & 15, y, z & 15);
    };
    EXPECT_EQ(block(at.x, floor + 1, at.z), BlockId::MobSpawner);
    EXPECT_EQ(block(at.x, floor, at.z), BlockId::Cobblestone);
    // The centre column needs no such allowance, as it lies in the stamped chunk by construction:
    // floor at 0, spawner at 1, ceiling at 5.
    EXPECT_EQ(block(at.x, floor + 5, at.z), BlockId::Cobblestone);
    if (block(at.x + 1, floor + 2, at.z) != BlockId::Stone) {
        EXPECT_EQ(block(at.x + 1, floor + 2, at.z), BlockId::Air);
    }
    const BlockId c1 = block(at.x - 3, floor + 1, at.z - 2);
    const BlockId c2 = block(at.x + 3, floor + 1, at.z + 2);
    // With the centre at local x 1, for example, the first chest falls at -2, in the next chunk,
    // and the lookup reports Stone for it.
    EXPECT_TRUE(c1 == BlockId::Chest || c1 == BlockId::Stone);
    EXPECT_TRUE(c2 == BlockId::Chest || c2 == BlockId::Stone);
}

namespace {

// Cells of one block in a layer of the chunk.
int landmarkCount(const Chunk& chunk, BlockId id, int y)
{
    int n = 0;
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            n += chunk.getBlock(x, y, z) == id;
    return n;
}

} // namespace

TEST(Landmarks, StrongholdPortalHasTwelveFrameBlocksAroundAnOpening)
{
    BlockRegistry::init();
    WorldGen gen(77u, GenMode::Poop);
    glm::ivec3 portal;
    ASSERT_TRUE(Structures::strongholdInfo(gen, 0, 0, portal));
    // The query answers at the height of the frame blocks; y0 is the layer below, which holds the
    // lapis lazuli under the opening.
    const int y0 = portal.y - 1;
    EXPECT_GE(y0, 16);
    // Chunks aligned so the 7 x 7 portal sits whole in one of the four around its centre.
    int frames = 0;
    int openings = 0;
    for (int oz : {-3, 3})
        for (int ox : {-3, 3}) {
            const ChunkPos pos{(portal.x + ox) >> 4, (portal.z + oz) >> 4};
            Chunk chunk(pos);
            Structures::stampStrongholds(gen, StampWriter{chunk, pos.x * 16, pos.z * 16});
            for (int dz = -3; dz <= 3; ++dz)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int x = portal.x + dx;
                    const int z = portal.z + dz;
                    // The scan covers the whole portal for each chunk, so cells belonging to
                    // another chunk are passed over. Masking them with 15 would read an unrelated
                    // column of this one.
                    if ((x >> 4) != pos.x || (z >> 4) != pos.z)
                        continue;
                    frames += chunk.getBlock(x & 15, y0 + 1, z & 15) == BlockId::SecondPortalFrame;
                    // A cell counts as opening when it lies in the middle 3 by 3, is air, and has
                    // lapis lazuli directly below, so a whole portal gives 9.
                    openings += std::abs(dx) <= 1 && std::abs(dz) <= 1 &&
                                chunk.getBlock(x & 15, y0 + 1, z & 15) == BlockId::Air &&
                                chunk.getBlock(x & 15, y0, z & 15) == BlockId::BlockOfLapisLazuli;
                }
        }
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(openings, 9);
}

TEST(Landmarks, JadeCastleGateStandsOnTheKeepFloorUnderItsChandelier)
{
    BlockRegistry::init();
    WorldGen gen(1337u, GenMode::Inferno);
    // jadeCastleInfo returns a position with no found flag, so the cell needs no search. Cell (1,
    // -1) has a negative z index, which also exercises positions below the origin.
    const glm::ivec3 c = Structures::jadeCastleInfo(gen, 1, -1);
    Chunk chunk(ChunkPos{c.x >> 4, c.z >> 4});
    Structures::stampJadeCastles(gen, StampWriter{chunk, (c.x >> 4) * 16, (c.z >> 4) * 16});
    // The gate's height is looked up in the castle's centre column instead of being computed; if
    // several matched, the highest would be kept.
    int gateY = -1;
    for (int y = 43; y <= 60; ++y)
        if (chunk.getBlock(c.x & 15, y, c.z & 15) == BlockId::JadeDimensionalGate)
            gateY = y;
    // This has to stop the test, because -1 would send the next line below the chunk with a y of
    // -2.
    ASSERT_GE(gateY, 43);
    EXPECT_EQ(chunk.getBlock(c.x & 15, gateY - 1, c.z & 15), BlockId::JadeCrystal);
    EXPECT_EQ(chunk.getBlock(c.x & 15, gateY + 7, c.z & 15), BlockId::RoseGoldChandelier);
    EXPECT_EQ(landmarkCount(chunk, BlockId::JadeDimensionalGate, gateY), 1);
}

namespace {

// Chests a family stamps over the chunks covering a square round a point.
template <class Stamp>
int landmarkChestsAround(const glm::ivec3& at, int reach, Stamp&& stamp)
{
    // The bounds are rounded down to chunks, so a point at x = 0 with reach 31 covers chunks -2 to
    // 1. Whole chunks are counted, so a chest from a neighbouring site of the same family in one
    // of them would be included. The reach must cover the structure, or chests in chunks left out
    // would be missed.
    int chests = 0;
    for (int cz = (at.z - reach) >> 4; cz <= (at.z + reach) >> 4; ++cz)
        for (int cx = (at.x - reach) >> 4; cx <= (at.x + reach) >> 4; ++cx) {
            Chunk chunk(ChunkPos{cx, cz});
            stamp(StampWriter{chunk, cx * 16, cz * 16});
            for (int y = 1; y < 256; ++y)
                chests += landmarkCount(chunk, BlockId::Chest, y);
        }
    return chests;
}

} // namespace

TEST(Landmarks, FortressAndFirehouseHoldTheirChests)
{
    BlockRegistry::init();
    WorldGen inferno(1337u, GenMode::Inferno);
    glm::ivec3 fortress;
    ASSERT_TRUE(Structures::nearestZodazedFortress(inferno, 0, 0, fortress));
    EXPECT_EQ(landmarkChestsAround(fortress, 31,
                                   [&](const StampWriter& w) { Structures::stampZodazedFortresses(inferno, w); }),
              3);

    WorldGen jade(1337u, GenMode::Jade);
    glm::ivec3 firehouse;
    ASSERT_TRUE(Structures::nearestFirehouse(jade, 0, 0, firehouse));
    EXPECT_EQ(landmarkChestsAround(firehouse, 8, [&](const StampWriter& w) { Structures::stampFirehouses(jade, w); }), 1);
    // The huts belong to the Revav Ari world alone.
    Chunk chunk(ChunkPos{firehouse.x >> 4, firehouse.z >> 4});
    // The hut stamp is given a Jade world and must leave the chunk alone, which is checked by the
    // absence of jorv blocks twelve layers above the firehouse position.
    Structures::stampRevavAriHuts(jade, StampWriter{chunk, (firehouse.x >> 4) * 16, (firehouse.z >> 4) * 16});
    EXPECT_EQ(landmarkCount(chunk, BlockId::BlockOfJorv, firehouse.y + 12), 0);
}

TEST(Landmarks, JadeCityHasOneToThreeCatCreatorsOnItsOneLevel)
{
    BlockRegistry::init();
    WorldGen jade(1337u, GenMode::Jade);
    glm::ivec3 city;
    ASSERT_TRUE(Structures::nearestJadeCity(jade, 0, 0, city));
    // The query answers one above the street level, so ground is the layer where the asphalt is
    // expected.
    const int ground = city.y - 1;
    int creators = 0;
    int asphalt = 0;
    for (int cz = (city.z - 44) >> 4; cz <= (city.z + 44) >> 4; ++cz)
        for (int cx = (city.x - 44) >> 4; cx <= (city.x + 44) >> 4; ++cx) {
            Chunk chunk(ChunkPos{cx, cz});
            Structures::stampJadeCity(jade, StampWriter{chunk, cx * 16, cz * 16});
            // Layers five apart are searched, from ground + 1 to ground + 36, eight in all. A
            // creator placed at a height between them would not be counted.
            for (int y = ground + 1; y <= ground + 36; y += 5)
                creators += landmarkCount(chunk, BlockId::JadeCityCatCreator, y);
            asphalt += landmarkCount(chunk, BlockId::Asphalt, ground);
        }
    EXPECT_GE(creators, 1);
    EXPECT_LE(creators, 3);
    EXPECT_GT(asphalt, 0); // the streets lie on the centre's level
}

TEST(Landmarks, ScatlingWorldSitesAndThePalaceHoldTheirChests)
{
    BlockRegistry::init();
    WorldGen poop(77u, GenMode::Poop);
    // Each row pairs a kind with the reach to search and the exact number of chests expected. One
    // stamp function serves all five kinds, so the reach is what ties the count to the site.
    const struct {
        ScatlingSiteKind kind;
        int reach;
        int chests;
    } kSites[] = {
        {ScatlingSiteKind::Settlement, 14, 1},     {ScatlingSiteKind::SepticVault, 14, 1},
        {ScatlingSiteKind::PumpStation, 15, 1},    {ScatlingSiteKind::GarbageCompactor, 16, 2},
        {ScatlingSiteKind::DungwormBurrow, 26, 1},
    };
    for (const auto& k : kSites) {
        glm::ivec3 at;
        ASSERT_TRUE(Structures::nearestScatlingSite(poop, k.kind, 0, 0, at)) << static_cast<int>(k.kind);
        EXPECT_EQ(landmarkChestsAround(at, k.reach,
                                       [&](const StampWriter& w) { Structures::stampScatlingSettlements(poop, w); }),
                  k.chests)
            << static_cast<int>(k.kind);
    }
    // The settlement's chest stands where the first hut's furniture would.
    glm::ivec3 s;
    ASSERT_TRUE(Structures::nearestScatlingSettlement(poop, 0, 0, s));
    Chunk chunk(ChunkPos{(s.x - 8) >> 4, (s.z - 7) >> 4});
    Structures::stampScatlingSettlements(poop, StampWriter{chunk, ((s.x - 8) >> 4) * 16, ((s.z - 7) >> 4) * 16});
    // The chunk was chosen from the chest's own column, 8 blocks below the centre in x and 7 in z,
    // since that column may lie in a different chunk from the centre.
    EXPECT_EQ(chunk.getBlock((s.x - 8) & 15, 64, (s.z - 7) & 15), BlockId::Chest);

    glm::ivec3 palace;
    // A palace is optional here: if the query finds none for this seed, the chest count is skipped
    // and the test does not fail.
    if (Structures::nearestCornPalace(poop, 0, 0, palace)) {
        EXPECT_EQ(landmarkChestsAround(palace, 19, [&](const StampWriter& w) { Structures::stampCornPalaces(poop, w); }), 1);
    }
}

namespace {

// The corn bricks of a palace's floor and of its four tower caps, over every
// chunk its walls touch, each chunk stamped on its own.
std::pair<int, int> cornPalaceFloorAndCaps(const WorldGen& gen, int x, int y, int z)
{
    int floor = 0;
    int caps = 0;
    for (int kz = (z - 19) >> 4; kz <= (z + 19) >> 4; ++kz)
        for (int kx = (x - 19) >> 4; kx <= (x + 19) >> 4; ++kx) {
            Chunk chunk(ChunkPos{kx, kz});
            Structures::stampCornPalaces(gen, StampWriter{chunk, kx * 16, kz * 16});
            for (int lz = 0; lz < 16; ++lz)
                for (int lx = 0; lx < 16; ++lx) {
                    // The offset from the palace centre in world blocks decides what a column
                    // counts for, so the sums do not depend on how chunk borders cut the palace.
                    const int dx = kx * 16 + lx - x, dz = kz * 16 + lz - z;
                    floor += std::abs(dx) <= 17 && std::abs(dz) <= 17 &&
                             chunk.getBlock(lx, y, lz) == BlockId::CornBricks;
                    // Caps lie 13 above the floor, where both offsets are at least 15. With walls
                    // reaching 19, that leaves 15 to 19 on each side, a 5 by 5 patch per corner.
                    caps += std::abs(dx) >= 15 && std::abs(dz) >= 15 &&
                            chunk.getBlock(lx, y + 13, lz) == BlockId::CornBricks;
                }
        }
    return {floor, caps};
}

} // namespace

// A palace stands where its land search ends, which may lie outside its own
// cell; every chunk its walls touch must still build its share. Each seed's
// cells hold a palace whose walls cross into the cell before (1337) or after
// (7, 424242) its own, as well as ordinary ones.
TEST(Landmarks, CornPalacesStandWholeWhereverTheirSearchEnds)
{
    BlockRegistry::init();
    constexpr int kCell = Structures::kCornPalaceCell;
    for (uint32_t seed : {1337u, 7u, 424242u}) {
        const WorldGen poop(seed, GenMode::Poop);
        int palaces = 0;
        int crossing = 0;
        for (int cz = -6; cz <= 6; ++cz)
            for (int cx = -6; cx <= 6; ++cx) {
                int x = 0, z = 0, y = 0, turn = 0;
                if (!Structures::cornPalaceInfo(poop, cx, cz, x, z, y, turn))
                    continue;
                ++palaces;
                const int rx = x - cx * kCell, rz = z - cz * kCell;
                // Measured from the cell's low corner, walls reaching 19 blocks leave the cell
                // when the centre is below 19 or above kCell - 20: at 18 the wall stands at -1. A
                // centre outside the cell meets the same condition.
                crossing += std::min(rx, rz) < 19 || std::max(rx, rz) > kCell - 20;
                SCOPED_TRACE(testing::Message() << "seed " << seed << " cell " << cx << " " << cz << " at " << x
                                                << " " << z);
                const auto [floor, caps] = cornPalaceFloorAndCaps(poop, x, y, z);
                // The floor spans -17 to 17 on both axes, which is 35 by 35 = 1225 bricks. A chunk
                // that failed to build its share would lower one of the two totals.
                EXPECT_EQ(floor, 35 * 35);
                EXPECT_EQ(caps, 4 * 25);
            }
        EXPECT_GT(palaces, 20) << seed;
        // This proves that the seed really supplies the border case; with ordinary palaces alone,
        // the brick counts would say nothing about walls in a neighbouring cell.
        EXPECT_GT(crossing, 0) << seed;
    }
}

TEST(Landmarks, DockAndPurifierOfTheScatlingWorld)
{
    BlockRegistry::init();
    std::vector<std::pair<glm::ivec3, BlockId>> puts;
    // The dock is handed to a callback instead of a chunk, so the list keeps every put in call
    // order, and the checks below pin that order as well as the blocks.
    Structures::stampScatlingDock([&](int x, int y, int z, BlockId b) { puts.push_back({{x, y, z}, b}); });
    // A wrong size must end the test before puts[1643], the third from the end, is read.
    ASSERT_EQ(puts.size(), 1646u);
    EXPECT_EQ(puts.front().first, glm::ivec3(-7, 63, -7));
    EXPECT_EQ(puts.front().second, BlockId::CornBricks);
    EXPECT_EQ(puts[1643].first, Structures::scatlingDockTerminal());
    EXPECT_EQ(puts[1643].second, BlockId::SewerPipeTerminal);
    EXPECT_EQ(puts.back().second, BlockId::SewagePipe);

    WorldGen overworld(5u);
    glm::ivec3 untouched{9};
    EXPECT_FALSE(Structures::grandPurifierLocation(overworld, untouched));
    EXPECT_FALSE(Structures::greatClogLocation(overworld, untouched));
    EXPECT_EQ(untouched, glm::ivec3(9));
    for (uint32_t seed : {1u, 77u, 0xFFFFFFFFu}) {
        WorldGen poop(seed, GenMode::Poop);
        glm::ivec3 p, clog, cup;
        ASSERT_TRUE(Structures::grandPurifierLocation(poop, p));
        // Both x and z span 360 values, -1179 to -820 and 820 to 1179, while the height is fixed
        // at 65.
        EXPECT_TRUE(p.x >= -1179 && p.x <= -820 && p.z >= 820 && p.z <= 1179 && p.y == 65);
        ASSERT_TRUE(Structures::greatClogLocation(poop, clog));
        ASSERT_TRUE(Structures::worldCupStadiumLocation(poop, cup));
        // The great clog and the stadium share one location, so code that moves either has to move
        // both.
        EXPECT_EQ(clog, cup);
        EXPECT_TRUE(clog.x >= 760 && clog.x <= 1079 && clog.y >= 39 && clog.y <= 45 && clog.z >= -1079 && clog.z <= -760);
    }
    // The purifier's cells, stamped chunk by chunk.
    WorldGen poop(77u, GenMode::Poop);
    glm::ivec3 p;
    ASSERT_TRUE(Structures::grandPurifierLocation(poop, p));
    int purifier = 0, pipes = 0, bricks = 0, chests = 0;
    for (int cz = (p.z - 20) >> 4; cz <= (p.z + 20) >> 4; ++cz)
        for (int cx = (p.x - 20) >> 4; cx <= (p.x + 20) >> 4; ++cx) {
            Chunk chunk(ChunkPos{cx, cz});
            Structures::emitGrandPurifier(poop, StampWriter{chunk, cx * 16, cz * 16});
            // The position's y is 65, so the layers run from one below it to 18 above.
            for (int y = 64; y <= 83; ++y) {
                purifier += landmarkCount(chunk, BlockId::GrandPurifier, y);
                pipes += landmarkCount(chunk, BlockId::SewagePipe, y);
                bricks += landmarkCount(chunk, BlockId::SepticBrick, y);
                chests += landmarkCount(chunk, BlockId::Chest, y);
            }
        }
    // Totals are read back from the chunks, not from the puts, so a cell written twice counts
    // once, with its last block. Each chunk is visited a single time, which keeps the sums exact.
    EXPECT_EQ(purifier, 309);
    EXPECT_EQ(pipes, 925);
    EXPECT_EQ(bricks, 1257);
    EXPECT_EQ(chests, 2);
}
