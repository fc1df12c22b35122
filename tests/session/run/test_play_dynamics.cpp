// The loop in play on scripted input, with the world moving by itself: a
// bucket of water poured on a slope runs down and comes to rest, a charge lit
// with flint and steel drops to the ground and leaves a crater, and fire lit on
// a wooden floor spreads and burns out.

#include "support/GlTestSupport.h"
#include "support/PastMenusRun.h"
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "game/explosives/TntSystem.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "render/Screenshots.h"
#include "session/world/Streaming.h"
#include "util/Paths.h"
#include "world/dynamics/Fluid.h"
#include "staging/StagedRuns.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

// The picture lands beside the executable for a person to look at; no expectation reads it back.
void dynShot(Session& s, const char* name)
{
    writeScreenshot(*s.device, paths::exeDir() + "/" + name, s.window->fbWidth, s.window->fbHeight);
}

void dynSet(Session& s, const glm::ivec3& c, BlockId b)
{
    if (Dimension* d = currentDimension(s.world))
        d->world.setBlock(c.x, c.y, c.z, b);
}

// A missing dimension reads as Air, so counts of water, fire or planks come out as 0.
BlockId dynBlock(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    return d != nullptr ? d->world.getBlock(c.x, c.y, c.z) : BlockId::Air;
}

// Puts the player at a cell looking at a point, holding one item.
void dynAim(Session& s, const glm::ivec3& feet, const glm::vec3& target, ItemId item)
{
    Player& p = s.world.player;
    // The half cell centres the body in x and z, with the feet on the cell's floor. This has to
    // come before eyePos() is read for the direction below.
    p.pos = glm::vec3(feet) + glm::vec3(0.5f, 0.0f, 0.5f);
    p.vel = glm::vec3(0.0f);
    // Flying at zero velocity lets the body stay where it is put, also for the views taken from
    // two cells above the field.
    p.flying = true;
    const glm::vec3 d = target - p.eyePos();
    // Yaw is measured from +x towards +z, in degrees. Pouring looks along +x, a yaw of 0; lighting
    // the charge looks from z -9.5 to z -13, a yaw of -90. The target must differ from the eye, or
    // the length divided by is zero.
    p.camera.yaw = std::atan2(d.z, d.x) * 57.29578f;
    p.camera.pitch = std::asin(d.y / glm::length(d)) * 57.29578f;
    p.syncCamera();
    // Replaces whatever the selected hotbar slot held, so the next click uses this item.
    s.world.inventory.slot(s.world.inventory.selectedHotbar()) = ItemStack(item, 1);
}

// The scenes, laid beside the player's arrival: a stepped slope running +x,
// a charge hanging in the air over a stone field, and a roofed plank floor.
struct DynScene {
    // The cell of the player's feet. The field's top layer lies one below it, at y -1, so a charge
    // at y 3 hangs three cells above the ground.
    glm::ivec3 origin{0};
    glm::ivec3 pour() const { return origin + glm::ivec3(2, 0, 0); }
    glm::ivec3 charge() const { return origin + glm::ivec3(0, 3, -14); }
    glm::ivec3 fireFloor() const { return origin + glm::ivec3(0, -1, 14); }
};

