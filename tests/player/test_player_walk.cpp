// The walking step driven by scripted keys through a course stamped into
// generated superflat chunks: step-ups, a wall to jump, a pool to swim, and a
// tower to fall from.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tevak2 {
namespace {

// Runs PlayerController one fixed frame at a time against a small generated world and compares
// position, velocity, health and flags with worked-out numbers. The fixture builds the terrain,
// stamps the obstacles and lends the world and inventory to the controller; tests then put the
// body somewhere with place() and advance it with frame(). Player, input, clock and world persist
// through a test, so a test that runs several cases has to reset whatever an earlier case touched.
// The WalkRules test at the end calls single rules on controllers of its own, without a world.
constexpr int kForward = 87; // W
constexpr int kJump = 32;
// A fixed step makes frame counts readable as time: 60 frames are one second, or about 4.3 blocks
// of walking.
constexpr double kWalkDt = 1.0 / 60.0;
// The middle of cell z 8, which is the row that holds the tower, the portal hole and the
// trampoline.
constexpr float kZ = 8.5f;

// Both corners are included, so {6, 64, 0} to {7, 64, 15} sets 2 x 1 x 16 = 32 blocks and equal
// corners set one. If lo exceeds hi on any axis, nothing is written.
void fill(World& w, glm::ivec3 lo, glm::ivec3 hi, BlockId id)
{
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                w.setBlock(x, y, z, id);
}

// Four superflat chunks along +x whose ground top lies at y 64, and the course on them.
class WalkCourse : public ::testing::Test {
protected:
    // Runs anew for each test on a fresh fixture, so terrain changed by one test does not reach
    // the next. The registries come first because generation, lighting and item stacks all work
    // with registered ids.
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
        SuperflatConfig flat;
        // 1 + 62 + 1 = 64 layers, which puts the grass at y 63 and the feet of a standing body at
        // 64.
        flat.layers = {{BlockId::Bedrock, 1}, {BlockId::Stone, 62}, {BlockId::Grass, 1}};
        WorldGen gen(20240611, GenMode::Superflat, flat);
        for (int cx = 0; cx < 4; ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, 0});
            gen.generateChunk(*chunk);
            // Light is computed from the blocks, so it has to follow generation.
            Lighting::computeChunk(*chunk);
            chunk->setState(Chunk::State::Stitched);
            world.insertChunk(chunk);
        }
        // The course spans several chunks and is written through the world, so all four must be
        // inserted before it is stamped.
        stampCourse();
        controller.world = &world;
        controller.inventory = &inventory;
        player.camera.yaw = 0.0f; // along +x
        player.camera.pitch = 0.0f;
    }

    void stampCourse()
    {
        // Obstacles run over the full chunk depth, z 0 to 15, so a body walking along +x cannot
        // slip round them. The tower is the exception, a single column at z 8.
        const int z0 = 0;
        const int z1 = 15;
        // Together these rows give the ground heights 64, 64.5, 65, 65.5, 65 and 64, so no rise is
        // more than half a block.
        fill(world, {6, 64, z0}, {7, 64, z1}, BlockId::StoneSlab);    // 64.5
        fill(world, {8, 64, z0}, {9, 64, z1}, BlockId::Stone);        // 65
        fill(world, {10, 64, z0}, {11, 64, z1}, BlockId::Stone);      // 65.5
        fill(world, {10, 65, z0}, {11, 65, z1}, BlockId::StoneSlab);
        fill(world, {12, 64, z0}, {13, 64, z1}, BlockId::Stone);      // 65, then down to 64
        fill(world, {17, 64, z0}, {18, 64, z1}, BlockId::StoneSlab);  // 64.5
        fill(world, {28, 64, z0}, {28, 64, z1}, BlockId::Stone);      // the wall
        // Replaces the top two ground layers, which leaves the water level with the banks and two
        // blocks deep.
        fill(world, {32, 62, z0}, {37, 63, z1}, BlockId::Water);      // the pool
        fill(world, {50, 64, 8}, {50, 73, 8}, BlockId::Stone);        // the tower, top at 74
    }

    // Resets only the motion. Camera, health, mode, held keys and the clock keep their values, and
    // onGround is false, so a test that needs a standing body runs a few idle frames first.
    void place(float x, float y)
    {
        player.pos = {x, y, kZ};
        player.vel = glm::vec3(0.0f);
        // Without this, a drop would be measured from a height left over from an earlier
        // placement.
        player.fallStartY = y;
        player.onGround = false;
    }

    // One frame with the given keys held.
    void frame(bool forward, bool jump)
    {
        // The copy must come before the new keys are written, because a press is told from a hold
        // by comparing the two arrays.
        input.keyPrev = input.keyNow;
        // Only these two keys are overwritten. Any other key a test sets, such as sneak, stays
        // held over later frames until the test clears it.
        input.keyNow[kForward] = forward ? 1 : 0;
        input.keyNow[kJump] = jump ? 1 : 0;
        clock += kWalkDt;
        controller.update(input, kWalkDt, false, clock, 0.12f);
    }

    World world;
    Inventory inventory;
    Player player;
    // Works on the fixture's player itself, so it is declared after it. Assigning a new Player()
    // resets the values in place and leaves the controller attached.
    PlayerController controller{player};
    Input input;
    double clock = 0.0;
};

