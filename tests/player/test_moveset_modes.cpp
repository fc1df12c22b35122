// The Sol, Ultra and Terra modes in the player controller, driven by scripted
// keys over a stone floor: punches and pounds that break blocks and hit
// creatures, grabbing, carrying and throwing, riding, weapons, the Alt key's
// world use, and the Terra body's landings and repulsion gel throws.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/EntityType.h"
#include "entity/Entity.h"
#include "game/SolGrab.h"
#include "game/UltraParry.h"
#include "session/play/MovesetReactions.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "settings/Settings.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace tevak2 {
namespace {

constexpr float kModeDt = 1.0f / 60.0f;
constexpr int kSpace = 32;
constexpr int kShift = 340;
constexpr int kKeyF = 70;
constexpr int kKeyG = 71;
constexpr int kLeftAlt = 342;

struct Hit {
    int action;
    glm::vec3 point;
    float power;
    float damage;
    float reach;
};

struct Attack {
    int32_t entity;
    float damage;
    glm::vec3 knockback;
    bool critical;
    bool sweep;
};

// Stone up to y 63 over chunks -1..1; the player stands at (0.5, 64, 0.5)
// facing +x. Every hook the modes call is recorded.
class ModesRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
        for (int cz = -1; cz <= 1; ++cz) {
            for (int cx = -1; cx <= 1; ++cx) {
                auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        for (int y = 60; y <= 63; ++y)
                            chunk->setBlock(x, y, z, BlockId::Stone);
                chunk->setState(Chunk::State::Stitched);
                world.insertChunk(chunk);
            }
        }
        player.pos = {0.5f, 64.0f, 0.5f};
        player.onGround = true;
        player.camera.yaw = 0.0f;
        player.camera.pitch = 0.0f;
        player.refreshBodyShape();
        player.syncCamera();
        c.world = &world;
        c.inventory = &inventory;
        c.settings = &settings;
        c.pickEntity = [this](const glm::vec3&, const glm::vec3&, float reach) {
            picks.push_back(reach);
            return creature;
        };
        c.attackEntity = [this](int32_t e, float d, const glm::vec3& k, bool crit, bool sweep) {
            attacks.push_back({e, d, k, crit, sweep});
        };
        c.solHit = [this](SolAction a, const glm::vec3& p, float power, float damage, float reach) {
            hits.push_back({static_cast<int>(a), p, power, damage, reach});
        };
        c.ultraHit = [this](UltraAction a, const glm::vec3& p, float power, float damage, float reach) {
            hits.push_back({static_cast<int>(a), p, power, damage, reach});
        };
        c.solSound = [this](SolAction a) { sounds.push_back(static_cast<int>(a)); };
        c.ultraSound = [this](UltraAction a) { sounds.push_back(static_cast<int>(a)); };
        c.ultraFire = [this](const UltraFireEvent& e, const glm::vec3&, const glm::vec3& dir) {
            shots.push_back(e);
            shotDirs.push_back(dir);
        };
        c.onBlockBroken = [this](const glm::ivec3& cell, BlockId, uint8_t) { broken.push_back(cell); };
        c.onBlockPlaced = [this](const glm::ivec3& cell, BlockId, uint8_t) { placed.push_back(cell); };
    }

    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock += kModeDt;
            c.update(input, kModeDt, false, clock, 0.12f);
            input.keyPrev = input.keyNow;
            input.mousePrev = input.mouseNow;
        }
    }

    // One frame with the key freshly down, then one with it released.
    void tapKey(int key)
    {
        input.keyNow[static_cast<size_t>(key)] = 1;
        frame();
        input.keyNow[static_cast<size_t>(key)] = 0;
        frame();
    }

    void tapMouse(int button)
    {
        input.mouseNow[static_cast<size_t>(button)] = 1;
        frame();
        input.mouseNow[static_cast<size_t>(button)] = 0;
        frame();
    }

    // Runs frames until a hit is reported (or the limit).
    bool untilHit(int limit = 120)
    {
        const size_t before = hits.size();
        for (int i = 0; i < limit && hits.size() == before; ++i)
            frame();
        return hits.size() > before;
    }

    World world;
    Inventory inventory;
    Settings settings;
    Player player;
    PlayerController c{player};
    Input input;
    double clock = 0.0;
    int32_t creature = -1; // what pickEntity answers
    std::vector<float> picks;
    std::vector<Attack> attacks;
    std::vector<Hit> hits;
    std::vector<int> sounds;
    std::vector<UltraFireEvent> shots;
    std::vector<glm::vec3> shotDirs;
    std::vector<glm::ivec3> broken;
    std::vector<glm::ivec3> placed;
};

