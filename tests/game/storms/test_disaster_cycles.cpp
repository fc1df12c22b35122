// Disasters over their whole cycle, held against a record: the schedule each
// seed draws, the warnings as each countdown comes within its lead, a
// hurricane and a tsunami from start to end and re-arming, and what they do
// to a player of each mode standing in their way.

#include "support/RecordedText.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/storms/CataclysmSystem.h"
#include "game/storms/TornadoSystem.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>

using namespace tevak2;

namespace {

struct CycleWorld {
    explicit CycleWorld(uint32_t seed) : cataclysm{world, entities, fire, tornado, seed} {}
    World world;
    EntityManager entities{world, 5u, DimId::RevavAri};
    FireSystem fire{world, 5u};
    TornadoSystem tornado{world, entities, fire, 0x5EEDu};
    CataclysmSystem cataclysm;
};

std::string f3(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::abs(v) < 0.0005f ? 0.0f : v);
    return text;
}

std::string p3(const glm::vec3& v) { return f3(v.x) + " " + f3(v.y) + " " + f3(v.z); }

std::string fig(float v) { return f3(v); }

std::string stateLine(const CataclysmSystem& c)
{
    const HurricaneState& h = c.hurricane();
    const TsunamiState& t = c.tsunami();
    std::string s = "H " + std::to_string(c.active(CataclysmKind::Hurricane)) + " cd " +
                    f3(c.countdown(CataclysmKind::Hurricane)) + " eye " + p3(h.eye) + " r " + f3(h.radius) + " i " +
                    f3(h.intensity) + " rot " + f3(h.rotation) + " age " + f3(h.ageSeconds) + " | T " +
                    std::to_string(c.active(CataclysmKind::Tsunami)) + " cd " + f3(c.countdown(CataclysmKind::Tsunami)) +
                    " front " + p3(t.front) + " dir " + p3(t.direction) + " i " + f3(t.intensity) + " left " +
                    f3(t.secondsRemaining) + " | Q " + std::to_string(c.active(CataclysmKind::Earthquake)) + " cd " +
                    f3(c.countdown(CataclysmKind::Earthquake)) + " | threat " + f3(c.stormThreat()) + " shake " +
                    f3(c.cameraShake()) + " storm " + std::to_string(c.stormActive()) + " tornadoes " +
                    std::to_string(c.tornadoes().size());
    for (const TornadoState& s2 : c.tornadoes())
        s += " [" + std::to_string(static_cast<int>(s2.phase)) + " c" + std::to_string(s2.category) + " k" + std::to_string(static_cast<int>(s2.kind)) +
             " " + p3(s2.pos) + "]";
    return s;
}

} // namespace

