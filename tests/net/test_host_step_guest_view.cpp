// The host's whole pass against a guest on loopback: what the guest sees of
// the world it steps (seed, clock, rain, the world sync, the mobs around it,
// the chunks it asks for), where the guest's trips between worlds take it and
// where it is put when it comes back.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "collision/PortalOpening.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "game/storms/TornadoSystem.h"
#include "net/Account.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/DedicatedHost.h"
#include "server/GuestTravel.h"
#include "server/HostStep.h"
#include "server/PortalDimensions.h"
#include "server/ReturningGuests.h"
#include "server/VoidAndDeath.h"
#include "server/Streaming.h"
#include "world/ChunkManager.h"
#include "server/HostWorld.h"
#include "server/WorldEvents.h"
#include "server/WorldSession.h"
#include "support/HostPass.h"
#include "support/TempDir.h"
#include "support/TempHome.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

std::string fixed(float v)
{
    char s[32];
    std::snprintf(s, sizeof s, "%.2f", static_cast<double>(v));
    return s;
}

std::string vec(const glm::vec3& v)
{
    return fixed(v.x) + " " + fixed(v.y) + " " + fixed(v.z);
}

struct SteppedHostRig {
    std::filesystem::path folder = testsupport::freshTempDir("tevak2_stepped_host");
    WorldSession w;
    net::Client guest;
    net::PlayerState guestState;
    std::vector<std::string> chat;
    double now = 1.0;
    int32_t passes = 0;
    std::optional<glm::vec3> stated; // a place the guest's game says it is at

    SteppedHostRig()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        w.seed = 4242;
        // Region files keep the made ground of a world nobody stands in while
        // its streaming is suspended, as a saved world keeps its edits.
        for (DimId id : {DimId::Overworld, DimId::Fractal, DimId::Jade, DimId::Inferno, DimId::Zodazed})
            w.dimensions[static_cast<size_t>(id)] = std::make_unique<Dimension>(
                id, w.seed, (folder / std::to_string(static_cast<int>(id))).string(), true, GenMode::Superflat,
                SuperflatConfig{});
        w.host = std::make_unique<net::Host>();
        w.player.pos = {40.0f, 70.0f, 40.0f};
        w.weather.timeOfDay = 0.375f;
        w.weather.rainIntensity = 0.25f;
        guestState.pos = {4.0f, 70.0f, -2.0f};
    }
    Dimension& dim(DimId id) { return *w.dimensions[static_cast<size_t>(id)]; }
    // The ways back the host keeps for its guests, and their pockets and waiting trips.
    std::string travelTables() const
    {
        const HostTravelState& t = w.hostState.travel;
        return "; back from fractal " + std::to_string(t.fractalReturns.size()) + " inferno " +
               std::to_string(t.infernoReturns.size()) + " zodazed " + std::to_string(t.zodazedReturns.size()) +
               " pocket " + std::to_string(t.pocketReturns.size()) + ", pockets " +
               std::to_string(w.hostPlayers.pockets.size()) + ", waiting " + std::to_string(t.pending.size());
    }
    void frame()
    {
        now += 0.05;
        w.now = now;
        w.stepLength = 0.05f;
        testsupport::hostPass(w, passes);
        // The guest stands where the host last put it, but while it says a place of its own.
        for (const net::PlayerState& p : w.host->clientStates())
            if (p.id == guest.myId())
                guestState.pos = p.pos;
        if (stated)
            guestState.pos = *stated;
        guest.update(now, guestState);
        for (const std::string& l : guest.drainChatLines())
            chat.push_back(l);
        std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    bool frameUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }
    // Frames until `done`, which the workers' pace decides: bounded in time, not in frames.
    bool frameUntilInTime(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < until)
            frame();
        return done();
    }
    // Frames until the guest's trip has landed, or at least `frames` have gone by
    // and no trip of it waits for its arrival's ground. That ground is made on the
    // workers in their own time, so the wait is bounded in time, not in frames.
    bool frameUntilTheTripSettles(uint32_t epochBefore, int frames)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
            if (guest.transitionEpoch() != epochBefore)
                return true;
            if (i >= frames && w.hostState.travel.pending.empty())
                return false;
            frame();
        }
        ADD_FAILURE() << "a trip still waits for its ground after a minute";
        return false;
    }
    // The guest asks for a trip; once it lands the new world's sync is taken
    // as the game takes it, and `settle` frames follow. Whether it landed;
    // groundAtLanding: whether the ground there was made as it landed.
    bool groundAtLanding = false;
    bool travel(DimId to, bool spawn = false, int settle = 5)
    {
        const uint32_t before = guest.transitionEpoch();
        EXPECT_TRUE(guest.requestWorldTravel(static_cast<uint8_t>(to), spawn)) << "the trip was not asked";
        const bool landed = frameUntilTheTripSettles(before, 200);
        const Dimension* there = w.dimensions[w.host->clientDimension(guest.myId()) % kDimCount].get();
        groundAtLanding = landed && there != nullptr && arrivalTerrainReady(*there, guestState.pos);
        if (landed && frameUntilInTime([&] { return guest.worldSyncReady(); }))
            guest.takeWorldSyncBlob();
        frameUntil([] { return false; }, settle);
        return landed;
    }
    bool join()
    {
        if (!w.host->startDirect("127.0.0.1", 0, 5))
            return false;
        // The joiner is set down on ground beside the host's player: let the
        // workers make that ground first, however slow they run.
        const World& ground = dim(DimId::Overworld).world;
        frameUntilInTime([&] {
            for (int cz = 1; cz <= 3; ++cz)
                for (int cx = 1; cx <= 3; ++cx)
                    if (!ground.landLoaded(ChunkPos{cx, cz}))
                        return false;
            return true;
        });
        return guest.connect("127.0.0.1", w.host->transport().localPort(), "guest") &&
               frameUntil([this] { return guest.worldEpoch() != 0 && guest.worldSyncReady(); }, 400);
    }
};

} // namespace

