// A joined game whose host falls silent plays on in its own copy until the
// session is given up: nothing that copy does is the host's world's, and what
// the player carries there stays as it was last kept while the host was heard.

#include "support/JoinedPlayRig.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/MobData.h"
#include "inventory/Inventory.h"
#include "net/Host.h"
#include "session/play/UseActions.h"
#include "server/GuestCarried.h"
#include "session/world/JoinedCarry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace tevak2;
using testsupport::JoinedPlayRig;

// A Sol guest on its last life whose copy dies while the host is silent: the
// host never saw that death, so the record of what it carries there is not
// forfeited with it, and a later join of that world gives it back. Heard, the
// same death forfeits the record as a Sol world's last death does.
TEST(JoinedLostHost, ASolGuestsLastDeathInItsCopyOfASilentHostForfeitsNothingItKeptThere)
{
    struct Case {
        const char* what;
        bool hostSilent;
        bool recordKept;
    };
    const Case cases[] = {
        {"the host is silent", true, true},
        {"the host is heard", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
        ASSERT_TRUE(rig.join());
        Session& g = rig.actor();
        ASSERT_TRUE(rig.grantMode(g, GameMode::Sol));
        ClientStepState& cs = g.hostState.client;
        // The join's end names the record of this host's world.
        restoreJoinedCarry(g.world, cs, *g.frame.client);
        ASSERT_FALSE(cs.carriedFolder.empty()) << "the host showed its identity";
        const std::string folder = cs.carriedFolder;
        const ItemId torch = ItemRegistry::fromResourceId("torch");
        g.world.inventory.add(torch, 5);
        rig.passes(90);
        keepJoinedCarry(g.world, cs, false);
        ASSERT_TRUE(std::filesystem::exists(folder + "/level.dat")) << "kept while the host is heard";
        if (c.hostSilent) {
            rig.host().world.host.reset();
            ASSERT_TRUE(rig.passesUntil([&] { return !g.frame.client->connected(); }, 900));
        }
        g.world.player.solLives = 1;
        g.world.player.health = 0.0f;
        ASSERT_TRUE(rig.passesUntil([&] { return g.frame.gameState == GameState::Dead; }, 30)) << "its copy died";
        EXPECT_EQ(std::filesystem::exists(folder + "/level.dat"), c.recordKept);
        if (!c.recordKept)
            continue;
        Player player;
        Inventory inventory;
        ASSERT_TRUE(restoreGuestCarried(folder, player, inventory));
        EXPECT_EQ(inventory.count(torch), 5) << "what it carried comes back with the next join";
    }
}

// A cage release is asked of the host once, and the next waits for its
// answer; one tried while the host is silent reaches nobody, so nothing
// waits for it: once the host is heard again the release is asked at once.
TEST(JoinedLostHost, ACageReleaseTriedWhileTheHostIsSilentLeavesNothingWaiting)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    net::Host& h = *rig.host().world.host;
    PlayRefs& play = *rig.game(g).play;
    ItemStack caged(items::AnimalCage, 1);
    caged.caged.type = static_cast<uint8_t>(EntityType::Cow);
    caged.caged.traits.meatYield = 120;
    JoinedPlayRig::hold(g, caged);
    const auto use = [&] {
        g.play.usePressed = true;
        g.play.hit.hit = true;
        g.play.hit.cell = glm::ivec3(glm::floor(g.world.player.pos)) + glm::ivec3(2, -1, 0);
        g.play.hit.normal = {0, 1, 0};
        sessionUseActions(play);
        g.play.usePressed = false;
        return g.chat.transcript().back();
    };
    const std::string asking = "[CAGE] Asking the host to release this animal...";
    const std::string waiting = "[CAGE] Waiting for the host to finish the current release.";
    EXPECT_EQ(use(), asking);
    EXPECT_EQ(use(), waiting) << "one release at a time";
    ASSERT_TRUE(rig.passesUntil([&] { return !g.hostState.client.pendingRelease; }, 120)) << "the host answered";
    // The host stops hearing this guest: its game falls silent for it, and the
    // guest joins again as a silent host's guest does.
    ASSERT_TRUE(h.kick(g.frame.client->myId(), false));
    ASSERT_TRUE(rig.passesUntil([&] { return !g.frame.client->connected(); }, 900));
    EXPECT_EQ(use(), asking);
    EXPECT_FALSE(g.hostState.client.pendingRelease) << "nothing went out, so nothing waits";
    ASSERT_TRUE(rig.passesUntil([&] { return g.frame.client->connected(); }, 600)) << "heard again";
    rig.passes(30);
    EXPECT_EQ(use(), asking) << "asked at once, not held behind the one that never went out";
    EXPECT_TRUE(g.hostState.client.pendingRelease);
}
