// A grandparent with its grandchild's calf close by stands and faces it; one
// further off it walks toward, on either side, past a nearer calf of strangers.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tevak2 {

// Links three generations of cows by family numbers, runs one short update and reads the elder's
// wish and facing. The calf names family 20 as its parent and the adult of family 20 names the
// elder's family 10, so the elder reaches the calf through the adult between them. The player
// waits 40 blocks off, out of the scene.
TEST(Grandparents, WatchTheirOwnGrandchildAndNoOneElses)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-10, 63, -10}, {10, 63, 10}, BlockId::Grass);
    const struct {
        float dx;
        bool stands; // else walks toward it
    } cases[] = {{2.0f, true}, {-2.0f, true}, {8.0f, false}, {-8.0f, false}};
    for (const auto& c : cases) {
        EntityManager em(world, 4242u, DimId::Overworld);
        Entity& elder = em.spawn(EntityType::Cow, {0.5f, 64.0f, 0.5f});
        elder.familyId = 10;
        elder.grandparent = true;
        elder.age = 0.0f;
        elder.inLove = 0.0f;
        Entity& child = em.spawn(EntityType::Cow, {0.5f, 64.0f, -4.5f});
        child.familyId = 20;
        child.parentFamilyA = 10;
        child.age = 0.0f;
        Entity& calf = em.spawn(EntityType::Cow, {0.5f + c.dx, 64.0f, 0.5f});
        calf.familyId = 30;
        calf.parentFamilyA = 20;
        calf.age = -500.0f;
        // The stranger stands on the opposite side at a quarter of the distance: with the calf at
        // 8, it is at -2. Walking to it would turn the sign of the product checked below.
        if (std::abs(c.dx) > 4.0f) {
            Entity& stranger = em.spawn(EntityType::Cow, {0.5f - c.dx * 0.25f, 64.0f, 0.5f});
            stranger.familyId = 40;
            stranger.parentFamilyA = 77;
            stranger.age = -500.0f;
        }
        Player player;
        player.pos = glm::vec3(0.5f, 64.0f, 40.5f);
        player.camera.pos = player.pos + glm::vec3(0.0f, 1.62f, 0.0f);
        Inventory inventory;
        em.update(player, inventory, 0.02f, 3.0, false, true, false, {}, 0.3f);
        const Entity& e = em.entities()[0];
        // Yaw 0 points along +x, where the cosine is 1; the flip for a calf on the -x side makes 1
        // mean facing it on either side.
        const float facing = std::cos(e.yaw * 3.14159265f / 180.0f) * (c.dx > 0.0f ? 1.0f : -1.0f);
        if (c.stands)
            EXPECT_TRUE(e.wishDir.x == 0.0f && e.wishDir.z == 0.0f && facing > 0.99f) << c.dx;
        else
            EXPECT_GT(e.wishDir.x * c.dx, 0.0f) << c.dx;
    }
}

} // namespace tevak2
