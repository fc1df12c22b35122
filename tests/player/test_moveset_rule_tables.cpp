// The small rules of the two platforming movesets walked over every row, both sides of each threshold
// and one past each table: ranks, style points and decay, the parry cone, the body readouts, the
// whiplash pull, names, the angle wrap, tuning, wall kicks, the follow camera, the long-jump speed and
// every pose; the ragdoll's measures of a body pulled apart, and the soft shapes moved whole.

#include "collision/Physics.h"
#include "entity/Player.h"
#include "player/PlayerRagdoll.h"
#include "player/SolMoveset.h"
#include "player/UltraMoveset.h"
#include "softbody/SoftbodyLattice.h"
#include "world/Chunk.h"
#include "world/World.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace tevak2 {
namespace {

std::string f3(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, " %.3f", static_cast<double>(v));
    return buf;
}

TEST(MovesetRuleTables, UltraRanksStyleAndDecayAsRecorded)
{
    std::string text = "rank by style:";
    for (const float s : {-1.0f, 0.0f, 19.99f, 20.0f, 49.99f, 50.0f, 89.99f, 90.0f, 149.99f, 150.0f, 229.99f,
                          230.0f, 329.99f, 330.0f, 459.99f, 460.0f, 619.99f, 620.0f, 5000.0f})
        text += " " + std::to_string(static_cast<int>(ultraRankFromStyle(s)));
    text += "\nrank names:";
    for (int r = 0; r <= 9; ++r)
        text += std::string(" '") + ultraRankName(static_cast<UltraRank>(r)) + "'";
    text += "\nrank words:";
    for (const char* w : {"d", "C", "b", "a", "S", "ss", "SSS", "ssss", "ultra", "Unstoppable", "u", "", "e", "x"})
        text += std::string(" ") + w + "=" + std::to_string(static_cast<int>(ultraRankFromName(w)));
    text += " null=" + std::to_string(static_cast<int>(ultraRankFromName(nullptr)));
    text += "\nstyle points:";
    for (int e = 0; e <= 10; ++e)
        text += " " + std::to_string(ultraStylePoints(static_cast<UltraStyleEvent>(e)));
    text += "\nactions:";
    for (int a = 0; a <= 13; ++a) {
        const char* name = ultraActionName(static_cast<UltraAction>(a));
        text += std::string(" ") + name + "=" + std::to_string(static_cast<int>(ultraActionFromName(name)));
    }
    text += " null=" + std::to_string(static_cast<int>(ultraActionFromName(nullptr)));
    text += " long_jump=" + std::to_string(static_cast<int>(ultraActionFromName("long_jump")));
    text += "\n";

    // Decay: the style, the idle time around the delay and the step.
    for (const float style : {-3.0f, 0.0f, 5.0f, 100.0f}) {
        text += "decay" + f3(style) + ":";
        for (const float idle : {1.39f, 1.4f, 5.0f})
            for (const float dt : {-1.0f, 0.0f, 0.5f, 1.0f})
                text += f3(ultraStyleAfterDecay(style, idle, dt));
        text += "\n";
    }

    // Kills, parries and a set style, each repeated: a repeat of the last event earns half.
    UltraMoveset m;
    auto line = [&](const char* what) {
        text += std::string(what) + " style" + f3(m.style) + " rank " + std::to_string(static_cast<int>(m.rank())) +
                " last " + std::to_string(static_cast<int>(m.lastStyleEvent)) + " action " +
                ultraActionName(m.action) + f3(m.actionTime) + (m.attackEmitted ? " hit" : "") + "\n";
    };
    m.styleIdle = 3.0f;
    m.awardKill(false);
    line("kill");
    m.awardKill(false);
    line("kill again");
    m.awardKill(true);
    line("boss");
    m.awardKill(true);
    line("boss again");
    m.actionTime = 0.3f;
    m.confirmParry();
    line("parry");
    m.actionTime = 0.1f;
    m.confirmParry();
    line("parry again");
    m.awardKill(false);
    line("kill after parry");
    m.debugSetStyle(-5.0f);
    line("set -5");
    m.debugSetStyle(333.0f);
    line("set 333");
    text += "idle after awards" + f3(m.styleIdle) + "\n";

    Player p;
    m.dashCharges = 2;
    m.slamStorage = 4.5f;
    m.syncPlayer(p);
    text += "hud" + f3(p.ultraHud.style) + " " + std::to_string(p.ultraHud.dashCharges) + f3(p.ultraHud.slamStorage) + "\n";
    testsupport::expectMatchesRecord("moveset_ultra_style", text);
}

