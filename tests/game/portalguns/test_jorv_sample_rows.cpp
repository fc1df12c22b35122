#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "game/portalguns/JorvPocket.h"
#include "game/portalguns/JorvSample.h"
#include "world/World.h"
#include "world/gen/JorvGenome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Every block id's source, plant mark and building mark, and every dimension's source, from the
// tables: a block outside the source table keeps the fallback it is given.
TEST(JorvSampleRows, EveryBlockAndDimensionClassified)
{
    using Spans = std::vector<std::pair<int, int>>;
    const Spans sources[12] = {
        {{1, 4}, {6, 8}, {11, 11}, {32, 33}},
        {{375, 398}},
        {{337, 358}},
        {{119, 122}, {124, 126}, {138, 139}, {231, 231}, {238, 240}, {257, 257}, {312, 312}},
        {{61, 61}, {83, 83}, {93, 93}, {98, 101}, {113, 115}},
        {{38, 43}, {47, 47}, {59, 59}, {183, 184}},
        {{24, 24}, {44, 46}, {81, 81}, {189, 189}},
        {{69, 69}, {137, 137}, {147, 147}, {201, 201}, {203, 205}, {212, 212}},
        {{54, 54}, {129, 130}, {219, 225}, {230, 230}},
        {{359, 374}},
        {{399, 413}},
        {{131, 131}, {314, 336}},
    };
    const Spans flora = {{8, 13},   {34, 37},   {56, 56},   {75, 79},   {96, 97},   {100, 101}, {103, 104},
                         {125, 126}, {142, 142}, {235, 236}, {318, 319}, {341, 343}, {389, 390}};
    const Spans built = {{4, 5},     {14, 14},   {29, 29},   {41, 41},   {57, 57},   {138, 139}, {144, 144},
                         {187, 187}, {205, 205}, {231, 231}, {311, 311}, {320, 320}, {327, 329}, {346, 347},
                         {359, 359}, {391, 392}, {395, 395}, {399, 400}};
    const auto in = [](const Spans& spans, int id) {
        return std::any_of(spans.begin(), spans.end(), [id](const auto& r) { return id >= r.first && id <= r.second; });
    };
    for (int id = 0; id <= kBlockCount; ++id) {
        SCOPED_TRACE(testing::Message() << "block " << id);
        int source = -1;
        for (int k = 0; k < 12; ++k)
            if (in(sources[k], id))
                source = k;
        for (const uint8_t fallback : {uint8_t{0}, uint8_t{12}})
            EXPECT_EQ(static_cast<int>(jorvSourceForBlock(static_cast<BlockId>(id), static_cast<JorvSource>(fallback))),
                      source < 0 ? fallback : source);
        const JorvSample s = sampleFromBlock(static_cast<BlockId>(id));
        EXPECT_EQ(s.source, source < 0 ? 0 : source);
        EXPECT_EQ(s.flora[0], in(flora, id) ? id : 0);
        EXPECT_EQ(s.built, in(built, id) ? id : 0);
        EXPECT_EQ(s.fromInventory, 1);
    }
    const int dims[] = {0, 5, 6, 4, 3, 8, 11, 9, 11, 7, 3, 1, 2, 0, 10};
    for (int d = 0; d < kDimCount; ++d)
        EXPECT_EQ(static_cast<int>(jorvSourceForDimension(static_cast<DimId>(d))), dims[d]) << "dimension " << d;
    for (const int d : {kDimCount, 255})
        EXPECT_EQ(static_cast<int>(jorvSourceForDimension(static_cast<DimId>(d))), 0) << "dimension " << d;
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
    // Lowers one column of a flat ground from its old top to a new one.
    void lower(int x, int z, int oldTop, int top)
    {
        for (int y = oldTop; y > top; --y)
            world.setBlock(x, y, z, BlockId::Air);
    }
};

