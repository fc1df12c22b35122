// The jelly lattice of props and soft balls on its own (separation, rest,
// free flight, placement and landing for every shape), then the two balls
// among mobs: they bounce apart, are picked up, squash, and hurt a cow once.

#include "block/ItemIds.h"
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "softbody/SoftbodyBalls.h"
#include "softbody/SoftbodyLattice.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace tevak2 {

namespace {

using selftest::stepEntities;

// One step at 60 frames per second: a body at 3 blocks per second moves 3/60 = 0.05 blocks in it,
// the shift the free flight check expects.
constexpr float kBallFrame = 1.0f / 60.0f;

// GLM takes w first. The squares add up to 1, so this is a pure turn, about 42 degrees around the
// slanted axis (1, 2, 3), which leaves no side of a box in line with the block grid.
const glm::quat kBallTurn(0.9341238f, 0.0953987f, 0.1907974f, 0.2861961f);
const glm::quat kBallNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

// Body state that stepFree takes beside the lattice. Squash starts at zero and the landing loop
// expects a peak above 0.01, so the call has to write its results back into these fields.
struct BallFreeBody {
    glm::vec3 pos{0.0f}, vel{0.0f}, size{0.0f};
    float squash = 0.0f;
};

// Sets pos to the feet, half a height below the lattice centre: a centre at y 80 and a height of
// 0.55 give 79.725. Build it after the lattice has reached its place, since pos is worked out once
// here.
BallFreeBody ballFreeBodyOf(const SoftbodyLattice& lat, const glm::vec3& size, const glm::vec3& vel)
{
    BallFreeBody b;
    b.size = size;
    b.pos = lat.center() - glm::vec3(0.0f, size.y * 0.5f, 0.0f);
    b.vel = vel;
    return b;
}

void latticeScenes(World& floor)
{
    SoftbodyLattice t;
    t.resetShape({0.0f, 80.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, kBallNoTurn, 3);
    SoftbodyLattice cube;
    // One block to the side must count as apart; the second position, half a block under the
    // centre of t, must count as touching.
    cube.reset({-1.0f, 80.5f, 0.0f}, {0.5f, 0.5f, 0.5f}, kBallNoTurn, 3);
    CHECK(!t.separate(cube));
    cube.reset({0.0f, 79.5f, 0.0f}, {0.5f, 0.5f, 0.5f}, kBallNoTurn, 3);
    CHECK(t.separate(cube));

    auto empty = std::make_unique<World>();
    const SoftbodyTune defaults;
    // Body -1 takes the plain reset with three unequal sides, and 0 to 7 go through resetShape, so
    // both ways of building a lattice meet the same checks.
    for (int body = -1; body < 8; ++body) {
        SoftbodyLattice solid;
        glm::vec3 size(0.55f);
        if (body < 0) {
            size = glm::vec3(0.9f, 0.7f, 0.5f);
            solid.reset({0.5f, 80.0f, 0.5f}, size, kBallTurn, 4);
        } else {
            solid.resetShape({0.5f, 80.0f, 0.5f}, size, kBallTurn, body);
        }
        CHECK(solid.ready() && solid.count() <= SoftbodyLattice::kMaxParticles);
        CHECK(std::abs(solid.volumeRatio()-1.f) < .0001f);
        CHECK(solid.maxDisplacement() < .0001f);
        const glm::vec3 start = solid.center();
        BallFreeBody b = ballFreeBodyOf(solid, solid.extents, {3.0f, 0.0f, 0.0f});
        // With zero gravity and no blocks the whole lattice should just glide 0.05 along x,
        // keeping its volume and shape.
        solid.stepFree(*empty, kBallFrame, 0.0f, defaults, b.pos, b.vel, b.size, b.squash);
        CHECK(std::abs(solid.center().x-start.x-.05f) < .0005f);
        CHECK(std::abs(solid.volumeRatio()-1.f) < .005f);
        CHECK(solid.maxDisplacement() < .002f);
        const glm::vec3 unchanged = solid.center();
        // A step of zero time must change nothing even with gravity at 26, hence the exact
        // comparison of the centres.
        solid.stepFree(*empty, 0.0f, 26.0f, defaults, b.pos, b.vel, b.size, b.squash);
        CHECK(solid.center() == unchanged);
        CHECK(!solid.surface().empty());
    }

    auto ledgeStore = std::make_unique<World>();
    World& ledge = *ledgeStore;
    // Both corners count as filled cells. The floor top is at y 64, and the second call adds a
    // step up to y 65 that ends at x = 0.
    selftest::fillCells(ledge, {-4, 62, -4}, {4, 63, 4}, BlockId::Stone);
    selftest::fillCells(ledge, {-4, 64, -4}, {-1, 64, 4}, BlockId::Stone);
    for (int shape = 0; shape < 8; ++shape) {
        SoftbodyLattice prop;
        // The prop is centred on the edge of that step, so it can't fit until placeClear has
        // shifted it.
        prop.resetShape({0.0f, 64.2f, 0.0f}, glm::vec3(0.55f), kBallNoTurn, shape);
        // Both ask about the body where it stands; their lines leave the zero offset out.
        selftest::report(!prop.canPlace(ledge, glm::vec3(0.0f)), "!prop.canPlace(ledge)", __FILE__, __LINE__);
        CHECK(prop.placeClear(ledge));
        selftest::report(prop.canPlace(ledge, glm::vec3(0.0f)), "prop.canPlace(ledge)", __FILE__, __LINE__);
        // Taken after placeClear, because feet computed from the earlier centre would no longer
        // match the lattice.
        BallFreeBody b = ballFreeBodyOf(prop, prop.extents, {0.0f, -3.0f, 0.0f});
        for (int i = 0; i < 60; ++i) {
            prop.stepFree(ledge, kBallFrame, 26.0f, softbodyTune(), b.pos, b.vel, b.size, b.squash);
            const glm::vec3 size = b.size;
            // Tested in each frame, so a collapse or blow-up that recovers before the last frame
            // still fails.
            CHECK(prop.volumeRatio()>.65f && prop.volumeRatio()<1.35f);
            CHECK(glm::length(size)<5.f);
        }
    }

    for (int shape = 0; shape < 8; ++shape) {
        SoftbodyLattice solid;
        solid.resetShape({0.0f, 66.0f, 0.0f}, glm::vec3(0.55f), kBallNoTurn, shape);
        BallFreeBody b = ballFreeBodyOf(solid, solid.extents, {0.0f, -4.0f, 0.0f});
        float maximumSquash = 0.0f;
        for (int i = 0; i < 90; ++i) {
            solid.stepFree(floor, kBallFrame, 26.0f, softbodyTune(), b.pos, b.vel, b.size, b.squash);
            // The peak is kept because a squash from the impact may have sprung back by the end of
            // the 90 frames.
            maximumSquash = std::max(maximumSquash, b.squash);
            CHECK(std::isfinite(solid.volumeRatio()));
            CHECK(solid.volumeRatio()>.65f && solid.volumeRatio()<1.35f);
            // Surface points belong to the rest shape, and deformPoint carries them to where the
            // jelly is now. The floor top is y 64, which leaves 0.005 blocks for sinking in.
            for (const glm::vec3& q : solid.surface())
                CHECK(solid.deformPoint(q).y>=63.995f);
        }
        CHECK(maximumSquash>.01f);
    }
}

void ballScenes(World& floor)
{
    Player p;
    p.pos = glm::vec3(0.5f, 64.0f, 40.5f);
    p.camera.pos = glm::vec3(0.5f, 65.62f, 40.5f);
    p.mode = GameMode::Creative;
    const EntityType kinds[2] = {EntityType::PhysicsBall, EntityType::SoftbodyBall};
    const EntityType pairs[3][2] = {{kinds[0], kinds[0]}, {kinds[0], kinds[1]}, {kinds[1], kinds[1]}};
    // What every scene below stands on: a floor under the balls with room above,
    // a player too far off to be struck, two kinds and two items to tell apart.
    CHECK(floor.isSolid(3, 63, 0));
    CHECK(!floor.isSolid(3, 64, 0));
    CHECK(glm::distance(p.pos, glm::vec3(3.0f, 64.0f, 0.5f)) > 32.0f);
    CHECK(kinds[0] != kinds[1]);
    CHECK(items::PhysicsBall != items::SoftbodyBall);
    for (const auto& pair : pairs) {
        Inventory inv;
        // A new manager and inventory for each pair keep earlier balls and pick-ups out of the
        // result.
        EntityManager em(floor, 990u, DimId::Overworld);
        installSoftBallHooks(em);
        Entity& l = em.spawn(pair[0], {2.9f, 64.0f, 0.5f});
        l.vel = glm::vec3(4.0f, 0.0f, 0.0f);
        // Ids are copied at once and the balls looked up again after the step, so no reference is
        // held across a spawn or an update that can change the entity list.
        const uint32_t left = l.netId;
        Entity& r = em.spawn(pair[1], {3.5f, 64.0f, 0.5f});
        r.vel = glm::vec3(-4.0f, 0.0f, 0.0f);
        const uint32_t right = r.netId;
        // The centres start 0.6 apart and each ball covers 0.04 in this step, so contact has to be
        // noticed at once and both x speeds must change sign.
        stepEntities(em, p, inv, 0.01f, 0.01, false, false);
        const Entity* afterLeft = em.entityByNetId(left);
        const Entity* afterRight = em.entityByNetId(right);
        CHECK(afterLeft && afterRight);
        // The pointers are tested again inside the expression, so a lost ball gives a failed check
        // and not a null read.
        CHECK(afterLeft && afterRight && afterLeft->vel.x < 0.0f && afterRight->vel.x > 0.0f);
    }
    for (const EntityType type : kinds) {
        Inventory inv;
        EntityManager em(floor, 989u, DimId::Overworld);
        const uint32_t id = em.spawn(type, {3.0f, 64.0f, 0.5f}).netId;
        CHECK(em.interactEntity(em.indexOfNetId(id), p, inv));
        // Picking up marks the ball dead but leaves it in the list until a later update, so the id
        // must still be found here.
        CHECK(em.entityByNetId(id) && !em.entityByNetId(id)->alive);
        CHECK(inv.count(type == EntityType::SoftbodyBall ? items::SoftbodyBall : items::PhysicsBall) == 1);
    }
    {
        Inventory inv;
        EntityManager em(floor, 988u, DimId::Overworld);
        installSoftBallHooks(em);
        Entity& ball = em.spawn(EntityType::SoftbodyBall, {3.0f, 64.0f, 0.5f});
        // The ball starts at floor height and would fall 9 * 0.05 = 0.45 blocks, so the impact
        // falls within the single step below.
        ball.vel = glm::vec3(0.0f, -9.0f, 0.0f);
        const uint32_t id = ball.netId;
        stepEntities(em, p, inv, 0.05f, 0.05, false, false);
        const Entity* after = em.entityByNetId(id);
        CHECK(after && std::abs(after->softbodySquash) > 0.001f);
        // The lattice is looked up by net id, apart from the entity; it should exist here because
        // the hooks were installed before the spawn.
        const SoftbodyLattice* lat = findSoftbodyBallLattice(id);
        CHECK(lat && lat->ready() && lat->maxDisplacement() > 0.002f);
    }
    {
        SoftbodyLattice lat;
        lat.reset({0.5f, 64.4f, 0.5f}, glm::vec3(0.9f), kBallNoTurn, 4);
        CHECK(lat.ready() && lat.count() == 64);
        // The lattice gets the same -6 that vel holds, so particles and body start the fall
        // together.
        lat.kick({0.0f, -6.0f, 0.0f});
        glm::vec3 pos(0.5f, 64.0f, 0.5f), vel(0.0f, -6.0f, 0.0f), size(0.9f);
        float squash = 0.0f;
        for (int i = 0; i < 12; ++i)
            lat.stepFree(floor, kBallFrame, 26.0f, softbodyTune(), pos, vel, size, squash);
        CHECK(lat.maxDisplacement() > 0.01f);
        CHECK(std::abs(squash) > 0.001f);
    }
    {
        Inventory inv;
        EntityManager em(floor, 991u, DimId::Overworld);
        Entity& cow = em.spawn(EntityType::Cow, {3.5f, 64.0f, 0.5f});
        const uint32_t cowId = cow.netId;
        const float hp = cow.health;
        Entity& ball = em.spawn(EntityType::PhysicsBall, {3.0f, 64.0f, 0.5f});
        // At 16 blocks per second the step is worth 0.8 blocks while the cow is 0.5 away, so the
        // ball reaches it within this one update.
        ball.vel = glm::vec3(16.0f, 0.0f, 0.0f);
        const uint32_t ballId = ball.netId;
        stepEntities(em, p, inv, 0.05f, 0.05, false, false);
        const Entity* hitCow = em.entityByNetId(cowId);
        const Entity* after = em.entityByNetId(ballId);
        CHECK(hitCow != nullptr);
        CHECK(hitCow && hitCow->health < hp);
        CHECK(hitCow && hitCow->vel.x > 0.0f);
        CHECK(after && after->vel.x < 16.0f);
    }
    {
        Inventory inv;
        EntityManager em(floor, 992u, DimId::Overworld);
        Entity& cow = em.spawn(EntityType::Cow, {3.4f, 64.0f, 0.5f});
        const uint32_t cowId = cow.netId;
        const float hp = cow.health;
        // A slow touch: 1.5 blocks per second may push the cow but must leave its health as it
        // was.
        em.spawn(EntityType::PhysicsBall, {3.0f, 64.0f, 0.5f}).vel = glm::vec3(1.5f, 0.0f, 0.0f);
        stepEntities(em, p, inv, 0.05f, 0.05, false, false);
        const Entity* softCow = em.entityByNetId(cowId);
        CHECK(softCow && std::abs(softCow->health - hp) < 0.001f);
    }
    {
        Inventory inv;
        EntityManager em(floor, 993u, DimId::Overworld);
        Entity& cow = em.spawn(EntityType::Cow, {3.2f, 64.0f, 0.5f});
        const uint32_t cowId = cow.netId;
        const float startHp = cow.health;
        em.spawn(EntityType::PhysicsBall, {3.0f, 64.0f, 0.5f}).vel = glm::vec3(11.0f, 0.0f, 0.0f);
        stepEntities(em, p, inv, 0.01f, 0.01, false, false);
        const Entity* firstHit = em.entityByNetId(cowId);
        const float afterFirst = firstHit ? firstHit->health : 0.0f;
        CHECK(firstHit && afterFirst < startHp);
        // Puts the ball back with its first speed, since the hit has changed both. The second step
        // then repeats the same blow.
        for (Entity& e : em.mutableEntities())
            if (e.type == EntityType::PhysicsBall) {
                e.pos.x = 3.0f;
                e.vel = glm::vec3(11.0f, 0.0f, 0.0f);
            }
        // The clock has moved on by just 0.01 seconds, so the cow must still be spared from a
        // second wound.
        stepEntities(em, p, inv, 0.01f, 0.02, false, false);
        const Entity* secondHit = em.entityByNetId(cowId);
        CHECK(secondHit && std::abs(secondHit->health - afterFirst) < 0.001f);
    }
}

} // namespace

// Tables are set up before the first block is placed. The floor fills cell layer 63, so things
// rest at y 64 in both groups of scenes.
void testPhysicsBallVsMobs()
{
    selftest::describe("physics ball vs mobs");
    selftest::initTables();
    auto floor = std::make_unique<World>();
    selftest::fillCells(*floor, {-8, 63, -8}, {8, 63, 8}, BlockId::Stone);
    latticeScenes(*floor);
    ballScenes(*floor);
}

} // namespace tevak2
