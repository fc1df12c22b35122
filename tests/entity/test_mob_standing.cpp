// Where a pack member may stand near a point, and what a blastling picks when
// the player may not be targeted.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {

// Feet and head clear over a floor, the nearest such spot when the point itself
// is not one.
TEST(MobStanding, TheNearestClearSpotOverAFloor)
{
    testsupport::initBlockTables();
    const struct {
        glm::ivec3 changed;
        BlockId to;
        glm::vec3 spot;
    } cases[] = {
        {{3, 64, 3}, BlockId::Stone, {0.5f, 65.0f, 0.5f}}, // nothing in the way
        {{0, 66, 0}, BlockId::Stone, {0.5f, 67.0f, 0.5f}}, // head blocked: on top of it
        {{0, 65, 0}, BlockId::Stone, {0.5f, 66.0f, 0.5f}}, // feet blocked: on top of it
        {{0, 64, 0}, BlockId::Air, {1.5f, 65.0f, 0.5f}},   // no floor: the next column
    };
    for (const auto& c : cases) {
        World world;
        testsupport::fillCells(world, {0, 64, 0}, {6, 64, 0}, BlockId::Stone);
        world.setBlock(c.changed.x, c.changed.y, c.changed.z, c.to);
        EntityManager em(world, 7u, DimId::Overworld);
        glm::vec3 out(0.0f);
        EXPECT_TRUE(em.findStandableNear({0.5f, 65.0f, 0.5f}, 65, out)) << c.changed.x << "," << c.changed.y;
        EXPECT_EQ(out, c.spot) << c.changed.x << "," << c.changed.y;
    }
}

} // namespace tevak2

namespace tevak2 {

// What a blastling may pick besides the player: the nearest living mob that is
// not itself, never a dead one or a flying object; nothing when it is alone.
TEST(BlastlingTargets, TheNearestLivingMobButNeverADeadOneOrAnArrow)
{
    testsupport::initBlockTables();
    World w;
    testsupport::fillCells(w, {-3, 64, 6}, {6, 64, 6}, BlockId::Stone);
    Player p;
    p.pos = glm::vec3(4.5f, 65.0f, 0.5f);
    p.syncCamera();
    p.mode = GameMode::Creative;
    p.difficulty = Difficulty::Normal;
    const struct {
        EntityType nearKind;
        bool nearAlive;
        bool picksNear;
    } cases[] = {
        {EntityType::Zombie, true, true},
        {EntityType::Zombie, false, false},
        {EntityType::Arrow, true, false},
    };
    for (const auto& c : cases) {
        EntityManager em(w, 13579u, DimId::Overworld);
        em.spawn(EntityType::Blastling, {0.5f, 65.0f, 0.5f});
        em.spawn(c.nearKind, {2.5f, 65.0f, 0.5f}).alive = c.nearAlive;
        em.spawn(EntityType::Cow, {-5.5f, 65.0f, 0.5f});
        glm::vec3 at(0.0f);
        float d = 0.0f;
        ASSERT_TRUE(em.findBlastlingTarget(em.entities()[0], p, false, at, d)) << static_cast<int>(c.nearKind);
        EXPECT_EQ(at.x, c.picksNear ? 2.5f : -5.5f) << static_cast<int>(c.nearKind) << " alive " << c.nearAlive;
    }
    EntityManager alone(w, 13580u, DimId::Overworld);
    alone.spawn(EntityType::Blastling, {0.5f, 65.0f, 0.5f});
    glm::vec3 at(0.0f);
    float d = 0.0f;
    EXPECT_FALSE(alone.findBlastlingTarget(alone.entities()[0], p, false, at, d));
}

} // namespace tevak2
