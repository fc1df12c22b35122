/*
 * Pins how Jorv samples are collected, tuned, folded into a bias and described, first on
 * hand-built lists and last on a survey of a small world. Samples join a list through
 * addJorvSample, cycleJorvTuning steps their weight, and jorvTuningBias and describeJorvTuning
 * then pass over those left at weight 0. Position matters, since eviction and tuning both go by
 * index. The text and survey cases fill BlockRegistry first.
 */
#include "block/BlockRegistry.h"
#include "entity/Entity.h"
#include "game/portalguns/JorvPocket.h"
#include "game/portalguns/JorvSample.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Source follows from the dimension here, so a test that wants the two to differ overwrites source
// afterwards. Terrain 0 is a real value, shown as HILLS.
JorvSample jorvSampleOf(uint16_t block, uint8_t dim = 0)
{
    JorvSample s;
    s.block = block;
    s.dimension = dim;
    s.source = static_cast<uint8_t>(jorvSourceForDimension(static_cast<DimId>(dim)));
    s.terrain = 0;
    return s;
}

// Adding a sample equal to a listed one returns the old entry's index and leaves the size alone;
// twelve entries fill the list.
TEST(JorvSampleList, AddingDeduplicatesAndEvictsTheFirstUntuned)
{
    std::vector<JorvSample> list;
    EXPECT_EQ(addJorvSample(list, jorvSampleOf(1)), 0);
    JorvSample warmer = jorvSampleOf(1);
    warmer.temperature = 40;
    warmer.weight = 2;
    EXPECT_TRUE(warmer == jorvSampleOf(1)) << "temperature and weight take no part in equality";
    EXPECT_EQ(addJorvSample(list, warmer), 0);
    EXPECT_EQ(list.size(), 1u);
    for (uint16_t b = 2; b <= 12; ++b)
        addJorvSample(list, jorvSampleOf(b));
    ASSERT_EQ(list.size(), 12u);
    ASSERT_TRUE(cycleJorvTuning(list, 0));
    // Block 2 at index 1 is the first with weight 0, so it goes, the rest move down one and block
    // 13 lands at index 11.
    EXPECT_EQ(addJorvSample(list, jorvSampleOf(13)), 11);
    EXPECT_EQ(list.size(), 12u);
    EXPECT_EQ(list[0].block, 1) << "the tuned first sample stays";
    EXPECT_EQ(list[1].block, 3) << "the first untuned one went";
    for (int i = 0; i < 12; ++i)
        list[static_cast<size_t>(i)].weight = 1;
    addJorvSample(list, jorvSampleOf(14));
    EXPECT_EQ(list[0].block, 3) << "with every sample tuned the first goes";
    EXPECT_EQ(list.back().weight, 0);
}

TEST(JorvSampleList, TuningIsBoundedToFourAndCycles)
{
    std::vector<JorvSample> list;
    for (uint16_t b = 1; b <= 5; ++b)
        addJorvSample(list, jorvSampleOf(b));
    addJorvSample(list, sampleFromBlock(BlockId::JadeCrystal));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(cycleJorvTuning(list, i));
    EXPECT_FALSE(cycleJorvTuning(list, 4)) << "a fifth tuned sample is refused";
    EXPECT_EQ(list[4].weight, 0);
    EXPECT_FALSE(cycleJorvTuning(list, -1));
    EXPECT_FALSE(cycleJorvTuning(list, 6));
    // The cap counts tuned samples, not steps, so with four tuned index 0 may still advance. Its
    // wrap to 0 leaves indices 1 to 3, a count of 3.
    EXPECT_TRUE(cycleJorvTuning(list, 0));
    EXPECT_TRUE(cycleJorvTuning(list, 0));
    EXPECT_TRUE(cycleJorvTuning(list, 0));
    EXPECT_EQ(list[0].weight, 0) << "1 -> 2 -> 3 -> 0";
    EXPECT_EQ(jorvTunedCount(list), 3);
    clearJorvTuning(list);
    EXPECT_EQ(jorvTunedCount(list), 0);
    EXPECT_EQ(list.size(), 5u) << "the item sample is gone";
}