TEST(MovesetRuleTables, UltraBodyReadoutsAndParryConeAsRecorded)
{
    std::string text;
    for (int a = 0; a < 13; ++a) {
        UltraMoveset m;
        m.action = static_cast<UltraAction>(a);
        text += std::string(ultraActionName(m.action)) + " swing:";
        for (const float t : {-0.1f, 0.0f, 0.0352f, 0.0704f, 0.1f, 0.15f, 0.22f, 0.4f}) {
            m.actionTime = t;
            text += f3(m.punchSwing());
        }
        m.crouched = false;
        text += " lean" + f3(m.slideLean());
        m.crouched = true;
        text += f3(m.slideLean()) + " roll";
        for (const float dash : {0.0f, 0.09f, 0.18f, 0.3f}) {
            m.dashTimer = dash;
            text += f3(m.cameraRollDeg()) + "/" + f3(m.dashKick()).substr(1);
        }
        text += "\n";
    }

    // The cone: a projectile placed around the eye at each distance and angle, coming, going, slow or still.
    const glm::vec3 eye(0.0f, 65.6f, 0.0f);
    struct Look {
        const char* name;
        glm::vec3 dir;
    };
    const Look looks[] = {{"east", {1.0f, 0.0f, 0.0f}}, {"east far", {4.0f, 0.0f, 0.0f}}, {"none", {0.0f, 0.0f, 0.0f}}};
    for (const Look& l : looks) {
        text += std::string("look ") + l.name + "\n";
        for (const float dist : {0.00005f, 1.0f, 4.59f, 4.61f}) {
            for (const float deg : {0.0f, 60.0f, 63.0f, 64.0f, -64.0f, 90.0f, 180.0f}) {
                // Around -z as well as +x, so the fallback view (-z) is met too.
                const float r = deg * 0.017453292f;
                const glm::vec3 offX = dist * glm::vec3(std::cos(r), std::sin(r), 0.0f);
                const glm::vec3 offZ = dist * glm::vec3(std::sin(r), 0.0f, -std::cos(r));
                text += "  d" + f3(dist).substr(1) + " a" + std::to_string(static_cast<int>(deg)) + ":";
                for (const glm::vec3& off : {offX, offZ}) {
                    const glm::vec3 toward = -glm::normalize(off);
                    for (const glm::vec3 vel : {toward * 10.0f, -toward * 10.0f, toward * 0.39f, toward * 0.41f,
                                                glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0.0f)})
                        text += UltraMoveset::parryCone(eye, l.dir, eye + off, vel) ? "Y" : ".";
                    text += " ";
                }
                text += "\n";
            }
        }
    }
    // Through the cone's edge: the projectile's heading along the view at 0.15 of its speed.
    text += "heading:";
    for (const float along : {0.1f, 0.149f, 0.151f, 0.2f}) {
        const glm::vec3 vel = glm::vec3(along, std::sqrt(1.0f - along * along), 0.0f) * 5.0f;
        text += UltraMoveset::parryCone(eye, {1.0f, 0.0f, 0.0f}, eye + glm::vec3(2.0f, 0.0f, 0.0f), vel) ? " Y" : " .";
    }
    text += "\n";
    testsupport::expectMatchesRecord("moveset_ultra_readouts", text);
}