TEST(HostStepGuestView, TheGuestSeesTheSteppedWorldItsMobsAndTheChunksItAsksFor)
{
    SteppedHostRig r;
    Dimension& over = r.dim(DimId::Overworld);
    // Mobs near the guest, one near the host's own player, one far from both.
    const uint32_t cow = over.entities->spawn(EntityType::Cow, {41.5f, 70.0f, 41.5f}).netId;
    const uint32_t pig = over.entities->spawn(EntityType::Pig, {52.5f, 70.0f, 40.5f}).netId;
    over.entities->spawn(EntityType::Sheep, {201.5f, 70.0f, 198.5f});
    const uint32_t sheep = over.entities->spawn(EntityType::Sheep, {38.5f, 70.0f, 40.5f}).netId;
    // More mobs than one snapshot carries: those nearest the guest and the host's
    // own player (which moves away once the guest has joined) go first.
    for (int i = 0; i < 60; ++i)
        over.entities->spawn(EntityType::Chicken, {205.0f + static_cast<float>(i), 70.0f, 200.0f});
    for (int i = 0; i < 60; ++i)
        over.entities->spawn(EntityType::Fish, {40.0f, 70.0f, 60.0f + static_cast<float>(i)});
    // An edited chunk is sent whole; an untouched one as made from the seed.
    over.world.setBlock(35, 66, 37, BlockId::Cobblestone);
    over.world.getChunk(ChunkPos{2, 2})->setState(Chunk::State::Stitched);
    ASSERT_TRUE(r.join());
    r.w.player.pos = {200.0f, 70.0f, 200.0f};
    r.frameUntil([] { return false; }, 10);

    // The host was started with seed 5; the world's clock and rain as stepped.
    EXPECT_TRUE(r.guest.welcomeReceived());
    EXPECT_EQ(r.guest.seed(), 5u);
    EXPECT_EQ(r.guest.sourceDimension(), static_cast<uint8_t>(DimId::Overworld));
    EXPECT_NEAR(r.guest.worldSyncTime(), 0.375f, 0.005f);
    EXPECT_NEAR(r.guest.worldSyncRain(), 0.25f, 1e-4f);
    EXPECT_FALSE(r.guest.takeWorldSyncBlob().empty());
    EXPECT_TRUE(r.guest.worldEnvironmentFresh(r.now));
    // Followed for half a second after the host's last world state, no longer.
    EXPECT_TRUE(r.guest.worldEnvironmentFresh(r.now + 0.3));
    EXPECT_FALSE(r.guest.worldEnvironmentFresh(r.now + 0.55));
    EXPECT_NEAR(r.guest.environmentTime(), 0.375, 0.005);
    EXPECT_NEAR(r.guest.environmentRain(), 0.25f, 1e-4f);

    // The guest stands in chunk (2, 2): the edited chunk comes whole, untouched
    // ones as made from the seed, one 128 chunks off still, one 129 off never.
    r.guest.requestChunks({ChunkPos{2, 2}, ChunkPos{3, 1}, ChunkPos{2, 131}, ChunkPos{-126, 2}});
    std::vector<net::ChunkBlob> blobs;
    std::vector<ChunkPos> pristine;
    const auto drain = [&] {
        for (net::ChunkBlob& b : r.guest.drainChunks())
            blobs.push_back(std::move(b));
        for (const ChunkPos& p : r.guest.drainPristineChunks())
            pristine.push_back(p);
    };
    r.frameUntil(
        [&] {
            drain();
            return blobs.size() + pristine.size() >= 2;
        },
        200);
    r.frameUntil([] { return false; }, 10);
    drain();
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_EQ(blobs[0].cp, (ChunkPos{2, 2}));
    EXPECT_FALSE(blobs[0].bytes.empty());
    EXPECT_EQ(pristine, (std::vector<ChunkPos>{ChunkPos{3, 1}, ChunkPos{-126, 2}}));

    // Fair passes between the host's player at (200, 200) and the guest at
    // (40, 40), nearest first, until 96 are taken: 48 each. The host's side:
    // the sheep beside it and chickens out to x 251; the guest's: the sheep,
    // the cow, the pig and fish out to z 104.
    int fish = 0, chickens = 0;
    float farthestFish = 0.0f, farthestChicken = 0.0f;
    std::vector<std::pair<uint8_t, glm::vec3>> others;
    for (const net::MobState& m : r.guest.mobs()) {
        EXPECT_EQ(m.dimension, static_cast<uint8_t>(DimId::Overworld));
        if (m.type == static_cast<uint8_t>(EntityType::Fish)) {
            ++fish;
            farthestFish = std::max(farthestFish, m.pos.z);
        } else if (m.type == static_cast<uint8_t>(EntityType::Chicken)) {
            ++chickens;
            farthestChicken = std::max(farthestChicken, m.pos.x);
        } else {
            others.emplace_back(m.type, m.pos);
        }
    }
    EXPECT_EQ(fish, 45);
    EXPECT_NEAR(farthestFish, 104.0f, 0.01f);
    EXPECT_EQ(chickens, 47);
    EXPECT_NEAR(farthestChicken, 251.0f, 0.01f);
    EXPECT_EQ(others.size(), 4u);
    const std::pair<EntityType, glm::vec3> each[] = {{EntityType::Cow, {41.5f, 70.0f, 41.5f}},
                                                     {EntityType::Pig, {52.5f, 70.0f, 40.5f}},
                                                     {EntityType::Sheep, {201.5f, 70.0f, 198.5f}},
                                                     {EntityType::Sheep, {38.5f, 70.0f, 40.5f}}};
    for (const auto& [type, at] : each)
        EXPECT_TRUE(std::any_of(others.begin(), others.end(),
                                [&](const auto& m) {
                                    return m.first == static_cast<uint8_t>(type) && glm::distance(m.second, at) < 0.01f;
                                }))
            << "no mob of type " << static_cast<int>(type) << " sent at " << vec(at);

    // The cow beside the guest may be caged; the pig 12.5 away, past the reach of 6, may not.
    r.w.host->noteItemGiven(r.guest.myId(), items::EmptyAnimalCage, 1);
    r.w.host->noteItemGiven(r.guest.myId(), items::AnimalFeed, 1);
    r.guestState.held = items::EmptyAnimalCage;
    r.frameUntil([] { return false; }, 5);
    std::vector<net::CageCaptureGrant> caged;
    for (const uint32_t id : {cow, pig}) {
        r.guest.requestCageCapture(id);
        r.frameUntil(
            [&] {
                for (const net::CageCaptureGrant& g : r.guest.drainCageCaptures())
                    caged.push_back(g);
                return !caged.empty() && caged.size() == (id == cow ? 1u : 2u);
            },
            100);
    }
    // Feed for the sheep beside the guest, which still rests from its spawn
    // (busy, 3); the pig out of reach gets nothing (0).
    r.guestState.held = items::AnimalFeed;
    r.frameUntil([] { return false; }, 5);
    std::vector<uint8_t> fed;
    for (const uint32_t id : {sheep, pig}) {
        r.guest.requestAnimalFeed(id);
        r.frameUntil(
            [&] {
                for (const uint8_t f : r.guest.drainAnimalFeedResults())
                    fed.push_back(f);
                return fed.size() == (id == sheep ? 1u : 2u);
            },
            100);
    }
    EXPECT_EQ(fed, (std::vector<uint8_t>{3, 0}));
    ASSERT_EQ(caged.size(), 2u);
    EXPECT_TRUE(caged[0].success);
    EXPECT_EQ(caged[0].animal.type, static_cast<uint8_t>(EntityType::Cow));
    EXPECT_FALSE(caged[1].success);
    EXPECT_EQ(caged[1].animal.type, 255) << "a refusal carries no animal";
    EXPECT_LT(over.entities->indexOfNetId(cow), 0) << "the caged cow left the world";

    // Blows: one at the sheep beside the guest (8 health, knocked 9 along the
    // blow), one at the pig out of reach, one at nothing.
    r.guestState.held = 0xFFFF;
    r.frameUntil([] { return false; }, 5);
    r.guest.sendAttack(0, sheep, 3.0f, {1.0f, 0.0f, 0.0f}, false);
    r.guest.sendAttack(0, pig, 1000.0f, {0.0f, 0.0f, 1.0f}, false);
    r.guest.sendAttack(0, 999999, 3.0f, {0.0f, 0.0f, 1.0f}, false);
    r.frameUntil([] { return false; }, 10);
    const struct Struck {
        const char* what;
        uint32_t id;
        float health;
        glm::vec3 vel;
    } struck[] = {
        {"the sheep", sheep, 5.0f, {9.0f, 0.0f, 0.0f}},
        {"the pig out of reach", pig, 10.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const Struck& s : struck) {
        SCOPED_TRACE(s.what);
        const int i = over.entities->indexOfNetId(s.id);
        ASSERT_GE(i, 0);
        const Entity& e = over.entities->entities()[static_cast<size_t>(i)];
        EXPECT_NEAR(e.health, s.health, 1e-3f);
        EXPECT_LT(glm::distance(e.vel, s.vel), 0.01f) << vec(e.vel);
    }

    // A command the guest may run, answered to it alone.
    r.chat.clear();
    ASSERT_TRUE(r.guest.sendChat("/seed"));
    r.frameUntil([&] { return !r.chat.empty(); }, 100);
    EXPECT_EQ(r.chat, (std::vector<std::string>{"<guest> /seed", "[WORLD 1] Seed: 4242"}));
}

// Trips a guest asks for, one after another from where the last one left it:
// where the host puts it (and the guest agrees), which trips it refuses (the
// guest stays where it stood), the ways back the host keeps and what the chat says.
// The arrivals: x and z kept (an eighth of them into the Inferno; out of it by
// the place it went in from) on the ground the host finds there (a superflat world's grass top
// is y 4, the Fractal's arrival height 32, the Jade and Zodazed grounds as their
// own terrain stands there), or the way back kept for it.
TEST(HostStepGuestView, TheGuestsTripsLandWhereTheHostSaysAndRefusedOnesLeaveItWhereItWas)
{
    SteppedHostRig r;
    // Made ground under the first trip into the Inferno, an eighth of the way from the overworld.
    Dimension& inferno = r.dim(DimId::Inferno);
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            c->setState(Chunk::State::Stitched);
            inferno.world.insertChunk(c);
        }
    for (int z = -16; z < 32; ++z)
        for (int x = -16; x < 32; ++x)
            inferno.world.setBlock(x, 70, z, BlockId::Stone);
    ASSERT_TRUE(r.join());
    ASSERT_EQ(r.guestState.pos, glm::vec3(41.0f, 70.0f, 40.0f)) << "the guest starts beside the host's player";
    // The ways back kept after the trip: from the Fractal, the Inferno and the Zodazed.
    struct Back {
        size_t fractal, inferno, zodazed;
    };
    constexpr const char* kWarp = "[INFERNO] A return warp has formed beside your safe landing point.";
    constexpr const char* kPortal = "[THE ZODAZED] Your return portal is behind you. Its location survives saving.";
    constexpr const char* kGate = "[JADE] A Jade Dimensional Gate stands beside you. Use it to go home whenever you like.";
    const struct Trip {
        const char* what;
        DimId to;
        bool spawn;
        DimId lands;
        glm::vec3 at;
        Back back;
        const char* told = nullptr; // what the host tells it of what stands at its arrival
    } trips[] = {
        {"into the Fractal", DimId::Fractal, false, DimId::Fractal, {41.0f, 32.0f, 40.0f}, {1, 0, 0}},
        {"out of the Fractal, by its way back", DimId::Jade, false, DimId::Overworld, {41.0f, 70.0f, 40.0f}, {0, 0, 0}},
        {"into the Inferno, at an eighth", DimId::Inferno, false, DimId::Inferno, {5.5f, 71.0f, 5.5f}, {0, 1, 0},
         kWarp},
        {"out of the Inferno, by the frame it came in through", DimId::Overworld, false, DimId::Overworld,
         {41.5f, 5.0f, 40.5f}, {0, 0, 0}},
        {"into the Zodazed, beside its gate", DimId::Zodazed, false, DimId::Zodazed, {0.5f, 55.0f, 0.5f}, {0, 0, 1},
         kPortal},
        {"out of the Zodazed, by its way back", DimId::Jade, false, DimId::Overworld, {41.5f, 5.0f, 40.5f},
         {0, 0, 0}},
        {"within the overworld", DimId::Overworld, false, DimId::Overworld, {41.5f, 5.0f, 40.5f}, {0, 0, 0}},
        {"into the Jade world", DimId::Jade, false, DimId::Jade, {41.5f, 86.0f, 40.5f}, {0, 0, 0}, kGate},
        {"out of the Jade world, a plain trip home", DimId::Overworld, false, DimId::Overworld, {41.5f, 5.0f, 40.5f},
         {0, 0, 0}},
        {"into the locked Ark: refused", DimId::NoahsArk, false, DimId::Overworld, {41.5f, 5.0f, 40.5f}, {0, 0, 0}},
        {"into a run: refused", DimId::Dungeon, false, DimId::Overworld, {41.5f, 5.0f, 40.5f}, {0, 0, 0}},
        {"an exit from the overworld, to its spawn", DimId::Jade, true, DimId::Overworld, {0.5f, 5.0f, 0.5f},
         {0, 0, 0}},
        {"into the Jade world again", DimId::Jade, false, DimId::Jade, {0.5f, 87.0f, 0.5f}, {0, 0, 0}, kGate},
        {"an exit out of the Jade world, to the overworld's spawn", DimId::Overworld, true, DimId::Overworld,
         {0.5f, 5.0f, 0.5f}, {0, 0, 0}},
    };
    std::vector<std::string> entered;
    for (const Trip& t : trips) {
        SCOPED_TRACE(t.what);
        const bool landed = r.travel(t.to, t.spawn, 20);
        if (landed && t.told != nullptr)
            entered.push_back(t.told);
        if (landed)
            entered.push_back("[MULTIPLAYER] Player 1 entered dimension " + std::to_string(static_cast<int>(t.lands)) + ".");
        EXPECT_EQ(r.w.host->clientDimension(r.guest.myId()), static_cast<uint8_t>(t.lands));
        EXPECT_EQ(r.guest.sourceDimension(), static_cast<uint8_t>(t.lands)) << "the guest agrees with the host";
        EXPECT_LT(glm::distance(r.guestState.pos, t.at), 0.01f) << vec(r.guestState.pos);
        const HostTravelState& kept = r.w.hostState.travel;
        EXPECT_EQ(kept.fractalReturns.size(), t.back.fractal);
        EXPECT_EQ(kept.infernoReturns.size(), t.back.inferno);
        EXPECT_EQ(kept.zodazedReturns.size(), t.back.zodazed);
        EXPECT_TRUE(kept.pocketReturns.empty());
        EXPECT_TRUE(r.w.hostPlayers.pockets.empty());
        EXPECT_TRUE(kept.pending.empty()) << "no trip left waiting";
    }
    EXPECT_EQ(entered.size(), 16u) << "two of the fourteen trips were refused; four arrivals were told what stands there";
    EXPECT_EQ(r.chat, entered) << "the chat says each trip that landed, and no other";

    // The return gate built at the Inferno arrival, on the made ground: an obsidian
    // frame four wide and five high around two by three portal cells, and nothing else.
    // Nobody is in the Inferno now, so its chunks come back from its region files.
    const auto gateLoaded = [&inferno] {
        for (int cz = -1; cz <= 0; ++cz)
            for (int cx = -1; cx <= 0; ++cx) {
                const auto c = inferno.world.getChunk(ChunkPos{cx, cz});
                if (!c || c->state() < Chunk::State::Generated)
                    return false;
            }
        return true;
    };
    const auto loadBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!gateLoaded() && std::chrono::steady_clock::now() < loadBy) {
        inferno.cm->update(glm::vec3(5.5f, 70.0f, 5.5f), 1, 9);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(gateLoaded());
    for (int y = 70; y <= 76; ++y)
        for (int z = -2; z <= 12; ++z)
            for (int x = -2; x <= 12; ++x) {
                const bool frame = z == 9 && x >= 4 && x <= 7 && y >= 70 && y <= 74;
                const bool inside = frame && x >= 5 && x <= 6 && y >= 71 && y <= 73;
                const BlockId want = inside ? BlockId::InfernoPortal : frame ? BlockId::Obsidian : y == 70 ? BlockId::Stone
                                                                                                 : BlockId::Air;
                const BlockId got = inferno.world.getBlock(x, y, z);
                EXPECT_EQ(got, want) << "gate cell " << x << " " << y << " " << z;
                if (frame) {
                    EXPECT_EQ(inferno.world.getBlockState(x, y, z), 0) << "gate cell " << x << " " << y << " " << z;
                }
            }
    EXPECT_TRUE(r.w.level.infernoReturnValid) << "the first Inferno trip is kept for the world";
    EXPECT_EQ(glm::vec3(r.w.level.infernoReturnX, r.w.level.infernoReturnY, r.w.level.infernoReturnZ),
              glm::vec3(41.0f, 70.0f, 40.0f))
        << "from where it started";

    // Its ways back go with the guest: the next one seated under its id has none
    // of them. The one out of the Inferno was used on the way home; one is kept
    // for it again as a trip in would.
    EXPECT_TRUE(r.w.hostState.travel.infernoReturns.empty()) << "used by the way home";
    r.w.hostState.travel.infernoReturns[r.guest.myId()] = JorvReturn{0, glm::vec3(41.0f, 70.0f, 40.0f)};
    r.guest.disconnect();
    ASSERT_TRUE(r.frameUntil([&] { return r.w.host->clientCount() == 0; }, 100));
    r.frameUntil([] { return false; }, 2);
    const HostTravelState& left = r.w.hostState.travel;
    EXPECT_TRUE(left.infernoReturns.empty() && left.zodazedReturns.empty() && left.fractalReturns.empty() &&
                left.pocketReturns.empty());
}

