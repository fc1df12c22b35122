/*
 * Checks the pathfinder on small hand-built stone floors, with agents that differ in size and in
 * how far they may drop. Each case builds its own World, asks for a path and inspects its cells,
 * above all the last one, because a goal out of reach can still yield a path that ends short of
 * it. The drop case also runs a live zombie over the same ledge, which ties the path rules to
 * actual movement.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "entity/Pathfinder.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace tevak2 {

namespace {

using selftest::fillCells;
using Profile = Pathfinder::AgentProfile;
using Path = std::vector<glm::ivec3>;

// The second number is the body height and the fourth the deepest drop allowed. The profiles vary
// these and the body's width, so a differing result in one map comes from the agent.
const Profile kDefaultWalker{0.6f, 1.9f, 0.6f, 3, true, false, false};
const Profile kLongDrop{0.6f, 1.9f, 0.6f, 4, true, false, false};
const Profile kTall{0.65f, 3.2f, 0.65f, 3, true, false, false};
const Profile kWide{2.35f, 2.45f, 3.35f, 3, true, false, false};

void aroundWall()
{
    auto world = std::make_unique<World>();
    fillCells(*world, {0, 64, 0}, {11, 64, 11}, BlockId::Stone);
    // The wall is three blocks high and covers z 0 to 8 of a floor that runs to z = 11, leaving a
    // gap at z 9 to 11. A path cell at x = 6 with z below 9 would be inside the wall.
    fillCells(*world, {6, 65, 0}, {6, 67, 8}, BlockId::Stone);
    const glm::ivec3 goal(9, 65, 2);
    const Path path = Pathfinder::findPath(*world, {2, 65, 2}, goal, kDefaultWalker, 4000);
    CHECK(!path.empty());
    if (path.empty())
        return;
    bool crossedWall = false;
    for (const glm::ivec3& c : path)
        crossedWall = crossedWall || (c.x == 6 && c.z < 9);
    CHECK(path.back() == goal);
    CHECK(!crossedWall);
}

void unreachableGoal()
{
    auto world = std::make_unique<World>();
    fillCells(*world, {0, 64, 0}, {5, 64, 5}, BlockId::Stone);
    // The goal is far off the 6 x 6 floor. The search must still return a path, and its end must
    // have moved away from the start at (1, 1) along x or z.
    const Path none = Pathfinder::findPath(*world, {1, 65, 1}, {40, 65, 40}, kDefaultWalker, 800);
    CHECK(!none.empty());
    if (none.empty())
        return;
    const glm::ivec3 end = none.back();
    CHECK(end.x > 1 || end.z > 1);
}

void stepUp()
{
    auto world = std::make_unique<World>();
    fillCells(*world, {0, 64, 0}, {7, 64, 3}, BlockId::Stone);
    // The ledge is one block higher from x = 4 on, so the goal's feet cell is at y = 66 and any
    // path there has to climb.
    fillCells(*world, {4, 65, 0}, {7, 65, 3}, BlockId::Stone);
    const Path up = Pathfinder::findPath(*world, {1, 65, 1}, {6, 66, 1}, kDefaultWalker, 2000);
    CHECK(!up.empty());
}

// A hunting zombie that starts no work of its own walks off the ledge toward the player.
void zombieTakesDrop(World& world, int d)
{
    selftest::markChunksReady(world);
    auto player = std::make_unique<Player>();
    player->mode = GameMode::Survival;
    selftest::placePlayer(*player, {6.5f, 65.0f, 1.5f});
    auto inventory = std::make_unique<Inventory>();
    auto em = std::make_unique<EntityManager>(world, 9100u + static_cast<uint32_t>(d), DimId::Overworld);
    Entity& z = em->spawn(EntityType::Zombie, {2.5f, 65.0f + static_cast<float>(d), 1.5f});
    z.onGround = true;
    z.alert = 30.0f;
    // Both timers are set far above the 160 * 0.05 = 8 seconds simulated.
    z.actionTimer = 999.0f;
    bool descended = false;
    for (int j = 0; j < 160 && !descended; ++j) {
        selftest::stepEntities(*em, *player, *inventory, 0.05f, 1.0 + 0.05 * j, true);
        // The entity list is read again after each step instead of using the reference from the
        // spawn, since a step may change the list. The ledge ends at x = 4 and the lower floor's
        // top is at 65, so the limits mean past the edge and down.
        for (const Entity& e : em->entities())
            descended = descended || (e.alive && e.type == EntityType::Zombie && e.pos.x > 4.3f && e.pos.y < 65.2f);
    }
    CHECK(descended);
}

void drops()
{
    // The top feet cell is at 65 + d, which makes the fall exactly d blocks. kLongDrop allows 4
    // and must reach the goal each time; a limit of d - 1 is one block short and must leave the
    // agent on the ledge, at x below 4.
    for (int d = 1; d <= 4; ++d) {
        auto world = std::make_unique<World>();
        fillCells(*world, {0, 64, 0}, {3, 64 + d, 3}, BlockId::Stone);
        fillCells(*world, {4, 64, 0}, {7, 64, 3}, BlockId::Stone);
        const glm::ivec3 top(2, 65 + d, 1);
        const Path down = Pathfinder::findPath(*world, top, {6, 65, 1}, kLongDrop, 1000);
        CHECK(!down.empty() && down.back() == glm::ivec3(6, 65, 1));
        const Profile shortDrop{0.6f, 1.9f, 0.6f, d - 1, true, false, false};
        const Path unsafe = Pathfinder::findPath(*world, top, {6, 65, 1}, shortDrop, 1000);
        CHECK(unsafe.empty() || unsafe.back().x < 4);
        zombieTakesDrop(*world, d);
    }
}

void noCornerCutting()
{
    auto world = std::make_unique<World>();
    fillCells(*world, {0, 64, 0}, {4, 64, 4}, BlockId::Stone);
    // The pillar stands beside the start, so the straight diagonal to the goal would brush its
    // corner. The path's first cell must not be the goal already; going by (1, 65, 2) is the way
    // round.
    fillCells(*world, {2, 65, 1}, {2, 66, 1}, BlockId::Stone);
    const Path aroundCorner = Pathfinder::findPath(*world, {1, 65, 1}, {2, 65, 2}, kDefaultWalker, 200);
    CHECK(!aroundCorner.empty());
    if (!aroundCorner.empty())
        CHECK(aroundCorner.front() != glm::ivec3(2, 65, 2));
}

void doorway()
{
    auto world = std::make_unique<World>();
    fillCells(*world, {0, 64, 0}, {8, 64, 6}, BlockId::Stone);
    // The wall spans the whole floor, so the opening at z = 3 is the only way through. It is two
    // blocks high: 1.9 fits, 3.2 does not, and the tall agent's path has to end before x = 4.
    fillCells(*world, {4, 65, 0}, {4, 68, 6}, BlockId::Stone);
    world->setBlock(4, 65, 3, BlockId::Air);
    world->setBlock(4, 66, 3, BlockId::Air);
    const Path zombieDoor = Pathfinder::findPath(*world, {2, 65, 3}, {6, 65, 3}, kDefaultWalker, 1000);
    CHECK(!zombieDoor.empty() && zombieDoor.back().x == 6);
    const Path tallDoor = Pathfinder::findPath(*world, {2, 65, 3}, {6, 65, 3}, kTall, 1000);
    CHECK(!tallDoor.empty());
    if (!tallDoor.empty())
        CHECK(tallDoor.back().x < 4);
}

void hallway()
{
    auto world = std::make_unique<World>();
    fillCells(*world, {0, 64, 0}, {8, 64, 4}, BlockId::Stone);
    // Two walls leave a corridor one block wide at z = 2. The wide agent may get an empty path or
    // a partial one, but not one that reaches x = 7.
    fillCells(*world, {0, 65, 1}, {8, 67, 1}, BlockId::Stone);
    fillCells(*world, {0, 65, 3}, {8, 67, 3}, BlockId::Stone);
    const Path narrowHall = Pathfinder::findPath(*world, {1, 65, 2}, {7, 65, 2}, kDefaultWalker, 1000);
    CHECK(!narrowHall.empty() && narrowHall.back().x == 7);
    const Path wideHall = Pathfinder::findPath(*world, {1, 65, 2}, {7, 65, 2}, kWide, 1000);
    CHECK(wideHall.empty() || wideHall.back().x < 7);
}

} // namespace

void testPathfinder()
{
    selftest::describe("pathfinder");
    selftest::initTables();
    aroundWall();
    unreachableGoal();
    stepUp();
    drops();
    noCornerCutting();
    doorway();
    hallway();
}

} // namespace tevak2