// The whiplash pulls the body along the line from its eye to the hook, whichever side the hook is on.
TEST(MovesetRuleTables, TheWhiplashPullsTheBodyTowardItsHook)
{
    World world;
    struct Hook {
        const char* name;
        glm::vec3 fromEye;
    };
    const Hook hooks[] = {{"east", {6.0f, 0.0f, 0.0f}}, {"west", {-6.0f, 0.0f, 0.0f}}, {"north", {0.0f, 0.0f, -6.0f}},
                          {"south up", {0.0f, 3.0f, 4.0f}}, {"below", {0.0f, -6.0f, 0.0f}}};
    for (const Hook& h : hooks) {
        SCOPED_TRACE(h.name);
        Player p;
        p.mode = GameMode::Ultra;
        p.pos = {100.5f, 120.0f, -40.5f};
        p.vel = glm::vec3(0.0f);
        p.onGround = false;
        p.refreshBodyShape();
        UltraMoveset m;
        m.onGround = false;
        UltraInput in;
        in.whiplashPressed = true;
        in.whiplashPoint = p.pos + glm::vec3(0.0f, p.eyeHeight, 0.0f) + h.fromEye;
        const UltraStepOut out = m.update(p, world, in, 1.0f / 60.0f, 0.0f);
        EXPECT_TRUE(out.whiplashFired);
        const glm::vec3 pull = glm::normalize(h.fromEye);
        EXPECT_GT(glm::dot(glm::normalize(p.vel), pull), 0.99f) << p.vel.x << " " << p.vel.y << " " << p.vel.z;
        EXPECT_NEAR(glm::length(p.vel), 22.0f, 1.5f);
    }
}

// The stance rule: a crouch, a slide or a slam takes the short hull (half the full 1.8, or of 0.8
// while crawling); any other move takes the full hull unless it would meet a block, when the short
// hull is kept and the body counts as crouched from then on. The width stays 0.6 throughout.
TEST(MovesetRuleTables, EachUltraMoveTakesItsHullInTheOpenAndUnderALowCeiling)
{
    World world;
    auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
    chunk->setState(Chunk::State::Generated);
    chunk->setBlock(8, 65, 8, BlockId::Stone);
    world.insertChunk(chunk);
    const Physics::MoveContext moves(world);
    struct Place {
        const char* what;
        float z;
        bool ceiling; // a block at y 65 over the feet at y 64
    };
    const Place places[] = {{"open", 3.5f, false}, {"low ceiling", 8.5f, true}};
    for (const Place& at : places) {
        for (int a = 0; a < static_cast<int>(UltraAction::COUNT); ++a) {
            const UltraAction action = static_cast<UltraAction>(a);
            const bool forced = action == UltraAction::Slide || action == UltraAction::Slam;
            for (const bool crouched : {false, true}) {
                for (const bool crawling : {false, true}) {
                    SCOPED_TRACE(testing::Message() << at.what << " " << ultraActionName(action)
                                                    << (crouched ? " crouched" : "") << (crawling ? " crawling" : ""));
                    Player p;
                    p.mode = GameMode::Ultra;
                    p.pos = {8.5f, 64.0f, at.z};
                    p.crawling = crawling;
                    UltraMoveset m;
                    m.action = action;
                    m.crouched = crouched;
                    m.applyStance(p, moves);
                    const float full = crawling ? 0.8f : 1.8f;
                    // Under the ceiling the full 1.8 meets the block and only the short 0.9 fits; a
                    // crawling body's full 0.8 fits as it is.
                    const bool blocked = at.ceiling && !crawling;
                    const bool shortHull = crouched || forced || blocked;
                    EXPECT_FLOAT_EQ(p.size.y, shortHull ? full * 0.5f : full);
                    EXPECT_FLOAT_EQ(p.size.x, 0.6f);
                    EXPECT_FLOAT_EQ(p.size.z, 0.6f);
                    EXPECT_EQ(m.crouched, crouched || (blocked && !forced)) << "crouched";
                }
            }
        }
    }
}

