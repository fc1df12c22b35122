/*
 * Runs two self-test suites: one for skateboard and rollerblade movement with the player
 * controller around it, and one for the slide state. Each case sets up known numbers, calls the
 * code under test and hands the outcome to CHECK. Wheel and slide steps are driven frame by frame
 * at 1/60 s, with the velocity from one call carried into the next. Several slide cases reuse one
 * state object, so they depend on the start call that opens each of them.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "player/SlideWheels.h"
#include "inventory/Inventory.h"
#include "selftest/ControllerInputTestAccess.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

// The wheel tunings as the walking step uses them.
constexpr bool kWheelFacts[28] = {
    Wheels::kSkateboard.speedFactor == 2.1f,
    Wheels::kSkateboard.grip == 2.6f,
    Wheels::kSkateboard.coast == 0.3f,
    Wheels::kSkateboard.jumpFactor == 1.18f,
    Wheels::kRollerblades.speedFactor == 1.6f,
    Wheels::kRollerblades.grip == 5.0f,
    Wheels::kRollerblades.coast == 0.85f,
    Wheels::kRollerblades.jumpFactor == 1.0f,
    Wheels::kNone.speedFactor == 1.0f,
    Wheels::kNone.grip == 0.0f,
    Wheels::kNone.coast == 0.0f,
    Wheels::kNone.jumpFactor == 1.0f,
    Wheels::kSkateboard.speedFactor > Wheels::kRollerblades.speedFactor,
    Wheels::kRollerblades.grip > Wheels::kSkateboard.grip,
    Wheels::kRollerblades.coast > Wheels::kSkateboard.coast,
    Wheels::kSkateboard.jumpFactor > Wheels::kRollerblades.jumpFactor,
    Wheels::kSkateboard.speedFactor < 4.5f, // the road itself is faster than any board off it
    Wheels::kRollerblades.speedFactor < 4.5f,
    Wheels::kSkateboard.speedFactor > 1.0f,
    Wheels::kRollerblades.speedFactor > 1.0f,
    Wheels::kSkateboard.grip > 0.0f,
    Wheels::kRollerblades.grip > 0.0f,
    Wheels::kSkateboard.coast > 0.0f,
    Wheels::kRollerblades.coast > 0.0f,
    Wheels::kSkateboard.coast < 1.0f,
    Wheels::kRollerblades.coast < 1.0f,
    items::Skateboard != items::Rollerblades,
    Slide::kMaxFactor == 3.4f,
};

// The array size is deduced, so the loop covers the whole table. An entry missing from the 28
// would be filled with false and fail its CHECK, while one too many would not compile.
template <size_t N>
void countFacts(const bool (&facts)[N])
{
    for (bool f : facts)
        CHECK(f);
}

// A block in cell 63 has its top face at y = 64, so feet resting on it are at 64.0.
void roadWorld(World& world) { world.setBlock(0, 63, 0, BlockId::Asphalt); }

} // namespace

void testWheeledMovement()
{
    selftest::describe("skateboards + rollerblades");
    countFacts(kWheelFacts);
    BlockRegistry::init();
    ItemRegistry::init();

    World road;
    roadWorld(road);
    CHECK(PlayerController::asphaltSupports(road, 0.50f, 64.0f, 0.50f));
    // The cell spans x and z from 0 up to but not including 1, so 0.99 is still on the road while
    // 1.0 and 1.01 are off it.
    CHECK(!PlayerController::asphaltSupports(road, 1.01f, 64.0f, 0.50f));
    CHECK(PlayerController::asphaltSupports(road, 0.99f, 64.0f, 0.99f));
    // Feet may hover slightly above the surface and still count as supported: 0.19 passes and 0.25
    // does not, so the limit lies between the two.
    CHECK(PlayerController::asphaltSupports(road, 0.01f, 64.19f, 0.01f));
    CHECK(!PlayerController::asphaltSupports(road, 0.50f, 64.25f, 0.50f));
    // Rounding toward zero would put -0.01 into cell 0. The check demands cell -1, which holds no
    // asphalt.
    CHECK(!PlayerController::asphaltSupports(road, -0.01f, 64.0f, 0.50f));
    CHECK(!PlayerController::asphaltSupports(road, 0.50f, 64.0f, 1.0f));
    CHECK(!PlayerController::asphaltSupports(road, 0.50f, 65.0f, 0.50f));
    // Same position, different block: support depends on asphalt, not just on solid ground.
    road.setBlock(0, 63, 0, BlockId::Stone);
    CHECK(!PlayerController::asphaltSupports(road, 0.50f, 64.0f, 0.50f));
    roadWorld(road);

    {
        Player p;
        Inventory inv;
        inv.slot(0) = ItemStack(spawnEggForEntity(EntityType::DungeonCaster), 1);
        PlayerController c(p);
        c.inventory = &inv;
        CHECK(c.adjustDungeonSpawnElement(1, 100.0));
        CHECK(c.dungeonSpawnElement() == 1);
        // The display lasts about three time units after the adjustment at 100.0, so 102.9 is
        // inside the window and 103.1 outside.
        CHECK(c.showDungeonSpawnElement(102.9));
        CHECK(!c.showDungeonSpawnElement(103.1));
        CHECK(c.adjustDungeonSpawnElement(-1, 104.0));
        CHECK(c.dungeonSpawnElement() == 0);
        // Once the spawn egg is replaced by bread, the adjustment must be refused.
        inv.slot(0) = ItemStack(items::Bread, 1);
        CHECK(!c.adjustDungeonSpawnElement(1, 105.0));
    }

    {
        Player p;
        p.pos = {2.0f, -31.0f, 4.0f};
        p.vel = {0.0f, -60.0f, 0.0f};
        p.fallStartY = 200.0f;
        p.addEffect(EffectType::Poison, 4.0f, 0);
        PlayerController c(p);
        // The controller is not rolling, so the whole velocity is dropped. fallStartY must move
        // from 200 to the new height, or the next landing would be measured from the old fall.
        c.resetAfterSecondVoidWrap(253.0f);
        CHECK(p.pos.y == 253.0f && p.vel == glm::vec3(0.0f));
        CHECK(p.fallStartY == p.pos.y && p.fallDamageNegated);
        CHECK(p.secondVoidRecovery && !p.hasEffect(EffectType::Poison));
    }
    {
        Player p;
        p.pos = {2.0f, -31.0f, 4.0f};
        p.vel = {18.0f, -60.0f, 4.0f};
        PlayerController c(p);
        c.rolling = true; // as a jump from asphalt at speed leaves it
        // Rolling keeps the horizontal part: (18, -60, 4) becomes (18, 0, 4).
        c.resetAfterSecondVoidWrap(253.0f);
        CHECK(p.vel == glm::vec3(18.0f, 0.0f, 4.0f));
        CHECK(c.hasAsphaltJumpMomentum());
        CHECK(p.fallStartY == 253.0f && p.fallDamageNegated);
    }
    {
        World road2;
        roadWorld(road2);
        Player p;
        p.pos = {0.5f, 64.0f, 0.5f};
        p.vel = {18.0f, 0.0f, 4.0f};
        p.onGround = true;
        PlayerController c(p);
        c.world = &road2;
        // Nothing sets rolling by hand here. The momentum flag has to come from launching at speed
        // while standing on asphalt.
        c.launchTailless(15.5f);
        CHECK(p.vel == glm::vec3(18.0f, 15.5f, 4.0f));
        CHECK(!p.onGround && p.taillessJumpActive);
        CHECK(c.hasAsphaltJumpMomentum());
        CHECK(p.fallDamageNegated);
        CHECK(!p.hasEffect(EffectType::Foxfire));
    }

    const float dt = 1.0f / 60.0f;
    glm::vec2 v(0.0f);
    // 600 frames are ten seconds, long enough for the speed to settle at the target of 10.
    for (int i = 0; i < 600; ++i)
        v = Wheels::step(Wheels::kSkateboard, v, {1.0f, 0.0f}, 10.0f, dt);
    CHECK(std::abs(glm::length(v) - 10.0f) < 0.05f);
    CHECK(glm::length(v) <= 10.0f * 1.15f + 0.001f);

    glm::vec2 vb(10.0f, 0.0f);
    glm::vec2 vr(10.0f, 0.0f);
    // One second without input. The skateboard has the smaller coast value and must keep more of
    // its speed than the rollerblades.
    for (int i = 0; i < 60; ++i) {
        vb = Wheels::step(Wheels::kSkateboard, vb, {0.0f, 0.0f}, 10.0f, dt);
        vr = Wheels::step(Wheels::kRollerblades, vr, {0.0f, 0.0f}, 10.0f, dt);
    }
    CHECK(glm::length(vb) > 6.0f);
    CHECK(glm::length(vb) > glm::length(vr));
    CHECK(glm::length(vr) < 10.0f);
    // Neither coasting board turns, and steering in the air keeps the speed.
    CHECK(vb.y == 0.0f && vr.y == 0.0f);
    CHECK(std::abs(glm::length(Wheels::steerAirMomentum({10.0f, 0.0f}, {0.0f, 1.0f}, dt)) - 10.0f) < 1e-4f);
}

void testPlayerSlide()
{
    selftest::describe("player slide: entry, friction, slide-cancel jump, cap, poses");
    const float sprint = 5.8f;
    const float dt = 1.0f / 60.0f;

    // Entry: a sprint start, six frames on the ground steering right, six in the air.
    Slide::State s;
    // The entry boost multiplies sprint speed by 1.2, so 5.8 becomes 6.96 whatever the direction.
    Slide::start(s, 0.0f, sprint, sprint);
    CHECK(s.active);
    CHECK(std::abs(glm::length(s.velocity) - 1.2f * sprint) < 1e-4f);
    for (int i = 0; i < 6; ++i)
        Slide::step(s, true, true, 1.0f, 0.0f, 4.3f, dt);
    // Six ground frames are 0.1 s and cost 0.5 of speed, a friction of 5 per second: 6.96 drops to
    // 6.46. Steering may turn the velocity but not add to it.
    CHECK(std::abs(glm::length(s.velocity) - (1.2f * sprint - 0.5f)) < 1e-3f);
    const float groundSpeed = glm::length(s.velocity);
    for (int i = 0; i < 6; ++i)
        Slide::step(s, true, false, 1.0f, 0.0f, 4.3f, dt);
    CHECK(std::abs(glm::length(s.velocity) - groundSpeed) < 1e-4f);
    // The slide clock runs in the air too: twelve frames at 1/60 s give 0.2 s.
    CHECK(std::abs(s.time - 0.2f) < 1e-4f);
    CHECK(s.velocity.x > 0.0f && s.velocity.y > 0.0f);
    CHECK(s.active && s.cooldown == 0.0f);

    int frames = 0;
    // The limit of 200 frames keeps a slide that never ends from hanging the suite; the check
    // below then fails instead.
    while (s.active && frames < 200) {
        Slide::step(s, true, true, 0.0f, 0.0f, 4.3f, dt);
        ++frames;
    }
    CHECK(!s.active && frames > 20 && frames < 90 && s.cooldown > 0.0f);

    glm::vec2 out(9.6048f, 0.0f);
    float height = 0.0f;
    // Each jump's exit velocity feeds the next slide. Forty rounds would grow without bound, so
    // the speed must stop at 5.8 * 3.4 = 19.72.
    for (int i = 0; i < 40; ++i) {
        Slide::start(s, out.x, out.y, sprint);
        out = Slide::jumpOut(s, sprint, &height);
    }
    CHECK(std::abs(glm::length(out) - sprint * Slide::kMaxFactor) < 0.001f);
    CHECK(height == 1.12f);
    CHECK(!s.active);
    CHECK(s.cooldown == 0.0f);

    Slide::start(s, sprint, 0.0f, sprint);
    // Half a second in, the early-jump bonus is gone: the jump keeps the current speed and gets
    // the plain height factor 1.0 instead of 1.12.
    for (int i = 0; i < 30; ++i)
        Slide::step(s, true, true, 0.0f, 0.0f, 4.3f, dt);
    CHECK(s.active);
    const float late = glm::length(s.velocity);
    out = Slide::jumpOut(s, sprint, &height);
    CHECK(std::abs(glm::length(out) - late) < 1e-4f && height == 1.0f);

    // The slide's pose: a lower eye on a standing body, crawling lower still.
    Player p;
    p.sliding = true;
    CHECK(std::abs(p.modeEyeHeight(false) - 0.95f) < 1e-5f);
    CHECK(std::abs(p.modeEyeHeight(true) - 0.95f) < 1e-5f);
    CHECK(std::abs(p.modeBodySize().y - 1.8f) < 1e-5f);
    p.crawling = true;
    CHECK(std::abs(p.modeEyeHeight(false) - 0.55f) < 1e-5f);
    // A slide never starts from rest and never steps once over.
    Slide::State idle;
    Slide::start(idle, 0.0f, 0.0f, sprint);
    CHECK(!idle.active);
    CHECK(!Slide::step(idle, true, true, 0.0f, 0.0f, 4.3f, dt));
    // Downhill speeds up and buys time; uphill slows and locks the early jump.
    Slide::start(s, sprint, 0.0f, sprint);
    s.time = 0.3f;
    // Downhill adds 1.1 to the speed, 6.96 to 8.06, and takes 0.25 s off the slide clock, 0.3 to
    // 0.05.
    Slide::slope(s, -0.5f, sprint);
    CHECK(std::abs(glm::length(s.velocity) - (1.2f * sprint + 1.1f)) < 1e-4f);
    CHECK(std::abs(s.time - 0.05f) < 1e-5f);
    Slide::slope(s, 0.5f, sprint);
    CHECK(s.uphillTime == 0.35f);
    Slide::jumpOut(s, sprint, &height);
    // The clock stood at only 0.05 s before the climb, so it is the uphill lock that denies the
    // 1.12 bonus.
    CHECK(height == 1.0f);
    // Releasing the key ends the slide with its cooldown; so does time.
    Slide::start(s, sprint, 0.0f, sprint);
    CHECK(!Slide::step(s, false, true, 0.0f, 0.0f, 4.3f, dt) && s.cooldown == 0.3f);
    // High speed and no ground contact rule out friction as the cause, so only the elapsed time
    // can end this slide.
    Slide::start(s, 30.0f, 0.0f, sprint);
    s.time = 1.25f;
    CHECK(!Slide::step(s, true, false, 0.0f, 0.0f, 4.3f, dt));
}

} // namespace tevak2
