/*
 * Builds small worlds by hand, runs the fluid simulation in them with fixed time steps and checks
 * what the water does to itself and to bodies in it. The cases cover drains, spills, currents,
 * jets, portals between two worlds, generated rivers and a tornado over water. Where bodies are
 * simulated, the fluid is ticked before the entity manager or player controller in each step, so
 * that they are pushed by the current state. Some cases also add up water volume, including
 * parcels in the air, to show that none is lost or created.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/storms/TornadoSystem.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "settings/Settings.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"
#include "world/gen/RiverGraph.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace tevak2 {

namespace {

// Adds up water in sixteenths of a block over inclusive bounds. State 0 is a full 16 units and
// state 12 leaves 4; state 255 is counted as full too, since 16 - 255 would make the sum negative.
// Water in flight isn't in the blocks, so callers add airborneVolume.
int motionUnits(const World& w, int x0, int x1, int y0, int y1, int z0, int z1)
{
    int units = 0;
    for (int y = y0; y <= y1; ++y)
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (w.getBlock(x, y, z) == BlockId::Water) {
                    const uint8_t s = w.getBlockState(x, y, z);
                    units += s == 255 ? 16 : 16 - s;
                }
    return units;
}

// Makes a 25 by 25 pool with water from y 60 to 65, on stone and inside walls that rise to 66. The
// optional drain is a shaft one block wide leading to a 9 by 9 by 7 chamber. The chamber and shaft
// hold 582 blocks against 3750 in the pool, so they can fill up without emptying it.
void makeBasin(World& w, bool withDrain)
{
    for (int x = -14; x <= 14; ++x)
        for (int z = -14; z <= 14; ++z) {
            // This covers the z walls only; the x walls are caught in the stone test below, which
            // has to come before the water branch.
            const bool rim = std::abs(z) >= 13;
            for (int y = 36; y <= 66; ++y) {
                if (rim || y <= 59 || std::abs(x) >= 13)
                    w.setBlock(x, y, z, BlockId::Stone);
                else if (y <= 65)
                    w.setBlockWithState(x, y, z, BlockId::Water, 0);
            }
        }
    if (!withDrain)
        return;
    for (int y = 45; y <= 59; ++y)
        w.setBlock(0, y, 0, BlockId::Air);
    for (int x = -4; x <= 4; ++x)
        for (int z = -4; z <= 4; ++z)
            for (int y = 38; y <= 44; ++y)
                w.setBlock(x, y, z, BlockId::Air);
}

// Brings the change in angle back to within half a turn, so steps can be summed across the jump in
// atan2. From 3.0 to -3.0 the raw difference is -6.0, which becomes about 0.283, the short way
// round.
float motionAngleStep(float from, float to)
{
    float d = to - from;
    while (d > 3.14159f)
        d -= 6.28318f;
    while (d < -3.14159f)
        d += 6.28318f;
    return d;
}

// Height is ignored, and the angle grows from +x towards +z, the same sense as a positive rotation
// in the tangent used below.
float motionAngle(const glm::vec3& p, const glm::vec3& centre) { return std::atan2(p.z - centre.z, p.x - centre.x); }

void stitchChunk(World& w, int cx, int cz) { w.getOrCreateChunk({cx, cz})->setState(Chunk::State::Stitched); }

// Lets the pool run into the shaft until a drain forms, samples the push beside and above it, then
// lets a cow and an idle player drift in the same water. Both runs carry on the same clock t, and
// the volume is compared at the very end, after all of them.
void motionWhirlpool()
{
    World world;
    makeBasin(world, true);
    Fluid fluid(world);
    const int initial = motionUnits(world, -14, 14, 36, 66, -14, 14);
    CHECK(initial == 25 * 25 * 6 * 16);
    // The shaft was carved before this Fluid existed, so the water above it has to be scheduled by
    // hand.
    fluid.scheduleAround({0, 60, 0}, 0);
    for (int i = 1; i <= 160; ++i)
        fluid.tick(0.025 * i, 100);
    // Accepts only a strong drain close to the shaft's centre at (0.5, 0.5). The pointer refers to
    // an entry in the fluid's own list.
    const FluidDrain* found = nullptr;
    for (const FluidDrain& d : fluid.drains())
        if (d.flow >= 24.0f && std::abs(d.pos.x - 0.5f) <= 1.6f && std::abs(d.pos.z - 0.5f) <= 1.6f)
            found = &d;
    CHECK(found != nullptr);
    // Continues from the 160 ticks of 0.025 s above, so time never runs backwards for the fluid.
    double t = 4.0;
    if (found != nullptr) {
        const glm::vec3 size(0.6f, 1.8f, 0.6f);
        const FluidPush push = fluid.pushAt({3.5f, 63, 0.5f}, size, t);
        const FluidPush throat = fluid.pushAt({0.5f, 61, 0.5f}, size, t);
        // Radial points from the drain out to the sample. For a drain at (0.5, 0.5) it is (1, 0)
        // and the tangent is (0, 1) times the rotation, so the two dot products below separate
        // swirl from inward pull.
        const glm::vec2 radial = glm::normalize(glm::vec2(3.5f - found->pos.x, 0.5f - found->pos.z));
        const glm::vec2 tangent = found->rotation * glm::vec2(-radial.y, radial.x);
        // The top water layer is at y 65, so its upper face lies at 66.
        CHECK(std::abs(found->surfaceY - 66.0f) <= 1.0f);
        CHECK(found->radius() >= 2.5f && found->strength() >= 0.8f);
        CHECK(std::abs(found->rotation) == 1.0f);
        CHECK(push.drag > 0.9f);
        CHECK(glm::dot(glm::vec2(push.current.x, push.current.z), tangent) > 0.3f);
        CHECK(glm::dot(glm::vec2(push.current.x, push.current.z), -radial) > 0.0f);
        CHECK(throat.current.y < -1.0f);

        // The drain record may move as the list changes; keep what the body runs need.
        const glm::vec3 centre = found->pos;
        const float rotation = found->rotation;
        // A cow in the pool is carried round the drain in its swirl sense.
        {
            EntityManager em(world, 91, DimId::Overworld);
            // Samples at the time of the last fluid tick, which is why the loop below ticks the
            // fluid before the entities.
            em.fluidPush = [&fluid](const glm::vec3& pos, const glm::vec3& size) {
                return fluid.pushAt(pos, size, fluid.lastTickTime());
            };
            Player far;
            far.pos = glm::vec3(0.5f, 90.0f, 30.0f);
            Inventory farInventory;
            const glm::vec3 start(3.5f, 64.0f, 0.5f);
            em.spawn(EntityType::Cow, start);
            em.flushPending();
            // The id is kept instead of a pointer, as the list may change during updates. It can
            // be read only after flushPending, and the cow is looked up again in every step.
            const uint32_t cowId = em.entities().empty() ? 0u : em.entities().back().netId;
            float lastCow = motionAngle(start, centre);
            float swept = 0.0f;
            for (int i = 0; i < 40; ++i) {
                t += 0.05;
                fluid.tick(t, 100);
                em.update(far, farInventory, 0.05f, t, false, false, false, {}, 0.3f);
                const Entity* cow = em.entityByNetId(cowId);
                if (cow == nullptr)
                    break;
                const float a = motionAngle(cow->pos, centre);
                swept += motionAngleStep(lastCow, a);
                lastCow = a;
            }
            // Multiplying by the rotation, which is 1 or -1, makes movement with the swirl
            // positive whichever way the drain turns.
            selftest::report(swept * rotation > 0.4f, "swept * found->rotation > 0.4f", __FILE__, __LINE__);
        }
        for (const glm::ivec2 c : {glm::ivec2(-1, -1), glm::ivec2(0, -1), glm::ivec2(-1, 0), glm::ivec2(0, 0)})
            stitchChunk(world, c.x, c.y);
        Player player;
        player.pos = glm::vec3(4.5f, 63.2f, 0.5f);
        player.syncCamera();
        Settings settings;
        Inventory inventory;
        Input idle;
        PlayerController controller(player);
        controller.world = &world;
        controller.fluid = &fluid;
        controller.inventory = &inventory;
        controller.settings = &settings;
        const float r0 = glm::length(glm::vec2(player.pos.x - centre.x, player.pos.z - centre.z));
        float last = motionAngle(player.pos, centre);
        float playerSwept = 0.0f;
        for (int i = 0; i < 60; ++i) {
            t += 1.0 / 60.0;
            fluid.tick(t, 100);
            // The input is idle, so the sweep and the smaller radius checked below can't come from
            // steering.
            controller.update(idle, 1.0 / 60.0, true, t, 0.12f);
            const float a = motionAngle(player.pos, centre);
            playerSwept += motionAngleStep(last, a);
            last = a;
        }
        const float r1 = glm::length(glm::vec2(player.pos.x - centre.x, player.pos.z - centre.z));
        selftest::report(playerSwept * rotation > 0.3f, "playerSwept * found->rotation > 0.3f", __FILE__, __LINE__);
        CHECK(r1 < r0);
    }
    // Water falling through the shaft is partly in the air, so both forms are added before
    // comparing with the start.
    const int now = motionUnits(world, -14, 14, 36, 66, -14, 14) + fluid.airborneVolume(BlockId::Water);
    CHECK(now == initial);
}

// Opens a gap in one wall so that the pool pours out sideways. Strong flow alone must not register
// as a drain; the limit of 24 is the one the whirlpool has to reach.
void motionSpill()
{
    World world;
    makeBasin(world, false);
    Fluid fluid(world);
    // Extends the floor beyond the wall, so the spill runs over a level surface and doesn't drop
    // at the gap.
    for (int x = 13; x <= 40; ++x)
        for (int z = -14; z <= 14; ++z)
            world.setBlock(x, 59, z, BlockId::Stone);
    for (int x = 13; x <= 14; ++x)
        for (int y = 60; y <= 66; ++y)
            for (int z = -3; z <= 3; ++z)
                world.setBlock(x, y, z, BlockId::Air);
    // Wakes the column of water at x 12 that faces the gap, since the blocks were changed without
    // the fluid being told.
    for (int z = -3; z <= 3; ++z)
        for (int y = 60; y <= 65; ++y)
            fluid.scheduleAround({12, y, z}, 0);
    for (int i = 1; i <= 160; ++i)
        fluid.tick(0.025 * i, 100);
    int active = 0;
    for (const FluidDrain& d : fluid.drains())
        if (d.flow >= 24.0f)
            ++active;
    CHECK(active == 0);
}

// The fluid is never ticked here: pushAt has to work out the current from the blocks as they
// stand, so each edit shows in the next call.
void motionChannel()
{
    World world;
    for (int x = 0; x <= 10; ++x)
        for (int y = 59; y <= 62; ++y)
            for (int z = 0; z <= 10; ++z)
                world.setBlock(x, y, z, BlockId::Stone);
    for (int x = 3; x <= 7; ++x)
        world.setBlock(x, 60, 5, BlockId::Air);
    // Cell 4 holds 16 units and cell 5 only 4, so the current must run towards +x. The stone on
    // both sides keeps z at zero.
    world.setBlockWithState(4, 60, 5, BlockId::Water, 0);
    world.setBlockWithState(5, 60, 5, BlockId::Water, 12);
    Fluid fluid(world);
    const glm::vec3 at(4.5f, 60, 5.5f);
    const glm::vec3 size(0.6f, 0.9f, 0.6f);
    const FluidPush push = fluid.pushAt(at, size, 0);
    CHECK(push.drag > 0.0f && push.current.x > 0.5f && std::abs(push.current.z) < 0.01f);
    world.setBlockWithState(5, 60, 5, BlockId::Water, 0);
    const FluidPush still = fluid.pushAt(at, size, 0);
    CHECK(glm::length(still.current) < 0.01f);
    // The two cells are level by now, so whatever current is measured comes from this callback
    // alone.
    fluid.riverCurrent = [](int32_t, int32_t) { return glm::vec2(0.0f, 1.5f); };
    const FluidPush river = fluid.pushAt(at, size, 0);
    CHECK(std::abs(river.current.z - 1.5f) < 0.01f);
}

void motionJet()
{
    World world;
    world.setBlock(8, 59, 8, BlockId::Stone);
    Fluid f(world);
    const glm::vec3 at(8.5f, 60.6f, 8.5f);
    const glm::vec3 size(0.6f, 1.8f, 0.6f);
    CHECK(f.launch({BlockId::Water, 12, {8.5f, 61.0f, 8.5f}, {0.0f, 20.0f, 0.0f}}, 0.0));
    f.tick(0.016, 100);
    const FluidPush jet = f.pushAt(at, size, f.lastTickTime());
    CHECK(jet.jetCoverage > 0.3f && jet.jet.y > 10.0f);
    // Counts on from tick 1 above to about 1.9 s, by which time the single parcel must have
    // stopped pushing altogether.
    for (int m = 2; m <= 119; ++m)
        f.tick(0.016 * m, 100);
    const FluidPush after = f.pushAt(at, size, f.lastTickTime());
    CHECK(after.jetCoverage == 0.0f);
}

// Fires water upwards under a standing player for the first 30 of 90 frames. The highest point is
// kept because the player may fall back before the loop ends; it has to be over 3 blocks above the
// floor's top at y 60.
void motionJetLift()
{
    World world;
    for (int x = 4; x <= 12; ++x)
        for (int z = 4; z <= 12; ++z)
            world.setBlock(x, 59, z, BlockId::Stone);
    stitchChunk(world, 0, 0);
    Fluid fluid(world);
    Player player;
    player.pos = glm::vec3(8.5f, 60, 8.5f);
    player.syncCamera();
    Settings settings;
    Inventory inventory;
    Input idle;
    PlayerController controller(player);
    controller.world = &world;
    controller.fluid = &fluid;
    controller.inventory = &inventory;
    controller.settings = &settings;
    float peak = 60.0f;
    for (int i = 1; i <= 90; ++i) {
        const double t = i / 60.0;
        if (i <= 30)
            fluid.launch({BlockId::Water, 8, {8.5f, 60.3f, 8.5f}, {0, 22, 0}}, t);
        fluid.tick(t, 100);
        controller.update(idle, 1.0 / 60.0, true, t, 0.12f);
        peak = std::max(peak, player.pos.y);
    }
    CHECK(peak > 63.0f);
}

// A tank walled in stone from y 59 to 90 whose inside is x and z 6..10.
void motionTank(World& w)
{
    for (int y = 59; y <= 90; ++y)
        for (int x = 5; x <= 11; ++x) {
            w.setBlock(x, y, 5, BlockId::Stone);
            w.setBlock(x, y, 11, BlockId::Stone);
        }
    // These walls skip z 5 and 11, where the first pass has already set the corners.
    for (int y = 59; y <= 90; ++y)
        for (int z = 6; z <= 10; ++z) {
            w.setBlock(5, y, z, BlockId::Stone);
            w.setBlock(11, y, z, BlockId::Stone);
        }
    for (int x = 6; x <= 10; ++x)
        for (int z = 6; z <= 10; ++z)
            w.setBlock(x, 59, z, BlockId::Stone);
}

// Routes only the cell in the middle of the tank floor, and leads to the same spot in the other
// tank. The target isn't owned and the rotation is captured by reference, so both must outlive
// every tick that uses the route.
std::function<bool(const glm::ivec3&, FluidPortalRoute&)> loopRoute(Fluid* target, const glm::mat3& rotation)
{
    return [target, &rotation](const glm::ivec3& cell, FluidPortalRoute& route) {
        if (cell != glm::ivec3(8, 60, 8))
            return false;
        route.target = target;
        route.pos = glm::vec3(8.5f, 60.2f, 8.5f);
        route.entryNormal = glm::vec3(0, 1, 0);
        route.exitNormal = glm::vec3(0, 1, 0);
        route.basis = rotation;
        return true;
    };
}

void motionPortalLoop()
{
    // The second column flips y, so water falling in at (0, -9, 0) leaves as (0, 9, 0) and shoots
    // up into the other tank.
    const glm::mat3 upward(glm::vec3(1, 0, 0), glm::vec3(0, -1, 0), glm::vec3(0, 0, 1));
    World first;
    World second;
    motionTank(first);
    motionTank(second);
    for (int y = 60; y <= 67; ++y)
        for (int x = 6; x <= 10; ++x)
            for (int z = 6; z <= 10; ++z)
                first.setBlockWithState(x, y, z, BlockId::Water, 0);
    Fluid in(first);
    Fluid out(second);
    in.cellPortal = loopRoute(&out, upward);
    out.cellPortal = loopRoute(&in, upward);
    // Only the first tank is scheduled. The second starts empty and gets its water through the
    // portal.
    in.scheduleAround({8, 60, 8}, 0);
    double t = 0.0;
    for (int i = 0; i < 2400; ++i) {
        t += 0.025;
        in.tick(t, 100);
        out.tick(t, 100);
    }
    const int left = motionUnits(first, 6, 10, 60, 90, 6, 10) + in.airborneVolume(BlockId::Water);
    const int right = motionUnits(second, 6, 10, 60, 90, 6, 10) + out.airborneVolume(BlockId::Water);
    // The start was 25 columns of 8 full blocks, 3200 units. After 60 simulated seconds the sum
    // must be the same, with nothing in flight and the tanks at most 800 units apart, which is two
    // full layers; 2000 against 1200 would just pass.
    CHECK(left + right == 25 * 8 * 16);
    CHECK(in.airborneVolume(BlockId::Water) + out.airborneVolume(BlockId::Water) == 0);
    CHECK(std::abs(left - right) <= 2 * 25 * 16);
}

// Probes 12 places along a diagonal, takes the river crossing near each and compares the water
// level 20 blocks up and down its direction. Equal levels are fine; only a higher one downstream
// counts against it.
void motionRivers()
{
    WorldGen gen(1337, GenMode::Overworld, SuperflatConfig{});
    int checked = 0;
    int uphill = 0;
    for (int i = 0; i < 12; ++i) {
        RiverCrossing c;
        if (!gen.nearestMainRiver(-1500 + 271 * i, 900 - 233 * i, 600, c))
            continue;
        const RiverSample up = gen.riverSampleAt(static_cast<int>(std::lround(c.x - 20.0f * c.dirX)),
                                                 static_cast<int>(std::lround(c.z - 20.0f * c.dirZ)));
        const RiverSample down = gen.riverSampleAt(static_cast<int>(std::lround(c.x + 20.0f * c.dirX)),
                                                   static_cast<int>(std::lround(c.z + 20.0f * c.dirZ)));
        if (up.feature == 0 || down.feature == 0)
            continue;
        ++checked;
        if (down.waterY > up.waterY)
            ++uphill;
    }
    // Without a minimum number of compared crossings, the uphill check would also pass when no
    // river was found.
    CHECK(checked >= 3);
    CHECK(uphill == 0);
}

void motionStorminess()
{
    // At 100, below the 1200 limit, tornadoes are ruled out; at 1300 the last argument comes back
    // unchanged, even when it is 0. With the first argument false, no distance helps.
    CHECK(TornadoSystem::overworldStorminess(true, 100.0f, 1200.0f, 0.9f) == TornadoSystem::kNoNaturalTornadoes);
    CHECK(TornadoSystem::overworldStorminess(true, 1300.0f, 1200.0f, 0.9f) == 0.9f);
    CHECK(TornadoSystem::overworldStorminess(true, 1300.0f, 1200.0f, 0.0f) == 0.0f);
    CHECK(TornadoSystem::overworldStorminess(false, 99999.0f, 1200.0f, 1.0f) == TornadoSystem::kNoNaturalTornadoes);
}

void motionTornadoOverWater()
{
    World world;
    for (int z = -100; z <= 100; ++z)
        for (int x = -100; x <= 100; ++x) {
            world.setBlock(x, 60, z, BlockId::Bedrock);
            world.setBlockWithState(x, 61, z, BlockId::Water, 0);
        }
    Fluid fluid(world);
    EntityManager entities(world, 3, DimId::Overworld);
    FireSystem fire(world, 3);
    TornadoSystem tornado(world, entities, fire, 3);
    // Connected before the forced start, so the tornado has the fluid from its first tick.
    tornado.fluid = &fluid;
    tornado.forceStart({0, 62, 0}, 1, 0.0f, TornadoKind::Rope, 0.0f);
    int lifted = 0;
    for (int n = 1; n <= 100; ++n) {
        // Adds up what each tick returns over 10 s. The fluid is ticked afterwards, so it handles
        // in the same step what the tornado has just changed.
        lifted += tornado.tick(0.1 * n, 0.1f, -1.0f, {0, 62, 0}, nullptr);
        fluid.tick(0.1 * n, 100);
    }
    CHECK(lifted >= 30);
}

} // namespace

void testWaterMotion()
{
    selftest::describe("water motion: whirlpools, currents, jets");
    // Must come before the cases below, which all work with block ids.
    BlockRegistry::init();
    motionWhirlpool();
    motionSpill();
    motionChannel();
    motionJet();
    motionJetLift();
    // The ratio of 30 to 4 is 7.5, whose square root is about 2.74, so growth by square root
    // clears the factor of 2.5.
    CHECK(Fluid::headSpeed(24.0f, 30.0f) > Fluid::headSpeed(24.0f, 4.0f) * 2.5f);
    CHECK(Fluid::headSpeed(24.0f, 1000.0f) <= Fluid::kMaxSpeed);
    motionPortalLoop();
    motionRivers();
    motionStorminess();
    motionTornadoOverWater();
}

} // namespace tevak2