// Through the Latte gate that stands in the Zodazed and back: the guest goes on
// to the islands, comes back where it stood at that gate, and goes home by the
// Zodazed's own way back, as a player alone does.
TEST(HostStepGuestView, AGuestThroughTheLatteGateComesBackToItAndHomeByTheZodazedsWayBack)
{
    SteppedHostRig r;
    r.w.dimensions[static_cast<size_t>(DimId::Latte)] =
        std::make_unique<Dimension>(DimId::Latte, r.w.seed, (r.folder / "11").string(), true, GenMode::Superflat,
                                    SuperflatConfig{});
    ASSERT_TRUE(r.join());
    const glm::vec3 home = r.guestState.pos;
    const auto go = [&r](DimId to) {
        r.travel(to);
        EXPECT_EQ(r.guest.sourceDimension(), r.w.host->clientDimension(r.guest.myId())) << "the guest agrees";
        return r.w.host->clientDimension(r.guest.myId());
    };
    const HostTravelState& kept = r.w.hostState.travel;
    ASSERT_EQ(go(DimId::Zodazed), static_cast<uint8_t>(DimId::Zodazed));
    const glm::vec3 atGate = r.guestState.pos;
    EXPECT_EQ(go(DimId::Latte), static_cast<uint8_t>(DimId::Latte)) << "on to the islands, not home";
    EXPECT_EQ(kept.zodazedReturns.size(), 1u) << "the Zodazed's way back is kept for the walk home";
    EXPECT_EQ(kept.latteReturns.size(), 1u);
    EXPECT_EQ(go(DimId::Zodazed), static_cast<uint8_t>(DimId::Zodazed));
    EXPECT_LT(glm::distance(r.guestState.pos, atGate), 0.01f) << "back where it went in: " << vec(r.guestState.pos);
    EXPECT_TRUE(kept.latteReturns.empty()) << "used";
    EXPECT_EQ(kept.zodazedReturns.size(), 1u) << "no new way back out of the Zodazed";
    EXPECT_EQ(go(DimId::Overworld), static_cast<uint8_t>(DimId::Overworld));
    EXPECT_LT(glm::distance(r.guestState.pos, home), 0.01f) << "home where it left: " << vec(r.guestState.pos);
    EXPECT_TRUE(kept.zodazedReturns.empty());
}

