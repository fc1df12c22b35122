// A joined player's pick at the story's branching stages reaches the host as
// the choice it pressed, and the host's story follows it.

#include "support/JoinedPlayRig.h"

#include "game/sidemodes/DodivuvStory.h"
#include "session/run/StoryWiring.h"
#include "session/story/StoryStep.h"
#include "util/KeyCodes.h"
#include "world/gen/Dodivuv.h"

#include <gtest/gtest.h>

using namespace tevak2;
using testsupport::JoinedPlayRig;

// Runs four branch picks in one session. Each round writes a fresh story state straight into the
// host's level, waits until the guest's client holds that revision, presses one key on the guest
// and runs the guest's story step by hand. The revision ties the rounds together: a pick must
// raise it by exactly one, and the next round starts above it.
TEST(JoinedStory, AGuestsPickAtABranchMovesTheHostsStoryThatWay)
{
    struct Pick {
        DodivuvStage at;
        int key;
        DodivuvStage then;
    };
    // The same key leads elsewhere at another stage: kKey1 + 1 gives BreakLocks at ChooseRoute but
    // Rescue at LastChance.
    const Pick picks[] = {
        {DodivuvStage::ChooseRoute, kKey1 + 1, DodivuvStage::BreakLocks},
        {DodivuvStage::ChooseRoute, kKey1 + 2, DodivuvStage::MayorsOffer},
        {DodivuvStage::LastChance, kKey1 + 1, DodivuvStage::Rescue},
        {DodivuvStage::Welcome, kKeyF, DodivuvStage::Supper},
    };
    JoinedPlayRig rig;
    ASSERT_TRUE(rig.join());
    Session& h = rig.host();
    Session& g = rig.actor();
    ASSERT_TRUE(rig.grantMode(g, GameMode::Creative));
    g.world.player.flying = true;
    uint32_t revision = 40;
    for (const Pick& p : picks) {
        SCOPED_TRACE(static_cast<int>(p.at));
        DodivuvState& story = h.world.level.dodivuv;
        story = DodivuvState{};
        story.enabled = true;
        story.stage = p.at;
        // The guest must not have held this number before, or the wait below could end on an old
        // story: the first round runs at 41, its pick makes 42, the second is set to 43.
        story.revision = ++revision;
        const glm::vec3 target = Dodivuv::beat(static_cast<int>(p.at)).target;
        rig.walkTo(g, target, target + glm::vec3(0.0f, 1.6f, -4.0f));
        ASSERT_TRUE(rig.passesUntil(
            [&] {
                const DodivuvState* held = g.frame.client->hostStory();
                return held != nullptr && held->revision == revision;
            },
            240))
            << "the guest holds the host's story";
        // Its scene was shown; the pick is made with none open.
        g.world.story.dodivuvRevisionSeen = revision;
        g.story.lastSceneRevision = revision;
        g.frame.storyScene = StoryScene{};
        rig.press(g, p.key);
        rig.passes(1);
        StoryRefs refs = storyRefs(g);
        storyStep(refs);
        // The result is not checked here: if the pick never arrives, the stage and revision checks
        // below fail.
        rig.passesUntil([&] { return story.revision != revision; }, 240);
        EXPECT_EQ(static_cast<int>(story.stage), static_cast<int>(p.then));
        EXPECT_EQ(story.revision, revision + 1);
        revision = story.revision;
    }
}