// Needs the origin already set, which dynInput does on pass 1. The order matters: the box is
// emptied and floored first, then the slope, the charge and the plank floor are set into it.
void dynBuild(Session& s, const DynScene& sc)
{
    const glm::ivec3 o = sc.origin;
    for (int x = -4; x <= 16; ++x)
        for (int z = -20; z <= 20; ++z) {
            for (int y = -8; y <= 8; ++y)
                dynSet(s, o + glm::ivec3(x, y, z), BlockId::Air);
            for (int y = -9; y <= -2; ++y)
                dynSet(s, o + glm::ivec3(x, y, z), BlockId::Stone);
            dynSet(s, o + glm::ivec3(x, -1, z), BlockId::Stone);
        }
    // The slope: a channel one cell wide, a lip of two cells, then one step down
    // per cell to a flat bottom seven blocks lower.
    for (int x = 1; x <= 14; ++x)
        for (int z = -1; z <= 1; ++z) {
            // Top of the stone in the channel: -1 at x 1 and 2, -2 at x 3, and so on down to -8 at
            // x 9, where the clamp keeps it flat to x 14. The cells at z -1 and 1 stay stone up to
            // y 0 as walls.
            const int top = -1 - std::clamp(x - 2, 0, 7);
            for (int y = -8; y <= 0; ++y)
                dynSet(s, o + glm::ivec3(x, y, z), y <= top || z != 0 ? BlockId::Stone : BlockId::Air);
        }
    dynSet(s, sc.charge(), BlockId::Tnt);
    // The scene was laid cell by cell: its chunks relight over the next passes.
    if (Dimension* d = currentDimension(s.world))
        for (int x = (o.x - 4) >> 4; x <= (o.x + 16) >> 4; ++x)
            for (int z = (o.z - 20) >> 4; z <= (o.z + 20) >> 4; ++z)
                d->world.queueRelight({x, z});
    // The wooden floor, 5 x 5, under a stone roof so that no rain reaches it.
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z <= 2; ++z) {
            // The planks replace the field's top layer; the roof four cells higher leaves three
            // open cells for the fire and for the player's aim from outside.
            dynSet(s, sc.fireFloor() + glm::ivec3(x, 0, z), BlockId::Planks);
            dynSet(s, sc.fireFloor() + glm::ivec3(x, 4, z), BlockId::Stone);
        }
}

// Adds the water lying in cells to the water in the air; without the second part, a count taken
// while some is falling would come out short. Needs a current dimension, which dynCheck has made
// sure of.
int dynWaterUnits(Session& s, const DynScene& sc)
{
    const Dimension* d = currentDimension(s.world);
    int units = 0;
    for (int x = -4; x <= 16; ++x)
        for (int z = -3; z <= 3; ++z)
            for (int y = -8; y <= 2; ++y)
                units += volumeAt(d->world, sc.origin + glm::ivec3(x, y, z), BlockId::Water);
    return units + d->fluid->airborneVolume(BlockId::Water);
}

// Both corners belong to the box; a corner pair in the wrong order counts 0.
int dynCount(Session& s, glm::ivec3 lo, glm::ivec3 hi, BlockId b)
{
    int n = 0;
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                n += dynBlock(s, {x, y, z}) == b ? 1 : 0;
    return n;
}

// Passes from the first playing pass; each pass is a tenth of a second, except
// in the charge's phase: bodies and fuses step by at most a thirtieth a pass.
constexpr int kBuild = 2, kPour = 6, kPourCheck = 8, kWaterRest = 108;
constexpr int kLight = 112, kLightCheck = 114, kFallCheck = 170, kBlastCheck = 250;
// The fire has 570 - 254 = 316 passes of a tenth of a second, about 31 seconds, to burn out.
constexpr int kFire = 254, kFireSpreadBy = 290, kFireOutBy = 570, kDynEnd = 574;

// The short passes run from 110 to 251, two passes before the click on the charge until the aim at
// the planks. From the click to the crater check that makes 138 / 30 = 4.6 seconds.
double dynPassLength(int frame) { return frame >= kLight - 2 && frame < kFire - 2 ? 1.0 / 30.0 : 0.1; }

// What the passes saw, compared after the run. Defaults such as -1 charges, -1 fires and a lowest
// height of 1e9 make an expectation fail when its check was never reached.
struct DynRun {
    int playStart = -1;
    int frame = 0;
    DynScene scene;
    bool poured = false;
    int unitsPoured = 0, unitsAtRest = 0;
    bool pourCellEmpty = false, reachedBottom = false, stopped = false;
    bool lit = false;
    float chargeStartY = 0.0f, chargeLowestY = 1e9f;
    glm::vec3 chargeLast{0.0f};
    int chargesLeft = -1;
    BlockId craterTop = BlockId::Stone;
    bool crater = false;
    int planksBefore = 0, maxFires = 0, firesAtEnd = -1, planksAtEnd = 0;
};

