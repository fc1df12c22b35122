// Where the side modes' small rules change their answer: the pong paddles' reach to the last bit,
// the bus's creep limit, the journey point held at the court's edge, and how strongly a trip bends
// the world and its creatures at each strength, written out whole.

#include "block/BlockRegistry.h"
#include "game/SolGrab.h"
#include "game/WeedPong.h"
#include "game/sidemodes/BusDrive.h"
#include "game/sidemodes/FractalJourney.h"
#include "game/sidemodes/LunarRelics.h"
#include "game/sidemodes/MushroomTrip.h"
#include "input/Input.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdio>
#include <string>

namespace tevak2 {
namespace {

// A ball exactly the reach from the paddle's centre is met; the next float beyond it is not. A zero
// step keeps the paddles and the ball where they are put.
TEST(SidemodeEdgesOfPlay, APaddleMeetsABallExactlyAtItsReach)
{
    const float reach = 0.14f;
    const float centre = 0.3f;
    const float atReach = centre - reach;
    ASSERT_EQ(centre - atReach, reach);
    struct Case {
        bool cpu;
        float y;
        bool met;
    };
    const Case cases[] = {{false, atReach, true}, {false, std::nextafter(atReach, 0.0f), false},
                          {true, atReach, true}, {true, std::nextafter(atReach, 0.0f), false}};
    for (const Case& c : cases) {
        WeedPongState st;
        startWeedPong(st, {0, 0, 0}, false);
        st.playerY = st.cpuY = centre;
        st.ball = {c.cpu ? 0.95f : 0.05f, c.y};
        st.ballVel = {c.cpu ? 0.5f : -0.5f, 0.0f};
        Input idle;
        weedPongUpdate(st, idle, 0.0f);
        const bool turned = c.cpu ? st.ballVel.x < 0.0f : st.ballVel.x > 0.0f;
        EXPECT_EQ(turned, c.met) << (c.cpu ? "computer " : "player ") << c.y;
        EXPECT_FLOAT_EQ(st.ball.x, c.met ? (c.cpu ? 0.905f : 0.095f) : (c.cpu ? 0.95f : 0.05f));
    }
}

// Below the creep limit a coasting bus stops; at it, either way, it keeps rolling.
TEST(SidemodeEdgesOfPlay, TheBusStopsOnlyBelowItsCreepLimit)
{
    BusWorldProbe probe;
    probe.groundHeight = [](float, float, int) { return 65.0f; };
    probe.solidAt = [](int, int y, int) { return y <= 64; };
    struct Case {
        float speed;
        float after;
    };
    const Case cases[] = {{0.02f, 0.02f}, {-0.02f, -0.02f}, {0.0199f, 0.0f}, {-0.0199f, 0.0f}, {0.05f, 0.05f}};
    for (const Case& c : cases) {
        BusDriveState bus;
        bus.pos = {0.0f, 65.0f, 0.0f};
        bus.fuel = 100.0f;
        bus.speed = c.speed;
        BusDriveInput in;
        in.throttle = 1.0f; // held, so no idle drag; the step is too short to change the speed
        stepBus(bus, in, probe, 1e-30f);
        EXPECT_EQ(bus.speed, c.after) << c.speed;
    }
}

// A point dragged exactly onto the top or bottom edge and let go stays on that edge for the frame it
// is let go, then heads back in: the edge turns it once, not twice.
TEST(SidemodeEdgesOfPlay, AJourneyPointLetGoOnTheEdgeTurnsOnce)
{
    for (const float edge : {0.925f, 0.075f}) {
        FractalJourney j;
        j.update(68.0f, FractalJourney::Input{});
        j.update(1.0f, FractalJourney::Input{});
        const glm::vec2 start = j.ball();
        FractalJourney::Input grab;
        grab.mouseX = start.x;
        grab.mouseY = start.y;
        grab.mousePressed = grab.mouseDown = true;
        j.update(1.0f / 60.0f, grab);
        FractalJourney::Input drag = grab;
        drag.mousePressed = false;
        drag.mouseY = edge;
        j.update(1.0f / 60.0f, drag);
        ASSERT_FLOAT_EQ(j.ball().y, edge);
        FractalJourney::Input letGo;
        letGo.mouseX = start.x;
        letGo.mouseY = edge;
        letGo.mouseReleased = true;
        j.update(1.0f / 60.0f, letGo);
        EXPECT_FLOAT_EQ(j.ball().y, edge) << "let go on " << edge;
        j.update(1.0f / 60.0f, FractalJourney::Input{});
        EXPECT_LT(std::abs(j.ball().y - 0.5f), std::abs(edge - 0.5f)) << "after " << edge;
    }
}

// A lunge adds the same push along any way the player faces, up and down included.
TEST(SidemodeEdgesOfPlay, ALungePushesTheSameAmountAlongEveryWay)
{
    const glm::vec3 v(1.0f, -2.0f, 0.5f);
    for (const glm::vec3 way : {glm::vec3(0, 3, 0), glm::vec3(0, -1, 0), glm::vec3(2, 2, 0), glm::vec3(0, 1, -1),
                                glm::vec3(-1, 4, 2), glm::vec3(0.5f, 0, 0)}) {
        const glm::vec3 push = LunarTrinity::addLungeMomentum(v, way) - v;
        EXPECT_NEAR(glm::length(push), 16.0f, 1e-3f) << way.x << "," << way.y << "," << way.z;
        EXPECT_NEAR(glm::dot(glm::normalize(push), glm::normalize(way)), 1.0f, 1e-5f);
    }
}

// A grab takes what lies within reach and inside the aim's cone, its edges included.
TEST(SidemodeEdgesOfPlay, AGrabTakesWhatLiesOnTheEdgeOfReachAndAim)
{
    const glm::vec3 chest(0.0f), east(1.0f, 0.0f, 0.0f), point(0.0f);
    struct Case {
        glm::vec3 feet;
        float reach;
        float aimCos;
        float want;
    };
    const Case cases[] = {
        {{4, 0, 3}, 10.0f, 0.8f, 5.0f},                           // on the cone's edge: 4/5
        {{4, 0, 3}, 10.0f, std::nextafter(0.8f, 1.0f), -1.0f},   // just outside it
        {{4, 0, 3}, 5.0f, 0.8f, 5.0f},                            // on the reach
        {{4, 0, 3}, std::nextafter(5.0f, 0.0f), 0.8f, -1.0f},    // just past it
        {{0, 3, 0}, 10.0f, 0.99f, 3.0f},                          // straight overhead: no cone to leave
        {{-4, 0, 3}, 10.0f, 0.0f, -1.0f},                         // behind
    };
    for (const Case& c : cases)
        EXPECT_EQ(grabTargetDistance(chest, east, c.feet, point, c.reach, c.aimCos), c.want)
            << c.feet.x << "," << c.feet.y << "," << c.feet.z << " reach " << c.reach << " cos " << c.aimCos;
    EXPECT_EQ(grabTargetDistance(chest, glm::vec3(0, 1, 0), {4, 0, 3}, point, 10.0f, 0.99f), 5.0f); // aiming up
    // The cone holds where the offset and the look both lie at least 0.001
    // across the ground: just short of that, a creature behind is still taken.
    const struct {
        glm::vec3 dir, feet;
        bool taken;
    } edges[] = {
        {east, {-0.0009f, 0, 0}, true},
        {{-0.0009f, 1, 0}, {4, 0, 3}, true},
        {east, {-0.001f, 0, 0}, false},
        {{-0.001f, 1, 0}, {4, 0, 3}, false},
    };
    for (const auto& e : edges)
        EXPECT_EQ(grabTargetDistance(chest, e.dir, e.feet, point, 10.0f, 0.8f) >= 0.0f, e.taken)
            << e.dir.x << "," << e.dir.y << " to " << e.feet.x << "," << e.feet.z;
}

std::string fixed4(const float* v, int n)
{
    std::string out;
    char buf[24];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%s%.4f", i ? "," : "", static_cast<double>(v[i]));
        out += buf;
    }
    return out;
}

// What the world shader, the post pass and each creature are given at every strength of a trip, rising
// and coming down, past the plain top of the scale too.
TEST(SidemodeEdgesOfPlay, EachTripStrengthBendsTheWorldAndItsCreaturesAsRecorded)
{
    BlockRegistry::init(); // the swap reads the blocks' tiles
    std::string text;
    char buf[96];
    for (const bool down : {false, true}) {
        for (const float x : {0.1f, 0.3f, 0.6f, 0.9f, 1.3f, 2.2f}) {
            MushroomTrip trip;
            trip.debugSimulate(x, down, 7u);
            const TripVisuals v = trip.visuals();
            std::snprintf(buf, sizeof buf, "%s %.1f: smoothed %.4f load %.4f\n", down ? "down" : "up", static_cast<double>(x),
                          static_cast<double>(trip.smoothedIntensity()), static_cast<double>(trip.load()));
            text += buf;
            text += "  world " + fixed4(&v.intensity, 1) + " | " + fixed4(&v.vertA.x, 4) + " | " + fixed4(&v.vertB.x, 4) +
                    " | " + fixed4(&v.fragA.x, 4) + " | " + fixed4(&v.fragB.x, 4) + " | " + fixed4(&v.post.x, 4) + " | " +
                    fixed4(&v.postB.x, 4) + "\n";
            text += "  swap " + fixed4(&v.swapFrom0.x, 4) + " > " + fixed4(&v.swapTo0.x, 4) + " ; " +
                    fixed4(&v.swapFrom1.x, 4) + " > " + fixed4(&v.swapTo1.x, 4) + " tint " + fixed4(&v.swapTint.x, 3) +
                    " amount " + fixed4(&v.swapAmount, 1) + "\n";
            for (const uint32_t id : {1u, 4242u}) {
                for (const double t : {0.0, 7.3}) {
                    const MobLook look = trip.mobLook(id, t);
                    std::snprintf(buf, sizeof buf, "  mob %u at %.1f: morph %d hue %.4f scale ", id, t, look.morph,
                                  static_cast<double>(look.hue));
                    text += buf + fixed4(&look.scale.x, 3) + "\n";
                }
            }
        }
    }
    // The world swap, for the trips whose pocket it takes its blocks from.
    int swaps = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        MushroomTrip trip;
        trip.debugSimulate(2.6f, false, seed);
        const TripVisuals v = trip.visuals();
        if (v.swapAmount <= 0.0f)
            continue;
        ++swaps;
        text += "swap seed " + std::to_string(seed) + ": " + fixed4(&v.swapTo0.x, 4) + " ; " + fixed4(&v.swapTo1.x, 4) +
                " tint " + fixed4(&v.swapTint.x, 3) + "\n";
    }
    EXPECT_GT(swaps, 3);
    testsupport::expectMatchesRecord("trip_strength_looks", text);
}

} // namespace
} // namespace tevak2