// A walk through the Latte gate or out of the Zodazed with no way back kept
// lands where a player alone's does: into the islands at their start, not at
// the guest's own x and z; out of them beside the Zodazed's own gate, where no
// way home is made; out of the Zodazed at the world's centre.
TEST(HostStepGuestView, AGuestThroughAGateWithNoWayBackLandsAtTheGatesOwnArrival)
{
    SteppedHostRig r;
    r.w.dimensions[static_cast<size_t>(DimId::Latte)] =
        std::make_unique<Dimension>(DimId::Latte, r.w.seed, (r.folder / "11").string(), true, GenMode::Superflat,
                                    SuperflatConfig{});
    ASSERT_TRUE(r.join());
    const uint32_t id = r.guest.myId();
    // Where each gate is walked into: a gate block at the feet.
    const auto walkIn = [&r, id](DimId from, const glm::vec3& at, DimId to, BlockId gate = BlockId::CirrusPortal) {
        const uint32_t moved = r.guest.transitionEpoch();
        ASSERT_TRUE(r.w.host->transitionClient(id, static_cast<uint8_t>(from), at));
        r.guestState.dimension = static_cast<uint8_t>(from);
        ASSERT_TRUE(r.frameUntil([&] { return r.guest.transitionEpoch() != moved; }, 200));
        r.frameUntil([] { return false; }, 5);
        const glm::ivec3 c(glm::floor(at));
        r.dim(from).world.setBlock(c.x, c.y, c.z, gate);
        ASSERT_TRUE(r.travel(to)) << "into " << static_cast<int>(to);
        EXPECT_TRUE(r.groundAtLanding) << "landed before its ground was made: " << vec(r.guestState.pos);
        ASSERT_EQ(r.w.host->clientDimension(id), static_cast<uint8_t>(to));
    };
    walkIn(DimId::Overworld, glm::vec3(37.5f, 5.0f, 21.5f), DimId::Latte);
    EXPECT_EQ(glm::vec2(r.guestState.pos.x, r.guestState.pos.z), glm::vec2(0.5f, 0.5f)) << vec(r.guestState.pos);
    EXPECT_EQ(r.w.hostState.travel.latteReturns.size(), 1u);
    // From inside the Zodazed, whose way home the host keeps, the same.
    r.w.hostState.travel.latteReturns.clear();
    r.w.hostState.travel.zodazedReturns[id] = JorvReturn{0, glm::vec3(41.0f, 5.0f, 40.0f)};
    walkIn(DimId::Zodazed, glm::vec3(-17.5f, 5.0f, 29.5f), DimId::Latte);
    EXPECT_EQ(glm::vec2(r.guestState.pos.x, r.guestState.pos.z), glm::vec2(0.5f, 0.5f)) << vec(r.guestState.pos);
    EXPECT_EQ(r.w.hostState.travel.zodazedReturns.size(), 1u) << "kept for the walk home";
    r.w.hostState.travel.zodazedReturns.clear();

    // Out of the islands with no way back kept, as after the host started again.
    r.w.hostState.travel.latteReturns.clear();
    walkIn(DimId::Latte, glm::vec3(-20.5f, 5.0f, 14.5f), DimId::Zodazed);
    glm::ivec3 gate(0);
    ASSERT_TRUE(WorldGen(dimSeed(r.w.seed, DimId::Zodazed), GenMode::Zodazed).zodazedLatteGateNear(0, 0, gate.x, gate.z, gate.y));
    EXPECT_EQ(r.guestState.pos, glm::vec3(gate) + glm::vec3(0.5f, 1.01f, 4.5f)) << vec(r.guestState.pos);
    EXPECT_TRUE(r.w.hostState.travel.zodazedReturns.empty()) << "no way home out of the Zodazed is made";
    // A trip the gate does not lead on (a guest at it asking for home) is not
    // set down at the gate's arrival in the other world.
    walkIn(DimId::Latte, glm::vec3(-20.5f, 5.0f, 14.5f), DimId::Overworld);
    EXPECT_NE(glm::vec2(r.guestState.pos.x, r.guestState.pos.z), glm::vec2(gate.x + 0.5f, gate.z + 4.5f));

    // So its own portal leads to the world's centre, not to the guest's x and z.
    walkIn(DimId::Zodazed, glm::vec3(26.5f, 5.0f, -31.5f), DimId::Overworld, BlockId::ZodazedPortal);
    EXPECT_EQ(glm::vec2(r.guestState.pos.x, r.guestState.pos.z), glm::vec2(0.5f, 0.5f)) << vec(r.guestState.pos);
    // With one kept, that portal leads home to where the guest came in.
    r.w.hostState.travel.zodazedReturns[id] = JorvReturn{0, glm::vec3(41.5f, 5.0f, 40.5f)};
    walkIn(DimId::Zodazed, glm::vec3(-26.5f, 5.0f, 31.5f), DimId::Overworld, BlockId::ZodazedPortal);
    EXPECT_EQ(glm::vec2(r.guestState.pos.x, r.guestState.pos.z), glm::vec2(41.5f, 40.5f)) << vec(r.guestState.pos);
}