// Punches add their power to the block they wear down; another block starts
// over, and Nightmare doubles what a block takes.
TEST_F(ModesRig, SolPunchesWearBlocksDown)
{
    struct Case {
        BlockId block;
        Difficulty difficulty;
        bool detour; // a punch on another block after the first
        int punches;
    };
    const Case cases[] = {
        {BlockId::Stone, Difficulty::Normal, false, 2},
        {BlockId::IronOre, Difficulty::Normal, false, 2},
        {BlockId::IronOre, Difficulty::Nightmare, false, 4},
        {BlockId::IronOre, Difficulty::Normal, true, 3},
    };
    const glm::ivec3 cell(2, 64, 0);
    const glm::ivec3 other(2, 64, 2);
    for (const Case& k : cases) {
        SCOPED_TRACE(BlockRegistry::get(k.block).name);
        player.difficulty = k.difficulty;
        world.setBlock(cell.x, cell.y, cell.z, k.block);
        world.setBlock(other.x, other.y, other.z, BlockId::Stone);
        const float power = BlockRegistry::get(k.block).hardness / 2.0f;
        int punches = 0;
        while (world.getBlock(cell.x, cell.y, cell.z) == k.block && punches < 10) {
            c.solPunchBlock(cell, power);
            ++punches;
            if (k.detour && punches == 1)
                c.solPunchBlock(other, 0.01f);
        }
        EXPECT_EQ(punches, k.punches);
        EXPECT_EQ(c.punchProgress, 0.0f);
    }
    world.setBlock(cell.x, cell.y, cell.z, BlockId::Bedrock);
    EXPECT_FALSE(c.solPunchBlock(cell, 1000.0f));
    EXPECT_FALSE(c.solPunchBlock({2, 70, 0}, 1000.0f)); // air
}

// A click in Sol punches along the body's facing: the block in front wears
// down, the creature in reach takes the punch, and the game hears of it.
TEST_F(ModesRig, SolPunchHitsWhatTheBodyFaces)
{
    player.mode = GameMode::Sol;
    creature = 4;
    frame();
    EXPECT_TRUE(c.sol.entered);
    EXPECT_EQ(player.camera.pitch, SolMoveset::kCamRest);
    tapMouse(0);
    ASSERT_TRUE(untilHit());
    EXPECT_EQ(hits.back().action, static_cast<int>(SolAction::Punch1));
    ASSERT_FALSE(attacks.empty());
    EXPECT_EQ(attacks.back().entity, 4);
    EXPECT_FLOAT_EQ(attacks.back().damage, SolMoveset::kPunchDamage);
    EXPECT_GT(attacks.back().knockback.x, 1.0f); // along the facing, +x
    EXPECT_FALSE(attacks.back().critical);
    EXPECT_FALSE(sounds.empty());
    EXPECT_GT(player.attackStat.xp + static_cast<float>(player.attackStat.level), 0.0f);
}

// A ground pound breaks the block under the feet and reports the pound.
TEST_F(ModesRig, SolPoundBreaksTheBlockUnderTheFeet)
{
    player.mode = GameMode::Sol;
    frame();
    input.keyNow[kSpace] = 1;
    frame();
    input.keyNow[kSpace] = 0;
    frame(15);
    tapKey(kShift);
    ASSERT_TRUE(untilHit());
    const Hit pound = hits.back();
    EXPECT_EQ(pound.action, static_cast<int>(SolAction::PoundFall));
    EXPECT_FLOAT_EQ(pound.power, SolMoveset::kPoundPower);
    EXPECT_LT(glm::length(pound.point - player.pos), 0.6f);
    ASSERT_FALSE(broken.empty());
    EXPECT_EQ(broken.back(), glm::ivec3(0, 63, 0));
    EXPECT_EQ(world.getBlock(0, 63, 0), BlockId::Air);
}

// Entering with portal momentum keeps the horizontal speed and heading; the
// camera pitch is kept between the limits or brought to rest.
TEST_F(ModesRig, SolEntryKeepsPortalMomentum)
{
    struct Case {
        float pitch;
        float expected;
    };
    for (const Case k : {Case{-60.0f, -40.0f}, Case{-20.0f, -20.0f}, Case{10.0f, SolMoveset::kCamRest}}) {
        c.sol.entered = false;
        player.mode = GameMode::Sol;
        player.camera.pitch = k.pitch;
        player.pos = {0.5f, 70.0f, 0.5f};
        player.onGround = false;
        player.vel = {0.0f, 0.0f, 6.0f};
        c.launchPortalMomentum(player.vel);
        frame();
        EXPECT_EQ(player.camera.pitch == k.expected || c.solCameraIdle > 0.0f, true);
        EXPECT_NEAR(c.sol.facingYaw, 90.0f, 1e-3f);
        EXPECT_GT(player.pos.z, 0.5f + 5.0f * kModeDt);
    }
}

