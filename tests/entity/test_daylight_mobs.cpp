// By day a spider leaves the player alone until it is angered; zombies and
// skeletons burn by day under sky light 14 and 15, not under 13.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {

namespace {

// Builds the player both tests hand to the entity manager. Nothing here steps the player itself,
// so feet and eye are set by hand: feet at y 65 put the camera at 66.62.
Player daylightPlayer(const glm::vec3& feet, GameMode mode)
{
    Player p;
    p.pos = feet;
    p.camera.pos = feet + glm::vec3(0.0f, 1.62f, 0.0f);
    p.mode = mode;
    p.difficulty = Difficulty::Normal;
    return p;
}

// Runs the manager in fixed steps of 0.2 s with a clock that moves along: four steps pass 0.1,
// 0.3, 0.5 and 0.7. The empty braces give no guest players.
void daylightSteps(EntityManager& em, Player& p, Inventory& inv, int steps, bool night)
{
    for (int k = 0; k < steps; ++k)
        em.update(p, inv, 0.2f, 0.1 + 0.2 * k, night, true, false, {}, 0.3f);
}

} // namespace

TEST(DaylightMobs, ASpiderBitesByDayOnlyWhenAngered)
{
    testsupport::initBlockTables();
    World w;
    testsupport::fillCells(w, {-2, 64, -2}, {4, 64, 4}, BlockId::Stone);
    Player p = daylightPlayer({0.5f, 65.0f, 0.5f}, GameMode::Survival);
    Inventory inv;
    // Night alone and anger alone are each enough for a bite; a calm spider by day is the one row
    // that must stay harmless.
    const struct {
        bool night;
        bool angry;
        bool bites;
    } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
    for (const auto& c : cases) {
        float damage = 0.0f;
        // A new manager per row keeps the previous row's spider out of the fight, while the stone
        // floor is shared.
        EntityManager em(w, c.night ? 222u : 111u, DimId::Overworld);
        em.onPlayerHurt = [&damage](float d, const glm::vec3&) { damage += d; };
        // The flag is set before the first step, so the spider is angry from the start.
        em.spawn(EntityType::Spider, {1.0f, 65.0f, 0.5f}).angry = c.angry;
        daylightSteps(em, p, inv, 4, c.night);
        EXPECT_EQ(damage > 0.0f, c.bites) << "night " << c.night << ", angry " << c.angry;
    }
}

TEST(DaylightMobs, UndeadBurnUnderSkyLight14And15)
{
    testsupport::initBlockTables();
    const struct {
        EntityType kind;
        uint8_t sky;
        bool burns;
    } cases[] = {{EntityType::Zombie, 15, true},
                 {EntityType::Zombie, 14, true},
                 {EntityType::Zombie, 13, false},
                 {EntityType::Skeleton, 14, true},
                 {EntityType::Skeleton, 13, false}};
    for (const auto& c : cases) {
        World w;
        testsupport::fillCells(w, {-8, 64, -8}, {8, 64, 8}, BlockId::Stone);
        // The light is written by hand into the six layers above the floor, so the burn depends on
        // the row's value alone.
        for (int y = 65; y <= 70; ++y)
            for (int z = -8; z <= 8; ++z)
                for (int x = -8; x <= 8; ++x)
                    w.setSky(x, y, z, c.sky);
        // The player stands 40 blocks off in creative mode, away from the mob under test.
        Player p = daylightPlayer({0.5f, 65.0f, 40.5f}, GameMode::Creative);
        Inventory inv;
        EntityManager em(w, 3131u, DimId::Overworld);
        em.spawn(c.kind, {0.5f, 65.0f, 0.5f});
        daylightSteps(em, p, inv, 5, false);
        // The mob is looked up again by kind after the steps, and the assertion below stops the
        // test before a null pointer is read.
        const Entity* e = nullptr;
        for (const Entity& o : em.entities())
            if (o.type == c.kind)
                e = &o;
        ASSERT_NE(e, nullptr) << static_cast<int>(c.kind) << " sky " << static_cast<int>(c.sky);
        // Five steps make one second, enough for a burning mob to lose some health; the amount is
        // not checked.
        EXPECT_EQ(e->health < mobDef(c.kind).maxHealth, c.burns)
            << static_cast<int>(c.kind) << " sky " << static_cast<int>(c.sky);
    }
}

} // namespace tevak2
