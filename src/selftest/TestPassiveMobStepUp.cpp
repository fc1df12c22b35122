#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "world/gen/WorldGen.h"

#include <glm/vec3.hpp>

#include <memory>

namespace tevak2 {

namespace {

// A cow in love walks to its mate one block up, stepping up as it goes; dir
// +1 lays the corridor out along +x, -1 mirrors it.
void cowStepsUpToItsMate(int dir)
{
    auto world = std::make_unique<World>();
    World& w = *world;
    auto at = [dir](int x) { return dir > 0 ? x : 4 - x; };
    auto fill = [&](int x0, int y0, int z0, int x1, int y1, int z1) {
        selftest::fillCells(w, {std::min(at(x0), at(x1)), y0, z0}, {std::max(at(x0), at(x1)), y1, z1}, BlockId::Stone);
    };
    fill(-1, 64, 0, 6, 64, 0);
    fill(-1, 65, -1, 6, 66, -1);
    fill(-1, 65, 1, 6, 66, 1);
    fill(2, 65, 0, 6, 65, 0);
    auto player = std::make_unique<Player>();
    player->mode = GameMode::Survival;
    player->difficulty = Difficulty::Peaceful;
    selftest::placePlayer(*player, {-8.0f, 65.0f, 0.5f});
    auto inventory = std::make_unique<Inventory>();
    auto manager = std::make_unique<EntityManager>(w, 4242u, DimId::Overworld);
    EntityManager& em = *manager;
    em.spawn(EntityType::Cow, {at(1) + 0.5f, 65.0f, 0.5f});
    em.spawn(EntityType::Cow, {at(5) + 0.5f, 66.0f, 0.5f});
    em.mutableEntities()[0].onGround = true;
    for (Entity& cow : em.mutableEntities()) {
        cow.breedCooldown = 0.0f;
        cow.inLove = 30.0f;
        em.restoreAnimalTraits(cow, AnimalTraits{100, 100, 100, 100, 100, 100},
                               static_cast<uint8_t>(DimId::Overworld), static_cast<uint8_t>(Biome::Plains), 300.0f);
    }
    // A step removes the dead: a climber it removed fails the checks instead of being
    // read from the emptied list.
    auto climber = [&em] { return em.entities().empty() ? nullptr : &em.entities()[0]; };
    selftest::stepEntities(em, *player, *inventory, 0.1f, 0.1, false);
    const Entity* cow = climber();
    if (dir > 0)
        selftest::report(cow && cow->wishDir.x > 0.5f, "em.entities()[0].wishDir.x > 0.5f", __FILE__, __LINE__);
    else
        selftest::report(cow && cow->wishDir.x < -0.5f, "em.entities()[0].wishDir.x < -0.5f", __FILE__, __LINE__);
    selftest::report(cow && cow->vel.y > 0.0f, "em.entities()[0].vel.y > 0.0f", __FILE__, __LINE__);
    for (int i = 0; i < 40; ++i)
        selftest::stepEntities(em, *player, *inventory, 0.05f, 0.2 + 0.05 * i, false);
    cow = climber();
    selftest::report(cow && cow->pos.y > 65.6f, "em.entities()[0].pos.y > 65.6f", __FILE__, __LINE__);
    // Past its start (x 1.5, or 3.5 mirrored) onto the ledge.
    if (dir > 0)
        selftest::report(cow && cow->pos.x > 1.7f, "em.entities()[0].pos.x > 1.7f", __FILE__, __LINE__);
    else
        selftest::report(cow && cow->pos.x < 3.3f, "em.entities()[0].pos.x < 3.3f", __FILE__, __LINE__);
}

} // namespace

void testPassiveMobStepUp()
{
    selftest::describe("passive mob step-up");
    selftest::initTables();
    cowStepsUpToItsMate(1);
}

} // namespace tevak2