// While riding the avatar holds the ride pose, the mount gets the wish and
// a click punches with the mount's reach.
TEST_F(ModesRig, SolRidingPunchesWithoutMoving)
{
    player.mode = GameMode::Sol;
    player.riding = true;
    creature = 2;
    const glm::vec3 start = player.pos;
    input.keyNow[static_cast<size_t>(Settings::defaultKey(Bind::MoveForward))] = 1;
    tapMouse(0);
    EXPECT_EQ(c.sol.action, SolAction::Ride);
    ASSERT_FALSE(picks.empty());
    EXPECT_FLOAT_EQ(picks.back(), 3.2f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].action, static_cast<int>(SolAction::Ride)); // the current action
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), static_cast<int>(SolAction::Punch1));
    EXPECT_EQ(player.pos, start);
    EXPECT_GT(glm::length(player.rideVelocity), 1.0f);
}

// The speed a Sol rider asks of its mount is the whole product of its factors
// rounded once, not a float product rounded at every step.
TEST_F(ModesRig, SolMountSpeedIsOneRoundedProduct)
{
    struct Row {
        bool sprint;
        float speedScale, worldScale, moveAttr, scaleAttr;
        int speedLevel, speedAmp;
        float boost, bigBoost, rage;
        uint8_t rageLevel;
    };
    const Row rows[] = {
        {false, 1.1f, 1.3f, 1.07f, 0.93f, 0, -1, 0.0f, 0.0f, 0.0f, 0},
        {true, 0.75f, 0.7f, 1.21f, 1.0f, 37, 1, 5.0f, 0.0f, 0.0f, 0},
        {true, 1.0f, 1.17f, 0.83f, 1.11f, 180, 0, 0.0f, 5.0f, 5.0f, 3},
        {false, 0.75f, 1.0f, 1.3f, 1.0f, 90, 2, 5.0f, 0.0f, 5.0f, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "sprint " << r.sprint << " level " << r.speedLevel);
        player.effects.clear();
        player.mode = GameMode::Sol;
        player.riding = true;
        player.speedScale = r.speedScale;
        player.worldScale = r.worldScale;
        ASSERT_TRUE(player.attributes.set(AttributeId::MovementSpeed, r.moveAttr));
        ASSERT_TRUE(player.attributes.set(AttributeId::Scale, r.scaleAttr));
        player.speedStat.level = r.speedLevel;
        if (r.speedAmp >= 0)
            player.addEffect(EffectType::Speed, 30.0f, r.speedAmp);
        player.speedBoostTime = r.boost;
        player.bigSpeedBoostTime = r.bigBoost;
        player.rageTime = r.rage;
        player.rageLevel = r.rageLevel;
        input.keyNow[static_cast<size_t>(Settings::defaultKey(Bind::MoveForward))] = 1;
        input.keyNow[static_cast<size_t>(Settings::defaultKey(Bind::Sprint))] = r.sprint ? 1 : 0;
        frame();
        double want = (r.sprint ? 5.94 : 4.4) * r.speedScale;
        want *= r.bigBoost > 0.0f ? 1.75 : r.boost > 0.0f ? 1.35 : 1.0;
        want *= r.speedAmp >= 0 ? 1.0 + 0.2 * (r.speedAmp + 1) : 1.0;
        want *= r.rage > 0.0f ? 1.0 + 0.85 * std::max<int>(r.rageLevel, 1) : 1.0;
        want *= r.sprint ? 1.0 + 0.035 * r.speedLevel : 1.0;
        want *= static_cast<double>(r.moveAttr) * r.scaleAttr * r.worldScale;
        EXPECT_EQ(player.sprinting, r.sprint);
        EXPECT_EQ(player.rideVelocity.x, static_cast<float>(want));
        EXPECT_EQ(player.rideVelocity.z, 0.0f);
    }
}

// A player who swam up to a mount and climbed on counts as out of the water
// for the whole ride, in both moveset modes.
TEST_F(ModesRig, MountingLeavesTheWater)
{
    for (const GameMode mode : {GameMode::Sol, GameMode::Ultra}) {
        SCOPED_TRACE(static_cast<int>(mode));
        player.mode = mode;
        player.riding = true;
        player.inLiquid = true;
        player.flying = true;
        player.onGround = false;
        frame(2);
        EXPECT_FALSE(player.inLiquid);
        EXPECT_FALSE(player.flying);
        EXPECT_TRUE(player.onGround);
    }
}