// A jump chains into the next only while the landing's short window lasts; once it has run out, even
// at a run, the next jump is a plain first jump again.
TEST(MovesetRuleTables, AJumpChainsOnlyWithinTheLandingWindow)
{
    World world;
    for (int cz = -1; cz <= 1; ++cz) {
        for (int cx = -1; cx <= 4; ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    chunk->setBlock(x, 63, z, BlockId::Stone);
            chunk->setState(Chunk::State::Stitched);
            world.insertChunk(chunk);
        }
    }
    constexpr float kDt = 1.0f / 60.0f;
    constexpr float kGravity = 32.0f;
    // Frames run on the ground after each landing before the next press: inside the window, then past it.
    struct Case {
        const char* what;
        int waitAfterFirst;
        int waitAfterSecond;
        SolAction second;
        SolAction third;
    };
    const Case cases[] = {
        {"chained", 0, 0, SolAction::DoubleJump, SolAction::TripleJump},
        {"second late", 30, 0, SolAction::Jump, SolAction::DoubleJump},
        {"third late", 0, 30, SolAction::DoubleJump, SolAction::Jump},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player p;
        p.mode = GameMode::Sol;
        p.pos = {-8.5f, 64.0f, 0.5f};
        p.onGround = true;
        p.refreshBodyShape();
        SolMoveset sol;
        sol.reset(0.0f);
        SolInput in;
        in.move = {0.0f, 1.0f};
        for (int i = 0; i < 60; ++i)
            sol.update(p, world, in, kDt, kGravity);
        const int waits[3] = {0, c.waitAfterFirst, c.waitAfterSecond};
        SolAction got[3] = {SolAction::COUNT, SolAction::COUNT, SolAction::COUNT};
        for (int jump = 0; jump < 3; ++jump) {
            for (int i = 0; i < waits[jump]; ++i)
                sol.update(p, world, in, kDt, kGravity);
            in.jumpPressed = true;
            in.jumpHeld = true;
            sol.update(p, world, in, kDt, kGravity);
            got[jump] = sol.action;
            in.jumpPressed = false;
            in.jumpHeld = false;
            for (int i = 0; i < 240 && !(sol.onGround && i > 2); ++i)
                sol.update(p, world, in, kDt, kGravity);
        }
        EXPECT_STREQ(solActionName(got[0]), "JUMP");
        EXPECT_STREQ(solActionName(got[1]), solActionName(c.second));
        EXPECT_STREQ(solActionName(got[2]), solActionName(c.third));
    }
}

