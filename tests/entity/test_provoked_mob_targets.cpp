// A creature that is no hunter by nature but was provoked hunts like one in a
// joined game: it goes for the nearest player it may attack, a guest as the
// host's own player, and not only for the host's player wherever it stands.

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

struct ProvokedRow {
    const char* what;
    EntityType kind;
    bool provoked;
    glm::vec3 host;
    glm::vec3 guest;
    const char* struck;
};

// Who the creature at (0.5, 65, 0.5) struck in five seconds.
std::string struckBy(const ProvokedRow& row)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-30, 60, -12}, {30, 64, 12}, BlockId::Stone);
    testsupport::markGenerated(world);
    EntityManager m(world, 11, DimId::Overworld);
    Player player;
    player.pos = row.host;
    player.syncCamera();
    Inventory inventory;
    int host = 0;
    int guest = 0;
    m.onPlayerHurt = [&](float, const glm::vec3&) { ++host; };
    m.onRemotePlayerHit = [&](uint8_t, float, const glm::vec3&, uint8_t) { ++guest; };
    std::vector<EntityManager::ActivityAnchor> anchors(1);
    anchors[0].pos = row.guest;
    anchors[0].playerId = 3;
    m.spawn(row.kind, {0.5f, 65.0f, 0.5f}).angry = row.provoked;
    for (int i = 0; i < 100; ++i)
        m.update(player, inventory, 0.05f, 1.0 + 0.05 * i, false, true, false, anchors, 0.5f);
    if (host > 0 && guest > 0)
        return "both";
    return host > 0 ? "host" : guest > 0 ? "guest" : "nobody";
}

TEST(ProvokedMobTargets, AProvokedCreatureGoesForTheNearestPlayerGuestsIncluded)
{
    const glm::vec3 beside{2.0f, 65.0f, 0.5f};
    const glm::vec3 farOff{20.5f, 65.0f, 0.5f};
    const ProvokedRow rows[] = {
        {"a provoked tall alien beside a guest strikes the guest", EntityType::TallAlien, true, farOff, beside, "guest"},
        {"a provoked tall alien beside the host strikes the host", EntityType::TallAlien, true, beside,
         {-18.5f, 65.0f, 0.5f}, "host"},
        {"a tall alien left alone strikes nobody", EntityType::TallAlien, false, farOff, beside, "nobody"},
    };
    for (const ProvokedRow& row : rows)
        EXPECT_EQ(struckBy(row), row.struck) << row.what;
}

// A tame creature of the host's that was provoked still keeps to the host's
// player, not to a guest beside it.
TEST(ProvokedMobTargets, AProvokedTameCreatureKeepsToItsOwner)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-30, 60, -12}, {30, 64, 12}, BlockId::Stone);
    testsupport::markGenerated(world);
    EntityManager m(world, 11, DimId::Overworld);
    Player player;
    player.pos = {12.5f, 65.0f, 0.5f};
    player.syncCamera();
    Inventory inventory;
    m.onRemotePlayerHit = [](uint8_t, float, const glm::vec3&, uint8_t) {};
    std::vector<EntityManager::ActivityAnchor> anchors(1);
    anchors[0].pos = {-8.5f, 65.0f, 0.5f};
    anchors[0].playerId = 3;
    Entity& pet = m.spawn(EntityType::Kith50, {0.5f, 65.0f, 0.5f});
    pet.tamed = true;
    pet.angry = true;
    const uint32_t id = pet.netId;
    for (int i = 0; i < 40; ++i)
        m.update(player, inventory, 0.05f, 1.0 + 0.05 * i, false, true, false, anchors, 0.5f);
    ASSERT_NE(m.entityByNetId(id), nullptr);
    EXPECT_GT(m.entityByNetId(id)->pos.x, 2.5f);
}

} // namespace
} // namespace tevak2
