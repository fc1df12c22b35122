// The sword rush, the crouch slide, the wheels, a gust and the walk on adhesion gel stepped frame by
// frame over fixed scripts. The rush through the controller, the gust, the streaming caps, the punch's
// reach and the stop on adhesion gel are checked against worked values; the charge, slide, wheels and
// gel-wall walk keep each frame's whole state written out, so a changed time, rate, cap or a turn to
// the wrong side shows as the rows it moved.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "collision/LiquidGun.h"
#include "entity/Player.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "player/SlideWheels.h"
#include "player/SwordCharge.h"
#include "settings/Settings.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

constexpr float kDt = 1.0f / 20.0f;

std::string fmt(const char* f, double a, double b)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

std::string chargeRow(int frame, bool started, const SwordCharge& c)
{
    const glm::vec3 v = c.velocity();
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "%3d %s phase %d t %.3f rushed %.3f cool %.3f %s%s%s dir %.4f %.4f meter %.3f vel %.3f %.3f\n",
                  frame, started ? "GO" : "--", static_cast<int>(c.phase), static_cast<double>(c.phaseTime),
                  static_cast<double>(c.rushed), static_cast<double>(c.cooldown), c.needRelease ? "R" : "-",
                  c.landedHit ? "H" : "-", c.active() ? "A" : "-", static_cast<double>(c.direction.x),
                  static_cast<double>(c.direction.y), static_cast<double>(c.meter()), static_cast<double>(v.x),
                  static_cast<double>(v.z));
    return buf;
}

// One script step: frames, the button, the view's yaw in degrees (or a straight-up view), a wall,
// and an end of the rush by a strike or a miss after the step.
struct ChargeStep {
    int frames;
    bool held;
    float yawDeg;
    bool wall = false;
    int endRush = -1; // -1 none, 0 a miss, 1 a strike
    bool straightUp = false;
};

std::string runCharge(const std::vector<ChargeStep>& script, float dt = kDt)
{
    SwordCharge c;
    std::string text;
    int frame = 0;
    for (const ChargeStep& s : script) {
        for (int i = 0; i < s.frames; ++i, ++frame) {
            const float r = s.yawDeg * 0.017453292f;
            const glm::vec3 view = s.straightUp ? glm::vec3(0.0f, 1.0f, 0.0f)
                                                : glm::vec3(std::cos(r), -0.3f, std::sin(r)) * 2.0f;
            const bool started = c.update(s.held, view, s.wall, dt);
            text += chargeRow(frame, started, c);
        }
        if (s.endRush >= 0) {
            c.endRush(s.endRush == 1);
            text += "end " + std::to_string(s.endRush) + " " + chargeRow(frame, false, c);
        }
    }
    return text;
}

TEST(ChargeAndSlideTraces, TheSwordChargesRushesTurnsAndRecoversAsRecorded)
{
    struct Script {
        const char* name;
        std::vector<ChargeStep> steps;
    };
    const std::vector<Script> scripts = {
        // Let go before the charge fills; then a full charge released mid-rush and held through the cooldown.
        {"released", {{3, true, 0.0f}, {2, false, 0.0f}, {6, true, 30.0f}, {8, true, 30.0f}, {2, false, 30.0f},
                      {30, true, 30.0f}, {4, false, 30.0f}, {10, true, 30.0f}}},
        // Rushing while the view swings one way and then the other, past the turn rate and within it.
        {"steered", {{6, true, 0.0f}, {10, true, 90.0f}, {10, true, -90.0f}, {6, true, -85.0f}, {6, true, 179.0f},
                     {1, false, 0.0f}}},
        // A wall met in the rush's first tenth of a second is ignored, one met later ends it.
        {"walls", {{5, true, 45.0f}, {3, true, 45.0f, true}, {4, true, 45.0f}, {2, true, 45.0f, true}, {20, false, 45.0f}}},
        // Held to the end of the longest rush.
        {"timeout", {{70, true, -135.0f}, {2, true, -135.0f}, {5, false, 0.0f}}},
        // A strike and a miss end the rush; ending when idle does nothing.
        {"struck", {{1, false, 0.0f, false, 1}, {8, true, 60.0f, false, 1}, {3, true, 60.0f}, {30, false, 60.0f},
                    {8, true, 200.0f, false, 0}, {30, false, 0.0f}, {3, true, 10.0f, false, 0}}},
        // Looking straight up keeps the last direction.
        {"upward", {{2, true, 120.0f}, {8, true, 0.0f, false, -1, true}, {1, false, 0.0f}}},
    };
    std::string text;
    for (const Script& s : scripts) {
        text += std::string(s.name) + "\n" + runCharge(s.steps);
    }
    // A step back in time counts as none.
    text += "backwards\n" + runCharge({{4, true, 0.0f}}, -0.1f);
    for (const float rush : {-1.0f, 0.0f, 0.75f, 1.5f, 1.51f, 3.0f})
        text += fmt("scale %.2f -> %.4f\n", static_cast<double>(rush),
                    static_cast<double>(SwordCharge::damageScale(rush)));
    // The items that charge: every sword and nothing past the table.
    ItemRegistry::init();
    text += "swords:";
    for (int id = 0; id <= items::Count; ++id) {
        if (isSwordItem(static_cast<ItemId>(id)))
            text += std::string(" ") + ItemRegistry::get(static_cast<ItemId>(id)).name;
    }
    text += isSwordItem(ITEM_NONE) ? " none\n" : "\n";
    testsupport::expectMatchesRecord("charge_sword_rush", text);
}