// Runs before the frame's work, dynCheck after it, both with the same pass number. Aims for a
// click are set two passes ahead of it, so a whole frame runs with the new view and item first.
void dynInput(Session& s, DynRun& r, int f)
{
    Input& in = s.input;
    const DynScene& sc = r.scene;
    if (f == 1) {
        s.world.player.mode = GameMode::Creative;
        r.scene.origin = glm::ivec3(glm::floor(s.world.player.pos)) + glm::ivec3(0, 0, 0);
    }
    if (f == kBuild)
        dynBuild(s, sc);
    // Aims at the top face of the stone under the pour cell, two cells along +x.
    if (f == kPour - 2)
        dynAim(s, sc.origin, glm::vec3(sc.pour()) + glm::vec3(0.5f, 0.0f, 0.5f), items::WaterBucket);
    if (f == kPour)
        in.scripted.mouse[1] = 1;
    // The extra 1.0 in z puts the target on the charge's face towards the player.
    if (f == kLight - 2)
        dynAim(s, sc.origin + glm::ivec3(0, 0, -10), glm::vec3(sc.charge()) + glm::vec3(0.5f, 0.5f, 1.0f),
               items::FlintAndSteel);
    if (f == kLight)
        in.scripted.mouse[1] = 1;
    if (f == kFallCheck - 1)
        dynAim(s, sc.origin + glm::ivec3(0, 2, -9), r.chargeLast, items::FlintAndSteel);
    if (f == kBlastCheck - 1)
        dynAim(s, sc.origin + glm::ivec3(0, 2, -9), glm::vec3(sc.charge()) + glm::vec3(0.5f, -4.0f, 0.5f),
               items::FlintAndSteel);
    if (f == kFire - 2)
        dynAim(s, sc.origin + glm::ivec3(0, 0, 10), glm::vec3(sc.fireFloor()) + glm::vec3(0.5f, 1.0f, 0.5f),
               items::FlintAndSteel);
    if (f == kFire)
        in.scripted.mouse[1] = 1;
}

void dynCheck(Session& s, DynRun& r, int f)
{
    const DynScene& sc = r.scene;
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    if (f == kPourCheck) {
        // Two passes after the click the water may already have left its cell, so water anywhere
        // in the counted box or in the air also shows that the bucket was emptied.
        r.poured = dynBlock(s, sc.pour()) == BlockId::Water || dynWaterUnits(s, sc) > 0;
        r.unitsPoured = dynWaterUnits(s, sc);
        dynShot(s, "play_dyn_pour.png");
    }
    if (f == kWaterRest) {
        r.unitsAtRest = dynWaterUnits(s, sc);
        // A thin film may stay behind: under 4 units, a quarter of the 16 poured, counts as run
        // off.
        r.pourCellEmpty = volumeAt(d->world, sc.pour(), BlockId::Water) < 4;
        r.reachedBottom = dynCount(s, sc.origin + glm::ivec3(10, -8, 0), sc.origin + glm::ivec3(14, 0, 0),
                                   BlockId::Water) > 0;
        // Rest needs both: no cell waiting for a flow step and no parcel still in the air.
        r.stopped = d->fluid->pending() == 0 && d->fluid->parcels().empty();
        dynShot(s, "play_dyn_water_rest.png");
    }
    if (f == kLightCheck) {
        r.lit = d->tnt->activeCount() == 1 && dynBlock(s, sc.charge()) == BlockId::Air;
        r.chargeStartY = d->tnt->chargeCenter(0).y;
    }
    if (f > kLightCheck && f <= kFallCheck && d->tnt->activeCount() == 1)
        r.chargeLowestY = std::min(r.chargeLowestY, d->tnt->chargeCenter(0).y);
    // Once the charge has gone off there is nothing left to ask for a position, so the last one
    // seen is kept to find the ground under the blast.
    if (f > kLightCheck && f < kBlastCheck && d->tnt->activeCount() == 1)
        r.chargeLast = d->tnt->chargeCenter(0);
    if (f == kFallCheck)
        dynShot(s, "play_dyn_charge_fallen.png");
    // Repeats until the count reaches 0 and then stops, so the crater is judged on the pass where
    // the charge vanished. A charge that never goes off leaves the count at 1 and no crater.
    if (f > kLightCheck && f <= kBlastCheck && r.chargesLeft != 0) {
        // A charge resting with its centre at y 0.5 gives cell 0 and ground cell -1; the crater
        // needs air there and in the cell below.
        const glm::ivec3 ground = glm::ivec3(glm::floor(r.chargeLast)) + glm::ivec3(0, -1, 0);
        r.chargesLeft = static_cast<int>(d->tnt->activeCount());
        r.craterTop = dynBlock(s, ground);
        r.crater = d->tnt->activeCount() == 0 && dynBlock(s, ground) == BlockId::Air &&
                   dynBlock(s, ground + glm::ivec3(0, -1, 0)) == BlockId::Air;
    }
    if (f == kBlastCheck)
        dynShot(s, "play_dyn_crater.png");
    // Two layers: the planks and the cells just above them.
    const glm::ivec3 lo = sc.fireFloor() + glm::ivec3(-2, 0, -2), hi = sc.fireFloor() + glm::ivec3(2, 1, 2);
    if (f == kFire - 1)
        r.planksBefore = dynCount(s, lo, hi, BlockId::Planks);
    // Keeps the peak, since the number of fires rises and falls between passes. One click lights
    // one, so more than one means it spread.
    if (f > kFire && f <= kFireOutBy)
        r.maxFires = std::max(r.maxFires, dynCount(s, lo, hi, BlockId::Fire));
    if (f == kFireSpreadBy)
        dynShot(s, "play_dyn_fire.png");
    if (f == kFireOutBy) {
        r.firesAtEnd = dynCount(s, lo, hi, BlockId::Fire);
        r.planksAtEnd = dynCount(s, lo, hi, BlockId::Planks);
        dynShot(s, "play_dyn_fire_out.png");
    }
}

} // namespace

