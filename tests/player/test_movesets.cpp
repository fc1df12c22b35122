// The Sol, Ultra and Terra movesets moving a body over a stone floor: their
// speeds, jumps, ramps and wall kicks, their small pure rules, and the
// controller starting each afresh on every stay in its mode.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "player/SolMoveset.h"
#include "player/TerraMoveset.h"
#include "player/UltraMoveset.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace tevak2 {
namespace {

// A tick at 60 Hz takes 30 / 60 = 0.5 off the vertical speed, which is why the launch checks add
// kGravity * kMoveDt back before comparing.
constexpr float kMoveDt = 1.0f / 60.0f;
constexpr float kGravity = 30.0f;

// Stone up to y 63 over chunks -1..1; the player stands at (0.5, 64, 0.5).
class MovesetRig : public ::testing::Test {
protected:
    // GoogleTest runs this on a fresh fixture before each test. SolJumpChain also calls it by hand
    // between its two passes, and there the player's velocity carries over, since only mode,
    // position, ground flag and body shape are set.
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
        // Nine chunks of 16 by 16 give a floor from -16 up to 32 on both axes, so a run along +x
        // has about 31 blocks before the edge.
        for (int cz = -1; cz <= 1; ++cz) {
            for (int cx = -1; cx <= 1; ++cx) {
                auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
                // The top layer is y 63, so its upper face is at 64, the height the player's feet
                // are given below.
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        for (int y = 60; y <= 63; ++y)
                            chunk->setBlock(x, y, z, BlockId::Stone);
                chunk->setState(Chunk::State::Stitched);
                world.insertChunk(chunk);
            }
        }
        player.mode = GameMode::Survival;
        player.pos = {0.5f, 64.0f, 0.5f};
        player.onGround = true;
        player.refreshBodyShape();
    }

    // Sol ticks until the body lands; the report of the landing tick.
    SolStepOut solUntilLanded(SolMoveset& sol, SolInput in, int maxTicks = 400)
    {
        // The input is a copy, so clearing the one-tick presses leaves the caller's struct alone.
        // Stick and held keys stay as they were, which keeps a held jump or a steered flight going
        // without starting a new move.
        in.jumpPressed = false;
        in.attackPressed = false;
        in.crouchPressed = false;
        for (int i = 0; i < maxTicks; ++i) {
            const SolStepOut out = sol.update(player, world, in, kMoveDt, kGravity);
            if (out.landed)
                return out;
        }
        // ADD_FAILURE marks the test as failed but does not leave it, so the caller carries on
        // with a default report. The fatal macros cannot be used in a function that returns a
        // value.
        ADD_FAILURE() << "never landed";
        return {};
    }

    World world;
    Player player;
};

TEST_F(MovesetRig, SolNothingHappensWithoutTimeAndLongFramesAreCapped)
{
    SolMoveset sol;
    sol.reset(0.0f);
    SolInput in;
    // A zero or negative step has to be a no-op: COUNT stands for "no new action", and neither the
    // position nor the action clock may move.
    for (float dt : {0.0f, -0.5f}) {
        const glm::vec3 before = player.pos;
        const SolStepOut out = sol.update(player, world, in, dt, kGravity);
        EXPECT_EQ(out.newAction, SolAction::COUNT);
        EXPECT_EQ(player.pos, before);
        EXPECT_EQ(sol.actionTime, 0.0f);
    }
    // Only 0.05 s of this 1 s frame may count. The clock was still at 0 from the steps above, so
    // it shows the cap directly; the usual tick of about 0.0167 s stays below it.
    sol.update(player, world, in, 1.0f, kGravity);
    EXPECT_FLOAT_EQ(sol.actionTime, 0.05f);
}

// Three jumps each within 0.3 s of the last landing: 10.6, 12.4 and 15.4
// above a speed of 5.5; at walking speed the third is another double jump.
TEST_F(MovesetRig, SolJumpChain)
{
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "walking");
        SetUp();
        SolMoveset sol;
        sol.reset(0.0f);
        SolInput in;
        // Full stick carries the body past the 5.5 the triple jump asks for, while 0.45 keeps it
        // under.
        in.move = {0.0f, running ? 1.0f : 0.45f};
        for (int i = 0; i < 60; ++i)
            sol.update(player, world, in, kMoveDt, kGravity);
        std::vector<float> launches;
        // Each press comes on the tick right after the landing that solUntilLanded waited for,
        // well inside the 0.3 s window.
        for (int jump = 0; jump < 3; ++jump) {
            in.jumpPressed = true;
            in.jumpHeld = true;
            sol.update(player, world, in, kMoveDt, kGravity);
            launches.push_back(player.vel.y + kGravity * kMoveDt); // before this tick's gravity
            // The held jump goes along in the copied input, so the flight is that of a full jump
            // and not of a tapped one.
            solUntilLanded(sol, in);
        }
        EXPECT_NEAR(launches[0], SolMoveset::kJump1, 0.01f);
        EXPECT_NEAR(launches[1], SolMoveset::kJump2, 0.01f);
        EXPECT_NEAR(launches[2], running ? SolMoveset::kJump3 : SolMoveset::kJump2, 0.01f);
    }
}