TEST(MovesetRuleTables, PlatformerNamesWrapTuningKicksAndCameraAsRecorded)
{
    std::string text = "actions:";
    for (int a = 0; a <= 27; ++a) {
        const char* name = solActionName(static_cast<SolAction>(a));
        text += std::string(" ") + name + "=" + std::to_string(static_cast<int>(solActionFromName(name)));
    }
    for (const char* w : {"double_jump", "POUNDLAND", "bird glide", "", "nothing"})
        text += std::string(" '") + w + "'=" + std::to_string(static_cast<int>(solActionFromName(w)));
    text += " null=" + std::to_string(static_cast<int>(solActionFromName(nullptr)));
    text += "\nwrap:";
    for (const float d : {-900.0f, -540.0f, -360.0f, -181.0f, -180.0f, -179.0f, -90.0f, 0.0f, 90.0f, 179.0f, 180.0f,
                          181.0f, 359.0f, 360.0f, 540.0f, 725.0f})
        text += f3(solWrap(d));
    text += "\ntuning:\n";
    for (int mode = 0; mode < kGameModeCount; ++mode) {
        for (const float scale : {0.5f, 1.0f, -1.0f}) {
            const SolTuning t = solTuningFor(static_cast<GameMode>(mode), scale);
            text += std::string("  ") + gmName(static_cast<GameMode>(mode)) + f3(scale) + " ->" + f3(t.speed) +
                    f3(t.jump) + f3(t.gravity) + f3(t.size) + "\n";
        }
    }

    // Wall kicks: the count and rise limits on both sides, no wall, a first kick, and each turn from the last.
    text += "kicks:";
    const glm::vec3 wall(1.0f, 0.0f, 0.0f);
    for (const int kicks : {0, 3, 4})
        for (const float vy : {-5.0f, 2.0f, 2.01f})
            text += SolMoveset::wallKickAllowed(wall, glm::vec3(0.0f), kicks, vy) ? " Y" : " .";
    text += " none";
    text += SolMoveset::wallKickAllowed(glm::vec3(0.0f), glm::vec3(0.0f), 0, 0.0f) ? " Y" : " .";
    text += SolMoveset::wallKickAllowed(glm::vec3(0.005f, 0.0f, 0.0f), glm::vec3(0.0f), 0, 0.0f) ? " Y" : " .";
    text += " turns";
    for (const float deg : {0.0f, 30.0f, 44.0f, 46.0f, 90.0f, 180.0f, -46.0f}) {
        const float r = deg * 0.017453292f;
        const glm::vec3 last(3.0f * std::cos(r), 0.0f, 3.0f * std::sin(r));
        text += SolMoveset::wallKickAllowed(wall * 2.0f, last, 1, 0.0f) ? " Y" : " .";
    }
    text += "\n";

    // The follow camera: it turns toward the facing only after a second without input and above walking pace.
    struct CamCase {
        const char* what;
        float facing;
        float speed;
        bool input;
        float pitch;
    };
    const CamCase cams[] = {
        {"left fast", 90.0f, 6.0f, false, -13.0f},  {"right fast", -90.0f, 6.0f, false, 30.0f},
        {"behind", 179.0f, 9.0f, false, -60.0f},    {"slow", 90.0f, 3.0f, false, -13.0f},
        {"input", 90.0f, 6.0f, true, 16.0f},        {"just past pace", 30.0f, 3.01f, false, -40.0f},
    };
    for (const CamCase& c : cams) {
        SolMoveset::CamState cam;
        cam.pitchDeg = c.pitch;
        text += std::string("cam ") + c.what + ":";
        for (int i = 1; i <= 40; ++i) {
            cam = SolMoveset::stepCamera(cam, c.facing, c.speed, c.input, 0.05f);
            if (i % 5 == 0)
                text += f3(cam.yawDeg);
        }
        text += " pitch" + f3(cam.pitchDeg) + " idle" + f3(cam.idleSeconds) + "\n";
    }

    // The long-jump speed from each running speed, forwards and back, in both sizes.
    text += "long jump:";
    for (const float scale : {1.0f, 0.5f}) {
        for (const float v : {-300.0f, -20.0f, -5.0f, -0.01f, -0.02f, 0.0f, 5.0f, 12.0f, 20.0f}) {
            SolMoveset m;
            m.tuning = solTuningFor(scale < 1.0f ? GameMode::SolQuorrin : GameMode::Sol, scale);
            m.forwardSpeed = v;
            const bool back = m.applyLongJumpSpeed();
            text += f3(m.forwardSpeed) + (back ? "b" : "");
        }
        text += " |";
    }
    text += "\n";
    testsupport::expectMatchesRecord("moveset_sol_rules", text);
}

TEST(MovesetRuleTables, EveryPlatformerPoseAlongItsClockAsRecorded)
{
    std::string text;
    for (int a = 0; a <= 27; ++a) {
        const auto action = static_cast<SolAction>(a);
        text += std::string(solActionName(action)) + "\n";
        for (const float t : {-0.1f, 0.0f, 0.05f, 0.078f, 0.13f, 0.26f, 0.5f, 1.2f}) {
            const float speed = 2.0f + 4.0f * t;
            const SolPose p = SolMoveset::poseFor(action, t, speed, 1.1f + 3.0f * t, 95.0f * t);
            text += " " + f3(t).substr(1) + ":" + f3(p.bodyPitchDeg) + f3(p.bodyRollDeg) + f3(p.bodyYawDeg) +
                    f3(p.bodyLiftY) + f3(p.headPitchDeg) + f3(p.headYawDeg) + " |" + f3(p.armRPitchDeg) +
                    f3(p.armLPitchDeg) + f3(p.armRSplayDeg) + f3(p.armLSplayDeg) + " |" + f3(p.legRPitchDeg) +
                    f3(p.legLPitchDeg) + f3(p.legRSplayDeg) + f3(p.legLSplayDeg) + "\n";
        }
    }
    // Walking and running at the ends of their speed ranges.
    for (const SolAction a : {SolAction::Walk, SolAction::Run}) {
        for (const float v : {0.0f, 1.0f, 4.6f, 9.0f, 12.6f, 20.0f}) {
            const SolPose p = SolMoveset::poseFor(a, 0.0f, v, 1.5707964f, 0.0f);
            text += std::string(solActionName(a)) + f3(v) + ":" + f3(p.armRPitchDeg) + f3(p.legRPitchDeg) +
                    f3(p.bodyLiftY) + f3(p.bodyRollDeg) + "\n";
        }
    }
    testsupport::expectMatchesRecord("moveset_sol_poses", text);
}

