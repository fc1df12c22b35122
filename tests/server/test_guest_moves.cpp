// The host's world on guests' stated moves: the body's way through the block
// grid and whether a rise has anything to push off from.

#include "server/GuestMoves.h"

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "net/Host.h"
#include "net/PlayerState.h"
#include "game/sidemodes/Cars.h"
#include "server/DimensionTable.h"
#include "server/GuestChecks.h"
#include "collision/LiquidGun.h"
#include "collision/PortalOpening.h"
#include "game/storms/TornadoSystem.h"
#include "world/dynamics/Tornado.h"
#include "world/gen/JorvGenome.h"
#include "server/HostWorld.h"
#include "server/WorldSession.h"
#include "support/EntityTestWorld.h"
#include "support/GuestClaimsRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {

namespace {

net::PlayerState at(float x, float y, float z)
{
    net::PlayerState s;
    s.pos = glm::vec3(x, y, z);
    s.bodyShape = glm::vec3(1.0f);
    return s;
}

} // namespace

TEST(GuestMoves, TheWayThroughTheGridAsTheWorldsCollisionTakesIt)
{
    testsupport::initBlockTables();
    World world;
    const BlockId stone = static_cast<BlockId>(1);
    // Ground at y 63, a hill x 10..14 up to y 70, a one-block step at x 20,
    // a pillar of air above x 30 up to y 200 with nothing in it.
    testsupport::fillCells(world, {-16, 60, -16}, {47, 63, 15}, stone);
    testsupport::fillCells(world, {10, 64, -16}, {14, 70, 15}, stone);
    testsupport::fillCells(world, {20, 64, -16}, {20, 64, 15}, stone);
    testsupport::markGenerated(world);
    struct Case {
        const char* what;
        glm::vec3 from, to;
        net::MoveRefusal refusal;
        bool supported;
    };
    const Case cases[] = {
        {"walk on flat ground", {0.5f, 64.0f, 0.5f}, {0.8f, 64.0f, 0.5f}, net::MoveRefusal::None, true},
        {"a long stride on flat ground", {0.5f, 64.0f, 0.5f}, {8.5f, 64.0f, 0.5f}, net::MoveRefusal::None, true},
        {"into the hill", {8.5f, 64.0f, 0.5f}, {11.0f, 64.0f, 0.5f}, net::MoveRefusal::ThroughSolid, true},
        {"a short step into the hill", {9.6f, 64.0f, 0.5f}, {9.85f, 64.0f, 0.5f}, net::MoveRefusal::ThroughSolid,
         true},
        {"straight through the hill", {8.5f, 64.0f, 0.5f}, {16.5f, 64.0f, 0.5f}, net::MoveRefusal::ThroughSolid,
         true},
        {"over the hill", {12.0f, 71.0f, 0.5f}, {12.6f, 71.0f, 0.5f}, net::MoveRefusal::None, true},
        {"up the one-block step", {19.4f, 64.0f, 0.5f}, {20.1f, 65.0f, 0.5f}, net::MoveRefusal::None, true},
        {"down off the step", {20.5f, 65.0f, 0.5f}, {21.5f, 64.0f, 0.5f}, net::MoveRefusal::None, true},
        {"down into the ground", {0.5f, 64.0f, 0.5f}, {0.5f, 61.0f, 0.5f}, net::MoveRefusal::ThroughSolid, true},
        {"a fall in open air", {30.5f, 120.0f, 0.5f}, {30.5f, 117.0f, 0.5f}, net::MoveRefusal::None, false},
        {"a rise in open air", {30.5f, 80.0f, 0.5f}, {30.5f, 81.0f, 0.5f}, net::MoveRefusal::None, false},
        {"beside the hill's side in the air: a bare wall is nothing to hold", {9.5f, 69.0f, 0.5f},
         {9.6f, 69.1f, 0.5f}, net::MoveRefusal::None, false},
        {"on the hill's top edge", {9.7f, 71.0f, 0.5f}, {9.8f, 71.0f, 0.5f}, net::MoveRefusal::None, true},
        {"out of chunks the host holds", {40.5f, 64.0f, 0.5f}, {80.5f, 64.0f, 0.5f}, net::MoveRefusal::None, true},
    };
    for (const Case& c : cases) {
        const net::MoveWorldCheck w =
            judgeWalkingMove(world, DimId::Overworld, at(c.from.x, c.from.y, c.from.z), at(c.to.x, c.to.y, c.to.z));
        EXPECT_EQ(w.refusal, c.refusal) << c.what;
        if (w.refusal == net::MoveRefusal::None) {
            EXPECT_EQ(w.supported, c.supported) << c.what;
        }
    }
    // A body of no stated size, or a claimed sliver, is judged as a crawling body
    // at least: it does not slip through the hill.
    for (const glm::vec3 shape : {glm::vec3(0.0f), glm::vec3(0.01f), glm::vec3(NAN, 1.0f, 1.0f),
                                  glm::vec3(INFINITY, 1.0f, 1.0f), glm::vec3(1.0f, 1.0f, NAN)}) {
        net::PlayerState from = at(8.5f, 64.0f, 0.5f), to = at(16.5f, 64.0f, 0.5f);
        from.bodyShape = to.bodyShape = shape;
        EXPECT_NE(judgeWalkingMove(world, DimId::Overworld, from, to).refusal, net::MoveRefusal::None) << shape.x;
    }
    // A swimmer in open water has something to push off from.
    testsupport::fillCells(world, {30, 90, 0}, {31, 92, 1}, BlockId::Water);
    const net::MoveWorldCheck swim =
        judgeWalkingMove(world, DimId::Overworld, at(30.5f, 90.5f, 0.5f), at(30.6f, 91.0f, 0.5f));
    EXPECT_EQ(swim.refusal, net::MoveRefusal::None);
    EXPECT_TRUE(swim.supported);
    // A crawling body passes a tunnel one block high.
    testsupport::fillCells(world, {-8, 65, 4}, {8, 70, 4}, stone);
    EXPECT_EQ(judgeWalkingMove(world, DimId::Overworld, at(-6.5f, 64.0f, 4.5f), at(-5.5f, 64.0f, 4.5f)).refusal,
              net::MoveRefusal::None);
    // A body caught in a block placed on it (x 2, y 64..65) may stay, or leave
    // for the nearest free place; not through another solid cell, and not far.
    testsupport::fillCells(world, {2, 64, 0}, {2, 65, 0}, stone);
    testsupport::fillCells(world, {4, 64, 0}, {4, 66, 0}, stone);
    testsupport::fillCells(world, {6, 64, 0}, {6, 66, 0}, stone);
    const struct {
        const char* what;
        float toX;
        net::MoveRefusal refusal;
    } caught[] = {
        {"staying in it", 2.5f, net::MoveRefusal::None},
        {"walking out to the free cell beside", 3.5f, net::MoveRefusal::None},
        {"walking out the other side", 1.4f, net::MoveRefusal::None},
        {"out into the next wall", 4.5f, net::MoveRefusal::OutOfItsCell},
        {"a hop of 4.1 through two walls", 6.6f, net::MoveRefusal::OutOfItsCell},
        {"a hop back over the open ground", -1.6f, net::MoveRefusal::OutOfItsCell},
    };
    for (const auto& c : caught)
        EXPECT_EQ(judgeWalkingMove(world, DimId::Overworld, at(2.5f, 64.0f, 0.5f), at(c.toX, 64.0f, 0.5f)).refusal,
                  c.refusal)
            << c.what;
    // Adhesion gel on the hill's side holds a body there; a plain wall does not.
    const BlockId adhesion = static_cast<BlockId>(kFirstGelBlockId + static_cast<uint16_t>(GelKind::Adhesion));
    world.setBlockWithState(8, 69, 0, adhesion, 3);
    EXPECT_TRUE(judgeWalkingMove(world, DimId::Overworld, at(9.5f, 69.0f, 0.5f), at(9.6f, 69.1f, 0.5f)).supported);
    EXPECT_FALSE(judgeWalkingMove(world, DimId::Overworld, at(9.5f, 69.0f, 4.5f), at(9.6f, 69.1f, 4.5f)).supported);
    // The overworld's gravity of 30 gives a cap-speed launch 60 blocks in 2 s,
    // and air jumps a climb of 9 a second; a world's jump scale lifts both.
    // Nothing claimed, nothing jumps in the air.
    const struct {
        GuestPull pull;
        float rise, climb;
        double seconds;
    } pulls[] = {{guestPull(DimId::Overworld), 60.0f, 9.0f, 2.0},
                 {GuestPull{15.0f, 1.0f}, 120.0f, 9.0f, 4.0},
                 {GuestPull{30.0f, 2.0f}, 60.0f, 18.0f, 2.0},
                 {GuestPull{30.0f, 0.5f}, 60.0f, 9.0f, 2.0},
                 {GuestPull{NAN, NAN}, 60.0f * 60.0f / 84.0f, 9.0f, 60.0 / 42.0}};
    for (const auto& p : pulls) {
        const net::MoveWorldCheck open = judgeWalkingMove(world, p.pull, at(0.5f, 64.0f, 0.5f), at(0.5f, 64.0f, 0.5f));
        EXPECT_FLOAT_EQ(open.launchRise, p.rise) << p.pull.gravity;
        EXPECT_DOUBLE_EQ(open.launchSeconds, p.seconds) << p.pull.gravity;
        EXPECT_FLOAT_EQ(open.airJumpRate, p.climb) << p.pull.jump;
        EXPECT_FLOAT_EQ(open.climbRate, 0.0f) << "no air jumps without an item that gives them";
    }
}

