// The Scatling sea's campaign texts, stages and scales, its dredging loot and
// raft kits, and the sea's biome cells, tides, currents, catches and armour.

#include "block/ItemIds.h"
#include "world/gen/WorldGen.h"
#include "world/themed/ScatlingCampaign.h"
#include "world/themed/ScatlingContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using namespace tevak2;

namespace {

// Checks the Scatling rules as plain functions: campaign results follow from a
// ScatlingCampaignState filled in by hand, and sea results from a seed, a position and a time or
// count. No world or chunk is built. The campaign tests change a few fields of the record and read
// the stage, texts, scales or loot again. Random-looking results are called twice with equal
// arguments to show that they repeat, then counted over many draws to compare how often each comes
// up.
bool mentions(const char* text, const char* word)
{
    return std::string(text).find(word) != std::string::npos;
}

} // namespace

TEST(ScatlingCampaign, StagesTextsAndScalesFollowTheRecord)
{
    ScatlingCampaignState s;
    EXPECT_EQ(ScatlingCampaign::stage(s), 0);
    EXPECT_TRUE(mentions(ScatlingCampaign::stageTitle(s), "STEP 1 OF 3"));
    EXPECT_TRUE(mentions(ScatlingCampaign::objective(s), "Pump Station"));
    EXPECT_TRUE(mentions(ScatlingCampaign::objective(s), "Pipe Terminal"));
    EXPECT_TRUE(mentions(ScatlingCampaign::hint(s), "dock"));
    EXPECT_FLOAT_EQ(ScatlingCampaign::currentScale(s), 1.0f);

    // One repaired pump is enough to leave stage 0, but the purifier stays locked until the Great
    // Clog is beaten.
    s.pumpsRepaired = 1;
    EXPECT_EQ(ScatlingCampaign::stage(s), 1);
    EXPECT_FALSE(ScatlingCampaign::purifierReady(s));
    EXPECT_TRUE(mentions(ScatlingCampaign::stageTitle(s), "WORLD CUP"));
    EXPECT_TRUE(mentions(ScatlingCampaign::hint(s), "Turtles"));

    s.greatClogDefeated = true;
    EXPECT_EQ(ScatlingCampaign::stage(s), 2);
    EXPECT_TRUE(ScatlingCampaign::purifierReady(s));
    EXPECT_TRUE(mentions(ScatlingCampaign::objective(s), "World Cup Trophy"));
    // Taken with one pump repaired and no choice made, so it is 0.965; restoring has to go below
    // that.
    const float before = ScatlingCampaign::currentScale(s);

    // Both endings start from copies of the same record, so their differences come from the
    // purifier choice alone.
    ScatlingCampaignState restored = s;
    restored.purifierChoice = static_cast<uint8_t>(PurifierChoice::Restore);
    EXPECT_EQ(ScatlingCampaign::stage(restored), 3);
    EXPECT_STREQ(ScatlingCampaign::stageTitle(restored), "THE SCATLING SEA IS RESTORED");
    EXPECT_TRUE(mentions(ScatlingCampaign::hint(restored), "Bucket"));
    EXPECT_LT(ScatlingCampaign::currentScale(restored), before);
    EXPECT_LT(ScatlingCampaign::hostileScale(restored), 1.0f);

    ScatlingCampaignState overloaded = s;
    overloaded.purifierChoice = static_cast<uint8_t>(PurifierChoice::Overload);
    EXPECT_EQ(ScatlingCampaign::stage(overloaded), 3);
    EXPECT_TRUE(mentions(ScatlingCampaign::objective(overloaded), "overloaded"));
    // An overload outweighs the repaired pump: the scale ends above the starting 1.0, not just
    // above 0.965.
    EXPECT_GT(ScatlingCampaign::currentScale(overloaded), 1.0f);
    EXPECT_GT(ScatlingCampaign::hostileScale(overloaded), 1.0f);
}

TEST(ScatlingCampaign, CurrentsEaseWithEachPumpUntilTheFloor)
{
    // Each pump takes off 0.035 down to a floor of 0.75. Seven pumps give 1 - 0.245 = 0.755; eight
    // would give 0.72 and are held at 0.75.
    const std::pair<uint16_t, float> cases[] = {{0, 1.0f}, {1, 0.965f}, {7, 0.755f}, {8, 0.75f}, {40, 0.75f}};
    for (const auto& [pumps, scale] : cases) {
        ScatlingCampaignState s;
        s.pumpsRepaired = pumps;
        EXPECT_NEAR(ScatlingCampaign::currentScale(s), scale, 1e-5f) << pumps;
    }
}