TEST(JorvSampleSources, TablesOfDimensionsAndBlocks)
{
    // Block 2 answers 0 against a fallback of 7, so a block's own entry wins over the fallback;
    // blocks 27 and 300 hand the fallback back.
    struct Case {
        uint16_t block;
        uint8_t fallback, source;
    };
    for (const Case c : {Case{119, 0, 3}, Case{375, 5, 1}, Case{398, 5, 1}, Case{341, 0, 2}, Case{2, 7, 0},
                         Case{413, 0, 10}, Case{131, 0, 11}, Case{27, 6, 6}, Case{300, 9, 9}})
        EXPECT_EQ(static_cast<int>(
                      jorvSourceForBlock(static_cast<BlockId>(c.block), static_cast<JorvSource>(c.fallback))),
                  c.source)
            << c.block;
    EXPECT_EQ(static_cast<int>(jorvSourceForDimension(DimId::Inferno)), 5);
    EXPECT_EQ(static_cast<int>(jorvSourceForDimension(DimId::Crucible)), 10);
    EXPECT_EQ(static_cast<int>(jorvSourceForDimension(DimId::JorvPocket)), 0);
    EXPECT_EQ(static_cast<int>(jorvSourceForDimension(static_cast<DimId>(200))), 0);
    // A block sampled alone has no surroundings, so biome and terrain hold 255, while 0 in built
    // means no building block.
    const JorvSample leaf = sampleFromBlock(BlockId::WoodBirch);
    EXPECT_EQ(leaf.flora[0], 9);
    EXPECT_EQ(leaf.built, 0);
    EXPECT_EQ(leaf.biome, 255);
    EXPECT_EQ(leaf.terrain, 255);
    EXPECT_EQ(sampleFromBlock(BlockId::Cobblestone).built, 4);
}

TEST(JorvSampleBias, FoldsTunedSamplesOnly)
{
    std::vector<JorvSample> list;
    EXPECT_TRUE(jorvTuningBias(list).empty());
    JorvSample z = jorvSampleOf(341, static_cast<uint8_t>(DimId::Zodazed));
    z.source = 2;
    z.terrain = 6;
    z.temperature = 50;
    z.mobs = {1, 0, 0}; // a cow, not "none"
    z.built = 346;
    z.flora = {342, 0, 0};
    addJorvSample(list, z);
    addJorvSample(list, jorvSampleOf(2));
    EXPECT_TRUE(jorvTuningBias(list).empty()) << "nothing tuned";
    cycleJorvTuning(list, 0);
    JorvBias b = jorvTuningBias(list);
    EXPECT_FLOAT_EQ(b.source[2], 0.45f);
    EXPECT_FLOAT_EQ(b.terrain[6], 0.5f);
    ASSERT_EQ(b.mobs.size(), 1u);
    // A sample stores a creature as its type plus one, which keeps 0 free for none; the bias takes
    // the one off again.
    EXPECT_EQ(b.mobs[0], 0);
    ASSERT_EQ(b.blocks.size(), 1u) << "weight 1 features the block alone";
    EXPECT_FLOAT_EQ(b.temperature, 0.5f);
    EXPECT_FLOAT_EQ(b.temperaturePull, 0.5f);
    cycleJorvTuning(list, 0);
    b = jorvTuningBias(list);
    EXPECT_EQ(b.blocks.size(), 3u) << "weight 2 adds the building and plant blocks";
    EXPECT_FLOAT_EQ(b.source[2], 0.9f);

    // A sample from the overworld of a Latte block pulls its own dimension too.
    std::vector<JorvSample> other{jorvSampleOf(375)};
    // Source 1 differs from dimension 0's own source, so the pull is split: 0.45 to the sample's
    // source and a smaller 0.2 to the dimension's.
    other[0].source = 1;
    other[0].weight = 1;
    b = jorvTuningBias(other);
    EXPECT_FLOAT_EQ(b.source[1], 0.45f);
    EXPECT_FLOAT_EQ(b.source[0], 0.2f);
}

