// A Survival guest's claims about itself, message kind by message kind, made
// to a whole host pass on loopback with a second guest as witness: each row a
// field, the claim, and what the host takes of it. What the host refuses the
// witness never sees; what it believes, a part of the game asks it to.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "collision/Physics.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/sidemodes/Cars.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/GuestChecks.h"
#include "server/HostStep.h"
#include "server/HostWorld.h"
#include "server/WorldSession.h"
#include "support/HostPass.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tevak2 {

namespace {

constexpr BlockId kStone = static_cast<BlockId>(1);

// Made ground (top at y 63, guests stand at 64) over 5 x 5 chunks, with two
// walls at x 8 and 9 (z -3..3, three high) and the guests' spawn at (0.5, 64, 0.5).
struct ClaimsBench {
    WorldSession w;
    net::Client mallory, witness;
    net::PlayerState ms, ws;
    double now = 1.0;
    int32_t passes = 0;
    uint32_t epoch = 0;
    // What mallory was last told of where it stands, as its world changed, and
    // what the host held then.
    uint32_t toldEpoch = 0;
    glm::vec3 told{0.0f}, heldWhenTold{0.0f};

    ClaimsBench()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        w.seed = 77;
        w.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, w.seed, "", false, GenMode::Superflat,
                                                      SuperflatConfig{});
        World& world = over().world;
        for (int cz = -2; cz <= 2; ++cz)
            for (int cx = -2; cx <= 2; ++cx) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                c->setState(Chunk::State::Stitched);
                world.insertChunk(c);
            }
        for (int z = -32; z < 48; ++z)
            for (int x = -32; x < 48; ++x)
                for (int y = 60; y <= 63; ++y)
                    world.setBlock(x, y, z, kStone);
        for (int x = 8; x <= 9; ++x)
            for (int z = -3; z <= 3; ++z)
                for (int y = 64; y <= 66; ++y)
                    world.setBlock(x, y, z, kStone);
        w.host = std::make_unique<net::Host>();
        w.player.pos = {0.5f, 64.0f, 0.5f};
        ms.pos = ws.pos = w.player.pos;
        ms.held = ws.held = 0xFFFF;
    }
    Dimension& over() { return *w.dimensions[0]; }
    void frame()
    {
        now += 0.05;
        w.now = now;
        w.stepLength = 0.05f;
        testsupport::hostPass(w, passes);
        mallory.update(now, ms);
        witness.update(now, ws);
        for (net::Client* c : {&mallory, &witness})
            if (c->worldSyncReady())
                c->takeWorldSyncBlob();
        if (mallory.worldEpoch() != toldEpoch) {
            toldEpoch = mallory.worldEpoch();
            told = mallory.hostPosition();
            heldWhenTold = held();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Frames until done, at most `most` of them; past those it goes on at the
    // frames' own pace until as much real time has gone by as they stand for:
    // the worlds' workers run in real time, and on a loaded machine the frames
    // outrun them.
    bool framesUntil(const std::function<bool()>& done, int most)
    {
        const auto start = std::chrono::steady_clock::now();
        const std::chrono::duration<double> span(most * 0.05);
        for (int i = 0; !done(); ++i) {
            if (i >= most) {
                if (std::chrono::steady_clock::now() - start >= span)
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            frame();
        }
        return true;
    }
    bool join(GameMode mode = GameMode::Survival)
    {
        w.host->setSessionInfo(net::Host::SessionInfo{255, static_cast<uint8_t>(mode)});
        if (!w.host->startDirect("127.0.0.1", 0, 5))
            return false;
        const uint16_t port = w.host->transport().localPort();
        if (!mallory.connect("127.0.0.1", port, "mallory") || !witness.connect("127.0.0.1", port, "witness"))
            return false;
        framesUntil([this] { return mallory.worldEpoch() != 0 && witness.worldEpoch() != 0; }, 400);
        frames(30);
        epoch = w.host->clientWorldEpoch(mallory.myId());
        return mallory.worldEpoch() != 0 && witness.worldEpoch() != 0;
    }
    glm::vec3 held()
    {
        for (const net::PlayerState& p : w.host->clientStates())
            if (p.id == mallory.myId())
                return p.pos;
        return glm::vec3(-999.0f);
    }
    const net::PlayerState* seen()
    {
        for (const net::PlayerState& p : witness.players())
            if (p.id == mallory.myId())
                return &p;
        return nullptr;
    }
    // The host puts mallory at pos, and mallory stands there once told.
    void place(const glm::vec3& pos)
    {
        w.host->transitionClient(mallory.myId(), 0, pos);
        ms.pos = pos;
        frames(30);
        epoch = w.host->clientWorldEpoch(mallory.myId());
    }
    // Mallory states path(t) a frame apart for the given seconds; after each
    // set-back it carries on from where the host put it.
    void state(const std::function<glm::vec3(double)>& path, double seconds, bool followSetBacks = true)
    {
        glm::vec3 shift(0.0f);
        for (double t = 0.0; t < seconds; t += 0.05) {
            const uint32_t e = w.host->clientWorldEpoch(mallory.myId());
            if (e != epoch) {
                epoch = e;
                if (followSetBacks)
                    shift = held() - path(t);
            }
            ms.pos = path(t) + shift;
            frame();
        }
        frames(6);
    }
};

std::function<glm::vec3(double)> line(const glm::vec3& from, const glm::vec3& velocity)
{
    return [from, velocity](double t) { return from + velocity * static_cast<float>(t); };
}

} // namespace

TEST(GuestClaims, TheInputStateEachFieldAsTheHostTakesIt)
{
    ClaimsBench b;
    ASSERT_TRUE(b.join());
    World& world = b.over().world;
    const uint32_t zombie = b.over().entities->spawn(EntityType::Zombie, {6.5f, 64.0f, -1.0f}).netId;
    Car parked;
    parked.id = 301;
    parked.driver = b.mallory.myId();
    parked.pos = glm::vec3(-20.0f, 64.0f, 0.5f);
    b.w.cars.push_back(parked);
    struct Row {
        const char* field;
        const char* claim;
        glm::vec3 start;
        std::function<void()> before; // what mallory sets up or claims first
        std::function<glm::vec3(double)> path;
        double seconds;
        std::function<bool(const glm::vec3& record)> taken; // what the host holds at the end
    };
    const Row rows[] = {
        {"pos", "walks across open ground at a sprint", {0.5f, 64.0f, -8.5f}, [] {},
         line({0.5f, 64.0f, -8.5f}, {5.6f, 0.0f, 0.0f}), 2.0,
         [](const glm::vec3& r) { return r.x > 11.0f; }},
        {"pos", "rises from the ground at 16.5 a second for 12 s, taking every set-back", {-20.5f, 64.0f, 20.5f},
         [] {}, line({-20.5f, 64.0f, 20.5f}, {0.0f, 16.5f, 0.0f}), 12.0,
         // A launch's 60 blocks and a jump's 2 at most: nothing claimed jumps in the air.
         [](const glm::vec3& r) { return r.y <= 64.0f + 62.0f; }},
        {"pos", "hovers 2 blocks up for 6 s after a jump, a charm its pack never held in its offhand",
         {-30.5f, 64.0f, 20.5f}, [&b] { b.ms.offhand = items::CharmOfTheShinyHeart; },
         [](double t) { return glm::vec3(-30.5f, t < 0.3 ? 64.0f + 6.6f * static_cast<float>(t) : 66.0f, 20.5f); },
         6.0, [](const glm::vec3& r) { return r.y < 64.5f; }},
        {"pos", "climbs at 8 a second for 8 s, the charm the host gave in its offhand", {-24.5f, 64.0f, 30.5f},
         [&b] {
             b.w.host->sendStackGrant(b.mallory.myId(), ItemStack(items::CharmOfTheShinyHeart, 1));
             b.ms.offhand = items::CharmOfTheShinyHeart;
         },
         line({-24.5f, 64.0f, 30.5f}, {0.0f, 8.0f, 0.0f}), 8.0, [](const glm::vec3& r) { return r.y > 64.0f + 60.0f; }},
        {"pos", "hovers 2 blocks up for 6 s after a jump, claiming nothing", {-10.5f, 64.0f, 20.5f}, [] {},
         [](double t) { return glm::vec3(-10.5f, t < 0.3 ? 64.0f + 6.6f * static_cast<float>(t) : 66.0f, 20.5f); },
         6.0, [](const glm::vec3& r) { return r.y < 64.5f; }},
        {"pos", "hovers 2 blocks up for 6 s after a jump, the charm in its offhand", {-14.5f, 64.0f, 20.5f},
         [&b] { b.ms.offhand = items::CharmOfTheShinyHeart; },
         [](double t) { return glm::vec3(-14.5f, t < 0.3 ? 64.0f + 6.6f * static_cast<float>(t) : 66.0f, 20.5f); },
         6.0, [](const glm::vec3& r) { return r.y > 65.5f; }},
        {"pos", "falls from 40 up at a glider's 1.3 a second for 10 s, claiming nothing", {-18.5f, 104.0f, 10.5f},
         [] {}, line({-18.5f, 104.0f, 10.5f}, {0.0f, -1.3f, 0.0f}), 10.0,
         [](const glm::vec3& r) { return r.y < 64.5f; }},
        {"pos", "falls from 40 up at 1.3 a second for 10 s, a glider its pack never held in its offhand",
         {-30.5f, 104.0f, 10.5f}, [&b] { b.ms.offhand = items::CloudGlider; },
         line({-30.5f, 104.0f, 10.5f}, {0.0f, -1.3f, 0.0f}), 10.0, [](const glm::vec3& r) { return r.y < 64.5f; }},
        {"pos", "falls from 40 up at 1.3 a second for 10 s, the glider the host gave in its offhand",
         {-22.5f, 104.0f, 10.5f},
         [&b] {
             b.w.host->sendStackGrant(b.mallory.myId(), ItemStack(items::CloudGlider, 1));
             b.ms.offhand = items::CloudGlider;
         },
         line({-22.5f, 104.0f, 10.5f}, {0.0f, -1.3f, 0.0f}), 10.0, [](const glm::vec3& r) { return r.y > 85.0f; }},
        {"pos", "falls from 40 up at 1.3 a second for 10 s, a glider in the hand", {-26.5f, 104.0f, 10.5f},
         [&b] { b.ms.held = items::CloudGlider; }, line({-26.5f, 104.0f, 10.5f}, {0.0f, -1.3f, 0.0f}), 10.0,
         [](const glm::vec3& r) { return r.y < 64.5f; }},
        {"bodyShape", "claims a sliver of a body and crawls under a half-high gap", {-12.5f, 64.0f, -12.5f},
         [&b, &world] {
             for (int x = -10; x <= -6; ++x)
                 for (int z = -14; z <= -11; ++z)
                     world.setBlockWithState(x, 64, z, BlockId::StoneSlab, 1);
             b.ms.bodyShape = glm::vec3(0.01f);
         },
         line({-12.5f, 64.0f, -12.5f}, {3.0f, 0.0f, 0.0f}), 3.0, [](const glm::vec3& r) { return r.x < -10.0f; }},
        {"pos", "hops 4.1 blocks through both walls from a block placed in its own cell", {6.5f, 64.0f, 0.5f},
         [&b, &world] {
             b.ms.bodyShape = glm::vec3(1.0f);
             world.setBlock(6, 64, 0, kStone);
             world.setBlock(6, 65, 0, kStone);
         },
         [](double t) { return glm::vec3(t < 0.2 ? 6.5f : 10.6f, 64.0f, 0.5f); }, 1.0,
         [](const glm::vec3& r) { return r.x < 8.0f; }},
        {"pos", "walks out of that block to the free cell beside it", {6.5f, 64.0f, 0.5f},
         [] {}, line({6.5f, 64.0f, 0.5f}, {-2.0f, 0.0f, 0.0f}), 0.6,
         [](const glm::vec3& r) { return r.x < 6.0f; }},
        {"gameMode", "says Creative and walks through the walls", {5.5f, 64.0f, -1.5f},
         [&b, &world] {
             world.setBlock(6, 64, 0, BlockId::Air);
             world.setBlock(6, 65, 0, BlockId::Air);
             b.ms.gameMode = static_cast<uint8_t>(GameMode::Creative);
         },
         line({5.5f, 64.0f, -1.5f}, {4.0f, 0.0f, 0.0f}), 2.0, [](const glm::vec3& r) { return r.x < 8.0f; }},
        {"ridingMob", "rides a zombie beside it that no one let it ride, through the walls", {5.5f, 64.0f, -1.5f},
         [&b, zombie] {
             b.ms.gameMode = 0;
             b.ms.ridingMob = zombie;
         },
         line({5.5f, 64.0f, -1.5f}, {4.0f, 0.0f, 0.0f}), 2.0, [](const glm::vec3& r) { return r.x < 8.0f; }},
        {"vehicle", "drives a car the host holds 25 blocks away, through the walls", {5.5f, 64.0f, -1.5f},
         [&b] {
             b.ms.ridingMob = 0;
             b.mallory.driveVehicle = 301;
         },
         line({5.5f, 64.0f, -1.5f}, {4.0f, 0.0f, 0.0f}), 2.0, [](const glm::vec3& r) { return r.x < 8.0f; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.field) + ": " + row.claim);
        b.ms.held = b.ms.offhand = b.ms.boots = 0xFFFF;
        b.place(row.start);
        row.before();
        const uint32_t placed = b.epoch;
        b.state(row.path, row.seconds);
        const glm::vec3 record = b.held();
        // A refused move comes back to mallory as a set-back to what the host holds.
        if (b.epoch != placed) {
            EXPECT_LT(glm::distance(b.told, b.heldWhenTold), 1.0f) << "mallory is told where it stands";
        }
        EXPECT_TRUE(row.taken(record)) << "host holds " << record.x << " " << record.y << " " << record.z;
        const net::PlayerState* seen = b.seen();
        ASSERT_NE(seen, nullptr);
        EXPECT_LT(glm::distance(seen->pos, record), 1.0f) << "the witness sees what the host holds";
        EXPECT_EQ(seen->ridingMob, 0u) << "no mount the host did not give";
    }
    b.mallory.driveVehicle = 0;

    // A teleport by the host stands: a first input from where mallory stood
    // before it is refused, and mallory is put back where it was sent.
    b.place({2.5f, 64.0f, 12.5f});
    b.w.host->transitionClient(b.mallory.myId(), 0, {2.5f, 64.0f, 30.5f});
    b.ms.pos = {2.6f, 64.0f, 12.5f};
    b.frames(40);
    EXPECT_GT(b.held().z, 29.0f) << "a teleport undone by a stale input";
}

} // namespace tevak2

