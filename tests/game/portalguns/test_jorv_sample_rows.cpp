#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "game/portalguns/JorvPocket.h"
#include "game/portalguns/JorvSample.h"
#include "support/RecordedText.h"
#include "world/World.h"
#include "world/gen/JorvGenome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Every block id's source (with two fallbacks, so the fall-through shows) and
// its plant and building marks, written as runs of equal rows.
// Change detector: every block's sample row.
TEST(JorvSampleRows, EveryBlockAndDimensionClassifiedRecord)
{
    std::string text;
    auto classOf = [](int id) {
        const JorvSample s = sampleFromBlock(static_cast<uint16_t>(id));
        char buf[96];
        std::snprintf(buf, sizeof buf, "src %u/%u flora %d built %d", jorvSourceForBlock(uint16_t(id), 0),
                      jorvSourceForBlock(uint16_t(id), 12), s.flora[0] == id ? 1 : 0, s.built == id ? 1 : 0);
        EXPECT_EQ(s.source, jorvSourceForBlock(uint16_t(id), 0));
        EXPECT_EQ(s.fromInventory, 1);
        return std::string(buf);
    };
    int runStart = 0;
    std::string run = classOf(0);
    for (int id = 1; id <= kBlockCount + 1; ++id) {
        const std::string now = id <= kBlockCount ? classOf(id) : std::string();
        if (now == run)
            continue;
        text += std::to_string(runStart) + "-" + std::to_string(id - 1) + " " + run + "\n";
        runStart = id;
        run = now;
    }
    for (int d = -1; d <= kDimCount; ++d)
        text += "dim " + std::to_string(d) + " src " +
                std::to_string(jorvSourceForDimension(static_cast<DimId>(static_cast<uint8_t>(d)))) + "\n";
    testsupport::expectMatchesRecord("jorv_sample_classes", text);
}

// The ground the survey reads: one column per offset, its top at base + rise,
// stone down to a floor well below the scan.
struct Ground {
    World world;
    void column(int x, int z, int top, BlockId b = BlockId::Stone, int depth = 48)
    {
        for (int y = top; y >= std::max(top - depth, 0); --y)
            world.setBlock(x, y, z, y == top ? b : BlockId::Stone);
    }
    void flat(int base)
    {
        for (int dx = -12; dx <= 12; dx += 4)
            for (int dz = -12; dz <= 12; dz += 4)
                column(dx, dz, base);
    }
};

// Change detector: every survey row.
TEST(JorvSampleRows, TerrainSurveyAtEachThresholdAndDimensionRecord)
{
    BlockRegistry::init();
    std::string text;
    auto survey = [&](const std::string& label, Ground& g, const glm::ivec3& at) {
        for (int d = 0; d < kDimCount; ++d) {
            const JorvSample s = sampleJorvEnvironment(g.world, nullptr, static_cast<DimId>(d), at, nullptr);
            text += (d == 0 ? label + ":" : std::string()) + " " + std::to_string(s.terrain);
        }
        text += "\n";
    };
    // Relief: one column raised, the rest flat; the survey's window reaches 24
    // above and 40 below the gun.
    for (int rise : {0, 1, 2, 3, 4, 9, 10, 13, 14, 24, 27, 28, 40}) {
        Ground g;
        g.flat(60);
        g.column(12, -12, 60 + rise);
        survey("rise " + std::to_string(rise), g, {0, 61, 0});
    }
    for (int drop : {2, 3, 13, 14, 27, 28, 40, 41}) {
        Ground g;
        g.flat(60);
        g.column(-12, 12, 60 - drop);
        survey("drop " + std::to_string(drop), g, {0, 61, 0});
    }
    // A column above the window is read at the window's top.
    {
        Ground g;
        g.flat(60);
        g.column(4, 4, 100);
        survey("above window", g, {0, 61, 0});
    }
    // Liquid tops: more than 11 of the 49 make an archipelago.
    for (int wet : {11, 12}) {
        for (BlockId liquid : {BlockId::Water, static_cast<BlockId>(16), static_cast<BlockId>(137)}) {
            Ground g;
            g.flat(60);
            int n = 0;
            for (int dx = -12; dx <= 12 && n < wet; dx += 4)
                for (int dz = -12; dz <= 12 && n < wet; dz += 4, ++n)
                    g.column(dx, dz, 60, liquid);
            survey("liquid " + std::to_string(static_cast<int>(liquid)) + " x" + std::to_string(wet), g, {0, 61, 0});
        }
    }
    // Hollow ground under the gun: eight open cells of the sixteen below.
    for (int open : {7, 8, 16}) {
        Ground g;
        g.flat(60);
        for (int y = 0; y < open; ++y)
            g.world.setBlock(0, 60 - y, 0, BlockId::Air);
        survey("hollow " + std::to_string(open), g, {0, 61, 0});
    }
    {
        Ground g;
        survey("empty at 0", g, {0, 0, 0});
        survey("empty at 30", g, {0, 30, 0});
        g.flat(3);
        survey("low floor at 8", g, {0, 8, 0});
        Ground high;
        high.flat(250);
        high.column(8, 8, 255);
        survey("high at 251", high, {0, 251, 0});
    }
    testsupport::expectMatchesRecord("jorv_terrain_survey", text);
}

