/*
 * Checks that the world generator's answers for a column depend on its seed, mode and settings,
 * not on the thread asking, the order of questions or what a per-thread memo holds. The first
 * tests collect a column's answers with ask, take a reference from a fresh thread and compare it
 * with answers given under other conditions. Later tests pin tables, hashes and the valley's shape
 * to fixed values, or sweep many cells and columns and check bounds. The sweeps count what they
 * met, so that a bound cannot pass merely because nothing was found.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/Dodivuv.h"
#include "world/themed/TutorialWorld.h"
#include "world/gen/DensityLattice.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

// Everything one column answers that the climate, height and region rules decide.
struct ColumnAnswer {
    int terrain = 0;
    int surface = 0;
    int base = 0;
    Biome biome = Biome::Plains;
    Climate climate = Climate::Temperate;
    float temperature = 0.0f;
    float humidity = 0.0f;
    float amp = 0.0f;
    // Zero means the column has no river feature.
    uint8_t riverFeature = 0;
    Biome region = Biome::Plains;
    float regionWeight = 0.0f;
    float faultOffset = 0.0f;
    float rawTemperature = 0.0f;
    float rawHumidity = 0.0f;
    float riverValley = 0.0f;
    int riverWaterY = 0;
    bool volcano = false;
    float volcanoDistance = 0.0f;

    // Floats are compared exactly, since the same seed and column must give the same bits, not
    // just near values. A field added to the struct must be added here too, or a difference in it
    // goes unnoticed.
    bool operator==(const ColumnAnswer& o) const
    {
        return terrain == o.terrain && surface == o.surface && base == o.base && biome == o.biome
            && climate == o.climate && temperature == o.temperature && humidity == o.humidity && amp == o.amp
            && riverFeature == o.riverFeature && region == o.region && regionWeight == o.regionWeight
            && faultOffset == o.faultOffset && rawTemperature == o.rawTemperature && rawHumidity == o.rawHumidity
            && riverValley == o.riverValley && riverWaterY == o.riverWaterY && volcano == o.volcano
            && volcanoDistance == o.volcanoDistance;
    }
};

// Puts every query to one generator for one column, in a fixed order. The river is sampled twice,
// with region, fault and raw climate queries in between, so a river answer disturbed by those
// calls would show as a mismatch against another run.
ColumnAnswer ask(const WorldGen& g, int x, int z)
{
    ColumnAnswer a;
    a.terrain = g.terrainHeightAt(x, z);
    a.surface = g.surfaceHeight(x, z);
    a.base = g.baseSurfaceHeight(x, z);
    a.biome = g.biomeAt(x, z);
    ClimateSample c = g.climateAt(x, z);
    a.climate = c.climate;
    a.temperature = c.temperature;
    a.humidity = c.humidity;
    a.amp = g.terrainAmpAt(x, z);
    a.riverFeature = g.riverSampleAt(x, z).feature;
    SpecialRegionSample r = g.specialRegionAt(x, z);
    a.region = r.biome;
    a.regionWeight = r.weight;
    a.faultOffset = g.faultAt(x, z).offset;
    ClimateSample raw = g.rawClimateAt(x, z);
    a.rawTemperature = raw.temperature;
    a.rawHumidity = raw.humidity;
    RiverSample river = g.riverSampleAt(x, z);
    a.riverValley = river.valley;
    a.riverWaterY = river.waterY;
    WorldGen::Volcano v;
    a.volcano = g.volcanoAt(x, z, v, 200.0f);
    // The distance is read only after a hit. A miss records 0, so two misses compare equal
    // whatever v holds.
    a.volcanoDistance = a.volcano ? v.distance : 0.0f;
    return a;
}

// Columns spread over one river basin cell (0 .. 3071), so each generator
// builds a single basin, plus the Dodivuv valley's edge.
std::vector<std::pair<int, int>> sampleColumns()
{
    // The grid gives 15 rows of 16 columns, and the two added below make 242. The strides 211 and
    // 197 are no multiples of 16, so the columns fall on different places within their chunks.
    std::vector<std::pair<int, int>> cols;
    for (int z = 37; z < 3072; z += 211)
        for (int x = 53; x < 3072; x += 197)
            cols.push_back({x, z});
    // Both lie east of the valley's core, which ends at x 292, and within the 64 blocks over which
    // its ground blends into the surroundings: the first is 8 blocks out, the second about 39.
    cols.push_back({300, 40});
    cols.push_back({330, 90});
    return cols;
}

// Answers of a generator computed on a thread of their own, so that no
// per-thread memo of the calling thread takes part.
std::vector<ColumnAnswer> askOnFreshThread(const WorldGen& g, const std::vector<std::pair<int, int>>& cols,
                                           bool reverse = false)
{
    // Sized before the thread starts, so each answer is stored at its column's own index. A
    // reversed walk therefore returns its answers in the same order as a forward one.
    std::vector<ColumnAnswer> out(cols.size());
    std::thread t([&] {
        for (size_t n = 0; n < cols.size(); ++n) {
            size_t i = reverse ? cols.size() - 1 - n : n;
            out[i] = ask(g, cols[i].first, cols[i].second);
        }
    });
    // The thread uses cols and out by reference, so it must finish before out is returned.
    t.join();
    return out;
}

} // namespace

// The second generator walks the columns backwards. An answer that depended on which column was
// asked before it would differ between the two runs.
TEST(WorldGenCore, TwoGeneratorsOfOneSeedAnswerAlike)
{
    WorldGen a(1337);
    WorldGen b(1337);
    const auto cols = sampleColumns();
    std::vector<ColumnAnswer> ra = askOnFreshThread(a, cols);
    std::vector<ColumnAnswer> rb = askOnFreshThread(b, cols, true);
    for (size_t i = 0; i < cols.size(); ++i)
        EXPECT_TRUE(ra[i] == rb[i]) << "column " << cols[i].first << "," << cols[i].second;

    // The same thread asking again, now with warm memos, still agrees.
    for (size_t i = 0; i < cols.size(); ++i)
        EXPECT_TRUE(ask(a, cols[i].first, cols[i].second) == ra[i]);
}

// Per-thread memos are shared by every generator on the thread: a second
// world asking for the same column right after the first must get its own answer.
TEST(WorldGenCore, TwoSeedsTakingTurnsOnOneThreadKeepTheirOwnAnswers)
{
    // The references come from separate threads, where each seed was alone. The loop below then
    // asks a, b and a again for one column: the second question catches b being given a's memo,
    // the third catches a being given b's.
    WorldGen a(1337);
    WorldGen b(1338);
    const auto cols = sampleColumns();
    std::vector<ColumnAnswer> ra = askOnFreshThread(a, cols);
    std::vector<ColumnAnswer> rb = askOnFreshThread(b, cols);
    int differ = 0;
    for (size_t i = 0; i < cols.size(); ++i) {
        const auto [x, z] = cols[i];
        EXPECT_TRUE(ask(a, x, z) == ra[i]) << "column " << x << "," << z;
        EXPECT_TRUE(ask(b, x, z) == rb[i]) << "column " << x << "," << z;
        EXPECT_TRUE(ask(a, x, z) == ra[i]) << "column " << x << "," << z;
        // Counts the columns where the seeds really disagree. With 242 columns, more than 121 must
        // differ; where the answers are equal, a mixed-up memo could not be seen.
        differ += !(ra[i] == rb[i]);
    }
    // Otherwise the turns would prove nothing.
    EXPECT_GT(differ, static_cast<int>(cols.size()) / 2);
}

// The overworld passes also make the chunks of a mode past the table, whose
// ground is another: the heights they leave in the thread's memo are not the
// overworld's of the same seed.
TEST(WorldGenCore, AChunkOfAModePastTheTableLeavesTheOverworldsAnswersOfItsSeed)
{
    // The chunk generated below and the 36 columns asked for afterwards cover the same 16 by 16
    // area, so each question falls on a column whose height the other mode has just worked out.
    BlockRegistry::init();
    const WorldGen over(1337);
    std::vector<std::pair<int, int>> cols;
    for (int z = 0; z < 16; z += 3)
        for (int x = 0; x < 16; x += 3)
            cols.push_back({x, z});
    const std::vector<ColumnAnswer> alone = askOnFreshThread(over, cols);
    // A new thread starts with cold memos, so what they hold when the overworld is asked was left
    // there by the chunk of the other mode.
    std::thread t([&] {
        const WorldGen beyond(1337u, static_cast<GenMode>(200));
        Chunk chunk(ChunkPos{0, 0});
        beyond.generateChunk(chunk);
        for (size_t i = 0; i < cols.size(); ++i)
            EXPECT_TRUE(ask(over, cols[i].first, cols[i].second) == alone[i])
                << "column " << cols[i].first << "," << cols[i].second << " height " << alone[i].terrain << " now "
                << over.terrainHeightAt(cols[i].first, cols[i].second);
    });
    t.join();
}

// Compares two neighbouring seeds over 12 by 12 columns. Continentalness and humidity are
// continuous values and must differ in all 144. Biomes are a short list in which two seeds often
// agree by chance, so more than 48 differences are enough.
TEST(WorldGenCore, ChangingOnlyTheSeedChangesContinentsClimateAndBiomes)
{
    WorldGen a(1337);
    WorldGen b(1338);
    int contDiff = 0, climDiff = 0, biomeDiff = 0, total = 0;
    // The origin itself is a lattice point of every noise layer, where all seeds read 0.
    for (int z = 100; z < 3072; z += 256) {
        for (int x = 100; x < 3072; x += 256) {
            ++total;
            contDiff += a.continentalnessAt(x, z) != b.continentalnessAt(x, z);
            climDiff += a.rawClimateAt(x, z).humidity != b.rawClimateAt(x, z).humidity;
            biomeDiff += a.biomeAt(x, z) != b.biomeAt(x, z);
        }
    }
    EXPECT_EQ(contDiff, total);
    EXPECT_EQ(climDiff, total);
    EXPECT_GT(biomeDiff, total / 3);
}

// The threads share one generator but no output: each writes to its own row of got, which has its
// full size before any thread starts. That keeps the test free of locks, and a mismatch then
// points at the generator.
TEST(WorldGenCore, EightThreadsOnOneGeneratorMatchOneThread)
{
    WorldGen g(20260702);
    const auto cols = sampleColumns();
    const std::vector<ColumnAnswer> reference = askOnFreshThread(g, cols);

    // Fresh threads start on cold memos; each walks the columns from its own offset.
    std::vector<std::vector<ColumnAnswer>> got(8, std::vector<ColumnAnswer>(cols.size()));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while the threads run; by reference,
        // several threads could write the same row.
        threads.emplace_back([&, t] {
            for (size_t n = 0; n < cols.size(); ++n) {
                // Thread 3, for example, starts at column 21 and wraps round at the end, so every
                // thread still visits each column once while the threads work on different columns
                // at the same moment.
                size_t i = (n + static_cast<size_t>(t) * 7) % cols.size();
                got[t][i] = ask(g, cols[i].first, cols[i].second);
            }
        });
    }
    // Every thread is joined before the rows are read, so the comparison below sees finished
    // answers.
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < 8; ++t)
        for (size_t i = 0; i < cols.size(); ++i)
            EXPECT_TRUE(got[t][i] == reference[i]) << "thread " << t << " column " << i;
}

// Values 0 to 4 have names of their own. Any byte after them reads as Temperate, checked here at
// the first such value, at one in the middle and at the last.
TEST(WorldGenCore, ClimateNamesCoverEveryByte)
{
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "Polar"}, {1, "Temperate"}, {2, "Tropical"}, {3, "Arid"}, {4, "Wetland"},
        {5, "Temperate"}, {200, "Temperate"}, {255, "Temperate"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(climateName(static_cast<Climate>(c.value)), c.text) << c.value;
}

// The rows are picked from different parts of the table. The lookup goes by the biome's number, so
// a row inserted or left out would shift the ones after it and show up here as a wrong name.
TEST(WorldGenCore, BiomeTableRows)
{
    const struct {
        Biome biome;
        const char* name;
        float temperature;
        float humidity;
        bool aquatic;
    } rows[] = {
        {Biome::Ocean, "Ocean", 0.0f, 1.0f, true},
        {Biome::BlankRoom, "Blank Room", -0.5f, -0.5f, false},
        {Biome::SulfurSea, "Sulfur Sea", 0.65f, 1.0f, true},
        {Biome::NoahsArkOcean, "Noah's Ark Ocean", 0.3f, 1.0f, true},
        {Biome::HairdryerFields, "Hairdryer Fields", 0.82f, -0.62f, false},
        {Biome::Homeroom, "Homeroom", 0.34f, 0.18f, false},
        {Biome::CastlePlus, "Castle+", 0.18f, 0.54f, false},
        {Biome::Dodivuv, "Land of Brimstone (Dodivuv)", 0.72f, -0.2f, false},
        {Biome::LatteSea, "Latte Sea", 0.46f, 1.0f, true},
        {Biome::Volcanic, "Volcanic", 0.85f, -0.35f, false},
    };
    for (const auto& r : rows) {
        const BiomeStats& s = WorldGen::biomeStats(r.biome);
        EXPECT_STREQ(s.name, r.name);
        EXPECT_FLOAT_EQ(s.temperature, r.temperature) << r.name;
        EXPECT_FLOAT_EQ(s.humidity, r.humidity) << r.name;
        EXPECT_EQ(s.aquatic, r.aquatic) << r.name;
    }

    // Exactly the water biomes are aquatic; every number stays in its range.
    const Biome water[] = {Biome::Ocean, Biome::DeepOcean, Biome::KelpForest, Biome::CoralReef, Biome::River,
                           Biome::SulfurSea, Biome::NoahsArkOcean, Biome::Lake, Biome::PoopSea, Biome::SewageDelta,
                           Biome::MethaneMarsh, Biome::CornReef, Biome::LatteSea};
    // Runs over the whole enum and checks both directions: a listed water biome must be aquatic,
    // and a biome missing from the list must not be. A new water biome has to be added to the list
    // above.
    for (int i = 0; i < static_cast<int>(Biome::COUNT); ++i) {
        const BiomeStats& s = WorldGen::biomeStats(static_cast<Biome>(i));
        bool expectWater = false;
        for (Biome w : water)
            expectWater |= static_cast<int>(w) == i;
        EXPECT_EQ(s.aquatic, expectWater) << s.name;
        EXPECT_GT(std::strlen(s.name), 0u);
        EXPECT_TRUE(s.temperature >= -1.0f && s.temperature <= 1.0f) << s.name;
        EXPECT_TRUE(s.humidity >= -1.0f && s.humidity <= 1.0f) << s.name;
        EXPECT_TRUE(s.roughness >= 0.0f && s.roughness <= 1.0f) << s.name;
        EXPECT_TRUE(s.danger >= 0.0f && s.danger <= 1.0f) << s.name;
    }

    // A number past the table reads the Plains row instead of memory beyond it.
    EXPECT_STREQ(WorldGen::biomeStats(static_cast<Biome>(66)).name, "Plains");
    // The largest value a byte can hold, to show that the fallback covers the whole range and not
    // just the first number past the table.
    EXPECT_STREQ(WorldGen::biomeStats(static_cast<Biome>(255)).name, "Plains");
}

TEST(WorldGenCore, DefaultSuperflatConfigAndItsBiome)
{
    SuperflatConfig def;
    EXPECT_EQ(def.biome, Biome::Plains);
    // An ASSERT, because the next lines index three layers and would read past the end of a
    // shorter list.
    ASSERT_EQ(def.layers.size(), 3u);
    EXPECT_EQ(def.layers[0].block, BlockId::Bedrock);
    EXPECT_EQ(def.layers[1].block, BlockId::Dirt);
    EXPECT_EQ(def.layers[2].block, BlockId::Grass);
    int total = 0;
    for (const SuperflatLayer& l : def.layers)
        total += l.count;
    EXPECT_EQ(total, 5);

    SuperflatConfig desert;
    desert.biome = Biome::Desert;
    // A superflat world has one biome everywhere, so the position asked for is arbitrary.
    EXPECT_EQ(WorldGen(7, GenMode::Superflat, desert).biomeAt(1000, -5), Biome::Desert);
    // A biome number past the table (from a hand-made configuration) reads as Plains.
    SuperflatConfig bad;
    bad.biome = static_cast<Biome>(200);
    WorldGen g(7, GenMode::Superflat, bad);
    EXPECT_EQ(g.biomeAt(3, 4), Biome::Plains);
    // The climate has to fall back to the same Plains row as the biome; otherwise the two queries
    // would describe different ground.
    EXPECT_EQ(g.climateAt(3, 4).temperature, WorldGen::biomeStats(Biome::Plains).temperature);
}

// Pins the hash bit for bit. The pair -1, 2 and the swapped 2, -1 share a seed and salt yet must
// differ, so the order of the coordinates counts. The row with INT32_MIN and INT32_MAX covers the
// extreme coordinates.
TEST(WorldGenCore, CellHashAndSmoothstepValues)
{
    const struct {
        uint32_t seed;
        int32_t a, b;
        uint32_t salt;
        uint32_t hash;
    } hashes[] = {
        {0u, 0, 0, 0u, 0x92e15423u},
        {1337u, 0, 0, 0u, 0x3e409fe9u},
        {1337u, -1, 2, 0x5BEC1A1u, 0xccb584a6u},
        {1337u, 2, -1, 0x5BEC1A1u, 0x9df9e7b4u},
        {0xFFFFFFFFu, INT32_MIN, INT32_MAX, 0xA5B0u, 0xa91384c4u},
        {20260702u, 12, -7, 0x701CA40u, 0x6d9a1bbfu},
    };
    for (const auto& h : hashes)
        EXPECT_EQ(WorldGen(h.seed, GenMode::Skyblock).cellHash(h.a, h.b, h.salt), h.hash) << h.seed << " " << h.a;

    // The curve is t * t * (3 - 2t) with t held to 0 .. 1 first. For t = 0.25 that is 0.0625 * 2.5
    // = 0.15625, while -3 and 7 give the end values 0 and 1.
    const struct {
        float t, v;
    } steps[] = {{-3.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1.0f, 1.0f},
                 {7.0f, 1.0f}};
    for (const auto& s : steps)
        EXPECT_FLOAT_EQ(WorldGen::smoothstep(s.t), s.v) << s.t;
}

// In the other modes these queries must still be callable and give a neutral answer: false, zero
// weight, or a distance of 1e9. Callers can then ask without checking the mode first.
TEST(WorldGenCore, OnlyTheOverworldHasRiversRegionsFaultsAndMacroFields)
{
    EXPECT_TRUE(WorldGen(1).hasRiverGraph());
    EXPECT_EQ(WorldGen(1).mode(), GenMode::Overworld);

    const GenMode others[] = {GenMode::Inferno, GenMode::Jade, GenMode::Second, GenMode::Zodazed};
    for (GenMode mode : others) {
        WorldGen g(1337, mode);
        SCOPED_TRACE(static_cast<int>(mode));
        EXPECT_FALSE(g.hasRiverGraph());
        EXPECT_EQ(g.riverSampleAt(100, 100).feature, 0);
        EXPECT_EQ(g.riverInfluenceAt(100, 100), 0.0f);

        RiverCrossing crossing;
        // A marker value: a search that finds nothing must leave the caller's record as it was.
        // The -7 in floorY below does the same job for the rift query.
        crossing.x = 12.5f;
        EXPECT_FALSE(g.nearestMainRiver(0, 0, 4096, crossing));
        EXPECT_FALSE(g.nearestWaterfall(0, 0, 4096, crossing));
        EXPECT_EQ(crossing.x, 12.5f); // untouched
        RiverGraphStats stats = g.riverGraphStatsNear(0, 0);
        EXPECT_EQ(stats.hash, 0u);
        EXPECT_EQ(stats.nodes + stats.edges + stats.sources + stats.confluences + stats.outlets + stats.lakes, 0);
        // An empty graph breaks none of the three rules, so the flags stay true while the counts
        // and the hash are zero.
        EXPECT_TRUE(stats.acyclic && stats.allReachOcean && stats.downstreamWidthMonotonic);
        EXPECT_FALSE(g.exportRiverGraphMap("/nonexistent/never-written.png", 0, 0, 64, 8));

        SpecialRegionSample r = g.specialRegionAt(1000, 1000);
        EXPECT_EQ(r.biome, Biome::Plains);
        EXPECT_EQ(r.weight, 0.0f);
        Biome b;
        int cx = 0, cz = 0;
        float radius = 0.0f;
        for (int c = -3; c <= 3; ++c)
            EXPECT_FALSE(g.specialRegionCell(c, -c, b, cx, cz, radius));
        WorldGen::FaultSample f = g.faultAt(500, 500);
        EXPECT_EQ(f.distance, 1e9f);
        EXPECT_EQ(f.offset, 0.0f);
        int floorY = -7;
        EXPECT_FALSE(g.faultRiftSlot(500, 500, floorY));
        EXPECT_EQ(floorY, -7);
        WorldGen::Volcano v;
        EXPECT_FALSE(g.volcanoAt(0, 0, v, 1000.0f));
        WorldGen::CliffSpring s;
        EXPECT_FALSE(g.cliffSpringCell(3, 3, s));
        EXPECT_EQ(g.terrainAmpAt(1024, -2048), 0.0f);
        MacroTerrain m = g.macroTerrainAt(1024, -2048, true);
        EXPECT_FALSE(m.upgraded);
        EXPECT_EQ(m.continentalness, 0.0f);
        EXPECT_EQ(m.height, 0);
        int ox = 0, oz = 0;
        // Zodazed is left out because it is the mode that does have school centres; a later test
        // searches for one.
        if (mode != GenMode::Zodazed) {
            EXPECT_FALSE(g.zodazedSchoolCenterAt(100, 100, ox, oz));
        }
    }
}

// Sweeps 9 by 9 columns, 1500 blocks apart, on both sides of the origin.
TEST(WorldGenCore, ClimateStaysInRangeAndRawClimateIsUnclassified)
{
    WorldGen g(539363346);
    for (int z = -6000; z <= 6000; z += 1500) {
        for (int x = -6000; x <= 6000; x += 1500) {
            ClimateSample c = g.climateAt(x, z);
            EXPECT_TRUE(std::isfinite(c.temperature) && c.temperature >= -1.0f && c.temperature <= 1.0f);
            EXPECT_TRUE(std::isfinite(c.humidity) && c.humidity >= -1.0f && c.humidity <= 1.0f);
            // The five named climates have the numbers 0 to 4.
            EXPECT_LE(static_cast<int>(c.climate), 4);
            ClimateSample raw = g.rawClimateAt(x, z);
            // The raw sample fills in temperature and humidity only. Its climate stays Temperate
            // at every column, so it says nothing about the place.
            EXPECT_EQ(raw.climate, Climate::Temperate);
            // Altitude only cools.
            EXPECT_LE(c.temperature, raw.temperature);
        }
    }
}

// If the biome and climate queries called each other here, the recursion would not end, so
// returning at all is part of what is checked.
TEST(WorldGenCore, ModeValuesPastTheTableUseTheTreeWithoutLooping)
{
    // A mode byte from a damaged save: the biome tree asks for the climate,
    // which must not ask for the biome again.
    WorldGen g(99, static_cast<GenMode>(200));
    EXPECT_FALSE(g.hasRiverGraph());
    Biome b = g.biomeAt(300, -700);
    EXPECT_LT(static_cast<int>(b), static_cast<int>(Biome::COUNT));
    // River and Lake are ruled out because this mode has no river graph.
    EXPECT_NE(b, Biome::River);
    EXPECT_NE(b, Biome::Lake);
    ClimateSample c = g.climateAt(300, -700);
    EXPECT_TRUE(c.temperature >= -1.0f && c.temperature <= 1.0f);
}

// The switch can be changed while the generator lives, so a remembered answer must count only for
// the setting it was made under. The second round matters: there the valley is switched on again
// after answers without it were remembered for the same columns.
TEST(WorldGenCore, StoryValleySwitchIsNeverAnsweredFromTheOtherSetting)
{
    WorldGen g(1337);
    // Each setting asked twice in a row, so the second answer is the memo's.
    for (int round = 0; round < 2; ++round) {
        g.dodivuvTerrain.store(true);
        EXPECT_EQ(g.biomeAt(0, 0), Biome::Dodivuv);
        EXPECT_EQ(g.biomeAt(0, 0), Biome::Dodivuv);
        // This column is inside the valley's core but east of x 80, where the town proper ends, so
        // it is moor and not town.
        EXPECT_EQ(g.biomeAt(136, 0), Biome::AshfallMoor);
        EXPECT_EQ(g.terrainHeightAt(0, 34), 82);
        EXPECT_EQ(g.terrainHeightAt(0, 34), 82);
        // The valley has a river of its own along x 196, shaped by its ground height. The river
        // graph must still report none there.
        EXPECT_EQ(g.riverSampleAt(196, 0).feature, 0);

        g.dodivuvTerrain.store(false);
        for (int i = 0; i < 2; ++i) {
            Biome b = g.biomeAt(0, 0);
            EXPECT_NE(b, Biome::Dodivuv);
            EXPECT_NE(b, Biome::AshfallMoor);
            EXPECT_NE(g.biomeAt(136, 0), Biome::AshfallMoor);
        }
        // Below an amplitude of 0.5 there are no overhangs, so the two heights must agree. With a
        // larger amplitude they may differ and nothing is compared.
        if (g.terrainAmpAt(0, 34) < 0.5f) {
            EXPECT_EQ(g.terrainHeightAt(0, 34), g.surfaceHeight(0, 34));
        }
        // For this seed the natural ground is not at the town's height of 82. That is what lets
        // the height checks tell the two settings apart.
        EXPECT_NE(g.terrainHeightAt(0, 34), 82);
    }
}

// Two generators of one seed, one with the valley switched off, show what the region would be
// without the town. The core ends at x 292 and z -80, so 292, -80 is its last corner column and
// has no region, while 293, -81 just outside keeps the full one.
TEST(WorldGenCore, SpecialRegionsGiveWayOnlyInsideTheTownsCore)
{
    // Seed 354 has a region over the town's north-east corner and beyond the end of its blend.
    WorldGen town(354);
    WorldGen wild(354);
    wild.dodivuvTerrain.store(false);
    const struct {
        int x, z;
        bool core;
    } columns[] = {{302, -144, false}, {302, -143, false}, {300, -120, false}, {293, -81, false}, {292, -80, true}, {280, -75, true}};
    for (const auto& c : columns) {
        const SpecialRegionSample alone = wild.specialRegionAt(c.x, c.z);
        const SpecialRegionSample here = town.specialRegionAt(c.x, c.z);
        EXPECT_GT(alone.weight, 0.5f) << c.x << "," << c.z << " lies in the region without the town";
        if (c.core) {
            EXPECT_EQ(here.weight, 0.0f) << c.x << "," << c.z;
        } else {
            EXPECT_EQ(here.biome, alone.biome) << c.x << "," << c.z;
            EXPECT_EQ(here.weight, alone.weight) << c.x << "," << c.z;
        }
    }
    // Where the town's blend ends the ground runs on as it does without the town.
    const int step = town.terrainHeightAt(302, -144) - town.terrainHeightAt(302, -143);
    const int wildStep = wild.terrainHeightAt(302, -144) - wild.terrainHeightAt(302, -143);
    EXPECT_LE(std::abs(step - wildStep), 1) << step << " against " << wildStep;
}

// Two seeds count as tutorial seeds, and the number right after the first does not. The campus box
// includes its edges: x -96 to 96 and z -48 to 150, with each column one step outside rejected.
TEST(WorldGenCore, TutorialSeedsFlattenTheCampusAndSkipTheStoryValley)
{
    const struct {
        uint32_t seed;
        bool tutorial;
    } seeds[] = {{3602012u, true}, {0xC3CED812u, true}, {3602013u, false}, {0u, false}, {1337u, false}};
    for (const auto& s : seeds)
        EXPECT_EQ(TutorialWorld::isSeed(s.seed), s.tutorial) << s.seed;

    const struct {
        int x, z;
        bool in;
    } campus[] = {{-96, -48, true}, {96, 150, true}, {0, 0, true}, {-97, 0, false}, {97, 0, false},
                  {0, -49, false}, {0, 151, false}};
    for (const auto& c : campus)
        EXPECT_EQ(TutorialWorld::inCampus(c.x, c.z), c.in) << c.x << "," << c.z;

    WorldGen g(TutorialWorld::kSeed);
    EXPECT_EQ(g.terrainHeightAt(0, 0), 64);
    // A corner of the campus, so the flat ground at 64 has to reach right to the edge.
    EXPECT_EQ(g.terrainHeightAt(-96, 150), 64);
    EXPECT_EQ(g.biomeAt(40, 100), Biome::Plains);
    EXPECT_EQ(g.specialRegionAt(10, 10).weight, 0.0f);
    // Outside the campus the valley's town would stand, but a tutorial world has none.
    Biome b = g.biomeAt(200, 0);
    EXPECT_NE(b, Biome::Dodivuv);
    EXPECT_NE(b, Biome::AshfallMoor);
}

// The core is the box x -72 to 292 and z -80 to 80, edges included. Distance is measured in a
// straight line to that box: 295, 84 is 3 blocks past one edge and 4 past the other, which gives
// 5.
TEST(WorldGenCore, StoryValleyShape)
{
    const struct {
        int x, z;
        bool core;
        float distance;
    } box[] = {
        {-72, 80, true, 0.0f}, {292, -80, true, 0.0f}, {0, 0, true, 0.0f},  {-73, 0, false, 1.0f},
        {293, 0, false, 1.0f}, {0, 81, false, 1.0f},   {295, 84, false, 5.0f}, {-75, -84, false, 5.0f},
    };
    for (const auto& b : box) {
        EXPECT_EQ(Dodivuv::core(b.x, b.z), b.core) << b.x << "," << b.z;
        EXPECT_FLOAT_EQ(Dodivuv::coreDistance(b.x, b.z), b.distance) << b.x << "," << b.z;
    }
    // The weights follow a smoothstep of 1 - distance / 64. Halfway, at 32 blocks, that is 0.5,
    // and from 64 blocks on it is 0. At 40 blocks t is 0.375 and the weight 0.316; at 42 it is
    // 0.344 and 0.273, on either side of the town's limit of 0.3.
    EXPECT_FLOAT_EQ(Dodivuv::terrainWeight(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(Dodivuv::terrainWeight(292 + 32, 0), 0.5f);
    EXPECT_FLOAT_EQ(Dodivuv::terrainWeight(292 + 64, 0), 0.0f);
    EXPECT_FLOAT_EQ(Dodivuv::terrainWeight(-72 - 200, 0), 0.0f);

    // The town proper ends at x 80 and where the weight falls to 0.3.
    EXPECT_TRUE(Dodivuv::city(79, 0));
    EXPECT_FALSE(Dodivuv::city(80, 0));
    EXPECT_TRUE(Dodivuv::city(-72 - 40, 0));  // weight 0.316
    EXPECT_FALSE(Dodivuv::city(-72 - 42, 0)); // weight 0.273

    // Each row stands for one part of the valley's ground. Where two parts overlap the row fixes
    // which wins: at 196, 0 the road crosses the river, and the bed's 76 must come out.
    const struct {
        int x, z, y;
        const char* why;
    } ground[] = {
        {196, 0, 76, "river bed wins over the bridge road"},
        {196, 20, 76, "river bed"},
        {203, 0, 79, "bank, 7 from the river line"},
        {204, 0, 80, "bank, 8 from the river line"},
        {270, 30, 82, "Reedbank's fields"},
        {0, 34, 82, "spawn square"},
        {136, 0, 82, "Outer Brimstone"},
        {100, -64, 98, "the hill north of the road"},
        {171, 64, 93, "the hill south of the road"},
        {100, -40, 89, "hill sunk toward the road"},
        {-60, 60, 83, "rolling ground west of the town"},
    };
    for (const auto& g : ground)
        EXPECT_EQ(Dodivuv::surfaceY(g.x, g.z), g.y) << g.why;
}

// Sweeps land and sea on strides of 37 and 41 blocks. At sea, where continentalness is -0.14 or
// less, no fault may act: the distance is the 1e9 that means none, the strength is zero and there
// is no rift.
TEST(WorldGenCore, FaultSidesStandApartByHalfTheThrow)
{
    WorldGen g(1337);
    int sides = 0, sea = 0;
    for (int z = -3000; z <= 3000; z += 37) {
        for (int x = -3000; x <= 3000; x += 41) {
            WorldGen::FaultSample f = g.faultAt(x, z);
            if (g.continentalnessAt(x, z) + 0.14f <= 0.0f) {
                ++sea;
                EXPECT_EQ(f.distance, 1e9f);
                EXPECT_EQ(f.strength, 0.0f);
                int floorY = 0;
                EXPECT_FALSE(g.faultRiftSlot(x, z, floorY));
                continue;
            }
            if (f.strength <= 0.0f)
                continue;
            EXPECT_LE(f.strength, 1.0f);
            EXPECT_TRUE(f.width >= 5.0f && f.width <= 14.0f);
            // A distance of exactly 1000 either way marks a column that stands wholly on one side,
            // and its sign tells which. With width 10 and strength 1 one side is raised by 5 and
            // the other lowered by 5, so they stand 10 apart.
            if (std::fabs(f.distance) == 1000.0f) {
                ++sides;
                float half = 0.5f * f.width * f.strength;
                EXPECT_FLOAT_EQ(f.offset, f.distance > 0.0f ? half : -half);
            }
        }
    }
    // Without enough columns of both kinds the checks inside the loop would pass without having
    // tested anything.
    EXPECT_GT(sides, 100);
    EXPECT_GT(sea, 100);
}

// Walks 13 by 13 region cells, each 640 blocks wide, and checks every region found. A radius of up
// to 213 is more than the 170 blocks kept from the edge, so a region can reach 43 blocks into the
// next cell; a search must not stop at the cell of the column asked about.
TEST(WorldGenCore, VolcanoRecordsAndRegionBounds)
{
    WorldGen g(1337);
    int volcanoes = 0, regions = 0;
    for (int cz = -6; cz <= 6; ++cz) {
        for (int cx = -6; cx <= 6; ++cx) {
            Biome b;
            int x = 0, z = 0;
            float r = 0.0f;
            if (!g.specialRegionCell(cx, cz, b, x, z, r))
                continue;
            ++regions;
            // The centre keeps 170 blocks from its cell's edges.
            EXPECT_TRUE(x >= 640 * cx + 170 && x < 640 * cx + 470);
            EXPECT_TRUE(z >= 640 * cz + 170 && z < 640 * cz + 470);
            EXPECT_TRUE(r >= 118.0f && r <= 213.0f);
            EXPECT_TRUE(g.specialRegionMayTouch(b, x - 5, z - 5, x + 5, z + 5));
            // The box is the one that touches the region just above, so the false answer comes
            // from the biome and not from the place.
            EXPECT_FALSE(g.specialRegionMayTouch(Biome::Desert, x - 5, z - 5, x + 5, z + 5));

            WorldGen::Volcano v;
            // A marker that shows whether a cell without a volcano leaves the record alone.
            v.cx = 12345;
            bool isVolcano = g.volcanoCell(cx, cz, v);
            EXPECT_EQ(isVolcano, b == Biome::Volcanic);
            if (!isVolcano) {
                EXPECT_EQ(v.cx, 12345); // untouched
                continue;
            }
            ++volcanoes;
            EXPECT_EQ(v.cx, x);
            EXPECT_EQ(v.cz, z);
            EXPECT_TRUE(v.coneR >= 78.0f && v.coneR <= 117.0f);
            EXPECT_TRUE(v.craterR >= 11.0f && v.craterR <= 16.0f);
            EXPECT_TRUE(v.height >= 46.0f && v.height <= 75.0f);
            EXPECT_TRUE(v.craterDepth >= 9.0f && v.craterDepth <= 12.0f);
            EXPECT_GE(v.baseY, 66.0f);
            // Works out the height of the cone at the crater's edge; the lava stands 3 below it,
            // after rounding. With base 66, height 60, crater radius 12 and cone radius 96, the
            // rim is 66 + 60 * 0.875^1.35, about 116.1, and the lava is at 113.
            float rim = v.baseY + v.height * std::pow(1.0f - v.craterR / v.coneR, 1.35f);
            EXPECT_EQ(v.lavaY, static_cast<int>(std::round(rim)) - 3);

            WorldGen::Volcano at;
            // Offsets of 3 and -4 put the column exactly 5 blocks from the centre, which gives a
            // distance that can be checked without any margin of doubt.
            ASSERT_TRUE(g.volcanoAt(x + 3, z - 4, at, 0.0f));
            EXPECT_EQ(at.cx, x);
            EXPECT_FLOAT_EQ(at.distance, 5.0f);
            WorldGen::Volcano near;
            // The radius is inclusive: 5 finds a volcano 5 blocks away, and 4 does not.
            ASSERT_TRUE(g.nearestVolcano(x + 3, z - 4, 5, near));
            EXPECT_EQ(near.cz, z);
            EXPECT_FALSE(g.nearestVolcano(x + 3, z - 4, 4, near));
        }
    }
    EXPECT_GT(regions, 20);
    EXPECT_GT(volcanoes, 0);
    WorldGen::Volcano none;
    EXPECT_FALSE(g.nearestVolcano(0, 0, -1, none));
}

// First finds a lair from the origin, then asks again from its centre and from columns beside it.
// A radius of 0 answers at the centre itself and not one block away.
TEST(WorldGenCore, LairAndSchoolSearchesFindTheirOwnCentres)
{
    WorldGen g(4242, GenMode::RevavAri);
    int lx = 0, lz = 0;
    ASSERT_TRUE(g.revavAriLairCenterNear(0, 0, 600, lx, lz));
    int ox = 0, oz = 0;
    EXPECT_TRUE(g.revavAriLairCenterNear(lx, lz, 0, ox, oz));
    EXPECT_EQ(ox, lx);
    EXPECT_EQ(oz, lz);
    EXPECT_FALSE(g.revavAriLairCenterNear(lx + 1, lz, 0, ox, oz));
    EXPECT_TRUE(g.revavAriLairCenterNear(lx + 5, lz, 5, ox, oz)); // exactly the radius away
    EXPECT_FALSE(g.revavAriLairCenterNear(lx + 5, lz, 4, ox, oz));
    EXPECT_EQ(g.biomeAt(lx + 20, lz), Biome::SleepyStarGrove);

    WorldGen school(4242, GenMode::Zodazed);
    int sx = 0, sz = 0;
    bool found = false;
    // Tries a column every 40 blocks, up to 50 by 50 of them. Both loop conditions test found, so
    // the search stops at the first hit and sx, sz keep that school's centre.
    for (int z = 0; z < 2000 && !found; z += 40)
        for (int x = 0; x < 2000 && !found; x += 40)
            found = school.zodazedSchoolCenterAt(x, z, sx, sz);
    ASSERT_TRUE(found);
    int tx = 0, tz = 0;
    // Asking at the centre must give the same centre back, so any column of a school leads to one
    // fixed point.
    ASSERT_TRUE(school.zodazedSchoolCenterAt(sx, sz, tx, tz));
    EXPECT_EQ(tx, sx);
    EXPECT_EQ(tz, sz);
    EXPECT_EQ(school.biomeAt(sx, sz), Biome::EndlessSchool);
    // The overworld of the same seed has no school at that very place.
    EXPECT_FALSE(WorldGen(4242).zodazedSchoolCenterAt(sx, sz, tx, tz));
}

// Looks through 28 by 28 cells of 40 blocks and checks each spring found there. The source keeps 6
// blocks from its cell's edges along x, and the water falls at least 9 blocks.
TEST(WorldGenCore, CliffSpringsDropOntoDryGround)
{
    WorldGen g(1337);
    int springs = 0;
    for (int cz = 2; cz < 30; ++cz) {
        for (int cx = 2; cx < 30; ++cx) {
            WorldGen::CliffSpring s;
            if (!g.cliffSpringCell(cx, cz, s))
                continue;
            ++springs;
            EXPECT_TRUE(s.x >= 40 * cx + 6 && s.x < 40 * cx + 34);
            EXPECT_TRUE(std::abs(s.dirX) + std::abs(s.dirZ) == 1);
            // The direction is one step along one axis, so this product gives the number of blocks
            // from source to foot. From 100, 50 facing east to a foot at 102, 50 it is 2. The two
            // equalities below then rule out any shift to the side.
            int step = (s.footX - s.x) * s.dirX + (s.footZ - s.z) * s.dirZ;
            EXPECT_TRUE(step >= 1 && step <= 3);
            EXPECT_EQ(s.footX, s.x + step * s.dirX);
            EXPECT_EQ(s.footZ, s.z + step * s.dirZ);
            EXPECT_GE(s.topY - s.footY, 9);
            EXPECT_GE(s.footY, 63);
            EXPECT_TRUE(s.width == 1 || s.width == 2);
            // Ties the spring to the real ground: its top must be the terrain height of the column
            // it starts in.
            EXPECT_EQ(s.topY, g.terrainHeightAt(s.x, s.z));
            Biome b = g.biomeAt(s.x, s.z);
            EXPECT_FALSE(WorldGen::biomeStats(b).aquatic);
            EXPECT_NE(b, Biome::Beach);
            EXPECT_NE(b, Biome::Desert);
            EXPECT_EQ(g.riverInfluenceAt(s.x, s.z), 0.0f);
            EXPECT_EQ(g.riverInfluenceAt(s.footX, s.footZ), 0.0f);
        }
    }
    EXPECT_GT(springs, 0);
}

// Checks on a wide sweep how the surface, the terrain with overhangs and the river bed relate to
// each other.
TEST(WorldGenCore, SurfaceStaysInsideTheWorldAndOverhangsKeepTheirBand)
{
    WorldGen g(20260702);
    // The valley covers part of the sweep and has ground of its own, so it is switched off and the
    // general rules hold for every column.
    g.dodivuvTerrain.store(false);
    for (int z = 0; z < 3072; z += 61) {
        for (int x = 0; x < 3072; x += 59) {
            int s = g.surfaceHeight(x, z);
            EXPECT_TRUE(s >= 4 && s <= 248) << x << "," << z;
            int t = g.terrainHeightAt(x, z);
            if (g.terrainAmpAt(x, z) < 0.5f) {
                EXPECT_EQ(t, s);
            } else {
                // Always solid more than 21 below the surface, never more than 25 above.
                EXPECT_TRUE(t >= s - 22 && t <= s + 25) << x << "," << z;
            }
            RiverSample r = g.riverSampleAt(x, z);
            WorldGen::Volcano v;
            // Within a volcano the surface need not follow the river bed, so those columns are
            // passed over.
            if (r.feature != 0 && !g.volcanoAt(x, z, v, 0.0f)) {
                EXPECT_EQ(s, std::clamp(r.bedY, 4, 248));
            }
        }
    }
}

// Compares three ways to read one noise field: straight from the chunk's lattice, through a column
// view of it, and from a lattice built for one column. Densities are compared exactly, because the
// smallest difference could turn a cell from solid to open and make a probed height disagree with
// the generated chunk.
TEST(WorldGenCore, ColumnProbesReadTheSameOverhangsAsChunkLattices)
{
    // Chunk generation samples one lattice per chunk and reads it a column at
    // a time; a column probe samples only the rows it reaches. All must give
    // every cell the same density.
    NoiseDesc desc;
    desc.seed = noiseSeed(1337, 7000);
    desc.frequency = 0.011f;
    desc.fractal = FractalType::FBm;
    desc.octaves = 3;
    NoiseLayer noise(desc);

    // Negative and far-off chunks are included because a lattice cell is found from the block
    // position, and rounding below zero or far from the origin is where two ways of doing so could
    // part.
    const int chunks[][2] = {{0, 0}, {-1, -1}, {37, -12}, {-5000, 4000}};
    for (const auto& c : chunks) {
        int x0 = c[0] * 16, z0 = c[1] * 16;
        auto chunk = std::make_unique<gen::DensityLattice>();
        // Later reads need a built lattice, so a failed build ends the test here.
        ASSERT_TRUE(chunk->build(noise, x0, x0 + 15, z0, z0 + 15, 1, 248));
        // Steps of 3 and 5 both start at 0 and end at 15, so the chunk's first and last columns
        // are among those read.
        for (int lz = 0; lz < 16; lz += 3) {
            for (int lx = 0; lx < 16; lx += 5) {
                int x = x0 + lx, z = z0 + lz;
                gen::ColumnLattice column(noise, x, z, 1, 248);
                gen::DensityLattice::Column rows(*chunk, x, z);
                for (int y = 248; y >= 1; y -= 7) {
                    ASSERT_EQ(column.density(x, y, z), chunk->density(x, y, z)) << x << "," << y << "," << z;
                    ASSERT_EQ(rows.density(x, y, z), chunk->density(x, y, z)) << x << "," << y << "," << z;
                }
                // Whole columns, over surfaces from the deep sea to the peaks.
                for (int s : {20, 64, 101, 180, 230}) {
                    for (float amp : {0.5f, 4.0f, 21.0f}) {
                        // This probe samples just the rows of the overhang band around s, while
                        // the chunk's lattice holds rows 1 to 248. Equal heights show that the
                        // rows left out do not affect the result.
                        gen::ColumnLattice probe(noise, x, z, gen::overhangBottom(s), gen::overhangTop(s));
                        int h = gen::overhangColumnHeight(probe, x, z, s, amp);
                        EXPECT_EQ(h, gen::overhangColumnHeight(*chunk, x, z, s, amp));
                        // The lowest height allowed is one below the band, for a column in which
                        // no cell of the band is solid.
                        EXPECT_TRUE(h >= gen::overhangBottom(s) - 1 && h <= s + 25);
                    }
                }
            }
        }
    }
}