class CarryRig : public ModesRig {
protected:
    void SetUp() override
    {
        ModesRig::SetUp();
        player.mode = GameMode::Sol;
        c.solGrabTarget = [this](const glm::vec3&, const glm::vec3&, float) { return grab; };
        c.solGrab = [](int32_t e) { return e >= 0 ? static_cast<uint32_t>(100 + e) : 0u; };
        c.solCarry = [this](uint32_t, const glm::vec3& hands, float) {
            handsAt = hands;
            return held;
        };
        c.solRelease = [this](uint32_t id, const glm::vec3& v, bool thrown) { releases.push_back({id, v, thrown}); };
        c.onBlockSmashed = [this](const glm::ivec3& cell, BlockId b, uint8_t) { smashed.push_back({cell, b}); };
        c.onBlockThrown = [this](const glm::vec3&, const glm::vec3& v, BlockId b) { thrownBlocks.push_back({v, b}); };
        frame();
    }

    struct Release {
        uint32_t id;
        glm::vec3 vel;
        bool thrown;
    };

    PlayerController::SolGrabTarget grab;
    bool held = true;
    glm::vec3 handsAt{0.0f};
    std::vector<Release> releases;
    std::vector<std::pair<glm::ivec3, BlockId>> smashed;
    std::vector<std::pair<glm::vec3, BlockId>> thrownBlocks;
};

// A creature without a limit is held until the button goes up, then thrown
// along the aim at 16 blocks/s with a 2.5 lob.
TEST_F(CarryRig, GrabAndThrowACreature)
{
    grab = {3, 0.0f, false};
    input.mouseNow[1] = 1;
    frame();
    EXPECT_EQ(c.carriedMob, 103u);
    frame(120);
    EXPECT_EQ(c.carriedMob, 103u);
    EXPECT_NEAR(handsAt.y, player.pos.y + 1.95f, 1e-4f);
    input.mouseNow[1] = 0;
    frame();
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_TRUE(releases[0].thrown);
    // Along the aim, which takes the camera's pitch, with a lob on top.
    const float pitch = glm::radians(player.camera.pitch);
    EXPECT_NEAR(releases[0].vel.y, 16.0f * std::sin(pitch) + 2.5f, 0.05f);
    EXPECT_NEAR(releases[0].vel.x, 16.0f * std::cos(pitch), 0.05f);
    EXPECT_FALSE(c.carrying());
}

// A creature that tolerates 30 s wrenches free while the button is still
// held, with no throw; a new grab needs a new press.
TEST_F(CarryRig, ACreatureWrenchesFreeAfterItsLimit)
{
    grab = {1, 30.0f, false};
    input.mouseNow[1] = 1;
    frame();
    ASSERT_EQ(c.carriedMob, 101u);
    int frames = 0;
    while (releases.empty() && frames < 3000) {
        frame();
        ++frames;
    }
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_FALSE(releases[0].thrown);
    EXPECT_EQ(releases[0].vel, glm::vec3(0.0f));
    EXPECT_NEAR(static_cast<float>(frames) * kModeDt, 30.0f, 0.1f);
    frame(10);
    EXPECT_FALSE(c.carrying()); // the button is still down: latched
    input.mouseNow[1] = 0;
    frame();
    input.mouseNow[1] = 1;
    frame();
    EXPECT_TRUE(c.carrying());
}

// A bird stays on after the button goes up and lets go at the next click.
TEST_F(CarryRig, ABirdStaysUntilTheNextClick)
{
    grab = {0, 0.0f, true};
    tapMouse(1);
    frame(30);
    EXPECT_EQ(c.carriedMob, 100u);
    EXPECT_TRUE(c.sol.holdingBird);
    tapMouse(1);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_TRUE(releases[0].thrown);
    EXPECT_FALSE(c.sol.holdingBird || c.carrying());
}

// With an empty hand the block under the aim is lifted and thrown; nothing
// is lifted with a block in the hand or from an unbreakable block.
TEST_F(CarryRig, LiftsAndThrowsABlock)
{
    struct Case {
        BlockId block;
        bool holding;
        bool lifts;
    };
    const glm::ivec3 cell(2, 65, 0); // at chest height in front of the body
    for (const Case k : {Case{BlockId::Stone, false, true}, Case{BlockId::Stone, true, false},
                         Case{BlockId::Bedrock, false, false}}) {
        SCOPED_TRACE(BlockRegistry::get(k.block).name);
        world.setBlock(cell.x, cell.y, cell.z, k.block);
        inventory.slot(0) = k.holding ? ItemStack(itemOfBlock(BlockId::Planks), 5) : ItemStack();
        smashed.clear();
        thrownBlocks.clear();
        input.mouseNow[1] = 1;
        frame();
        EXPECT_EQ(!smashed.empty(), k.lifts);
        EXPECT_EQ(world.getBlock(cell.x, cell.y, cell.z) == BlockId::Air, k.lifts);
        input.mouseNow[1] = 0;
        frame();
        EXPECT_EQ(thrownBlocks.size(), k.lifts ? 1u : 0u);
        if (k.lifts && !thrownBlocks.empty()) {
            EXPECT_EQ(thrownBlocks[0].second, BlockId::Stone);
            EXPECT_GT(thrownBlocks[0].first.x, 10.0f);
        }
        for (int x = 0; x <= cell.x; ++x) // also what the full hand placed
            world.setBlock(x, cell.y, cell.z, BlockId::Air);
    }
}

