// The host's judgement of stated moves, input by input as the host receives
// them: honest motion over a jittered, lossy path is never refused; refused
// moves earn no credit, and a set-back no fresh allowance.

#include "net/MoveJudge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace tevak2::net {

namespace {

// A guest's place at the time it sent an input.
using Path = std::function<glm::vec3(double sentAt)>;
// The world's answer for a move (the host's physics); the default takes it.
using WorldAt = std::function<MoveWorldCheck(const glm::vec3& from, const glm::vec3& to)>;

struct Outcome {
    int refused = 0;
    int taken = 0;
    glm::vec3 record{0.0f};
};

// Ground at y 64 and nothing to stand on above it; gravity 30.
MoveWorldCheck openAir(const glm::vec3&, const glm::vec3& to)
{
    MoveWorldCheck w;
    w.launchRise = 60.0f;
    w.launchSeconds = 2.0;
    w.supported = to.y <= 64.5f;
    return w;
}

// Sends every 1/60 to 1/20 s, drops `loss` of the inputs, delivers the rest
// `delay` later with up to `jitter` more (in order, as the sequence check
// keeps them), and the host reads them on its own 20 Hz frames.
// pushedAt: when the host dealt the guest a push (a blow, a blast), if ever.
Outcome drive(const Path& path, double seconds, double loss, double delay, double jitter, uint32_t seed,
              const WorldAt& world = openAir, bool takeSetBacks = false, double pushedAt = -1.0)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    MoveRecord r;
    glm::vec3 record = path(0.0);
    placeMove(r, record, false, 0.0);
    Outcome out;
    double lastArrival = 0.0;
    glm::vec3 shift(0.0f); // a taken set-back moves the guest's path back to its record
    for (double sent = 0.0; sent < seconds; sent += 1.0 / 60.0 + unit(rng) * (1.0 / 20.0 - 1.0 / 60.0)) {
        if (unit(rng) < loss)
            continue;
        const double arrival = std::max(lastArrival, sent + delay + unit(rng) * jitter);
        lastArrival = arrival;
        const double now = std::ceil(arrival * 20.0) / 20.0;
        const glm::vec3 stated = path(sent) + shift;
        if (pushedAt >= 0.0 && sent >= pushedAt) {
            pushMove(r, record, pushedAt + delay);
            pushedAt = -1.0;
        }
        MoveRefusal why = judgeMoveSpeed(r, record, stated, now);
        MoveWorldCheck w = world(record, stated);
        if (why == MoveRefusal::None)
            why = w.refusal != MoveRefusal::None ? w.refusal : judgeMoveRise(r, record, stated, w, now);
        if (why != MoveRefusal::None) {
            ++out.refused;
            refuseMove(r, record, now);
            if (takeSetBacks) {
                placeMove(r, record, true, now);
                shift = record - path(sent);
            }
            continue;
        }
        ++out.taken;
        acceptMove(r, record, stated, w, now);
        record = stated;
    }
    out.record = record;
    return out;
}

} // namespace

TEST(MoveJudge, HonestMotionOverJitteredLossyPathsIsNeverRefused)
{
    struct Case {
        const char* what;
        Path path;
        double seconds;
    };
    // Falls at the game's cap, vehicles at the cap, walking and a ballistic
    // launch (gravity 30, from 40 blocks a second) in open air.
    const std::vector<Case> cases = {
        {"fall at the cap", [](double t) { return glm::vec3(0.5f, 300.0f - 60.0f * static_cast<float>(t), 0.5f); }, 4.0},
        {"cap-speed ride", [](double t) { return glm::vec3(60.0f * static_cast<float>(t), 64.0f, 0.0f); }, 10.0},
        {"diagonal ride", [](double t) { return glm::vec3(42.0f, 0.0f, 42.0f) * static_cast<float>(t); }, 10.0},
        {"sprint", [](double t) { return glm::vec3(5.6f * static_cast<float>(t), 64.0f, 0.0f); }, 10.0},
        {"launch", [](double t) {
             const float s = static_cast<float>(std::min(t, 40.0 / 30.0));
             return glm::vec3(0.0f, 64.0f + 40.0f * s - 15.0f * s * s, 0.0f);
         }, 2.0},
    };
    for (const Case& c : cases)
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            const Outcome direct = drive(c.path, c.seconds, 0.0, 0.0, 0.004, seed);
            const Outcome lossy = drive(c.path, c.seconds, 0.10, 0.15, 0.08, seed);
            EXPECT_EQ(direct.refused, 0) << c.what << " direct, seed " << seed;
            EXPECT_EQ(lossy.refused, 0) << c.what << " lossy, seed " << seed;
            EXPECT_GT(lossy.taken, 0) << c.what;
        }
}