// A guest that falls past The Second's fold, held there by its own game, is
// put back in by the host at the ceiling above where it fell; one above the
// fold stays where it is.
TEST(HostStepGuestView, AGuestPastTheSecondsFoldIsPutBackInAtTheCeiling)
{
    SteppedHostRig r;
    r.w.dimensions[static_cast<size_t>(DimId::Second)] =
        std::make_unique<Dimension>(DimId::Second, r.w.seed, (r.folder / "2").string(), true, GenMode::Superflat,
                                    SuperflatConfig{});
    ASSERT_TRUE(r.join());
    const glm::vec3 above(12.5f, -28.0f, -6.5f);
    const uint8_t second = static_cast<uint8_t>(DimId::Second);
    ASSERT_TRUE(r.w.host->transitionClient(r.guest.myId(), second, above));
    r.guestState.dimension = second;
    const auto hostSees = [&r] {
        for (const net::PlayerState& p : r.w.host->clientStates())
            if (p.id == r.guest.myId())
                return p.pos;
        return glm::vec3(NAN);
    };
    ASSERT_TRUE(r.frameUntil([&] { return r.guest.sourceDimension() == second; }, 200));
    r.frameUntil([] { return false; }, 20);
    EXPECT_LT(glm::distance(hostSees(), above), 0.01f) << "above the fold it stays: " << vec(hostSees());

    const uint32_t before = r.guest.transitionEpoch();
    r.stated = above - glm::vec3(0.0f, 3.0f, 0.0f);
    ASSERT_TRUE(r.frameUntil([&] { return r.guest.transitionEpoch() != before; }, 200)) << "never put back";
    const glm::vec3 ceiling(12.5f, kSecondCeilingY, -6.5f);
    EXPECT_EQ(r.guest.hostPosition(), ceiling);
    EXPECT_EQ(hostSees(), ceiling);
    EXPECT_EQ(r.guest.sourceDimension(), second);
}

