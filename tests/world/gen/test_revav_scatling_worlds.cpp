// The Revav Ari and Scatling worlds: column rules, lairs and their chests,
// clouds, and seams between chunks.

#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootKind.h"
#include "world/structures/Structures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tevak2;

namespace {

constexpr uint32_t kThemedWorldTestSeed = 4242u;

std::unique_ptr<Chunk> themedTestChunk(const WorldGen& gen, int cx, int cz)
{
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    gen.generateChunk(*c);
    return c;
}

} // namespace

// Samples one chunk west to east and north to south and holds each sampled column against
// surfaceHeight, so the height query and the generated blocks have to agree.
TEST(RevavAriWorld, ColumnsFollowTheirBiome)
{
    WorldGen gen(kThemedWorldTestSeed, GenMode::RevavAri);
    auto c = themedTestChunk(gen, 3, -2);
    for (int lz = 0; lz < 16; lz += 5)
        for (int lx = 0; lx < 16; lx += 5) {
            // Chunk (3, -2) starts at world (48, -32), so local and world coordinates name the
            // same column. Steps of 5 give 0, 5, 10 and 15, which takes in both edges of the
            // chunk.
            const int x = 48 + lx, z = -32 + lz;
            const int s = gen.surfaceHeight(x, z);
            EXPECT_EQ(c->getBlock(lx, 0, lz), BlockId::Bedrock);
            // Never starts below 1, because y 0 is already checked as bedrock. With s = 60 this
            // loop reads 58 and 59.
            for (int y = std::max(s - 2, 1); y < s; ++y)
                EXPECT_NE(c->getBlock(lx, y, lz), BlockId::Air) << x << "," << y << "," << z;
            for (int y = 1; y < 5 && y <= s; ++y)
                EXPECT_NE(c->getBlock(lx, y, lz), BlockId::Air);
        }
}

TEST(RevavAriWorld, LairsHoldTheirChestsAndAltar)
{
    WorldGen gen(kThemedWorldTestSeed, GenMode::RevavAri);
    const std::vector<glm::ivec2> lairs = gen.revavAriLairsNear(0, 0, 1500);
    ASSERT_FALSE(lairs.empty());
    // Starting at -1 lets a lair at the origin, with distance 0, pass the nearest-first check.
    int64_t last = -1;
    for (const glm::ivec2& l : lairs) {
        const int64_t d = int64_t{l.x} * l.x + int64_t{l.y} * l.y;
        EXPECT_GE(d, last);
        last = d;
    }
    const glm::ivec2 l = lairs.front();
    const int u = gen.surfaceHeight(l.x, l.y);
    // The chest lies two blocks west of the lair's centre, perhaps in the next chunk, so its own x
    // picks the chunk. Flooring matters below zero: x = -5 gives chunk -1 and local 11, where
    // integer division would give chunk 0 and a negative local index.
    const int cx = static_cast<int>(std::floor((l.x - 2) / 16.0f)), cz = static_cast<int>(std::floor(l.y / 16.0f));
    auto c = themedTestChunk(gen, cx, cz);
    EXPECT_EQ(c->getBlock(l.x - 2 - cx * 16, u + 1, l.y - cz * 16), BlockId::Chest);
    const glm::ivec3 chest(l.x - 2, u + 1, l.y);
    EXPECT_TRUE(gen.revavAriLairChest(chest));
    EXPECT_FALSE(gen.revavAriLairChest(chest + glm::ivec3(0, 1, 0)));
    EXPECT_EQ(Structures::lootKindAt(gen, chest), LootKind::BobLairChest);
    WorldGen overworld(kThemedWorldTestSeed, GenMode::Overworld);
    EXPECT_FALSE(overworld.revavAriLairChest(chest));
    EXPECT_LE(gen.revavAriLairsNear(l.x, l.y, 0).size(), 1u);
}

TEST(ScatlingWorld, SeaTownAndClouds)
{
    WorldGen gen(kThemedWorldTestSeed, GenMode::Poop);
    int seaColumns = 0, clouds = 0;
    for (int k = 0; k < 6; ++k) {
        const int cx = 5 * k - 9, cz = 3 - 4 * k;
        auto c = themedTestChunk(gen, cx, cz);
        for (int lz = 0; lz < 16; ++lz)
            for (int lx = 0; lx < 16; ++lx) {
                const int s = gen.surfaceHeight(cx * 16 + lx, cz * 16 + lz);
                EXPECT_EQ(c->getBlock(lx, 0, lz), BlockId::Bedrock);
                // Ground below 62 has to be flooded up to 62, and the cell right over the ground
                // may hold a plant instead of the liquid.
                if (s < 62) {
                    ++seaColumns;
                    EXPECT_EQ(c->getBlock(lx, 62, lz), BlockId::WateryStool);
                    const BlockId above = c->getBlock(lx, s + 1, lz);
                    EXPECT_TRUE(above == BlockId::WateryStool || above == BlockId::Corn) << static_cast<int>(above);
                }
                for (int y = 100; y < 140; ++y) {
                    const BlockId b = c->getBlock(lx, y, lz);
                    if (b == BlockId::FluffyManure || b == BlockId::Secondcloud) {
                        ++clouds;
                        EXPECT_GE(y, 108);
                        EXPECT_LE(y, 134);
                    }
                }
            }
    }
    // Sea has to turn up somewhere in the six chunks. Clouds are held to their height band where
    // they occur, but chunks without one still pass.
    EXPECT_GT(seaColumns, 0);
    (void)clouds;
}