// Each limb pulled off its joint, and each body resized, shows in the ragdoll's measures by its own amount.
TEST(MovesetRuleTables, TheRagdollMeasuresSeeEachLimbPulledOff)
{
    Player p;
    p.pos = {0.5f, 64.0f, 0.5f};
    p.camera.yaw = 30.0f;
    PlayerRagdoll r;
    r.launch(p, glm::vec3(0.0f), false, false);
    ASSERT_TRUE(r.active());
    EXPECT_LT(r.maximumJointError(), 1e-3f);
    EXPECT_LT(r.maximumAttachmentError(), 1e-3f);
    EXPECT_LT(r.maximumPoseColliderMismatch(), 1e-5f);
    for (int part = 0; part < kRagdollParts; ++part) {
        SCOPED_TRACE(part);
        PlayerRagdoll::Body& body = r.bodies[static_cast<size_t>(part)];
        const PlayerRagdoll::Body kept = body;
        body.center += glm::vec3(0.0f, 0.0f, 0.4f);
        if (part == static_cast<int>(RagdollPart::Torso)) {
            // Moving the torso moves every joint off its limb.
            EXPECT_GT(r.maximumAttachmentError(), 0.39f);
        } else {
            EXPECT_NEAR(r.maximumAttachmentError(), 0.4f, 0.01f);
            // Pulled sideways, the limb also sits further from its joint than its half length.
            EXPECT_GT(r.maximumJointError(), 0.05f);
        }
        body = kept;
        body.size += glm::vec3(0.3f, 0.0f, 0.0f);
        EXPECT_NEAR(r.maximumPoseColliderMismatch(), 0.3f, 1e-4f);
        body = kept;
    }
}

// Moved whole, every shape carries each of its points by exactly the move, edges and corners included:
// the blend of a point's nodes always sums to one, even where the shape has no node at a corner.
TEST(MovesetRuleTables, EveryShapesPointsFollowItsBodyMovedWhole)
{
    const glm::vec3 move(0.75f, -1.5f, 2.25f);
    for (int shape = -1; shape <= 7; ++shape) {
        SCOPED_TRACE(shape);
        SoftbodyLattice l;
        if (shape < 0)
            l.reset({1.0f, 70.0f, -2.0f}, {1.0f, 1.0f, 1.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 3);
        else
            l.resetShape({1.0f, 70.0f, -2.0f}, {1.0f, 1.0f, 1.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), shape);
        ASSERT_GT(l.count(), 0);
        float worst = 0.0f;
        for (float z = -0.5f; z <= 0.51f; z += 0.25f)
            for (float y = -0.5f; y <= 0.51f; y += 0.25f)
                for (float x = -0.5f; x <= 0.51f; x += 0.25f) {
                    const glm::vec3 q(x, y, z);
                    const glm::vec3 before = l.deformPoint(q);
                    l.translate(move);
                    worst = std::max(worst, glm::length(l.deformPoint(q) - before - move));
                    l.translate(-move);
                }
        EXPECT_LT(worst, 1e-4f);
    }
}

} // namespace
} // namespace tevak2