TEST_F(WalkCourse, WalksTwentyBlocksOverUnevenGroundByStepping)
{
    place(2.5f, 64.0f);
    float highest = 0.0f;
    int frames = 0;
    // The frame limit ends the loop after ten seconds if the body gets stuck, and the position
    // check below then reports it.
    while (player.pos.x < 22.5f && frames < 600) {
        frame(true, false);
        highest = std::max(highest, player.pos.y);
        ++frames;
    }
    EXPECT_GE(player.pos.x, 22.5f);
    // Half-block rises are stepped onto without a jump; 1.5 is the course's top.
    EXPECT_NEAR(highest, 65.5f, 0.02f);
    // 4.3 blocks a second: about 280 frames for 20 blocks.
    EXPECT_LT(frames, 330);
    // Idle frames let the body come to rest, so the ground flag and height are those of someone
    // standing.
    for (int i = 0; i < 10; ++i)
        frame(false, false);
    EXPECT_TRUE(player.onGround);
    EXPECT_NEAR(player.pos.y, 64.0f, 0.01f);
    EXPECT_FLOAT_EQ(player.health, player.maxHealth);
}

TEST_F(WalkCourse, AFullBlockNeedsAJump)
{
    place(24.5f, 64.0f);
    // Two seconds would cover about 8.6 blocks, far more than the 3.5 to the wall, so the position
    // afterwards is a stop and not a walk still under way.
    for (int i = 0; i < 120; ++i)
        frame(true, false);
    // The body is 0.3 wide on each side of its centre, so it stops at 27.7 in front of the face at
    // 28; 0.29 leaves a little tolerance.
    EXPECT_LT(player.pos.x, 28.0f - 0.29f);
    EXPECT_GT(player.pos.x, 27.5f);
    for (int i = 0; i < 90 && player.pos.x < 30.0f; ++i)
        frame(true, true);
    EXPECT_GT(player.pos.x, 29.5f);
}

// The cells behind an open opening are holes: the wall stops the body until
// the controller is lent the hole boxes, then it walks straight through.
TEST_F(WalkCourse, WalksThroughAPortalHoleInAWall)
{
    fill(world, {44, 64, 0}, {44, 67, 15}, BlockId::Stone);
    // One cell wide and two high. The body at z 8.5 spans 8.2 to 8.8 and so fits between 8 and 9.
    const std::vector<AABB> holes = {AABB{glm::vec3(44.0f, 64.0f, 8.0f), glm::vec3(45.0f, 66.0f, 9.0f)}};
    const std::vector<AABB> none;
    // A null pointer and an empty list must both leave the wall solid. The cast gives all three
    // entries one type, which the braced list needs to be deduced.
    for (const std::vector<AABB>* lent : {static_cast<const std::vector<AABB>*>(nullptr), &none, &holes}) {
        place(42.5f, 64.0f);
        controller.portalHoles = lent;
        // 90 frames are about 6.4 blocks, enough to pass the wall from 42.5 but too few to reach
        // the tower at x 50.
        for (int i = 0; i < 90; ++i)
            frame(true, false);
        if (lent == &holes)
            EXPECT_GT(player.pos.x, 45.5f) << "through the hole";
        else
            EXPECT_LT(player.pos.x, 44.0f - 0.29f) << "the wall stands";
        EXPECT_NEAR(player.pos.y, 64.0f, 0.01f);
    }
    // The list is local to this test while the controller belongs to the fixture, so the pointer
    // is taken back before the list is destroyed.
    controller.portalHoles = nullptr;
}