TEST(JorvSampleRows, PlantAndBuildingCensusWithinTheBox)
{
    BlockRegistry::init();
    Ground g;
    g.flat(60);
    const BlockId poppy = static_cast<BlockId>(36), dandelion = static_cast<BlockId>(35);
    const BlockId fern = static_cast<BlockId>(9), bush = static_cast<BlockId>(10);
    // Ranked by count, ties to the lower id: fern 3, bush 3, poppy 2, dandelion 1.
    for (const glm::ivec3 p : {glm::ivec3{2, 61, 2}, {-8, 61, 8}, {8, 71, -8}})
        g.world.setBlock(p.x, p.y, p.z, bush);
    for (const glm::ivec3 p : {glm::ivec3{4, 61, 2}, {-8, 55, -8}, {0, 63, 0}})
        g.world.setBlock(p.x, p.y, p.z, fern);
    for (const glm::ivec3 p : {glm::ivec3{6, 61, 6}, {-2, 61, 4}})
        g.world.setBlock(p.x, p.y, p.z, poppy);
    g.world.setBlock(2, 61, -6, dandelion);
    // Past the box or between its sample points: never counted.
    for (const glm::ivec3 p : {glm::ivec3{10, 61, 0}, {0, 61, -10}, {0, 73, 0}, {0, 53, 0}, {1, 61, 0}, {0, 62, 0}})
        g.world.setBlock(p.x, p.y, p.z, dandelion);
    g.world.setBlock(-4, 61, -4, BlockId::Cobblestone);
    g.world.setBlock(-4, 63, -4, static_cast<BlockId>(5));
    g.world.setBlock(-6, 63, -4, static_cast<BlockId>(5));

    // Every sample sees the same box: plants ranked fern, bush, poppy; planks (2) over
    // cobblestone (1). The columns reach from 60 to the dandelion at 73, a relief of 13: hills,
    // or caverns in the Inferno. The gun's own block decides the source ahead of the dimension.
    struct Row {
        const char* name;
        DimId dim;
        BlockId block;
        unsigned source, terrain;
    };
    const Row rows[] = {
        {"air in the overworld", DimId::Overworld, BlockId::Air, 0, 0},
        {"a latte block in the inferno", DimId::Inferno, static_cast<BlockId>(375), 1, 9},
        {"air in the inferno", DimId::Inferno, BlockId::Air, 5, 9},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        g.world.setBlock(0, 61, 0, r.block);
        const JorvSample s = sampleJorvEnvironment(g.world, nullptr, r.dim, {0, 61, 0}, nullptr);
        EXPECT_EQ(s.block, static_cast<unsigned>(r.block));
        EXPECT_EQ(s.dimension, static_cast<unsigned>(r.dim));
        EXPECT_EQ(s.source, r.source);
        EXPECT_EQ(s.terrain, r.terrain);
        EXPECT_EQ(s.flora[0], 9u);
        EXPECT_EQ(s.flora[1], 10u);
        EXPECT_EQ(s.flora[2], 36u);
        EXPECT_EQ(s.built, 5u);
        EXPECT_EQ(s.mobs[0], 0u) << "no entity list, no creatures";
        EXPECT_EQ(s.fromInventory, 0u);
    }
}

