// Small player rules, each as a table: the platformer and Ultra action kinds, the elemental
// area step, ray casts that have no direction, and the Ultra camera's lean.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "player/Raycast.h"
#include "player/SolMoveset.h"
#include "player/UltraMoveset.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

namespace tevak2 {
namespace {

// Checks small rule functions against tables of expected values, one table per test. The action
// tests walk enum values straight through the free functions, while the later tests build a fresh
// player, controller, world or moveset, set the few fields the rule reads, and compare the result.
// No state is shared between tests, so the ones that need item or block data fill the registry
// themselves first. A failed row prints its action, input or label, so the loop needs no separate
// test per row.
TEST(PlayerRulesTables, EachPlatformerActionIsAerialOrOffensiveAsItPlays)
{
    struct Row {
        SolAction action;
        bool aerial;
        bool offensive;
    };
    const Row rows[] = {
        {SolAction::Idle, false, false},        {SolAction::Walk, false, false},
        {SolAction::Run, false, false},         {SolAction::Skid, false, false},
        {SolAction::Crouch, false, false},      {SolAction::Jump, true, false},
        {SolAction::DoubleJump, true, false},   {SolAction::TripleJump, true, false},
        {SolAction::LongJump, true, false},     {SolAction::Backflip, true, false},
        {SolAction::SideFlip, true, false},     {SolAction::WallSlide, true, false},
        {SolAction::WallKick, true, false},     {SolAction::Freefall, true, false},
        {SolAction::Dive, true, true},          {SolAction::DiveSlide, false, true},
        {SolAction::Rollout, true, false},      {SolAction::PoundSpin, true, false},
        {SolAction::PoundFall, true, true},     {SolAction::PoundLand, false, false},
        {SolAction::Punch1, false, true},       {SolAction::Punch2, false, true},
        {SolAction::Kick, false, true},         {SolAction::Hurt, false, false},
        {SolAction::Ride, false, false},        {SolAction::BirdLift, true, false},
        {SolAction::BirdGlide, true, false},
    };
    // Counts the rows at compile time, so a row lost or added in an edit stops the build instead
    // of quietly changing what is covered.
    static_assert(std::size(rows) == 27);
    for (const Row& r : rows) {
        // The streamed name is evaluated only when the check fails; a passing row never asks for
        // it.
        EXPECT_EQ(solActionAerial(r.action), r.aerial) << solActionName(r.action);
        EXPECT_EQ(solActionOffensive(r.action), r.offensive) << solActionName(r.action);
    }
}

// Same shape as the platformer table, but the two flags overlap more: Punch, Parry and Whiplash
// count as aerial as well as offensive, and Dash is aerial without being offensive. The COUNT row
// pins the enum's end marker to false for both, so it has to be answered like any other value.
TEST(PlayerRulesTables, EachUltraActionIsAerialOrOffensiveAsItPlays)
{
    struct Row {
        UltraAction action;
        bool aerial;
        bool offensive;
    };
    const Row rows[] = {
        {UltraAction::Idle, false, false},     {UltraAction::Walk, false, false},
        {UltraAction::Run, false, false},      {UltraAction::Slide, false, false},
        {UltraAction::Dash, true, false},      {UltraAction::Jump, true, false},
        {UltraAction::LongJump, true, false},  {UltraAction::WallJump, true, false},
        {UltraAction::Slam, true, true},       {UltraAction::SlamLand, false, false},
        {UltraAction::Punch, true, true},      {UltraAction::Parry, true, true},
        {UltraAction::Whiplash, true, true},   {UltraAction::COUNT, false, false},
    };
    static_assert(std::size(rows) == 14);
    for (const Row& r : rows) {
        EXPECT_EQ(ultraActionAerial(r.action), r.aerial) << ultraActionName(r.action);
        EXPECT_EQ(ultraActionOffensive(r.action), r.offensive) << ultraActionName(r.action);
    }
}

TEST(PlayerRulesTables, OnlyAnElementalToolStepsItsAreaAndOnlyByANonZeroStep)
{
    ItemRegistry::init();
    struct Case {
        ItemId held;
        int step;
        bool changed;
        int size;
    };
    // The flag and the size are separate facts. A step of -1 from size 1 returns true although the
    // size stays at 1, so true means the step was accepted, not that the area changed. A step of 0
    // is turned down even with the right tool, and the sword is turned down with a step that works
    // for the pickaxe.
    const Case cases[] = {
        {items::FirePickaxe, 1, true, 3},
        {items::FirePickaxe, 0, false, 1},
        {items::FirePickaxe, -1, true, 1},
        {items::IronSword, 1, false, 1},
    };
    // Player, inventory and controller are rebuilt for each case, because aoeSize lives in the
    // controller and the 3 left by the first row would otherwise carry into the next.
    for (const Case& c : cases) {
        Player p;
        Inventory inv;
        // The rule looks at the held item, so the stack has to go into the selected hotbar slot
        // and not just anywhere in the inventory.
        inv.slot(inv.selectedHotbar()) = ItemStack(c.held, 1);
        PlayerController pc(p);
        pc.inventory = &inv;
        EXPECT_EQ(pc.adjustElementalAoe(c.step, 1.0), c.changed) << c.held << " " << c.step;
        EXPECT_EQ(pc.aoeSize, c.size) << c.held << " " << c.step;
    }
}

TEST(PlayerRulesTables, ARayWithNoUsableDirectionHitsNothing)
{
    BlockRegistry::init();
    World w;
    auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
    // The origin (0.5, 64, 0.5) lies in the first block, and the second is its neighbour along +x,
    // the axis on which the NaN and infinite directions have their odd component.
    chunk->setBlock(0, 64, 0, BlockId::Stone);
    chunk->setBlock(1, 64, 0, BlockId::Stone);
    chunk->setState(Chunk::State::Stitched);
    w.insertChunk(chunk);
    // The ray starts inside stone: any walk at all would report it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // None of the three can be normalised: zero has no length, NaN spreads through the arithmetic,
    // and infinity divided by infinity is NaN again.
    for (const glm::vec3& dir : {glm::vec3(0.0f), glm::vec3(nan, 0.0f, 0.0f), glm::vec3(inf, 0.0f, 0.0f)}) {
        const RaycastHit hit = raycast(w, {0.5f, 64.0f, 0.5f}, dir, 8.0f, false);
        EXPECT_FALSE(hit.hit) << dir.x;
    }
}

TEST(PlayerRulesTables, TheUltraCameraLeansByWhatTheBodyIsDoing)
{
    struct Case {
        const char* what;
        UltraAction action;
        float dash; // of the dash time left
        float roll;
    };
    // The dash adds 4 degrees times the fraction left: 0.5 gives 2 and 0.25 gives 1. The last row
    // fixes the priority, since a slam with dash time left leans by the dash's 1 and not by -5 or
    // by the sum of -4.
    const Case cases[] = {
        {"standing", UltraAction::Idle, 0.0f, 0.0f},
        {"sliding", UltraAction::Slide, 0.0f, 7.5f},
        {"half a dash", UltraAction::Idle, 0.5f, 2.0f},
        {"slamming", UltraAction::Slam, 0.0f, -5.0f},
        {"slamming out of a dash", UltraAction::Slam, 0.25f, 1.0f},
    };
    for (const Case& c : cases) {
        UltraMoveset u;
        u.action = c.action;
        // The table holds a fraction, and the timer wants time, so the rows stay right if
        // kDashTime is retuned.
        u.dashTimer = c.dash * UltraMoveset::kDashTime;
        EXPECT_NEAR(u.cameraRollDeg(), c.roll, 1e-5f) << c.what;
    }
}

} // namespace
} // namespace tevak2