TEST(MoveJudge, RefusedMovesEarnNoCredit)
{
    // A stated jump held for 3 s: with time spent refused counted as credit it
    // would be taken within a second.
    for (const float jump : {25.0f, 40.0f, 59.0f}) {
        const Path hold = [jump](double t) { return glm::vec3(t < 1.0 ? 0.0f : jump, 64.0f, 0.0f); };
        const Outcome o = drive(hold, 4.0, 0.0, 0.0, 0.0, 3);
        EXPECT_EQ(o.record.x, 0.0f) << "a " << jump << "-block jump was taken";
        EXPECT_GT(o.refused, 40) << jump;
    }
    // The same jump stated again after each set-back is refused each time.
    const Path jumpAtOnce = [](double t) { return glm::vec3(t < 0.5 ? 0.0f : 30.0f, 64.0f, 0.0f); };
    const Outcome again = drive(jumpAtOnce, 4.0, 0.0, 0.0, 0.0, 5, openAir, true);
    EXPECT_EQ(again.record.x, 0.0f);
}

TEST(MoveJudge, TheJitterSlackIsGrantedOncePerWindowNotPerInput)
{
    // A guest that adds just under the slack to every 20 Hz input would move at
    // 60 + 20 x 9 blocks a second if each gap were judged alone.
    MoveRecord r;
    glm::vec3 record(0.0f, 64.0f, 0.0f);
    placeMove(r, record, false, 0.0);
    acceptMove(r, record, record, MoveWorldCheck{}, 0.0);
    int taken = 0;
    for (int i = 1; i <= 100; ++i) {
        const double now = 0.05 * i;
        const glm::vec3 stated = record + glm::vec3(static_cast<float>(kMoveSpeed * 0.05 + kMoveSlack - 1.0), 0, 0);
        if (judgeMoveSpeed(r, record, stated, now) == MoveRefusal::None) {
            acceptMove(r, record, stated, MoveWorldCheck{}, now);
            record = stated;
            ++taken;
        } else {
            refuseMove(r, record, now);
        }
    }
    // Over 5 s the cap and one slack per window allow about 5 x (60 + 10) blocks.
    EXPECT_LE(record.x, 5.0f * static_cast<float>(kMoveSpeed + kMoveSlack) + 12.0f);
    EXPECT_LT(taken, 100);
}

TEST(MoveJudge, CreepingThroughAHillStaysWhereItWasLastTaken)
{
    // A hill of solid cells from x = 20 to 40; the slow guest states moves at
    // just under the rate straight through it, taking every set-back.
    const WorldAt hill = [](const glm::vec3& from, const glm::vec3& to) {
        MoveWorldCheck w = openAir(from, to);
        if (std::max(from.x, to.x) > 20.0f && std::min(from.x, to.x) < 40.0f)
            w.refusal = MoveRefusal::ThroughSolid;
        return w;
    };
    const Path creep = [](double t) { return glm::vec3(59.0f * static_cast<float>(t), 64.0f, 0.0f); };
    for (const bool takeSetBacks : {false, true}) {
        const Outcome o = drive(creep, 60.0, 0.0, 0.0, 0.0, 9, hill, takeSetBacks);
        EXPECT_LE(o.record.x, 20.0f) << (takeSetBacks ? "taking set-backs" : "ignoring set-backs");
        EXPECT_GT(o.refused, 1000);
    }
}

