/*
 * Checks the tornado model and the system that runs it, from fixed tables and pure functions up to
 * full simulated lifetimes. The model tests build a finished tornado state by hand and sample
 * names, sizes and wind from it. The rule tests call static functions of the system with
 * hand-picked inputs, apart from the exposure test, which needs a world of its own. The run tests
 * start a tornado, or wait for one, and step tick by 0.1 seconds, reading the phase, the radius,
 * the count of changed blocks and the callbacks. Block data is initialised at the start of the
 * tests that touch blocks, and fixed seeds make the runs repeat.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/storms/TornadoSystem.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// Builds a full-grown tornado without a system or a warning phase. The radius equals its target
// and the intensity is 1, so a test gets the mature wind field at once. The fixed visualSeed
// matters because the wind depends on it.
TornadoState twisterTestActive(uint8_t category, TornadoKind kind)
{
    TornadoState s;
    s.phase = TornadoPhase::Active;
    s.category = category;
    s.kind = static_cast<TornadoKind>(kind);
    s.visualSeed = 12345u;
    s.radius = s.targetRadius = tornadoMatureRadius(category, kind);
    s.height = tornadoMatureHeight(category, kind);
    s.intensity = 1.0f;
    s.pos = glm::vec3(0.0f, 64.0f, 0.0f);
    return s;
}

// A world, its entities and fire, and one tornado system over them.
struct TwisterTestWorld {
    // Members are initialised in the order they are declared, and each later one is built from
    // earlier ones. The world has to stay first and the tornado system last.
    World world;
    EntityManager entities{world, 7u, DimId::Overworld};
    FireSystem fire{world, 7u};
    TornadoSystem tornado{world, entities, fire, 0xC0FFEEu};
};

// A flat grass field on dirt over the chunks [-n, n) squared.
void twisterTestField(World& w, int n, int y)
{
    // With n = 3 this covers x and z from -48 to 47, which is 36 chunks. The loops start at
    // negative coordinates so the field is centred on the origin, where the tornado is placed.
    for (int z = -16 * n; z < 16 * n; ++z)
        for (int x = -16 * n; x < 16 * n; ++x) {
            w.setBlock(x, y - 2, z, BlockId::Stone);
            w.setBlock(x, y - 1, z, BlockId::Dirt);
            w.setBlock(x, y, z, BlockId::Grass);
        }
}

} // namespace

// Durations and speeds need only be ordered within one category, while size, damage and lifting
// power have to rise strictly from each category to the next.
TEST(TornadoModel, TablesRiseWithTheCategory)
{
    for (int c = 0; c < 6; ++c) {
        const TornadoCategoryDef& d = tornadoCategoryDef(static_cast<uint8_t>(c));
        EXPECT_EQ(std::string(d.name), "EF" + std::to_string(c));
        EXPECT_LE(d.durationMin, d.durationMax);
        EXPECT_LE(d.translationMin, d.translationMax);
        EXPECT_GT(d.reachMultiplier, 1.0f);
        EXPECT_GT(d.terrainBudget, 0);
        // One category's terrain budget may not exceed the cap the system puts on a whole tick.
        EXPECT_LE(d.terrainBudget, TornadoSystem::kFrameBlockBudget);
        // EF0 has nothing below it. Without this skip, c - 1 would wrap to 255 in a uint8_t, which
        // the table answers with EF5, and the comparisons would run against the strongest entry.
        if (c == 0)
            continue;
        const TornadoCategoryDef& p = tornadoCategoryDef(static_cast<uint8_t>(c - 1));
        EXPECT_GT(d.baseRadius, p.baseRadius);
        EXPECT_GT(d.height, p.height);
        EXPECT_GT(d.contactDamage, p.contactDamage);
        EXPECT_GT(d.maxLiftHardness, p.maxLiftHardness);
        EXPECT_GT(d.updraftAccel, p.updraftAccel);
    }
    // Out-of-range input is tolerated rather than indexed: a category past the end gives the last
    // one, and an unknown kind gives the cone name.
    EXPECT_STREQ(tornadoCategoryDef(255).name, "EF5");
    EXPECT_STREQ(tornadoKindName(static_cast<TornadoKind>(9)), "cone");
    EXPECT_GT(tornadoMatureRadius(5, TornadoKind::Wedge), tornadoMatureRadius(5, TornadoKind::Cone));
    EXPECT_GT(tornadoMatureRadius(5, TornadoKind::Cone), tornadoMatureRadius(5, TornadoKind::Rope));
    EXPECT_GE(tornadoVariantDef(TornadoKind::MultiVortex).subVortices, 2);
    EXPECT_TRUE(tornadoVariantDef(TornadoKind::RainWrapped).rainWrapped);
}

TEST(TornadoModel, KindWords)
{
    std::set<std::string> names;
    for (int k = 0; k < 6; ++k) {
        const auto kind = static_cast<TornadoKind>(k);
        // The set drops duplicates, so a size of six at the end proves that no two kinds share a
        // name.
        names.insert(tornadoKindName(kind));
        for (const char* word : {tornadoKindName(kind), tornadoKindDisplayName(kind)}) {
            // Count is no real kind, so a parser that returned true without writing its result
            // would fail the comparison below.
            TornadoKind out = TornadoKind::Count;
            EXPECT_TRUE(parseTornadoKind(word, out)) << word;
            EXPECT_EQ(out, kind) << word;
        }
    }
    EXPECT_EQ(names.size(), 6u);
    struct Case {
        const char* word;
        TornadoKind kind;
    };
    // Spellings may differ in case and in space, hyphen or underscore, and some words are plain
    // aliases, such as "wrapped" for RainWrapped and "ANY" for Random.
    const Case cases[] = {{"multi-vortex", TornadoKind::MultiVortex}, {"Multi Vortex", TornadoKind::MultiVortex},
                          {"random", TornadoKind::Random},            {"ANY", TornadoKind::Random},
                          {"rain_wrapped", TornadoKind::RainWrapped}, {"wrapped", TornadoKind::RainWrapped},
                          {"multiple-vortex", TornadoKind::MultiVortex}};
    for (const Case& c : cases) {
        TornadoKind out = TornadoKind::Count;
        EXPECT_TRUE(parseTornadoKind(c.word, out)) << c.word;
        EXPECT_EQ(out, c.kind) << c.word;
    }
    TornadoKind out = TornadoKind::Wedge;
    EXPECT_FALSE(parseTornadoKind("definitely-not-a-tornado", out));
    EXPECT_EQ(out, TornadoKind::Wedge) << "a failed parse leaves the kind alone";
}

TEST(TornadoModel, WindField)
{
    const TornadoState s = twisterTestActive(5, TornadoKind::Cone);
    // Half a radius out along x is well inside the funnel but off the axis, so the pull has a
    // clear direction.
    const glm::vec3 inside = s.pos + glm::vec3(0.5f * s.radius, 0.9f, 0.0f);
    const TornadoWindSample w = sampleTornadoWind(s, inside);
    ASSERT_TRUE(w.affected);
    // Unit vector to the axis with the height left out, here (-1, 0, 0). The dot product then
    // measures the inward pull alone, without the updraft or the swirl.
    const glm::vec3 toAxis = glm::normalize(glm::vec3(s.pos.x - inside.x, 0.0f, s.pos.z - inside.z));
    EXPECT_GT(glm::dot(glm::vec3(w.acceleration.x, 0.0f, w.acceleration.z), toAxis), 10.0f);
    EXPECT_GT(w.acceleration.y, 30.0f);

    // The third argument scales the wind: 0 switches it off altogether, and 0.5 further down gives
    // a weaker but non-zero push.
    EXPECT_FALSE(sampleTornadoWind(s, inside, 0.0f).affected);
    // One block past the reach the sample is unaffected and its acceleration is exactly zero, yet
    // the distance is still filled in.
    const TornadoWindSample far = sampleTornadoWind(s, s.pos + glm::vec3(tornadoReach(s) + 1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(far.affected);
    EXPECT_GT(far.distance, tornadoReach(s));
    EXPECT_EQ(far.acceleration, glm::vec3(0.0f));

    // On the axis the direction to the centre has zero length, and normalising it carelessly would
    // give NaN. A player can stand there, so the result must stay finite.
    const TornadoWindSample centre = sampleTornadoWind(s, s.pos);
    EXPECT_TRUE(std::isfinite(centre.acceleration.x) && std::isfinite(centre.acceleration.y) &&
                std::isfinite(centre.acceleration.z));

    const TornadoWindSample half = sampleTornadoWind(s, inside, 0.5f);
    EXPECT_LT(half.strength, w.strength);
    EXPECT_LT(glm::length(half.acceleration), glm::length(w.acceleration));
    EXPECT_GT(glm::length(half.acceleration), 0.0f);
    EXPECT_EQ(sampleTornadoWind(s, inside).acceleration, w.acceleration) << "the field is deterministic";

    TornadoState other = s;
    other.visualSeed = 777u;
    EXPECT_NE(sampleTornadoWind(other, inside).acceleration, w.acceleration);
    // Start again from s so that the kind is the only difference; otherwise the changed seed could
    // account for the new wind.
    other = s;
    other.kind = TornadoKind::MultiVortex;
    EXPECT_NE(sampleTornadoWind(other, inside).acceleration, w.acceleration);

    // Walks a spiral outward through the multi-vortex field: i = 50 lies exactly one radius out at
    // 5 radians, and i = 199 almost four radii out. Strength and core must stay within 0 to 1
    // along the way.
    for (int i = 0; i < 200; ++i) {
        const float a = 0.1f * static_cast<float>(i);
        const glm::vec3 p = s.pos + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * (0.02f * static_cast<float>(i) * s.radius);
        const TornadoWindSample q = sampleTornadoWind(other, p, 1.0f);
        EXPECT_GE(q.strength, 0.0f);
        EXPECT_LE(q.strength, 1.0f);
        EXPECT_GE(q.core, 0.0f);
        EXPECT_LE(q.core, 1.0f);
    }
}

TEST(TornadoSystemRules, StaticRules)
{
    // The wait shortens as the storm grows, from 1500 seconds at 0 to 45 at 1. Negative values and
    // NaN give 0 rather than a wait.
    EXPECT_EQ(TornadoSystem::naturalCheckSeconds(1.0f), 45u);
    EXPECT_EQ(TornadoSystem::naturalCheckSeconds(0.5f), 120u);
    EXPECT_EQ(TornadoSystem::naturalCheckSeconds(0.0f), 1500u);
    EXPECT_EQ(TornadoSystem::naturalCheckSeconds(-1.0f), 0u);
    EXPECT_EQ(TornadoSystem::naturalCheckSeconds(NAN), 0u);
    // -1 is a different answer from 0. It comes back when the flag is false or the second value is
    // under the third, as with 100 against 1200; a calm 0.0 passes through unchanged and still
    // yields a 1500 second wait.
    EXPECT_EQ(TornadoSystem::overworldStorminess(true, 100, 1200, 0.9f), -1.0f);
    EXPECT_FLOAT_EQ(TornadoSystem::overworldStorminess(true, 1300, 1200, 0.9f), 0.9f);
    EXPECT_EQ(TornadoSystem::overworldStorminess(true, 1300, 1200, 0.0f), 0.0f);
    EXPECT_EQ(TornadoSystem::overworldStorminess(false, 99999, 1200, 1.0f), -1.0f);
    EXPECT_EQ(TornadoSystem::playerWindScale(1.0f, 0.0f), 1.0f);
    // With the first argument at 8, the scale climbs steeply with the second: under 0.13 at 0.30,
    // above 0.20 at 0.75 and nearly full at 0.95.
    EXPECT_LT(TornadoSystem::playerWindScale(8.0f, 0.30f), 0.13f);
    EXPECT_GT(TornadoSystem::playerWindScale(8.0f, 0.75f), 0.20f);
    EXPECT_GT(TornadoSystem::playerWindScale(8.0f, 0.95f), 0.99f);

    BlockRegistry::init();
    struct Case {
        BlockId block;
        uint8_t category;
        bool breaks;
    };
    // Stone shows that the category decides for ordinary blocks. The chest, distiller, portal
    // frame, water and air are refused even at the highest category.
    const Case cases[] = {
        {BlockId::LeavesOak, 0, true},         {BlockId::Stone, 0, false},   {BlockId::Stone, 5, true},
        {BlockId::Chest, 5, false},            {BlockId::Distiller, 5, false}, {BlockId::SecondPortalFrame, 5, false},
        {BlockId::Water, 5, false},            {BlockId::Air, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TornadoSystem::canBreak(c.block, c.category), c.breaks)
            << static_cast<int>(c.block) << " at EF" << int(c.category);
    EXPECT_EQ(TornadoSystem::canBreak(BlockId::Planks), TornadoSystem::canBreak(BlockId::Planks, 2));
}

// A buried block on a chunk's edge is exposed only by a neighbour that is
// there and open: a missing chunk and, in a streamed world, a chunk an edit
// made ahead of the generator are no land and expose nothing.
TEST(TornadoSystemRules, ExposureReadsOnlyLandThatIsThere)
{
    BlockRegistry::init();
    enum class Beside { Missing, AheadOfTheGenerator, Rock, OpenLand };
    struct Case {
        const char* what;
        Beside beside;
        bool exposed;
    };
    const Case cases[] = {
        {"no chunk beside", Beside::Missing, false},
        {"a chunk made ahead of the generator", Beside::AheadOfTheGenerator, false},
        {"rock beside", Beside::Rock, false},
        {"open land beside", Beside::OpenLand, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case, so a chunk made for one cannot become the neighbour in the
        // next.
        TwisterTestWorld t;
        t.world.markStreamed();
        // Fills y 30 to 50 with stone and marks the chunk Stitched. That state is what separates
        // finished land from a chunk that merely exists.
        const auto solidChunk = [&](ChunkPos at) {
            std::shared_ptr<Chunk> chunk = t.world.getOrCreateChunk(at);
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    for (int y = 30; y <= 50; ++y)
                        chunk->setBlock(x, y, z, BlockId::Stone);
            chunk->setState(Chunk::State::Stitched);
            return chunk;
        };
        // A row off the origin, so both axes of the chunk lookup count.
        solidChunk({0, 1});
        // Created but never marked as finished. It holds no blocks, so reading it as land would
        // make the stone beside it look exposed.
        if (c.beside == Beside::AheadOfTheGenerator)
            t.world.getOrCreateChunk({1, 1});
        if (c.beside == Beside::Rock || c.beside == Beside::OpenLand)
            solidChunk({1, 1});
        // x = 16 is the first column of the neighbouring chunk, directly beside the tested block
        // at x = 15.
        if (c.beside == Beside::OpenLand)
            t.world.setBlock(16, 40, 24, BlockId::Air);
        // The block is ten below the top of the rock and its other five neighbours are stone in
        // its own chunk, so the answer rests on the neighbour across the edge.
        EXPECT_EQ(t.tornado.exposedBlock({15, 40, 24}), c.exposed);
    }
}

TEST(TornadoSystemRules, ContactPulsesOncePerSecondInTheCore)
{
    const TornadoState s = twisterTestActive(3, TornadoKind::Cone);
    // A point 0.9 above these feet is exactly the tornado's position, in the middle of the core.
    const glm::vec3 feet = s.pos - glm::vec3(0.0f, 0.9f, 0.0f);
    float clock = 0.0f;
    int pulses = 0;
    // The caller owns the clock and passes it in each time. Nine steps of 0.1 reach 0.9 seconds
    // and give nothing; the tenth completes the second, returns one pulse and takes the clock back
    // to about zero.
    for (int i = 0; i < 9; ++i)
        pulses += TornadoSystem::contactDamagePulses(s, feet, true, true, 0.1f, clock);
    EXPECT_EQ(pulses, 0);
    EXPECT_EQ(TornadoSystem::contactDamagePulses(s, feet, true, true, 0.1f, clock), 1);
    EXPECT_NEAR(clock, 0.0f, 1e-4f);
    // Each pass turns off one of the two flags. A half-filled clock must then drop to exactly
    // zero, so time gathered earlier cannot count toward the next pulse.
    for (const bool exposed : {false, true}) {
        clock = 0.5f;
        EXPECT_EQ(TornadoSystem::contactDamagePulses(s, feet, exposed, !exposed, 0.1f, clock), 0);
        EXPECT_EQ(clock, 0.0f);
    }
}

TEST(TornadoSystemRules, WindOnThePlayer)
{
    BlockRegistry::init();
    World w;
    // This loads the chunk at the origin but not the one under the player, who stands 0.4 radii
    // away. The refusal further down depends on that gap.
    w.setBlock(0, 60, 0, BlockId::Stone);
    const TornadoState s = twisterTestActive(5, TornadoKind::Cone);
    Player p;
    p.pos = s.pos + glm::vec3(0.4f * s.radius, 0.0f, 0.0f);
    p.mode = GameMode::Creative;
    EXPECT_FALSE(TornadoSystem::applyPlayerWind(w, p, s, 0.1f));
    EXPECT_EQ(p.vel, glm::vec3(0.0f));

    p.mode = GameMode::Survival;
    p.onGround = true;
    EXPECT_FALSE(TornadoSystem::applyPlayerWind(w, p, s, 0.1f)) << "the player's column is not loaded";
    // Placing a block creates the missing chunk. Nothing else changes between the two calls, so
    // the loaded column is what lets the wind act.
    w.setBlock(static_cast<int>(p.pos.x), 60, 0, BlockId::Stone);
    ASSERT_TRUE(TornadoSystem::applyPlayerWind(w, p, s, 0.1f));
    EXPECT_GT(std::hypot(p.vel.x, p.vel.z), 0.0f);
    EXPECT_GT(p.vel.y, 0.0f);
    EXPECT_GT(p.tornadoWindTime, 0.0f);
    EXPECT_FALSE(p.onGround);

    // Under a roof the sky light is low: no wind.
    const glm::ivec3 cell(static_cast<int>(std::floor(p.pos.x)), static_cast<int>(std::floor(p.pos.y + 1.7f)),
                          static_cast<int>(std::floor(p.pos.z)));
    // Darkens just the cell 1.7 above the feet, at head height, which is enough to count as
    // sheltered.
    w.setSky(cell.x, cell.y, cell.z, 3);
    // A new player is needed because p already carries velocity from the earlier push, and the
    // check below expects exactly zero.
    Player roofed;
    roofed.pos = p.pos;
    EXPECT_FALSE(TornadoSystem::applyPlayerWind(w, roofed, s, 0.1f));
    EXPECT_EQ(roofed.vel, glm::vec3(0.0f));
}

TEST(TornadoSystemRun, AForcedTornadoLivesThroughItsStages)
{
    BlockRegistry::init();
    ItemRegistry::init();
    TwisterTestWorld t;
    std::vector<TornadoPhase> notices;
    // Collects the phase changes in order, so the final comparison catches a missing, repeated or
    // misplaced notice.
    t.tornado.onPhase = [&](TornadoPhase p, uint8_t) { notices.push_back(p); };
    t.tornado.forceStart({0.0f, 64.0f, 0.0f}, 5, 6.0f, TornadoKind::MultiVortex);
    // A reference, not a copy, so s shows the new state after each tick.
    const TornadoState& s = t.tornado.state();
    EXPECT_EQ(s.phase, TornadoPhase::Warning);
    EXPECT_EQ(s.stage, TornadoStage::Developing);
    EXPECT_NE(s.visualSeed, 0u);
    EXPECT_EQ(std::abs(s.rotation), 1.0f);
    EXPECT_EQ(s.targetRadius, tornadoMatureRadius(5, TornadoKind::MultiVortex));
    EXPECT_EQ(s.height, tornadoMatureHeight(5, TornadoKind::MultiVortex));
    std::set<uint8_t> stages;
    float widest = 0.0f;
    // Copied before the loop because s is live, and the peak radius must be compared with the
    // target set at the start.
    const float mature = s.targetRadius;
    // The limit of 4000 steps is 400 simulated seconds, so a tornado that never ends fails the
    // Idle check instead of hanging the test.
    for (int i = 0; i < 4000 && s.phase != TornadoPhase::Idle; ++i) {
        t.tornado.tick(i * 0.1, 0.1f, -1.0f, {}, nullptr);
        if (s.phase == TornadoPhase::Active) {
            stages.insert(static_cast<uint8_t>(s.stage));
            widest = std::max(widest, s.radius);
        }
    }
    EXPECT_EQ(s.phase, TornadoPhase::Idle);
    EXPECT_EQ(stages.size(), 3u);
    EXPECT_GT(widest, 0.85f * mature);
    EXPECT_EQ(notices, (std::vector<TornadoPhase>{TornadoPhase::Warning, TornadoPhase::Active, TornadoPhase::Idle}));
}

TEST(TornadoSystemRun, WarningsScaleWithTheirProgress)
{
    BlockRegistry::init();
    TwisterTestWorld a, b;
    a.tornado.forceStart({}, 2, 10.0f, TornadoKind::Cone);
    b.tornado.forceStart({}, 2, 20.0f, TornadoKind::Cone);
    // 40 steps are 4 of 10 seconds and the 80 below are 8 of 20, so both warnings stand at 40
    // percent. Radius is compared as a share of its target, and the small tolerance absorbs
    // rounding in the summed steps.
    for (int i = 0; i < 40; ++i)
        a.tornado.tick(0.0, 0.1f, -1.0f, {}, nullptr);
    for (int i = 0; i < 80; ++i)
        b.tornado.tick(0.0, 0.1f, -1.0f, {}, nullptr);
    EXPECT_NEAR(a.tornado.state().radius / a.tornado.state().targetRadius,
                b.tornado.state().radius / b.tornado.state().targetRadius, 0.002f);
    EXPECT_NEAR(a.tornado.state().intensity, b.tornado.state().intensity, 0.002f);
}

TEST(TornadoSystemRun, TheSeedReplaysTheTornado)
{
    BlockRegistry::init();
    TwisterTestWorld a, b;
    a.tornado.forceStart({10, 64, 10}, 5, 0.0f, TornadoKind::Random);
    b.tornado.forceStart({10, 64, 10}, 5, 0.0f, TornadoKind::Random);
    // A request for Random must be resolved to a concrete kind by the start, so the stored value
    // lies below Count.
    EXPECT_LT(static_cast<uint8_t>(a.tornado.state().kind), static_cast<uint8_t>(TornadoKind::Count));
    EXPECT_EQ(a.tornado.state().visualSeed, b.tornado.state().visualSeed);
    EXPECT_EQ(a.tornado.state().pos, b.tornado.state().pos);
    // Built by hand because TwisterTestWorld fixes the system's seed, and this one has to differ.
    World w;
    EntityManager em(w, 1u, DimId::Overworld);
    FireSystem fire(w, 1u);
    TornadoSystem other(w, em, fire, 0xBADu);
    other.forceStart({10, 64, 10}, 5, 0.0f, TornadoKind::Random);
    EXPECT_NE(other.state().visualSeed, a.tornado.state().visualSeed);
}

TEST(TornadoSystemRun, NoNaturalTornadoWithoutStormOrDuringTheCooldown)
{
    BlockRegistry::init();
    TwisterTestWorld t;
    // 3000 steps are 300 seconds, far beyond the shortest wait, so staying idle is due to the
    // negative storminess and not to a run that was too short.
    for (int i = 0; i < 3000; ++i)
        t.tornado.tick(0.0, 0.1f, -1.0f, {}, nullptr);
    EXPECT_EQ(t.tornado.state().phase, TornadoPhase::Idle) << "storminess below zero";
    TwisterTestWorld u;
    // 440 steps are 44 seconds, just short of the 45 second wait at full storminess.
    for (int i = 0; i < 440; ++i)
        u.tornado.tick(0.0, 0.1f, 1.0f, {}, nullptr);
    EXPECT_EQ(u.tornado.state().phase, TornadoPhase::Idle) << "the first 45 seconds";
    bool formed = false;
    // Up to 2000 more seconds leave room for over forty waits of 45 seconds, since a single one
    // need not raise a tornado. The loop stops at the first that forms.
    for (int i = 0; i < 20000 && !formed; ++i) {
        u.tornado.tick(0.0, 0.1f, 1.0f, {}, nullptr);
        formed = u.tornado.state().phase != TornadoPhase::Idle;
    }
    EXPECT_TRUE(formed) << "a severe storm raises one about every 45 seconds";
}

TEST(TornadoSystemRun, TerrainDamageKeepsItsCapsAndReportsEveryEdit)
{
    BlockRegistry::init();
    ItemRegistry::init();
    TwisterTestWorld t;
    twisterTestField(t.world, 3, 40);
    t.world.setBlock(2, 41, 2, BlockId::Chest);
    // Counted after the field is laid. The same number at the end shows that the damage created no
    // new chunks.
    const size_t chunks = t.world.loadedCount();
    int reported = 0;
    t.tornado.onBlockChanged = [&](const glm::ivec3& c, BlockId b, uint8_t) {
        ++reported;
        EXPECT_TRUE(b == BlockId::Air) << c.x << "," << c.y << "," << c.z;
    };
    t.tornado.forceStart({0.0f, 41.0f, 0.0f}, 5, 0.0f, TornadoKind::Wedge, 0.0f);
    int total = 0;
    int worst = 0;
    for (int i = 0; i < 300; ++i) {
        // tick returns how many blocks it changed. The largest single value is held against the
        // frame budget, and the sum has to match the number of callbacks, so no edit goes
        // unreported.
        const int n = t.tornado.tick(i * 0.1, 0.1f, -1.0f, {}, nullptr);
        worst = std::max(worst, n);
        total += n;
        // Checked after every tick, because a brief excess in the middle of the run would not show
        // in a count taken at the end.
        EXPECT_LE(t.entities.tornadoDebrisCount(), TornadoSystem::kMaxActiveDebris);
    }
    EXPECT_GT(total, 0);
    EXPECT_LE(worst, TornadoSystem::kFrameBlockBudget);
    EXPECT_EQ(reported, total);
    // The chest stood two blocks from the starting point on both axes and must survive even an EF5
    // wedge.
    EXPECT_EQ(t.world.getBlock(2, 41, 2), BlockId::Chest);
    EXPECT_EQ(t.world.loadedCount(), chunks);
}

TEST(TornadoSystemRun, ARopeOverALakeLiftsWater)
{
    BlockRegistry::init();
    ItemRegistry::init();
    TwisterTestWorld t;
    // The lake is 80 by 80 with water at y 39 and 40 over stone, so the tornado at y 41 starts
    // directly on its surface.
    for (int z = -40; z < 40; ++z)
        for (int x = -40; x < 40; ++x) {
            t.world.setBlock(x, 38, z, BlockId::Stone);
            t.world.setBlockWithState(x, 39, z, BlockId::Water, 0);
            t.world.setBlockWithState(x, 40, z, BlockId::Water, 0);
        }
    Fluid fluid(t.world);
    // The system is given the fluid simulation through this pointer, so it is set before the
    // tornado starts.
    t.tornado.fluid = &fluid;
    t.tornado.forceStart({0.0f, 41.0f, 0.0f}, 1, 0.0f, TornadoKind::Rope, 0.0f);
    int changed = 0;
    for (int i = 0; i < 100; ++i) {
        changed += t.tornado.tick(i * 0.1, 0.1f, -1.0f, {}, nullptr);
        // A budget no step reaches: the lifted count must not hang on the machine's speed.
        fluid.tick(i * 0.1, 1000.0);
    }
    EXPECT_GE(changed, 30);
}