// A guest that steps into the test wing and is sent home by its last lift
// lands where it stepped in, as a player alone does, not at the wing's x and z.
TEST(HostStepGuestView, AGuestOutOfTheTestWingLandsWhereItSteppedIn)
{
    SteppedHostRig r;
    r.w.dimensions[static_cast<size_t>(DimId::Crucible)] =
        std::make_unique<Dimension>(DimId::Crucible, r.w.seed, "", false, GenMode::Crucible, SuperflatConfig{});
    ASSERT_TRUE(r.join());
    const glm::vec3 steppedIn = r.guestState.pos;
    for (const DimId to : {DimId::Crucible, DimId::Overworld}) {
        ASSERT_TRUE(r.travel(to)) << "into " << static_cast<int>(to);
        EXPECT_EQ(r.guest.sourceDimension(), static_cast<uint8_t>(to));
    }
    // Its column, on the superflat ground there (grass top y 4).
    EXPECT_EQ(r.guestState.pos, glm::vec3(std::floor(steppedIn.x) + 0.5f, 5.0f, std::floor(steppedIn.z) + 0.5f))
        << vec(r.guestState.pos);
    EXPECT_TRUE(r.w.hostState.travel.wingReturns.empty()) << "used";
}

namespace {

PortalOpening openingAt(DimId dim, const glm::vec3& centre)
{
    PortalOpening o;
    o.open = 1;
    o.dim = static_cast<int32_t>(dim);
    o.center = centre;
    return o;
}

// Made ground of 3 x 3 chunks around a cell, stone up to y 69.
void madeGround(Dimension& d, int cx0, int cz0)
{
    for (int cz = cz0 - 1; cz <= cz0 + 1; ++cz)
        for (int cx = cx0 - 1; cx <= cx0 + 1; ++cx) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            c->setState(Chunk::State::Stitched);
            d.world.insertChunk(c);
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    d.world.setBlock(cx * 16 + x, 69, cz * 16 + z, BlockId::Stone);
        }
}

} // namespace

// A guest's view through a portal pair into another world, answered whole once
// the ground around both ends is there; a crossing the host prepared takes the
// guest through, one it did not is refused, and a pair into a run is never previewed.
TEST(HostStepGuestView, APreparedPairIsPreviewedAndCrossedAndOthersAreNot)
{
    SteppedHostRig r;
    madeGround(r.dim(DimId::Overworld), 2, 2);
    madeGround(r.dim(DimId::Inferno), 0, 1);
    ASSERT_TRUE(r.join());
    r.frameUntil([] { return false; }, 10);

    PortalOpening here = openingAt(DimId::Overworld, {41.5f, 71.0f, 40.5f});
    here.supportCount = 1;
    here.supports[0] = glm::ivec3(41, 69, 40);
    const PortalOpening there = openingAt(DimId::Inferno, {4.5f, 71.0f, 20.5f});
    // An opening whose support cell is open air stands on no block the host holds.
    PortalOpening unheld = openingAt(DimId::Inferno, {6.5f, 71.0f, 20.5f});
    unheld.supportCount = 1;
    unheld.supports[0] = glm::ivec3(7, 71, 20);
    const PortalOpening nowhere = openingAt(DimId::Inferno, {900.5f, 71.0f, 0.5f});
    const PortalOpening run = openingAt(DimId::Dungeon, {4.5f, 71.0f, 20.5f});

    const auto preview = [&](const PortalOpening& far) {
        r.guest.preparePortal(here, far);
        std::vector<net::PortalPreview> got;
        r.frameUntil(
            [&] {
                for (net::PortalPreview& p : r.guest.drainPortalPreviews())
                    got.push_back(std::move(p));
                return !got.empty();
            },
            40);
        return got;
    };
    const struct Refused {
        const char* what;
        const PortalOpening& far;
    } refused[] = {
        {"into a run", run},
        {"to an opening on no block", unheld},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(preview(c.far).empty());
        EXPECT_FALSE(r.guest.portalPrepared(here, c.far));
    }
    {
        // Ground not made yet is made for the ask, which is answered once it is there.
        SCOPED_TRACE("to ground not made yet");
        r.guest.preparePortal(here, nowhere);
        bool answered = false;
        EXPECT_TRUE(r.frameUntilInTime([&] { return answered = answered || !r.guest.drainPortalPreviews().empty(); }));
        Dimension& far = r.dim(DimId::Inferno);
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
                EXPECT_NE(far.world.getChunk(ChunkPos{56 + dx, dz}), nullptr) << "the far side is there";
        EXPECT_TRUE(r.guest.portalPrepared(here, nowhere));
    }

    // The answer: 18 chunks, the 3 x 3 around each opening's chunk (near first,
    // z the outer and x the inner loop), each with its world, instance and bytes.
    const std::vector<net::PortalPreview> got = preview(there);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(r.guest.portalPrepared(here, there));
    const std::vector<uint8_t>& bytes = got[0].bytes;
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], 18);
    const auto u32At = [&bytes](size_t at) {
        return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
               static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    };
    size_t at = 1;
    for (int i = 0; i < 18 && at + 17 <= bytes.size(); ++i) {
        SCOPED_TRACE("chunk record " + std::to_string(i));
        const bool nearSide = i < 9;
        const ChunkPos centre = nearSide ? ChunkPos{2, 2} : ChunkPos{0, 1};
        EXPECT_EQ(bytes[at], static_cast<uint8_t>(nearSide ? DimId::Overworld : DimId::Inferno));
        EXPECT_EQ(u32At(at + 1), 0u) << "no instance outside pockets and runs";
        EXPECT_EQ(static_cast<int32_t>(u32At(at + 5)), centre.x + i % 3 - 1);
        EXPECT_EQ(static_cast<int32_t>(u32At(at + 9)), centre.z + i % 9 / 3 - 1);
        const uint32_t n = u32At(at + 13);
        EXPECT_GT(n, 0u);
        at += 17 + n;
    }
    EXPECT_EQ(at, bytes.size()) << "the 18 records fill the preview";

    const glm::vec3 stood = r.guestState.pos;
    EXPECT_FALSE(r.guest.requestPortalTravel(here, unheld, unheld.center, true)) << "an unprepared pair";
    r.frameUntil([] { return false; }, 20);
    EXPECT_EQ(r.w.host->clientDimension(r.guest.myId()), static_cast<uint8_t>(DimId::Overworld));
    EXPECT_EQ(r.guestState.pos, stood);

    const glm::vec3 arrival(4.5f, 70.0f, 21.5f);
    EXPECT_TRUE(r.guest.requestPortalTravel(here, there, arrival, true)) << "the prepared pair";
    r.frameUntil([] { return false; }, 20);
    EXPECT_EQ(r.w.host->clientDimension(r.guest.myId()), static_cast<uint8_t>(DimId::Inferno));
    EXPECT_LT(glm::distance(r.guestState.pos, arrival), 0.01f) << vec(r.guestState.pos);
}