TEST(MoveJudge, AnAirborneGuestRisesOnlyAsALaunchOrAirJumpsCarryIt)
{
    // Open air above y = 65 (nothing to stand on); a launch at the cap rises 15
    // within 1 s there. climbRate is the air jumps' climb of that world.
    const auto sky = [](float climbRate) {
        return WorldAt([climbRate](const glm::vec3&, const glm::vec3& to) {
            MoveWorldCheck w;
            w.launchRise = 15.0f;
            w.launchSeconds = 1.0;
            w.climbRate = climbRate;
            w.supported = to.y <= 65.0f;
            return w;
        });
    };
    const auto rising = [](float speed) {
        return Path([speed](double t) { return glm::vec3(0.0f, 65.0f + speed * static_cast<float>(t), 0.0f); });
    };
    // Hovering at 66 (nothing pulls it down there), then thrown 2.7 up at 18 a
    // second from t and falling back to the hover.
    const auto thrownAt = [](double at) {
        return Path([at](double t) {
            const float u = static_cast<float>(t - at);
            return glm::vec3(0.0f, t < at ? 66.0f : 66.0f + std::max(0.0f, 18.0f * u - 30.0f * u * u), 0.0f);
        });
    };
    struct Case {
        const char* what;
        Path path;
        float climbRate;
        bool takeSetBacks;
        bool honest;
        float highest; // of the record, when not honest
        double pushedAt = -1.0; // when the host pushed it, if it did
    };
    const float seconds = 12.0f;
    const float launchTop = 65.0f + kRiseSlack + 15.0f;
    const std::vector<Case> cases = {
        {"a launch in the world's pull and its fall",
         [](double t) {
             const float u = static_cast<float>(t);
             return glm::vec3(0.0f, std::max(65.5f, 65.0f + 30.0f * u - 15.0f * u * u), 0.0f);
         },
         0.0f, false, true, 0.0f},
        {"levitating up at 4.8 a second", rising(4.8f), 9.0f, false, true, 0.0f},
        {"hovering after a jump", [](double t) { return glm::vec3(0.0f, t < 0.3 ? 65.0f : 66.3f, 0.0f); }, 9.0f,
         false, true, 0.0f},
        {"climbing at 5 with no air jumps", rising(5.0f), 0.0f, false, false, launchTop},
        {"rising slowly with no air jumps", rising(1.5f), 0.0f, false, false, 65.0f + 1.5f * 2.0f + kAirHeadroom},
        {"sea level to 260 in 12 s", rising(16.5f), 9.0f, false, false, launchTop + 9.0f * seconds},
        {"sea level to 260 in 12 s, taking every set-back", rising(16.5f), 9.0f, true, false,
         launchTop + 9.0f * seconds},
        {"hovering, then thrown up by the host's blast", thrownAt(5.0), 0.0f, false, true, 0.0f, 5.0},
        {"hovering, then thrown up with no push of the host's", thrownAt(5.0), 0.0f, false, false,
         66.0f + kAirHeadroom},
    };
    for (const Case& c : cases)
        for (uint32_t seed : {11u, 12u}) {
            const Outcome direct =
                drive(c.path, seconds, 0.0, 0.0, 0.004, seed, sky(c.climbRate), c.takeSetBacks, c.pushedAt);
            const Outcome lossy =
                drive(c.path, seconds, 0.10, 0.15, 0.08, seed, sky(c.climbRate), c.takeSetBacks, c.pushedAt);
            for (const Outcome& o : {direct, lossy}) {
                if (c.honest) {
                    EXPECT_EQ(o.refused, 0) << c.what << ", seed " << seed;
                } else {
                    EXPECT_GT(o.refused, 0) << c.what;
                    EXPECT_LE(o.record.y, c.highest) << c.what << ", seed " << seed;
                }
            }
        }
}

