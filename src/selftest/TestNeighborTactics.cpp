/*
 * Checks that what the brain has learned about a player changes how a zombie hunts. Each scene
 * feeds observations straight into the manager's own NeighborBrain, confirms that the matching
 * value is high enough, places a zombie and runs one short step, then reads the tactic and
 * movement chosen. Checking the brain before the step separates a failure to learn from a failure
 * to act. The feeding must come before the step, because the zombie decides during it.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"
#include "entity/EntityKinds.h"
#include "entity/NeighborBrain.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace tevak2 {

namespace {

// One scene: its own floor, player, inventory and manager.
struct TacticScene {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<Player> p = std::make_unique<Player>();
    std::unique_ptr<Inventory> inv = std::make_unique<Inventory>();
    // Declared last, so it is destroyed first, while the world it was built on still exists.
    std::unique_ptr<EntityManager> em;

    TacticScene(const glm::vec3& playerFeet, uint32_t seed, DimId dim, bool burrowPit = false)
    {
        selftest::neighborGround(*world);
        // Adds two layers of stone at y 60 and 61, below the floor, for the scene with a player
        // underground. The chunks are marked ready again after the change.
        if (burrowPit) {
            selftest::fillCells(*world, {-4, 60, -4}, {4, 61, 4}, BlockId::Stone);
            selftest::markChunksReady(*world);
        }
        selftest::placePlayer(*p, playerFeet);
        em = std::make_unique<EntityManager>(*world, seed, dim);
    }

    // Returns the manager's brain by reference, so whatever a scene feeds in is what its zombies
    // act on.
    NeighborBrain& brain() { return em->neighborBrain; }

    // Each call adds 0.1 seconds of a hunted player standing at one spot. Two calls with different
    // heights make a climb or a descent, while a high count builds up a weapon habit: 40 calls are
    // 4 seconds.
    void feed(const glm::vec3& at, uint16_t held = 0xFFFF, int times = 1)
    {
        NeighborObservation o;
        o.pos = at;
        o.dt = 0.1f;
        o.onGround = true;
        o.hunted = true;
        o.heldItem = held;
        for (int i = 0; i < times; ++i)
            brain().observe(o);
    }

    // A hunting zombie that starts no labour of its own: its next search for work is far off.
    uint32_t zombie(const glm::vec3& at, bool carriesCobble, bool idleHands = true)
    {
        Entity& z = em->spawn(EntityType::Zombie, at);
        z.alert = 20.0f;
        z.onGround = true;
        if (idleHands)
            z.actionTimer = 999.0f;
        if (carriesCobble)
            z.inventory.push_back(ItemStack(static_cast<ItemId>(BlockId::Cobblestone), 8));
        // Hands back the id instead of the reference, which might not stay valid once the entity
        // list changes.
        return z.netId;
    }

    // A scene that steps twice has to pass the later time itself, as hold does with 1.05 after the
    // default 1.0.
    void step(double now = 1.0) { selftest::stepEntities(*em, *p, *inv, 0.05f, now, true); }

    // The first zombie after a step; null when the step left none, so its checks fail
    // instead of reading the emptied list.
    const Entity* first() const { return em->entities().empty() ? nullptr : &em->entities().front(); }
};

// Takes the text and line from the caller, so a report shows the plain condition without the null
// test that goes with it.
void tacticReport(bool ok, const char* text, int line)
{
    selftest::report(ok, text, __FILE__, line);
}

void climb()
{
    TacticScene s({0.5f, 68.0f, 0.5f}, 8080u, DimId::Overworld);
    // A rise from 65 to 69 teaches the brain that this player climbs. The zombie then starts 3
    // blocks below the player's feet with 8 cobblestone to build with.
    s.feed({0.5f, 65.0f, 0.5f});
    s.feed({0.5f, 69.0f, 0.5f});
    s.zombie({3.0f, 65.0f, 0.5f}, true);
    const NeighborBrain& brain = s.brain();
    CHECK(brain.climbCounter() > 0.5f);
    s.step();
    const Entity* after = s.first();
    // Upward speed after a single step means that the zombie has already left the floor.
    tacticReport(after && after->vel.y > 0.0f, "after.vel.y > 0.0f", __LINE__);
    tacticReport(after && after->neighborTactic == (uint8_t)NeighborTactic::Climb,
                 "after.neighborTactic == (uint8_t)NeighborTactic::Climb", __LINE__);
}

void burrow()
{
    TacticScene s({0.5f, 61.0f, 0.5f}, 9090u, DimId::Overworld, true);
    s.feed({0.5f, 65.0f, 0.5f});
    s.feed({0.5f, 61.0f, 0.5f});
    s.zombie({2.0f, 65.0f, 0.5f}, false);
    const NeighborBrain& brain = s.brain();
    CHECK(brain.digCounter() > 0.5f);
    s.step();
    const Entity* after = s.first();
    tacticReport(after && after->isMining, "after.isMining", __LINE__);
    // The zombie stands at y 65, so 64 is the block under its feet: it must dig down, not
    // sideways.
    tacticReport(after && after->miningTarget.y == 64, "after.miningTarget.y == 64", __LINE__);
    tacticReport(after && after->neighborTactic == (uint8_t)NeighborTactic::Burrow,
                 "after.neighborTactic == (uint8_t)NeighborTactic::Burrow", __LINE__);
}

void inferno()
{
    // The same heights and cobblestone as in climb, but in the Inferno dimension, where the zombie
    // must not choose Climb. A missing zombie fails this check too.
    TacticScene s({0.5f, 68.0f, 0.5f}, 8081u, DimId::Inferno);
    s.feed({0.5f, 65.0f, 0.5f});
    s.feed({0.5f, 69.0f, 0.5f});
    s.zombie({3.0f, 65.0f, 0.5f}, true, false);
    s.step();
    const Entity* front = s.first();
    tacticReport(front && front->neighborTactic != (uint8_t)NeighborTactic::Climb,
                 "em.entities().front().neighborTactic != (uint8_t)NeighborTactic::Climb", __LINE__);
}

void flank()
{
    TacticScene s({0.5f, 65.0f, 0.5f}, 4711u, DimId::Overworld);
    s.p->camera.yaw = 0.0f;
    s.feed({0.5f, 65.0f, 0.5f}, items::IronSword, 40);
    s.zombie({8.5f, 65.0f, 0.5f}, false);
    const NeighborBrain& brain = s.brain();
    CHECK(brain.flank() > 0.55f);
    s.step();
    const Entity* after = s.first();
    const Player& p = *s.p;
    tacticReport(after && after->neighborTactic == (uint8_t)NeighborTactic::Flank,
                 "after.neighborTactic == (uint8_t)NeighborTactic::Flank", __LINE__);
    // The zombie is at x 8.5 and the player at 0.5, so a target below 0.5 lies on the player's far
    // side: the path leads around, not straight in.
    tacticReport(after && after->tacticPos.x < p.pos.x, "after.tacticPos.x < p.pos.x", __LINE__);
}

void hold()
{
    TacticScene s({0.5f, 65.0f, 0.5f}, 4712u, DimId::Overworld);
    s.p->camera.yaw = 0.0f;
    // Four deaths at a distance of 14 followed by 4 seconds with a bow raise the patience that
    // holding back depends on.
    for (int i = 0; i < 4; ++i)
        s.brain().noteMobDeath({9.0f, 65.0f, 0.5f}, 14.0f);
    s.feed({0.5f, 65.0f, 0.5f}, items::Bow, 40);
    s.zombie({6.5f, 65.0f, 0.5f}, false);
    const NeighborBrain& brain = s.brain();
    CHECK(brain.patience() > 0.6f);
    s.step();
    {
        // The block ends the life of this pointer before the spawns below can change the entity
        // list.
        const Entity* lone = s.first();
        tacticReport(lone && lone->neighborTactic == (uint8_t)NeighborTactic::Hold,
                     "lone.neighborTactic == (uint8_t)NeighborTactic::Hold", __LINE__);
        tacticReport(lone && glm::length(glm::vec3(lone->wishDir.x, 0.0f, lone->wishDir.z)) < 0.01f,
                     "glm::length(glm::vec3(lone.wishDir.x, 0.0f, lone.wishDir.z)) < 0.01f", __LINE__);
    }
    // Two more zombies, each about 4.2 blocks from the player, turn the lone hunter into a group,
    // and waiting must end.
    for (const glm::vec3& at : {glm::vec3(3.5f, 65.0f, 3.5f), glm::vec3(3.5f, 65.0f, -2.5f)})
        s.em->spawn(EntityType::Zombie, at).alert = 20.0f;
    s.step(1.05);
    // One moving zombie is enough; the others may still hold their place.
    bool anyoneMoving = false;
    for (const Entity& e : s.em->entities())
        anyoneMoving = anyoneMoving ||
                       (e.type == EntityType::Zombie && glm::length(glm::vec3(e.wishDir.x, 0.0f, e.wishDir.z)) > 0.01f);
    CHECK(anyoneMoving);
}

} // namespace

void testNeighborTactics()
{
    selftest::describe("neighbor mobs: adaptive hunting");
    selftest::initTables();
    climb();
    burrow();
    inferno();
    flank();
    hold();
    // The range 0 to 7 is written out, so a tactic numbered 8 or higher would need a larger bound
    // to have its name checked.
    for (int i = 0; i < 8; ++i)
        CHECK(std::string(neighborTacticName((NeighborTactic)i)) != "?");
}

} // namespace tevak2