TEST(JorvSampleText, DescribesSamplesAndTuning)
{
    BlockRegistry::init();
    JorvSample grass = jorvSampleOf(2);
    EXPECT_EQ(describeJorvSample(grass), "GRASS - OVERWORLD (HILLS)");
    // Neither number names an entry: the unknown source reads as VOID and the unknown terrain
    // drops its bracket.
    grass.source = 40;
    grass.terrain = 200;
    EXPECT_EQ(describeJorvSample(grass), "GRASS - VOID");
    EXPECT_EQ(describeJorvTuning({}), "UNTUNED (ANY DIMENSION)");
    std::vector<JorvSample> list{jorvSampleOf(2), jorvSampleOf(1), jorvSampleOf(3)};
    list[0].weight = 1;
    list[2].weight = 3;
    EXPECT_EQ(describeJorvTuning(list), "GRASS + DIRT x3");
}

TEST(JorvSampleEnvironment, SurveysReliefCensusAndCreatures)
{
    BlockRegistry::init();
    World flat;
    for (int x = -14; x <= 14; ++x)
        for (int z = -14; z <= 14; ++z)
            for (int y = 52; y <= 60; ++y)
                flat.setBlock(x, y, z, y == 60 ? BlockId::Grass : BlockId::Stone);
    // Block 36 stands twice and 35 once, which fixes the order of flora by count.
    flat.setBlock(2, 61, 2, static_cast<BlockId>(36));
    flat.setBlock(4, 61, 2, static_cast<BlockId>(36));
    flat.setBlock(2, 61, 4, static_cast<BlockId>(35));
    flat.setBlock(0, 61, 4, BlockId::Cobblestone);
    std::vector<Entity> mobs(4);
    // The pig comes first in the vector but is 10 blocks away against the cow's 3, so the result
    // must go by distance. The villager is nearest and still gets no entry.
    mobs[0].type = EntityType::Pig;
    mobs[0].pos = {10, 61, 0};
    mobs[1].type = EntityType::Cow;
    mobs[1].pos = {3, 61, 0};
    mobs[2].type = EntityType::Villager;
    mobs[2].pos = {1, 61, 0};
    mobs[3].type = EntityType::Sheep;
    mobs[3].pos = {40, 61, 0}; // beyond 32 blocks
    const JorvSample s = sampleJorvEnvironment(flat, nullptr, DimId::Overworld, {0, 61, 0}, &mobs);
    EXPECT_EQ(s.block, 0);
    EXPECT_EQ(s.terrain, 2) << "flat ground reads as terraces";
    EXPECT_EQ(s.biome, 255);
    EXPECT_EQ(s.flora[0], 36);
    EXPECT_EQ(s.flora[1], 35);
    EXPECT_EQ(s.built, static_cast<uint16_t>(BlockId::Cobblestone));
    EXPECT_EQ(s.mobs[0], static_cast<uint8_t>(EntityType::Cow) + 1);
    EXPECT_EQ(s.mobs[1], static_cast<uint8_t>(EntityType::Pig) + 1);
    EXPECT_EQ(s.mobs[2], 0);

    struct Case {
        DimId dim;
        int y;
        uint8_t terrain;
    };
    // One flat world gives a different terrain per dimension, and a point at y 90, far above the
    // ground, gives 10 in place of 2. A null creature list is accepted.
    for (const Case c : {Case{DimId::Overworld, 90, 10}, Case{DimId::Inferno, 61, 9}, Case{DimId::Zodazed, 61, 6},
                         Case{DimId::Latte, 61, 5}})
        EXPECT_EQ(sampleJorvEnvironment(flat, nullptr, c.dim, {0, c.y, 0}, nullptr).terrain, c.terrain)
            << static_cast<int>(c.dim) << " " << c.y;
}

} // namespace
} // namespace tevak2