TEST_F(WalkCourse, SwimsAcrossThePoolAndClimbsOut)
{
    place(30.5f, 64.0f);
    bool swam = false;
    float lowest = 99.0f;
    for (int i = 0; i < 900 && player.pos.x < 40.0f; ++i) {
        // Jump is held from one block before the pool, which keeps the body rising in the water
        // and carries it over the far bank.
        frame(true, player.pos.x > 31.0f);
        // Latched, because the body has left the water again by the time the check runs.
        swam = swam || player.inLiquid;
        lowest = std::min(lowest, player.pos.y);
    }
    EXPECT_TRUE(swam);
    EXPECT_LT(lowest, 64.0f);
    EXPECT_GT(player.pos.x, 40.0f);
    for (int i = 0; i < 30; ++i)
        frame(false, false);
    EXPECT_FALSE(player.inLiquid);
    EXPECT_NEAR(player.pos.y, 64.0f, 0.01f);
}

// 10 blocks from the tower: 7 damage in Survival, none in Creative; a
// spectator flies and never falls.
TEST_F(WalkCourse, FallFromTenBlocksByMode)
{
    struct Case {
        GameMode mode;
        float health;
        float endY;
    };
    // The first three blocks of a fall are free: 10 - 3 = 7 damage, and 20 - 7 = 13 health. The
    // spectator row ends at 74 because that body stays at the height it started from.
    const Case cases[] = {
        {GameMode::Survival, 13.0f, 64.0f},
        {GameMode::Adventure, 13.0f, 64.0f},
        {GameMode::Creative, 20.0f, 64.0f},
        {GameMode::Spectator, 20.0f, 74.0f},
    };
    for (const Case& c : cases) {
        player = Player();
        player.camera.yaw = 0.0f;
        player.mode = c.mode;
        place(50.5f, 74.0f);
        for (int i = 0; i < 10; ++i)
            frame(false, false);
        // Half a second of walking is about 2.1 blocks, which takes the body from the tower's
        // centre at 50.5 well past its edge at 51.
        for (int i = 0; i < 30; ++i)
            frame(true, false);
        // Falling 10 blocks at 30 blocks per second squared takes about 0.8 seconds, so two
        // seconds include the landing.
        for (int i = 0; i < 120; ++i)
            frame(false, false);
        EXPECT_FLOAT_EQ(player.health, c.health) << gmName(c.mode);
        EXPECT_NEAR(player.pos.y, c.endY, 0.01f) << gmName(c.mode);
    }
}

TEST_F(WalkCourse, SneakingStopsAtTheLedge)
{
    player.camera.yaw = 0.0f;
    place(50.5f, 74.0f);
    for (int i = 0; i < 10; ++i)
        frame(false, false);
    input.keyNow[340] = 1; // sneak
    // Unchecked, two seconds at the sneaking speed of 1.505 would go 3 blocks, far beyond the edge
    // half a block away.
    for (int i = 0; i < 120; ++i)
        frame(true, false);
    EXPECT_NEAR(player.pos.y, 74.0f, 0.01f);
    EXPECT_TRUE(player.sneaking);
    // The centre may pass the edge at 51 by the body's half width of 0.3, as long as the box still
    // rests on the block.
    EXPECT_LT(player.pos.x, 51.0f + 0.3f + 0.01f);
}


