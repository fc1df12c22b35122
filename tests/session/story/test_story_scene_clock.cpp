// A story scene's clock runs from the moment the scene opens, also while the
// camera still waits for the ground around the speaker to be drawn.

#include "game/sidemodes/DodivuvStory.h"
#include "session/Session.h"
#include "session/run/StoryWiring.h"
#include "session/story/StoryStep.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tevak2;

TEST(StorySceneClock, RunsFromTheOpeningWhileTheCameraWaits)
{
    std::unique_ptr<Session> s = std::make_unique<Session>();
    DodivuvState& story = s->world.level.dodivuv;
    story.enabled = true;
    story.stage = DodivuvStage::Welcome;
    s->world.activeDim = DimId::Overworld;
    s->world.player.pos = Dodivuv::beat(static_cast<int>(DodivuvStage::Welcome)).target;
    s->world.stepLength = 0.05f;
    ASSERT_TRUE(Dodivuv::visible(story, s->world.player.pos));
    s->frame.storyScene.running = true;
    StoryRefs refs = storyRefs(*s);
    // No chunk of the town is loaded here: the camera cannot be placed yet.
    for (int i = 0; i < 8; ++i)
        storyTownStep(refs);
    ASSERT_TRUE(s->frame.storyScene.running);
    EXPECT_FALSE(s->story.sceneCamera) << "the camera still waits";
    EXPECT_NEAR(s->frame.storyScene.clock, 8 * 0.05, 1e-6) << "the scene's clock counts from its opening";
}