TEST(MoveJudge, ASetBackGivesNoFootingBack)
{
    // A guest 40 blocks up with nothing below, set back where it was: a rise
    // from there is judged by the footing and ceiling it had, not by a fresh one.
    MoveWorldCheck air;
    air.supported = false;
    air.launchRise = 60.0f;
    air.launchSeconds = 2.0;
    air.climbRate = 9.0f;
    MoveRecord r;
    const glm::vec3 ground(0.0f, 64.0f, 0.0f);
    placeMove(r, ground, false, 0.0);
    glm::vec3 record = ground;
    for (int i = 1; i <= 80; ++i) {
        const glm::vec3 stated(0.0f, 64.0f + 0.5f * static_cast<float>(i), 0.0f);
        ASSERT_EQ(judgeMoveRise(r, record, stated, air, 0.05 * i), MoveRefusal::None) << i;
        acceptMove(r, record, stated, air, 0.05 * i);
        record = stated;
    }
    const float before = airCeiling(r, air, 4.0);
    placeMove(r, record, true, 4.0);
    EXPECT_FLOAT_EQ(airCeiling(r, air, 4.0), before);
    EXPECT_EQ(judgeMoveRise(r, record, record + glm::vec3(0.0f, 12.0f, 0.0f), air, 4.05),
              MoveRefusal::RisingUnsupported);
    // A host placement (a teleport, a travel) starts the footing afresh.
    placeMove(r, record, false, 4.1);
    EXPECT_EQ(judgeMoveRise(r, record, record + glm::vec3(0.0f, 12.0f, 0.0f), air, 4.5), MoveRefusal::None);
}

TEST(MoveJudge, AFallThatBouncesBetweenTwoInputsTouchedTheGround)
{
    // Inputs 1.5 blocks above a pad on either side of a bounce: the ground the
    // world finds 1.5 below the lower of them was touched on the way.
    MoveRecord r;
    placeMove(r, glm::vec3(0.0f, 120.0f, 0.0f), false, 0.0);
    MoveWorldCheck air;
    air.supported = false;
    air.launchRise = 60.0f;
    air.launchSeconds = 2.0;
    const glm::vec3 above(0.0f, 81.5f, 0.0f);
    acceptMove(r, glm::vec3(0.0f, 120.0f, 0.0f), above, air, 3.0);
    air.groundGap = 1.5f;
    const MoveFooting bounced = moveFooting(r, above, above + glm::vec3(0.0f, 0.2f, 0.0f), air, 3.1);
    EXPECT_TRUE(bounced.supported);
    EXPECT_FLOAT_EQ(bounced.y, 80.0f);
    // Ground far below the lower end is no touch, however long the guest waited.
    air.groundGap = 7.0f;
    EXPECT_FALSE(moveFooting(r, above, above, air, 60.0).supported);
    // Nor is ground 2 below a body that stays up there from one input to the
    // next, a frame apart: down and up again is 4 blocks in 0.05 s.
    acceptMove(r, above, above, air, 60.0);
    air.groundGap = 2.0f;
    EXPECT_FALSE(moveFooting(r, above, above, air, 60.05).supported);
}