// Horizontal speed a few frames after starting to walk, by posture and footing.
TEST_F(WalkCourse, WalkingSpeedsByPostureAndFooting)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        GameMode mode;
        bool flying;
        bool asphalt;
        float speed;
    };
    // Every speed is a multiple of the 4.3 walk: sprint 1.35, sneak 0.35, crawl 0.21, flight 2.4
    // and asphalt 4.5. Sprinting in flight multiplies both, 4.3 x 2.4 x 1.35 = 13.932.
    const Case cases[] = {
        {"walk", {}, GameMode::Survival, false, false, 4.3f},
        {"sprint", {341}, GameMode::Survival, false, false, 5.805f},
        {"sneak", {340}, GameMode::Survival, false, false, 1.505f},
        {"crawl", {67}, GameMode::Survival, false, false, 0.903f},
        {"flight", {}, GameMode::Creative, true, false, 10.32f},
        {"sprint flight", {341}, GameMode::Creative, true, false, 13.932f},
        {"asphalt", {}, GameMode::Survival, false, true, 19.35f},
    };
    for (const Case& c : cases) {
        player = Player();
        player.camera.yaw = 0.0f;
        player.mode = c.mode;
        // frame() leaves other keys alone, so the sprint key of one row would still be down in the
        // next.
        input.keyNow.fill(0);
        fill(world, {19, 63, 0}, {27, 63, 15}, c.asphalt ? BlockId::Asphalt : BlockId::Grass);
        place(20.5f, 64.0f);
        for (int i = 0; i < 5; ++i)
            frame(false, false);
        player.flying = c.flying;
        for (int k : c.keys)
            input.keyNow[static_cast<size_t>(k)] = 1;
        // Even at 19.35 blocks a second, four frames cover only 1.3 blocks, so the body stays on
        // the strip from x 19 to 27 whose surface was just set.
        for (int i = 0; i < 4; ++i)
            frame(true, false);
        EXPECT_NEAR(glm::length(glm::vec2(player.vel.x, player.vel.z)), c.speed, 1e-3f) << c.name;
    }
}

TEST_F(WalkCourse, CreativeDoubleTapTogglesFlight)
{
    // 17 frames are 0.283 seconds and 19 are 0.317, one on each side of the end of the double-tap
    // window.
    for (int gap : {17, 19}) {
        player = Player();
        player.mode = GameMode::Creative;
        place(20.5f, 64.0f);
        // Besides settling the body, half a second without jump keeps the first tap of this pass
        // from pairing with the last tap of the previous one.
        for (int i = 0; i < 30; ++i)
            frame(false, false);
        frame(false, true);
        // gap - 1 idle frames put the two presses exactly gap frames apart, and the released key
        // makes the second one count as a new press.
        for (int i = 1; i < gap; ++i)
            frame(false, false);
        frame(false, true);
        EXPECT_EQ(player.flying, gap == 17) << gap << " frames apart";
    }
}

TEST_F(WalkCourse, FallsSwimsBouncesAndTerminalSpeed)
{
    // Terminal speed.
    place(20.5f, 250.0f);
    // 2.5 seconds at 30 would give 75 blocks a second, so the limit of 60 has been reached, while
    // the body has dropped only about 90 blocks and is still in the air.
    for (int i = 0; i < 150; ++i)
        frame(false, false);
    EXPECT_FLOAT_EQ(player.vel.y, -60.0f);

    // Slime boots: 7 blocks bounce at 0.65 x 7 + 5.5 and hurt as a fall of 4.
    player = Player();
    inventory.armor(3) = ItemStack(items::SlimeBoots, 1);
    place(22.5f, 71.0f);
    float bounced = 0.0f;
    // Stops on the first frame with a clear upward speed, before gravity takes any of it away.
    for (int i = 0; i < 120 && bounced == 0.0f; ++i) {
        frame(false, false);
        if (player.vel.y > 5.0f)
            bounced = player.vel.y;
    }
    EXPECT_NEAR(bounced, 10.05f, 0.01f);
    // The softened fall of 4 costs 4 - 3 = 1 health.
    EXPECT_NEAR(player.health, 19.0f, 0.01f);
    // The inventory outlives the new Player, so the boots have to come off or they would also act
    // on the trampoline landing.
    inventory.armor(3) = ItemStack();

    // A trampoline throws the player back up at 14 with no damage.
    player = Player();
    world.setBlock(24, 63, 8, BlockId::Trampoline);
    // Ten blocks up, a fall that costs 7 health on ordinary ground.
    place(24.5f, 74.0f);
    float launched = 0.0f;
    for (int i = 0; i < 120 && launched == 0.0f; ++i) {
        frame(false, false);
        if (player.vel.y > 5.0f)
            launched = player.vel.y;
    }
    EXPECT_FLOAT_EQ(launched, 14.0f);
    EXPECT_FLOAT_EQ(player.health, 20.0f);

    // In water jump rises at 4 blocks a second.
    player = Player();
    place(34.5f, 62.0f);
    frame(false, true);
    EXPECT_TRUE(player.inLiquid);
    EXPECT_FLOAT_EQ(player.vel.y, 4.0f);

    struct Gravity {
        DimId dim;
        float g;
    };
    for (const Gravity& g : {Gravity{DimId::Overworld, 30.0f}, Gravity{DimId::Second, 15.0f},
                             Gravity{DimId::RevavAri, 42.0f}, Gravity{DimId::Latte, 18.0f}})
        EXPECT_EQ(PlayerController::gravityAcceleration(g.dim), g.g);
}

