// A creature that is no hunter by nature but was provoked hunts the player
// who provoked it, in a joined game too: a guest that struck it as the host's
// own player, wherever the others stand; a tame one keeps to its owner.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

constexpr uint8_t kGuest = 3;

struct ProvokedRow {
    const char* what;
    std::vector<int> blows; // the player slot of each blow in turn, 0 the host's
    glm::vec3 host;
    glm::vec3 guest;
    const char* struck;
    GameMode guestMode = GameMode::Survival;
    float guestHealth = 20.0f;
};

void flatGround(World& world)
{
    testsupport::initBlockTables();
    testsupport::fillCells(world, {-30, 60, -12}, {30, 64, 12}, BlockId::Stone);
    testsupport::markGenerated(world);
}

std::vector<EntityManager::ActivityAnchor> guestAt(const glm::vec3& pos, GameMode mode = GameMode::Survival,
                                                   float health = 20.0f)
{
    std::vector<EntityManager::ActivityAnchor> anchors(1);
    anchors[0].health = health;
    anchors[0].pos = pos;
    anchors[0].playerId = kGuest;
    anchors[0].gameMode = static_cast<uint32_t>(mode);
    return anchors;
}

// Who the tall alien at (0.5, 65, 0.5) struck in six seconds after the blow.
std::string struckBy(const ProvokedRow& row)
{
    World world;
    flatGround(world);
    EntityManager m(world, 11, DimId::Overworld);
    Player player;
    player.pos = row.host;
    player.syncCamera();
    Inventory inventory;
    int host = 0;
    int guest = 0;
    m.onPlayerHurt = [&](float, const glm::vec3&) { ++host; };
    m.onRemotePlayerHit = [&](uint8_t, float, const glm::vec3&, uint8_t) { ++guest; };
    const std::vector<EntityManager::ActivityAnchor> anchors = guestAt(row.guest, row.guestMode, row.guestHealth);
    m.spawn(EntityType::TallAlien, {0.5f, 65.0f, 0.5f});
    for (int blow : row.blows)
        m.damageEntity(0, 1.0f, glm::vec3(0.0f), false, blow);
    for (int i = 0; i < 120; ++i)
        m.update(player, inventory, 0.05f, 1.0 + 0.05 * i, false, true, false, anchors, 0.5f);
    if (host > 0 && guest > 0)
        return "both";
    return host > 0 ? "host" : guest > 0 ? "guest" : "nobody";
}

TEST(ProvokedMobTargets, AProvokedCreatureGoesForThePlayerWhoProvokedIt)
{
    const glm::vec3 beside{2.0f, 65.0f, 0.5f};
    const glm::vec3 off{-5.5f, 65.0f, 0.5f};
    const glm::vec3 farOff{20.5f, 65.0f, 0.5f};
    const ProvokedRow rows[] = {
        {"a tall alien a guest struck strikes the guest beside it", {kGuest}, farOff, beside, "guest"},
        {"a tall alien a guest struck goes for the guest past the host beside it", {kGuest}, beside, off, "guest"},
        {"a tall alien the host struck goes for the host past the guest beside it", {0}, off, beside, "host"},
        {"a tall alien struck by the guest and then the host goes for the host", {kGuest, 0}, off, beside, "host"},
        {"a tall alien a guest in Creative struck goes for the host", {kGuest}, off, beside, "host", GameMode::Creative},
        {"a tall alien a guest struck and that lies dead goes for the host", {kGuest}, off, beside, "host",
         GameMode::Survival, 0.0f},
        {"a tall alien left alone strikes nobody", {}, farOff, beside, "nobody"},
    };
    for (const ProvokedRow& row : rows)
        EXPECT_EQ(struckBy(row), row.struck) << row.what;
}

// A tame creature of the host's that a guest struck still keeps to the host's
// player, not to the guest.
TEST(ProvokedMobTargets, AProvokedTameCreatureKeepsToItsOwner)
{
    World world;
    flatGround(world);
    EntityManager m(world, 11, DimId::Overworld);
    Player player;
    player.pos = {12.5f, 65.0f, 0.5f};
    player.syncCamera();
    Inventory inventory;
    m.onRemotePlayerHit = [](uint8_t, float, const glm::vec3&, uint8_t) {};
    const std::vector<EntityManager::ActivityAnchor> anchors = guestAt({-8.5f, 65.0f, 0.5f});
    Entity& pet = m.spawn(EntityType::Kith50, {0.5f, 65.0f, 0.5f});
    pet.tamed = true;
    const uint32_t id = pet.netId;
    m.damageEntity(0, 1.0f, glm::vec3(0.0f), false, kGuest);
    ASSERT_TRUE(m.entityByNetId(id)->angry);
    for (int i = 0; i < 40; ++i)
        m.update(player, inventory, 0.05f, 1.0 + 0.05 * i, false, true, false, anchors, 0.5f);
    ASSERT_NE(m.entityByNetId(id), nullptr);
    EXPECT_GT(m.entityByNetId(id)->pos.x, 2.5f);
}

} // namespace
} // namespace tevak2
