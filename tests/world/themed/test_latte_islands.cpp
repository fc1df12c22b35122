// The Latte islands: the map and its names, the fixed places, and chunks that
// agree with the places whatever order they are generated in.

#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootKind.h"
#include "world/structures/Structures.h"
#include "world/themed/LatteIslands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace tevak2;

namespace {

// Checks one seed's Latte layout from two sides: the query functions say where islands, causeways,
// cage, lift and rooms are, and freshly generated chunks are read back to see that the blocks
// agree. A block test takes its position from a query, builds the chunk holding that position and
// compares the block there. Chunks are given nothing but the seed and their own position, so
// queries and generation must work from the same seed to match. The two repair tests strip a
// finished chunk and have stampCauseways lay the deck again.
constexpr uint32_t kLatteTestSeed = 0x1A77E5u;

// Calls latte::generate directly rather than through a WorldGen, and the caller owns the result.
// Each call builds a new chunk, so edits made by one test cannot reach another.
std::unique_ptr<Chunk> latteTestChunk(int cx, int cz)
{
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    latte::generate(*c, kLatteTestSeed);
    return c;
}

BlockId latteTestBlockAt(int x, int y, int z)
{
    // Rounding down, not toward zero, puts negative blocks in the right chunk: x = -1 gives chunk
    // -1 and local cell 15, where plain integer division would give chunk 0 and local cell -1.
    const int cx = static_cast<int>(std::floor(x / 16.0f)), cz = static_cast<int>(std::floor(z / 16.0f));
    auto c = latteTestChunk(cx, cz);
    return c->getBlock(x - cx * 16, y, z - cz * 16);
}

} // namespace

TEST(LatteMap, NamesLabelsAndBounds)
{
    EXPECT_EQ(latte::islandCount(), 19);
    EXPECT_EQ(latte::islandLabelBlock(latte::labelIndex("Tundaetera")), glm::ivec2(4, 4));
    EXPECT_STREQ(latte::islandNameAt(0, 0), "Tundaetera");
    // Indices outside 0 to 18 must still give a name, here one below the range and one above it.
    EXPECT_STREQ(latte::islandName(-5), "Raybor");
    EXPECT_STREQ(latte::islandName(40), "Hamboma");
    // An unknown name yields 0, which is also a valid index, so a caller cannot tell the two apart
    // from the result.
    EXPECT_EQ(latte::labelIndex("Nowhere"), 0);
    const latte::MapBounds b = latte::mapBounds();
    EXPECT_EQ(b.maxX - b.minX, 4000);
    EXPECT_EQ(b.maxZ - b.minZ, 2536);
    // Off the map the name is a null pointer, not an empty string, so callers must test for it
    // before use.
    EXPECT_EQ(latte::islandNameAt(b.minX - 400, 0), nullptr);
    // Each label block must lie on land of the very island it names, which ties the label table to
    // the map lookup and to the generated columns.
    for (int i = 0; i < latte::islandCount(); ++i) {
        const glm::ivec2 l = latte::islandLabelBlock(i);
        EXPECT_STREQ(latte::islandNameAt(l.x, l.y), latte::islandName(i)) << i;
        EXPECT_TRUE(latte::columnAt(kLatteTestSeed, l.x, l.y).land) << latte::islandName(i);
    }
}

TEST(LatteMap, ColumnsOnLandAndFarOutAtSea)
{
    const latte::LatteColumn home = latte::columnAt(kLatteTestSeed, 0, 0);
    EXPECT_TRUE(home.land);
    EXPECT_GE(home.height, 63);
    const latte::MapBounds b = latte::mapBounds();
    // Eight columns beyond the map's high corner, from 600 to 859 blocks past maxX and 900 to 977
    // past maxZ. The sea bed there must lie between y 35 and 37.
    for (int k = 0; k < 8; ++k) {
        const latte::LatteColumn sea = latte::columnAt(kLatteTestSeed, b.maxX + 600 + 37 * k, b.maxZ + 900 + 11 * k);
        EXPECT_FALSE(sea.land);
        EXPECT_EQ(sea.letter, 'W');
        EXPECT_GE(sea.height, 62 - 27);
        EXPECT_LE(sea.height, 62 - 25);
    }
}