// The roster the game gives its host: joins and leaves said to everyone, and a
// guest that left from inside a run since ended comes back beside the run's gate.
TEST(HostStepGuestView, AGuestBackFromAnEndedRunRejoinsBesideItsGateAndTheRosterSaysSo)
{
    SteppedHostRig r;
    configureHost(r.w, r.w.host.get(), HostProfile{"host", "", "", 0}, net::PlayerSkinData{});
    // Run 99 is gone: the guest comes back in the Jade world on the run's source cell.
    r.w.hostPlayers.pendingDungeonRejoins["guest"] = HostPlayers::Rejoin{99, glm::ivec3(30, 75, 50)};
    ASSERT_TRUE(r.join());
    r.frameUntil([] { return false; }, 20);
    EXPECT_EQ(r.w.host->clientDimension(r.guest.myId()), static_cast<uint8_t>(DimId::Jade));
    EXPECT_NEAR(r.guestState.pos.x, 30.5f, 1e-3f);
    EXPECT_NEAR(r.guestState.pos.y, 76.01f, 1e-3f);
    EXPECT_NEAR(r.guestState.pos.z, 50.5f, 1e-3f);
    EXPECT_TRUE(r.w.hostPlayers.pendingDungeonRejoins.empty()) << "a rejoin is taken once";
    r.w.hostPlayers.fellings[r.guest.myId()];
    r.guest.disconnect();
    r.frameUntil([] { return false; }, 20);
    EXPECT_TRUE(r.w.hostPlayers.fellings.empty()) << "a guest that left fells no more trees";
    EXPECT_EQ(r.chat, std::vector<std::string>{"guest joined the game"}) << "what the guest was told";
    std::vector<std::string> said;
    for (const WorldEvent& e : r.w.events.take())
        if (e.kind == WorldEventKind::Chat)
            said.push_back(e.text);
    EXPECT_EQ(said, (std::vector<std::string>{"guest joined the game", "guest left the game"})) << "the host's chat";
}

// The chunks behind a pair the host has answered stay streamed while the pair
// is the guest's latest ask, so the far side is still there when it crosses;
// a newer ask lets them go.
TEST(HostStepGuestView, AnAnsweredPairKeepsItsFarSideStreamedUntilTheGuestAsksAgain)
{
    SteppedHostRig r;
    madeGround(r.dim(DimId::Overworld), 2, 2);
    madeGround(r.dim(DimId::Inferno), 0, 1);
    ASSERT_TRUE(r.join());
    r.frameUntil([] { return false; }, 10);
    PortalOpening here = openingAt(DimId::Overworld, {41.5f, 71.0f, 40.5f});
    here.supportCount = 1;
    here.supports[0] = glm::ivec3(41, 69, 40);
    const PortalOpening there = openingAt(DimId::Inferno, {4.5f, 71.0f, 20.5f});
    const auto anchoredAt = [&r](const glm::vec3& at) {
        keepPortalDimensionsLoaded(r.w, PortalDimensionHooks{});
        for (const ChunkManager::StreamAnchor& a : r.w.extraAnchors[&r.dim(DimId::Inferno)])
            if (glm::distance(a.position, at) < 0.01f)
                return true;
        return false;
    };
    r.guest.preparePortal(here, there);
    bool previewed = false;
    ASSERT_TRUE(r.frameUntil([&] { return previewed = previewed || !r.guest.drainPortalPreviews().empty(); }, 400));
    r.frameUntil([] { return false; }, 20);
    EXPECT_TRUE(anchoredAt(there.center)) << "answered, and still the guest's pair";
    const PortalOpening elsewhere = openingAt(DimId::Inferno, {8.5f, 71.0f, 20.5f});
    r.guest.preparePortal(here, elsewhere);
    r.frameUntil([] { return false; }, 20);
    EXPECT_FALSE(anchoredAt(there.center)) << "the guest asked for another pair";
}

