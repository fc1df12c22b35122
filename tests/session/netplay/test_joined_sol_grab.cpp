// A joined guest's Sol grab is the host's to grant: its game says the creature
// is hoisted once the host has taken it up, and says nothing of a grab the
// host refused.

#include "support/JoinedPlayRig.h"

#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "session/play/PlayerHookBodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tevak2;
using testsupport::JoinedPlayRig;

namespace joinedsolgrab {

constexpr const char* kHoisted = "[SOL] Hoisted. It wrenches loose in 30s.";

int hoistLines(const Session& s, size_t mark)
{
    const std::vector<std::string> lines = JoinedPlayRig::linesSince(s, mark);
    return static_cast<int>(std::count(lines.begin(), lines.end(), std::string(kHoisted)));
}

} // namespace joinedsolgrab

// Two grabs asked at once: one of a zombie the host has already seen walk off
// out of the hands, one of a zombie in them. The host answers a guest's asks
// in turn, so once the second is said the first was answered too.
TEST(JoinedSolGrab, TheHoistIsSaidOnlyOnceTheHostHasTakenTheCreatureUp)
{
    using namespace joinedsolgrab;
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    ASSERT_TRUE(rig.grantMode(g, GameMode::Sol));
    rig.clearHostEntities();
    rig.heal();
    const glm::vec3 feet = g.world.player.pos;
    const uint32_t gone = rig.spawnOnHost(EntityType::Zombie, feet + glm::vec3(-0.8f, 0.0f, -1.5f));
    const uint32_t near = rig.spawnOnHost(EntityType::Zombie, feet + glm::vec3(0.8f, 0.0f, -1.5f));
    ASSERT_TRUE(rig.passesUntil(
        [&] { return JoinedPlayRig::mirrorIndex(g, gone) >= 0 && JoinedPlayRig::mirrorIndex(g, near) >= 0; }, 120));
    rig.hostEntity(gone)->pos += glm::vec3(0.0f, 0.0f, -20.0f);
    const size_t mark = g.chat.transcript().size();
    PlayRefs& play = *rig.game(g).play;
    ASSERT_EQ(solGrabBody(play, JoinedPlayRig::mirrorIndex(g, gone)), gone) << "the hands close at once";
    ASSERT_EQ(solGrabBody(play, JoinedPlayRig::mirrorIndex(g, near)), near);
    EXPECT_EQ(hoistLines(g, mark), 0) << "nothing is said before the host answers";
    EXPECT_TRUE(rig.passesUntil([&] { return hoistLines(g, mark) >= 1; }, 240));
    EXPECT_EQ(hoistLines(g, mark), 1) << "said once, of the grab the host took";
    EXPECT_TRUE(rig.hostEntity(near)->heldByPlayer);
    EXPECT_FALSE(rig.hostEntity(gone)->heldByPlayer);
    solReleaseBody(play, near, glm::vec3(0.0f), false);
    EXPECT_TRUE(rig.passesUntil([&] { return !rig.hostEntity(near)->heldByPlayer; }, 240));
}