// Each seed's first hurricane comes 600 to 900 s in and its first tsunami 420 to 660 s, with no
// threat yet. A countdown set by hand reads negative and non-finite values as 0 and leaves the
// other kind alone; the threat is 1 - countdown / lead (45 s for a hurricane, 30 for a tsunami)
// within the lead, 1 at 0, and no earthquake countdown raises it.
TEST(DisasterCycles, EachSeedsScheduleAndTheCountdownsItTakes)
{
    BlockRegistry::init();
    ItemRegistry::init();
    for (const uint32_t seed : {0u, 1u, 2u, 3u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        CycleWorld d(seed);
        const float h = d.cataclysm.countdown(CataclysmKind::Hurricane);
        const float t = d.cataclysm.countdown(CataclysmKind::Tsunami);
        EXPECT_GE(h, 600.0f);
        EXPECT_LT(h, 901.0f);
        EXPECT_GE(t, 420.0f);
        EXPECT_LT(t, 661.0f);
        EXPECT_EQ(h, std::floor(h)) << "whole seconds";
        EXPECT_EQ(t, std::floor(t)) << "whole seconds";
        EXPECT_FALSE(d.cataclysm.active(CataclysmKind::Hurricane));
        EXPECT_FALSE(d.cataclysm.active(CataclysmKind::Tsunami));
        EXPECT_EQ(d.cataclysm.stormThreat(), 0.0f);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Set {
        CataclysmKind kind;
        float seconds;
        float hurricane, tsunami, threat;
    };
    const auto H = CataclysmKind::Hurricane, T = CataclysmKind::Tsunami, Q = CataclysmKind::Earthquake;
    const Set sets[] = {
        {H, -5.0f, 0.0f, 500.0f, 1.0f},      {T, -5.0f, 500.0f, 0.0f, 1.0f},     {Q, -5.0f, 500.0f, 500.0f, 0.0f},
        {H, 0.0f, 0.0f, 500.0f, 1.0f},       {T, 0.0f, 500.0f, 0.0f, 1.0f},      {Q, 0.0f, 500.0f, 500.0f, 0.0f},
        {H, 12.5f, 12.5f, 500.0f, 0.7222f},  {T, 12.5f, 500.0f, 12.5f, 0.5833f}, {Q, 12.5f, 500.0f, 500.0f, 0.0f},
        {H, 44.0f, 44.0f, 500.0f, 0.0222f},  {H, 45.0f, 45.0f, 500.0f, 0.0f},    {T, 30.0f, 500.0f, 30.0f, 0.0f},
        {H, nan, 0.0f, 500.0f, 1.0f},        {T, nan, 500.0f, 0.0f, 1.0f},       {Q, nan, 500.0f, 500.0f, 0.0f},
        {H, inf, 0.0f, 500.0f, 1.0f},        {T, inf, 500.0f, 0.0f, 1.0f},       {Q, inf, 500.0f, 500.0f, 0.0f},
    };
    CycleWorld d(7u);
    for (const Set& c : sets) {
        SCOPED_TRACE(testing::Message() << "set " << int(c.kind) << " to " << c.seconds);
        d.cataclysm.setCountdown(H, 500.0f);
        d.cataclysm.setCountdown(T, 500.0f);
        d.cataclysm.setCountdown(c.kind, c.seconds);
        EXPECT_EQ(d.cataclysm.countdown(H), c.hurricane);
        EXPECT_EQ(d.cataclysm.countdown(T), c.tsunami);
        EXPECT_NEAR(d.cataclysm.stormThreat(), c.threat, 1e-4f);
    }
}

// The schedule every seed starts with, the first seeds folded together, and
// countdowns set to the odd values a command may give.
// Change detector: the countdowns each seed draws and the threat each set countdown shows.
TEST(DisasterCycles, EachSeedsScheduleAndTheCountdownsItTakesRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    for (const uint32_t seed : {0u, 1u, 2u, 3u, 0x80000000u, 0xFFFFFFFFu}) {
        CycleWorld d(seed);
        out << "seed " << seed << ": " << stateLine(d.cataclysm) << "\n";
    }
    CycleWorld d(7u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float s : {-5.0f, 0.0f, 12.5f, nan, inf})
        for (const CataclysmKind k : {CataclysmKind::Hurricane, CataclysmKind::Tsunami, CataclysmKind::Earthquake}) {
            d.cataclysm.setCountdown(CataclysmKind::Hurricane, 500.0f);
            d.cataclysm.setCountdown(CataclysmKind::Tsunami, 500.0f);
            d.cataclysm.setCountdown(k, s);
            out << "set " << int(k) << " to " << s << ": hurricane " << f3(d.cataclysm.countdown(CataclysmKind::Hurricane))
                << " tsunami " << f3(d.cataclysm.countdown(CataclysmKind::Tsunami)) << " threat "
                << f3(d.cataclysm.stormThreat()) << "\n";
        }
    testsupport::expectMatchesRecord("disaster_schedules", out.str());
}

// A hurricane and a tsunami brought near and run to their end and re-arming,
// over a survival player in their way: every warning, start and end, the
// states each second and the hurts and pushes the player takes.
// Change detector: every state of both cycles, second by second.
TEST(DisasterCycles, AHurricaneAndATsunamiFromWarningToReArmingRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    for (const uint32_t seed : {2u, 0xCA7Au}) {
        CycleWorld d(seed);
        for (int z = -16; z < 16; ++z)
            for (int x = -16; x < 16; ++x)
                d.world.setBlock(x, 40, z, BlockId::Stone);
        Player p;
        p.mode = GameMode::Survival;
        p.pos = {0.5f, 41.0f, 0.5f};
        p.onGround = true;
        int step = 0;
        d.cataclysm.onWarning = [&](CataclysmKind k, float t) {
            out << "  s" << step << " warning " << int(k) << " in " << f3(t) << "\n";
        };
        d.cataclysm.onEvent = [&](CataclysmKind k, bool started, float m) {
            out << "  s" << step << " event " << int(k) << " " << started << " " << f3(m) << "\n";
        };
        float hurt = 0.0f;
        int hurts = 0;
        d.entities.onPlayerHurt = [&](float dmg, const glm::vec3&) {
            hurt += dmg;
            ++hurts;
        };
        d.cataclysm.setCountdown(CataclysmKind::Hurricane, 47.0f);
        d.cataclysm.setCountdown(CataclysmKind::Tsunami, 31.0f);
        out << "seed " << seed << "\n";
        for (; step < 1300; ++step) {
            const glm::vec3 focus = p.pos;
            d.cataclysm.tick(step * 0.1, 0.1f, focus, &p);
            if (step % 10 == 0 || (d.cataclysm.active(CataclysmKind::Tsunami) && step % 2 == 0)) {
                out << " " << step << ": " << stateLine(d.cataclysm) << " | v " << p3(p.vel) << " wind "
                    << f3(p.tornadoWindTime) << " hurts " << hurts << " " << f3(hurt) << "\n";
            }
            p.vel = glm::vec3(0.0f);
            p.tornadoWindTime = 0.0f;
        }
    }
    testsupport::expectMatchesRecord("disaster_cycles", out.str());
}

// Who a hurricane and a tsunami push and hurt, by game mode: every mode but
// Creative and Spectator is pushed, and only the modes that take damage are
// hurt, once per 0.75 s riding the wave's front, 6 each at the front. A
// number past the last mode is pushed like any other body but never hurt.
TEST(DisasterCycles, EveryModeInTheWavesPath)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Row {
        int mode;
        bool pushed;
        bool hurt;
    };
    const Row rows[] = {{0, true, true},  {1, false, false}, {2, true, true}, {3, false, false},
                        {4, true, true},  {5, true, true},   {6, true, true}, {7, true, true},
                        {8, true, true},  {9, true, true},   {kGameModeCount, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        CycleWorld d(0xCA7Au);
        for (int z = -16; z < 16; ++z)
            for (int x = -16; x < 16; ++x)
                d.world.setBlock(x, 40, z, BlockId::Stone);
        Player p;
        p.mode = static_cast<GameMode>(row.mode);
        p.pos = {0.5f, 41.0f, 0.5f};
        int hurts = 0;
        float hurt = 0.0f;
        float offFront = 0.0f;
        d.entities.onPlayerHurt = [&](float dmg, const glm::vec3& source) {
            ++hurts;
            hurt += dmg;
            offFront = std::max(offFront, glm::length(source - d.cataclysm.tsunami().front));
        };
        d.cataclysm.startHurricane(p.pos);
        d.cataclysm.startTsunami(p.pos);
        // Two seconds at full height riding the front: 0.75 s pulses give two.
        for (int i = 0; i < 40; ++i) {
            if (i >= 20)
                p.pos = d.cataclysm.tsunami().front;
            d.cataclysm.tick(i * 0.1, 0.1f, p.pos, &p);
        }
        EXPECT_EQ(glm::length(p.vel) > 1.0f, row.pushed);
        EXPECT_FLOAT_EQ(p.tornadoWindTime, row.pushed ? 0.22f : 0.0f);
        EXPECT_EQ(hurts, row.hurt ? 2 : 0);
        EXPECT_FLOAT_EQ(hurt, row.hurt ? 12.0f : 0.0f);
        EXPECT_LT(offFront, 1e-3f);
    }
}

// A step counts at most 0.1 s: a longer one moves the disasters as a 0.1 s
// step would, and a step of no length, a negative or a NaN one moves nothing,
// pushes no one and changes no block.
TEST(DisasterCycles, EveryStepLengthInTheWavesPath)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Run {
        glm::vec3 vel{0.0f};
        glm::vec3 front{0.0f};
        float travelled = 0.0f;
        float hurricaneAge = 0.0f;
        int edits = 0;
        int hurts = 0;
    };
    const auto run = [](int steps, float dt) {
        CycleWorld d(0xCA7Au);
        for (int z = -16; z < 16; ++z)
            for (int x = -16; x < 16; ++x)
                d.world.setBlock(x, 40, z, BlockId::Stone);
        Player p;
        p.pos = {0.5f, 41.0f, 0.5f};
        Run r;
        d.entities.onPlayerHurt = [&](float, const glm::vec3&) { ++r.hurts; };
        d.cataclysm.startHurricane(p.pos);
        d.cataclysm.startTsunami(p.pos);
        for (int i = 0; i < steps; ++i)
            r.edits += d.cataclysm.tick(i * 0.1, i < 20 ? 0.1f : dt, p.pos, &p);
        r.vel = p.vel;
        r.front = d.cataclysm.tsunami().front;
        r.travelled = glm::length(d.cataclysm.tsunami().front - d.cataclysm.tsunami().origin);
        r.hurricaneAge = d.cataclysm.hurricane().ageSeconds;
        return r;
    };
    const Run still = run(20, 0.1f);
    const Run full = run(40, 0.1f);
    // The wave runs 28 blocks a second; by four seconds it has crossed the
    // stone under the player and flooded some of it.
    EXPECT_NEAR(still.hurricaneAge, 2.0f, 1e-4f);
    EXPECT_NEAR(still.travelled, 56.0f, 1e-2f);
    EXPECT_NEAR(full.hurricaneAge, 4.0f, 1e-4f);
    EXPECT_NEAR(full.travelled, 112.0f, 1e-2f);
    EXPECT_EQ(still.edits, 0);
    EXPECT_GT(full.edits, 0);
    EXPECT_GT(glm::length(full.vel - still.vel), 1.0f);
    const struct {
        float dt;
        const Run* like;
    } steps[] = {{0.5f, &full}, {100.0f, &full}, {0.0f, &still}, {-0.1f, &still},
                 {std::numeric_limits<float>::quiet_NaN(), &still}, {-std::numeric_limits<float>::infinity(), &still}};
    for (const auto& s : steps) {
        SCOPED_TRACE("dt " + std::to_string(s.dt));
        const Run r = run(40, s.dt);
        EXPECT_NEAR(r.hurricaneAge, s.like->hurricaneAge, 1e-4f);
        EXPECT_NEAR(r.travelled, s.like->travelled, 1e-3f);
        EXPECT_LT(glm::length(r.vel - s.like->vel), 1e-3f);
        EXPECT_EQ(r.edits, s.like->edits);
        EXPECT_EQ(r.hurts, s.like->hurts);
    }
}

// With the hurricane and the tsunami put far off, each seed's first tornado
// comes when its own countdown runs out: the warning, the threat rising over
// the lead, and the funnel it starts (place, category, kind) for a few steps.
// Change detector: the first tornado of two seeds, step by step.
TEST(DisasterCycles, TheFirstTornadoOfEachSeedAndItsWarningRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    for (const uint32_t seed : {2u, 0xCA7Au}) {
        CycleWorld d(seed);
        for (int z = -16; z < 16; ++z)
            for (int x = -16; x < 16; ++x)
                d.world.setBlock(x, 40, z, BlockId::Stone);
        d.cataclysm.setCountdown(CataclysmKind::Hurricane, 9000.0f);
        d.cataclysm.setCountdown(CataclysmKind::Tsunami, 9000.0f);
        int step = 0;
        d.cataclysm.onWarning = [&](CataclysmKind k, float t) {
            out << "  s" << step << " warning " << int(k) << " in " << f3(t) << "\n";
        };
        out << "seed " << seed << "\n";
        const glm::vec3 focus{0.5f, 41.0f, 0.5f};
        int started = -1;
        float lastThreat = 0.0f;
        for (; step < 6000 && (started < 0 || step < started + 40); ++step) {
            d.cataclysm.tick(step * 0.1, 0.1f, focus, nullptr);
            const float threat = d.cataclysm.stormThreat();
            if (started < 0 && !d.cataclysm.tornadoes().empty())
                started = step;
            if (std::abs(threat - lastThreat) > 0.1f || (started >= 0 && (step - started) % 8 == 0)) {
                out << " " << step << ": " << stateLine(d.cataclysm) << "\n";
                lastThreat = threat;
            }
        }
        out << " started at " << started << "\n";
    }
    testsupport::expectMatchesRecord("disaster_first_tornado", out.str());
}

// Over a checker of loaded and unloaded chunks on both sides of the origin,
// each column's tornado surface, and the hurricane's push on a player at
// points over both kinds of chunk, in the open and under a roof.
// Change detector: surfaces and pushes over the checker.
TEST(DisasterCycles, SurfacesAndPushesOverACheckerOfLoadedChunksRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    CycleWorld d(5u);
    const BlockId tops[] = {BlockId::Stone, BlockId::Water, BlockId::Lava, BlockId::Fire, BlockId::TallGrass,
                            BlockId::Planks, BlockId::Air};
    for (int cz = -3; cz < 3; ++cz)
        for (int cx = -3; cx < 3; ++cx) {
            if (((cx + cz) & 1) != 0)
                continue;
            for (int z = cz * 16; z < cz * 16 + 16; ++z)
                for (int x = cx * 16; x < cx * 16 + 16; ++x) {
                    const int h = 40 + ((x * 7 + z * 3) & 7);
                    d.world.setBlock(x, h - 1, z, BlockId::Stone);
                    d.world.setBlock(x, h, z, tops[static_cast<unsigned>(x * 5 + z * 11) % 7]);
                }
        }
    for (int z = -48; z < 48; z += 5) {
        out << "z " << z << ":";
        for (int x = -48; x < 48; x += 3)
            out << " " << d.tornado.surfaceY(x, z);
        out << "\n";
    }
    for (int x = -4; x <= 4; ++x)
        d.world.setBlock(x, 60, 3, BlockId::Stone);
    d.cataclysm.startHurricane({0.0f, 41.0f, 0.0f});
    for (int i = 0; i < 50; ++i)
        d.cataclysm.tick(i * 0.1, 0.1f, {0.0f, 41.0f, 0.0f}, nullptr);
    const CataclysmForce force = d.cataclysm.hurricaneForce();
    for (const glm::vec3 at : {glm::vec3(0.5f, 49.0f, 3.5f), glm::vec3(0.5f, 49.0f, 8.5f), glm::vec3(20.5f, 49.0f, 3.5f),
                               glm::vec3(-12.5f, 49.0f, -20.5f), glm::vec3(-20.5f, 49.0f, -12.5f),
                               glm::vec3(40.5f, 49.0f, 40.5f), glm::vec3(-40.5f, 49.0f, 40.5f)}) {
        Player p;
        p.mode = GameMode::Survival;
        p.pos = at;
        const bool pushed = CataclysmSystem::applyPlayerForce(d.world, p, force, 0.1f);
        out << "push at " << p3(at) << ": " << pushed << " v " << p3(p.vel) << " wind " << f3(p.tornadoWindTime)
            << "\n";
    }
    testsupport::expectMatchesRecord("disaster_checker_surfaces", out.str());
}

// Each disaster's field sampled with either sense of spin and none, at its
// centre, inside, at its edge and outside, in the open and half sheltered.
// Change detector: every field sample.
TEST(DisasterCycles, EveryFieldWithEachSpinInsideAndOutRecord)
{
    std::ostringstream out;
    for (uint8_t kind = 0; kind <= 3; ++kind)
        for (float spin : {-1.0f, 0.0f, 1.0f}) {
            CataclysmForce f;
            f.kind = static_cast<CataclysmKind>(kind);
            f.center = {10.0f, 40.0f, -5.0f};
            f.direction = {0.6f, 0.0f, 0.8f};
            f.radius = 60.0f;
            f.width = 12.0f;
            f.intensity = 0.8f;
            f.spin = spin;
            f.accelA = 18.0f;
            f.accelB = 8.0f;
            f.accelC = 3.0f;
            f.ageSeconds = 7.5f;
            f.seed = 99u;
            out << "kind " << int(kind) << " spin " << fig(spin) << ":";
            for (const glm::vec3 o : {glm::vec3(0.0f), glm::vec3(20.0f, 1.0f, 0.0f), glm::vec3(0.0f, 1.0f, -35.0f),
                                      glm::vec3(59.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 61.0f),
                                      glm::vec3(-8.0f, 0.0f, 6.0f), glm::vec3(300.0f, 0.0f, 0.0f)})
                for (float exposure : {1.0f, 0.16f}) {
                    const CataclysmSample s = sampleCataclysmForce(f, f.center + o, exposure);
                    out << " [" << s.affected << " " << p3(s.acceleration) << " " << f3(s.strength) << "]";
                }
            out << "\n";
        }
    testsupport::expectMatchesRecord("disaster_field_spins", out.str());
}

// The first natural tornado of each seed with the weather exactly at the
// line between fair and stormy: category and kind as fair weather picks them.
// Change detector: the first natural tornado of 48 seeds.
TEST(DisasterCycles, TheFirstNaturalTornadoAtTheLineBetweenFairAndStormyRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    for (uint32_t seed = 1; seed <= 48; ++seed) {
        CycleWorld d(seed);
        TornadoSystem tornado{d.world, d.entities, d.fire, seed};
        int warnedAt = -1;
        int step = 0;
        tornado.onPhase = [&](TornadoPhase phase, uint8_t category) {
            if (phase == TornadoPhase::Warning && warnedAt < 0) {
                warnedAt = step;
                out << " " << int(category) << "/" << int(tornado.state().kind);
            }
        };
        for (; step < 40000 && warnedAt < 0; ++step)
            tornado.tick(step * 0.1, 0.1f, 0.3f, {0.0f, 42.0f, 0.0f}, nullptr);
        if (seed % 12 == 0)
            out << "\n";
    }
    testsupport::expectMatchesRecord("disaster_natural_line", out.str());
}

// A hurricane over wide ground strewn with posts: what its strips take,
// second by second, wherever round the player they land.
// Change detector: a digest of the strips' edits.
TEST(DisasterCycles, HurricaneStripsOverWideGroundRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    CycleWorld d(0xCA7Au);
    for (int z = -112; z < 112; ++z)
        for (int x = -112; x < 112; ++x) {
            d.world.setBlock(x, 40, z, BlockId::Dirt);
            d.world.setBlock(x, 41, z, BlockId::Grass);
            if ((x * 3 + z * 7) % 11 == 0)
                d.world.setBlock(x, 42, z, BlockId::Planks);
        }
    uint64_t digest = testsupport::kRecordHashStart;
    int edits = 0;
    d.cataclysm.onBlockChanged = [&](const glm::ivec3& c, BlockId b, uint8_t st) {
        ++edits;
        for (int v : {c.x, c.y, c.z, int(b), int(st)})
            digest = testsupport::recordHashValue(digest, static_cast<uint32_t>(v), 4);
    };
    d.cataclysm.setCountdown(CataclysmKind::Tsunami, 9000.0f);
    const glm::vec3 focus{0.5f, 42.0f, 0.5f};
    d.cataclysm.startHurricane(focus);
    for (int i = 1; i <= 300; ++i) {
        d.cataclysm.tick(i * 0.1, 0.1f, focus, nullptr);
        if (i % 20 == 0)
            out << "t" << i << " edits " << edits << " " << std::hex << digest << std::dec << " i "
                << f3(d.cataclysm.hurricane().intensity) << "\n";
    }
    testsupport::expectMatchesRecord("disaster_wide_strips", out.str());
}