// Punches on the ground chain punch, punch, kick and round again while each comes
// within 0.42 s of the last; a pause starts over. In the air the press dives once.
TEST_F(MovesetRig, SolPunchComboAndAirDive)
{
    SolMoveset sol;
    sol.reset(0.0f);
    SolInput in;
    for (int i = 0; i < 30; ++i)
        sol.update(player, world, in, kMoveDt, kGravity);
    // Presses attack on tick after tick until a new action is reported, so the caller need not
    // know when the previous move lets go. It gives up with COUNT after 30 ticks, half a second.
    const auto punch = [&]() {
        for (int i = 0; i < 30; ++i) {
            in.attackPressed = true;
            const SolStepOut out = sol.update(player, world, in, kMoveDt, kGravity);
            in.attackPressed = false;
            if (out.newAction != SolAction::COUNT)
                return out.newAction;
        }
        return SolAction::COUNT;
    };
    // The fourth entry shows the chain wrapping from the kick back to the first punch.
    const SolAction chain[] = {SolAction::Punch1, SolAction::Punch2, SolAction::Kick, SolAction::Punch1};
    for (SolAction want : chain)
        EXPECT_EQ(punch(), want);
    // 40 ticks are 0.67 s, longer than the 0.42 s window. The last move was Punch1, so a chain
    // that had survived the pause would answer Punch2 here.
    for (int i = 0; i < 40; ++i)
        sol.update(player, world, in, kMoveDt, kGravity);
    EXPECT_EQ(punch(), SolAction::Punch1);

    // A second of rest lets the punch run out, so that the jump starts from a body standing on the
    // ground.
    for (int i = 0; i < 60; ++i)
        sol.update(player, world, in, kMoveDt, kGravity);
    in.jumpPressed = true;
    in.jumpHeld = true;
    sol.update(player, world, in, kMoveDt, kGravity);
    in.jumpPressed = false;
    // A few ticks of rising put the body clearly in the air, where the same attack press means a
    // dive instead of a punch.
    for (int i = 0; i < 4; ++i)
        sol.update(player, world, in, kMoveDt, kGravity);
    in.attackPressed = true;
    EXPECT_EQ(sol.update(player, world, in, kMoveDt, kGravity).newAction, SolAction::Dive);
    // A second press mid-dive gives no second lift.
    const float rising = player.vel.y;
    // attackPressed is still true from the dive, so this tick is the second press. With no new
    // lift, gravity alone acts and the upward speed must drop.
    sol.update(player, world, in, kMoveDt, kGravity);
    EXPECT_LT(player.vel.y, rising);
    EXPECT_EQ(sol.action, SolAction::Dive);
}

// Each flip turns the body at its own rate, all of them forward.
TEST_F(MovesetRig, SolFlipsSpinAtTheirOwnRates)
{
    struct Flip {
        SolAction action;
        float degreesPerSecond;
    };
    // The rates are in degrees a second and all positive, also for the backflip; its backward turn
    // comes from the pose, which negates the spin (see SolPoses).
    const Flip flips[] = {
        {SolAction::TripleJump, 470.0f},
        {SolAction::Backflip, 430.0f},
        {SolAction::SideFlip, 500.0f},
        {SolAction::Rollout, 540.0f},
    };
    for (const Flip& fl : flips) {
        SolMoveset sol;
        sol.reset(0.0f);
        // At 80 the feet are 16 blocks above the floor, so the single tick cannot land the body
        // and end the flip.
        player.pos = {0.5f, 80.0f, 0.5f};
        player.vel = glm::vec3(0.0f);
        player.onGround = false;
        // The moveset keeps a ground flag of its own beside the player's, and both have to say
        // airborne.
        sol.onGround = false;
        // The action is written straight into the moveset, which tests the spin without having to
        // play the inputs that lead to each flip.
        sol.action = fl.action;
        sol.spinDeg = 0.0f;
        sol.update(player, world, SolInput{}, kMoveDt, kGravity);
        // If the tick changed the action, the spin below would belong to another move, so the test
        // stops here.
        ASSERT_EQ(sol.action, fl.action) << solActionName(fl.action);
        // One tick from zero gives the rate divided by 60: 470 / 60 = 7.83 degrees for the triple
        // jump.
        EXPECT_NEAR(sol.spinDeg, fl.degreesPerSecond * kMoveDt, 1e-3f) << solActionName(fl.action);
    }
}

TEST_F(MovesetRig, SolAttackOnAWallSlideDoesNotDive)
{
    // A wall 16 high and 9 wide with its near face at x = 3, square across the path of a body that
    // faces +x at yaw 0.
    for (int y = 64; y < 80; ++y)
        for (int z = -4; z <= 4; ++z)
            world.setBlock(3, y, z, BlockId::Stone);
    SolMoveset sol;
    sol.reset(0.0f);
    SolInput in;
    in.move = {0.0f, 1.0f};
    for (int i = 0; i < 10; ++i)
        sol.update(player, world, in, kMoveDt, kGravity);
    in.jumpPressed = true;
    in.jumpHeld = true;
    sol.update(player, world, in, kMoveDt, kGravity);
    in.jumpPressed = false;
    bool slid = false;
    // Stops on the first tick of the slide, so that the attack press below falls while the body is
    // still on the wall.
    for (int i = 0; i < 120 && !slid; ++i) {
        sol.update(player, world, in, kMoveDt, kGravity);
        slid = sol.action == SolAction::WallSlide;
    }
    ASSERT_TRUE(slid);
    in.attackPressed = true;
    // Both the report and the state are checked: a dive must neither be announced as new nor be
    // entered silently.
    EXPECT_NE(sol.update(player, world, in, kMoveDt, kGravity).newAction, SolAction::Dive);
    EXPECT_NE(sol.action, SolAction::Dive);
}