// Entering Ultra starts the moveset and the weapons afresh; a click fires
// the revolver along the camera.
TEST_F(ModesRig, UltraFiresAlongTheCamera)
{
    player.mode = GameMode::Ultra;
    c.arsenal.coinsLeft = 0;
    frame();
    EXPECT_TRUE(c.ultraEntered);
    EXPECT_EQ(c.arsenal.coins(), UltraArsenal::kCoinCapacity);
    tapMouse(0);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].kind, UltraFireKind::Revolver);
    EXPECT_NEAR(shotDirs[0].x, 1.0f, 1e-4f);
    // Number keys pick and cycle weapons.
    tapKey('3');
    EXPECT_EQ(c.arsenal.slot, UltraWeaponSlot::Nailgun);
    tapKey('3');
    EXPECT_EQ(c.arsenal.variant(), 1);
}

// With Alt held the buttons neither fire nor charge, and the right button
// places a block as in the walking modes.
TEST_F(ModesRig, UltraAltGivesTheRightButtonToTheWorld)
{
    player.mode = GameMode::Ultra;
    frame();
    player.camera.pitch = -60.0f;
    inventory.slot(0) = ItemStack(itemOfBlock(BlockId::Planks), 3);
    input.keyNow[kLeftAlt] = 1;
    tapMouse(0);
    tapMouse(1);
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(c.arsenal.charge, 0.0f);
    EXPECT_EQ(placed.size(), 1u);
    input.keyNow[kLeftAlt] = 0;
    frame();
    tapMouse(1); // now the piercer's alternate: a charge, no placing
    EXPECT_EQ(placed.size(), 1u);
}

// A pad has no Alt key: the controller's "Hold Alt" latch does the same until
// it is released.
TEST_F(ModesRig, UltraAltLatchGivesTheRightButtonToTheWorld)
{
    player.mode = GameMode::Ultra;
    frame();
    player.camera.pitch = -60.0f;
    inventory.slot(0) = ItemStack(itemOfBlock(BlockId::Planks), 3);
    input.toggleAltLatch();
    tapMouse(0);
    tapMouse(1);
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(placed.size(), 1u);
    input.toggleAltLatch();
    frame();
    tapMouse(1);
    EXPECT_EQ(placed.size(), 1u);
}

// The punch key punches with the camera's aim.
TEST_F(ModesRig, UltraPunchHitsWhatTheCameraAims)
{
    player.mode = GameMode::Ultra;
    creature = 6;
    frame();
    tapKey(kKeyF);
    ASSERT_TRUE(hits.size() == 1u || untilHit());
    EXPECT_EQ(hits.back().action, static_cast<int>(UltraAction::Punch));
    ASSERT_FALSE(attacks.empty());
    EXPECT_EQ(attacks.back().entity, 6);
    EXPECT_FLOAT_EQ(attacks.back().damage, UltraMoveset::kPunchDamage);
    EXPECT_NEAR(attacks.back().knockback.x, 1.3f, 1e-4f); // on the ground
    EXPECT_FALSE(attacks.back().critical);
}

// A punch that finds a projectile in its window deflects it.
TEST_F(ModesRig, UltraPunchParriesAProjectile)
{
    player.mode = GameMode::Ultra;
    int32_t deflected = -1;
    c.parryProjectiles = [](const glm::vec3&, const glm::vec3&, float range) { return range == 4.6f ? 9 : -1; };
    c.deflectEntity = [&](int32_t e, const glm::vec3& dir) {
        deflected = e;
        return dir.x > 0.99f;
    };
    frame();
    input.keyNow[kKeyF] = 1;
    frame();
    EXPECT_EQ(deflected, 9);
    EXPECT_GE(player.invulnTime, 0.18f - kModeDt);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().action, static_cast<int>(UltraAction::Parry));
    EXPECT_NEAR(hits.front().point.x, player.eyePos().x + 1.4f, 1e-3f);
    bool parrySound = false;
    for (int s : sounds)
        parrySound |= s == static_cast<int>(UltraAction::Parry);
    EXPECT_TRUE(parrySound);
}

