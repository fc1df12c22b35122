// Entities through linked openings: within a dimension they keep their network
// id, into another they arrive with a new one and their state, and the Jade
// binding, an unready far side and a client stop them. Changed containers are
// listed once.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "server/EntityPortals.h"
#include "server/ChangedContainers.h"
#include "session/world/Streaming.h"
#include "level/LevelData.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

using namespace tevak2;
using testsupport::fillCells;

namespace {

// Builds an open, upright opening. The normal has to be horizontal: one parallel to up would make
// the cross product below zero and leave the opening without a right axis.
PortalOpening opening(DimId dim, const glm::vec3& centre, const glm::vec3& normal)
{
    PortalOpening o;
    o.open = 1;
    o.dim = static_cast<int32_t>(dim);
    o.center = centre;
    o.normal = normal;
    o.up = glm::vec3(0.0f, 1.0f, 0.0f);
    // The order of the operands sets the sign: a normal of +z gives a right of +x, and a normal of
    // +x gives a right of -z.
    o.right = glm::cross(o.up, o.normal);
    return o;
}

struct PortalRig {
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    // Members are initialised in the order they are declared, so the table has to stay below the
    // slots, runs, level and superflat it is built from.
    DimensionTable table{slots, runs, level, 9u, "", GenMode::Overworld, superflat, DimId::Overworld, false, {}, {}};
    PortalPairs pairs{};

    PortalRig()
    {
        testsupport::initBlockTables();
        for (DimId d : {DimId::Overworld, DimId::Inferno, DimId::Jade}) {
            World& w = getOrCreateDimension(table, d, false)->world;
            fillCells(w, {-20, 60, -20}, {20, 63, 20}, BlockId::Stone);
            testsupport::markGenerated(w);
        }
    }
    EntityManager& mobs(DimId d) { return *slots[static_cast<size_t>(d)]->entities; }
    // The near opening faces +z at x 0.5 and the far one faces +x at x 10.5, so a correct passage
    // turns the motion as well as moving the entity.
    void link(DimId from, DimId to)
    {
        pairs[0].p[0] = opening(from, {0.5f, 65.0f, 0.5f}, {0.0f, 0.0f, 1.0f});
        pairs[0].p[1] = opening(to, {10.5f, 65.0f, 0.5f}, {1.0f, 0.0f, 0.0f});
    }
    // A cow whose centre the near opening has just swallowed.
    Entity& cowInTheMouth(DimId d)
    {
        // Spawned at the origin first, because its height is read from the spawned entity to work
        // out the real position.
        Entity& e = mobs(d).spawn(EntityType::Cow, glm::vec3(0.0f));
        // Lowering the position by half the height puts the body's centre at y 65, level with the
        // opening's. At z 0.2 it is 0.3 behind the plane at z 0.5, and the velocity below carries
        // it further in, against the normal.
        e.pos = glm::vec3(0.5f, 65.0f - e.size.y * 0.5f, 0.2f);
        e.vel = glm::vec3(0.0f, 0.0f, -2.0f);
        e.health = 7.5f;
        return e;
    }
};

// Counts by the flag and not by the list's size, since an entity can be dead and still be in the
// list.
size_t alive(const EntityManager& m)
{
    return static_cast<size_t>(std::count_if(m.entities().begin(), m.entities().end(),
                                             [](const Entity& e) { return e.alive; }));
}

} // namespace

TEST(EntityPortals, WithinADimensionTheEntityOnlyMoves)
{
    PortalRig r;
    r.link(DimId::Overworld, DimId::Overworld);
    // The id is copied out before the move, so the later comparison does not depend on the entity
    // it came from.
    const uint32_t id = r.cowInTheMouth(DimId::Overworld).netId;
    moveEntitiesThroughPortals(r.table, r.pairs, false, false);
    const Entity& e = r.mobs(DimId::Overworld).entities()[0];
    EXPECT_TRUE(e.alive);
    EXPECT_EQ(e.netId, id);
    EXPECT_GT(e.pos.x, 10.5f) << "out in front of the far opening";
    // The cow went in at speed 2, so at least 3.2 on the way out shows that the speed is raised
    // and not just turned.
    EXPECT_GE(e.vel.x, 3.2f) << "leaving along its normal";
    EXPECT_NEAR(e.yaw, 0.0f, 1.0f);
    EXPECT_FALSE(e.onGround);
}