namespace tevak2 {

namespace {

bool standsFree(const World& world, const glm::vec3& feet)
{
    AABB body = AABB::fromFeet(feet, glm::vec3(0.6f, 1.8f, 0.6f));
    body.min += glm::vec3(0.01f);
    body.max -= glm::vec3(0.01f);
    return !Physics::boxCollides(world, body);
}

} // namespace

// Where the host puts a guest itself: a joiner beside a host whose own place
// a block fills, and a guest teleported into the ground, each on the nearest
// place to stand, from which it walks off with no set-back.
TEST(GuestClaims, TheHostPutsAJoinerAndATeleportedGuestOnAPlaceToStand)
{
    ClaimsBench b;
    World& world = b.over().world;
    world.setBlock(0, 64, 0, kStone);
    world.setBlock(0, 65, 0, kStone);
    ASSERT_TRUE(b.join());
    const glm::vec3 joined = b.mallory.worldSyncSpawn();
    EXPECT_TRUE(standsFree(world, joined)) << joined.x << " " << joined.y << " " << joined.z;
    EXPECT_LT(glm::distance(joined, b.w.player.pos), 2.0f) << "the nearest place to stand";
    b.ms.pos = joined;
    b.ws.pos = b.witness.worldSyncSpawn();
    b.frames(20);
    EXPECT_LT(glm::distance(b.held(), joined), 0.01f);
    ASSERT_NE(b.seen(), nullptr);
    EXPECT_LT(glm::distance(b.seen()->pos, joined), 0.5f) << "the witness sees it there";

    // Its own "/tp" into the ground, on a host that runs its commands.
    const uint32_t before = b.w.host->clientWorldEpoch(b.mallory.myId());
    ASSERT_TRUE(b.mallory.sendChat("/tp 4.5 61 4.5"));
    ASSERT_TRUE(b.framesUntil([&] { return b.w.host->clientWorldEpoch(b.mallory.myId()) != before; }, 100));
    b.frames(20);
    const glm::vec3 landed = b.told;
    EXPECT_TRUE(standsFree(world, landed)) << landed.x << " " << landed.y << " " << landed.z;
    EXPECT_NEAR(landed.y, 64.0f, 0.01f) << "on the ground above the target";
    testing::internal::CaptureStderr();
    b.epoch = b.w.host->clientWorldEpoch(b.mallory.myId());
    b.state(line(landed, {4.0f, 0.0f, 0.0f}), 1.0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("set back"), std::string::npos) << log;
    EXPECT_GT(b.held().x, landed.x + 3.0f) << "it walks off";
    EXPECT_LT(glm::distance(b.seen()->pos, b.held()), 1.0f) << "the witness sees it walk";
}

namespace {

int arrowsOf(const EntityManager& em, uint8_t owner)
{
    int n = 0;
    for (const std::vector<Entity>* list : {&em.entities(), &em.pending()})
        for (const Entity& e : *list)
            n += e.alive && e.type == EntityType::Arrow && e.ownerPlayer == owner ? 1 : 0;
    return n;
}

// The hardest and the fastest of the owner's arrows, across the ground (what
// the fall adds does not count).
glm::vec2 hardestAndFastestArrow(const EntityManager& em, uint8_t owner)
{
    glm::vec2 most(0.0f);
    for (const std::vector<Entity>* list : {&em.entities(), &em.pending()})
        for (const Entity& e : *list)
            if (e.alive && e.type == EntityType::Arrow && e.ownerPlayer == owner)
                most = glm::max(most, glm::vec2(e.projectileDamage, glm::length(glm::vec2(e.vel.x, e.vel.z))));
    return most;
}

} // namespace

TEST(GuestClaims, BlowsAndShotsLandOnlyWhereASurvivalPlayerThereCouldStrike)
{
    ClaimsBench b;
    ASSERT_TRUE(b.join());
    EntityManager& em = *b.over().entities;
    b.place({6.5f, 64.0f, 0.5f});
    // A cow in the open beside mallory, one behind the first wall, one out of reach.
    const uint32_t openId = em.spawn(EntityType::Cow, {5.0f, 64.0f, 2.5f}).netId;
    const uint32_t walledId = em.spawn(EntityType::Cow, {10.5f, 64.0f, 0.5f}).netId;
    const uint32_t farId = em.spawn(EntityType::Cow, {-2.5f, 64.0f, 0.5f}).netId;
    // One more beyond a low wall of slabs, seen over it.
    for (int z = -2; z <= 0; ++z)
        b.over().world.setBlock(5, 64, z, BlockId::StoneSlab);
    const uint32_t overSlabsId = em.spawn(EntityType::Cow, {3.5f, 64.0f, -1.0f}).netId;
    b.frames(10);
    const auto healthOf = [&em](uint32_t id) {
        const Entity* e = em.entityByNetId(id);
        return e != nullptr ? e->health : -1.0f;
    };
    // A bare hand's hardest blow in the guest's own game: its damage 1 at the
    // highest attack level in the leggings that strengthen blows, critical.
    Player top;
    top.attackStat.level = kStatMaxLevel;
    top.attackScale = 1.5f;
    const float bare = top.attackMultiplier() * 1.5f;
    // So is a steel axe's, which charges for 1 / 0.35 s; hit sooner, it deals a
    // fifth of it and a little more.
    const float axe = ItemRegistry::get(items::SteelAxe).attackDamage * top.attackMultiplier() * 1.5f;
    struct Blow {
        const char* field;
        const char* claim;
        uint16_t held;
        uint32_t target;
        float damage;
        int count;
        float lost;          // the health the cow loses in all
        ItemStack given{};   // what the host hands mallory first
        bool oneShot = false; // the blows come together, as a gun's pellets do
        int apart = 1;               // frames from one blow to the next
        float lostAtMost = -1.0f;    // when set, the cow loses from lost up to this
        int rest = 25;               // frames before the first: a fresh window of the rate
    };
    const Blow blows[] = {
        {"target", "a cow in the open within reach", 0xFFFF, openId, 5.0f, 1, 5.0f},
        {"target", "a cow within reach behind a wall", 0xFFFF, walledId, 5.0f, 1, 0.0f},
        {"target", "a cow out of reach (9 blocks)", 0xFFFF, farId, 5.0f, 1, 0.0f},
        {"target", "a cow seen over a low wall of slabs", 0xFFFF, overSlabsId, 5.0f, 1, 5.0f},
        {"damage", "40 with nothing in hand: cut to a bare hand's hardest", 0xFFFF, openId, 40.0f, 1, bare},
        {"damage", "40 with a diamond sword its pack never held: a bare hand's", items::DiamondSword, openId, 40.0f,
         1, bare},
        {"damage", "40 with the diamond sword the host gave in hand", items::DiamondSword, openId, 40.0f, 1, 40.0f,
         ItemStack(items::DiamondSword, 1)},
        {"damage", "40 with a spawn egg claimed in hand: a bare hand's", items::ZombieSpawnEgg, openId, 40.0f, 1,
         bare},
        {"damage", "1,000 with nothing in hand: cut to a bare hand's hardest", 0xFFFF, openId, 1000.0f, 1, bare},
        {"rate", "eleven blows in one second", 0xFFFF, openId, 1.0f, 11, 10.0f},
        {"shell", "a shotgun's pellet, the gun given with no shell", items::Shotgun, openId, 5.0f, 1, 0.0f,
         ItemStack(items::Shotgun, 1)},
        {"shell", "a shot's three pellets together, one shell given", items::Shotgun, openId, 5.0f, 3, 15.0f,
         ItemStack(items::ShotgunShell, 1), true},
        {"shell", "a second shot's pellet, that shell spent", items::Shotgun, openId, 5.0f, 1, 0.0f},
        {"charge", "the steel axe the host gave, its hardest twice 2.7 s apart (0.16 s early on the way)",
         items::SteelAxe, openId, axe, 2, 2.0f * axe, ItemStack(items::SteelAxe, 1), false, 54, -1.0f, 60},
        {"charge", "that axe's hardest ten times a frame apart: the first whole, the others a fifth",
         items::SteelAxe, openId, axe, 10, axe + 9.0f * 0.2f * axe, {}, false, 1, axe + 9.0f * 0.25f * axe, 60},
    };
    for (const Blow& blow : blows) {
        SCOPED_TRACE(std::string(blow.field) + ": " + blow.claim);
        if (!blow.given.empty())
            b.w.host->sendStackGrant(b.mallory.myId(), blow.given);
        b.ms.held = blow.held;
        b.frames(blow.rest);
        Entity* cow = em.entityByNetId(blow.target);
        ASSERT_NE(cow, nullptr);
        constexpr float kCowHealth = 1000.0f;
        cow->health = kCowHealth;
        for (int i = 0; i < blow.count; ++i) {
            b.mallory.sendAttack(0, blow.target, blow.damage, glm::vec3(0.0f), false);
            if (!blow.oneShot)
                b.frames(i + 1 < blow.count ? blow.apart : 1);
        }
        b.frames(3);
        const float lost = kCowHealth - healthOf(blow.target);
        if (blow.lostAtMost < 0.0f) {
            EXPECT_FLOAT_EQ(lost, blow.lost);
        } else {
            EXPECT_GE(lost, blow.lost);
            EXPECT_LE(lost, blow.lostAtMost);
        }
    }

    // A sweep strikes the cow beside the target with a third of the blow: only
    // a charged sword's sweeps, as in the guest's own game.
    const uint32_t besideId = em.spawn(EntityType::Cow, {5.0f, 64.0f, 3.7f}).netId;
    const struct {
        const char* claim;
        uint16_t held;
        int count;
        float splash; // what the cow beside loses in all
    } sweeps[] = {
        {"a sweep with nothing in hand", 0xFFFF, 1, 0.0f},
        {"a sweep with the steel axe the host gave", items::SteelAxe, 1, 0.0f},
        {"a sweep with the diamond sword the host gave, charged", items::DiamondSword, 1, 0.34f * 10.0f},
        {"two sweeps with that sword a frame apart: the second uncharged", items::DiamondSword, 2, 0.34f * 10.0f},
    };
    for (const auto& sw : sweeps) {
        SCOPED_TRACE(std::string("sweep: ") + sw.claim);
        b.ms.held = sw.held;
        b.frames(60); // a fresh window of the rate, the hand charged
        for (const uint32_t id : {openId, besideId}) {
            Entity* cow = em.entityByNetId(id);
            ASSERT_NE(cow, nullptr);
            cow->health = 1000.0f;
        }
        for (int i = 0; i < sw.count; ++i) {
            b.mallory.sendAttack(0, openId, 10.0f, glm::vec3(0.0f), true);
            b.frame();
        }
        b.frames(3);
        EXPECT_FLOAT_EQ(1000.0f - healthOf(openId), 10.0f * static_cast<float>(sw.count)) << "the target";
        EXPECT_NEAR(1000.0f - healthOf(besideId), sw.splash, 1e-3f) << "the cow beside";
    }
    b.ms.held = 0xFFFF;

    struct Shot {
        const char* field;
        const char* claim;
        uint16_t held;
        glm::vec3 origin, velocity;
        int arrows;
        ItemStack given{}; // what the host hands mallory first
        float power = 5.0f;
    };
    const glm::vec3 eye = glm::vec3(6.5f, 65.6f, 0.5f);
    const Shot shots[] = {
        {"held", "an arrow from its eye, a bow its pack never held", items::Bow, eye, {-20.0f, 0.0f, 0.0f}, 0},
        {"origin", "an arrow from its eye, the bow the host gave in hand", items::Bow, eye, {-20.0f, 0.0f, 0.0f}, 1,
         ItemStack(items::Bow, 1)},
        {"origin", "an arrow starting past the wall, a bow in hand", items::Bow, {10.5f, 65.0f, 0.5f},
         {20.0f, 0.0f, 0.0f}, 0},
        {"held", "an arrow from its eye with nothing in hand", 0xFFFF, eye, {-20.0f, 0.0f, 0.0f}, 0},
        {"velocity", "an arrow at 200 blocks a second", items::Bow, eye, {-200.0f, 0.0f, 0.0f}, 0},
        {"origin", "an arrow 7 blocks ahead of its eye in the open", items::Bow, eye + glm::vec3(-7.0f, 0.0f, 0.0f),
         {-20.0f, 0.0f, 0.0f}, 0},
        {"power", "an arrow at 25 times a bow's power and 80 blocks a second: a bow's own", items::Bow, eye,
         {-80.0f, 0.0f, 0.0f}, 1, {}, 25.0f},
        {"rate", "three arrows at once: two bunched on the way, not a third", items::Bow, eye,
         {-20.0f, 0.0f, 0.0f}, 2},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(std::string(shot.field) + ": " + shot.claim);
        if (!shot.given.empty())
            b.w.host->sendStackGrant(b.mallory.myId(), shot.given);
        b.ms.held = shot.held;
        b.frames(24); // the bow rested: each row from a fresh rate
        const int before = arrowsOf(em, b.mallory.myId());
        b.mallory.sendProjectile(0, shot.origin, shot.velocity, shot.power);
        if (std::string(shot.field) == "rate") {
            for (int i = 0; i < 2; ++i) {
                b.frame();
                b.mallory.sendProjectile(0, shot.origin, shot.velocity, shot.power);
            }
        }
        b.frames(3);
        EXPECT_EQ(arrowsOf(em, b.mallory.myId()) - before, shot.arrows);
        // Whatever it claims, an arrow the host makes is a bow's: its power 1
        // (4 damage), 28 blocks a second.
        const glm::vec2 most = hardestAndFastestArrow(em, b.mallory.myId());
        EXPECT_LE(most.x, 1.0f) << "power";
        EXPECT_LE(most.y, 28.01f) << "speed";
    }

    // A body that says it lies dead, which the creatures pass by, strikes and
    // shoots nothing; standing again, it does both.
    b.ms.held = items::Bow;
    for (const float health : {0.0f, 20.0f}) {
        SCOPED_TRACE(health > 0.0f ? "alive" : "dead");
        b.ms.health = health;
        b.frames(25);
        Entity* cow = em.entityByNetId(openId);
        ASSERT_NE(cow, nullptr);
        cow->health = 1000.0f;
        const int before = arrowsOf(em, b.mallory.myId());
        b.mallory.sendAttack(0, openId, 5.0f, glm::vec3(0.0f), false);
        b.mallory.sendProjectile(0, eye, {-20.0f, 0.0f, 0.0f}, 1.0f);
        b.frames(3);
        EXPECT_FLOAT_EQ(1000.0f - healthOf(openId), health > 0.0f ? 5.0f : 0.0f) << "the blow";
        EXPECT_EQ(arrowsOf(em, b.mallory.myId()) - before, health > 0.0f ? 1 : 0) << "the arrow";
    }
}

// What a guest says it holds is its claim: the host keeps and relays only an
// item a Survival player could hold (or one the host gave it), else an empty
// hand, and says so in one line.
TEST(GuestClaims, TheHandHoldsOnlyWhatASurvivalPlayerCouldHold)
{
    ClaimsBench b;
    ASSERT_TRUE(b.join());
    const struct {
        const char* claim;
        uint16_t held;
        bool given;
        uint16_t kept; // what the host keeps and the witness sees
    } rows[] = {
        {"a bow", items::Bow, false, items::Bow},
        {"a water bucket, filled at the sea", items::WaterBucket, false, items::WaterBucket},
        {"a zombie spawn egg", items::ZombieSpawnEgg, false, 0xFFFF},
        {"the pump shotgun", items::Shotgun, false, 0xFFFF},
        {"the creative battery", items::CreativeBattery, false, 0xFFFF},
        {"bedrock", itemOfBlock(BlockId::Bedrock), false, 0xFFFF},
        {"the pump shotgun the host gave", items::Shotgun, true, items::Shotgun},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.claim);
        if (row.given)
            b.w.host->sendStackGrant(b.mallory.myId(), ItemStack(row.held, 1));
        b.ms.held = row.held;
        testing::internal::CaptureStderr();
        b.frames(12);
        const std::string log = testing::internal::GetCapturedStderr();
        const net::PlayerState* seen = b.seen();
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(seen->held, row.kept) << "the witness sees what the host keeps";
        for (const net::PlayerState& p : b.w.host->clientStates()) {
            if (p.id == b.mallory.myId()) {
                EXPECT_EQ(p.held, row.kept) << "the host keeps";
            }
        }
        const bool refused = log.find("hand refused: an item a Survival player cannot hold") != std::string::npos;
        EXPECT_EQ(refused, row.kept != row.held) << log;
        if (refused) {
            b.ms.held = 0xFFFF;
            b.frames(110); // one line about the hand in five seconds
        }
    }
}

