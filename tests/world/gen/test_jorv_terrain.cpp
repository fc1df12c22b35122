/*
 * Checks the ground a pocket generator makes from an installed genome, both through column queries
 * and in the blocks of generated chunks. Most tests roll a genome from an address, install it with
 * setJorvGenome and then compare columns, arrival height, distant views or chunk cells with each
 * other. Column queries take a flag: with true the arrival pad around the origin is applied, with
 * false the natural ground is returned. Tests of the plain shape therefore pass false, while those
 * that compare with generated blocks pass true.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/JorvGen.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

#include "../../support/ChunkImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

using namespace tevak2;

namespace {

// A pocket generator with a rolled genome installed, as a pocket dimension makes it.
std::unique_ptr<WorldGen> rolledPocket(uint32_t address)
{
    // The same address seeds both the generator and the roll, so one number is enough to build the
    // same pocket again.
    auto gen = std::make_unique<WorldGen>(address, GenMode::JorvPocket);
    gen->setJorvGenome(jorvGenomeRoll(address, JorvBias{}));
    return gen;
}

testsupport::ChunkImage pocketChunk(const WorldGen& gen, ChunkPos pos)
{
    Chunk c(pos);
    gen.generateChunk(c);
    return testsupport::captureCells(c);
}

} // namespace

TEST(JorvTerrain, ChunksDoNotDependOnOrderOrGenerator)
{
    BlockRegistry::init();
    for (uint32_t address : {0x1u, 0xDEADBEEFu, 0x5151A7A7u, 0x0BADF00Du}) {
        // The first generator makes the two chunks in one order and a second, new one in reverse.
        // State carried from chunk to chunk, or kept in one generator, would make the images
        // differ.
        const auto first = rolledPocket(address);
        const testsupport::ChunkImage a = pocketChunk(*first, {3, -2});
        const testsupport::ChunkImage b = pocketChunk(*first, {-1, 4});
        const auto second = rolledPocket(address);
        EXPECT_TRUE(pocketChunk(*second, {-1, 4}) == b) << std::hex << address;
        EXPECT_TRUE(pocketChunk(*second, {3, -2}) == a) << std::hex << address;
    }
}

// Away from the pad a plain column's ground is its terrain's shape sample after
// the folded, inverted and terraced post-processing, scaled by the amplitude
// and the vertical scale about the base height.
TEST(JorvTerrain, GroundFollowsTheShapeSample)
{
    BlockRegistry::init();
    // The list includes folded together with inverted because folding takes precedence there and
    // the inversion has no effect.
    const uint32_t post[] = {0u, jorvfx::kInverted, jorvfx::kFolded | jorvfx::kInverted, jorvfx::kTerraced,
                             jorvfx::kFolded | jorvfx::kTerraced};
    int checked = 0;
    for (uint32_t address : {0x1u, 0xDEADBEEFu, 0x5151A7A7u, 0x0BADF00Du, 0x00C0FFEEu}) {
        WorldGen gen(address, GenMode::JorvPocket);
        for (const uint32_t transforms : post) {
            SCOPED_TRACE(testing::Message() << std::hex << address << " transforms " << transforms);
            JorvGenome g = jorvGenomeRoll(address, JorvBias{});
            // With the blend off, terrainA alone shapes the ground, so one shape sample is enough
            // to predict the height.
            g.blend = 0;
            g.transforms = transforms;
            gen.setJorvGenome(g);
            const float amp = g.amplitude * g.verticalScale;
            for (int i = 0; i < 12; ++i) {
                // Columns start at x = 300 and move outwards, far beyond the pad and its ring.
                const int x = 300 + 97 * i;
                const int z = -700 + 61 * i;
                JorvColumnShape shape;
                float r = gen.jorvShapeAt(g.terrainA, static_cast<float>(x), static_cast<float>(z), 0, 0, shape);
                // Columns without solid ground, or within a sponge band, do not follow the plain
                // height formula and are left out. The count at the end makes sure enough remain.
                if (!shape.solid || shape.spongeBand)
                    continue;
                // For a sample of -0.3, folding gives 2 * 0.3 - 1 = -0.4, while inverting gives
                // 0.3.
                if (transforms & jorvfx::kFolded)
                    r = 2.0f * std::fabs(r) - 1.0f;
                else if (transforms & jorvfx::kInverted)
                    r = -r;
                // Terracing comes last and rounds down, also below zero: with 4 steps 0.6 becomes
                // 0.5 and -0.1 becomes -0.25. Doing it before the fold would give other levels.
                if (transforms & jorvfx::kTerraced)
                    r = std::floor(r * static_cast<float>(g.terraceSteps)) / static_cast<float>(g.terraceSteps);
                // With a base of 100 and an amplitude of 40, a sample of 0.5 gives 120. The clamp
                // keeps results within 3 to 244.
                const int want = std::clamp(g.baseHeight + static_cast<int>(std::lround(r * amp)), 3, 244);
                EXPECT_EQ(gen.jorvColumnAt(x, z, false).top, want) << "column " << x << "," << z;
                ++checked;
            }
        }
    }
    // At most 5 * 5 * 12 = 300 columns can be compared, and more than 100 must be, so skipped
    // columns cannot empty the test.
    EXPECT_GT(checked, 100);
}

// The pad is solid paleslate at the arrival height with room to stand, and the
// ring around it never steps more than a few blocks.
TEST(JorvTerrain, ArrivalPadIsSafeInEveryGenome)
{
    BlockRegistry::init();
    for (uint32_t n = 1; n <= 40; ++n) {
        const uint32_t address = n * 0x9E3779B1u;
        const auto gen = rolledPocket(address);
        const int ay = gen->jorvArrivalY();
        ASSERT_GE(ay, 40);
        ASSERT_LE(ay, 200);
        EXPECT_EQ(gen->jorvGenome()->arrivalY, ay);
        Chunk pad({0, 0});
        gen->generateChunk(pad);
        // Crowns of trees anchored 18 blocks out may overhang the pad's rim, never its middle.
        for (int z = 0; z <= 10; ++z)
            for (int x = 0; x <= 10; ++x)
                ASSERT_EQ(pad.getBlock(x, ay, z), BlockId::Paleslate) << std::hex << address << " " << x << "," << z;
        for (int y = ay + 1; y <= ay + 3; ++y)
            EXPECT_EQ(pad.getBlock(0, y, 0), BlockId::Air) << gen->jorvGenome()->describe();
        for (int x = -25; x <= 25; ++x)
            for (int z : {-25, 0, 17, 25}) {
                const JorvColumn c = gen->jorvColumnAt(x, z, true);
                // The sampled square reaches past the ring. At (25, 0) the distance is 25 and
                // ground is required; at (25, 25) it is about 35 and a gap is allowed.
                if (std::sqrt(static_cast<float>(x * x + z * z)) < 26.0f) {
                    EXPECT_GE(c.top, 0) << "ground within the ring";
                }
                // The pad is a square of 21 by 21 columns about the origin, corners included, not
                // a disc.
                EXPECT_EQ(c.arrivalPad, std::abs(x) <= 10 && std::abs(z) <= 10);
                EXPECT_FALSE(gen->jorvColumnAt(x, z, false).arrivalPad);
            }
        int worst = 0;
        // Walks outwards along x from the pad's edge at 10 and keeps the largest step between
        // neighbours. Pairs in which either column has no ground are passed over.
        for (int x = 11; x <= 25; ++x) {
            const int a = gen->terrainHeightAt(x - 1, 0);
            const int b = gen->terrainHeightAt(x, 0);
            if (a >= 1 && b >= 1)
                worst = std::max(worst, std::abs(b - a));
        }
        EXPECT_LE(worst, 8) << gen->jorvGenome()->describe();
    }
}

TEST(JorvTerrain, ColumnsStayInTheirBounds)
{
    BlockRegistry::init();
    for (uint32_t n = 1; n <= 30; ++n) {
        const auto gen = rolledPocket(n * 7919u);
        for (int i = 0; i < 200; ++i) {
            // The remainder spreads the columns over -750 to 749 on both axes, so some of them may
            // fall on the pad, which the flag includes here.
            const int x = (i * 97) % 1500 - 750;
            const int z = (i * 61) % 1500 - 750;
            const JorvColumn c = gen->jorvColumnAt(x, z, true);
            // A negative top means the column has no ground, so the height range applies only from
            // 0 up.
            if (c.top >= 0) {
                EXPECT_GE(c.top, 3);
                EXPECT_LE(c.top, 244);
            }
            EXPECT_GE(c.bottom, 0);
            if (c.top >= 0) {
                EXPECT_LE(c.bottom, c.top);
            }
            // The natural top ignores the pad and uses the island where there is no ground: no
            // ground and an island at 140 gives 140, and neither gives -1.
            EXPECT_EQ(gen->jorvNaturalTop(x, z),
                      gen->jorvColumnAt(x, z, false).top >= 0 ? gen->jorvColumnAt(x, z, false).top
                                                             : std::max(gen->jorvColumnAt(x, z, false).islandTop, -1));
        }
    }
}

TEST(JorvTerrain, SetGenomeKeepsLegacyArrival)
{
    WorldGen gen(7u, GenMode::JorvPocket);
    // A new pocket generator already holds a legacy genome before one is installed, and both that
    // one and the installed one arrive at 112.
    EXPECT_TRUE(gen.jorvGenome()->legacy());
    EXPECT_EQ(gen.jorvArrivalY(), 112);
    gen.setJorvGenome(jorvGenomeLegacy(99u));
    EXPECT_EQ(gen.jorvArrivalY(), 112);
}

// From afar a rolled pocket shows its own ground: the pad at the arrival
// height, and elsewhere the ground, the island or the sea that generation writes.
TEST(JorvTerrain, DistantColumnsShowThePocketsOwnGround)
{
    BlockRegistry::init();
    for (uint32_t address : {0x5151A7A7u, 0xDEADBEEFu}) {
        const auto gen = rolledPocket(address);
        const JorvGenome& g = *gen->jorvGenome();
        const WorldGen::DistantColumn pad = gen->distantColumnAt(3, -4);
        EXPECT_EQ(pad.top, g.arrivalY);
        EXPECT_EQ(pad.surface, static_cast<uint16_t>(BlockId::Paleslate));
        Chunk c({7, 5});
        gen->generateChunk(c);
        for (int lx : {0, 9}) {
            // Chunk (7, 5) starts at block (112, 80), well outside the pad. The local z of 3 here
            // must match the one used to read the block below.
            const int x = 7 * 16 + lx, z = 5 * 16 + 3;
            const JorvColumn col = gen->jorvColumnAt(x, z, true);
            // Chasms, sponge bands, islands and ceilings are skipped, which leaves simple columns
            // where the distant surface can be compared with a single cell.
            if (col.top < 0 || col.chasm || col.spongeBand || col.islandTop >= 0 || col.ceilingTop >= 0)
                continue;
            const WorldGen::DistantColumn far = gen->distantColumnAt(x, z);
            EXPECT_EQ(static_cast<BlockId>(far.surface), c.getBlock(lx, far.top, 3)) << g.describe();
        }
    }
}

// Palms on level ground at 244 grow trunks of 7 to 10 logs, so the tallest end
// at 254 without being cut; each of those keeps its crown leaf at 255, the top
// cell of the world, like every other crown may.
TEST(JorvTerrain, APalmTrunkEndingAt254KeepsItsCrownAt255)
{
    BlockRegistry::init();
    JorvGenome g;
    g.address = 0x7A1Au;
    g.terrainA = g.terrainB = static_cast<uint8_t>(JorvTerrain::Hills);
    // Zero amplitude cancels the shape sample, so each column lies at the base height of 244, the
    // highest ground the clamp allows.
    g.amplitude = 0.0f;
    g.baseHeight = 244;
    g.caveStyle = 0;
    g.treeA = g.treeB = static_cast<uint8_t>(JorvTree::Palm);
    g.treeDensity = 1.0f;
    g.treeScale = 1.0f;
    g.plant = BlockId::Air;
    WorldGen gen(g.address, GenMode::JorvPocket);
    gen.setJorvGenome(g);
    int tallest = 0;
    int shorter = 0;
    // Chunks 3 to 8 begin at block 48 on both axes, which keeps the pad from lowering any of the
    // level ground.
    for (int cz = 3; cz < 9; ++cz)
        for (int cx = 3; cx < 9; ++cx) {
            Chunk c({cx, cz});
            gen.generateChunk(c);
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    const JorvColumn col = gen.jorvColumnAt(cx * 16 + x, cz * 16 + z, true);
                    ASSERT_EQ(col.top, 244) << "level ground";
                    // Ground ends at 244, so a palm log at 245 marks the foot of a trunk. Other
                    // columns have nothing to check.
                    if (c.getBlock(x, 245, z) != BlockId::PalmWood)
                        continue;
                    // Ten logs starting at 245 end at 254, so wood in this cell picks out the
                    // tallest trunks; seven logs end at 251.
                    if (c.getBlock(x, 254, z) == BlockId::PalmWood) {
                        ++tallest;
                        EXPECT_EQ(c.getBlock(x, 255, z), BlockId::PalmLeaves) << cx * 16 + x << "," << cz * 16 + z;
                        // The inner fronds lie one above the trunk's top as well.
                        if (x + 1 < 16) {
                            // The neighbour is read only inside the same chunk, so a trunk at x =
                            // 15 skips this check.
                            EXPECT_EQ(c.getBlock(x + 1, 255, z), BlockId::PalmLeaves) << "frond";
                        }
                    } else {
                        ++shorter;
                    }
                }
        }
    // Both lengths must occur. Without a tallest trunk the crown checks would never run, and
    // without a shorter one the trunk lengths would not vary.
    EXPECT_GT(tallest, 0);
    EXPECT_GT(shorter, 0);
}
