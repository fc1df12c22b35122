// Whole games joined on loopback: a guest lying dead on its death screen is
// done with the world until the host wakes it. Nothing the host's world does
// reaches its body then, as nothing reaches the host's own dead player.

#include "JoinedPlayRows.h"
#include "support/JoinedPlayRig.h"

#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "inventory/Inventory.h"
#include "net/Client.h"
#include "net/Host.h"
#include "session/screens/MenuScreens.h"
#include "session/screens/PlayScreens.h"

#include <gtest/gtest.h>

using namespace tevak2;
using testsupport::JoinedPlayRig;

namespace {

// The actor walks off from the host and the witness, where only it can reach
// what lies at its feet, and dies there.
void dieApart(JoinedPlayRig& rig, const glm::vec3& at)
{
    Session& a = rig.actor();
    rig.walkTo(a, at, at + glm::vec3(4.0f, 1.0f, 0.0f));
    rig.passes(20);
    a.world.player.health = 0.0f;
    ASSERT_TRUE(rig.passesUntil([&] { return a.frame.gameState == GameState::Dead; }, 60));
    // The host has heard of the death before anything else happens.
    ASSERT_TRUE(rig.passesUntil(
        [&] {
            const auto st = rig.host().world.host->guestState(a.frame.client->myId());
            return st && !(st->health > 0.0f);
        },
        120));
}

} // namespace

// The host's blows, fire and a boss's hold, sent to a guest that lies dead:
// no hurt sound, flash, knock-back, flame or move of the body on its death
// screen. Whole again, the same blow lands.
TEST(JoinedDeaths, AGuestLyingDeadTakesNoneOfTheHostsHurtsAndOnceWholeItDoes)
{
    struct Case {
        const char* what;
        float damage;
        uint8_t kind;
    };
    const Case cases[] = {
        {"a blow", 4.0f, EntityManager::kRemoteHitPlain},
        {"a fireball's fire", 3.0f, EntityManager::kRemoteHitSetsAlight},
        {"a boss's hold", 0.0f, EntityManager::kRemoteHitGrabHold},
    };
    const glm::vec3 apart(48.5f, 5.0f, 40.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
        ASSERT_TRUE(rig.join());
        Session& a = rig.actor();
        ASSERT_TRUE(rig.grantMode(a, GameMode::Survival));
        rig.heal();
        dieApart(rig, apart);
        Player& p = a.world.player;
        const glm::vec3 lies = p.pos;
        p.hurtTime = 0.0f;
        p.burnTime = 0.0f;
        p.vel = glm::vec3(0.0f);
        const uint8_t id = a.frame.client->myId();
        const glm::vec3 from = lies + glm::vec3(-2.0f, 3.0f, 0.0f);
        rig.host().world.host->sendHurt(id, c.damage, from, c.kind);
        rig.passes(30);
        EXPECT_EQ(a.frame.gameState, GameState::Dead);
        EXPECT_EQ(p.hurtTime, 0.0f) << "no hurt on the death screen";
        EXPECT_EQ(p.burnTime, 0.0f) << "no flame on a dead body";
        EXPECT_EQ(p.vel, glm::vec3(0.0f)) << "no knock-back";
        EXPECT_EQ(p.zorvekGrabTime, 0.0f) << "no hold";
        EXPECT_EQ(p.pos, lies) << "the body lies where it fell";

        rig.heal();
        rig.passes(5);
        rig.host().world.host->sendHurt(id, c.damage, from, c.kind);
        EXPECT_TRUE(rig.passesUntil(
            [&] { return p.hurtTime > 0.0f || p.burnTime > 0.0f || p.zorvekGrabTime > 0.0f; }, 60))
            << "a living guest takes it";
    }
}