// Stone to y 63 over x 0..63, z 0..15.
void layFlatStone(World& world)
{
    BlockRegistry::init();
    ItemRegistry::init();
    SuperflatConfig flat;
    flat.layers = {{BlockId::Bedrock, 1}, {BlockId::Stone, 63}};
    WorldGen gen(77, GenMode::Superflat, flat);
    for (int cx = 0; cx < 4; ++cx) {
        auto chunk = std::make_shared<Chunk>(ChunkPos{cx, 0});
        gen.generateChunk(*chunk);
        chunk->setState(Chunk::State::Stitched);
        world.insertChunk(chunk);
    }
}

// The controller's rush in open air, in creative flight, in free flight and into a wall: the charge
// fills in 0.22 s, the rush runs at 13.5 blocks a second until the button is let go (0.1 s in, a wall
// ends it), recovers for 0.25 s, and a wall met in one rush must not end a later one that meets none.
// Free flight moves only by its own keys, so the rush leaves the body where it is.
TEST(ChargeAndSlideTraces, ARushThroughTheControllerEndsOnlyAtAWallOrTheRelease)
{
    World world;
    layFlatStone(world);
    for (int z = 0; z < 16; ++z)
        for (int y = 64; y <= 66; ++y)
            world.setBlock(44, y, z, BlockId::Stone);

    // Frames of 0.05 s with the button held for frames 0..35: the charge starts at frame 0 and fills
    // on frame 5 (four steps of 0.05 reach 0.2, the fifth 0.25 >= 0.22); the body moves from frame 6
    // to the frame the rush ends, 0.675 blocks a frame.
    struct Case {
        const char* what;
        bool noclip;
        bool creativeFlight;
        float yaw;
        bool afterWall;   // straight after the rush into the wall, its cooldown let run out
        int lastRushFrame; // the last frame still rushing at its end
        int idleFrom;      // the first frame idle again (40 or more: not within the 40 frames)
        float x;
        float rushed;
    };
    const Case cases[] = {
        // Let go on frame 36: 31 steps of rush (frames 6..36), 40.5 - 31 x 0.675.
        {"open ground", false, false, 180.0f, false, 35, 41, 19.575f, 1.55f},
        {"creative flight", false, true, 180.0f, false, 35, 41, 19.575f, 1.55f},
        {"free flight", true, false, 180.0f, false, 35, 41, 40.5f, 1.55f},
        // The face at x 44 stops the body's side at 43.7 on frame 10, 0.25 s into the rush: it ends
        // there and recovers over frames 10..14.
        {"into the wall", false, false, 0.0f, false, 9, 15, 43.7f, 0.25f},
        {"flight after the wall", true, false, 180.0f, true, 35, 41, 40.5f, 1.55f},
    };
    Player player;
    Inventory inventory;
    PlayerController controller{player};
    controller.world = &world;
    controller.inventory = &inventory;
    std::vector<int> puffs; // the frames the rush's puff was called on
    int frameNow = -1;
    controller.onPuff = [&puffs, &frameNow] { puffs.push_back(frameNow); };
    Input input;
    double clock = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.afterWall)
            controller.sword = SwordCharge();
        player = Player();
        player.pos = {40.5f, 64.0f, 8.5f};
        player.fallStartY = 64.0f;
        player.camera.yaw = c.yaw;
        player.camera.pitch = 0.0f;
        if (c.creativeFlight) {
            player.mode = GameMode::Creative;
            player.flying = true;
        }
        controller.noclip = c.noclip;
        inventory = Inventory();
        inventory.slot(inventory.selectedHotbar()) = ItemStack(items::IronSword, 1);
        input.keyNow.fill(0);
        input.keyPrev.fill(0);
        input.mouseNow.fill(0);
        input.mousePrev.fill(0);
        if (c.afterWall) {
            for (int i = 0; i < 120; ++i) {
                clock += kDt;
                controller.update(input, kDt, false, clock, 0.12f);
            }
            ASSERT_FALSE(controller.sword.active()) << "the rush into the wall has recovered";
        }
        puffs.clear();
        for (int i = 0; i < 40; ++i) {
            frameNow = i;
            input.mousePrev = input.mouseNow;
            input.mouseNow[1] = i < 36 ? 1 : 0;
            clock += kDt;
            controller.update(input, kDt, false, clock, 0.12f);
            const char* want = i < 5                  ? "charging"
                               : i <= c.lastRushFrame ? "rushing"
                               : i < c.idleFrom       ? "recovering"
                                                      : "idle";
            const char* got = controller.sword.rushing() ? "rushing"
                              : !controller.sword.active() ? "idle"
                              : i < 5 ? "charging" : "recovering";
            EXPECT_STREQ(got, want) << "frame " << i;
        }
        EXPECT_NEAR(player.pos.x, c.x, 0.01f);
        EXPECT_NEAR(controller.sword.rushed, c.rushed, 1e-3f);
        EXPECT_EQ(puffs, std::vector<int>{5}) << "one puff, as the rush starts";
        EXPECT_FALSE(controller.sword.landedHit) << "a rush that ends at a wall or the release struck nothing";
    }
    controller.noclip = false;
}

