// The host's creatures go for a joined guest as they go for the host's own
// player: a shooter leads a guest on the move by how fast the host saw it go.

#include "JoinedPlayRows.h"

#include "entity/Entity.h"
#include "entity/EntityManager.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace tevak2;
using testsupport::JoinedPlayRig;

// Named apart: the tests build in batches whose file-local names must not meet.
namespace joinedmobaim {

// The host's record of the guest, as its creatures are given it.
std::optional<net::PlayerState> hostRecordOf(Session& host, uint8_t id)
{
    for (const net::PlayerState& p : host.world.host->clientStates())
        if (p.id == id)
            return p;
    return std::nullopt;
}

struct ShooterRow {
    const char* what;
    EntityType shooter;
    EntityType shot;
    float away;   // blocks ahead of the guest, horizontally
    float height; // above its feet
};

// Degrees by which the first shot of the shooter flies ahead of where the guest
// is, toward where it runs; none when no shot came.
std::optional<float> leadOfFirstShot(JoinedPlayRig& rig, const ShooterRow& row)
{
    Session& h = rig.host();
    Session& g = rig.actor();
    const uint8_t id = g.frame.client->myId();
    rig.clearHostEntities();
    rig.heal();
    const glm::vec3 start = g.world.player.pos;
    const glm::vec3 run(1.0f, 0.0f, 0.0f);
    constexpr float kSpeed = 5.0f; // a sprint
    std::set<uint32_t> before;
    for (const Entity& e : rig.hostEntities().entities())
        before.insert(e.netId);
    rig.spawnOnHost(row.shooter, start + glm::vec3(0.0f, row.height, -row.away));
    std::optional<float> lead;
    for (int i = 0; i < 600 && !lead; ++i) {
        JoinedPlayRig::standAt(g, g.world.player.pos + run * (kSpeed / 60.0f), g.world.player.pos + glm::vec3(0.0f, 1.6f, -8.0f));
        rig.pass();
        // The first half second only gets the host's record of the run going:
        // a shot of then counts for nothing.
        if (i < 30) {
            for (const Entity& e : rig.hostEntities().entities())
                before.insert(e.netId);
            continue;
        }
        const std::optional<net::PlayerState> seen = hostRecordOf(h, id);
        for (const Entity& e : rig.hostEntities().entities()) {
            if (e.type != row.shot || before.count(e.netId) != 0 || !seen)
                continue;
            const glm::vec3 to = seen->pos + glm::vec3(0.0f, 1.62f, 0.0f) - e.pos;
            const float flies = std::atan2(e.vel.x, e.vel.z), at = std::atan2(to.x, to.z);
            lead = glm::degrees(flies - at);
            break;
        }
    }
    return lead;
}

} // namespace joinedmobaim

TEST(JoinedMobAim, ShootersLeadAGuestOnTheMoveByTheHostsOwnRecordOfIt)
{
    using namespace joinedmobaim;
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    // The host's player and the witness are no one's prey: the actor is.
    ASSERT_TRUE(rig.grantMode(rig.host(), GameMode::Creative));
    ASSERT_TRUE(rig.grantMode(rig.witness(), GameMode::Creative));
    // Each runs across the shooter's line at a sprint; unled, a shot flies at
    // where it is (no lead at all), led it flies a good way ahead.
    const ShooterRow rows[] = {
        {"a skeleton's arrow", EntityType::Skeleton, EntityType::Arrow, 15.0f, 0.0f},
        {"a wailer's fireball", EntityType::Wailer, EntityType::Fireball, 26.0f, 6.0f},
        {"an emberkin's fireball", EntityType::Emberkin, EntityType::Fireball, 9.0f, 2.0f},
        {"the boss's volley", EntityType::Zorvek, EntityType::Fireball, 16.0f, 0.0f},
    };
    for (const ShooterRow& row : rows) {
        SCOPED_TRACE(row.what);
        const std::optional<float> lead = leadOfFirstShot(rig, row);
        ASSERT_TRUE(lead.has_value()) << "no shot came";
        EXPECT_GT(*lead, 5.0f) << "degrees ahead of the running guest";
        EXPECT_LT(*lead, 40.0f);
    }
}

