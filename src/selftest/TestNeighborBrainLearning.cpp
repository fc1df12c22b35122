/*
 * Feeds a NeighborBrain hand-made observations and mob events, with no world or entities, and
 * checks the values it has learned. Time passes only as the dt inside each observation, so 200
 * calls with 0.1 stand for 20 seconds. One brain is handed from step to step: the first step needs
 * it fresh, the later ones reset it before they begin.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/NeighborBrain.h"

#include <glm/vec3.hpp>

namespace tevak2 {

namespace {

NeighborObservation standingPlayer(const glm::vec3& pos, float dt, bool sheltered, bool hostileNear)
{
    NeighborObservation o;
    o.pos = pos;
    o.vel = glm::vec3(0.0f);
    o.dt = dt;
    o.onGround = true;
    o.sheltered = sheltered;
    o.hunted = hostileNear;
    return o;
}

void observeTimes(NeighborBrain& brain, const NeighborObservation& o, int times)
{
    for (int i = 0; i < times; ++i)
        brain.observe(o);
}

void approachAndFresh()
{
    // A last argument of 0 must leave the value exactly at its start, and a value already at its
    // target must stay there without rounding drift, hence the exact comparisons.
    CHECK(NeighborBrain::approach(0.0f, 1.0f, 1.0f, 0.0f) == 0.0f);
    CHECK(NeighborBrain::approach(0.0f, 1.0f, 1.0f, 100.0f) > 0.99f);
    CHECK(NeighborBrain::approach(0.5f, 0.5f, 3.0f, 0.1f) == 0.5f);
    const NeighborBrain fresh;
    CHECK(fresh.confidence() == 0.0f);
    CHECK(fresh.breach() == 0.0f && fresh.spread() == 0.0f && fresh.trap() == 0.0f);
}

void shelterAndWeapons(NeighborBrain& b)
{
    observeTimes(b, standingPlayer({100.5f, 64.0f, 100.5f}, 0.1f, true, true), 200);
    CHECK(b.shelterTell() > 0.85f);
    CHECK(b.breach() > 0.6f);
    CHECK(b.confidence() == 1.0f);

    b.reset();
    NeighborObservation o = standingPlayer({8.5f, 64.0f, 8.5f}, 0.1f, false, false);
    o.heldItem = items::Bow;
    observeTimes(b, o, 40);
    CHECK(b.rangedTell() > 0.85f);
    CHECK(b.spread() > 0.5f);
    // Taken before the switch to the sword, since the ranged tell must fall during the next 4
    // seconds.
    const float rangedPeak = b.rangedTell();
    o.heldItem = items::IronSword;
    observeTimes(b, o, 40);
    CHECK(b.meleeTell() > 0.85f);
    CHECK(b.rangedTell() < rangedPeak);
}

void kills(NeighborBrain& b)
{
    b.reset();
    b.noteMobDeath(glm::vec3(0.0f), 18.0f);
    CHECK(b.rangedTell() > 0.7f && b.meleeTell() == 0.0f);
    // A second brain keeps the ranged kill out of the melee case, where the other tell must be
    // exactly 0.
    NeighborBrain c;
    c.noteMobDeath(glm::vec3(0.0f), 1.5f);
    CHECK(c.meleeTell() > 0.7f && c.rangedTell() == 0.0f);
    CHECK(b.pressure() > 0.0f);
}

void climbingAndDigging(NeighborBrain& b)
{
    b.reset();
    NeighborObservation o = standingPlayer({4.5f, 64.0f, 4.5f}, 0.1f, false, true);
    // The first observation sets the starting height and must not count as a climb; the second, 4
    // blocks higher, must.
    b.observe(o);
    CHECK(b.climbCounter() == 0.0f);
    o.pos.y = 68.0f;
    b.observe(o);
    CHECK(b.climbCounter() > 0.8f);
    CHECK(b.digCounter() == 0.0f);

    NeighborBrain d;
    o.pos.y = 64.0f;
    d.observe(o);
    o.pos.y = 59.0f;
    d.observe(o);
    CHECK(d.digCounter() > 0.8f);
    CHECK(d.climbCounter() == 0.0f);
}

void routes(NeighborBrain& b)
{
    b.reset();
    NeighborObservation o = standingPlayer({0.5f, 64.0f, 0.5f}, 0.2f, false, false);
    o.vel = glm::vec3(6.0f, 0.0f, 0.0f);
    o.sprinting = true;
    // Twelve passes over x = 0.5, 4.5 and so on up to 20.5. The velocity points along +x
    // throughout, even when a pass starts again at 0.5.
    for (int pass = 0; pass < 12; ++pass) {
        for (int cell = 0; cell < 6; ++cell) {
            o.pos = glm::vec3(0.5f + 4.0f * static_cast<float>(cell), 64.0f, 0.5f);
            b.observe(o);
        }
    }
    CHECK(b.routeConfidence() > 0.0f);
    CHECK(b.ambush() > 0.0f);
    glm::vec3 cut(0.0f);
    CHECK(b.cutoffPoint(glm::vec3(0.5f, 64.0f, 0.5f), glm::vec3(6.0f, 0, 0), cut));
    CHECK(cut.x > 0.5f);
    // The route was only seen run towards +x, so the opposite velocity must give no cutoff point.
    CHECK(!b.cutoffPoint(glm::vec3(0.5f, 64.0f, 0.5f), glm::vec3(-6.0f, 0, 0), cut));
    glm::vec3 den(0.0f);
    CHECK(b.denPoint(den));
}

void pressureRelief(NeighborBrain& b)
{
    b.reset();
    observeTimes(b, standingPlayer({2.5f, 64.0f, 2.5f}, 0.2f, false, true), 50);
    const float peak = b.pressure();
    CHECK(peak > 0.2f);
    b.noteMobLandedHit();
    CHECK(b.pressure() < peak);
}

} // namespace

void testNeighborBrainLearning()
{
    selftest::describe("neighbor brain: learning curves");
    ItemRegistry::init();
    approachAndFresh();
    NeighborBrain b;
    shelterAndWeapons(b);
    kills(b);
    climbingAndDigging(b);
    routes(b);
    pressureRelief(b);
}

} // namespace tevak2