// The terrain a survey names from the relief of 49 columns (read from 24 above the gun to 40
// below), the liquid tops and the open cells under the gun, and what the Inferno, the Jade, the
// Latte islands and the Zodazed make of it. Worked by hand: terraces 2 below a relief of 3, hills 0,
// ridges 13 above 13, spires 3 above 27, archipelago 5 over more than 11 liquid tops, shards 10
// with 8 or more open cells below; the Inferno is always caverns 9 and the Latte islands an
// archipelago; the Jade makes mesas 7 above a relief of 9; the Zodazed ridges above 13, else canopy 6.
TEST(JorvSampleRows, TerrainSurveyAtEachThresholdAndDimension)
{
    BlockRegistry::init();
    struct Row {
        std::string name;
        std::function<void(Ground&)> make;
        int y;
        unsigned terrain, jade, zodazed;
    };
    const auto rise = [](int by) { return [by](Ground& g) { g.flat(60); g.column(12, -12, 60 + by); }; };
    const auto drop = [](int by) { return [by](Ground& g) { g.flat(60); g.lower(-12, 12, 60, 60 - by); }; };
    const auto liquid = [](BlockId b, int wet) {
        return [b, wet](Ground& g) {
            g.flat(60);
            int n = 0;
            for (int dx = -12; dx <= 12 && n < wet; dx += 4)
                for (int dz = -12; dz <= 12 && n < wet; dz += 4, ++n)
                    g.column(dx, dz, 60, b);
        };
    };
    const auto hollow = [](int open) {
        return [open](Ground& g) {
            g.flat(60);
            for (int y = 0; y < open; ++y)
                g.world.setBlock(0, 60 - y, 0, BlockId::Air);
        };
    };
    const Row rows[] = {
        {"rise 0", rise(0), 61, 2, 2, 6},     {"rise 2", rise(2), 61, 2, 2, 6},
        {"rise 3", rise(3), 61, 0, 0, 6},     {"rise 9", rise(9), 61, 0, 0, 6},
        {"rise 10", rise(10), 61, 0, 7, 6},   {"rise 13", rise(13), 61, 0, 7, 6},
        {"rise 14", rise(14), 61, 13, 7, 13}, {"rise 24", rise(24), 61, 13, 7, 13},
        {"rise 40, read at the window's top", rise(40), 61, 13, 7, 13},
        {"drop 2", drop(2), 61, 2, 2, 6},     {"drop 3", drop(3), 61, 0, 0, 6},
        {"drop 13", drop(13), 61, 0, 7, 6},   {"drop 14", drop(14), 61, 13, 7, 13},
        {"drop 27", drop(27), 61, 13, 7, 13}, {"drop 28", drop(28), 61, 3, 7, 13},
        {"drop 39, the window's floor", drop(39), 61, 3, 7, 13},
        {"drop 40, below the window", drop(40), 61, 2, 2, 6},
        {"water x11", liquid(BlockId::Water, 11), 61, 2, 2, 6},
        {"water x12", liquid(BlockId::Water, 12), 61, 5, 5, 6},
        {"lava x12", liquid(static_cast<BlockId>(16), 12), 61, 5, 5, 6},
        {"watery stool x11", liquid(static_cast<BlockId>(137), 11), 61, 2, 2, 6},
        {"watery stool x12", liquid(static_cast<BlockId>(137), 12), 61, 5, 5, 6},
        {"hollow 7", hollow(7), 61, 0, 0, 6}, {"hollow 8", hollow(8), 61, 10, 10, 6},
        {"hollow 16", hollow(16), 61, 10, 7, 13},
        {"empty at 0, no hollow rule", [](Ground&) {}, 0, 2, 2, 6},
        {"empty at 30", [](Ground&) {}, 30, 10, 10, 6},
        {"low floor at 8, half open", [](Ground& g) { g.flat(3); }, 8, 2, 2, 6},
        {"high at 251", [](Ground& g) { g.flat(250); g.column(8, 8, 255); }, 251, 0, 0, 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Ground g;
        r.make(g);
        for (int d = 0; d < kDimCount; ++d) {
            const JorvSample s = sampleJorvEnvironment(g.world, nullptr, static_cast<DimId>(d), {0, r.y, 0}, nullptr);
            const unsigned want = d == 1 ? 9u : d == 4 ? r.jade : d == 11 ? 5u : d == 12 ? r.zodazed : r.terrain;
            EXPECT_EQ(s.terrain, want) << "dimension " << d;
        }
    }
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

// The bias the tuned samples fold into, worked by hand: with w the weight (at most 3), 0.45 w on
// the sample's source, 0.2 w on its dimension's source when that differs and the sample is not
// from an item, 0.5 w on its terrain, its block, from weight 2 its building and plants too, its
// creatures; the temperature is the weighted mean over samples not from an item and the pull
// half their total weight. Sources past 11 and terrains past 15 add nothing.
TEST(JorvSampleRows, TuningBiasAndTextsOverEveryWeight)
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
        sampleFromBlock(BlockId::JadeCrystal),
    };
    using Weights = std::vector<std::pair<int, float>>;
    struct Row {
        size_t who;
        uint8_t weight;
        Weights sources, terrains;
        std::vector<int> blocks;
        std::vector<int> mobs;
        float temperature, pull;
        const char* text;
    };
    const Row rows[] = {
        {0, 0, {}, {}, {}, {}, 0.0f, 0.0f, "UNTUNED (ANY DIMENSION)"},
        {0, 1, {{0, 0.45f}}, {{2, 0.5f}}, {2}, {0, 4}, 0.6f, 0.5f, "GRASS"},
        {0, 2, {{0, 0.9f}}, {{2, 1.0f}}, {2, 4, 9, 36}, {0, 4}, 0.6f, 1.0f, "GRASS x2"},
        {0, 3, {{0, 1.35f}}, {{2, 1.5f}}, {2, 4, 9, 36}, {0, 4}, 0.6f, 1.5f, "GRASS x3"},
        {0, 4, {{0, 1.35f}}, {{2, 1.5f}}, {2, 4, 9, 36}, {0, 4}, 0.6f, 1.5f, nullptr},
        {1, 1, {{2, 0.45f}, {5, 0.2f}}, {{15, 0.5f}}, {341}, {0, 4}, -0.8f, 0.5f, "ZODAZED BARK"},
        {1, 3, {{2, 1.35f}, {5, 0.6f}}, {{15, 1.5f}}, {341, 4, 9, 36}, {0, 4}, -0.8f, 1.5f, "ZODAZED BARK x3"},
        {2, 1, {{1, 0.45f}}, {}, {375}, {0, 4}, 1.0f, 0.5f, "WHIPPED CREAM"},
        {2, 2, {{1, 0.9f}}, {}, {375, 4, 9, 36}, {0, 4}, 1.0f, 1.0f, "WHIPPED CREAM x2"},
        {3, 1, {{4, 0.2f}}, {}, {}, {0, 4}, -1.0f, 0.5f, "AIR"},
        {3, 3, {{4, 0.6f}}, {}, {4, 9, 36}, {0, 4}, -1.0f, 1.5f, "AIR x3"},
        {4, 1, {{3, 0.45f}}, {}, {119}, {}, 0.0f, 0.0f, "JADE CRYSTAL"},
        {4, 3, {{3, 1.35f}}, {}, {119}, {}, 0.0f, 0.0f, "JADE CRYSTAL x3"},
    };
    const auto check = [](const JorvBias& b, const Row& r) {
        for (int i = 0; i < kJorvSourceCount; ++i) {
            float want = 0.0f;
            for (const auto& [k, v] : r.sources)
                want = k == i ? v : want;
            EXPECT_NEAR(b.source[i], want, 1e-4f) << "source " << i;
        }
        for (int i = 0; i < kJorvTerrainCount; ++i) {
            float want = 0.0f;
            for (const auto& [k, v] : r.terrains)
                want = k == i ? v : want;
            EXPECT_NEAR(b.terrain[i], want, 1e-4f) << "terrain " << i;
        }
        std::vector<int> blocks, mobs;
        for (BlockId id : b.blocks)
            blocks.push_back(static_cast<int>(id));
        for (uint8_t m : b.mobs)
            mobs.push_back(m);
        EXPECT_EQ(blocks, r.blocks);
        EXPECT_EQ(mobs, r.mobs);
        EXPECT_NEAR(b.temperature, r.temperature, 1e-4f);
        EXPECT_NEAR(b.temperaturePull, r.pull, 1e-4f);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "sample " << r.who << " weight " << int(r.weight));
        std::vector<JorvSample> list = base;
        list[r.who].weight = r.weight;
        check(jorvTuningBias(list), r);
        if (r.text) {
            EXPECT_EQ(describeJorvTuning(list), r.text);
        }
    }
    // All five tuned 1, 2, 3, 1, 2: temperature (0.6 - 1.6 + 3 - 1) / 7, pull 7 / 2.
    std::vector<JorvSample> all = base;
    for (size_t i = 0; i < all.size(); ++i)
        all[i].weight = static_cast<uint8_t>(1 + i % 3);
    {
        SCOPED_TRACE("all tuned");
        const Row r{0, 0, {{0, 0.45f}, {1, 1.35f}, {2, 0.9f}, {3, 0.9f}, {4, 0.2f}, {5, 0.4f}}, {{2, 0.5f}, {15, 1.0f}},
                    {2, 341, 4, 9, 36, 375, 119}, {0, 4}, 1.0f / 7.0f, 3.5f, nullptr};
        check(jorvTuningBias(all), r);
        EXPECT_EQ(describeJorvTuning(all), "GRASS + ZODAZED BARK x2 + WHIPPED CREAM x3 + AIR + JADE CRYSTAL x2");
    }
    // A sample's text: the source (past 11 read as the void) and the terrain (past 15 left out).
    const char* const names[] = {"OVERWORLD",  "LIMINAL LATTE", "ZODAZED",      "JADE",       "REVAV ARI",
                                 "INFERNO",    "THE SECOND",    "SCATLING SEA", "VADEZ UZED", "NOAH'S ARK",
                                 "CRUCIBLE",   "VOID",          "VOID"};
    for (int src = 0; src <= kJorvSourceCount; ++src)
        for (const auto& [t, terrain] : std::vector<std::pair<int, std::string>>{
                 {0, " (HILLS)"}, {kJorvTerrainCount - 1, " (STRATA)"}, {kJorvTerrainCount, ""}, {255, ""}}) {
            JorvSample s;
            s.block = 2;
            s.source = static_cast<uint8_t>(src);
            s.terrain = static_cast<uint8_t>(t);
            EXPECT_EQ(describeJorvSample(s), std::string("GRASS - ") + names[src] + terrain) << src << " " << t;
        }
}

} // namespace
} // namespace tevak2