TEST_F(WalkCourse, ARepulsionPadThrowsWithTheSpeedARunwayGave)
{
    // The pad must not cut a lubricant run to walking pace before it launches
    // (the unloaded columns past the course cap the run at 20 blocks a second).
    struct Run {
        const char* what;
        bool lubricated;
        float lowest, highest;
    } const runs[] = {
        {"walking onto the pad", false, 12.5f, 14.1f},
        {"off a lubricant runway", true, 18.0f, 80.0f},
    };
    for (const Run& r : runs) {
        player = Player();
        player.camera.yaw = 0.0f;
        player.camera.pitch = 0.0f;
        // Flattens the whole course for each run: stone fills the pool, and the air up to y 74
        // removes the walls, the tower and the gel of the run before.
        fill(world, {0, 62, 0}, {63, 63, 15}, BlockId::Stone);
        fill(world, {0, 64, 0}, {63, 74, 15}, BlockId::Air);
        fill(world, {2, 64, 0}, {31, 64, 15}, r.lubricated ? BlockId::LubricantGel : BlockId::Air);
        fill(world, {32, 64, 0}, {37, 64, 15}, BlockId::GelRepulsion);
        // The runner gets 29.5 blocks of gel to build up speed; the walker starts only 2.5 blocks
        // before the pad at x 32.
        place(r.lubricated ? 2.5f : 29.5f, 64.0f);
        player.onGround = true;
        float launch = 0.0f;
        for (int i = 0; i < 600 && launch == 0.0f; ++i) {
            frame(true, false);
            // The x test ignores any upward motion before the pad. If no launch comes, launch
            // stays 0 and fails the lower bound.
            if (player.pos.x >= 32.0f && player.vel.y > 5.0f)
                launch = player.vel.y;
        }
        EXPECT_GE(launch, r.lowest) << r.what;
        EXPECT_LE(launch, r.highest) << r.what;
    }
}

