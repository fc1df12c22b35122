/*
 * Tests mob poses that are worked out from nothing but the positions and yaws seen from frame to
 * frame. One cow is carried through standing, walking, stopping, turning, grazing and a jump, with
 * its animation state and clock kept together in one struct. Each check takes over the cow as the
 * previous one left it, so the order of those calls matters. Head groups, the choice of mobs,
 * guessed grazing and the renderer's store of states are checked on records of their own.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "entity/Entity.h"
#include "render/MobRenderer.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// A fresh entity carries this value in grazePose until a real pose is set, and the guessed grazing
// below starts from it.
constexpr uint8_t kHeadDipUnknown = 0xFF;
constexpr double kDerivedFrame = static_cast<double>(1.0f / 60.0f);

// The result lies from -180 up to but not including 180. fmod keeps the sign of its input, hence
// the extra turn for negatives: 190 gives 10 and then -170, while -190 gives -10, then 350, then
// 170.
float yawWrapDegrees(float a)
{
    a = std::fmod(a + 180.0f, 360.0f);
    return (a < 0.0f ? a + 360.0f : a) - 180.0f;
}

// Callers pass a netId other than zero, because a mob with id 0 is refused derived animation.
Entity derivedRecord(EntityType type, uint32_t netId, const glm::vec3& pos)
{
    Entity e;
    e.type = type;
    e.alive = true;
    e.netId = netId;
    e.pos = pos;
    e.health = 10.0f;
    return e;
}

void checkHeadGroups()
{
    const EntityType kinds[] = {EntityType::Cow,     EntityType::Pig,      EntityType::Sheep,    EntityType::Chicken,
                                EntityType::Rabbit,  EntityType::ArcticFox, EntityType::Donkey,  EntityType::Feep,
                                EntityType::Fig,     EntityType::Fow,      EntityType::Fowl,     EntityType::Villager,
                                EntityType::Zombie,  EntityType::IceZombie, EntityType::Skeleton};
    for (EntityType t : kinds) {
        const MobRenderer::ModelMetrics model = MobRenderer::modelMetrics(t);
        CHECK(model.headParts >= 3);
        // At least five parts must be left outside the head group, so a head that swallowed the
        // body or legs would fail.
        CHECK(model.headParts < model.parts - 4);
    }
    CHECK(MobRenderer::modelMetrics(EntityType::Slime).headParts == 0);
}

void checkWhoIsDerived(const Entity& cow)
{
    CHECK(MobRenderer::usesDerivedAnimation(cow));
    for (EntityType t : {EntityType::Buffalo, EntityType::BoilerBot, EntityType::Bird, EntityType::Fish,
                         EntityType::ToskoCube, EntityType::Zorvek, EntityType::Wailer}) {
        const Entity e = derivedRecord(t, 9, cow.pos);
        CHECK(!MobRenderer::usesDerivedAnimation(e));
    }
    // Each refusal starts from a fresh copy of the accepted cow, so just one field can be the
    // cause.
    Entity e = cow;
    e.ridden = true;
    CHECK(!MobRenderer::usesDerivedAnimation(e));
    e = cow;
    e.heldByPlayer = true;
    CHECK(!MobRenderer::usesDerivedAnimation(e));
    e = cow;
    e.netId = 0;
    CHECK(!MobRenderer::usesDerivedAnimation(e));
}

// States are kept per world and netId: 500 ids in the first world and id 1 again in the second
// make 501 states, not 500.
void checkStateBookkeeping()
{
    MobRenderer renderer;
    World first;
    World second;
    Entity sheep;
    sheep.type = EntityType::Sheep;
    sheep.alive = true;
    for (uint32_t id = 1; id <= 500; ++id) {
        sheep.netId = id;
        renderer.poseFor(first, sheep, 100.0, 0.5f, false);
    }
    CHECK(renderer.animationStateCount() == 500);
    sheep.netId = 1;
    renderer.poseFor(second, sheep, 100.0, 0.5f, false);
    CHECK(renderer.animationStateCount() == 501);
    // For five seconds only ids 1 to 3 are posed. The sweep must drop the other 497 of the first
    // world and the one of the second, leaving three.
    for (int w = 1; w <= 300; ++w) {
        const double now = 100.0 + w / 60.0;
        for (uint32_t id = 1; id <= 3; ++id) {
            sheep.netId = id;
            renderer.poseFor(first, sheep, now, 0.5f, false);
        }
        renderer.sweepAnimationStates(now);
    }
    CHECK(renderer.animationStateCount() == 3);
}

// The suite's cow, its animation state and clock, stepped one frame at a time.
struct DerivedWalk {
    Entity cow = derivedRecord(EntityType::Cow, 7, {0.5f, 65.0f, 0.5f});
    MobRenderer::MobAnim state;
    MobRenderer::MobPose pose;
    double t = 10.0;

    // The clock moves before the pose is taken, so each frame brings new time. Callers move or
    // turn the cow first.
    void frame()
    {
        t += kDerivedFrame;
        pose = MobRenderer::animateMob(state, cow, t, 0.4f, false);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
};

void checkWalkingAndStopping(DerivedWalk& w)
{
    // Read through these as the frames go by.
    const MobRenderer::MobAnim& state = w.state;
    const MobRenderer::MobPose& pose = w.pose;
    // The first call has no earlier position to compare with, so it must report no gait and no
    // swing.
    w.pose = MobRenderer::animateMob(w.state, w.cow, w.t, 0.4f, false);
    CHECK(state.gait == 0.0f && pose.swing == 0.0f);
    float firstFrameGait = 0.0f, strideFrom = 0.0f, peak = 0.0f;
    double phase = 0.0, travelled = 0.0;
    for (int frame = 1; frame <= 240; ++frame) {
        // At 60 frames a second this step is 1.12 blocks a second, the speed the state must have
        // found by the end.
        w.cow.pos.x += 0.018666668f;
        const float before = state.phase;
        w.frame();
        if (frame == 1)
            firstFrameGait = state.gait;
        if (frame == 120)
            strideFrom = state.gait;
        // Only the second half is measured, once the gait has had two seconds to build up.
        if (frame > 120) {
            // The phase wraps at four pi, about 12.566. A step from 12.50 to 0.06 reads as -12.44,
            // and adding the full cycle gives the true 0.126.
            double advance = state.phase - before;
            if (advance < 0.0)
                advance += 4.0 * 3.14159265358979;
            phase += advance;
            travelled += 0.018666667863726616;
            peak = std::max(peak, std::fabs(pose.swing));
        }
    }
    // This is the phase gained per block walked, about 0.13 a frame at this speed. Tying phase to
    // distance keeps the feet from sliding.
    const double expected = 6.95482706934644;
    const float speed = 1.12f;
    CHECK(firstFrameGait > 0.0f && firstFrameGait < 0.4f);
    CHECK(strideFrom > 0.95f);
    CHECK(peak > 0.5f && peak <= 0.6f + 1e-4f);
    CHECK(std::abs(phase / travelled - expected) < expected * 0.03);
    CHECK(std::abs(state.speed - speed) < 0.05f);

    // A second call at the same time must change nothing, so posing a mob twice in one frame does
    // not make it walk twice as fast.
    const MobRenderer::MobAnim before = w.state;
    const MobRenderer::MobPose again = MobRenderer::animateMob(w.state, w.cow, w.t, 0.4f, false);
    CHECK(again.swing == pose.swing && again.yaw == pose.yaw && again.headPitch == pose.headPitch);
    CHECK(state.phase == before.phase && state.gait == before.gait);

    // The swing fades instead of snapping.
    const float swingAtStop = pose.swing;
    const float frozenPhase = state.phase;
    // Three frames after the stop some swing must remain, unless it happened to be zero at that
    // moment. After 90 frames, 1.5 seconds, it must be gone, with the phase nearly where it was.
    w.frames(3);
    const float swingSoon = std::fabs(pose.swing);
    CHECK(swingSoon > 0.0f || swingAtStop == 0.0f);
    w.frames(87);
    CHECK(state.gait < 0.01f);
    CHECK(std::abs(pose.swing) < 0.01f);
    CHECK(std::abs(state.phase - frozenPhase) < 0.2f);

    // Even at rest the body keeps a slight bob. Five seconds are watched to catch both its low and
    // its high point.
    float lo = 1.0f, hi = -1.0f;
    for (int i = 0; i < 300; ++i) {
        w.frame();
        lo = std::min(lo, pose.bob);
        hi = std::max(hi, pose.bob);
    }
    CHECK(lo >= 0.0f && hi - lo > 0.008f && hi < 0.03f);
}

void checkTurningAndGrazing(DerivedWalk& w)
{
    const double dt = kDerivedFrame;
    Entity& cow = w.cow;
    // 170 degrees is nearly a half turn but still leaves one shorter way round.
    cow.yaw = yawWrapDegrees(w.state.yaw + 170.0f);
    const float previous = w.pose.yaw;
    w.frame();
    const float first = std::fabs(yawWrapDegrees(w.pose.yaw - previous));
    // A large turn may go at 1440 degrees a second at most, which is 24 degrees in this one frame.
    CHECK(first > 1.0f && first <= 1440.0f * dt + 0.01f);
    int frames = 1;
    float headLead = std::fabs(w.pose.headYaw);
    // The limit of 60 frames ends the loop if the body never arrives, and the check below then
    // fails.
    while (std::fabs(yawWrapDegrees(w.pose.yaw - cow.yaw)) > 1.0f && frames < 60) {
        w.frame();
        headLead = std::max(headLead, std::fabs(w.pose.headYaw));
        ++frames;
    }
    // At the slow rate used for small turns, 170 degrees would take 51 frames, so fewer than 30
    // shows that big turns go faster.
    CHECK(frames > 6 && frames < 30);
    // The head turns ahead of the body, but by no more than 45 degrees.
    CHECK(headLead > 8.0f && headLead <= 45.0f);
    const float settled = w.pose.yaw;
    cow.yaw = yawWrapDegrees(settled + 15.0f);
    w.frame();
    const MobRenderer::MobPose& pose = w.pose;
    // A small turn starts at 200 degrees a second, so the first frame covers 3.33 of the 15
    // degrees.
    CHECK(std::abs(std::abs(yawWrapDegrees(pose.yaw - settled)) - 200.0f * dt) < 0.01f);
    w.frames(60);
    CHECK(std::abs(yawWrapDegrees(pose.yaw - cow.yaw)) < 0.01f);

    // The pose reference follows the struct's field, so it shows the newest frame. Each change of
    // grazePose gets 1.5 seconds to take effect.
    cow.grazePose = 1;
    w.frames(90);
    CHECK(pose.headPitch > 0.6f);
    cow.grazePose = 0;
    w.frames(90);
    CHECK(pose.headPitch < 0.1f);
}

// A remote animal's grazing is guessed; a zombie never grazes.
void checkGuessedGrazing()
{
    const double dt = kDerivedFrame;
    Entity remoteCow = derivedRecord(EntityType::Cow, 41, {3.0f, 65.0f, 3.0f});
    CHECK(remoteCow.grazePose == kHeadDipUnknown);
    // The zombie is copied from the cow and so has the same unknown graze pose. Only its type can
    // keep its head up.
    Entity zombie = remoteCow;
    zombie.type = EntityType::Zombie;
    zombie.netId = 42;
    MobRenderer::MobAnim cowState, zombieState;
    int cowDown = 0, cowUp = 0, zombieDown = 0;
    double remoteTime = 5.0;
    // These are 90 seconds of standing still, in which the cow must spend more than five seconds
    // each with its head down and up.
    for (int i = 0; i < 5400; ++i) {
        remoteTime += dt;
        const MobRenderer::MobPose c = MobRenderer::animateMob(cowState, remoteCow, remoteTime, 0.4f, false);
        const MobRenderer::MobPose z = MobRenderer::animateMob(zombieState, zombie, remoteTime, 0.85f, false);
        cowDown += c.headPitch > 0.6f ? 1 : 0;
        cowUp += c.headPitch < 0.1f ? 1 : 0;
        zombieDown += z.headPitch > 0.2f ? 1 : 0;
    }
    CHECK(cowDown > 300 && cowUp > 300);
    CHECK(zombieDown == 0);
    // One second of walking at 1.2 blocks a second must end a guessed graze.
    for (int i = 0; i < 60; ++i) {
        remoteCow.pos.x += 0.02f;
        remoteTime += dt;
        MobRenderer::animateMob(cowState, remoteCow, remoteTime, 0.4f, false);
    }
    CHECK(cowState.graze < 0.05f);
}

} // namespace

void testMobAiDerivedAnimation()
{
    selftest::describe("mob animation derived from observed motion");
    DerivedWalk w;
    // A known pose of 0 stops the guessing, which could otherwise dip the head during the walking
    // and turning checks.
    w.cow.grazePose = 0;
    checkHeadGroups();
    checkWhoIsDerived(w.cow);
    checkWalkingAndStopping(w);
    checkTurningAndGrazing(w);
    checkGuessedGrazing();

    // A jump of the observed position starts afresh.
    Entity& cow = w.cow;
    MobRenderer::MobAnim& state = w.state;
    // The cow moves 40 blocks in one frame and turns 120 degrees. An ordinary turn could cover 24
    // degrees at most, so an exact match with the new yaw shows that the state was started again.
    cow.pos.x += 40.0f;
    cow.yaw = yawWrapDegrees(cow.yaw + 120.0f);
    w.frame();
    const MobRenderer::MobPose& pose = w.pose;
    CHECK(state.gait == 0.0f && pose.swing == 0.0f && pose.yaw == cow.yaw);

    checkStateBookkeeping();
}

} // namespace tevak2
