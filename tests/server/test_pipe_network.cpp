// The sewer pipe network's destination at each step of the campaign.

#include "server/PipeNetwork.h"

#include "dimension/Dimension.h"
#include "level/LevelData.h"
#include "world/gen/WorldGen.h"
#include "world/structures/ScatlingLandmarks.h"
#include "world/structures/Structures.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Asks pipeNetworkDestination where a pipe leads for several states of the saved campaign, and
// compares the answers with landmarks found through the same generator, so no coordinates are
// fixed here. A purifier choice outranks a defeated clog, and that outranks the pumps. The answer
// is a place with a message, a sealed pipe, or nothing.
TEST(PipeNetwork, LeadsToEachCampaignStepsLandmark)
{
    Dimension sea(DimId::Poop, 4242, "", false, GenMode::Poop, SuperflatConfig{});
    const glm::vec3 from{130.7f, 64.0f, -40.2f};
    glm::ivec3 pump{0}, purifier{0};
    // The search takes the block that from lies in, rounded down: z -40.2 is in block -41, not
    // -40.
    ASSERT_TRUE(Structures::nearestPumpStation(sea.generator(), 130, -41, pump));
    ASSERT_TRUE(Structures::grandPurifierLocation(sea.generator(), purifier));

    struct Case {
        uint16_t pumps;
        bool clogDefeated;
        uint8_t choice;
        bool found, sealed;
        glm::vec3 destination;
        const char* message;
    };
    // The offsets end in a half to reach the middle of a cell: -2.5 is the cell three below the
    // pump's x, -3.5 the cell four below the purifier's z. Choices 1 and 2 both lead home.
    const Case cases[] = {
        {0, false, 0, true, false, glm::vec3(pump) + glm::vec3(-2.5f, 0.0f, 0.5f),
         "[PIPE NETWORK] Pump Station. Right-click the big pump in the middle of the room."},
        {2, false, 0, false, true, glm::vec3(0.0f), ""},
        {1, true, 0, true, false, glm::vec3(purifier) + glm::vec3(0.5f, 0.0f, -3.5f),
         "[PIPE NETWORK] The Grand Purifier. Right-click it holding the World Cup Trophy."},
        // A finished campaign goes home whatever the pumps say.
        {0, false, 2, true, false, Structures::scatlingDockArrival(), "[PIPE NETWORK] Back to the arrival dock."},
        {3, true, 1, true, false, Structures::scatlingDockArrival(), "[PIPE NETWORK] Back to the arrival dock."},
    };
    for (const Case& c : cases) {
        LevelData level;
        level.scatlingCampaign.pumpsRepaired = c.pumps;
        level.scatlingCampaign.greatClogDefeated = c.clogDefeated;
        level.scatlingCampaign.purifierChoice = c.choice;
        const PipeDestination d = pipeNetworkDestination(&sea, level, from);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(d.found, c.found);
        EXPECT_EQ(d.sealed, c.sealed);
        EXPECT_EQ(d.destination, c.destination);
        EXPECT_EQ(d.message, c.message);
    }
}

TEST(PipeNetwork, FindsNothingWithoutADimensionOrOutsideTheSea)
{
    LevelData level;
    const PipeDestination none = pipeNetworkDestination(nullptr, level, {});
    EXPECT_FALSE(none.found || none.sealed);
    EXPECT_TRUE(none.message.empty());

    Dimension land(DimId::Overworld, 4242, "", false, GenMode::Overworld, SuperflatConfig{});
    // In the sea this state leads to the purifier, as in the table above, so the dimension is the
    // one reason for finding nothing.
    level.scatlingCampaign.pumpsRepaired = 1;
    level.scatlingCampaign.greatClogDefeated = true;
    EXPECT_FALSE(pipeNetworkDestination(&land, level, {}).found);
}

} // namespace
} // namespace tevak2