// Long jumps: backwards from a standstill -13, compounding by 1.5 on every
// repeat up to -200; forwards at 9 gives 13.5 and at 20 the cap of 22.
TEST_F(MovesetRig, SolLongJumpSpeeds)
{
    SolMoveset sol;
    sol.reset(0.0f);
    SolInput in;
    in.move = {0.0f, -1.0f}; // holding back while facing +x
    in.crouchHeld = true;
    in.jumpHeld = true;
    // Each value is the one before times 1.5: -13, -19.5, -29.25 and so on. After -148.078 the
    // product would be about -222, so the cap of -200 takes over and the last entry shows that it
    // holds.
    const float expected[] = {-13.0f, -19.5f, -29.25f, -43.875f, -65.8125f, -98.71875f, -148.078f, -200.0f, -200.0f};
    for (float want : expected) {
        in.jumpPressed = true;
        const SolStepOut out = sol.update(player, world, in, kMoveDt, kGravity);
        ASSERT_EQ(sol.action, SolAction::LongJump);
        EXPECT_TRUE(out.bljLaunch);
        EXPECT_NEAR(sol.forwardSpeed, want, 0.01f);
        // Only the first launch is flown to its landing; the later ones are put back on the floor
        // by hand after their launch tick.
        if (want == expected[0]) {
            // A backwards long jump keeps its speed in the air and lands in a belly slide.
            const SolStepOut landing = solUntilLanded(sol, in);
            EXPECT_TRUE(landing.landSafe);
            EXPECT_EQ(sol.action, SolAction::DiveSlide);
        }
        // Back on its feet where it started, keeping the speed for the next jump.
        player.pos = {0.5f, 64.0f, 0.5f};
        player.vel = glm::vec3(0.0f);
        // As with the flips, the moveset's own ground flag must be set, or the next press would
        // count as one made in the air.
        sol.onGround = true;
        // Writing the expected value back removes what the flight did to the speed and keeps
        // rounding errors from growing along the chain.
        sol.forwardSpeed = want;
        sol.action = SolAction::Crouch;
    }
    struct Case {
        float speed, result;
    };
    // Forward launches are also held from below: 9 * 1.5 = 13.5 is kept, 20 * 1.5 = 30 is cut to
    // 22, and 2 * 1.5 = 3 is raised to 13. The function returns false for all three, as none is a
    // backwards launch.
    for (const Case c : {Case{9.0f, 13.5f}, Case{20.0f, 22.0f}, Case{2.0f, 13.0f}}) {
        sol.forwardSpeed = c.speed;
        EXPECT_FALSE(sol.applyLongJumpSpeed());
        EXPECT_FLOAT_EQ(sol.forwardSpeed, c.result);
    }
}