TEST(EntityPortals, IntoAnotherDimensionWithANewIdAndItsState)
{
    PortalRig r;
    r.link(DimId::Overworld, DimId::Inferno);
    // Without the pig, both managers could hand out the same first number, and a fresh id could
    // not be told from a kept one.
    r.mobs(DimId::Inferno).spawn(EntityType::Pig, glm::vec3(-5.5f, 64.0f, -5.5f)); // the ids there move on
    const uint32_t id = r.cowInTheMouth(DimId::Overworld).netId;
    moveEntitiesThroughPortals(r.table, r.pairs, false, false);
    EXPECT_EQ(alive(r.mobs(DimId::Overworld)), 0u);
    ASSERT_EQ(alive(r.mobs(DimId::Inferno)), 2u);
    // The pig holds index 0, so the arrived cow is at index 1.
    const Entity& e = r.mobs(DimId::Inferno).entities()[1];
    EXPECT_NE(e.netId, 0u);
    EXPECT_NE(e.netId, id) << "a fresh id from the far manager";
    EXPECT_FLOAT_EQ(e.health, 7.5f);
    EXPECT_EQ(e.type, EntityType::Cow);
}

TEST(EntityPortals, StoppedByTheBindingAnUnreadySideAndAClient)
{
    struct Case {
        const char* what;
        DimId from, to;
        bool bound, client, unready;
    };
    // Each case switches on exactly one of the three flags, so a cow that stays put can be put
    // down to that one cause.
    const Case cases[] = {
        {"bound in Jade, far side in the overworld", DimId::Jade, DimId::Overworld, true, false, false},
        {"a client", DimId::Overworld, DimId::Inferno, false, true, false},
        {"far chunk still generating", DimId::Overworld, DimId::Inferno, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PortalRig r;
        // The rig starts with the overworld active; the Jade case needs the active dimension to be
        // the one the cow stands in.
        r.table.activeDim = c.from;
        r.link(c.from, c.to);
        if (c.unready)
            r.slots[static_cast<size_t>(c.to)]->world.getChunk(ChunkPos{0, 0})->setState(Chunk::State::Generating);
        // Compared exactly further down: a stopped cow must not be nudged at all, even though it
        // has a velocity.
        const glm::vec3 before = r.cowInTheMouth(c.from).pos;
        moveEntitiesThroughPortals(r.table, r.pairs, c.bound, c.client);
        EXPECT_EQ(r.mobs(c.from).entities()[0].pos, before);
        EXPECT_TRUE(r.mobs(c.from).entities()[0].alive);
        if (c.unready) {
            // The stop is not final. The cow was left waiting in the mouth, so the same call with
            // the same flags carries it once the chunk's state changes.
            r.slots[static_cast<size_t>(c.to)]->world.getChunk(ChunkPos{0, 0})->setState(Chunk::State::Stitched);
            moveEntitiesThroughPortals(r.table, r.pairs, c.bound, c.client);
            EXPECT_EQ(alive(r.mobs(c.to)), 1u) << "carried once the chunk is ready";
        }
    }
}

TEST(EntityPortals, ChangedContainersAreListedOnce)
{
    std::vector<ChangedContainer> list;
    noteChangedContainer(list, DimId::Overworld, 0, {1, 2, 3});
    noteChangedContainer(list, DimId::Inferno, 0, {1, 2, 3});
    // A repeat of the first entry with another in between, so comparing with the last entry alone
    // would not catch it.
    noteChangedContainer(list, DimId::Overworld, 0, {1, 2, 3});
    // Two dungeon runs share the maze's id: the same cell of each is its own.
    noteChangedContainer(list, DimId::Dungeon, 4, {1, 2, 3});
    noteChangedContainer(list, DimId::Dungeon, 5, {1, 2, 3});
    noteChangedContainer(list, DimId::Dungeon, 4, {1, 2, 3});
    // Six notes leave four entries: the overworld, Inferno, and groups 4 and 5 of the dungeon, in
    // the order they were first noted.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1].dim, DimId::Inferno);
    EXPECT_EQ(list[3].group, 5u);
}
