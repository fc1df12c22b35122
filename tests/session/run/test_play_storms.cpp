// The loop in play on scripted input, with the living world moving by itself:
// on a grass field beside the player saplings on tilled ground grow; then a tornado forced over the field and
// its pond tears out turf, throws it and lifts the pond's water into the air.

#include "support/GlTestSupport.h"
#include "support/PastMenusRun.h"
#include "block/BlockId.h"
#include "dimension/Dimension.h"
#include "game/storms/TornadoSystem.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "render/Screenshots.h"
#include "session/world/Streaming.h"
#include "util/Paths.h"
#include "world/Chunk.h"
#include "world/dynamics/Fluid.h"
#include "staging/StagedRuns.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

void stormShot(Session& s, const char* name)
{
    writeScreenshot(*s.device, paths::exeDir() + "/" + name, s.window->fbWidth, s.window->fbHeight);
}

// With no current dimension the write is silently dropped, so the builders below call it without a
// check of their own.
void stormSet(Session& s, const glm::ivec3& c, BlockId b, uint8_t state = 0)
{
    if (Dimension* d = currentDimension(s.world))
        d->world.setBlockWithState(c.x, c.y, c.z, b, state);
}

// Reads Air when no dimension is current, so a count taken then finds no grass, water or saplings.
BlockId stormBlock(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    return d != nullptr ? d->world.getBlock(c.x, c.y, c.z) : BlockId::Air;
}

// Places the eye, not the feet, at eyeAt and turns the camera to the target. With the eye at (-26,
// 14, -26) from the origin, d is (26, -14, 26): yaw is 45 degrees and pitch is asin(-14 / 39.3),
// about -21. The target must differ from the eye, or the length divided by is zero.
void stormLook(Session& s, const glm::vec3& eyeAt, const glm::vec3& target)
{
    Player& p = s.world.player;
    p.pos = eyeAt - glm::vec3(0.0f, 1.62f, 0.0f);
    p.vel = glm::vec3(0.0f);
    p.flying = true;
    // eyePos() follows from p.pos, so the position has to be set before the direction is taken.
    const glm::vec3 d = target - p.eyePos();
    p.camera.yaw = std::atan2(d.z, d.x) * 57.29578f;
    p.camera.pitch = std::asin(d.y / glm::length(d)) * 57.29578f;
    p.syncCamera();
}

// The field: grass on dirt over stone, a pond east of the centre and a row of
// saplings on tilled sakura grass to the south-west.
struct StormScene {
    glm::ivec3 origin{0};
    // Centre of the pond's upper layer, level with the turf one block under the origin.
    glm::ivec3 pond() const { return origin + glm::ivec3(12, -1, 0); }
    // The four saplings stand at x -14, -11, -8 and -5 from the origin, each with its tilled block
    // one below.
    glm::ivec3 sapling(int i) const { return origin + glm::ivec3(-14 + 3 * i, 0, -6); }
};