// The whiplash pulls the creature it catches toward the player.
TEST_F(ModesRig, UltraWhiplashPullsTowardThePlayer)
{
    player.mode = GameMode::Ultra;
    frame();
    tapKey(kKeyG); // nothing in reach: no whiplash
    EXPECT_TRUE(attacks.empty());
    creature = 5;
    tapKey(kKeyG);
    frame(5);
    ASSERT_FALSE(attacks.empty());
    EXPECT_EQ(attacks[0].entity, 5);
    EXPECT_LT(attacks[0].knockback.x, -2.0f);
    // A pull, not a strike: never a critical and never a sweep.
    EXPECT_FALSE(attacks[0].critical);
    EXPECT_FALSE(attacks[0].sweep);
    bool whiplash = false;
    for (const Hit& h : hits)
        whiplash |= h.action == static_cast<int>(UltraAction::Whiplash);
    EXPECT_TRUE(whiplash);
}

// The flags a moveset leaves on the player each frame: Ultra sprints only while
// actually fast, and neither Ultra nor Sol ever leaves the body blocking.
TEST_F(ModesRig, MovesetsSetSprintAndBlockFromWhatTheBodyDoes)
{
    struct Case {
        const char* what;
        GameMode mode;
        bool forward;
        bool sprinting;
    };
    const Case cases[] = {
        {"ultra standing", GameMode::Ultra, false, false},
        {"ultra running", GameMode::Ultra, true, true},
        {"sol standing", GameMode::Sol, false, false},
        {"terra standing", GameMode::Terra, false, false},
    };
    for (const Case& k : cases) {
        player.mode = k.mode;
        player.pos = {0.5f, 64.0f, 0.5f};
        player.vel = glm::vec3(0.0f);
        input.keyNow.fill(0);
        frame(3);
        input.keyNow[87] = k.forward ? 1 : 0; // W
        for (int i = 0; i < 40; ++i) {
            player.blocking = true;
            frame();
        }
        EXPECT_EQ(player.sprinting, k.sprinting) << k.what;
        EXPECT_FALSE(player.blocking) << k.what;
        input.keyNow[87] = 0;
    }
}

// Repulsion gel throws a Terra body running into a wall: the floor coat up,
// the wall coat back off the wall, and with both under and beside the body the
// wall's throw comes last and decides where it flies. Stepping away from a
// coated wall throws nothing.
TEST_F(ModesRig, TerraRepulsionFloorAndWallThrows)
{
    enum class Throw { None, Up, OffTheWall };
    struct Case {
        const char* what;
        bool floorCoat;
        bool wallCoat;
        float runX;
        Throw expected;
    };
    const Case cases[] = {
        {"floor coat", true, false, 4.0f, Throw::Up},
        {"wall coat", false, true, 4.0f, Throw::OffTheWall},
        {"both coats", true, true, 4.0f, Throw::OffTheWall},
        {"away from the wall coat", false, true, -4.0f, Throw::None},
    };
    for (int y = 64; y <= 66; ++y)
        world.setBlock(2, y, 0, BlockId::Stone);
    for (const Case& k : cases) {
        world.setBlockWithState(0, 64, 0, k.floorCoat ? BlockId::GelRepulsion : BlockId::Air, 0);
        // A coat on the stone's -x face: state 3 says the wall is toward +x.
        world.setBlockWithState(1, 65, 0, k.wallCoat ? BlockId::GelRepulsion : BlockId::Air, k.wallCoat ? 3 : 0);
        std::vector<float> impacts;
        c.onImpact = [&impacts](float speed) { impacts.push_back(speed); };
        player.mode = GameMode::Terra;
        player.pos = {0.8f, 64.0f, 0.5f};
        player.vel = {k.runX, 0.0f, 0.0f};
        player.onGround = true;
        player.fallDamageNegated = false;
        frame();
        if (k.expected == Throw::None) {
            EXPECT_FALSE(player.fallDamageNegated) << k.what;
            EXPECT_TRUE(player.onGround) << k.what;
            EXPECT_LT(player.vel.x, 0.0f) << k.what;
            EXPECT_TRUE(impacts.empty()) << k.what;
        } else {
            EXPECT_TRUE(player.fallDamageNegated) << k.what;
            EXPECT_FALSE(player.onGround) << k.what;
            EXPECT_GT(player.vel.y, 7.0f) << k.what;
            if (k.expected == Throw::OffTheWall)
                EXPECT_LT(player.vel.x, -2.0f) << k.what;
            else
                EXPECT_GT(player.vel.x, 2.0f) << k.what;
            ASSERT_FALSE(impacts.empty()) << k.what;
            EXPECT_FLOAT_EQ(impacts.back(), glm::length(player.vel)) << k.what;
            // Thrown, the body flies free: the next tick brakes nothing.
            const float flying = player.vel.x;
            frame();
            EXPECT_NEAR(player.vel.x, flying, 0.01f) << k.what;
        }
        c.onImpact = nullptr;
        player.mode = GameMode::Creative; // the next stay in Terra starts afresh
        frame();
    }
}