TEST(GuestMoves, TheHostJudgesWalkingModesByItsWorldAndBelievesNoMountItDoesNotHave)
{
    testsupport::initBlockTables();
    WorldSession w;
    w.host = std::make_unique<net::Host>();
    installGuestMoveCheck(w);
    ASSERT_TRUE(w.host->moveCheck);
    Dimension* d = getOrCreateDimension(w, DimId::Overworld, false);
    ASSERT_NE(d, nullptr);
    testsupport::fillCells(d->world, {-16, 60, -16}, {15, 63, 15}, static_cast<BlockId>(1));
    testsupport::fillCells(d->world, {4, 64, -16}, {6, 70, 15}, static_cast<BlockId>(1));
    testsupport::markGenerated(d->world);
    // The guest states itself at (9.5, 64, 0.5), past the wall at x 4..6.
    Car car;
    car.id = 300;
    car.driver = 1;
    car.pos = glm::vec3(9.0f, 64.0f, 0.5f);
    w.cars.push_back(car);
    Car parked = car;
    parked.id = 301;
    parked.pos = glm::vec3(-40.0f, 64.0f, 0.5f);
    w.cars.push_back(parked);
    w.bus.active = true;
    w.bus.driver = 1;
    w.bus.pos = glm::vec3(9.0f, 64.0f, 0.0f);
    // A donkey the ride table gives the guest, and a zombie beside it that the
    // guest spawned: neither held by the host for it to ride.
    const uint32_t donkey = d->entities->spawn(EntityType::Donkey, glm::vec3(9.5f, 64.0f, 1.0f)).netId;
    const uint32_t zombie = d->entities->spawn(EntityType::Zombie, glm::vec3(9.5f, 64.0f, 0.0f)).netId;
    const uint32_t farMount = d->entities->spawn(EntityType::Donkey, glm::vec3(1.5f, 64.0f, 8.0f)).netId;
    struct Case {
        const char* what;
        GameMode mode;
        uint32_t vehicle, mount, rideTable;
        net::MoveRefusal refusal;
    };
    const Case cases[] = {
        {"survival", GameMode::Survival, 0, 0, 0, net::MoveRefusal::ThroughSolid},
        {"adventure", GameMode::Adventure, 0, 0, 0, net::MoveRefusal::ThroughSolid},
        {"a claimed mount the host does not have", GameMode::Survival, 0, 4242, 0, net::MoveRefusal::ThroughSolid},
        {"riding the mount the host let it ride", GameMode::Survival, 0, donkey, donkey, net::MoveRefusal::None},
        {"a living mob beside it the host never let it ride", GameMode::Survival, 0, zombie, donkey,
         net::MoveRefusal::ThroughSolid},
        {"a mount it may ride, left far behind", GameMode::Survival, 0, farMount, farMount,
         net::MoveRefusal::ThroughSolid},
        {"a mount its ride table gives it in another dimension", GameMode::Survival, 0, donkey, donkey | 0x80000000u,
         net::MoveRefusal::ThroughSolid},
        {"creative flight", GameMode::Creative, 0, 0, 0, net::MoveRefusal::None},
        {"spectator", GameMode::Spectator, 0, 0, 0, net::MoveRefusal::None},
        {"driving a car the host has it in", GameMode::Survival, 300, 0, 0, net::MoveRefusal::None},
        {"at the wheel of a car the host has elsewhere", GameMode::Survival, 301, 0, 0,
         net::MoveRefusal::ThroughSolid},
        {"claimed driving", GameMode::Survival, 7, 0, 0, net::MoveRefusal::ThroughSolid},
        {"driving the bus the host has it at the wheel of", GameMode::Survival, 1, 0, 0, net::MoveRefusal::None},
    };
    for (const Case& c : cases) {
        net::PlayerState from = at(1.5f, 64.0f, 0.5f), to = at(9.5f, 64.0f, 0.5f);
        from.id = to.id = 1;
        to.ridingMob = c.mount;
        w.hostPlayers.rides.erase(1);
        // The top bit names the Inferno as the ride's dimension.
        if (c.rideTable != 0)
            w.hostPlayers.rides[1] = RemoteRide{(c.rideTable & 0x80000000u) != 0 ? dimByte(DimId::Inferno)
                                                                                  : dimByte(DimId::Overworld),
                                                c.rideTable & 0x7FFFFFFFu};
        EXPECT_EQ(w.host->moveCheck(from, to, static_cast<uint8_t>(c.mode), c.vehicle).refusal, c.refusal) << c.what;
    }
    // The bus elsewhere, or driven by another, carries no claim.
    for (const uint8_t driver : {uint8_t{1}, uint8_t{2}}) {
        w.bus.driver = driver;
        w.bus.pos = glm::vec3(driver == 1 ? -30.0f : 9.0f, 64.0f, 0.0f);
        net::PlayerState from = at(1.5f, 64.0f, 0.5f), to = at(9.5f, 64.0f, 0.5f);
        from.id = to.id = 1;
        EXPECT_EQ(w.host->moveCheck(from, to, 0, 1).refusal, net::MoveRefusal::ThroughSolid) << int(driver);
    }
    w.bus.active = false;
    w.bus.driver = 1;
    w.bus.pos = glm::vec3(9.0f, 64.0f, 0.0f);
    {
        net::PlayerState from = at(1.5f, 64.0f, 0.5f), to = at(9.5f, 64.0f, 0.5f);
        from.id = to.id = 1;
        EXPECT_EQ(w.host->moveCheck(from, to, 0, 1).refusal, net::MoveRefusal::ThroughSolid) << "a bus not placed";
    }
    net::PlayerState far = at(1.5f, 64.0f, 0.5f);
    far.dimension = 15;
    EXPECT_EQ(w.host->moveCheck(far, far, 0, 0).refusal, net::MoveRefusal::None) << "no dimension to judge in";
}

} // namespace tevak2