// A drop at the feet of a guest lying dead stays on the ground, in the host's
// world and out of the guest's pack, until the guest is whole again.
TEST(JoinedDeaths, AGuestLyingDeadPicksUpNothingAtItsFeet)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& a = rig.actor();
    ASSERT_TRUE(rig.grantMode(a, GameMode::Survival));
    rig.heal();
    rig.clearHostEntities();
    a.world.inventory.clearAll();
    const glm::vec3 apart(48.5f, 5.0f, 40.5f);
    dieApart(rig, apart);
    rig.hostEntities().spawnDrop(a.world.player.pos + glm::vec3(0.0f, 0.2f, 0.0f), items::Stick, 3);
    rig.hostEntities().flushPending();
    const auto dropsOnHost = [&] {
        int n = 0;
        for (const Entity& e : rig.hostEntities().entities())
            n += e.alive && e.type == EntityType::DroppedItem ? 1 : 0;
        return n;
    };
    rig.passes(120);
    EXPECT_EQ(a.world.inventory.count(items::Stick), 0) << "nothing comes to a dead guest";
    EXPECT_EQ(dropsOnHost(), 1) << "the drop still lies there";

    rig.heal();
    EXPECT_TRUE(rig.passesUntil([&] { return a.world.inventory.count(items::Stick) == 3; }, 240))
        << "whole again, it picks the drop up";
    EXPECT_EQ(dropsOnHost(), 0);
}

// A guest that dies riding its donkey falls off, as a player alone does: the
// host ends the ride, and the respawn wakes it at the spawn on its own feet,
// not carried back onto the mount.
TEST(JoinedDeaths, AGuestThatDiesRidingFallsOffAndWakesOnItsOwnFeet)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& a = rig.actor();
    ASSERT_TRUE(rig.grantMode(a, GameMode::Survival));
    rig.heal();
    rig.walkTo(a, glm::vec3(60.5f, 5.0f, 40.5f), glm::vec3(70.5f, 5.5f, 40.5f));
    rig.passes(10);
    const joinedplay::Target t = joinedplay::mobInFront(rig, a, EntityType::Donkey, 2.5f);
    Entity& donkey = *rig.hostEntity(t.id);
    donkey.tamed = true;
    donkey.ownerPlayer = joinedplay::playerIdOf(a);
    rig.passes(6);
    joinedplay::useOn(rig, a, t.id, ItemStack{});
    const auto& rides = rig.host().world.hostPlayers.rides;
    const uint8_t id = a.frame.client->myId();
    ASSERT_TRUE(rig.passesUntil([&] { return a.hostState.client.ridden == t.id && rides.count(id) == 1; }, 60))
        << "it rides";

    a.world.player.health = 0.0f;
    ASSERT_TRUE(rig.passesUntil([&] { return a.frame.gameState == GameState::Dead; }, 60));
    EXPECT_TRUE(rig.passesUntil([&] { return rides.count(id) == 0; }, 60)) << "the host ends a dead guest's ride";
    rig.passes(30);
    EXPECT_EQ(a.hostState.client.ridden, 0u) << "off the mount on its death screen";

    ScreenRefs screens = screenRefs(a);
    deathAnswer(screens, MenuAction::Resume);
    ASSERT_TRUE(rig.passesUntil([&] { return a.frame.gameState == GameState::Playing && a.world.player.health > 0.0f; },
                                600));
    rig.passes(120);
    const Entity* mount = rig.hostEntity(t.id);
    ASSERT_NE(mount, nullptr);
    EXPECT_EQ(a.hostState.client.ridden, 0u);
    EXPECT_EQ(rides.count(id), 0u);
    const auto seen = rig.host().world.host->guestState(id);
    ASSERT_TRUE(seen.has_value());
    EXPECT_LT(glm::distance(glm::vec2(seen->pos.x, seen->pos.z), glm::vec2(0.5f, 0.5f)), 3.0f)
        << "it wakes at the spawn and stays there";
    EXPECT_GT(glm::distance(seen->pos, mount->pos), 3.0f) << "not on the donkey";
}
