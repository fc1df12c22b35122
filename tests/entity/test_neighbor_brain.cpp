// The neighbour model: tells, route memory, weights and the tactics it drives,
// and the climbing, burrowing and trapping a hunting mob does from them.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/EntityKinds.h"
#include "entity/NeighborBrain.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "dimension/Dimension.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace tevak2 {
namespace {

// Drives the player model first on its own, then through the manager that feeds and uses it.
// Observations and route visits go in, and tells, weights and places such as the den come out; the
// manager passes the player on to its brain and tickNeighborConstruction() turns what was learnt
// into climbing, burrowing or trapping. The construction tests write the tells straight into the
// brain instead of watching a player for seconds. They never run a manager frame, so a cooldown
// changes only when the tested call sets it.
TEST(NeighborBrain, ApproachMovesExponentially)
{
    EXPECT_FLOAT_EQ(NeighborBrain::approach(0.0f, 1.0f, 1.0f, 0.0f), 0.0f);
    EXPECT_GT(NeighborBrain::approach(0.0f, 1.0f, 1.0f, 100.0f), 0.99f);
    EXPECT_FLOAT_EQ(NeighborBrain::approach(0.5f, 0.5f, 3.0f, 0.1f), 0.5f);
    EXPECT_FLOAT_EQ(NeighborBrain::approach(0.2f, 1.0f, -4.0f, 1.0f), 0.2f) << "a negative rate stands still";
}

TEST(NeighborBrain, RoutesFillFadeAndPointTheWay)
{
    NeighborBrain b;
    b.bumpRoute({1.0f, 65.0f, 1.0f}, 1.0f);
    ASSERT_TRUE(b.routes[0].active);
    // Route cells are 4 blocks wide, so a height of 65 falls in cell 16.
    EXPECT_EQ(b.routes[0].cell, glm::ivec3(0, 16, 0));
    // Weight drains at 0.012 a second, so 1.0 is gone after 83.33 s; the extra 0.01 s carries it
    // past zero whatever the rounding.
    b.decayRoute(1.0f / 0.012f + 0.01f);
    EXPECT_FALSE(b.routes[0].active) << "a second's visit fades in about 83 s";

    // Each visit lands in a cell of its own, x being i, so all slots fill. The weights rise with
    // i, which leaves slot 0 the weakest at 0.5.
    for (int i = 0; i < NeighborBrain::kRouteSlots; ++i)
        b.bumpRoute({i * 4.0f + 1.0f, 65.0f, 1.0f}, 0.5f + 0.01f * i);
    b.bumpRoute({500.0f, 65.0f, 1.0f}, 0.1f);
    EXPECT_EQ(b.routes[0].cell.x, 0) << "a lighter visit than the weakest slot is dropped";
    // The visit is only as heavy as the 0.5 slot 0 was filled with, so a tie goes to the newcomer.
    // Its cell is 500 / 4 = 125.
    b.bumpRoute({500.0f, 65.0f, 1.0f}, 0.5f);
    EXPECT_EQ(b.routes[0].cell.x, 125) << "the weakest slot gives way";

    NeighborBrain den;
    glm::vec3 p;
    den.bumpRoute({20.0f, 64.0f, 0.0f}, 1.4f);
    EXPECT_FALSE(den.denPoint(p));
    // Visits to one cell add up: 1.4 is too light for a den, 1.6 is enough. The point given is the
    // cell's centre, so x is (5 + 0.5) * 4 = 22.
    den.bumpRoute({20.0f, 64.0f, 0.0f}, 0.2f);
    ASSERT_TRUE(den.denPoint(p));
    EXPECT_EQ(p, glm::vec3(22.0f, 66.0f, 2.0f));
    // A runner heading +x is cut off ahead of it, never behind.
    den.bumpRoute({-20.0f, 64.0f, 0.0f}, 3.0f);
    // The place behind weighs 3.0 against 1.6 for the one ahead, so this passes only if the
    // heading counts for more than the weight.
    ASSERT_TRUE(den.cutoffPoint({0.0f, 64.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, p));
    EXPECT_GT(p.x, 0.0f);
    ASSERT_TRUE(den.cutoffPoint({0.0f, 64.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, p));
    EXPECT_LT(p.x, 0.0f) << "standing still, the heavier place wins";
}

TEST(NeighborBrain, TellsFollowHabitsAndWeightsNeedConfidence)
{
    NeighborBrain b;
    EXPECT_FLOAT_EQ(b.flank(), 0.0f) << "a fresh brain knows nothing";
    NeighborObservation o;
    o.dt = 0.1f;
    o.vel = {6.0f, 0.0f, 0.0f};
    o.hunted = true;
    o.heldItem = 511;
    // Six seconds of watching in steps of 0.1 s. The position moves 0.6 a step to agree with the
    // velocity of 6.
    for (int i = 0; i < 60; ++i) {
        o.pos.x += 0.6f;
        b.observe(o);
    }
    EXPECT_FLOAT_EQ(b.confidence(), 1.0f);
    EXPECT_GT(b.runTell, 0.9f);
    EXPECT_GT(b.rangedTell(), 0.99f);
    EXPECT_GT(b.fleeTell, 0.98f);
    EXPECT_GT(b.pressure(), 0.0f);
    EXPECT_GT(b.patience(), 0.6f);

    o.dt = 0.25f;
    // The velocity stays level, so the climb can only be read from the height gained since the
    // last observation: 3 blocks in 0.25 s.
    o.pos.y += 3.0f;
    b.observe(o);
    EXPECT_GT(b.climbCounter(), 0.8f);
    EXPECT_LT(b.climbCounter(), 0.85f);

    const float before = b.pressure();
    b.noteMobLandedHit();
    // A landed hit takes 0.05 off the pressure, which stops at zero.
    EXPECT_NEAR(b.pressure(), std::max(before - 0.05f, 0.0f), 1e-6f);
    b.noteMobDeath({}, 3.0f);
    EXPECT_GE(b.meleeTell(), 0.8f);
    b.reset();
    EXPECT_FLOAT_EQ(b.observedSeconds, 0.0f);
}

TEST(NeighborBrain, OverworldManagerWatchesAndHuntersClimbAfterPillars)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-8, 64, -8}, {8, 64, 8}, BlockId::Stone);
    testsupport::markGenerated(world);
    Player player;
    player.pos = {0.5f, 65.0f, 0.5f};
    Inventory inv;