// A Terra body falling onto stone is hurt by a long drop and not by a short
// one; onto a repulsion coat it is thrown up unhurt and keeps its protection
// for the landing after the throw.
TEST_F(ModesRig, TerraLandingsHurtAfterALongDrop)
{
    struct Case {
        float drop;
        bool coat;
        bool hurt;
    };
    for (const Case k : {Case{10.0f, false, true}, Case{2.0f, false, false}, Case{10.0f, true, false}}) {
        world.setBlockWithState(0, 64, 0, k.coat ? BlockId::GelRepulsion : BlockId::Air, 0);
        player.mode = GameMode::Terra;
        player.health = player.maxHealth;
        player.pos = {0.5f, 64.0f + k.drop, 0.5f};
        player.vel = glm::vec3(0.0f);
        player.onGround = false;
        player.fallDamageNegated = false;
        for (int i = 0; i < 240 && !player.onGround && !player.fallDamageNegated; ++i)
            frame();
        if (k.hurt)
            EXPECT_LT(player.health, player.maxHealth) << k.drop;
        else
            EXPECT_FLOAT_EQ(player.health, player.maxHealth) << k.drop;
        if (k.coat) {
            EXPECT_TRUE(player.fallDamageNegated) << "thrown by the coat";
            EXPECT_GT(player.vel.y, 7.0f);
        } else {
            EXPECT_TRUE(player.onGround) << k.drop;
        }
        player.mode = GameMode::Creative; // the next stay in Terra starts afresh
        frame();
    }
    world.setBlock(0, 64, 0, BlockId::Air);
}