namespace tevak2 {

TEST(GuestMoves, AGuestSeesWhatNoBlocksBoxHides)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-16, 60, -16}, {15, 63, 15}, static_cast<BlockId>(1));
    testsupport::markGenerated(world);
    // A slab at x 2 and a block above it: the standing eye's line to the point
    // meets the block, the crawling eye's passes over the slab's empty half.
    world.setBlock(2, 64, 0, BlockId::StoneSlab);
    world.setBlock(2, 65, 0, static_cast<BlockId>(1));
    const net::PlayerState guest = at(0.5f, 64.0f, 0.5f);
    const glm::vec3 low(4.5f, 64.72f, 0.5f);
    EXPECT_TRUE(guestSees(world, guest, nullptr, low)) << "over the slab";
    world.setBlock(2, 64, 0, static_cast<BlockId>(1));
    EXPECT_FALSE(guestSees(world, guest, nullptr, low)) << "through a full block";
    // A box is seen by any of its points: a cow behind the wall with its back above it.
    const AABB tall = AABB::fromFeet(glm::vec3(4.5f, 64.0f, 0.5f), glm::vec3(0.9f, 3.0f, 0.9f));
    EXPECT_TRUE(guestSees(world, guest, &tall, tall.min));
    const AABB hidden = AABB::fromFeet(glm::vec3(4.5f, 64.0f, 0.5f), glm::vec3(0.9f, 0.9f, 0.9f));
    EXPECT_FALSE(guestSees(world, guest, &hidden, hidden.min));
}