    // Outside the Overworld the manager still remembers where the player was, but its brain learns
    // nothing.
    EntityManager other(world, 1, DimId::Second);
    other.observeNeighborPlayer(player, inv, 0.1f);
    EXPECT_TRUE(other.lastPlayerKnown);
    EXPECT_FLOAT_EQ(other.neighborBrain.observedSeconds, 0.0f);

    EntityManager m(world, 1, DimId::Overworld);
    m.observeNeighborPlayer(player, inv, 0.1f);
    EXPECT_FLOAT_EQ(m.neighborBrain.observedSeconds, 0.1f);

    Entity z = m.makeMob(EntityType::Zombie, {0.5f, 65.0f, 2.5f});
    z.onGround = true;
    z.inventory.emplace_back(static_cast<uint16_t>(BlockId::Cobblestone), 4);
    player.pos.y = 68.0f;
    // The refusal must not start a cooldown, or the next call, which differs only in the tell,
    // would be refused as well.
    EXPECT_FALSE(m.tickNeighborConstruction(z, player, 2.0f, true)) << "no climb learnt yet";
    m.neighborBrain.climbTell = 0.85f;
    EXPECT_TRUE(m.tickNeighborConstruction(z, player, 2.0f, true));
    EXPECT_GE(z.vel.y, 8.5f);
    EXPECT_EQ(z.neighborTactic, static_cast<uint8_t>(NeighborTactic::Climb));
    EXPECT_FALSE(m.tickNeighborConstruction(z, player, 2.0f, true)) << "the cooldown holds";
}

