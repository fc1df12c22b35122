/*
 * Follows fluid once it leaves the block grid and flies as parcels: launched by hand, lifted out
 * of a cell, steered by a current block, sent through a portal into another world, or carried up
 * by a tornado. The common thread is volume, since what leaves a cell must turn up in the air or
 * in another cell. Parcels move when Fluid::tick is given a later time, so the checks feed it
 * exact times and compare the result with worked-out motion. A last check writes and reads back a
 * portal record.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "block/ZodazedFlow.h"
#include "entity/EntityManager.h"
#include "game/portalguns/PortalArsenal.h"
#include "game/storms/TornadoSystem.h"
#include "world/ByteIO.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>

namespace tevak2 {

namespace {

// Five ticks of 0.02 cover 0.1 s, so speed must be 8 - g * 0.1 and height 80 + 0.8 - g * 0.005.
// For g = 30 that is 5 and 80.65. The height tolerance is tight enough that adding speed times
// step, with speed taken only at one end of each 0.02 step, would miss it.
void parcelsBallistic()
{
    for (const float gravity : {15.0f, 30.0f, 42.0f}) {
        World world;
        // The stone far below makes the chunk under the parcel exist. Without one a parcel does
        // not move, as parcelsWaiting checks.
        world.setBlock(8, 0, 8, BlockId::Stone);
        Fluid fluid(world);
        fluid.setGravity(gravity);
        CHECK(fluid.launch({BlockId::Water,4,{8.5f,80,8.5f},{2,8,0}},0));
        for (int i = 1; i <= 5; ++i)
            fluid.tick(0.02 * i, 100);
        CHECK(fluid.parcels().size()==1);
        // Calling front() on an empty list is undefined, so a lost parcel counts as one failed
        // check and the rest of this round is skipped.
        if (fluid.parcels().empty())
            continue;
        CHECK(std::abs(fluid.parcels().front().vel.y-(8.f-gravity*.1f))<.001f);
        CHECK(std::abs(fluid.parcels().front().pos.y-(80.8f-gravity*.005f))<.002f);
    }
}

// State 7 means 16 - 7 = 9 units, and they must all go into the air as the cell turns to air. A
// second lift finds nothing, returns false and must not add to the airborne volume.
void parcelsLift()
{
    World lifted;
    lifted.setBlockWithState(8, 65, 8, BlockId::Water, 7);
    Fluid lift(lifted);
    CHECK(lift.liftCell({8,65,8},{3,18,2},0));
    CHECK(lifted.getBlock(8,65,8)==BlockId::Air);
    CHECK(lift.airborneVolume(BlockId::Water)==9);
    CHECK(!lift.liftCell({8,65,8},{3,18,2},0));
    CHECK(lift.airborneVolume(BlockId::Water)==9);
}

// Runs at the default gravity, which the expected numbers put at 24: after 0.1 s the speed is 8 -
// 2.4 = 5.6 and the height 80.5 + 0.8 - 0.12 = 81.18. Sideways speed must stay at 6, giving x =
// 8.5 + 0.6 = 9.1.
void parcelsFlight(World& air)
{
    Fluid flight(air);
    CHECK(flight.launch({BlockId::Water,4,{8.5f,80.5f,8.5f},{6,8,0}},0));
    for (int i = 1; i <= 10; ++i)
        flight.tick(0.01 * i, 100);
    CHECK(flight.parcels().size()==1);
    if (flight.parcels().empty())
        return;
    const FluidParcel& p = flight.parcels().front();
    CHECK(glm::distance(p.pos,glm::vec3(9.1f,81.18f,8.5f))<.001f);
    CHECK(glm::distance(p.vel,glm::vec3(6,5.6f,0))<.001f);
}

// A parcel starts at rest in the cell just above the current block, so any motion along the
// block's direction comes from the push. Both speed and position must follow that direction after
// one short tick.
void parcelsSteering()
{
    for (int direction = 0; direction < 6; ++direction) {
        float speeds[2] = {0.0f, 0.0f};
        const BlockId falls[2] = {BlockId::ZodazedFall, BlockId::CompactZodazedFall};
        for (int run = 0; run < 2; ++run) {
            World world;
            world.setBlockWithState(8, 65, 8, falls[run], static_cast<uint8_t>(direction));
            Fluid fluid(world);
            CHECK(fluid.launch({BlockId::Water,4,{8.5f,66.5f,8.5f},{0,0,0}},0));
            fluid.tick(0.025, 100);
            CHECK(fluid.parcels().size()==1);
            if (fluid.parcels().empty())
                continue;
            const FluidParcel& p = fluid.parcels().front();
            speeds[run] = glm::length(p.vel);
            CHECK(glm::dot(p.vel,ZodazedFlow::direction(direction))>0);
            CHECK(glm::dot(p.pos-glm::vec3(8.5f,66.5f,8.5f),ZodazedFlow::direction(direction))>0);
        }
        // The compact block must push more than four times as hard as the plain one, measured over
        // the same 0.025 s.
        CHECK(speeds[1]>speeds[0]*4);
    }
}

// Counts like flowUnitsIn in the flow tests, but takes its bounds in the order x, y, z, so calls
// cannot be copied between the two as they stand.
int parcelsWaterIn(const World& w, int x0, int x1, int y0, int y1, int z0, int z1)
{
    int units = 0;
    for (int y = y0; y <= y1; ++y)
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (w.getBlock(x, y, z) == BlockId::Water)
                    units += 16 - w.getBlockState(x, y, z);
    return units;
}

void parcelsPortalDrain()
{
    World outletWorld;
    for (int z = 0; z <= 31; ++z)
        for (int x = 0; x <= 31; ++x)
            outletWorld.setBlock(x, 60, z, BlockId::Stone);
    // Stone below and on four sides leaves the portal as the way out for the water in this cell.
    World sourceWorld;
    for (const glm::ivec3 c : {glm::ivec3(9, 65, 8), glm::ivec3(7, 65, 8), glm::ivec3(8, 65, 9), glm::ivec3(8, 65, 7),
                               glm::ivec3(8, 64, 8)})
        sourceWorld.setBlock(c.x, c.y, c.z, BlockId::Stone);
    sourceWorld.setBlockWithState(8, 65, 8, BlockId::Water, 0);
    Fluid outlet(outletWorld);
    Fluid source(sourceWorld);
    // The route holds a bare pointer to outlet. outlet is declared before source, so it is
    // destroyed after it and the pointer stays valid for as long as source can use it.
    Fluid* target = &outlet;
    source.cellPortal = [target](const glm::ivec3& cell, FluidPortalRoute& route) {
        if (cell != glm::ivec3(8, 65, 8))
            return false;
        route.target = target;
        route.pos = glm::vec3(8.5f, 70.5f, 8.5f);
        route.entryNormal = glm::vec3(0, 1, 0);
        // A quarter turn about +z, as single precision gives it: downward becomes +x.
        route.basis = glm::mat3(glm::vec3(-4.371139e-8f, 1, 0), glm::vec3(-1, -4.371139e-8f, 0),
                                glm::vec3(0, 0, 0.99999994f));
        return true;
    };
    source.scheduleAround({8, 65, 8}, 0);
    const Fluid::Stats first = source.tick(0.1, 100);
    // The first tick sends 4 of the 16 units across, and they must already be in the outlet's air,
    // moving along +x.
    CHECK(first.portalTransfers==1 && outlet.airborneVolume(BlockId::Water)==4);
    CHECK(!outlet.parcels().empty() && outlet.parcels().front().vel.x>4);
    // Starts at k = 2, so the time goes on from 0.1 to 0.15 and ends at 2.6. Both fluids get the
    // same time, because a parcel handed over by one is then moved by the other.
    for (int k = 2; k <= 100; ++k) {
        const double t = 0.1 + 0.025 * k;
        source.tick(t, 100);
        outlet.tick(t, 100);
    }
    // Adds up the places the 16 units can be: in the air on either side, landed in the outlet
    // world, or still in the source cell.
    int volume = source.airborneVolume(BlockId::Water) + outlet.airborneVolume(BlockId::Water) +
                 parcelsWaterIn(outletWorld, 0, 31, 60, 94, 0, 31);
    if (sourceWorld.getBlock(8, 65, 8) == BlockId::Water)
        volume += 16 - sourceWorld.getBlockState(8, 65, 8);
    CHECK(volume==16);
    selftest::report(sourceWorld.getBlock(8, 65, 8) == BlockId::Air, "source.getBlock(8,65,8)==BlockId::Air", __FILE__,
                     __LINE__);
    CHECK(outlet.parcels().empty());
}

// The tornado stands on a sheet of full water cells one block deep, over bedrock. The loop ticks
// the tornado but not water, and each moved block must account for 16 airborne units. A block of
// another kind, or a cell taken without being launched, would break that equality.
void parcelsTornadoLift()
{
    World world;
    for (int z = -80; z <= 80; ++z)
        for (int x = -80; x <= 80; ++x) {
            world.setBlock(x, 63, z, BlockId::Bedrock);
            world.setBlockWithState(x, 64, z, BlockId::Water, 0);
        }
    Fluid water(world);
    EntityManager entities(world, 7, DimId::Overworld);
    FireSystem fire(world, 7);
    TornadoSystem tornado(world, entities, fire, 7);
    tornado.fluid = &water;
    tornado.forceStart({0, 65, 0}, 5, 0.0f, TornadoKind::Wedge, 0.0f);
    int moved = 0;
    int maxBatch = 0;
    for (int m = 1; m <= 80; ++m) {
        const int n = tornado.tick(0.1 * m, 0.1f, 1.0f, {0, 65, 0}, nullptr);
        moved += n;
        maxBatch = std::max(maxBatch, n);
    }
    CHECK(moved>4);
    CHECK(maxBatch>1);
    CHECK(maxBatch<=TornadoSystem::kFrameBlockBudget);
    CHECK(water.airborneVolume(BlockId::Water)==moved*16);
}

// Fills the list with one-unit parcels, so the airborne volume equals the parcel count. With no
// tick in between, none can land and free a place.
void parcelsCapacity(World& air)
{
    Fluid capped(air);
    for (size_t i = 0; i < Fluid::kMaxParcels; ++i)
        CHECK(capped.launch({BlockId::Lava,1,{8.5f,90,8.5f},{0,0,0}},0));
    CHECK(!capped.launch({BlockId::Lava,1,{8.5f,90,8.5f},{0,0,0}},0));
    CHECK(capped.airborneVolume(BlockId::Lava)==int(Fluid::kMaxParcels));
    air.setBlockWithState(9, 65, 9, BlockId::Water, 3);
    // A refused lift must leave the cell as it was. If the cell were cleared first, its 16 - 3 =
    // 13 units would be lost.
    CHECK(!capped.liftCell({9,65,9},{0,18,0},0));
    CHECK(air.getBlock(9,65,9)==BlockId::Water&&air.getBlockState(9,65,9)==3);
}

// No chunk exists under this parcel, so after a whole second it must still be exactly where it was
// launched, in spite of its speed.
void parcelsWaiting()
{
    World empty;
    Fluid waiting(empty);
    CHECK(waiting.launch({BlockId::Water,4,{100.5f,90,100.5f},{12,6,0}},0));
    waiting.tick(1.0, 100);
    // An empty queue still fails the one check, under its own text.
    if (waiting.parcels().empty())
        selftest::report(false, "waiting.parcels().front().pos==glm::vec3(100.5f,90,100.5f)", __FILE__, __LINE__);
    else
        CHECK(waiting.parcels().front().pos==glm::vec3(100.5f,90,100.5f));
}

// Phase 9: the portal arsenal's record reads back, and every strict prefix and
// a record with a zero normal are refused.
void parcelsSavedPortals()
{
    PortalArsenal arsenal;
    PortalOpening& first = arsenal.gun[8].p[0];
    first.open = 1;
    first.center = {4.0f, 70.0f, 8.0f};
    arsenal.gun[8].p[1] = first;
    // The second opening is a copy of the first, so the dimension is what tells them apart and
    // shows that it is saved for each opening.
    arsenal.gun[8].p[1].dim = static_cast<int32_t>(DimId::Zodazed);
    ByteWriter writer;
    writePortalArsenal(writer, arsenal);
    PortalArsenal restored;
    ByteReader reader(writer.data);
    CHECK(readPortalArsenal(reader,restored));
    CHECK(restored.gun[8].linked() && restored.gun[8].p[1].dim==int(DimId::Zodazed));
    for (size_t m = 0; m < writer.data.size(); ++m) {
        ByteReader shortRead(writer.data.data(), m);
        CHECK(!readPortalArsenal(shortRead,restored));
    }
    // first is a reference into arsenal, so this changes the record about to be written. The copy
    // in p[1] keeps its old normal, which means one bad opening is enough for a refusal.
    first.normal = glm::vec3(0.0f);
    ByteWriter broken;
    writePortalArsenal(broken, arsenal);
    ByteReader bad(broken.data);
    CHECK(!readPortalArsenal(bad,restored));
}

} // namespace

void testFluidParcels()
{
    selftest::describe("ballistic fluid, current steering, capacity, saved portals");
    BlockRegistry::init();
    // Counted, never printed: they hold by construction.
    CHECK(Fluid::fullVolume(BlockId::Water) == 16);
    CHECK(Fluid::fullVolume(BlockId::Lava) == 4);
    parcelsBallistic();
    parcelsLift();
    {
        // parcelsFlight and parcelsCapacity share this world. The second leaves water behind in
        // it, so it runs last.
        World air;
        air.setBlock(8, 0, 8, BlockId::Stone);
        parcelsFlight(air);
        parcelsSteering();
        // i ^ 1 flips the lowest bit and so pairs 0 with 1, 2 with 3 and 4 with 5; the two of a
        // pair must point opposite ways.
        for (int i = 0; i < 6; ++i)
            CHECK(ZodazedFlow::direction(i) == -ZodazedFlow::direction(i ^ 1));
        CHECK(Fluid::kMaxParcels == 512);
        CHECK(TornadoSystem::kFrameBlockBudget == 48);
        parcelsPortalDrain();
        parcelsTornadoLift();
        parcelsCapacity(air);
    }
    parcelsWaiting();
    parcelsSavedPortals();
}

} // namespace tevak2