// What a grab may take: reach and cone, wider for birds, and how long each
// kind tolerates being carried.
TEST(SolGrabRules, ReachConeAndTolerance)
{
    EXPECT_FLOAT_EQ(mobGrabReach(EntityType::Bird, 3.4f), 5.44f);
    EXPECT_FLOAT_EQ(mobGrabReach(EntityType::Cow, 3.4f), 3.4f);
    EXPECT_FLOAT_EQ(mobGrabAimCos(EntityType::Chicken), 0.34f);
    EXPECT_FLOAT_EQ(mobGrabAimCos(EntityType::Cow), 0.64f);
    EXPECT_EQ(mobGrabHoldSeconds(EntityType::Cow), 0.0f);
    EXPECT_EQ(mobGrabHoldSeconds(EntityType::Zorvek), 5.0f);
    EXPECT_EQ(mobGrabHoldSeconds(EntityType::Vantosh), 5.0f);

    const glm::vec3 chest(0.0f, 65.35f, 0.0f);
    const glm::vec3 size(0.6f, 1.2f, 0.6f);
    struct Case {
        glm::vec3 feet;
        glm::vec3 dir;
        float reach;
        float aimCos;
        bool found;
    };
    const Case cases[] = {
        {{2.0f, 64.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 3.4f, 0.64f, true},
        {{4.0f, 64.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 3.4f, 0.64f, false}, // beyond reach
        {{1.5f, 64.0f, 1.5f}, {1.0f, 0.0f, 0.0f}, 3.4f, 0.64f, true},  // 45 degrees off: cos 0.707
        {{0.5f, 64.0f, 2.0f}, {1.0f, 0.0f, 0.0f}, 3.4f, 0.64f, false}, // off the cone
        {{0.5f, 64.0f, 2.0f}, {1.0f, 0.0f, 0.0f}, 3.4f, 0.20f, true},  // a bird's wider cone
        {{0.0f, 62.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 3.4f, 0.64f, true},  // straight below: no aim test
        {{2.0f, 64.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 3.4f, 0.64f, true}, // aiming straight down
    };
    for (const Case& k : cases) {
        const float d = grabTargetDistance(chest, k.dir, k.feet, size, k.reach, k.aimCos);
        EXPECT_EQ(d >= 0.0f, k.found) << k.feet.x << "," << k.feet.z;
        if (k.found) {
            EXPECT_NEAR(d, glm::length(k.feet + glm::vec3(0.0f, 0.6f, 0.0f) - chest), 1e-5f);
        }
    }
}

// A parry catches the nearest shot in the cone that is not flying away, and
// sends it back along the aim, faster and no longer the shooter's.
TEST(UltraParryRules, CatchesTheNearestShotAndSendsItBack)
{
    const glm::vec3 eye(0.0f, 65.6f, 0.0f);
    const glm::vec3 look(1.0f, 0.0f, 0.0f);
    auto shot = [&](EntityType type, float x, const glm::vec3& vel) {
        Entity e;
        e.type = type;
        e.pos = eye + glm::vec3(x, 0.0f, 0.0f);
        e.vel = vel;
        e.ownerPlayer = 3;
        e.shooterNetId = 44;
        return e;
    };
    std::vector<Entity> list = {
        shot(EntityType::Cow, 1.0f, {-5.0f, 0.0f, 0.0f}),       // not a shot
        shot(EntityType::Arrow, 4.0f, {-30.0f, 0.0f, 0.0f}),    // in range, farther
        shot(EntityType::Fireball, 2.0f, {-4.0f, 0.0f, 0.0f}),  // the nearest shot
        shot(EntityType::Projectile, 8.0f, {-9.0f, 0.0f, 0.0f}) // out of range
    };
    EXPECT_EQ(parryProjectile(list, eye, look, 4.6f), 2);
    list[2].alive = false;
    EXPECT_EQ(parryProjectile(list, eye, look, 4.6f), 1);
    EXPECT_EQ(parryProjectile(list, eye, -look, 4.6f), -1); // behind the player

    ASSERT_TRUE(deflectProjectile(list, 1, look));
    EXPECT_NEAR(list[1].vel.x, 1.75f * 30.0f, 1e-3f);
    EXPECT_NEAR(list[1].pos.x, eye.x + 4.35f, 1e-4f);
    EXPECT_EQ(list[1].ownerPlayer, 0);
    EXPECT_EQ(list[1].shooterNetId, 0u);
    ASSERT_TRUE(deflectProjectile(list, 3, glm::vec3(0.0f)));
    EXPECT_NEAR(list[3].vel.z, -22.0f, 1e-4f); // slow shots leave at 22; no direction means -z
    EXPECT_FALSE(deflectProjectile(list, 0, look)); // a cow
    EXPECT_FALSE(deflectProjectile(list, 2, look)); // dead
    EXPECT_FALSE(deflectProjectile(list, 4, look));
    EXPECT_FALSE(deflectProjectile(list, -1, look));
}

// The game's hooks: each action's sound, a pound's thud and dust, a shot's
// muzzle flash, and parrying through the current dimension's entities.
TEST(MovesetReactions, SoundsBurstsAndParries)
{
    struct Played {
        SoundId id;
        float volume;
    };
    std::vector<Played> played;
    std::vector<int> bursts;
    std::vector<Entity> entities(1);
    entities[0].type = EntityType::Arrow;
    entities[0].pos = {2.0f, 65.6f, 0.0f};
    MovesetEffects fx;
    fx.play = [&](SoundId id, float v) { played.push_back({id, v}); };
    fx.play3D = [&](SoundId id, const glm::vec3&, float v) { played.push_back({id, v}); };
    fx.burst = [&](const glm::vec3&, const glm::vec3&, int count, float) { bursts.push_back(count); };
    fx.entities = [&]() { return &entities; };
    Player p;
    PlayerController c(p);
    installMovesetHooks(c, fx);

    struct Case {
        SolAction action;
        SoundId sound;
        float volume;
    };
    const Case cases[] = {{SolAction::TripleJump, SoundId::SolJump, 0.95f},
                          {SolAction::Kick, SoundId::SolPunch, 0.32f},
                          {SolAction::Idle, SoundId::SolJump, 0.0f}};
    for (const Case& k : cases) {
        played.clear();
        c.solSound(k.action);
        ASSERT_EQ(played.size(), k.volume > 0.0f ? 1u : 0u);
        if (!played.empty()) {
            EXPECT_EQ(played[0].id, k.sound);
            EXPECT_FLOAT_EQ(played[0].volume, k.volume);
        }
    }
    played.clear();
    c.solHit(SolAction::PoundFall, glm::vec3(0.0f), 9.0f, 9.0f, 3.0f);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].id, SoundId::SolPound);
    EXPECT_EQ(bursts.back(), 30);
    c.ultraFire(UltraFireEvent{}, glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(bursts.back(), 6);
    played.clear();
    c.onUltraRankChange(UltraRank::None, UltraRank::Ultra);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_FLOAT_EQ(played[0].volume, 1.0f);

    const int32_t caught = c.parryProjectiles({0.0f, 65.6f, 0.0f}, {1.0f, 0.0f, 0.0f}, 4.6f);
    EXPECT_EQ(caught, 0);
    EXPECT_TRUE(c.deflectEntity(caught, {1.0f, 0.0f, 0.0f}));
    EXPECT_GE(entities[0].vel.x, 22.0f);
}

} // namespace
} // namespace tevak2