// One hunting zombie on a stone floor and the player around it: which of
// climbing, burrowing and trapping it takes, and what each leaves behind.
TEST(NeighborBrain, ConstructionClimbsBurrowsAndTrapsOnlyWhenEveryRuleHolds)
{
    testsupport::initBlockTables();
    struct Case {
        const char* what;
        glm::vec3 player;
        // Handed to the call as it stands and not worked out from the positions, so a case can
        // cross a distance limit without moving the player.
        float distance;
        float climb = 0.0f, dig = 0.0f;
        bool trapping = false;
        glm::vec3 playerVel{0.0f};
        // The scene's changes from a grounded zombie with 4 cobblestone.
        DimId dim = DimId::Overworld;
        EntityType type = EntityType::Zombie;
        bool hunting = true, onGround = true, carries = true, mining = false;
        float cooldown = 0.0f;
        BlockId floor = BlockId::Stone;
        std::vector<glm::ivec3> filled = {};
        // What it did.
        bool used = false;
        NeighborTactic tactic = NeighborTactic::Direct;
        float actionCd = 0.0f;
        int cobbleLeft = 4;
        std::optional<glm::ivec3> placed = std::nullopt;
    };
    const glm::vec3 above(0.5f, 67.5f, 3.5f), below(0.5f, 62.0f, 2.5f), level(0.5f, 65.0f, 3.5f);
    const glm::vec3 runner(5.5f, 65.0f, 0.5f), east(4.0f, 0.0f, 0.0f);
    // The same cell is expected at speed 4 and at speed 2 from x 5.5, so the lead ahead of the
    // runner does not grow in proportion to the speed.
    const glm::ivec3 ahead(8, 65, 0);
    // These helpers take the scene by copy and fill in the expected outcome, leaving the base
    // scene as it was. A climb spends no cobblestone in this call.
    const auto climbs = [](Case c) {
        c.used = true;
        c.tactic = NeighborTactic::Climb;
        c.actionCd = 0.35f;
        return c;
    };
    // Burrowing only starts the mining, so no cooldown is expected.
    const auto burrows = [](Case c) {
        c.used = true;
        c.tactic = NeighborTactic::Burrow;
        return c;
    };
    // used stays false: laying a trap spends a block and sets the cooldown, yet the call still
    // returns false and the mob keeps its heading.
    const auto traps = [](Case c, glm::ivec3 at) {
        c.tactic = NeighborTactic::Trap;
        c.actionCd = 1.1f;
        c.cobbleLeft = 3;
        c.placed = at;
        return c;
    };
    // A scene changed by this alone keeps the defaults, which expect nothing to happen: false
    // returned, Direct tactic, four cobblestone left.
    const auto with = [](Case c, const std::function<void(Case&)>& change) {
        change(c);
        return c;
    };
    // The three base scenes sit just inside their limits, and the variants below step over one at
    // a time: 4.9 away climbs and 5.0 does not, 2.5 above climbs and 2.0 does not.
    const Case climbing{"the player 2.5 above, 4.9 away", above, 4.9f, 0.85f};
    const Case digging{"the player 3 below, 3.9 away", below, 3.9f, 0.0f, 0.85f};
    const Case trapping{"a running player 5 away", runner, 5.0f, 0.0f, 0.0f, true, east};
    const Case cases[] = {
        climbs(climbing),
        with(climbing, [](Case& c) { c.what = "5 away is too far to climb"; c.distance = 5.0f; }),
        with(climbing, [&](Case& c) { c.what = "exactly 2 above is no pillar"; c.player.y = 67.0f; }),
        with(climbing, [](Case& c) { c.what = "a climb tell of 0.5 is not enough"; c.climb = 0.5f; }),
        with(climbing, [](Case& c) { c.what = "in the air"; c.onGround = false; }),
        with(climbing, [](Case& c) { c.what = "nothing to pillar with"; c.carries = false; c.cobbleLeft = 0; }),
        with(climbing, [](Case& c) { c.what = "in another world"; c.dim = DimId::Second; }),
        with(climbing, [](Case& c) { c.what = "not hunting"; c.hunting = false; }),
        with(climbing, [](Case& c) { c.what = "a pig"; c.type = EntityType::Pig; }),
        with(climbing, [](Case& c) { c.what = "still cooling down"; c.cooldown = 0.1f; c.actionCd = 0.1f; }),
        with(climbing, [](Case& c) { c.what = "already mining"; c.mining = true; }),
        burrows(digging),
        with(digging, [](Case& c) { c.what = "4 away is too far to dig"; c.distance = 4.0f; }),
        with(digging, [&](Case& c) { c.what = "exactly 2.5 below"; c.player.y = 62.5f; }),
        with(digging, [&](Case& c) { c.what = "the player level with it"; c.player = level; }),
        with(digging, [](Case& c) { c.what = "a dig tell of 0.5 is not enough"; c.dig = 0.5f; }),
        with(digging, [&](Case& c) {
            c.what = "bedrock underfoot: nothing dug and no trap either";
            c.floor = BlockId::Bedrock;
            // Trapping is learnt and the player runs, so a failed dig that fell through to a trap
            // would show in the tactic, the cooldown or the cobblestone.
            c.trapping = true;
            c.playerVel = east;
        }),
        traps(trapping, ahead),
        traps(with(trapping, [&](Case& c) { c.what = "the cell ahead taken"; c.filled = {ahead}; }),
              ahead + glm::ivec3(0, 1, 0)),
        with(trapping, [&](Case& c) {
            c.what = "both cells ahead taken";
            c.filled = {ahead, ahead + glm::ivec3(0, 1, 0)};
            // Finding no free cell still costs a wait, shorter than the 1.1 of a trap that was
            // laid.
            c.actionCd = 0.7f;
        }),
        traps(with(trapping, [](Case& c) { c.what = "running at exactly 2"; c.playerVel = {2.0f, 0.0f, 0.0f}; }),
              glm::ivec3(8, 65, 0)),
        with(trapping, [](Case& c) { c.what = "walking at 1.9"; c.playerVel = {1.9f, 0.0f, 0.0f}; }),
        with(trapping, [](Case& c) { c.what = "1.8 away is too near"; c.distance = 1.8f; }),
        with(trapping, [](Case& c) { c.what = "8 away is too far"; c.distance = 8.0f; }),
        with(trapping, [](Case& c) { c.what = "no trapping learnt"; c.trapping = false; }),
        with(trapping, [](Case& c) { c.what = "nothing to trap with"; c.carries = false; c.cobbleLeft = 0; }),
    };
    for (const Case& c : cases) {
        World world;
        testsupport::fillCells(world, {-8, 64, -8}, {8, 64, 8}, BlockId::Stone);
        world.setBlock(0, 64, 0, c.floor);
        for (const glm::ivec3& cell : c.filled)
            world.setBlock(cell.x, cell.y, cell.z, BlockId::Stone);
        testsupport::markGenerated(world);
        EntityManager m(world, 1, c.dim);
        m.neighborBrain.climbTell = c.climb;
        m.neighborBrain.digTell = c.dig;
        // Climbing and digging need one tell each, even with no time watched; trapping is given
        // two tells and three seconds of observation together.
        if (c.trapping) {
            m.neighborBrain.runTell = 1.0f;
            m.neighborBrain.shelterTellValue = 1.0f;
            m.neighborBrain.observedSeconds = 3.0f;
        }
        Player player;
        player.pos = c.player;
        player.vel = c.playerVel;
        Entity z = m.makeMob(c.type, {0.5f, 65.0f, 0.5f});
        z.onGround = c.onGround;
        z.isMining = c.mining;
        z.actionCd = c.cooldown;
        // Starts out walking, so that the check for stopping can tell a mob that halted from one
        // that never moved.
        z.wishDir = {1.0f, 0.0f, 0.0f};
        if (c.carries)
            z.inventory.emplace_back(static_cast<uint16_t>(BlockId::Cobblestone), 4);

        EXPECT_EQ(m.tickNeighborConstruction(z, player, c.distance, c.hunting), c.used) << c.what;
        EXPECT_EQ(z.neighborTactic, static_cast<uint8_t>(c.tactic)) << c.what;
        EXPECT_FLOAT_EQ(z.actionCd, c.actionCd) << c.what;
        const bool climbed = c.tactic == NeighborTactic::Climb, dug = c.tactic == NeighborTactic::Burrow;
        EXPECT_EQ(z.vel.y >= 8.5f, climbed) << c.what;
        EXPECT_EQ(z.isMining, c.mining || dug) << c.what;
        if (dug) {
            EXPECT_EQ(z.miningTarget, glm::ivec3(0, 64, 0)) << c.what;
            EXPECT_FLOAT_EQ(z.miningProgress, 0.0f) << c.what;
        }
        EXPECT_EQ(z.wishDir == glm::vec3(0.0f), climbed || dug) << c.what << ": it stops to work";
        // An empty inventory has no front(), so it counts as 0.
        const int cobble = z.inventory.empty() ? 0 : z.inventory.front().count;
        EXPECT_EQ(cobble, c.cobbleLeft) << c.what;
        for (const glm::ivec3& cell : {ahead, ahead + glm::ivec3(0, 1, 0)}) {
            const bool taken = std::find(c.filled.begin(), c.filled.end(), cell) != c.filled.end();
            // An empty placed equals no cell. With the lower cell filled, stone is expected at y
            // 65 and cobblestone at y 66.
            const BlockId want = c.placed == cell ? BlockId::Cobblestone : taken ? BlockId::Stone : BlockId::Air;
            EXPECT_EQ(world.getBlock(cell.x, cell.y, cell.z), want) << c.what << " at y " << cell.y;
        }
    }
}

