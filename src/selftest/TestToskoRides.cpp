/*
 * Runs hopping, springing, climbing and surface-clinging mobs over small stone shapes and checks
 * where they end up. Each scene is built from a list of boxes, gets its mob by spawning or
 * mounting, and is then advanced by rideStep with a world-space move for the rider. Results are
 * read back through rideMob, so the mob under test has to be the first one spawned. The sticky
 * tests also follow the camera's up vector, which turns with the surface the cube clings to.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "entity/Camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include <memory>
#include <vector>

namespace tevak2 {

namespace {

struct ToskoRideBox {
    glm::ivec3 lo;
    glm::ivec3 hi;
};

struct ToskoRideScene {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<Player> player = std::make_unique<Player>();
    std::unique_ptr<Inventory> inventory = std::make_unique<Inventory>();
    std::unique_ptr<EntityManager> manager;
};

void buildToskoRide(ToskoRideScene& s, const std::vector<ToskoRideBox>& boxes, const glm::vec3& playerAt,
                    uint32_t seed)
{
    for (const ToskoRideBox& b : boxes)
        selftest::fillCells(*s.world, b.lo, b.hi, BlockId::Stone);
    selftest::markChunksReady(*s.world);
    selftest::placePlayer(*s.player, playerAt);
    s.player->mode = GameMode::Survival;
    s.manager = std::make_unique<EntityManager>(*s.world, seed, DimId::Overworld);
}

// A tamed, ridden cube under the player; sticky ones start on a floor.
Entity& mountToskoRide(ToskoRideScene& s, const glm::vec3& at, bool sticky)
{
    Entity& cube = s.manager->spawn(EntityType::ToskoCube, at);
    cube.tamed = true;
    // The ride is recorded on both sides, here and in the player's riding flag below. Setting them
    // directly skips the taming and mounting clicks.
    cube.ridden = true;
    cube.onGround = true;
    if (sticky) {
        cube.stickyTosko = true;
        cube.stickyUp = {0.0f, 1.0f, 0.0f};
    }
    s.player->riding = true;
    return cube;
}

void rideStep(ToskoRideScene& s, float dt, double now, bool night, const glm::vec3& move)
{
    // Written on every step, so a move lasts for one call and a zero vector really stops the
    // rider's input.
    s.player->rideVelocity = move;
    selftest::stepEntities(*s.manager, *s.player, *s.inventory, dt, now, night);
}

const Entity& rideMob(const ToskoRideScene& s) { return s.manager->entities()[0]; }

} // namespace

void testBouncyMobLedges()
{
    selftest::describe("bouncy mob ledges");
    selftest::initTables();
    // A floor with its top at y 65 and a second layer from x 2 onward, which makes a one-block
    // step just ahead of a mob at x 1.5.
    const std::vector<ToskoRideBox> ledge = {{{-1, 64, -1}, {7, 64, 1}}, {{2, 65, -1}, {7, 65, 1}}};
    {
        ToskoRideScene s;
        buildToskoRide(s, ledge, {5.5f, 66.0f, 0.5f}, 123u);
        s.manager->spawn(EntityType::Slime, {1.5f, 65.0f, 0.5f}).onGround = true;
        rideStep(s, 0.1f, 0.1, true, glm::vec3(0.0f));
        const Entity& slime = rideMob(s);
        // One step of 0.1 has to give both height and forward movement; a hop straight up would
        // fail the x check.
        CHECK(slime.pos.y > 65.35f);
        CHECK(slime.pos.x > 1.6f);
    }
    {
        ToskoRideScene s;
        buildToskoRide(s, ledge, {1.5f, 66.2f, 0.5f}, 456u);
        mountToskoRide(s, {1.5f, 65.0f, 0.5f}, false);
        rideStep(s, 0.1f, 0.1, true, {4.0f, 0.0f, 0.0f});
        const Entity& tosko = rideMob(s);
        CHECK(tosko.pos.y > 65.35f);
        CHECK(tosko.pos.x > 1.6f);
    }
    {
        ToskoRideScene s;
        // A platform with its top at 69 ends at x 3, and the player waits four blocks lower. The
        // slime has to head over the edge instead of stopping at it.
        buildToskoRide(s, {{{-1, 68, -1}, {2, 68, 1}}, {{3, 64, -1}, {8, 64, 1}}}, {6.5f, 65.0f, 0.5f}, 789u);
        s.manager->spawn(EntityType::Slime, {2.4f, 69.0f, 0.5f}).onGround = true;
        rideStep(s, 0.1f, 0.1, true, glm::vec3(0.0f));
        const Entity& slime = rideMob(s);
        CHECK(slime.wishDir.x > 0.5f);
        CHECK(slime.pos.x > 2.5f);
    }
}

void testToskoSpringBounce()
{
    selftest::describe("tosko spring bounce");
    selftest::initTables();
    ToskoRideScene s;
    buildToskoRide(s, {{{-3, 64, -3}, {3, 64, 3}}}, {0.5f, 65.0f, 2.5f}, 2468u);
    int bounces = 0;
    s.manager->onMobSound = [&bounces](MobSound sound, EntityType t, const glm::vec3&) {
        if (sound == MobSound::Bounce && t == EntityType::ToskoCube)
            ++bounces;
    };
    Entity& cube = s.manager->spawn(EntityType::ToskoCube, {0.5f, 72.0f, 0.5f});
    cube.tamed = true;
    cube.onGround = false;
    // The drop from 72 to the floor top at 65 is 7 blocks, so at this speed the landing comes
    // after roughly 0.4 seconds, well inside the 80-step limit.
    cube.vel.y = -18.0f;
    cube.wishDir = {2.0f, 0.0f, 0.0f};
    // Stops at the first bounce sound, so the checks below see the cube right after it has left
    // the floor again.
    for (int i = 0; i < 80 && bounces == 0; ++i)
        rideStep(s, 0.05f, 0.1 + 0.05 * i, false, glm::vec3(0.0f));
    const Entity& tosko = rideMob(s);
    CHECK(bounces == 1);
    CHECK(tosko.vel.y > 7.0f);
    CHECK(tosko.springBoost > 0.0f);
    CHECK(!tosko.onGround);

}

void testRiddenToskoMountainClimb()
{
    selftest::describe("ridden tosko mountain climb");
    selftest::initTables();
    std::vector<ToskoRideBox> boxes = {{{-1, 64, -1}, {24, 64, 1}}};
    // Builds a staircase one block higher per column: x 2 is filled up to y 65, x 5 up to 68 and x
    // 8 up to 71, level with the plateau behind it.
    for (int x = 2; x <= 8; ++x)
        boxes.push_back({{x, 65, -1}, {x, 65 + (x - 2), 1}});
    boxes.push_back({{9, 65, -1}, {24, 71, 1}});
    ToskoRideScene s;
    buildToskoRide(s, boxes, {1.5f, 66.2f, 0.5f}, 97531u);
    mountToskoRide(s, {1.5f, 65.0f, 0.5f}, false);
    for (int j = 0; j < 80; ++j)
        rideStep(s, 0.05f, 0.1 + 0.05 * j, true, {4.4f, 0.0f, 0.0f});
    const Player& p = *s.player;
    CHECK(p.riding);
    const EntityManager& em = *s.manager;
    // Column 6 is filled up to y 69 and so has its top at 70, which means the cube must have
    // climbed at least about that far.
    CHECK(em.entities()[0].pos.x > 6.4f);
    CHECK(em.entities()[0].pos.y > 69.5f);
}

void testStickyToskoSurfaces()
{
    selftest::describe("sticky tosko surfaces");
    selftest::initTables();
    Camera comfort;
    comfort.pos = {8.0f, 90.0f, 8.0f};
    for (int i = 0; i < 15; ++i)
        comfort.easeWorldUp({-1.0f, 0.0f, 0.0f}, 1.0f / 60.0f, 3.0f);
    // After 15 frames, a quarter of a second, the turn must still be under way, so the up vector
    // can't snap to a new surface.
    CHECK(glm::dot(comfort.worldUp, glm::vec3(-1,0,0)) < 0.95f);

    Camera camera;
    camera.pos = glm::vec3(0.0f);
    const glm::vec3 before = camera.front();
    camera.easeWorldUp({-1.0f, 0.0f, 0.0f}, 1.0f / 60.0f, 3.0f);
    CHECK(glm::dot(camera.worldUp, glm::vec3(-1,0,0)) < 0.999f);
    // Turning the up vector must hardly move the direction the player is looking in.
    CHECK(glm::dot(camera.front(), before) > 0.995f);
    for (int i = 0; i < 30; ++i)
        camera.easeWorldUp({-1.0f, 0.0f, 0.0f}, 1.0f / 60.0f, 3.0f);
    CHECK(camera.worldUp.x < -0.999f);
    // Even with worldUp on the wall's normal, view() has to match a plain lookAt with +Y as up, so
    // the picture itself doesn't roll.
    const glm::mat4 upright = glm::lookAt(camera.pos, camera.pos + camera.front(), glm::vec3(0, 1, 0));
    const glm::mat4 view = camera.view();
    float maxDelta = 0.0f;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            maxDelta = std::max(maxDelta, std::abs(view[c][r] - upright[c][r]));
    CHECK(maxDelta < 0.0001f);
    // Looking almost straight along the vertical is where a lookAt basis can degenerate, hence the
    // finite checks on the rotation part. The point passed to viewFrom must land on the view's
    // origin.
    camera.pitch = 88.9f;
    const glm::vec3 point(12.5f, 70.0f, -19.25f);
    const glm::mat4 relative = camera.viewFrom(point);
    const glm::vec4 relativeOrigin = relative * glm::vec4(point, 1.0f);
    CHECK(glm::length(glm::vec3(relativeOrigin)) < 0.0001f);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            CHECK(std::isfinite(relative[c][r]));

    ToskoRideScene s;
    // A floor, a wall whose near face is at x 3, and a ceiling with its underside at y 72. The
    // cube is pushed into the wall, then up it and onto the ceiling, so its up goes from +Y to -X
    // to -Y.
    buildToskoRide(s, {{{-2, 64, -2}, {5, 64, 2}}, {{3, 65, -2}, {3, 72, 2}}, {{-1, 72, -2}, {3, 72, 2}}},
                   {2.4f, 65.0f, 0.5f}, 20897u);
    mountToskoRide(s, {2.4f, 65.0f, 0.5f}, true);
    Player& p = *s.player;
    for (int i = 0; i < 8; ++i)
        rideStep(s, 0.05f, 0.05 * i, false, {4.4f, 0.0f, 0.0f});
    // The cube is looked up again after steps: a step may move the entity list.
    float wallStartY = 0.0f;
    {
        const Entity& tosko = rideMob(s);
        CHECK(tosko.stickyUp.x < -0.9f);
        CHECK(p.camera.worldUp.x < -0.9f);
        wallStartY = tosko.pos.y;
    }
    for (int i = 0; i < 45; ++i)
        rideStep(s, 0.05f, 1.0 + 0.05 * i, false, {0.0f, 4.4f, 0.0f});
    {
        const Entity& tosko = rideMob(s);
        CHECK(tosko.pos.y > wallStartY + 3.0f);
        CHECK(tosko.stickyUp.y < -0.9f);
        CHECK(p.camera.worldUp.y < -0.9f);
    }
    p.sneaking = true;
    rideStep(s, 0.05f, 4.0, false, glm::vec3(0.0f));
    CHECK(!p.riding);
    // Leaving the cube on the ceiling doesn't reset the camera at once; the loop below eases it
    // back to +Y over 1.25 seconds.
    CHECK(p.camera.worldUp.y < -0.9f);
    for (int i = 0; i < 25; ++i)
        p.camera.easeWorldUp({0.0f, 1.0f, 0.0f}, 0.05f, 3.0f);
    CHECK(p.camera.worldUp.y > 0.9f);
}

void testToskoEdgeWrap()
{
    selftest::describe("tosko outer-edge wrap");
    selftest::initTables();
    {
        ToskoRideScene s;
        // A solid block with its top at y 65 and its side face at x 5, tall enough for the cube to
        // hang on the side.
        buildToskoRide(s, {{{-2, 58, -2}, {4, 64, 2}}}, {3.5f, 65.0f, 0.5f}, 119u);
        mountToskoRide(s, {3.5f, 65.0f, 0.5f}, true);
        bool wrapped = false;
        for (int j = 0; j < 60 && !wrapped; ++j) {
            rideStep(s, 0.05f, 0.05 * j, false, {4.4f, 0.0f, 0.0f});
            wrapped = rideMob(s).stickyUp.x > 0.9f;
        }
        CHECK(wrapped);
        // Two seconds without input show that the cube holds on to the side face, below the top
        // edge, instead of sliding off or wrapping back.
        for (int k = 0; k < 40; ++k)
            rideStep(s, 0.05f, 10.0 + 0.05 * k, false, glm::vec3(0.0f));
        {
            const Entity& tosko = rideMob(s);
            CHECK(tosko.stickyUp.x > 0.9f);
            CHECK(tosko.onGround);
            CHECK(tosko.pos.y < 64.9f);
            CHECK(tosko.pos.x > 5.0f);
        }
        bool mantled = false;
        for (int k = 0; k < 90 && !mantled; ++k) {
            rideStep(s, 0.05f, 20.0 + 0.05 * k, false, {0.0f, 4.4f, 0.0f});
            // Needs the upright direction and ground contact together, so the loop doesn't end
            // while the cube is still in the air over the edge.
            mantled = rideMob(s).stickyUp.y > 0.9f && rideMob(s).onGround;
        }
        CHECK(mantled);
        const Entity& tosko = rideMob(s);
        CHECK(tosko.pos.y > 64.9f);
    }
    {
        ToskoRideScene s;
        buildToskoRide(s, {{{-4, 64, -4}, {4, 64, 4}}}, {0.5f, 65.0f, 0.5f}, 120u);
        // Launches the cube up and sideways over flat ground. In 0.3 seconds it covers about 1.2
        // blocks, far from any edge, so its up must stay +Y.
        mountToskoRide(s, {0.5f, 65.0f, 0.5f}, true).vel = {4.0f, 10.2f, 0.0f};
        for (int i = 0; i < 6; ++i)
            rideStep(s, 0.05f, 0.05 * i, false, glm::vec3(0.0f));
        const Entity& hopper = rideMob(s);
        CHECK(hopper.stickyUp.y > 0.9f);
    }
}

} // namespace tevak2