// The Second's own watcher leaves a guest alone that wears the space helmet, as
// it leaves the host's player: the guest's word on its head counts only for a
// helmet the host counts in its pack.
TEST(JoinedMobAim, TheSecondsWatcherSparesAGuestInAHelmetItsPackHolds)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    ASSERT_TRUE(rig.grantMode(rig.host(), GameMode::Creative));
    ASSERT_TRUE(rig.grantMode(rig.witness(), GameMode::Creative));
    ASSERT_TRUE(joinedplay::everyoneTo(rig, DimId::Second, 8.5f, 8.5f));
    Session& g = rig.actor();
    struct Case {
        const char* what;
        bool worn;
        bool given; // the host hands one over before the row (and it stays counted)
        bool hunted;
    };
    // In this order: the host's count of the pack only grows.
    const Case cases[] = {
        {"a helmet its pack never held, worn", true, false, true},
        {"the helmet the host gave, in the pack but not worn", false, true, true},
        {"the helmet the host gave, worn", true, false, false},
    };
    EntityManager& second = *currentDimension(rig.host().world)->entities;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Entity& e : second.mutableEntities())
            e.alive = false;
        rig.heal();
        const ItemStack helmet(items::SpaceHelmet, 1);
        if (c.given)
            rig.handOver(g, helmet);
        g.world.inventory.armor(0) = c.worn ? helmet : ItemStack();
        g.world.inventory.storageSlot(0) = c.worn ? ItemStack() : helmet;
        // Its input tells the host (the first ones after a trip count for nothing).
        const uint8_t me = g.frame.client->myId();
        const uint16_t head = c.worn ? items::SpaceHelmet : ITEM_NONE;
        ASSERT_TRUE(rig.passesUntil([&] {
            const std::optional<net::PlayerState> seen = joinedmobaim::hostRecordOf(rig.host(), me);
            return seen && seen->head == head;
        }, 240));
        const uint32_t id = second.spawn(EntityType::Secondman, g.world.player.pos + glm::vec3(0.0f, 0.0f, -5.0f)).netId;
        second.flushPending();
        rig.passes(120);
        const Entity* watcher = second.entityByNetId(id);
        ASSERT_NE(watcher, nullptr);
        EXPECT_EQ(watcher->angry, c.hunted);
    }
    // With the host's player away the Second goes on around its guest alone,
    // which spares it alike and hands it no helmet of its own.
    Session& h = rig.host();
    ASSERT_TRUE(rig.game(h).play->travelTo(DimId::Overworld, glm::vec3(40.5f, 20.0f, 40.5f), false, 0, true));
    ASSERT_TRUE(rig.passesUntil([&] { return h.world.activeDim == DimId::Overworld; }, 600));
    const uint8_t me = g.frame.client->myId();
    const uint32_t counted = h.world.host->givenCount(me, items::SpaceHelmet);
    const int carried = g.world.inventory.count(items::SpaceHelmet);
    for (Entity& e : second.mutableEntities())
        e.alive = false;
    const uint32_t id = second.spawn(EntityType::Secondman, g.world.player.pos + glm::vec3(0.0f, 0.0f, -5.0f)).netId;
    second.flushPending();
    rig.passes(120);
    const Entity* watcher = second.entityByNetId(id);
    ASSERT_NE(watcher, nullptr);
    EXPECT_FALSE(watcher->angry) << "alone in the Second";
    EXPECT_EQ(h.world.host->givenCount(me, items::SpaceHelmet), counted);
    EXPECT_EQ(g.world.inventory.count(items::SpaceHelmet), carried);
    EXPECT_EQ(g.world.inventory.armor(0).id, items::SpaceHelmet);
}

// The Ark's boss holds a guest it grabs and then throws it, as it does the
// host's own player: the host decides both and the guest's game carries them
// out; one grab, one line, and the throw's blow.
TEST(JoinedMobAim, TheBossHoldsAndThrowsAGuestItGrabs)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    ASSERT_TRUE(rig.grantMode(rig.host(), GameMode::Creative));
    ASSERT_TRUE(rig.grantMode(rig.witness(), GameMode::Creative));
    Session& g = rig.actor();
    rig.clearHostEntities();
    rig.heal();
    const size_t mark = g.chat.transcript().size();
    const float before = g.world.player.health;
    const float ground = g.world.player.pos.y;
    rig.spawnOnHost(EntityType::Zorvek, g.world.player.pos + glm::vec3(0.0f, 0.0f, -6.0f));
    bool held = false, thrown = false;
    float highest = ground;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 150; ++i) {
        rig.pass();
        const Player& p = g.world.player;
        held = held || p.zorvekGrabTime > 0.0f;
        thrown = thrown || (held && p.zorvekGrabTime <= 0.0f && p.vel.y > 8.0f &&
                            std::hypot(p.vel.x, p.vel.z) > 10.0f && p.fallDamageNegated);
        highest = std::max(highest, p.pos.y);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find(" set back to"), std::string::npos) << "the host refuses no move of its own doing";
    EXPECT_TRUE(held);
    EXPECT_TRUE(thrown);
    EXPECT_GT(highest, ground + 3.0f) << "held up in front of the boss and thrown";
    EXPECT_LE(g.world.player.health, before - 10.0f + 0.01f) << "the throw's blow";
    int grabs = 0;
    for (const std::string& line : JoinedPlayRig::linesSince(g, mark))
        grabs += line.find("ZORVEK grabs hold of you!") != std::string::npos ? 1 : 0;
    EXPECT_EQ(grabs, 1) << "one grab in two and a half seconds";
}

// With the host's player away, the boss's world goes on around the guests and
// holds and throws one alike.
TEST(JoinedMobAim, TheBossHoldsAndThrowsAGuestWithTheHostAway)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    ASSERT_TRUE(rig.grantMode(rig.witness(), GameMode::Creative));
    Session& h = rig.host();
    Session& g = rig.actor();
    rig.clearHostEntities();
    ASSERT_TRUE(rig.game(h).play->travelTo(DimId::Second, glm::vec3(8.5f, 120.0f, 8.5f), false, 0, true));
    ASSERT_TRUE(rig.passesUntil([&] { return h.world.activeDim == DimId::Second; }, 600));
    rig.heal();
    const float ground = g.world.player.pos.y;
    rig.spawnOnHost(EntityType::Zorvek, g.world.player.pos + glm::vec3(0.0f, 0.0f, -6.0f));
    bool held = false, thrown = false;
    float highest = ground;
    for (int i = 0; i < 150; ++i) {
        rig.pass();
        const Player& p = g.world.player;
        held = held || p.zorvekGrabTime > 0.0f;
        thrown = thrown || (held && p.zorvekGrabTime <= 0.0f && p.vel.y > 8.0f && p.fallDamageNegated);
        highest = std::max(highest, p.pos.y);
    }
    EXPECT_TRUE(held);
    EXPECT_TRUE(thrown);
    EXPECT_GT(highest, ground + 3.0f);
}
