// The themed worlds' guide objectives: the Latte markers by journal signal and
// the Revav Ari lair marker that moves on once a lair has been visited, and the
// sewer campaign's marker by stage.

#include "game/progression/DimensionGuides.h"
#include "world/gen/WorldGen.h"
#include "world/themed/LatteIslands.h"
#include "world/structures/ScatlingLandmarks.h"
#include "world/structures/Structures.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

using namespace tevak2;

namespace {

constexpr uint32_t kGuideSeed = 20261219u;
// The guides read their signals from one 32-bit word, so these masks have to name the same bits as
// the code under test.
constexpr uint32_t kCageOpened = 1u << 21;
constexpr uint32_t kLatteBoss = 1u << 22;
constexpr uint32_t kChambers = 1u << 26;
constexpr uint32_t kStarDown = 1u << 16;

} // namespace

TEST(DimensionGuides, LatteMarkersFollowTheSignals)
{
    struct Case {
        uint32_t signals;
        const char* step;
        const char* primary; // "" none
        bool liftSecond;
    };
    // The boss bit outranks the cage: with it alone the guide is already past VANTOSH. The lift is
    // the second marker until the boss falls, then becomes the first, and the chambers bit removes
    // it in either role, which leaves the last row without a marker.
    const Case cases[] = {
        {0, "THE CAGED BOOKCASE", "VANTOSH", true},
        {kCageOpened, "OVERDUE FOREVER", "VANTOSH", true},
        {kCageOpened | kChambers, "OVERDUE FOREVER", "VANTOSH", false},
        {kLatteBoss, "CRUCIBLE LABS", "CRUCIBLE LIFT", false},
        {kLatteBoss | (1u << 15), "KEEP TESTING", "CRUCIBLE LIFT", false},
        {kLatteBoss | kChambers, "THE ISLANDS ARE YOURS", "", false},
    };
    const glm::ivec3 cage = latte::cageLockPos(kGuideSeed);
    for (const Case& c : cases) {
        const GuideObjective g = latteGuide(kGuideSeed, c.signals);
        EXPECT_TRUE(g.active);
        EXPECT_STREQ(g.title, "THE LIMINAL LATTE ISLANDS");
        EXPECT_EQ(g.step, c.step) << c.signals;
        EXPECT_EQ(g.primary.valid, c.primary[0] != '\0') << c.signals;
        if (g.primary.valid) {
            EXPECT_STREQ(g.primary.label, c.primary);
        }
        EXPECT_EQ(g.secondary.valid, c.liftSecond) << c.signals;
        if (std::string(c.primary) == "VANTOSH") {
            // The lock position is a block corner; adding a half on all three axes aims at the
            // middle of that block.
            EXPECT_EQ(g.primary.pos, glm::vec3(cage) + 0.5f);
        }
    }
}

TEST(DimensionGuides, RevavAriLairMarkerAndFragmentTexts)
{
    WorldGen gen(kGuideSeed, GenMode::RevavAri);
    const std::vector<glm::ivec2> lairs = gen.revavAriLairsNear(0, 0, 2400);
    // The guide is expected to pick these two in list order, and lairs[1] is read below, so a
    // world with fewer than two ends the test here.
    ASSERT_GE(lairs.size(), 2u);
    const glm::vec3 origin(0.5f, 80.0f, 0.5f);
    const glm::vec2 first(lairs[0].x + 0.5f, lairs[0].y + 0.5f);
    const glm::vec2 second(lairs[1].x + 0.5f, lairs[1].y + 0.5f);

    GuideObjective g = revavAriGuide(gen, 0, origin, 0, lairs[0]);
    EXPECT_EQ(g.step, "SLEEPY STAR");
    ASSERT_TRUE(g.primary.valid);
    EXPECT_EQ(glm::vec2(g.primary.pos.x, g.primary.pos.z), first) << "before the star falls, a visit changes nothing";
    // The marker floats three blocks over the terrain height of the lair's own column.
    EXPECT_EQ(g.primary.pos.y, static_cast<float>(gen.terrainHeightAt(lairs[0].x, lairs[0].y) + 3));

    g = revavAriGuide(gen, kStarDown, origin, 3, lairs[0]);
    EXPECT_EQ(glm::vec2(g.primary.pos.x, g.primary.pos.z), second) << "the visited lair gives way";
    EXPECT_EQ(g.step, "FIVE PIECES OF BOB");
    EXPECT_EQ(g.detail, "Bob Fragments: 3 of 5. Every lair now keeps a chest with fragments beside its altar.");
    // A count above five still gives the finished step. The far-off position matches neither lair,
    // so none counts as visited.
    EXPECT_EQ(revavAriGuide(gen, kStarDown, origin, 6, {999999, 999999}).step, "BOB IS WHOLE");

}

TEST(DimensionGuides, ScatlingCampaignMarkerByStage)
{
    const WorldGen poop(7u, GenMode::Poop);
    const glm::ivec3 dock = Structures::scatlingDockTerminal();
    const glm::vec3 dockPoint{dock.x + 0.5f, static_cast<float>(dock.y), dock.z + 0.5f};
    glm::vec3 target{0.0f};
    // Standing 900 blocks away changes nothing here: stage 3 still targets the dock.
    ASSERT_TRUE(scatlingCampaignTarget(poop, 3, dockPoint + glm::vec3(900, 0, 0), target));
    EXPECT_EQ(target, dockPoint);
    // Stages run from 0 to 3; one past either end gives no target.
    EXPECT_FALSE(scatlingCampaignTarget(poop, 4, dockPoint, target));
    EXPECT_FALSE(scatlingCampaignTarget(poop, -1, dockPoint, target));

    glm::ivec3 pump{0};
    ASSERT_TRUE(Structures::nearestPumpStation(poop, dock.x, dock.z, pump));
    // This point lies three blocks in x from the one stage 0 aims at. Used as the player's
    // position it is at distance zero, so the station must win over the dock in stage 1.
    const glm::vec3 station{pump.x + 3.5f, static_cast<float>(pump.y), pump.z + 0.5f};
    ASSERT_TRUE(scatlingCampaignTarget(poop, 0, dockPoint, target));
    EXPECT_EQ(target, glm::vec3(pump.x + 0.5f, pump.y, pump.z + 0.5f));
    // The cup stage sends the player to the dock, or to the pump station's room
    // when that is the nearer of the two.
    ASSERT_TRUE(scatlingCampaignTarget(poop, 1, dockPoint, target));
    EXPECT_EQ(target, dockPoint);
    ASSERT_TRUE(scatlingCampaignTarget(poop, 1, station, target));
    EXPECT_EQ(target, station);
}