TEST_F(WalkCourse, UnloadedTerrainStopsTheBodyAndCapsFastMotion)
{
    // Chunk 4 (x 64..79) is not loaded.
    place(40.5f, 64.0f);
    // The cap shrinks as the unloaded edge at x 64 nears: 20 from 23.5 blocks away, 8 from 13.5.
    // Speeds under the cap pass unchanged, and so does motion away from the edge.
    EXPECT_EQ(controller.governStreamingSpeed({50.0f, 0.0f}), glm::vec2(20.0f, 0.0f));
    EXPECT_EQ(controller.governStreamingSpeed({7.0f, 0.0f}), glm::vec2(7.0f, 0.0f));
    player.pos.x = 50.5f;
    EXPECT_EQ(controller.governStreamingSpeed({50.0f, 0.0f}), glm::vec2(8.0f, 0.0f));
    EXPECT_EQ(controller.governStreamingSpeed({-50.0f, 0.0f}), glm::vec2(-50.0f, 0.0f));

    // Inside the missing chunk the step clears the velocity and leaves the hunger timer alone, but
    // looking around still works: 10 units of mouse movement x 0.12 = 1.2 of yaw.
    place(70.5f, 64.0f);
    player.vel = {5.0f, 0.0f, 0.0f};
    player.hungerTimer = 10.0f;
    input.mouseDelta = {10.0f, 0.0f};
    controller.update(input, kWalkDt, true, 1.0, 0.12f);
    input.mouseDelta = {0.0f, 0.0f};
    EXPECT_EQ(player.vel, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(player.hungerTimer, 10.0f);
    EXPECT_NEAR(player.camera.yaw, 1.2f, 1e-5f);

    // This controller is given no world, so its update records the time and leaves the body where
    // it is.
    PlayerController idle(player);
    const glm::vec3 before = player.pos;
    idle.update(input, kWalkDt, true, 7.0, 0.12f);
    EXPECT_EQ(idle.now, 7.0);
    EXPECT_EQ(player.pos, before);
}


TEST(WalkRules, GelBouncesSlimeBootsAndLeavingAWall)
{
    // Into a wall whose normal is -x at 10 blocks a second.
    const glm::vec3 wall = repulsionWallBounce({10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(wall.x, 10.0f - 20.8f - 4.0f, 1e-4f);
    EXPECT_NEAR(wall.y, 0.55f * 10.0f + 7.0f, 1e-4f);
    // A body already leaving is not reflected and gets only the push: -3 - 4 = -7.
    const glm::vec3 away = repulsionWallBounce({-3.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(away.x, -7.0f, 1e-4f);

    Player p;
    PlayerController c(p);
    float impact = 0.0f;
    c.onImpact = [&impact](float speed) { impact = speed; };
    // Falling at 5 is too slow for more than the minimum launch of 14, and the sideways speed
    // keeps 92 percent, 2 x 0.92 = 1.84. The impact callback receives the speed after the launch,
    // not before it.
    EXPECT_TRUE(c.repulsionFloorLaunch({2.0f, -5.0f, 0.0f}));
    EXPECT_FLOAT_EQ(p.vel.y, 14.0f); // at least 14 up
    EXPECT_FLOAT_EQ(p.vel.x, 1.84f);
    EXPECT_TRUE(p.fallDamageNegated);
    EXPECT_FLOAT_EQ(impact, glm::length(p.vel));
    EXPECT_TRUE(c.hasPortalMomentum());
    // The other end of the range: a fall at 100 is held to a launch of 80.
    c.repulsionFloorLaunch({0.0f, -100.0f, 0.0f});
    EXPECT_FLOAT_EQ(p.vel.y, 80.0f);

    struct Slime {
        float fall;
        float distance;
        float bounce;
    };
    // Past 3 blocks only a quarter of the fall counts: 7 gives 3 + 4 x 0.25 = 4, and 40 gives
    // 12.25. The bounce is 0.65 x fall + 5.5, so 3 gives 7.45; it is capped at 13, and a fall of 1
    // gives none.
    for (const Slime& s : {Slime{1.0f, 1.0f, 0.0f}, Slime{3.0f, 3.0f, 7.45f}, Slime{7.0f, 4.0f, 10.05f},
                           Slime{40.0f, 12.25f, 13.0f}}) {
        EXPECT_FLOAT_EQ(PlayerController::slimeBootsFallDistance(s.fall), s.distance);
        EXPECT_NEAR(PlayerController::slimeBootsBounceVelocity(s.fall), s.bounce, 1e-5f);
    }

    // Flying ends a gel walk on a -x wall with the body upright at the box centre.
    Player g;
    PlayerController walker(g);
    g.gelWalking = true;
    g.gelUp = {-1.0f, 0.0f, 0.0f};
    g.pos = {10.0f, 70.0f, 0.5f};
    g.flying = true;
    Input none;
    EXPECT_FALSE(walker.doGelWalk(none, 1.0f / 60.0f));
    EXPECT_FALSE(g.gelWalking);
    EXPECT_EQ(g.gelUp, glm::vec3(0.0f, 1.0f, 0.0f));
    // From (10, 70) the position moves 0.9 out along gelUp to x 9.1, the middle of the sideways
    // body, and down by the half width of 0.3 to y 69.7, its lowest side.
    EXPECT_NEAR(glm::length(g.pos - glm::vec3(9.1f, 69.7f, 0.5f)), 0.0f, 1e-5f);
}

// The movement and jump input of every step, riding or not, is what a joined
// game sends the host; a walk leaves no stale axes behind it.
TEST_F(WalkCourse, EveryStepKeepsTheMovementAndJumpInput)
{
    place(2.5f, 64.0f);
    // The rows run in order on one player without a reset, so input left from one row shows up in
    // the next. The third, with nothing pressed, must read zero right after a row with both keys
    // down, and the riding rows do the same across mounting and dismounting.
    const struct {
        bool riding, forward, jump;
    } rows[] = {
        {false, true, false}, {false, true, true}, {false, false, false},
        {true, true, true},   {true, false, false}, {false, true, false},
        {true, true, true},   {false, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.riding << r.forward << r.jump);
        player.riding = r.riding;
        frame(r.forward, r.jump);
        EXPECT_EQ(player.moveInput, glm::vec2(0.0f, r.forward ? 1.0f : 0.0f));
        EXPECT_EQ(player.jumpInput, r.jump);
    }
}

} // namespace
} // namespace tevak2
