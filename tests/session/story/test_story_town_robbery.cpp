// The town's robbery puts a lone player on the lamp road: a jump or fall it
// cut short ends there, so the next landing is measured from the road.

#include "game/sidemodes/DodivuvStory.h"
#include "session/Session.h"
#include "session/run/StoryWiring.h"
#include "session/story/StoryStep.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tevak2;

TEST(StoryTownRobbery, PlacesTheRobbedOnTheLampRoadWithTheirFallEnded)
{
    std::unique_ptr<Session> s = std::make_unique<Session>();
    DodivuvState& story = s->world.level.dodivuv;
    story.enabled = true;
    story.stage = DodivuvStage::Hearing;
    story.revision = 40;
    s->world.activeDim = DimId::Overworld;
    const glm::vec3 stand = Dodivuv::beat(static_cast<int>(DodivuvStage::Hearing)).target;
    s->world.player.pos = stand;
    s->world.player.fallStartY = stand.y + 60.0f; // mid-jump from high above
    s->world.player.vel = glm::vec3(0.0f, -12.0f, 0.0f);
    ASSERT_TRUE(Dodivuv::advance(story, story.revision, 0, stand));
    ASSERT_TRUE(Dodivuv::robbed(story.stage));
    StoryRefs refs = storyRefs(*s);
    storyTownStep(refs);
    EXPECT_EQ(s->world.player.pos, Dodivuv::exile);
    EXPECT_EQ(s->world.player.vel, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(s->world.player.fallStartY, Dodivuv::exile.y) << "the ground height is the road's";
}