TEST(LattePlaces, CausewaysReachTheirIslandsInHalfSteps)
{
    const char* names[2] = {"Torfeen", "Linkon Island"};
    const glm::ivec3 arrival = latte::arrivalPoint(kLatteTestSeed);
    for (int n = 0; n < 2; ++n) {
        EXPECT_STREQ(latte::causeway(kLatteTestSeed, n).name, names[n]);
        const latte::CausewayProfile& p = latte::causewayProfile(kLatteTestSeed, n);
        EXPECT_GT(p.length, 600.0f);
        // Stops the test here on a short profile, since front, back and the pairwise loop below
        // need entries to read.
        ASSERT_GE(p.heights.size(), 2u);
        EXPECT_FLOAT_EQ(p.heights.front(), static_cast<float>(arrival.y + 1));
        const glm::ivec2 t = latte::islandLabelBlock(latte::labelIndex(names[n]));
        // The far end rests on the ground at the island's label, but on no less than 64: ground at
        // 60 still gives a last height of 65.
        const int ground = std::max(latte::columnAt(kLatteTestSeed, t.x, t.y).height, 64);
        EXPECT_FLOAT_EQ(p.heights.back(), static_cast<float>(ground + 1));
        for (size_t i = 1; i < p.heights.size(); ++i)
            ASSERT_LE(std::fabs(p.heights[i] - p.heights[i - 1]), 0.5f) << n << " step " << i;
    }
    // Compares addresses, not contents: index -3 must return the same stored profile as index 0.
    EXPECT_EQ(&latte::causewayProfile(kLatteTestSeed, 0), &latte::causewayProfile(kLatteTestSeed, -3));
}

TEST(LattePlaces, CageLiftAndRoomsKeepTheirDistance)
{
    const glm::ivec3 cage = latte::cageCenter(kLatteTestSeed);
    EXPECT_EQ(latte::cageLockPos(kLatteTestSeed), cage + glm::ivec3(0, 2, 5));
    EXPECT_TRUE(latte::insideCage(kLatteTestSeed, cage.x, cage.y + 1, cage.z));
    EXPECT_FALSE(latte::insideCage(kLatteTestSeed, cage.x + 5, cage.y + 1, cage.z));
    // The cage's own y level does not count as inside, while one block higher does.
    EXPECT_FALSE(latte::insideCage(kLatteTestSeed, cage.x, cage.y, cage.z));
    const glm::ivec3 lift = latte::crucibleLiftPos(kLatteTestSeed);
    int rooms = 0;
    for (int cz = -8; cz <= 8; ++cz)
        for (int cx = -8; cx <= 8; ++cx) {
            latte::Room r;
            if (!latte::roomAt(kLatteTestSeed, cx, cz, r))
                continue;
            ++rooms;
            // A room centre must be more than 39 blocks from the origin, the cage and the lift on
            // at least one axis. Offsets of 40 and 0 pass, 39 and 39 do not.
            for (const glm::ivec3& avoid : {glm::ivec3(0), cage, lift})
                EXPECT_FALSE(std::abs(r.x - avoid.x) <= 39 && std::abs(r.z - avoid.z) <= 39);
            // The chest stands on the floor in the high x, high z corner, one cell in from both
            // walls: half sizes of 6 and 6 put it at offset 5, 5.
            const glm::ivec3 chest(r.x + r.halfX - 1, r.floorY + 1, r.z + r.halfZ - 1);
            EXPECT_TRUE(latte::roomChestAt(kLatteTestSeed, chest));
            EXPECT_FALSE(latte::roomChestAt(kLatteTestSeed, chest + glm::ivec3(0, 1, 0)));
        }
    // Without a room in these 17 x 17 cells the checks in the loop would pass without having run.
    EXPECT_GT(rooms, 0);
}

TEST(LatteGeneration, ArrivalGatewayCageAndChestsStandInTheChunks)
{
    const glm::ivec3 a = latte::arrivalPoint(kLatteTestSeed);
    EXPECT_EQ(latteTestBlockAt(0, a.y, 0), BlockId::LatteWhippedCream);
    EXPECT_EQ(latteTestBlockAt(-1, a.y + 3, -5), BlockId::CirrusPortal);
    EXPECT_EQ(latteTestBlockAt(-2, a.y + 3, -5), BlockId::Lumenite);
    const glm::ivec3 lock = latte::cageLockPos(kLatteTestSeed);
    EXPECT_EQ(latteTestBlockAt(lock.x, lock.y, lock.z), BlockId::VantoshCageLock);
    const glm::ivec3 lift = latte::crucibleLiftPos(kLatteTestSeed);
    EXPECT_EQ(latteTestBlockAt(lift.x, lift.y, lift.z), BlockId::CrucibleLift);

    // The loot lookup takes a generator instead of a seed, so this one must share the chunks' seed
    // for its rooms to match.
    WorldGen gen(kLatteTestSeed, GenMode::Cirrus);
    for (int cz = -8; cz <= 8; ++cz)
        for (int cx = -8; cx <= 8; ++cx) {
            latte::Room r;
            if (!latte::roomAt(kLatteTestSeed, cx, cz, r))
                continue;
            const glm::ivec3 chest(r.x + r.halfX - 1, r.floorY + 1, r.z + r.halfZ - 1);
            EXPECT_EQ(latteTestBlockAt(chest.x, chest.y, chest.z), BlockId::Chest);
            EXPECT_EQ(Structures::lootKindAt(gen, chest), LootKind::LatteRoomChest);
            EXPECT_EQ(Structures::lootKindAt(gen, chest + glm::ivec3(0, 1, 0)), LootKind::None);
            // The first room found is enough. CageLiftAndRoomsKeepTheirDistance scans the same
            // cells with the same seed and requires at least one.
            return;
        }
}