// A tornado forming over the host's world is sent to its guest for the whole of
// its warning, as a funnel that widens from its first size to the size it
// lands with, never one the guest must refuse, and then on the ground.
TEST(HostStepGuestView, AFormingTornadoReachesTheGuestThroughItsWholeWarning)
{
    testsupport::TempHome home("tevak2-forming-tornado");
    SteppedHostRig r;
    ASSERT_TRUE(r.join());
    TornadoSystem& twister = *r.dim(DimId::Overworld).tornado;
    twister.forceStart(r.guestState.pos + glm::vec3(60.0f, 0.0f, 0.0f), 2, 3.0f, TornadoKind::Cone);
    // The dedicated host's own passes: the host step, then the world's.
    r.w.clock = [&r] { return r.now; };
    DedicatedPassState passes;
    passes.lastPass = r.now;
    int warned = 0, shown = 0;
    float last = 0.0f;
    bool widening = true, landed = false;
    for (int i = 0; i < 120 && !landed; ++i) {
        r.now += 0.05;
        dedicatedPass(r.w, passes, DedicatedHostRun{});
        r.guest.update(r.now, r.guestState);
        std::this_thread::sleep_for(std::chrono::microseconds(150));
        const bool warning = twister.state().phase == TornadoPhase::Warning;
        landed = twister.state().phase == TornadoPhase::Active;
        if (!warning)
            continue;
        ++warned;
        const net::TornadoState seen = r.guest.tornado();
        if (seen.phase != static_cast<uint8_t>(TornadoPhase::Warning))
            continue;
        ++shown;
        widening = widening && seen.radius >= last && seen.radius > 0.0f;
        last = seen.radius;
    }
    ASSERT_TRUE(landed) << "the warning never ended";
    ASSERT_GT(warned, 40);
    EXPECT_GE(shown, warned - 3) << "frames of the warning the guest was sent no tornado";
    EXPECT_TRUE(widening) << "the forming funnel shrank";
    EXPECT_NEAR(last, 0.08f * twister.state().targetRadius, 0.01f * twister.state().targetRadius);
}

namespace {

// An account key and its signer for a rig guest, from a fixed seed.
void giveAccount(net::Client& c, uint8_t seedByte)
{
    auto id = std::make_shared<account::Identity>();
    id->seed.fill(seedByte);
    id->derive();
    c.setAccount(id->publicKey, [id](const std::vector<uint8_t>& m) { return id->sign(m); });
}

} // namespace

// A guest that proved its account is put back where the host last saw it, in
// that dimension, or on the nearest free place when the host's world has
// filled that place since; one that died, that proved none, or another account
// under the same name joins where any joiner does. What the host gave it before
// counts as given again, and a host that starts again knows it from its file.
TEST(HostStepGuestView, AGuestWithAnAccountComesBackWhereItLeftOrBesideIt)
{
    struct Case {
        const char* what;
        uint8_t account, returning; // account seeds, 0: none
        bool builtOver = false, dead = false, restarted = false;
        bool backThere; // in the place's dimension, at the place or beside it
    };
    const Case cases[] = {
        {"a free place, in the Inferno", 7, 7, false, false, false, true},
        {"a place the host's world filled since", 7, 7, true, false, false, true},
        {"a host that started again in between", 7, 7, false, false, true, true},
        {"a guest that died before it left", 7, 7, false, true, false, false},
        {"a guest without an account", 0, 0, false, false, false, false},
        {"another account under the same name", 7, 9, false, false, false, false},
    };
    const glm::vec3 place(4.5f, 70.0f, 24.5f); // on the Inferno ground of chunk (0, 1)
    const uint16_t given = items::Coal;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = std::make_unique<SteppedHostRig>();
        madeGround(r->dim(DimId::Inferno), 0, 1);
        configureHost(r->w, r->w.host.get(), HostProfile{"host", "", "", 0}, net::PlayerSkinData{});
        if (c.account != 0)
            giveAccount(r->guest, c.account);
        ASSERT_TRUE(r->join());
        uint8_t id = r->guest.myId();
        r->w.host->sendLoot(id, given, 1, 0);
        ASSERT_TRUE(r->w.host->transitionClient(id, static_cast<uint8_t>(DimId::Inferno), place));
        r->frameUntil([] { return false; }, 30);
        ASSERT_EQ(r->w.host->clientDimension(id), static_cast<uint8_t>(DimId::Inferno));
        if (c.dead)
            r->guestState.health = 0.0f;
        r->frameUntil([] { return false; }, 5);
        r->guest.disconnect();
        ASSERT_TRUE(r->frameUntil([&] { return r->w.host->clientCount() == 0; }, 100));
        if (c.builtOver)
            for (int y = 70; y <= 71; ++y)
                r->dim(DimId::Inferno).world.setBlock(4, y, 24, BlockId::Stone);
        if (c.restarted) {
            const std::vector<uint8_t> file = encodeGuestRecords(r->w.hostPlayers.guests);
            r = std::make_unique<SteppedHostRig>();
            madeGround(r->dim(DimId::Inferno), 0, 1);
            configureHost(r->w, r->w.host.get(), HostProfile{"host", "", "", 0}, net::PlayerSkinData{});
            std::string why;
            bool newer = false;
            ASSERT_TRUE(decodeGuestRecords(file.data(), file.size(), r->w.hostPlayers.guests, why, newer)) << why;
        }
        if (c.returning != 0)
            giveAccount(r->guest, c.returning);
        if (c.restarted) {
            ASSERT_TRUE(r->w.host->startDirect("127.0.0.1", 0, 5));
        }
        ASSERT_TRUE(r->guest.connect("127.0.0.1", r->w.host->transport().localPort(), "guest"));
        int frames = 0;
        ASSERT_TRUE(r->frameUntil(
            [&] {
                ++frames;
                return r->guest.worldEpoch() != 0 && r->guest.worldSyncReady();
            },
            400));
        EXPECT_LT(frames, 40) << "the ground of its place is there: the guest is not kept waiting";
        r->frameUntil([] { return false; }, 5);
        id = r->guest.myId();
        const std::optional<net::PlayerState> back = r->w.host->guestState(id);
        ASSERT_TRUE(back.has_value());
        const bool inInferno = back->dimension == static_cast<uint8_t>(DimId::Inferno);
        EXPECT_EQ(inInferno && glm::distance(back->pos, place) < 3.0f, c.backThere) << vec(back->pos);
        EXPECT_EQ(r->w.host->gaveItem(id, given), c.backThere || c.dead) << "the coal the host gave it";
        if (c.backThere && c.builtOver) {
            EXPECT_GT(glm::distance(back->pos, place), 0.5f) << "not inside the stone";
            EXPECT_EQ(r->dim(DimId::Inferno).world.getBlock(static_cast<int>(std::floor(back->pos.x)),
                                                             static_cast<int>(std::floor(back->pos.y)),
                                                             static_cast<int>(std::floor(back->pos.z))),
                      BlockId::Air);
        } else if (c.backThere) {
            EXPECT_LT(glm::distance(back->pos, place), 0.01f) << vec(back->pos);
        }
        EXPECT_EQ(r->guest.worldSyncSpawn(), back->pos) << "the guest is told the place it is put at";
    }
}