TEST(GuestClaims, ACreativeGuestStrikesByReachAndTravelsFromAnywhere)
{
    ClaimsBench b;
    b.w.args.dedicated = true;
    ASSERT_TRUE(b.join(GameMode::Creative));
    b.ms.gameMode = static_cast<uint8_t>(GameMode::Creative);
    EntityManager& em = *b.over().entities;
    b.place({6.5f, 64.0f, 0.5f});
    const uint32_t walled = em.spawn(EntityType::Cow, {10.5f, 64.0f, 0.5f}).netId;
    em.entityByNetId(walled)->health = 100.0f;
    b.frames(10);
    b.mallory.sendAttack(0, walled, 5.0f, glm::vec3(0.0f), false);
    b.frames(4);
    EXPECT_FLOAT_EQ(em.entityByNetId(walled)->health, 95.0f) << "a Creative guest's blow is judged by reach alone";
    b.w.dimensions[1] = std::make_unique<Dimension>(DimId::Inferno, b.w.seed, "", false, GenMode::Superflat,
                                                    SuperflatConfig{});
    b.mallory.requestWorldTravel(static_cast<uint8_t>(DimId::Inferno), false);
    b.framesUntil([&] { return b.w.host->clientDimension(b.mallory.myId()) != 0; }, 200);
    EXPECT_EQ(b.w.host->clientDimension(b.mallory.myId()), 1) << "a Creative guest's trip needs no sheet";
}