TEST(LatteGeneration, CausewayDeckIsStampedOnceAndRebuiltWhenMissing)
{
    const latte::CausewayProfile& p = latte::causewayProfile(kLatteTestSeed, 0);
    const float t = 200.0f;
    const int x = static_cast<int>(std::floor(p.startX + p.dirX * t));
    const int z = static_cast<int>(std::floor(p.startZ + p.dirZ * t));
    const int cx = static_cast<int>(std::floor(x / 16.0f)), cz = static_cast<int>(std::floor(z / 16.0f));
    auto c = latteTestChunk(cx, cz);
    // The deck block lies under the rounded-down surface: a surface of 70.5 gives n = 70 and
    // planks at y 69.
    const int n = static_cast<int>(std::floor(latte::causewaySurface(kLatteTestSeed, 0, t)));
    EXPECT_EQ(c->getBlock(x - cx * 16, n - 1, z - cz * 16), BlockId::Planks);
    // Generation has already laid the deck, so a second stamp has nothing to change and reports
    // false.
    EXPECT_FALSE(latte::stampCauseways(*c, kLatteTestSeed, false));
    for (int lz = 0; lz < 16; ++lz)
        for (int lx = 0; lx < 16; ++lx)
            for (int y = 42; y <= 105; ++y) {
                const BlockId b = c->getBlock(lx, y, lz);
                if (b == BlockId::Planks || b == BlockId::Fence || b == BlockId::PlanksSlab)
                    c->setBlock(lx, y, lz, BlockId::Water);
            }
    EXPECT_TRUE(latte::stampCauseways(*c, kLatteTestSeed, true));
    EXPECT_EQ(c->getBlock(x - cx * 16, n - 1, z - cz * 16), BlockId::Planks);
    // A repaired deck counts as present, so repeating the repair must report no change.
    EXPECT_FALSE(latte::stampCauseways(*c, kLatteTestSeed, true));
}

// A plank just beside the band (a player's, say) is no causeway: the lost deck
// is still laid around it.
TEST(LatteGeneration, CausewayRepairIgnoresAPlankBesideTheBand)
{
    const latte::CausewayProfile& band = latte::causewayProfile(kLatteTestSeed, 0);
    const float t = 200.0f;
    const int x = static_cast<int>(std::floor(band.startX + band.dirX * t));
    const int z = static_cast<int>(std::floor(band.startZ + band.dirZ * t));
    const int cx = static_cast<int>(std::floor(x / 16.0f)), cz = static_cast<int>(std::floor(z / 16.0f));
    auto c = latteTestChunk(cx, cz);
    const int deck = static_cast<int>(std::floor(latte::causewaySurface(kLatteTestSeed, 0, t))) - 1;
    ASSERT_EQ(c->getBlock(x - cx * 16, deck, z - cz * 16), BlockId::Planks);
    for (int y = 1; y <= 255; ++y)
        for (int lz = 0; lz < 16; ++lz)
            for (int lx = 0; lx < 16; ++lx) {
                const BlockId b = c->getBlock(lx, y, lz);
                // Logs whose state has bit 0x80 set are left standing; those with it clear go with
                // the deck.
                const bool support = b == BlockId::BiscottiLog && (c->getBlockState(lx, y, lz) & 0x80u) == 0;
                if (b == BlockId::Planks || b == BlockId::Fence || b == BlockId::PlanksSlab ||
                    b == BlockId::FluorescentLight || support)
                    c->setBlock(lx, y, lz, y < 63 ? BlockId::Water : BlockId::Air);
            }
    bool placed = false;
    for (int lz = 0; lz < 16 && !placed; ++lz)
        for (int lx = 0; lx < 16 && !placed; ++lx) {
            const float px = static_cast<float>(cx * 16 + lx) + 0.5f, pz = static_cast<float>(cz * 16 + lz) + 0.5f;
            const float along = (px - band.startX) * band.dirX + (pz - band.startZ) * band.dirZ;
            // With a direction of length one, this cross product is the distance from the centre
            // line, and the dot product above is the distance along it. From start 0, 0 with
            // direction 0.6, 0.8, the centre 10.5, 8.5 gives along 13.1 and aside 3.3, which the
            // test below accepts.
            const float aside = std::abs(band.dirX * (pz - band.startZ) - band.dirZ * (px - band.startX));
            if (along > 0.0f && along < band.length && aside >= 2.7f && aside < 3.5f) {
                // The height steps to 101 when the deck itself is at 100, so the stray plank never
                // shares the deck's level.
                c->setBlock(lx, deck == 100 ? 101 : 100, lz, BlockId::Planks);
                placed = true;
            }
        }
    ASSERT_TRUE(placed);
    EXPECT_TRUE(latte::stampCauseways(*c, kLatteTestSeed, true));
    EXPECT_EQ(c->getBlock(x - cx * 16, deck, z - cz * 16), BlockId::Planks);
}