TEST(MoveJudge, PlacementsJudgeTheNextInputFromThePlacementAlone)
{
    struct Case {
        bool setBack;
        double sinceAt;
        float distance;
        MoveRefusal expected;
    };
    // A host placement grants 20 blocks, or the cap for the time since (at most
    // a window's worth); a set-back a fixed few blocks, however long the guest waits.
    for (const Case& c : {Case{false, 0.1, 6.0f, MoveRefusal::None}, Case{false, 0.1, 19.0f, MoveRefusal::None},
                          Case{false, 0.1, 21.0f, MoveRefusal::FarFromPlacement},
                          Case{false, 0.5, 29.0f, MoveRefusal::None},
                          Case{false, 30.0, 59.0f, MoveRefusal::None},
                          Case{false, 30.0, 61.0f, MoveRefusal::FarFromPlacement},
                          Case{true, 0.1, 11.5f, MoveRefusal::None},
                          Case{true, 30.0, 12.5f, MoveRefusal::FarFromPlacement}}) {
        MoveRecord r;
        const glm::vec3 at(100.0f, 90.0f, -40.0f);
        acceptMove(r, glm::vec3(0.0f), glm::vec3(0.0f), MoveWorldCheck{}, 0.0);
        placeMove(r, at, c.setBack, 0.0);
        EXPECT_EQ(judgeMoveSpeed(r, at, at - glm::vec3(0.0f, c.distance, 0.0f), c.sinceAt), c.expected)
            << c.setBack << " " << c.distance;
    }
    // A teleported guest falling from its placement keeps falling at the cap.
    MoveRecord r;
    const glm::vec3 at(0.0f, 200.0f, 0.0f);
    placeMove(r, at, false, 0.0);
    glm::vec3 record = at;
    for (int i = 1; i <= 60; ++i) {
        const glm::vec3 stated = at - glm::vec3(0.0f, 6.0f + 3.0f * static_cast<float>(i - 1), 0.0f);
        ASSERT_EQ(judgeMoveSpeed(r, record, stated, 0.6 + 0.05 * i), MoveRefusal::None) << i;
        MoveWorldCheck falling;
        falling.supported = false;
        acceptMove(r, record, stated, falling, 0.6 + 0.05 * i);
        record = stated;
    }
}

// What a shooter leads a guest by: how fast the host's own taken moves of it
// went lately, never more than the cap, and nothing it has not seen lately.
TEST(MoveJudge, JudgedVelocityFollowsTheTakenMovesOfTheLastQuarterSecond)
{
    struct Case {
        const char* what;
        float step;        // blocks along x between inputs 0.05 s apart
        int refusedAfter;  // inputs taken before the rest are refused; -1 none
        bool placedAtEnd;
        double askedLate;  // seconds after the last input
        float expectedX;
    };
    const Case cases[] = {
        {"a sprint", 0.25f, -1, false, 0.0, 5.0f},
        {"a sprint asked about a breath later", 0.25f, -1, false, 0.2, 5.0f},
        {"nothing heard for long", 0.25f, -1, false, 0.3, 0.0f},
        {"held where it was by refusals", 0.25f, 10, false, 0.0, 0.0f},
        {"just placed", 0.25f, -1, true, 0.0, 0.0f},
        {"faster than any mode, held to the cap", 5.0f, -1, false, 0.0, static_cast<float>(kMoveSpeed)},
    };
    for (const Case& c : cases) {
        MoveRecord r;
        glm::vec3 at(0.0f, 64.0f, 0.0f);
        placeMove(r, at, false, 0.0);
        double now = 0.0;
        for (int i = 0; i < 20; ++i) {
            now += 0.05;
            if (c.refusedAfter >= 0 && i >= c.refusedAfter) {
                refuseMove(r, at, now);
                continue;
            }
            const glm::vec3 next = at + glm::vec3(c.step, 0.0f, 0.0f);
            acceptMove(r, at, next, MoveWorldCheck{}, now);
            at = next;
        }
        if (c.placedAtEnd)
            placeMove(r, at, false, now);
        const glm::vec3 v = judgedVelocity(r, now + c.askedLate);
        EXPECT_NEAR(v.x, c.expectedX, 0.01f) << c.what;
        EXPECT_NEAR(v.y, 0.0f, 0.01f) << c.what;
        EXPECT_NEAR(v.z, 0.0f, 0.01f) << c.what;
    }
}

} // namespace tevak2::net