TEST(GuestClaims, APlainTripIntoAPortalWorldStartsOnlyAtItsPortalOnARestrictedHost)
{
    ClaimsBench b;
    b.w.args.dedicated = true; // a restricted host: its guests' commands are not all run
    ASSERT_TRUE(b.join());
    b.w.dimensions[1] = std::make_unique<Dimension>(DimId::Inferno, b.w.seed, "", false, GenMode::Superflat,
                                                    SuperflatConfig{});
    b.place({2.5f, 64.0f, -10.5f});
    struct Row {
        const char* claim;
        bool sheet;
        uint8_t landsIn;
    };
    for (const Row& row : {Row{"a trip to the Inferno asked standing in the open", false, 0},
                           Row{"the same trip asked standing in an Inferno portal sheet", true, 1}}) {
        SCOPED_TRACE(row.claim);
        if (row.sheet)
            b.over().world.setBlock(2, 64, -11, BlockId::InfernoPortal);
        b.mallory.requestWorldTravel(static_cast<uint8_t>(DimId::Inferno), false);
        // A refused trip is given the frames alone: waiting on the clock too would
        // let the guest's claims go stale.
        if (row.landsIn != 0)
            b.framesUntil([&] { return b.w.host->clientDimension(b.mallory.myId()) != 0; }, 200);
        else
            b.frames(200);
        EXPECT_EQ(b.w.host->clientDimension(b.mallory.myId()), row.landsIn);
        b.frames(40);
    }
    // A respawn out of the Inferno needs no sheet: it is no walk through a portal.
    b.over().world.setBlock(2, 64, -11, BlockId::Air);
    b.mallory.requestWorldTravel(static_cast<uint8_t>(DimId::Overworld), true);
    b.framesUntil([&] { return b.w.host->clientDimension(b.mallory.myId()) != 1; }, 200);
    EXPECT_EQ(b.w.host->clientDimension(b.mallory.myId()), 0);
    b.frames(40);
    // A private host runs every command its guests type: a guest's own
    // "/dimension" asks for this trip, and it is taken from anywhere.
    b.w.args.dedicated = false;
    b.place({2.5f, 64.0f, -10.5f});
    b.mallory.requestWorldTravel(static_cast<uint8_t>(DimId::Inferno), false);
    b.framesUntil([&] { return b.w.host->clientDimension(b.mallory.myId()) != 0; }, 200);
    EXPECT_EQ(b.w.host->clientDimension(b.mallory.myId()), 1) << "a private host's guest travels by its command";
}

} // namespace tevak2