// Lays the plain field first and then cuts the pond and the saplings into it; the other way round
// the grass would overwrite them.
void stormBuild(Session& s, const StormScene& sc)
{
    const glm::ivec3 o = sc.origin;
    for (int x = -28; x <= 28; ++x)
        for (int z = -28; z <= 28; ++z) {
            // Fifteen layers are emptied, so hills or trees of the generated land neither shade
            // the saplings nor hide the view.
            for (int y = 0; y <= 14; ++y)
                stormSet(s, o + glm::ivec3(x, y, z), BlockId::Air);
            stormSet(s, o + glm::ivec3(x, -4, z), BlockId::Stone);
            stormSet(s, o + glm::ivec3(x, -3, z), BlockId::Stone);
            stormSet(s, o + glm::ivec3(x, -2, z), BlockId::Dirt);
            stormSet(s, o + glm::ivec3(x, -1, z), BlockId::Grass);
        }
    // 11 by 11 cells and two deep. The water replaces the grass and the dirt, and the stone at -3
    // is its floor.
    for (int x = -5; x <= 5; ++x)
        for (int z = -5; z <= 5; ++z) {
            stormSet(s, sc.pond() + glm::ivec3(x, -1, z), BlockId::Water);
            stormSet(s, sc.pond() + glm::ivec3(x, 0, z), BlockId::Water);
        }
    for (int i = 0; i < 4; ++i) {
        stormSet(s, sc.sapling(i) + glm::ivec3(0, -1, 0), BlockId::TilledSakuraGrass);
        stormSet(s, sc.sapling(i), BlockId::BerrySapling, 0);
    }
    // The shift rounds down for negative cells too: with o.x at 5 the range is -23 >> 4 = -2 to 33
    // >> 4 = 2, five chunks. Light and heights are renewed once per chunk after the edits are
    // finished; a chunk that is not loaded has no heightmap to renew.
    if (Dimension* d = currentDimension(s.world))
        for (int x = (o.x - 28) >> 4; x <= (o.x + 28) >> 4; ++x)
            for (int z = (o.z - 28) >> 4; z <= (o.z + 28) >> 4; ++z) {
                d->world.queueRelight({x, z});
                if (std::shared_ptr<Chunk> c = d->world.getChunk({x, z}))
                    c->computeHeightmap();
            }
}

// Both corners are included, so a caller passes the last cell and not one past it.
int stormCount(Session& s, glm::ivec3 lo, glm::ivec3 hi, BlockId b)
{
    int n = 0;
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                n += stormBlock(s, {x, y, z}) == b ? 1 : 0;
    return n;
}

// Passes from the first playing pass; each simulates a thirtieth of a second.
constexpr int kStormBuild = 2, kFloraCheck = 440, kTwister = 444, kTwisterShot = 560, kStormEnd = 640;

struct StormRun {
    int playStart = -1;
    // Stays 0 until play has begun, so the end of the script cannot be reached while the world
    // loads.
    int frame = 0;
    StormScene scene;
    int saplingsGrown = 0;
    int grassBefore = 0, grassAfter = 0;
    // The peak over the passes, because the number in the air at the end may be lower.
    size_t mostParcels = 0;
    bool twisterActive = false;
    float twisterTravel = 0.0f;
    glm::vec3 twisterStart{0.0f};
    int brokenReported = 0;
};

void stormInput(Session& s, StormRun& r, int f)
{
    StormScene& sc = r.scene;
    if (f == 1) {
        s.world.player.mode = GameMode::Creative;
        // Floored before the conversion, which alone would cut towards zero: x = -0.5 belongs to
        // cell -1, not 0. Later positions are measured from this cell, so it is fixed one pass
        // before the field is built.
        sc.origin = glm::ivec3(glm::floor(s.world.player.pos));
    }
    if (f == kStormBuild) {
        stormBuild(s, sc);
        stormLook(s, glm::vec3(sc.origin) + glm::vec3(-26.0f, 14.0f, -26.0f), glm::vec3(sc.origin));
    }
    if (f == kTwister) {
        Dimension* d = currentDimension(s.world);
        if (d == nullptr || !d->tornado)
            return;
        // The earlier handler is moved into the new one and still called, so the game goes on
        // reacting to the changes while the test counts them. It is hooked up before forceStart,
        // so changes made by the start itself would count as well.
        d->tornado->onBlockChanged = [&r, prev = d->tornado->onBlockChanged](const glm::ivec3& c, BlockId b,
                                                                             uint8_t st) {
            ++r.brokenReported;
            if (prev)
                prev(c, b, st);
        };
        d->tornado->forceStart(glm::vec3(sc.pond()) + glm::vec3(0.5f, 1.0f, 0.5f), 1, 0.0f, TornadoKind::Rope, 16.0f);
        // Read back after the start, so the travel is measured from where the tornado really is
        // and not from the point asked for.
        r.twisterStart = d->tornado->state().pos;
    }
}

