/*
 * Pins down the content of The Second for one fixed seed, from its catalogue and zones to landmark
 * chests, hazards and surface dressing. Lookups that take only a seed and a position are compared
 * with each other and, for landmarks, with the blocks of freshly generated chunks, so placement
 * and generation have to agree. The helpers build a chunk on demand and scan the cell grid for a
 * landmark of a given kind. Tests that build chunks initialise the block registry first.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootKind.h"
#include "world/themed/SecondContent.h"
#include "world/themed/SecondPlacement.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

using namespace tevak2;

namespace {

// The searches below scan limited squares of cells, so a new seed must still place each wanted
// kind and zone inside them.
constexpr uint32_t kSecondTestSeed = 424242u;

std::unique_ptr<Chunk> secondChunk(const WorldGen& gen, int cx, int cz)
{
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    gen.generateChunk(*c);
    return c;
}

// Generates a whole chunk for each block read, which suits a few probes but not a sweep.
BlockId secondBlockAt(const WorldGen& gen, int x, int y, int z)
{
    // The shift and mask keep negative coordinates right: x = -1 gives chunk -1 and local 15,
    // where division would give chunk 0.
    return secondChunk(gen, x >> 4, z >> 4)->getBlock(x & 15, y, z & 15);
}

// The first landmark cell of a kind in a square of cells around the origin.
bool findLandmark(int kind, SecondPlacement::LandmarkSite& out)
{
    // Goes row by row from the lowest cz, so the result is the first match in scan order, not the
    // one nearest the origin. Without a match, out is left untouched.
    for (int cz = -12; cz <= 12; ++cz)
        for (int cx = -12; cx <= 12; ++cx) {
            const auto l = SecondPlacement::landmarkSite(kSecondTestSeed, cx, cz);
            if (l.kind == kind) {
                out = l;
                return true;
            }
        }
    return false;
}

} // namespace

TEST(SecondContent, CatalogueHoldsOneHundredNamedThingsByCategory)
{
    // Fatal on a mismatch, because the loop below indexes the catalogue up to 99.
    ASSERT_EQ(SecondContent::thingCount(), 100);
    int counts[7] = {};
    for (int i = 0; i < 100; ++i) {
        const auto& t = SecondContent::things()[i];
        ASSERT_NE(t.name, nullptr);
        EXPECT_NE(t.name[0], '\0') << i;
        ++counts[static_cast<int>(t.category)];
    }
    const int expected[7] = {15, 25, 20, 12, 12, 8, 8};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(counts[c], expected[c]) << c;
    // Fixed indices catch a reordering that leaves the category counts unchanged.
    EXPECT_STREQ(SecondContent::things()[59].name, "Grand Second Vault");
    EXPECT_STREQ(SecondContent::things()[84].name, "void wind shove");

    // Zone 200 lies past the fifteen zones and must read as the last one's name.
    struct Case {
        int zone;
        const char* name;
    } names[] = {{0, "Null Bloom Fields"}, {13, "Silent Water Oases"}, {14, "Lava Tear Pits"}, {200, "Lava Tear Pits"}};
    for (const Case& c : names)
        EXPECT_STREQ(SecondContent::zoneName(static_cast<SecondContent::Zone>(c.zone)), c.name) << c.zone;
}

TEST(SecondContent, ZonesFillWholeCellsAndAllOccurNearTheOrigin)
{
    // Zone cells are 192 blocks wide and must round down: x = -1 and x = -192 share cell -1, while
    // truncating division would put -1 in cell 0.
    EXPECT_EQ(SecondContent::zoneAt(kSecondTestSeed, -1, 5), SecondContent::zoneAt(kSecondTestSeed, -192, 191));
    EXPECT_EQ(SecondContent::zoneAt(kSecondTestSeed, 0, 0), SecondContent::zoneAt(kSecondTestSeed, 191, 191));
    bool seen[15] = {};
    // One sample at the corner of each of 25 by 25 zone cells.
    for (int j = -12; j <= 12; ++j)
        for (int k = -12; k <= 12; ++k)
            seen[SecondContent::zoneAt(kSecondTestSeed, 192 * k, 192 * j)] = true;
    for (int z = 0; z < 15; ++z)
        EXPECT_TRUE(seen[z]) << z;
}

TEST(SecondContent, ChunksComeOutTheSameInAnyOrderAndAcrossBorders)
{
    BlockRegistry::init();
    const WorldGen a(kSecondTestSeed, GenMode::Second);
    const WorldGen b(kSecondTestSeed, GenMode::Second);
    // Four chunks meeting at a corner, so anything that spans a border is built from both sides.
    const ChunkPos cells[] = {{-3, 4}, {-2, 4}, {-3, 5}, {-2, 5}};
    // backward is sized up front because it is filled from the last index down.
    std::vector<std::unique_ptr<Chunk>> forward, backward(4);
    for (const ChunkPos& p : cells)
        forward.push_back(secondChunk(a, p.x, p.z));
    for (int i = 3; i >= 0; --i)
        backward[i] = secondChunk(b, cells[i].x, cells[i].z);
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < 256; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    ASSERT_EQ(forward[i]->getBlock(x, y, z), backward[i]->getBlock(x, y, z));
}

TEST(SecondContent, LandmarkChestsAreWhereTheLootLookupLooks)
{
    BlockRegistry::init();
    const WorldGen gen(kSecondTestSeed, GenMode::Second);
    struct Case {
        int kind;
        LootKind loot;
    } cases[] = {{12, LootKind::SecondReliquaryChest},
                 {14, LootKind::SecondReliquaryChest},
                 {1, LootKind::SecondCacheChest},
                 {19, LootKind::SecondVaultChest},
                 {7, LootKind::SecondCacheChest}};
    for (const Case& c : cases) {
        SecondPlacement::LandmarkSite l{};
        ASSERT_TRUE(findLandmark(c.kind, l)) << c.kind;
        const auto chests = SecondPlacement::landmarkChests(c.kind);
        for (int i = 0; i < chests.count; ++i) {
            // Chest offsets are relative to the site, with its level as the base height.
            const glm::ivec3 at{l.x + chests.offsets[i][0], l.level + chests.offsets[i][1], l.z + chests.offsets[i][2]};
            EXPECT_EQ(secondBlockAt(gen, at.x, at.y, at.z), BlockId::Chest) << c.kind;
            // This lookup sees no chunk, so it must work out the same cell from the seed that
            // generation filled.
            EXPECT_EQ(SecondContent::lootKindAt(kSecondTestSeed, at), c.loot) << c.kind;
            // Cells beside and above the chest must give nothing, so the lookup has to match the
            // exact cell.
            for (const glm::ivec3 d : {glm::ivec3{1, 0, 0}, glm::ivec3{0, 1, 0}, glm::ivec3{0, 0, -1}})
                EXPECT_EQ(SecondContent::lootKindAt(kSecondTestSeed, at + d), LootKind::None) << c.kind;
        }
    }
    // The reliquary's chest stands on its centre gold block.
    SecondPlacement::LandmarkSite reliquary{};
    ASSERT_TRUE(findLandmark(12, reliquary));
    EXPECT_EQ(secondBlockAt(gen, reliquary.x, reliquary.level + 1, reliquary.z), BlockId::BlockOfGold);
}

TEST(SecondContent, VaultSearchFindsTheVaultAndItsChest)
{
    glm::ivec3 loc{0};
    int kind = -1;
    ASSERT_TRUE(SecondContent::nearestLandmark(kSecondTestSeed, 0, 0, "second_vault", loc, &kind));
    EXPECT_EQ(kind, 19);
    bool vaultChest = false;
    // The reported place need not be the chest itself, so a box around it is searched, 11 by 11
    // blocks and 15 layers high.
    for (int y = loc.y - 4; y <= loc.y + 10 && !vaultChest; ++y)
        for (int dz = -5; dz <= 5; ++dz)
            for (int dx = -5; dx <= 5; ++dx)
                vaultChest = vaultChest || SecondContent::lootKindAt(kSecondTestSeed, {loc.x + dx, y, loc.z + dz}) ==
                                         LootKind::SecondVaultChest;
    EXPECT_TRUE(vaultChest);

    // A capitalised name is not a landmark name: it widens the search to every kind.
    glm::ivec3 any{0}, capital{1};
    int anyKind = -1, capitalKind = -2;
    ASSERT_TRUE(SecondContent::nearestLandmark(kSecondTestSeed, 300, -500, "", any, &anyKind));
    ASSERT_TRUE(SecondContent::nearestLandmark(kSecondTestSeed, 300, -500, "Vault", capital, &capitalKind));
    EXPECT_EQ(any, capital);
    EXPECT_EQ(anyKind, capitalKind);

}

TEST(SecondContent, HazardsFollowZonesAndFeatures)
{
    bool zone13 = false;
    uint8_t all = 0;
    for (int i = -16; i <= 16; ++i)
        for (int j = -16; j <= 16; ++j) {
            // One point in each zone cell, 8.5 blocks in from its low corner.
            const glm::vec3 p{192.0f * j + 8.5f, 70.0f, 192.0f * i + 8.5f};
            const auto h = SecondContent::hazardAt(kSecondTestSeed, p);
            all |= h.flags;
            EXPECT_EQ(SecondContent::shelterAt(kSecondTestSeed, p), (h.flags & 32) != 0);
            // The cast truncates toward zero, but the point stays in its cell: -183.5 becomes
            // -183, still within -192 to -1.
            if (SecondContent::zoneAt(kSecondTestSeed, static_cast<int>(p.x), static_cast<int>(p.z)) ==
                SecondContent::SilentWaterOases) {
                zone13 = true;
                EXPECT_NE(h.flags & 128, 0);
            }
        }
    EXPECT_TRUE(zone13);
    // Bits 2 and 64 are left to the feature checks below, and 32 is compared with shelterAt above.
    for (uint8_t bit : {1, 4, 8, 16, 128})
        EXPECT_NE(all & bit, 0) << int(bit);

    // Feature hazards: a sinkhole pulls toward its centre, a bridge marks its strip.
    bool sinkhole = false, bridge = false;
    for (int cz = -10; cz <= 10; ++cz)
        for (int cx = -10; cx <= 10; ++cx) {
            const auto f = SecondPlacement::featureSite(kSecondTestSeed, cx, cz);
            if (f.kind == 11 && !sinkhole) {
                // Three blocks east of the centre; the pull centre keeps the height of the queried
                // point, here 40.
                const auto h = SecondContent::hazardAt(kSecondTestSeed, {f.x + 3.5f, 40.0f, f.z + 0.5f});
                ASSERT_NE(h.flags & 2, 0);
                EXPECT_EQ(h.pullCenter, glm::vec3(f.x + 0.5f, 40.0f, f.z + 0.5f));
                sinkhole = true;
            }
            if (f.kind == 12 && !bridge) {
                // The strip must reach at least 11 blocks each way along z, and the flag must be
                // set even at height 0.
                EXPECT_TRUE(SecondContent::bridgeAt(kSecondTestSeed, f.x + 1, f.z + 11));
                EXPECT_TRUE(SecondContent::bridgeAt(kSecondTestSeed, f.x - 1, f.z - 11));
                EXPECT_NE(SecondContent::hazardAt(kSecondTestSeed, {f.x + 0.5f, 0.0f, f.z + 0.5f}).flags & 64, 0);
                bridge = true;
            }
        }
    EXPECT_TRUE(sinkhole);
    EXPECT_TRUE(bridge);
}

TEST(SecondContent, SurfaceDressingActsOnTheTopBelow120)
{
    BlockRegistry::init();
    // A chunk wholly inside an obsidian needle zone, its ground at 100 and a
    // ceiling layer at 130 that the dressing must not look at.
    ChunkPos pos{0, 0};
    bool found = false;
    // Twelve chunks are 192 blocks, one zone cell, so each candidate starts at a cell's low corner
    // and its 16 blocks cannot cross into another zone.
    for (int cz = -60; cz <= 60 && !found; cz += 12)
        for (int cx = -60; cx <= 60 && !found; cx += 12)
            if (SecondContent::zoneAt(kSecondTestSeed, cx * 16, cz * 16) == SecondContent::ObsidianNeedleFields) {
                pos = {cx, cz};
                found = true;
            }
    ASSERT_TRUE(found);
    Chunk c(pos);
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z) {
            c.setBlock(x, 100, z, BlockId::SecondStone);
            c.setBlock(x, 130, z, BlockId::Glass);
        }
    // Called directly on the bare chunk, so the two layers set above are the only ground it finds.
    SecondContent::generateChunk(c, kSecondTestSeed);
    int dressed = 0;
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z) {
            EXPECT_EQ(c.getBlock(x, 130, z), BlockId::Glass);
            EXPECT_EQ(c.getBlock(x, 131, z), BlockId::Air);
            int h = 0;
            // Measures the needle standing on the ground; the glass at 130 ends the count at the
            // latest.
            while (c.getBlock(x, 101 + h, z) == BlockId::Obsidian)
                ++h;
            if (h == 0)
                continue;
            ++dressed;
            EXPECT_GE(h, 2);
            EXPECT_LE(h, 7);
        }
    // 18 columns in 100 are dressed.
    EXPECT_GT(dressed, 20);
    // Of 256 columns about 46 are expected, and the wide bounds leave room for the seed's scatter.
    EXPECT_LT(dressed, 80);
}

