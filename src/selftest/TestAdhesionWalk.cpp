/*
 * Builds a small metal room with gel on one wall and part of the ceiling, then drives four
 * scripted walkers through it at 60 frames a second. Each walker bundles a body, a controller and
 * keys, and the checks read the body after the frames have run. The walkers share one room, so the
 * order of the scenes matters: the side wall is added after the first three have finished. A last
 * step asks the chamber solver whether three chambers depend on the gel.
 */
#include "block/BlockRegistry.h"
#include "collision/GelWalk.h"
#include "collision/Physics.h"
#include "entity/Player.h"
#include "game/chambers/CrucibleSolver.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "settings/Settings.h"
#include "util/AABB.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>
#include <cstdio>
#include <memory>

namespace tevak2 {

namespace {

constexpr BlockId kWalkMetal = static_cast<BlockId>(400);
constexpr BlockId kWalkAdhesion = static_cast<BlockId>(412);

// One walker of the room: its body, controller and keys.
struct AdhesionWalker {
    Player player;
    std::unique_ptr<PlayerController> controller;
    Input input;

    // The controller keeps the addresses of the world, inventory and settings, so these must
    // outlive the walker. A hanging walker starts with feet on the ceiling and both up vectors
    // pointing down, as if it had already climbed there.
    AdhesionWalker(World& world, Inventory& inventory, const Settings& settings, const glm::vec3& feet,
                   const glm::vec3& eye, const glm::vec3& look, bool hanging)
    {
        player.mode = GameMode::Survival;
        player.pos = feet;
        player.onGround = !hanging;
        if (hanging) {
            player.gelWalking = true;
            player.gelUp = glm::vec3(0.0f, -1.0f, 0.0f);
            player.camera.worldUp = glm::vec3(0.0f, -1.0f, 0.0f);
        }
        player.camera.pos = eye;
        player.camera.lookAt(look);
        controller = std::make_unique<PlayerController>(player);
        controller->world = &world;
        controller->inventory = &inventory;
        controller->settings = &settings;
    }
    // Plays one frame of 1/60 s. The caller supplies the clock, and it has to keep rising from
    // call to call.
    void step(double now, bool forward, bool jump = false)
    {
        input.scripted.keys[87] = forward ? 1 : 0;
        input.scripted.keys[32] = jump ? 1 : 0;
        input.beginFrame(now);
        controller->update(input, 1.0 / 60.0, true, now, 0.12f);
    }
    // Removes the part of the velocity along gelUp, which must have length 1, and measures the
    // rest. With gelUp (0,-1,0) and velocity (-4.3,0.5,0) the dot is -0.5, the y part cancels, and
    // 4.3 remains.
    float surfaceSpeed() const
    {
        const glm::vec3 v = player.vel - player.gelUp * glm::dot(player.vel, player.gelUp);
        return glm::length(v);
    }
};

// Both corners are included: {10,65,-4} to {10,75,4} fills 1 x 11 x 9 = 99 cells. A lo above hi on
// any axis fills nothing.
void fillWalkCells(World& world, glm::ivec3 lo, glm::ivec3 hi, BlockId b, uint8_t state)
{
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                world.setBlockWithState(x, y, z, b, state);
}

// Both halves of the check are needed: the first shows that the chamber can be finished, the
// second that it cannot once adhesion counts as mere paint.
void checkChambersNeedAdhesion()
{
    CrucibleSolveRules paint;
    paint.adhesionAsPaint = true;
    for (const int k : {19, 21, 22}) {
        const CrucibleSolveReport with = solveCrucibleChamber(k, true, CrucibleSolveRules{});
        const CrucibleSolveReport without = solveCrucibleChamber(k, true, paint);
        std::printf("  chamber %02d: with adhesion %s, as paint %s\n", k, with.solvable ? "solvable" : "STUCK",
                    without.solvable ? "solvable" : "STUCK");
        CHECK(with.solvable && !without.solvable);
    }
}

} // namespace

void testAdhesionWalk()
{
    selftest::describe("adhesion gel: walk up the wall and across the ceiling");
    BlockRegistry::init();
    World room;
    // The floor's top is at y 65 and the ceiling's underside at y 76. Gel fills the cells in front
    // of the metal: x 9 before the wall at x 10, and y 75 under the ceiling from x 3 to 8. The
    // wall at x -2 stays bare for comparison.
    fillWalkCells(room, {-2, 64, -4}, {12, 64, 4}, kWalkMetal, 0);
    fillWalkCells(room, {-2, 76, -4}, {12, 76, 4}, kWalkMetal, 0);
    fillWalkCells(room, {10, 65, -4}, {10, 75, 4}, kWalkMetal, 0);
    fillWalkCells(room, {-2, 65, -4}, {-2, 75, 4}, kWalkMetal, 0);
    fillWalkCells(room, {9, 65, -3}, {9, 75, 3}, kWalkAdhesion, 3);
    fillWalkCells(room, {3, 75, -3}, {8, 75, 3}, kWalkAdhesion, 1);
    // No generator runs here, so the chunks are marked Generated by hand. Chunks -1 and 0 span -16
    // to 15 on both axes, which covers the whole room.
    for (int cz = -1; cz <= 0; ++cz)
        for (int cx = -1; cx <= 0; ++cx)
            if (const std::shared_ptr<Chunk> c = room.getChunk({cx, cz}))
                c->setState(Chunk::State::Generated);

    CHECK(gelwalk::coatedFace(room, {10, 70, 0}, {-1, 0, 0}));
    CHECK(!gelwalk::coatedFace(room, {-2, 70, 0}, {1, 0, 0}));
    // On a wall the body lies along the normal: its height of 1.8 runs from x 10 back to 8.2, and
    // 0.6 is left for y. baseOf must give back the point the box was built from.
    const AABB onWall = gelwalk::bodyBox({10, 70, 0.5f}, {-1, 0, 0}, {0.6f, 1.8f, 0.6f});
    CHECK(std::fabs(onWall.max.x - 10.0f) < 1e-4f && std::fabs(onWall.min.x - 8.2f) < 1e-4f &&
          std::fabs(onWall.max.y - onWall.min.y - 0.6f) < 1e-4f);
    CHECK(glm::length(gelwalk::baseOf(onWall, {-1, 0, 0}) - glm::vec3(10, 70, 0.5f)) < 1e-4f);

    Inventory inventory;
    const Settings settings;
    // p heads for the coated wall and q for the bare one. r hangs and walks towards the end of the
    // ceiling's coat, and h hangs facing +z. Each eye is 1.62 from the feet, below them for the
    // hanging pair.
    AdhesionWalker p(room, inventory, settings, {7.5f, 65, 0.5f}, {7.5f, 66.62f, 0.5f}, {8.5f, 66.62f, 0.5f}, false);
    AdhesionWalker q(room, inventory, settings, {0.5f, 65, 0.5f}, {0.5f, 66.62f, 0.5f}, {-0.5f, 66.62f, 0.5f}, false);
    AdhesionWalker r(room, inventory, settings, {4.5f, 76, 0.5f}, {4.5f, 74.38f, 0.5f}, {3.5f, 74.38f, 0.5f}, true);
    AdhesionWalker h(room, inventory, settings, {5.5f, 76, 0.5f}, {5.5f, 74.38f, 0.5f}, {5.5f, 74.38f, 1.5f}, true);

    Player& pp = p.player;
    bool tookWall = false, tookCeiling = false;
    float highest = 0.0f;
    for (int j = 1; j <= 540 && !tookCeiling; ++j) {
        p.step(j / 60.0, true);
        // The wall flag is latched because the body leaves the wall again before the loop ends;
        // the ceiling flag stops the loop as soon as it is true.
        tookWall = tookWall || (pp.gelWalking && pp.gelUp.x < -0.5f);
        tookCeiling = pp.gelWalking && pp.gelUp.y < -0.5f;
        highest = std::max(highest, pp.pos.y);
    }
    std::printf("  wall %d, ceiling %d, highest %.2f, at (%.2f,%.2f,%.2f) up (%.0f,%.0f,%.0f)\n", tookWall, tookCeiling,
                highest, pp.pos.x, pp.pos.y, pp.pos.z, pp.gelUp.x, pp.gelUp.y, pp.gelUp.z);
    CHECK(tookWall && tookCeiling);
    CHECK(pp.camera.surfaceFrame);
    CHECK(std::fabs(pp.pos.y - 76.0f) < 0.1f);

    const float ceilingStartX = pp.pos.x;
    // The first loop lasts at most 540 / 60 = 9 s, so starting at 10 keeps the clock moving
    // forward.
    for (int k = 1; k <= 60; ++k)
        p.step(10.0 + k / 60.0, true);
    std::printf("  along the ceiling: x %.2f -> %.2f, up y %.0f, eye y %.2f\n", ceilingStartX, pp.pos.x, pp.gelUp.y,
                pp.eyePos().y);
    CHECK(pp.gelWalking && pp.gelUp.y < -0.5f && pp.pos.x < ceilingStartX - 1.5f);
    const glm::mat4 view = pp.camera.view();
    // The second row of the view matrix is the screen's up direction in world space. It has to
    // match gelUp once the part along the view direction is taken out, so the picture turns over
    // with the body.
    const glm::vec3 screenUp(view[0][1], view[1][1], view[2][1]);
    const glm::vec3 front = pp.camera.front();
    const glm::vec3 surfUp = pp.gelUp - front * glm::dot(pp.gelUp, front);
    CHECK(glm::dot(screenUp, glm::normalize(surfUp)) > 0.999f);
    CHECK(std::fabs(p.surfaceSpeed() - 4.3f) < 0.05f);

    // A steep pitch must not slow the walk: movement follows the surface, not the line of sight.
    pp.camera.pitch = -80.0f;
    const float x0 = pp.pos.x;
    p.step(11.5, true);
    std::printf("  looking down while hanging: dx %.3f, speed %.2f\n", pp.pos.x - x0, p.surfaceSpeed());
    CHECK(std::fabs(p.surfaceSpeed() - 4.3f) < 0.05f);
    pp.camera.pitch = 0.0f;
    CHECK(pp.eyePos().y < pp.pos.y - 1.0f);

    // A jump releases the ceiling. Three seconds of falling follow, after which the body must
    // stand on the floor at y 65 with the camera upright again.
    p.step(12.0, false, true);
    CHECK(!pp.gelWalking);
    for (int k = 1; k <= 180; ++k)
        p.step(12.0 + k / 60.0, false);
    std::printf("  after letting go: (%.2f,%.2f,%.2f) onGround %d\n", pp.pos.x, pp.pos.y, pp.pos.z, pp.onGround);
    CHECK(!pp.gelWalking && pp.onGround && std::fabs(pp.pos.y - 65.0f) < 0.05f);
    CHECK(!pp.camera.surfaceFrame && pp.camera.worldUp.y > 0.9999f);
    CHECK(!Physics::boxCollides(room, AABB::fromFeet(pp.pos, pp.size)));

    for (int k = 1; k <= 120; ++k)
        q.step(k / 60.0, true);
    CHECK(!q.player.gelWalking && q.player.pos.y < 65.1f);

    bool fell = false;
    for (int k = 1; k <= 180 && !fell; ++k) {
        r.step(k / 60.0, true);
        fell = !r.player.gelWalking;
    }
    std::printf("  off the coat's edge: fell %d at x %.2f\n", fell, r.player.pos.x);
    // The coat ends at x 3 and r starts at 4.5, so a fall before x 3.6 would mean that the gel let
    // go too early.
    CHECK(fell && r.player.pos.x < 3.6f);

    // The side wall's face is at z 4, and its gel reaches y 74, meeting the ceiling's gel at y 75.
    // That gives h an inner corner to cross; on the new wall gelUp points to -z.
    fillWalkCells(room, {-2, 65, 4}, {12, 75, 4}, kWalkMetal, 0);
    fillWalkCells(room, {3, 65, 3}, {8, 74, 3}, kWalkAdhesion, 5);
    bool ontoWall = false;
    for (int k = 1; k <= 240 && !ontoWall; ++k) {
        h.step(k / 60.0, true);
        ontoWall = h.player.gelWalking && h.player.gelUp.z < -0.5f;
    }
    std::printf("  ceiling to side wall: %d at (%.2f,%.2f,%.2f)\n", ontoWall, h.player.pos.x, h.player.pos.y,
                h.player.pos.z);
    CHECK(ontoWall && std::fabs(h.player.pos.z - 4.0f) < 0.05f);

    checkChambersNeedAdhesion();
}

} // namespace tevak2