// A lone plant is counted on every face and corner of the census box and
// nowhere just past it or between its sample points.
TEST(JorvSampleRows, LonePlantAtEachEdgeOfTheCensusBox)
{
    BlockRegistry::init();
    const BlockId fern = static_cast<BlockId>(9);
    const glm::ivec3 at{0, 64, 0};
    struct Case {
        glm::ivec3 off;
        bool counted;
    };
    for (const Case c : {Case{{8, 0, 0}, true},     Case{{-8, 0, 0}, true},    Case{{0, 0, 8}, true},
                         Case{{0, 0, -8}, true},    Case{{0, 10, 0}, true},    Case{{0, -6, 0}, true},
                         Case{{8, 10, 8}, true},    Case{{-8, -6, -8}, true},  Case{{8, -6, -8}, true},
                         Case{{-8, 10, 8}, true},   Case{{10, 0, 0}, false},   Case{{-10, 0, 0}, false},
                         Case{{0, 0, 10}, false},   Case{{0, 0, -10}, false},  Case{{0, 12, 0}, false},
                         Case{{0, -8, 0}, false},   Case{{7, 0, 0}, false},    Case{{0, 0, -7}, false},
                         Case{{0, 9, 0}, false}}) {
        World w;
        const glm::ivec3 p = at + c.off;
        w.setBlock(p.x, p.y, p.z, fern);
        const JorvSample s = sampleJorvEnvironment(w, nullptr, DimId::Overworld, at, nullptr);
        EXPECT_EQ(s.flora[0], c.counted ? static_cast<uint16_t>(fern) : 0u)
            << c.off.x << "," << c.off.y << "," << c.off.z;
        EXPECT_EQ(s.flora[1], 0u);
    }
}

// Which kinds count as the creatures of a place, by distance and order: living mobs but the
// villager and the eleven bosses, kind 25 judged as kind 6, within 32 blocks, the three nearest
// distinct kinds, each stored as its own kind + 1.
TEST(JorvSampleRows, CreaturesOfEveryKindAndDistance)
{
    World empty;
    const int refusedAlways[] = {5, 37, 83, 84, 96, 108, 109, 115, 122, 123, 124, 146};
    for (int t = 0; t <= static_cast<int>(EntityType::COUNT); ++t) {
        SCOPED_TRACE(testing::Message() << "kind " << t);
        std::vector<Entity> one(1);
        one[0].type = static_cast<EntityType>(t);
        one[0].pos = {3, 64, 0};
        const JorvSample s = sampleJorvEnvironment(empty, nullptr, DimId::Overworld, {0, 64, 0}, &one);
        const int judged = t == 25 ? 6 : t;
        const bool barred = std::find(std::begin(refusedAlways), std::end(refusedAlways), judged) !=
                            std::end(refusedAlways);
        const bool mob = t < static_cast<int>(EntityType::COUNT) && isMobType(static_cast<EntityType>(judged));
        EXPECT_EQ(s.mobs[0], mob && !barred ? t + 1 : 0);
    }

    // A lone sheep counts below 32 blocks, in any direction, and not at 32.
    const std::pair<glm::vec3, bool> reach[] = {
        {{31.9f, 0, 0}, true}, {{32, 0, 0}, false}, {{0, -31.9f, 0}, true}, {{0, 0, -32}, false},
        {{18.4f, 18.4f, 18.4f}, true}, {{18.5f, 18.5f, 18.5f}, false},
    };
    for (const auto& [off, counted] : reach) {
        std::vector<Entity> one(1);
        one[0].type = EntityType::Sheep;
        one[0].pos = glm::vec3(0, 64, 0) + off;
        const JorvSample s = sampleJorvEnvironment(empty, nullptr, DimId::Overworld, {0, 64, 0}, &one);
        EXPECT_EQ(s.mobs[0], counted ? static_cast<unsigned>(EntityType::Sheep) + 1 : 0u)
            << off.x << "," << off.y << "," << off.z;
    }

    // Nearest first: pig 1, chicken 2, chicken 3, cow 5, cow 20, pig 31.9; the sheep at 0.5 is
    // dead and the one at 32 just out of reach.
    std::vector<Entity> crowd(8);
    const EntityType kinds[8] = {EntityType::Pig,   EntityType::Cow,   EntityType::Sheep, EntityType::Pig,
                                 EntityType::Chicken, EntityType::Cow, EntityType::Sheep, EntityType::Chicken};
    const float dist[8] = {31.9f, 20.0f, 32.0f, 1.0f, 2.0f, 5.0f, 0.5f, 3.0f};
    for (int i = 0; i < 8; ++i) {
        crowd[static_cast<size_t>(i)].type = kinds[i];
        crowd[static_cast<size_t>(i)].pos = {dist[i], 64.0f, 0.0f};
    }
    crowd[6].alive = false;
    const auto stored = [](EntityType k) { return static_cast<unsigned>(k) + 1; };
    JorvSample s = sampleJorvEnvironment(empty, nullptr, DimId::Overworld, {0, 64, 0}, &crowd);
    EXPECT_EQ(s.mobs[0], stored(EntityType::Pig));
    EXPECT_EQ(s.mobs[1], stored(EntityType::Chicken));
    EXPECT_EQ(s.mobs[2], stored(EntityType::Cow));
    EXPECT_EQ(s.terrain, 10u) << "nothing under the spot: shards";
    // The nearest pig moved 40 away and the nearer chicken 32 straight up: both out of reach.
    crowd[3].pos = {0.0f, 64.0f, 40.0f};
    crowd[4].pos = {0.0f, 96.0f, 0.0f};
    s = sampleJorvEnvironment(empty, nullptr, DimId::Overworld, {0, 64, 0}, &crowd);
    EXPECT_EQ(s.mobs[0], stored(EntityType::Chicken));
    EXPECT_EQ(s.mobs[1], stored(EntityType::Cow));
    EXPECT_EQ(s.mobs[2], stored(EntityType::Pig));
}