TEST(ScatlingCampaign, JobsCycleAndReputationStopsAt999)
{
    ScatlingCampaignState s;
    EXPECT_STREQ(ScatlingCampaign::currentJob(s).title, "Stock the floating pantry");
    for (int i = 0; i < 6; ++i)
        ScatlingCampaign::countJobDone(s);
    EXPECT_EQ(s.jobsCompleted, 6);
    // The six jobs add up to 100 reputation, after which the first job's title comes round again.
    EXPECT_EQ(s.reputation, 8 + 12 + 14 + 18 + 20 + 28);
    EXPECT_STREQ(ScatlingCampaign::currentJob(s).title, "Stock the floating pantry");
    // Even the smallest amount in the sum above, 8, would take 995 to 1003, so the cap at 999 must
    // act.
    s.reputation = 995;
    ScatlingCampaign::countJobDone(s);
    EXPECT_EQ(s.reputation, 999);
    EXPECT_EQ(ScatlingCampaign::currentJob(s).reward, items::ScatlingScrip);
}

TEST(ScatlingCampaign, DredgingAndRaftKits)
{
    ScatlingCampaignState plain, restored, overloaded;
    restored.purifierChoice = 1;
    overloaded.purifierChoice = 2;
    std::map<ItemId, int> plainHauls, overloadHauls;
    int relicsPlain = 0, relicsRestored = 0;
    // Seed and place stay fixed and n alone varies, with the same n used for all three records, so
    // any difference in the hauls comes from the purifier choice.
    for (uint32_t n = 0; n < 2000; ++n) {
        const ItemId a = ScatlingCampaign::dredgeReward(9u, 12, -40, n, plain);
        EXPECT_EQ(a, ScatlingCampaign::dredgeReward(9u, 12, -40, n, plain));
        ++plainHauls[a];
        ++overloadHauls[ScatlingCampaign::dredgeReward(9u, 12, -40, n, overloaded)];
        relicsPlain += a == items::PreFlushRelic ? 1 : 0;
        relicsRestored += ScatlingCampaign::dredgeReward(9u, 12, -40, n, restored) == items::PreFlushRelic ? 1 : 0;
    }
    // Uses count because operator[] would insert a missing item with a zero.
    EXPECT_EQ(plainHauls.count(items::MethaneCanister), 0u) << "methane only after an overload";
    EXPECT_GT(overloadHauls[items::MethaneCanister], 0);
    // The relic band grows from 12 to 20 in 1000 after a restore, so 2000 draws should give about
    // 40 against 24.
    EXPECT_GT(relicsRestored, relicsPlain);
    EXPECT_GT(plainHauls[items::DredgedScrap], plainHauls[items::ScatlingScrip]);

    EXPECT_EQ(ScatlingCampaign::raftKitForBit(1), items::RaftStorageKit);
    EXPECT_EQ(ScatlingCampaign::raftKitForBit(32), items::RaftDredgingKit);
    // 3 is two bits at once, and a kit belongs to a single bit, so no item comes back.
    EXPECT_EQ(ScatlingCampaign::raftKitForBit(3), ITEM_NONE);
    EXPECT_STREQ(ScatlingCampaign::raftUpgradeName(16), "septic armor");
    EXPECT_STREQ(ScatlingCampaign::raftUpgradeName(64), "unknown attachment");
    // 200 is 128 + 64 + 8, yet the result must still be a usable string, not null.
    EXPECT_NE(ScatlingCampaign::raftUpgradeName(200), nullptr) << "a byte of several bits still names something";
}

TEST(ScatlingContent, TidesRiseFallAndRepeat)
{
    EXPECT_EQ(ScatlingContent::tideOffset(30.0), 1);
    EXPECT_EQ(ScatlingContent::tideOffset(90.0), -1);
    EXPECT_EQ(ScatlingContent::tideOffset(0.0), 0);
    // The tide repeats every 120, and times below zero must fit the same cycle; -200.5 stays
    // negative even after one period is added.
    for (double t : {-1.0, -30.0, -90.0, -200.5})
        EXPECT_NEAR(ScatlingContent::tidePhase(t), ScatlingContent::tidePhase(t + 120.0), 1e-5) << t;
    // One period later this is 30, the high tide checked first.
    EXPECT_EQ(ScatlingContent::tideOffset(-90.0), 1);
}

TEST(ScatlingContent, CurrentsAreFixedPerCellAndStrongestAtItsBorder)
{
    const glm::vec2 a = ScatlingContent::currentAt(4, 20, -9, 33.0);
    EXPECT_EQ(a, ScatlingContent::currentAt(4, 20, -9, 33.0));
    // Same cell, same direction; the middle is weakest, the edge full.
    const glm::vec2 middle = ScatlingContent::currentAt(4, 16, 16, 0.0);
    const glm::vec2 edge = ScatlingContent::currentAt(4, 0, 16, 0.0);
    // Cells are 32 wide, so 16, 16 is the middle, where the flow drops to 0.35 of its border
    // strength: 0.2275 against 0.65.
    EXPECT_NEAR(glm::length(middle), 0.65f * 0.35f, 1e-4f);
    EXPECT_NEAR(glm::length(edge), 0.65f * 1.0f, 1e-4f);
    // A zero cross product means the two flows lie along one line, whatever their lengths.
    EXPECT_NEAR(middle.x * edge.y - middle.y * edge.x, 0.0f, 1e-5f);
    // High tide pushes harder.
    EXPECT_NEAR(glm::length(ScatlingContent::currentAt(4, 0, 16, 30.0)), 1.0f, 1e-4f);
    // Negative columns fall in their own cells.
    EXPECT_NE(ScatlingContent::currentAt(4, -1, 16, 0.0), ScatlingContent::currentAt(4, 0, 16, 0.0));
}