TEST(GuestMoves, AStormsWindCarriesAGuestAndAPocketPullsByItsGenome)
{
    testsupport::initBlockTables();
    WorldSession w;
    w.host = std::make_unique<net::Host>();
    // The guest's pack as the host counts it: one of each item it claims, but the one a row says it lacks.
    ItemId lacked = ITEM_NONE;
    installGuestMoveCheck(w, [&lacked](uint8_t, ItemId item) { return item == lacked ? 0u : 1u; });
    // Open air over made ground in the overworld and Revav Ari.
    for (DimId id : {DimId::Overworld, DimId::RevavAri}) {
        Dimension* d = getOrCreateDimension(w, id, false);
        ASSERT_NE(d, nullptr);
        testsupport::fillCells(d->world, {-16, 60, -16}, {15, 63, 15}, static_cast<BlockId>(1));
        testsupport::markGenerated(d->world);
    }
    const auto rising = [&w](DimId dim) {
        net::PlayerState from = at(0.5f, 90.0f, 0.5f), to = at(0.5f, 91.0f, 0.5f);
        from.id = to.id = 1;
        from.dimension = to.dimension = dimByte(dim);
        return w.host->moveCheck(from, to, 0, 0);
    };
    EXPECT_FALSE(rising(DimId::Overworld).supported) << "calm air holds no one up";
    EXPECT_FALSE(rising(DimId::RevavAri).supported) << "nor does a calm sky with its storms asleep";
    Dimension& over = *w.dimensions[dimByte(DimId::Overworld)];
    over.tornado->forceStart(glm::vec3(0.5f, 64.0f, 0.5f), 3, 0.0f, TornadoKind::Cone, 1.0f);
    for (int i = 0; i < 120; ++i)
        over.tornado->tick(0.05 * i, 0.05f, 1.0f, glm::vec3(0.5f, 64.0f, 0.5f), nullptr);
    ASSERT_TRUE(sampleTornadoWind(over.tornado->state(), glm::vec3(0.5f, 90.9f, 0.5f)).affected);
    EXPECT_TRUE(rising(DimId::Overworld).supported) << "a tornado lifts it";

    // A sea geyser at or under its feet throws it up as the wind does.
    Dimension* sea = getOrCreateDimension(w, DimId::Poop, false);
    ASSERT_NE(sea, nullptr);
    ASSERT_TRUE(sea->scatling);
    testsupport::fillCells(sea->world, {-16, 60, -16}, {15, 63, 15}, static_cast<BlockId>(1));
    testsupport::markGenerated(sea->world);
    EXPECT_FALSE(rising(DimId::Poop).supported) << "the sea's air holds no one up";
    sea->world.setBlock(0, 87, 0, BlockId::ManureGeyser);
    EXPECT_FALSE(rising(DimId::Poop).supported) << "a geyser three cells under its feet reaches it not";
    sea->world.setBlock(0, 88, 0, BlockId::ManureGeyser);
    EXPECT_TRUE(rising(DimId::Poop).supported) << "a geyser two cells under its feet throws it up";

    // A pocket whose genome pulls at 6 launches a body five times as high.
    JorvGenome genome;
    genome.address = 77;
    genome.env.gravity = 6.0f;
    genome.env.jumpStrength = 1.5f;
    auto pocket = std::make_shared<Dimension>(DimId::JorvPocket, 77u, "", false, GenMode::Superflat,
                                              SuperflatConfig{}, &genome);
    w.hostPlayers.pockets[1] = pocket;
    testsupport::fillCells(pocket->world, {-16, 60, -16}, {15, 63, 15}, static_cast<BlockId>(1));
    testsupport::markGenerated(pocket->world);
    const net::MoveWorldCheck inPocket = rising(DimId::JorvPocket);
    EXPECT_FLOAT_EQ(inPocket.launchRise, 300.0f);
    EXPECT_FLOAT_EQ(inPocket.airJumpRate, 13.5f);
    EXPECT_FLOAT_EQ(inPocket.fallPull, 6.0f) << "it falls by the pocket's pull";

    // What the items a guest claims give it in the air, by the walking step's rules.
    const struct {
        const char* claim;
        uint16_t held, offhand, boots;
        float climb, pull, speed;
        ItemId lacked = ITEM_NONE; // claimed, but not in its pack
    } claims[] = {
        {"nothing", 0xFFFF, 0xFFFF, 0xFFFF, 0.0f, 30.0f, 60.0f},
        {"the charm in the offhand: air jumps and a hover", 0xFFFF, items::CharmOfTheShinyHeart, 0xFFFF, 9.0f, 0.0f,
         0.0f},
        {"the charm in the hand only", items::CharmOfTheShinyHeart, 0xFFFF, 0xFFFF, 0.0f, 30.0f, 60.0f},
        {"the balloon: air jumps, falling as ever", 0xFFFF, items::Kith73Balloon, 0xFFFF, 9.0f, 30.0f, 60.0f},
        {"the glider: a slow fall", 0xFFFF, items::CloudGlider, 0xFFFF, 0.0f, 2.0f, 1.35f},
        {"the plume: a slower fall than none", 0xFFFF, items::GildedPlume, 0xFFFF, 0.0f, 16.0f, 2.8f},
        {"the floating boots worn", 0xFFFF, 0xFFFF, items::FloatingFoxBoots, 0.0f, 6.0f, 2.2f},
        {"the glider with the dislocator in hand", items::CervicalDislocator, items::CloudGlider, 0xFFFF, 0.0f, 30.0f,
         60.0f},
        {"the floating boots in the offhand", 0xFFFF, items::FloatingFoxBoots, 0xFFFF, 0.0f, 30.0f, 60.0f},
        {"the charm in the offhand, none in its pack", 0xFFFF, items::CharmOfTheShinyHeart, 0xFFFF, 0.0f, 30.0f,
         60.0f, items::CharmOfTheShinyHeart},
        {"the glider in the offhand, none in its pack", 0xFFFF, items::CloudGlider, 0xFFFF, 0.0f, 30.0f, 60.0f,
         items::CloudGlider},
        {"the floating boots worn, none in its pack", 0xFFFF, 0xFFFF, items::FloatingFoxBoots, 0.0f, 30.0f, 60.0f,
         items::FloatingFoxBoots},
    };
    for (const auto& c : claims) {
        lacked = c.lacked;
        net::PlayerState from = at(0.5f, 90.0f, 0.5f), to = at(0.5f, 89.0f, 3.5f);
        from.id = to.id = 1;
        to.held = c.held;
        to.offhand = c.offhand;
        to.boots = c.boots;
        const net::MoveWorldCheck m = w.host->moveCheck(from, to, 0, 0);
        EXPECT_FLOAT_EQ(m.climbRate, c.climb) << c.claim;
        EXPECT_FLOAT_EQ(m.fallPull, c.pull) << c.claim;
        EXPECT_FLOAT_EQ(m.fallSpeed, c.speed) << c.claim;
    }
}

} // namespace tevak2