std::string biasRow(const JorvBias& b)
{
    std::string row;
    char buf[48];
    for (int i = 0; i < kJorvSourceCount; ++i)
        if (b.source[i] != 0.0f) {
            std::snprintf(buf, sizeof buf, " s%d=%.3f", i, b.source[i]);
            row += buf;
        }
    for (int i = 0; i < kJorvTerrainCount; ++i)
        if (b.terrain[i] != 0.0f) {
            std::snprintf(buf, sizeof buf, " t%d=%.3f", i, b.terrain[i]);
            row += buf;
        }
    row += " blocks";
    for (BlockId id : b.blocks)
        row += " " + std::to_string(static_cast<int>(id));
    row += " mobs";
    for (uint8_t m : b.mobs)
        row += " " + std::to_string(m);
    std::snprintf(buf, sizeof buf, " temp %.3f pull %.3f", b.temperature, b.temperaturePull);
    return row + buf;
}

// Change detector: every bias and text.
TEST(JorvSampleRows, TuningBiasAndTextsOverEveryWeightRecord)
{
    BlockRegistry::init();
    auto place = [](uint16_t block, uint8_t dim, uint8_t source, uint8_t terrain, int8_t temp) {
        JorvSample s;
        s.block = block;
        s.dimension = dim;
        s.source = source;
        s.terrain = terrain;
        s.temperature = temp;
        s.flora = {9, 0, 36};
        s.built = 4;
        s.mobs = {1, 0, 5};
        return s;
    };
    const std::vector<JorvSample> base{
        place(2, 0, 0, 2, 60),                                       // at home
        place(341, static_cast<uint8_t>(DimId::Inferno), 2, 15, -80), // away from home
        place(375, static_cast<uint8_t>(DimId::Latte), 1, 16, 100),  // terrain past the table
        place(0, 3, 12, 255, -100),                                  // source past the table
        sampleFromBlock(119),
    };
    std::string text;
    for (size_t who = 0; who < base.size(); ++who)
        for (uint8_t w = 0; w <= 4; ++w) {
            std::vector<JorvSample> list = base;
            list[who].weight = w;
            text += "sample " + std::to_string(who) + " weight " + std::to_string(w) + ":" +
                    biasRow(jorvTuningBias(list)) + " | " + describeJorvTuning(list) + "\n";
        }
    std::vector<JorvSample> all = base;
    for (size_t i = 0; i < all.size(); ++i)
        all[i].weight = static_cast<uint8_t>(1 + i % 3);
    text += "all:" + biasRow(jorvTuningBias(all)) + " | " + describeJorvTuning(all) + "\n";
    for (int src = 0; src <= kJorvSourceCount; ++src)
        for (int t : {0, kJorvTerrainCount - 1, kJorvTerrainCount, 255}) {
            JorvSample s;
            s.block = 2;
            s.source = static_cast<uint8_t>(src);
            s.terrain = static_cast<uint8_t>(t);
            text += describeJorvSample(s) + "\n";
        }
    testsupport::expectMatchesRecord("jorv_tuning_bias", text);
}

} // namespace
} // namespace tevak2