TEST(SolRules, WallKicksNamesAndTuning)
{
    const glm::vec3 east(1.0f, 0.0f, 0.0f);
    const glm::vec3 north(0.0f, 0.0f, 1.0f);
    const glm::vec3 none(0.0f);
    struct Case {
        glm::vec3 wall, last;
        int kicks;
        float vy;
        bool allowed;
    };
    // In order: a first kick passes; the wall just kicked is refused; a different wall passes; a
    // different wall after four kicks is refused; three kicks still leave one; rising at 2.5 is
    // too fast upwards to kick; and a zero normal means there is no wall.
    const Case cases[] = {
        {east, none, 0, -1.0f, true},  {east, east, 1, -1.0f, false}, {east, north, 1, -1.0f, true},
        {east, north, 4, -1.0f, false}, {east, none, 3, -1.0f, true}, {east, none, 0, 2.5f, false},
        {none, none, 0, -1.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SolMoveset::wallKickAllowed(c.wall, c.last, c.kicks, c.vy), c.allowed);
    // Values 0 to 26 must survive the trip to a name and back, so an action whose name the parser
    // does not know, or shares with another, fails here.
    for (int a = 0; a < 27; ++a)
        EXPECT_EQ(solActionFromName(solActionName(static_cast<SolAction>(a))), static_cast<SolAction>(a));
    // The parser is lenient about how words are joined: run together or split by a space, the name
    // is still found. Unknown text and a null pointer both come back as COUNT.
    EXPECT_EQ(solActionFromName("longjump"), SolAction::LongJump);
    EXPECT_EQ(solActionFromName("pound fall"), SolAction::PoundFall);
    EXPECT_EQ(solActionFromName("ground_pound_spin"), SolAction::COUNT);
    EXPECT_EQ(solActionFromName(nullptr), SolAction::COUNT);
    // A value past the enum still gets printable text, so callers may log it.
    EXPECT_STREQ(solActionName(static_cast<SolAction>(40)), "?");
    EXPECT_TRUE(solActionAerial(SolAction::Dive));
    EXPECT_FALSE(solActionAerial(SolAction::COUNT));
    EXPECT_TRUE(solActionOffensive(SolAction::DiveSlide));
    const SolTuning quorrin = solTuningFor(GameMode::SolQuorrin, 0.25f);
    EXPECT_FLOAT_EQ(quorrin.jump, 0.5f);
    EXPECT_FLOAT_EQ(quorrin.gravity, kSolQuorrinGravity);
    EXPECT_FLOAT_EQ(solTuningFor(GameMode::DaloQuorrin, 0.25f).speed, 1.0f);
    // Angles wrap by whole turns: 190 - 360 = -170. The lower end, -180, belongs to the range and
    // stays as it is.
    EXPECT_FLOAT_EQ(solWrap(190.0f), -170.0f);
    EXPECT_FLOAT_EQ(solWrap(-180.0f), -180.0f);
}

// A pound from any height lands as an attack of power 9 and is safe; a
// backflip landing is not.
TEST_F(MovesetRig, SolPoundAndBackflipLandings)
{
    SolMoveset sol;
    sol.reset(0.0f);
    SolInput in;
    in.jumpPressed = true;
    in.jumpHeld = true;
    sol.update(player, world, in, kMoveDt, kGravity);
    // The empty input lets go of jump and leaves time to get clear of the floor, as the pound
    // starts from a crouch press in the air.
    for (int i = 0; i < 20; ++i)
        sol.update(player, world, SolInput{}, kMoveDt, kGravity);
    SolInput crouch;
    crouch.crouchPressed = true;
    sol.update(player, world, crouch, kMoveDt, kGravity);
    EXPECT_EQ(sol.action, SolAction::PoundSpin);
    // No keys are held from here on, so the pound has to fall and land on its own once begun.
    const SolStepOut pound = solUntilLanded(sol, SolInput{});
    // Impact and attack come in the same report as the landing, so a caller that looks at the
    // landing tick alone sees the whole hit.
    EXPECT_TRUE(pound.attackFrame && pound.poundImpact);
    EXPECT_FLOAT_EQ(pound.breakPower, 9.0f);
    EXPECT_FLOAT_EQ(pound.damage, 9.0f);
    EXPECT_TRUE(pound.landSafe);
    EXPECT_EQ(sol.action, SolAction::PoundLand);

    // Half a second lets the pound's landing pass before the next move is asked for.
    for (int i = 0; i < 30; ++i)
        sol.update(player, world, SolInput{}, kMoveDt, kGravity);
    SolInput flip;
    // Crouch and jump with the stick centred give a backflip; SolLongJumpSpeeds uses the same keys
    // with the stick held back and gets a long jump.
    flip.crouchHeld = true;
    flip.jumpPressed = true;
    flip.jumpHeld = true;
    sol.update(player, world, flip, kMoveDt, kGravity);
    EXPECT_EQ(sol.action, SolAction::Backflip);
    flip.crouchHeld = false;
    const SolStepOut landing = solUntilLanded(sol, flip);
    EXPECT_FALSE(landing.landSafe);
    // The flip ends on the floor it left, so a fall above zero shows that the distance is not just
    // the height between start and landing.
    EXPECT_GT(landing.fallDistance, 0.0f);
}

// Sliding down a wall: a kick off it turns the body away; the same wall twice
// in a row is refused, and a fifth kick in one air time is refused.
TEST_F(MovesetRig, SolWallKicks)
{
    for (int y = 64; y < 80; ++y)
        for (int z = -4; z <= 4; ++z)
            world.setBlock(3, y, z, BlockId::Stone);
    SolMoveset sol;
    sol.reset(0.0f);
    SolInput in;
    in.move = {0.0f, 1.0f};
    for (int i = 0; i < 10; ++i)
        sol.update(player, world, in, kMoveDt, kGravity);
    in.jumpPressed = true;
    in.jumpHeld = true;
    sol.update(player, world, in, kMoveDt, kGravity);
    in.jumpPressed = false;
    bool slid = false;
    for (int i = 0; i < 120 && !slid; ++i) {
        sol.update(player, world, in, kMoveDt, kGravity);
        slid = sol.action == SolAction::WallSlide;
    }
    ASSERT_TRUE(slid);
    // The normal points out of the wall towards the body: the wall lies at +x, so the normal is
    // -x.
    EXPECT_NEAR(sol.wallNormal.x, -1.0f, 1e-5f);
    in.jumpPressed = true;
    // The stick still pushes into the wall during the kick, so the turn away must come from the
    // kick and not from steering.
    sol.update(player, world, in, kMoveDt, kGravity);
    EXPECT_EQ(sol.action, SolAction::WallKick);
    // A half turn may read as 180 or -180, so the angle is wrapped and its size compared.
    EXPECT_GT(std::fabs(solWrap(sol.facingYaw)), 170.0f); // away from the wall
    EXPECT_EQ(sol.wallKicks, 1);
    // Right after the kick the wall touched and the wall last kicked are the same, which is enough
    // for a refusal after a single kick. The next line asks with a different wall, so that only
    // the count of four can refuse.
    EXPECT_FALSE(SolMoveset::wallKickAllowed(sol.wallNormal, sol.lastKickNormal, sol.wallKicks, -1.0f));
    EXPECT_FALSE(SolMoveset::wallKickAllowed({0.0f, 0.0f, 1.0f}, sol.lastKickNormal, 4, -1.0f));
}

TEST(UltraRules, RanksStyleAndParry)
{
    EXPECT_EQ(ultraRankFromStyle(0.0f), UltraRank::None);
    // The lower bound of a rank belongs to it: exactly 20 is already D and exactly 620 is Ultra,
    // while 619.99 is still SSS.
    EXPECT_EQ(ultraRankFromStyle(20.0f), UltraRank::D);
    EXPECT_EQ(ultraRankFromStyle(619.99f), UltraRank::SSS);
    EXPECT_EQ(ultraRankFromStyle(620.0f), UltraRank::Ultra);
    EXPECT_STREQ(ultraRankName(UltraRank::Ultra), "UNSTOPPABLE");
    EXPECT_STREQ(ultraRankName(UltraRank::None), "");
    EXPECT_EQ(ultraRankFromName("sss"), UltraRank::SSS);
    EXPECT_EQ(ultraRankFromName("unstoppable"), UltraRank::Ultra);
    EXPECT_EQ(ultraRankFromName("x"), UltraRank::None);
    EXPECT_EQ(ultraActionFromName("wall_jump"), UltraAction::WallJump);
    EXPECT_EQ(ultraActionFromName(""), UltraAction::COUNT);
    // An event value outside the table earns nothing.
    EXPECT_EQ(ultraStylePoints(static_cast<UltraStyleEvent>(12)), 0);
    // The second argument decides whether decay has begun: at 0.2 the 100 stays whole, at 1.41 it
    // loses 22. A score of 5 shows the floor, ending at 0 and not below.
    EXPECT_FLOAT_EQ(ultraStyleAfterDecay(100.0f, 0.2f, 1.0f), 100.0f);
    EXPECT_FLOAT_EQ(ultraStyleAfterDecay(100.0f, 1.41f, 1.0f), 78.0f);
    EXPECT_FLOAT_EQ(ultraStyleAfterDecay(5.0f, 10.0f, 1.0f), 0.0f);

    const glm::vec3 eye(0.0f, 65.6f, 0.0f);
    const glm::vec3 look(1.0f, 0.0f, 0.0f);
    // The last two arguments are the target's position and velocity. Two blocks ahead and closing
    // at 10 can be parried; the same target flying away cannot, nor can a closing one 8 blocks
    // off.
    EXPECT_TRUE(UltraMoveset::parryCone(eye, look, eye + 2.0f * look, -10.0f * look));
    EXPECT_FALSE(UltraMoveset::parryCone(eye, look, eye + 2.0f * look, 10.0f * look));
    EXPECT_FALSE(UltraMoveset::parryCone(eye, look, eye + 8.0f * look, -10.0f * look));
    // A target that hardly moves counts even though it drifts away at 0.1, so direction matters
    // only at real speed. Being behind the eye rules it out even at rest.
    EXPECT_TRUE(UltraMoveset::parryCone(eye, look, eye + 2.0f * look, glm::vec3(0.1f, 0.0f, 0.0f)));
    EXPECT_FALSE(UltraMoveset::parryCone(eye, look, eye - 2.0f * look, glm::vec3(0.0f)));
}

// The first punch after a reset scores 7.5; a different move after it 1.15
// times its points.
TEST_F(MovesetRig, UltraPunchStyleAndDashCharges)
{
    UltraMoveset u;
    UltraInput in;
    in.punchPressed = true;
    // The parry window opens on the tick of the press, while the hit itself is waited for in the
    // loop below.
    UltraStepOut out = u.update(player, world, in, kMoveDt, kGravity);
    EXPECT_TRUE(out.parryWindow);
    in.punchPressed = false;
    bool hit = false;
    for (int i = 0; i < 10 && !hit; ++i) {
        out = u.update(player, world, in, kMoveDt, kGravity);
        hit = out.attackFrame;
    }
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(out.breakPower, UltraMoveset::kPunchPower);
    EXPECT_FLOAT_EQ(out.damage, UltraMoveset::kPunchDamage);
    EXPECT_NEAR(u.style, 7.5f, 1e-4f);
    // A third of a second lets the punch end. The score must not decay in that time, because the
    // dash below is added to a full 7.5.
    for (int i = 0; i < 20; ++i)
        u.update(player, world, UltraInput{}, kMoveDt, kGravity);

    UltraInput dash;
    // dashPressed is never cleared, so each update with this input is a fresh press.
    dash.dashPressed = true;
    dash.move = {0.0f, 1.0f};
    out = u.update(player, world, dash, kMoveDt, kGravity);
    EXPECT_TRUE(out.dashStarted);
    // The dash is worth 12 and follows a different move: 12 * 1.15 = 13.8, which makes 21.3 with
    // the punch.
    EXPECT_NEAR(u.style, 7.5f + 12.0f * 1.15f, 1e-3f);
    EXPECT_GE(player.invulnTime, 0.2f);
    // Dashes may follow each other on successive ticks; three of them use up the charges and the
    // fourth press is refused.
    u.update(player, world, dash, kMoveDt, kGravity);
    u.update(player, world, dash, kMoveDt, kGravity);
    EXPECT_EQ(u.dashCharges, 0);
    out = u.update(player, world, dash, kMoveDt, kGravity);
    EXPECT_FALSE(out.dashStarted);
    int ticks = 0;
    // The limit of 200 ticks, 3.3 s, keeps a charge that never returns from hanging the test.
    while (u.dashCharges == 0 && ticks < 200) {
        u.update(player, world, UltraInput{}, kMoveDt, kGravity);
        ++ticks;
    }
    // A charge takes 0.95 s to return, and its clock has run since the first dash. Three ticks
    // went by before counting began, which leaves 0.95 - 0.05 = 0.9 s or 54 ticks, give or take
    // two.
    EXPECT_NEAR(ticks * kMoveDt, 0.95f - 3 * kMoveDt, 2.0f * kMoveDt);
}

// A slam from high up with jump pressed on the way down stores the capped
// height, and the next jump starts faster by it.
TEST_F(MovesetRig, UltraSlamStoresHeightForTheNextJump)
{
    UltraMoveset u;
    // 30 blocks above the floor, a drop long enough to reach the storage cap.
    player.pos.y = 94.0f;
    player.onGround = false;
    u.onGround = false;
    UltraInput slam;
    slam.crouchPressed = true;
    u.update(player, world, slam, kMoveDt, kGravity);
    EXPECT_EQ(u.action, UltraAction::Slam);
    UltraInput jump;
    jump.jumpPressed = true;
    // The press during the fall does not jump; it marks the slam so that its landing stores
    // height.
    u.update(player, world, jump, kMoveDt, kGravity);
    UltraStepOut landing;
    for (int i = 0; i < 200 && !landing.landed; ++i)
        landing = u.update(player, world, UltraInput{}, kMoveDt, kGravity);
    ASSERT_TRUE(landing.landed);
    EXPECT_TRUE(landing.slamImpact && landing.attackFrame && landing.landSafe);
    EXPECT_FLOAT_EQ(landing.breakPower, UltraMoveset::kSlamPower);
    EXPECT_FLOAT_EQ(u.slamStorage, UltraMoveset::kSlamStorageMax);
    // A quarter of a second on the ground must not lose the stored height.
    for (int i = 0; i < 15; ++i)
        u.update(player, world, UltraInput{}, kMoveDt, kGravity);
    // jumpPressed is still set from the press during the slam, so this update is a full press and
    // hold.
    jump.jumpHeld = true;
    u.update(player, world, jump, kMoveDt, kGravity);
    EXPECT_NEAR(player.vel.y + kGravity * kMoveDt, UltraMoveset::kJump + UltraMoveset::kSlamStorageMax, 0.01f);
    // The jump spends the storage, so the one after it starts at the plain speed again.
    EXPECT_FLOAT_EQ(u.slamStorage, 0.0f);
}

// Full stick on the ground runs at 9.2; crouching while running slides
// faster, on the short hull.
TEST_F(MovesetRig, UltraRunsAndSlides)
{
    UltraMoveset u;
    UltraInput in;
    in.move = {0.0f, 1.0f};
    for (int i = 0; i < 60; ++i)
        u.update(player, world, in, kMoveDt, kGravity);
    EXPECT_EQ(u.action, UltraAction::Run);
    EXPECT_NEAR(glm::length(glm::vec2(player.vel.x, player.vel.z)), UltraMoveset::kRunSpeed, 0.01f);
    in.crouchHeld = true;
    // One tick is enough to go from running at 9.2 to sliding at over 12, and that same tick earns
    // style.
    const UltraStepOut out = u.update(player, world, in, kMoveDt, kGravity);
    EXPECT_EQ(u.action, UltraAction::Slide);
    EXPECT_TRUE(out.styleAwarded);
    EXPECT_GT(glm::length(glm::vec2(player.vel.x, player.vel.z)), 12.0f);
    // The hull shrinks with the slide, and player.sneaking is set along with it.
    EXPECT_LT(player.size.y, 1.2f);
    EXPECT_TRUE(player.sneaking);
}

TEST(TerraRules, AccelerationFrictionAndClipping)
{
    glm::vec3 v(0.0f);
    // Three seconds of pushing must bring the speed to at least 95% of the wished 6.25, which is
    // 5.9375, without passing it by more than rounding.
    for (int i = 0; i < 180; ++i)
        v = TerraMoveset::accelerate(v, {1.0f, 0.0f, 0.0f}, 6.25f, 10.0f, 1.0f / 60.0f);
    EXPECT_GT(v.x, 5.9375f);
    EXPECT_LE(v.x, 6.26f);
    EXPECT_EQ(v.z, 0.0f);
    // The air limit applies to the speed along the wished direction, not to the total. Moving at
    // 12 along x there is none along z, so the push is added and the total grows beyond 12. In the
    // next check the body already does 12 along the wish, over 6.25, so nothing is added.
    const glm::vec3 side = TerraMoveset::airAccelerate({12.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 6.25f, 100.0f, kMoveDt);
    EXPECT_GT(side.z, 0.2f);
    EXPECT_GT(glm::length(side), 12.0f);
    EXPECT_EQ(TerraMoveset::airAccelerate({12.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 6.25f, 100.0f, kMoveDt),
              glm::vec3(12.0f, 0.0f, 0.0f));
    const glm::vec3 slowed = TerraMoveset::applyFriction({8.0f, 0.0f, 0.0f}, 4.0f, 2.5f, kMoveDt);
    EXPECT_GT(slowed.x, 7.0f);
    EXPECT_LT(slowed.x, 8.0f);
    // Over a whole second friction would take far more than the 0.01 there is; the result must
    // stop at exactly zero and not turn round.
    EXPECT_EQ(TerraMoveset::applyFriction({0.01f, 0.0f, 0.0f}, 4.0f, 2.5f, 1.0f), glm::vec3(0.0f));
    // Against a flat floor only the part going into it, -4, is removed; the speed along the floor
    // is untouched.
    EXPECT_EQ(TerraMoveset::clipVelocity({3.0f, -4.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, 1.0f), glm::vec3(3.0f, 0.0f, 1.0f));
    // A 45 degree slope rising towards +z. The velocity (0, -2, 10) goes into it at about 8.49
    // along the normal; taking that out leaves (0, 4, 4), about 5.7 long, so the run is turned up
    // the slope and not stopped.
    const glm::vec3 n = glm::normalize(glm::vec3(0.0f, 0.7071f, -0.7071f));
    const glm::vec3 along = TerraMoveset::clipVelocity({0.0f, -2.0f, 10.0f}, n, 1.0f);
    EXPECT_GT(glm::length(along), 5.0f);
    EXPECT_GT(glm::dot(along, n), -0.05f);
}

TEST_F(MovesetRig, TerraWalksHopsAndDucks)
{
    TerraMoveset t;
    TerraInput in;
    in.move = {0.0f, 1.0f};
    for (int i = 0; i < 110; ++i)
        t.update(player, world, in, kMoveDt, kGravity);
    EXPECT_GT(player.terraSpeed, 5.3125f);
    EXPECT_LE(player.terraSpeed, 8.2f);
    EXPECT_GT(player.pos.x - 0.5f, 2.5f);

    const float before = t.speed;
    in.jumpHeld = true;
    in.jumpPressed = true;
    TerraStepOut out = t.update(player, world, in, kMoveDt, kGravity);
    EXPECT_TRUE(out.jumped);
    // The slack of 0.4 is less than one tick of gravity, 0.5, so the launch tick may not take off
    // the full amount.
    EXPECT_GT(player.vel.y, TerraMoveset::kJump - 0.4f);
    EXPECT_FALSE(t.onGround);
    in.jumpPressed = false;
    bool landedHop = false;
    // jumpPressed is off but jumpHeld stays on, so a second jumped report can only come from the
    // held key.
    for (int i = 0; i < 120 && !landedHop; ++i) {
        out = t.update(player, world, in, kMoveDt, kGravity);
        landedHop = out.jumped;
    }
    EXPECT_TRUE(landedHop); // the held key hops again on the landing tick
    EXPECT_GT(t.speed, 0.55f * before);

    TerraMoveset duck;
    player.pos = {0.5f, 64.0f, 0.5f};
    player.vel = glm::vec3(0.0f);
    TerraInput crouch;
    crouch.duckHeld = true;
    for (int i = 0; i < 5; ++i)
        duck.update(player, world, crouch, kMoveDt, kGravity);
    EXPECT_LT(player.size.y, 1.2f);
    EXPECT_TRUE(player.sneaking);
    // The block fills y 65 to 66 and leaves one block above the floor. The standing body, over 1.7
    // tall, does not fit, so letting go of duck must keep the short hull until the block is gone.
    world.setBlock(0, 65, 0, BlockId::Stone); // a low ceiling
    duck.update(player, world, TerraInput{}, kMoveDt, kGravity);
    EXPECT_LT(player.size.y, 1.2f);
    world.setBlock(0, 65, 0, BlockId::Air);
    duck.update(player, world, TerraInput{}, kMoveDt, kGravity);
    EXPECT_GT(player.size.y, 1.7f);
}

TEST_F(MovesetRig, TerraRampsAndWater)
{
    // stair and state place one stair block, vel is the body's velocity for the query, and up is
    // the expected height of the ramp's normal.
    struct Case {
        glm::ivec3 stair;
        uint8_t state;
        glm::vec3 vel;
        float up;
    };
    // The stair is tried at the feet, in the cell below, and in the cell ahead with the body
    // moving at 4 towards it. 0.7071 is the cosine of 45 degrees; state 4 turns the slope to face
    // down, hence the minus.
    const Case cases[] = {
        {{0, 65, 0}, 0, {0.0f, 0.0f, 0.0f}, 0.7071f},
        {{0, 64, 0}, 1, {0.0f, 0.0f, 0.0f}, 0.7071f},
        {{1, 65, 0}, 2, {4.0f, 0.0f, 0.0f}, 0.7071f},
        {{0, 65, 0}, 4, {0.0f, 0.0f, 0.0f}, -0.7071f},
    };
    for (const Case& c : cases) {
        world.setBlockWithState(c.stair.x, c.stair.y, c.stair.z, BlockId::StoneStairs, c.state);
        glm::vec3 n;
        EXPECT_TRUE(TerraMoveset::rampNormal(world, {0.5f, 65.1f, 0.5f}, player.size, c.vel, n));
        EXPECT_NEAR(n.y, c.up, 1e-3f);
        // Clearing the stair keeps each case to its own block and leaves the air that the check
        // after the loop needs.
        world.setBlock(c.stair.x, c.stair.y, c.stair.z, BlockId::Air);
    }
    glm::vec3 n;
    EXPECT_FALSE(TerraMoveset::rampNormal(world, {0.5f, 65.1f, 0.5f}, player.size, {}, n));

    for (int y = 64; y < 72; ++y)
        for (int z = -2; z <= 2; ++z)
            for (int x = -2; x <= 2; ++x)
                world.setBlock(x, y, z, BlockId::Water);
    TerraMoveset t;
    // 4 blocks above the floor in water 8 deep, so the body starts fully under the surface.
    player.pos = {0.5f, 68.0f, 0.5f};
    TerraInput swim;
    swim.jumpHeld = true;
    t.update(player, world, swim, kMoveDt, kGravity);
    EXPECT_GE(player.vel.y, 3.6f);
    for (int i = 0; i < 120; ++i)
        t.update(player, world, TerraInput{}, kMoveDt, kGravity);
    EXPECT_GE(player.vel.y, -6.0f);
}

// A run onto a ramp faster than walking surfs it: the body is off the ground on
// the slope while it surfs, from either side.
TEST_F(MovesetRig, TerraSurfsARampFasterThanWalking)
{
    // Seven columns of stairs, x 2 to 8, all with the same state; the two passes below meet them
    // from opposite ends.
    for (int x = 2; x <= 8; ++x)
        for (int z = -2; z <= 2; ++z)
            world.setBlockWithState(x, 64, z, BlockId::StoneStairs, 0);
    for (float speed : {12.0f, -12.0f}) {
        SCOPED_TRACE(speed);
        // A new moveset for each direction keeps the first run's state out of the second.
        TerraMoveset t;
        player.pos = {speed > 0.0f ? 0.5f : 10.5f, 64.0f, 0.5f};
        player.vel = {speed, 0.0f, 0.0f};
        player.onGround = true;
        int surfed = 0;
        // 40 ticks at 12 would cover 8 blocks, enough to get onto the stairs from either start.
        for (int i = 0; i < 40; ++i) {
            const TerraStepOut out = t.update(player, world, TerraInput{}, kMoveDt, kGravity);
            if (out.surfing) {
                ++surfed;
                EXPECT_FALSE(player.onGround);
            }
        }
        EXPECT_GE(surfed, 1);
    }
}

// Each moveset mode starts its moveset afresh on every stay: the Terra step
// resets on entry, and leaving any mode clears its set-up flag.
TEST_F(MovesetRig, SwitchingModesStartsMovesetsAfresh)
{
    PlayerController c(player);
    c.world = &world;
    Input input;
    player.mode = GameMode::Terra;
    // Stale values planted before the first Terra step; the reset on entry has to wipe them.
    c.terra.speed = 42.0f;
    c.terra.ducked = true;
    c.update(input, kMoveDt, false, 0.0, 0.12f);
    EXPECT_TRUE(c.terraEntered);
    // Not compared with zero, because the same update that resets the moveset also runs its first
    // step.
    EXPECT_LT(c.terra.speed, 1.0f);
    EXPECT_FALSE(c.terra.ducked);
    c.terra.peakY = 500.0f;
    // The other two flags are raised by hand as if those modes had been entered, so one update in
    // Survival must clear all three.
    c.sol.entered = true;
    c.ultraEntered = true;
    player.mode = GameMode::Survival;
    c.update(input, kMoveDt, false, 0.0, 0.12f);
    EXPECT_FALSE(c.terraEntered);
    EXPECT_FALSE(c.sol.entered);
    EXPECT_FALSE(c.ultraEntered);
    player.mode = GameMode::Terra;
    c.update(input, kMoveDt, false, 0.0, 0.12f);
    // 500 was planted during the first stay. Had the second entry not reset the moveset, the old
    // peak would still be there.
    EXPECT_NE(c.terra.peakY, 500.0f);

    SolMoveset sol;
    sol.forwardSpeed = 9.0f;
    sol.action = SolAction::Dive;
    sol.wallKicks = 3;
    sol.entered = true;
    // reset takes the new facing from its argument and clears action, speed and kicks, but leaves
    // entered alone: that flag tells the controller whether the mode has been set up.
    sol.reset(30.0f);
    EXPECT_EQ(sol.action, SolAction::Idle);
    EXPECT_EQ(sol.forwardSpeed, 0.0f);
    EXPECT_EQ(sol.wallKicks, 0);
    EXPECT_EQ(sol.facingYaw, 30.0f);
    EXPECT_TRUE(sol.entered);
    UltraMoveset ultra;
    ultra.style = 300.0f;
    ultra.dashCharges = 0;
    ultra.reset();
    EXPECT_EQ(ultra.style, 0.0f);
    EXPECT_EQ(ultra.dashCharges, UltraMoveset::kDashCharges);
}

// The avatar's poses: the rest pose, flips following their spin, the pound
// landing easing out, and finite values for every action.
TEST(SolPoses, PosesFollowTheirClocks)
{
    const SolPose idle = SolMoveset::poseFor(SolAction::Idle, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(idle.bodyPitchDeg, 0.0f);
    EXPECT_EQ(idle.armRPitchDeg, -4.0f);
    EXPECT_EQ(idle.armLSplayDeg, 7.0f);

    // The spin counts upwards for a backflip too, and the pose turns it into a backward pitch. The
    // side flip shows its spin as roll, the pound as yaw and the triple jump as forward pitch.
    EXPECT_LT(SolMoveset::poseFor(SolAction::Backflip, 0.3f, 0.0f, 0.0f, 120.0f).bodyPitchDeg, -100.0f);
    EXPECT_EQ(SolMoveset::poseFor(SolAction::SideFlip, 0.3f, 0.0f, 0.0f, 120.0f).bodyRollDeg, 120.0f);
    EXPECT_EQ(SolMoveset::poseFor(SolAction::PoundSpin, 0.1f, 0.0f, 0.0f, 200.0f).bodyYawDeg, 200.0f);
    EXPECT_EQ(SolMoveset::poseFor(SolAction::TripleJump, 0.1f, 0.0f, 0.0f, 90.0f).bodyPitchDeg, 90.0f);

    const SolPose land0 = SolMoveset::poseFor(SolAction::PoundLand, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(land0.legRPitchDeg, 74.0f);
    EXPECT_EQ(land0.bodyLiftY, -0.5f);
    // A clock before zero must not push the pose beyond its start.
    EXPECT_EQ(SolMoveset::poseFor(SolAction::PoundLand, -1.0f, 0.0f, 0.0f, 0.0f).legLSplayDeg, 46.0f);
    // The easing is over at 0.28 s, and a later time holds the rest pose without overshooting.
    for (float t : {0.28f, 1.0f}) {
        const SolPose p = SolMoveset::poseFor(SolAction::PoundLand, t, 0.0f, 0.0f, 0.0f);
        EXPECT_NEAR(p.bodyPitchDeg, 0.0f, 1e-5f);
        EXPECT_NEAR(p.legRPitchDeg, 0.0f, 1e-5f);
    }

    // A punch reaches full extension at 30% of its 0.26 s and eases back.
    EXPECT_NEAR(SolMoveset::poseFor(SolAction::Punch1, 0.078f, 0.0f, 0.0f, 0.0f).armRPitchDeg, 92.0f, 1e-3f);
    EXPECT_NEAR(SolMoveset::poseFor(SolAction::Punch2, 0.078f, 0.0f, 0.0f, 0.0f).armLPitchDeg, 92.0f, 1e-3f);
    // At the end of the punch 8% of the reach is left, 92 * 0.08 = 7.36 degrees, so the arm does
    // not come all the way back within the move.
    EXPECT_NEAR(SolMoveset::poseFor(SolAction::Punch1, 0.26f, 0.0f, 0.0f, 0.0f).armRPitchDeg, 92.0f * 0.08f, 1e-3f);

    // Running swings the limbs harder than walking, legs opposite to arms.
    const SolPose walk = SolMoveset::poseFor(SolAction::Walk, 0.0f, 4.6f, 1.5707964f, 0.0f);
    // The fourth argument is the stride phase. At a quarter turn, 1.5707964, the sine is 1, so the
    // limbs show their full swing: 34 degrees walking and 72 running.
    const SolPose run = SolMoveset::poseFor(SolAction::Run, 0.0f, 9.0f, 1.5707964f, 0.0f);
    EXPECT_NEAR(walk.legRPitchDeg, 34.0f, 1e-3f);
    EXPECT_NEAR(walk.armRPitchDeg, -34.0f, 1e-3f);
    EXPECT_NEAR(run.legRPitchDeg, 72.0f, 1e-3f);
    EXPECT_GT(run.bodyLiftY, 0.05f);

    // Runs past the end of the enum on purpose: COUNT and the values after it must give a pose of
    // plain zeros, not one left unset.
    for (int a = 0; a <= 40; ++a) {
        for (float t : {0.0f, 0.13f, 5.0f}) {
            const SolPose p = SolMoveset::poseFor(static_cast<SolAction>(a), t, 12.0f, 2.0f, 270.0f);
            // A field added to SolPose has to be listed here as well, or its values go unchecked.
            const float fields[] = {p.bodyPitchDeg, p.bodyRollDeg,  p.bodyYawDeg,   p.bodyLiftY,   p.headPitchDeg,
                                    p.headYawDeg,   p.armRPitchDeg, p.armLPitchDeg, p.armRSplayDeg, p.armLSplayDeg,
                                    p.legRPitchDeg, p.legLPitchDeg, p.legRSplayDeg, p.legLSplayDeg};
            for (float f : fields) {
                EXPECT_TRUE(std::isfinite(f)) << a;
                if (a >= static_cast<int>(SolAction::COUNT)) {
                    EXPECT_EQ(f, 0.0f) << a;
                }
            }
        }
    }
}

} // namespace
} // namespace tevak2