void stormCheck(Session& s, StormRun& r, int f)
{
    StormScene& sc = r.scene;
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    // Just the turf layer: 57 x 57 cells, less 121 of pond and 4 tilled, leaves 3124 of grass as
    // built.
    const glm::ivec3 lo = sc.origin + glm::ivec3(-28, -1, -28), hi = sc.origin + glm::ivec3(28, -1, 28);
    if (f == kFloraCheck) {
        // A sapling has grown when its state has passed 0 or its cell holds another block, as when
        // it has turned into something larger. Each adds one, so four is the full count.
        for (int i = 0; i < 4; ++i)
            r.saplingsGrown += stormBlock(s, sc.sapling(i)) != BlockId::BerrySapling ||
                               d->world.getBlockState(sc.sapling(i).x, sc.sapling(i).y, sc.sapling(i).z) > 0;
        stormShot(s, "play_storm_flora.png");
    }
    // Counted on the last pass before the tornado, so grass that changed during the saplings' long
    // wait is not put down to it.
    if (f == kTwister - 1) {
        r.grassBefore = stormCount(s, lo, hi, BlockId::Grass);
    }
    if (f > kTwister && d->tornado) {
        const TornadoState& t = d->tornado->state();
        r.twisterActive |= t.phase == TornadoPhase::Active;
        // The furthest straight distance over the ground, not the length of the path: 12 blocks
        // east and 16 south make 20. Idle is left out because the position then need not belong to
        // a running tornado.
        if (t.phase != TornadoPhase::Idle)
            r.twisterTravel = std::max(r.twisterTravel, glm::length(glm::vec2(t.pos.x - r.twisterStart.x,
                                                                              t.pos.z - r.twisterStart.z)));
        if (d->fluid)
            r.mostParcels = std::max(r.mostParcels, d->fluid->parcels().size());
    }
    if (f == kTwisterShot)
        stormShot(s, "play_storm_tornado.png");
    if (f == kStormEnd) {
        r.grassAfter = stormCount(s, lo, hi, BlockId::Grass);
        stormShot(s, "play_storm_after.png");
    }
}

} // namespace

TEST(PlayStorms, SaplingsGrowThenATornadoTearsTurfAndLiftsWater)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::PastMenusRun run("tevak2_play_storms", 2);
    StormRun r;
    run.driver.afterEvents = [&](Session& s) {
        run.beginPass(s);
        // beginPass has to run on loading passes too, so this return comes after it.
        if (s.frame.gameState == GameState::Loading || r.playStart < 0)
            return;
        r.frame = run.pass - r.playStart;
        stormInput(s, r, r.frame);
    };
    run.driver.afterFrame = [&](Session& s) {
        // The step is chosen before playStart is set below, so the pass that first sees play still
        // ends with the short one.
        run.endPass(r.playStart >= 0 ? 0.1 : 1.0 / 60.0);
        if (s.frame.gameState == GameState::Playing && r.playStart < 0)
            r.playStart = run.pass;
        if (r.playStart >= 0)
            stormCheck(s, r, r.frame);
        // The pass limit ends a run whose world never loads; playStart is then still -1 and the
        // assertion after the run says so.
        if (r.frame >= kStormEnd || run.pass > 4000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(r.playStart, 0) << "the world never finished loading";

    EXPECT_EQ(r.saplingsGrown, 4) << "every sapling on tilled ground has grown a stage";

    EXPECT_TRUE(r.twisterActive) << "the forced tornado touches down";
    EXPECT_GT(r.twisterTravel, 20.0f) << "and moves across the field";
    EXPECT_LT(r.grassAfter, r.grassBefore) << "tearing out turf";
    EXPECT_GT(r.brokenReported, 0) << "every change goes through the game's hook";
    EXPECT_GT(r.mostParcels, 0u) << "water is lifted into the air out of the pond";
}

} // namespace tevak2