TEST(ScatlingContent, BiomesCatchesAndArmour)
{
    // The water around the origin must be the same biome for every seed tried, including the
    // largest 32-bit one.
    for (uint32_t seed : {0u, 1u, 99u, 0xFFFFFFFFu}) {
        EXPECT_EQ(ScatlingContent::biomeAt(seed, 0, 0), Biome::PoopSea);
        EXPECT_EQ(ScatlingContent::biomeAt(seed, 31, 0), Biome::PoopSea);
        EXPECT_EQ(ScatlingContent::biomeAt(seed, -20, 20), Biome::PoopSea);
    }
    std::map<Biome, int> seen;
    // Samples 86 x 86 columns, 96 blocks apart, on both sides of zero.
    for (int x = -4096; x < 4096; x += 96)
        for (int z = -4096; z < 4096; z += 96)
            ++seen[ScatlingContent::biomeAt(7u, x, z)];
    for (Biome b : {Biome::SewageDelta, Biome::MethaneMarsh, Biome::CornReef, Biome::Homeroom, Biome::PoopSea})
        EXPECT_GT(seen[b], 0) << int(b);
    // With the five biomes above all found, a size of five also rules out a sixth.
    EXPECT_EQ(seen.size(), 5u);

    std::map<uint16_t, int> caught;
    for (uint32_t n = 0; n < 3000; ++n) {
        const uint16_t item = ScatlingContent::fishingReward(5u, 100, -3, n);
        EXPECT_EQ(item, ScatlingContent::fishingReward(5u, 100, -3, n));
        ++caught[item];
    }
    EXPECT_EQ(caught.size(), 4u);
    EXPECT_LT(caught[items::ScatlingStrongholdMap], caught[items::StoolEel]);

    // Points are 3 less the open valves, held between 0 and 3: two valves leave 1, while -5 counts
    // as none open and 100 as fully open.
    const std::pair<int, int> armour[] = {{-5, 3}, {0, 3}, {1, 2}, {2, 1}, {3, 0}, {4, 0}, {100, 0}};
    for (const auto& [valves, points] : armour)
        EXPECT_EQ(ScatlingContent::septicArmorForOpenValves(valves), points) << valves;
}

// Hauls at (8, -2) of sea seed 4 whose roll of 1000 sits on each edge of the
// reward bands (the roll in the comment); undecided, restored, overloaded.
TEST(ScatlingCampaign, DredgeBandsMeetAtTheirEdges)
{
    const ItemId relic = items::PreFlushRelic, resin = items::SepticResin, gas = items::MethaneCanister;
    const ItemId scrip = items::ScatlingScrip, scrap = items::DredgedScrap;
    // Undecided, rolls 0 to 11 give the relic, 12 to 89 resin, 90 to 319 scrip and the rest scrap.
    // Restoring stretches the relic band to 19 at resin's cost; overloading turns 90 to 169 from
    // scrip into gas. The rows take the last roll before and the first roll after each edge, so a
    // band off by one fails.
    const struct {
        uint32_t n;
        ItemId undecided, restored, overloaded;
    } hauls[] = {
        {1246, relic, relic, relic}, // 11
        {220, resin, relic, resin},  // 12
        {1591, resin, relic, resin}, // 19
        {103, resin, resin, resin},  // 20
        {1142, resin, resin, resin}, // 89
        {1232, scrip, scrip, gas},   // 90
        {623, scrip, scrip, gas},    // 169
        {1179, scrip, scrip, scrip}, // 170
        {3081, scrip, scrip, scrip}, // 319
        {1063, scrap, scrap, scrap}, // 320
    };
    // One record serves all rows, so the choice must be set again before each draw. The roll
    // depends on seed, place and n: n = 1591 rolls 19 under each choice and gives a relic only
    // when restored.
    ScatlingCampaignState by;
    for (const auto& h : hauls) {
        by.purifierChoice = static_cast<uint8_t>(PurifierChoice::Undecided);
        EXPECT_EQ(ScatlingCampaign::dredgeReward(4, 8, -2, h.n, by), h.undecided) << h.n;
        by.purifierChoice = static_cast<uint8_t>(PurifierChoice::Restore);
        EXPECT_EQ(ScatlingCampaign::dredgeReward(4, 8, -2, h.n, by), h.restored) << h.n;
        by.purifierChoice = static_cast<uint8_t>(PurifierChoice::Overload);
        EXPECT_EQ(ScatlingCampaign::dredgeReward(4, 8, -2, h.n, by), h.overloaded) << h.n;
    }
}
