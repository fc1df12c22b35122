#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "world/gen/WorldGen.h"

#include <glm/vec3.hpp>

#include <memory>

namespace tevak2 {

void testPassiveMobStepUp()
{
    selftest::describe("passive mob step-up");
    selftest::initTables();
    auto world = std::make_unique<World>();
    World& w = *world;
    selftest::fillCells(w, {-1, 64, 0}, {6, 64, 0}, BlockId::Stone);
    selftest::fillCells(w, {-1, 65, -1}, {6, 66, -1}, BlockId::Stone);
    selftest::fillCells(w, {-1, 65, 1}, {6, 66, 1}, BlockId::Stone);
    selftest::fillCells(w, {2, 65, 0}, {6, 65, 0}, BlockId::Stone);
    auto player = std::make_unique<Player>();
    player->mode = GameMode::Survival;
    player->difficulty = Difficulty::Peaceful;
    selftest::placePlayer(*player, {-8.0f, 65.0f, 0.5f});
    auto inventory = std::make_unique<Inventory>();
    auto manager = std::make_unique<EntityManager>(w, 4242u, DimId::Overworld);
    EntityManager& em = *manager;
    em.spawn(EntityType::Cow, {1.5f, 65.0f, 0.5f});
    em.spawn(EntityType::Cow, {5.5f, 66.0f, 0.5f});
    em.mutableEntities()[0].onGround = true;
    for (Entity& cow : em.mutableEntities()) {
        cow.breedCooldown = 0.0f;
        cow.inLove = 30.0f;
        em.restoreAnimalTraits(cow, AnimalTraits{100, 100, 100, 100, 100, 100},
                               static_cast<uint8_t>(DimId::Overworld), static_cast<uint8_t>(Biome::Plains), 300.0f);
    }
    selftest::stepEntities(em, *player, *inventory, 0.1f, 0.1, false);
    CHECK(em.entities()[0].wishDir.x > 0.5f);
    CHECK(em.entities()[0].vel.y > 0.0f);
    for (int i = 0; i < 40; ++i)
        selftest::stepEntities(em, *player, *inventory, 0.05f, 0.2 + 0.05 * i, false);
    CHECK(em.entities()[0].pos.y > 65.6f);
    CHECK(em.entities()[0].pos.x > 1.7f);
}

} // namespace tevak2