namespace tevak2 {

namespace {

// An opening on the face of the wall cell column x 0, y 70..71, at wallZ,
// facing the way `facing` says (-1: towards -z, 1: towards +z).
PortalOpening wallOpening(int wallZ, int facing)
{
    PortalOpening o;
    o.open = 1;
    o.dim = 0;
    o.normal = glm::vec3(0.0f, 0.0f, static_cast<float>(facing));
    o.right = glm::vec3(static_cast<float>(facing), 0.0f, 0.0f);
    o.up = glm::vec3(0.0f, 1.0f, 0.0f);
    o.center = glm::vec3(0.5f, 71.0f, static_cast<float>(wallZ) + (facing > 0 ? 1.01f : -0.01f));
    o.supports[0] = glm::ivec3(0, 70, wallZ);
    o.supports[1] = glm::ivec3(0, 71, wallZ);
    o.supportCount = 2;
    return o;
}

} // namespace

// A guest's own pair, named by its latest portal preparation, opens the wall
// cells behind its two openings to that guest's moves, as its physics has them;
// the wall beside and above an opening stays shut, and another guest walks
// into the opening's wall as into any wall.
TEST(GuestMoves, AGuestsOwnPortalPairOpensTheWallBehindItsOpeningsToItAlone)
{
    testsupport::GuestClaimsRig rig;
    // Walls x -3..3, y 70..73 at z 9 and z -9 (the floor is y 69).
    for (const int z : {9, -9})
        testsupport::fillCells(rig.world(), {-3, 70, z}, {3, 73, z}, BlockId::Stone);
    testsupport::markGenerated(rig.world());
    ASSERT_TRUE(rig.join());
    const uint8_t guest = rig.guest.myId(), witness = rig.witness.myId();
    rig.guest.preparePortal(wallOpening(9, -1), wallOpening(-9, 1));
    ASSERT_TRUE(rig.frameUntil([&] { return rig.host().portalPairOf(guest).has_value(); }, 200));
    AABB holes[kMaxGuestHoles];
    EXPECT_EQ(guestPortalHoles(rig.w, rig.overworld(), guest, holes), 4);
    EXPECT_EQ(guestPortalHoles(rig.w, rig.overworld(), witness, holes), 0);

    const auto judge = [&](uint8_t player, const glm::vec3& from, const glm::vec3& to) {
        net::PlayerState a = at(from.x, from.y, from.z), b = at(to.x, to.y, to.z);
        a.id = b.id = player;
        return rig.host().moveCheck(a, b, static_cast<uint8_t>(GameMode::Survival), 0).refusal;
    };
    const struct {
        const char* what;
        bool own;
        glm::vec3 from, to;
        net::MoveRefusal refusal;
    } moves[] = {
        {"into the opening, its body part-way in the wall", true, {0.5f, 70.0f, 8.5f}, {0.5f, 70.0f, 8.95f},
         net::MoveRefusal::None},
        {"into the other opening", true, {0.5f, 70.0f, -7.5f}, {0.5f, 70.0f, -7.95f}, net::MoveRefusal::None},
        {"out of the other opening", true, {0.5f, 70.0f, -7.95f}, {0.5f, 70.0f, -7.0f}, net::MoveRefusal::None},
        {"into the wall beside the opening", true, {2.5f, 70.0f, 8.5f}, {2.5f, 70.0f, 8.95f},
         net::MoveRefusal::ThroughSolid},
        {"into the opening's edge, half the body in the wall beside", true, {1.1f, 70.0f, 8.5f},
         {1.1f, 70.0f, 8.95f}, net::MoveRefusal::ThroughSolid},
        {"into the wall above the opening", true, {0.5f, 72.0f, 8.5f}, {0.5f, 72.0f, 8.95f},
         net::MoveRefusal::ThroughSolid},
        {"another guest into the opening's wall", false, {0.5f, 70.0f, 8.5f}, {0.5f, 70.0f, 8.95f},
         net::MoveRefusal::ThroughSolid},
    };
    for (const auto& m : moves)
        EXPECT_EQ(judge(m.own ? guest : witness, m.from, m.to), m.refusal) << m.what;

    // A pair whose exit lies in the Inferno, before the host has sent the look
    // through: the guest's physics holds no far side, so no cell opens, and
    // the exit's cells open nothing in this world.
    PortalOpening inInferno = wallOpening(-9, 1);
    inInferno.dim = static_cast<int32_t>(DimId::Inferno);
    rig.guest.preparePortal(wallOpening(9, -1), inInferno);
    ASSERT_TRUE(rig.frameUntil([&] { return rig.host().portalPairOf(guest)->exit.dim == inInferno.dim; }, 200));
    ASSERT_FALSE(rig.host().portalPairOf(guest)->armed);
    EXPECT_EQ(guestPortalHoles(rig.w, rig.overworld(), guest, holes), 0);
    EXPECT_EQ(judge(guest, {0.5f, 70.0f, 8.5f}, {0.5f, 70.0f, 8.95f}), net::MoveRefusal::ThroughSolid);
    rig.guest.preparePortal(wallOpening(9, -1), wallOpening(-9, 1));
    ASSERT_TRUE(rig.frameUntil([&] { return rig.host().portalPairOf(guest)->exit.dim == 0; }, 200));

    // Once a block behind the opening is gone, the opening is gone with it:
    // the wall cell left below is a wall again.
    rig.world().setBlock(0, 71, 9, BlockId::Air);
    EXPECT_EQ(guestPortalHoles(rig.w, rig.overworld(), guest, holes), 2);
    EXPECT_EQ(judge(guest, {0.5f, 70.0f, 8.5f}, {0.5f, 70.0f, 8.95f}), net::MoveRefusal::ThroughSolid);
}

} // namespace tevak2