// The den is the heaviest route cell still active, whatever order the slots
// hold them in; a forgotten cell never counts, however heavy it was.
TEST(NeighborBrain, DenIsTheHeaviestActiveRoute)
{
    struct Slot {
        glm::ivec3 cell;
        float weight;
        bool active;
    };
    struct Case {
        Slot a, b;
        glm::ivec3 den;
    };
    // Even the lighter weight of 2.0 is enough for a den by itself, so the outcome turns on
    // weight, slot order and the active mark.
    const Case cases[] = {
        {{{1, 16, 1}, 3.0f, true}, {{2, 16, 2}, 2.0f, true}, {1, 16, 1}},
        {{{1, 16, 1}, 2.0f, true}, {{2, 16, 2}, 3.0f, true}, {2, 16, 2}},
        {{{1, 16, 1}, 2.0f, true}, {{2, 16, 2}, 5.0f, false}, {1, 16, 1}},
        {{{1, 16, 1}, 5.0f, false}, {{2, 16, 2}, 2.0f, true}, {2, 16, 2}},
    };
    for (const Case& c : cases) {
        NeighborBrain b;
        b.reset();
        // Written directly and not through bumpRoute(), so that a forgotten slot can keep a heavy
        // weight.
        b.routes[0] = {c.a.cell, c.a.weight, c.a.active};
        b.routes[1] = {c.b.cell, c.b.weight, c.b.active};
        glm::vec3 den(0.0f);
        ASSERT_TRUE(b.denPoint(den));
        // Cell (1, 16, 1) has its centre at (6, 66, 6).
        EXPECT_EQ(den, (glm::vec3(c.den) + glm::vec3(0.5f)) * 4.0f)
            << "slots " << c.a.weight << (c.a.active ? " active" : " forgotten") << ", "
            << c.b.weight << (c.b.active ? " active" : " forgotten");
    }
}

} // namespace
} // namespace tevak2