TEST(PlayDynamics, WaterSettlesChargeBlowsCraterFireBurnsOut)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::PastMenusRun run("tevak2_play_dynamics", 3);
    DynRun r;
    run.driver.afterEvents = [&](Session& s) {
        run.beginPass(s);
        if (s.frame.gameState == GameState::Loading || r.playStart < 0)
            return;
        r.frame = run.pass - r.playStart;
        dynInput(s, r, r.frame);
    };
    run.driver.afterFrame = [&](Session& s) {
        // Loading runs at a sixtieth of a second a pass; the scenes' own lengths start with play.
        run.endPass(r.playStart >= 0 ? dynPassLength(r.frame) : 1.0 / 60.0);
        if (s.frame.gameState == GameState::Playing && r.playStart < 0)
            r.playStart = run.pass;
        // On the pass where play begins the frame number is still 0, which matches none of the
        // checks.
        if (r.playStart >= 0)
            dynCheck(s, r, r.frame);
        if (r.frame >= kDynEnd || run.pass > 4000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(r.playStart, 0) << "the world never finished loading";

    EXPECT_TRUE(r.poured) << "the bucket pours water at the top of the slope";
    EXPECT_EQ(r.unitsPoured, 16);
    EXPECT_TRUE(r.pourCellEmpty) << "the water ran off where it was poured";
    EXPECT_TRUE(r.reachedBottom) << "and reached the low end of the slope";
    EXPECT_TRUE(r.stopped) << "after 10 s nothing flows any more";
    EXPECT_EQ(r.unitsAtRest, 16) << "no unit was lost or made on the way";

    EXPECT_TRUE(r.lit) << "flint and steel lights the charge; its block is gone";
    // The starting height is read two passes after the click, so the limit is 2.5 of the three
    // cells it hangs above the ground.
    EXPECT_LT(r.chargeLowestY, r.chargeStartY - 2.5f) << "the primed charge drops to the ground";
    EXPECT_TRUE(r.crater) << "and leaves a crater: " << r.chargesLeft << " charges left, "
                          << static_cast<int>(r.craterTop) << " under (" << r.chargeLast.x << ", " << r.chargeLast.y
                          << ", " << r.chargeLast.z << ")";

    EXPECT_GT(r.maxFires, 1) << "fire on the wooden floor spreads";
    EXPECT_EQ(r.firesAtEnd, 0) << "and burns out";
    EXPECT_LT(r.planksAtEnd, r.planksBefore) << "taking planks with it";
}

} // namespace tevak2