// A gust carries the body: while the wind lasts the step's velocity only eases toward the wish,
// 1.35 x dt of the way a frame on the ground, and once it has blown out (and only then) the walk takes
// the wish at once. The wind counts down before the step, so 0.28 s of wind covers five frames.
TEST(ChargeAndSlideTraces, AGustCarriesTheBodyUntilItBlowsOut)
{
    struct Row {
        float wind;
        float x;
        float vx;
    };
    struct Case {
        const char* what;
        bool forward; // walking along +x at 4.3 blocks a second
        Row rows[7];
    };
    // vx' = vx + (wish - vx) x 0.0675 while the wind lasts; x' = x + vx' x 0.05.
    const Case cases[] = {
        {"coasting",
         false,
         {{0.23f, 20.9196f, 8.3925f},
          {0.18f, 21.3109f, 7.8260f},
          {0.13f, 21.6758f, 7.2978f},
          {0.08f, 22.0161f, 6.8052f},
          {0.03f, 22.3334f, 6.3458f},
          {0.0f, 22.3334f, 0.0f},
          {0.0f, 22.3334f, 0.0f}}},
        {"walking on",
         true,
         {{0.23f, 20.9341f, 8.6828f},
          {0.18f, 21.3535f, 8.3869f},
          {0.13f, 21.7590f, 8.1110f},
          {0.08f, 22.1517f, 7.8538f},
          {0.03f, 22.5324f, 7.6139f},
          {0.0f, 22.7474f, 4.3f},
          {0.0f, 22.9624f, 4.3f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        layFlatStone(world);
        Player player;
        Inventory inventory;
        PlayerController controller{player};
        controller.world = &world;
        controller.inventory = &inventory;
        Input input;
        input.keyNow[Settings::defaultKey(Bind::MoveForward)] = c.forward ? 1 : 0;
        player.pos = {20.5f, 64.0f, 8.5f};
        player.fallStartY = 64.0f;
        player.onGround = true;
        player.camera.yaw = 0.0f;
        player.camera.pitch = 0.0f;
        player.vel = {9.0f, 0.0f, 0.0f};
        player.tornadoWindTime = 0.28f;
        double clock = 0.0;
        for (int i = 0; i < 7; ++i) {
            clock += kDt;
            controller.update(input, kDt, false, clock, 0.12f);
            const Row& r = c.rows[i];
            EXPECT_NEAR(player.tornadoWindTime, r.wind, 1e-4f) << "frame " << i;
            EXPECT_NEAR(player.vel.x, r.vx, 2e-3f) << "frame " << i;
            EXPECT_NEAR(player.pos.x, r.x, 2e-3f) << "frame " << i;
            EXPECT_NEAR(player.vel.z, 0.0f, 1e-4f) << "frame " << i;
        }
    }
}

// Coming back through the void, only a body rolling on wheels keeps its ground speed, and only if it
// is moving at all.
TEST(ChargeAndSlideTraces, AVoidWrapKeepsOnlyARollingBodysSpeed)
{
    struct Case {
        bool rolling;
        float speed;
        bool kept;
    };
    const Case cases[] = {
        {false, 0.0f, false}, {false, 3.0f, false}, {true, 0.2f, false}, {true, 0.25f, true}, {true, 3.0f, true},
    };
    for (const Case& c : cases) {
        Player player;
        PlayerController controller{player};
        controller.rolling = c.rolling;
        player.vel = {0.6f * c.speed, -30.0f, -0.8f * c.speed};
        player.onGround = true;
        player.hurtTime = 1.0f;
        player.addEffect(EffectType::Poison, 10.0f, 0);
        player.addEffect(EffectType::Speed, 10.0f, 0);
        controller.resetAfterSecondVoidWrap(90.0f);
        SCOPED_TRACE(std::to_string(c.rolling) + " " + std::to_string(c.speed));
        EXPECT_FLOAT_EQ(player.vel.x, c.kept ? 0.6f * c.speed : 0.0f);
        EXPECT_FLOAT_EQ(player.vel.z, c.kept ? -0.8f * c.speed : 0.0f);
        EXPECT_EQ(player.vel.y, 0.0f);
        EXPECT_EQ(player.pos.y, 90.0f);
        EXPECT_EQ(player.fallStartY, 90.0f);
        EXPECT_FALSE(player.onGround);
        EXPECT_TRUE(player.fallDamageNegated);
        EXPECT_FALSE(player.hasEffect(EffectType::Poison));
        EXPECT_TRUE(player.hasEffect(EffectType::Speed));
        EXPECT_EQ(player.hurtTime, 0.0f);
        EXPECT_TRUE(player.secondVoidRecovery);
    }
}

// The speed banner is for a backwards long jump only: running, jumping and long-jumping forwards raise none.
TEST(ChargeAndSlideTraces, PlatformerMovesRaiseNoSpeedBannerWithoutABackwardsLongJump)
{
    World world;
    layFlatStone(world);
    Player player;
    Inventory inventory;
    PlayerController controller{player};
    controller.world = &world;
    controller.inventory = &inventory;
    int banners = 0;
    controller.onSpeedBanner = [&banners](float) { ++banners; };
    player.mode = GameMode::Sol;
    player.pos = {30.5f, 64.0f, 8.5f};
    player.fallStartY = 64.0f;
    player.onGround = true;
    player.camera.yaw = 0.0f;
    player.camera.pitch = 0.0f;
    player.refreshBodyShape();
    Input input;
    double clock = 0.0;
    for (int i = 0; i < 90; ++i) {
        input.keyPrev = input.keyNow;
        input.keyNow.fill(0);
        input.keyNow[Settings::defaultKey(Bind::MoveForward)] = 1;
        input.keyNow[Settings::defaultKey(Bind::Sneak)] = i >= 40 && i < 44 ? 1 : 0;
        input.keyNow[Settings::defaultKey(Bind::Jump)] = i == 20 || i == 42 ? 1 : 0;
        clock += 1.0 / 60.0;
        controller.update(input, 1.0 / 60.0, false, clock, 0.12f);
    }
    EXPECT_GT(glm::length(glm::vec2(player.pos.x - 30.5f, player.pos.z - 8.5f)), 3.0f) << "the body ran";
    EXPECT_EQ(banners, 0);
}

// Fast motion is held back by how far the loaded ground reaches the way it goes: up to 8 blocks a
// second nothing is capped; past that a missing column 16 blocks ahead caps at 8, 32 ahead at 20 and
// 48 ahead at 40, keeping the heading. Each of the ways from (8.5, 8.5) reaches a different distance
// here, so a mirrored side shows.
TEST(ChargeAndSlideTraces, FastMotionIsCappedByTheLoadedGroundAheadOnEachSide)
{
    World world;
    const glm::ivec2 loaded[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {-1, 0}, {0, 1}, {0, 2}};
    for (const glm::ivec2& c : loaded) {
        auto chunk = std::make_shared<Chunk>(ChunkPos{c.x, c.y});
        chunk->setState(Chunk::State::Generated);
        world.insertChunk(chunk);
    }
    Player player;
    PlayerController controller{player};
    controller.world = &world;
    player.pos = {8.5f, 70.0f, 8.5f};
    const float speeds[] = {5.0f, 8.0f, 8.5f, 25.0f, 45.0f, 60.0f};
    struct Way {
        const char* what;
        glm::vec2 dir;
        float cap; // 0: none
    };
    const Way ways[] = {
        {"+x: columns 1, 2 and 3 all loaded", {1.0f, 0.0f}, 0.0f},
        {"-x: column -1 loaded, -2 not", {-1.0f, 0.0f}, 20.0f},
        {"+z: rows 1 and 2 loaded, 3 not", {0.0f, 1.0f}, 40.0f},
        {"-z: row -1 not loaded", {0.0f, -1.0f}, 8.0f},
        {"slanting: 16 ahead lies in chunk 1,1", {0.6f, 0.8f}, 8.0f},
    };
    for (const Way& w : ways) {
        for (const float speed : speeds) {
            SCOPED_TRACE(testing::Message() << w.what << " at " << speed);
            const glm::vec2 v = controller.governStreamingSpeed(w.dir * speed);
            const float want = w.cap > 0.0f ? std::min(speed, w.cap) : speed;
            EXPECT_NEAR(glm::length(v), want, 1e-3f);
            EXPECT_NEAR(glm::dot(v, w.dir), glm::length(v), 1e-4f) << "the heading is kept";
        }
    }
    // Without a world nothing is capped.
    PlayerController lost{player};
    EXPECT_EQ(lost.governStreamingSpeed(glm::vec2(0.0f, -50.0f)), glm::vec2(0.0f, -50.0f));
}

// A fast-paced punch wears the block under the cross-hair when the block's centre lies within the
// punch's reach (3.4) plus 1.2 of the eye, and leaves one beyond alone; every block here is within
// the aiming reach of 5. The punch's 2.2 of break power leaves stone (hardness 5) standing.
TEST(ChargeAndSlideTraces, AFastPacedPunchWearsTheAimedBlockOnlyWithinItsReach)
{
    // The eye is at (20.5, 65.62, 8.5); a block `ahead` cells on has its centre about `ahead` away.
    struct Case {
        int ahead;
        bool worn;
    };
    const Case cases[] = {{1, true}, {2, true}, {3, true}, {4, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ahead << " ahead");
        World world;
        layFlatStone(world);
        const glm::ivec3 cell(20 + c.ahead, 65, 8);
        world.setBlock(cell.x, cell.y, cell.z, BlockId::Stone);
        Player player;
        Inventory inventory;
        PlayerController controller{player};
        controller.world = &world;
        controller.inventory = &inventory;
        player.mode = GameMode::Ultra;
        player.pos = {20.5f, 64.0f, 8.5f};
        player.fallStartY = 64.0f;
        player.onGround = true;
        player.camera.yaw = 0.0f;
        player.camera.pitch = 0.0f;
        player.refreshBodyShape();
        Input input;
        double clock = 0.0;
        bool worn = false;
        float progress = 0.0f;
        for (int i = 0; i < 30; ++i) {
            input.keyPrev = input.keyNow;
            input.keyNow.fill(0);
            input.keyNow[70] = i == 5 ? 1 : 0;
            clock += 1.0 / 60.0;
            controller.update(input, 1.0 / 60.0, false, clock, 0.12f);
            if (controller.punchCell == cell) {
                worn = true;
                progress = controller.punchProgress;
            }
        }
        EXPECT_TRUE(controller.target.hit && controller.target.cell == cell) << "aimed";
        EXPECT_EQ(worn, c.worn);
        EXPECT_FLOAT_EQ(progress, c.worn ? 2.2f : 0.0f) << "one punch's break power";
        EXPECT_EQ(world.getBlock(cell.x, cell.y, cell.z), BlockId::Stone) << "the block stands";
    }
}

void layCells(World& world, glm::ivec3 lo, glm::ivec3 hi, BlockId b, uint8_t state)
{
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                world.setBlockWithState(x, y, z, b, state);
}

// A metal room with adhesion gel up its east wall and along part of its ceiling: walked into, the
// body takes the wall, then the ceiling, and lets go with a jump.
TEST(ChargeAndSlideTraces, AWalkUpTheGelWallAndAlongTheCeilingAsRecorded)
{
    BlockRegistry::init();
    ItemRegistry::init();
    constexpr BlockId kMetal = static_cast<BlockId>(400);
    constexpr BlockId kAdhesion = static_cast<BlockId>(412);
    World room;
    layCells(room, {-2, 64, -4}, {12, 64, 4}, kMetal, 0);
    layCells(room, {-2, 76, -4}, {12, 76, 4}, kMetal, 0);
    layCells(room, {10, 65, -4}, {10, 75, 4}, kMetal, 0);
    layCells(room, {-2, 65, -4}, {-2, 75, 4}, kMetal, 0);
    layCells(room, {9, 65, -3}, {9, 75, 3}, kAdhesion, 3);
    layCells(room, {3, 75, -3}, {8, 75, 3}, kAdhesion, 1);
    for (int cz = -1; cz <= 0; ++cz)
        for (int cx = -1; cx <= 0; ++cx)
            if (const std::shared_ptr<Chunk> c = room.getChunk({cx, cz}))
                c->setState(Chunk::State::Generated);

    struct Gait {
        const char* name;
        bool sprint;
        bool sneak;
        bool dusk;
    };
    const Gait gaits[] = {{"walk", false, false, false}, {"sprint", true, false, false},
                          {"sneak", false, true, false}, {"dusk", false, false, true}};
    std::string text;
    for (const Gait& g : gaits) {
        Player player;
        Inventory inventory;
        PlayerController controller{player};
        controller.world = &room;
        controller.inventory = &inventory;
        Input input;
        player.pos = {7.5f, 65.0f, 0.5f};
        player.fallStartY = 65.0f;
        player.camera.yaw = 0.0f;
        player.camera.pitch = 0.0f;
        if (g.dusk)
            player.addEffect(EffectType::DungeonDusk, 100.0f, 0);
        text += std::string(g.name) + "\n";
        double clock = 0.0;
        for (int i = 0; i < 330; ++i) {
            input.keyPrev = input.keyNow;
            input.keyNow.fill(0);
            const bool jump = i == 300;
            input.keyNow[Settings::defaultKey(Bind::MoveForward)] = i < 300 ? 1 : 0;
            input.keyNow[Settings::defaultKey(Bind::Jump)] = jump ? 1 : 0;
            input.keyNow[Settings::defaultKey(Bind::Sprint)] = g.sprint ? 1 : 0;
            input.keyNow[Settings::defaultKey(Bind::Sneak)] = g.sneak ? 1 : 0;
            clock += 1.0 / 60.0;
            controller.update(input, 1.0 / 60.0, false, clock, 0.12f);
            if (i % 10 == 0 || jump) {
                char buf[200];
                std::snprintf(buf, sizeof buf, "%3d pos %.3f %.3f %.3f vel %.3f %.3f %.3f up %.0f %.0f %.0f %s%s%s%s%s\n",
                              i, static_cast<double>(player.pos.x), static_cast<double>(player.pos.y),
                              static_cast<double>(player.pos.z), static_cast<double>(player.vel.x),
                              static_cast<double>(player.vel.y), static_cast<double>(player.vel.z),
                              static_cast<double>(player.gelUp.x), static_cast<double>(player.gelUp.y),
                              static_cast<double>(player.gelUp.z), player.gelWalking ? "W" : "-",
                              player.onGround ? "G" : "-", player.sprinting ? "S" : "-", player.sneaking ? "K" : "-",
                              player.camera.surfaceFrame ? "F" : "-");
                text += buf;
            }
        }
    }
    testsupport::expectMatchesRecord("charge_gel_walk", text);
}

// Adhesion gel underfoot grips even a body coated slick: let go of the keys and it stops at once, as
// an uncoated body does on stone, where on stone the coat keeps the glide of the gel footing: each
// frame v = (v + wish x 4.3 x 2.2 x dt) x exp(-0.1 dt), so 20 frames of walking and 20 of letting go
// leave 2.997 blocks a second.
TEST(ChargeAndSlideTraces, AdhesionUnderfootStopsACoatedBody)
{
    struct Case {
        const char* what;
        bool adhesion;
        bool coated;
        GelKind floor;
        float vx;
        float minX, maxX;
    };
    const Case cases[] = {
        {"coated on stone", false, true, GelKind::None, 2.997f, 22.055f, 22.065f},
        // A bare body walks 4.3 x 20 / 60 = 1.433 blocks and stops; the coated one on the gel (which
        // it first sinks into) gets no further.
        {"coated on adhesion", true, true, GelKind::Adhesion, 0.0f, 21.0f, 21.934f},
        {"bare on stone", false, false, GelKind::None, 0.0f, 21.932f, 21.935f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        layFlatStone(world);
        for (int x = 10; x <= 40; ++x)
            for (int z = 0; z < 16; ++z)
                world.setBlockWithState(x, 64, z, c.adhesion ? static_cast<BlockId>(412) : BlockId::Stone, 0);
        Player player;
        Inventory inventory;
        PlayerController controller{player};
        controller.world = &world;
        controller.inventory = &inventory;
        player.pos = {20.5f, 65.0f, 8.5f};
        player.fallStartY = 65.0f;
        player.onGround = true;
        player.lubricated = c.coated;
        player.camera.yaw = 0.0f;
        player.camera.pitch = 0.0f;
        Input input;
        double clock = 0.0;
        for (int i = 0; i < 40; ++i) {
            input.keyPrev = input.keyNow;
            input.keyNow.fill(0);
            input.keyNow[Settings::defaultKey(Bind::MoveForward)] = i < 20 ? 1 : 0;
            clock += 1.0 / 60.0;
            controller.update(input, 1.0 / 60.0, false, clock, 0.12f);
        }
        EXPECT_EQ(gelContactAt(world, player.pos, player.size.x * 0.5f, player.size.y).floor, c.floor);
        EXPECT_NEAR(player.vel.x, c.vx, 2e-3f);
        EXPECT_GE(player.pos.x, c.minX);
        EXPECT_LE(player.pos.x, c.maxX);
    }
}

// An airborne body pressed against a coated wall on each of the four sides, with a block jutting out
// behind it that the body lying on the wall must clear: it is lifted in tenths over twelve tries and
// set with its back on the wall face; a jut that only the thirteenth would clear, or a bare wall,
// leaves it falling as it was.
TEST(ChargeAndSlideTraces, TakingACoatedWallLiftsTheBodyOverAJutInTwelveTries)
{
    BlockRegistry::init();
    ItemRegistry::init();
    constexpr BlockId kMetal = static_cast<BlockId>(400);
    constexpr BlockId kAdhesion = static_cast<BlockId>(kFirstGelBlockId + 3);
    constexpr int kJutRow = 68;
    struct Case {
        int lift; // tries the jut blocks; the body sits 0.1 higher for each
        bool coated;
        bool taken;
    };
    const Case cases[] = {{0, true, true},   {1, true, true},   {6, true, true},
                          {11, true, true},  {12, true, false}, {0, false, false}};
    const glm::ivec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::ivec3& d : sides) {
        const int axis = d.x != 0 ? 0 : 2;
        const int across = 2 - axis;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "wall toward " << d.x << "," << d.z << " lift " << c.lift
                                            << (c.coated ? "" : " bare"));
            World world;
            const glm::ivec3 cell(5, 0, 5);
            glm::ivec3 lo = cell + d, hi = cell + d;
            lo[across] -= 1;
            hi[across] += 1;
            layCells(world, {lo.x, 65, lo.z}, {hi.x, 75, hi.z}, kMetal, 0);
            if (c.coated)
                layCells(world, {lo.x - d.x, 65, lo.z - d.z}, {hi.x - d.x, 75, hi.z - d.z}, kAdhesion,
                         gelStateForDir(d));
            world.setBlock(cell.x - d.x, kJutRow, cell.z - d.z, kMetal);
            layCells(world, {0, 64, 0}, {10, 64, 10}, kMetal, 0);
            if (const std::shared_ptr<Chunk> chunk = world.getChunk({0, 0}))
                chunk->setState(Chunk::State::Generated);

            Player player;
            PlayerController controller{player};
            controller.world = &world;
            const float face = static_cast<float>(cell[axis] + (d[axis] > 0 ? 1 : 0));
            glm::vec3 start(5.5f, static_cast<float>(kJutRow) + 1.03f - 0.1f * static_cast<float>(c.lift), 5.5f);
            start[axis] = face - 0.35f * static_cast<float>(d[axis]);
            player.pos = start;
            player.vel = {0.0f, -3.0f, 0.0f};
            player.camera.yaw = std::atan2(static_cast<float>(d.z), static_cast<float>(d.x)) * 57.29578f;
            player.camera.pitch = 0.0f;
            Input input;
            input.keyNow[Settings::defaultKey(Bind::MoveForward)] = 1;

            EXPECT_EQ(controller.doGelWalk(input, 1.0f / 60.0f), c.taken);
            EXPECT_EQ(player.gelWalking, c.taken);
            if (!c.taken) {
                EXPECT_EQ(player.pos, start);
                EXPECT_EQ(player.vel, glm::vec3(0.0f, -3.0f, 0.0f));
                continue;
            }
            EXPECT_EQ(player.gelUp, -glm::vec3(d));
            EXPECT_NEAR(player.pos[axis], face, 1e-3f);
            EXPECT_NEAR(player.pos.y, start.y + 0.32f + 0.1f * static_cast<float>(c.lift), 1e-3f);
            EXPECT_FLOAT_EQ(player.pos[across], start[across]);
            EXPECT_NEAR(glm::length(player.vel), 0.0f, 1e-4f);
            EXPECT_TRUE(player.onGround);
        }
    }
}

std::string slideRow(const char* what, bool on, const Slide::State& s)
{
    char buf[192];
    std::snprintf(buf, sizeof buf, "%-8s %s %s t %.3f cool %.2f up %.3f v %.4f %.4f\n", what, on ? "on " : "off",
                  s.active ? "A" : "-", static_cast<double>(s.time), static_cast<double>(s.cooldown),
                  static_cast<double>(s.uphillTime), static_cast<double>(s.velocity.x),
                  static_cast<double>(s.velocity.y));
    return buf;
}

TEST(ChargeAndSlideTraces, SlidesStartSteerClimbDropAndJumpOutAsRecorded)
{
    constexpr float kSprint = 5.6f;
    constexpr float kBase = 4.3f;
    std::string text;
    // Starting speeds: standing still, slower and faster than the sprint, past the cap, on each side.
    for (const glm::vec2 v : {glm::vec2(0.0f), glm::vec2(2.0f, 0.0f), glm::vec2(0.0f, -5.6f), glm::vec2(-8.0f, 6.0f),
                              glm::vec2(30.0f, -1.0f)}) {
        Slide::State s;
        Slide::start(s, v.x, v.y, kSprint);
        text += slideRow("start", s.active, s);
    }

    // One scripted slide per case: the wish, the ground, the key, a slope every few frames, a jump at the end.
    struct Case {
        const char* name;
        glm::vec2 start;
        glm::vec2 wish;
        bool onGround;
        float dyEvery4; // a change of the feet height every fourth frame
        int frames;
        int sneakUntil; // the key is let go after this frame
        bool jump;
    };
    const Case cases[] = {
        {"flat", {5.6f, 0.0f}, {0.0f, 0.0f}, true, 0.0f, 30, 99, false},
        {"steerL", {5.6f, 0.0f}, {0.0f, 1.0f}, true, 0.0f, 12, 99, false},
        {"steerR", {5.6f, 0.0f}, {0.0f, -1.0f}, true, 0.0f, 12, 99, false},
        {"airborne", {0.0f, 6.0f}, {1.0f, 0.0f}, false, 0.0f, 30, 99, false},
        {"let go", {6.0f, 0.0f}, {0.0f, 0.0f}, true, 0.0f, 6, 3, false},
        {"downhill", {-5.6f, 0.0f}, {-1.0f, 0.0f}, true, -0.5f, 30, 99, false},
        {"uphill", {0.0f, -5.6f}, {0.0f, 0.0f}, true, 0.5f, 12, 99, false},
        {"jump early", {5.6f, 0.0f}, {0.0f, 0.0f}, true, 0.0f, 4, 99, true},
        {"jump late", {5.6f, 0.0f}, {0.0f, 0.0f}, true, 0.0f, 10, 99, true},
        {"jump climb", {5.6f, 0.0f}, {0.0f, 0.0f}, true, 0.25f, 4, 99, true},
        {"jump fast", {18.0f, 0.0f}, {0.0f, 0.0f}, true, -2.0f, 4, 99, true},
    };
    for (const Case& c : cases) {
        text += std::string(c.name) + "\n";
        Slide::State s;
        Slide::start(s, c.start.x, c.start.y, kSprint);
        for (int f = 1; f <= c.frames && s.active; ++f) {
            if (c.dyEvery4 != 0.0f && f % 4 == 0) {
                Slide::slope(s, c.dyEvery4, kSprint);
                text += slideRow("  slope", s.active, s);
            }
            const bool on = Slide::step(s, f <= c.sneakUntil, c.onGround, c.wish.x, c.wish.y, kBase, kDt);
            text += slideRow("  step", on, s);
        }
        if (c.jump) {
            float mult = -1.0f;
            const glm::vec2 out = Slide::jumpOut(s, kSprint, &mult);
            text += fmt("  jump x%.2f %.4f", static_cast<double>(mult), static_cast<double>(out.x)) +
                    fmt(" %.4f\n", static_cast<double>(out.y), 0.0) + slideRow("  after", s.active, s);
        }
    }
    // In the air a slide keeps its speed until its time is up, at 1.25 s and not before.
    Slide::State air;
    Slide::start(air, 6.0f, 0.0f, kSprint);
    for (int i = 0; i < 6 && air.active; ++i)
        text += slideRow("air", Slide::step(air, true, false, 0.0f, 0.0f, kBase, 0.25f), air);
    // An idle slide neither steps nor slopes; a stopped one jumps out with nothing.
    Slide::State idle;
    text += slideRow("idle", Slide::step(idle, true, true, 1.0f, 0.0f, kBase, kDt), idle);
    Slide::slope(idle, -1.0f, kSprint);
    text += slideRow("idle dy", idle.active, idle);
    idle.active = true;
    const glm::vec2 none = Slide::jumpOut(idle, kSprint, nullptr);
    text += fmt("stopped jump %.4f %.4f\n", static_cast<double>(none.x), static_cast<double>(none.y)) +
            slideRow("", idle.active, idle);
    testsupport::expectMatchesRecord("charge_slide", text);
}

TEST(ChargeAndSlideTraces, WheelsRollCoastAndSteerInTheAirAsRecorded)
{
    struct Kind {
        const char* name;
        Wheels::Tuning t;
    };
    const Kind kinds[] = {{"skateboard", Wheels::kSkateboard}, {"rollerblades", Wheels::kRollerblades},
                          {"none", Wheels::kNone}};
    std::string text;
    for (const Kind& k : kinds) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s speed x%.2f grip %.2f coast %.2f jump x%.2f\n", k.name,
                      static_cast<double>(k.t.speedFactor), static_cast<double>(k.t.grip),
                      static_cast<double>(k.t.coast), static_cast<double>(k.t.jumpFactor));
        text += buf;
        glm::vec2 v(0.0f);
        for (int f = 0; f < 60; ++f) {
            // Push along +x, then turn to -z, let go and coast, then a push past the cap from a fast start.
            glm::vec2 wish = f < 20 ? glm::vec2(1.0f, 0.0f) : f < 30 ? glm::vec2(0.0f, -3.0f) : glm::vec2(0.0f);
            if (f == 45)
                v = glm::vec2(-20.0f, 0.0f);
            if (f >= 45)
                wish = glm::vec2(-1.0f, 1.0f);
            v = Wheels::step(k.t, v, wish, 4.3f * k.t.speedFactor, kDt);
            if (f % 3 == 2) {
                std::snprintf(buf, sizeof buf, "  %2d %.4f %.4f\n", f, static_cast<double>(v.x), static_cast<double>(v.y));
                text += buf;
            }
        }
        const glm::vec2 frozen = Wheels::step(k.t, glm::vec2(1.0f, 2.0f), glm::vec2(1.0f, 0.0f), 4.0f, 0.0f);
        text += fmt("  no time %.4f %.4f\n", static_cast<double>(frozen.x), static_cast<double>(frozen.y));
    }
    // Steering in the air turns the momentum toward the wish on either side and keeps its speed.
    for (const glm::vec2 wish : {glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, -1.0f), glm::vec2(-1.0f, 0.0f), glm::vec2(0.0f)}) {
        glm::vec2 v(6.0f, 0.0f);
        text += fmt("air wish %.0f %.0f:", static_cast<double>(wish.x), static_cast<double>(wish.y));
        for (int f = 0; f < 24; ++f) {
            v = Wheels::steerAirMomentum(v, wish * 2.0f, kDt);
            if (f % 6 == 5)
                text += fmt(" %.4f,%.4f", static_cast<double>(v.x), static_cast<double>(v.y));
        }
        text += "\n";
    }
    const glm::vec2 big = Wheels::steerAirMomentum(glm::vec2(3.0f, 4.0f), glm::vec2(-1.0f, 0.0f), 2.0f);
    const glm::vec2 still = Wheels::steerAirMomentum(glm::vec2(0.0f), glm::vec2(1.0f, 0.0f), kDt);
    const glm::vec2 paused = Wheels::steerAirMomentum(glm::vec2(3.0f, 4.0f), glm::vec2(-1.0f, 0.0f), 0.0f);
    const glm::vec2 reverse = Wheels::steerAirMomentum(glm::vec2(3.0f, 0.0f), glm::vec2(-1.0f, 0.0f), 0.8f);
    text += fmt("long step %.4f %.4f\n", static_cast<double>(big.x), static_cast<double>(big.y));
    text += fmt("still %.4f %.4f\n", static_cast<double>(still.x), static_cast<double>(still.y));
    text += fmt("paused %.4f %.4f\n", static_cast<double>(paused.x), static_cast<double>(paused.y));
    text += fmt("reversed %.4f %.4f\n", static_cast<double>(reverse.x), static_cast<double>(reverse.y));
    testsupport::expectMatchesRecord("charge_wheels", text);
}

} // namespace
} // namespace tevak2
