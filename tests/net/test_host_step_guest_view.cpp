// The host's whole pass against a guest on loopback: what the guest sees of
// the world it steps (seed, clock, rain, the world sync, the mobs around it,
// the chunks it asks for) and where the guest's trips between worlds take it.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "collision/PortalOpening.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "game/storms/TornadoSystem.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/DedicatedHost.h"
#include "server/HostStep.h"
#include "server/PortalDimensions.h"
#include "server/Streaming.h"
#include "world/ChunkManager.h"
#include "server/HostWorld.h"
#include "server/WorldEvents.h"
#include "server/WorldSession.h"
#include "support/RecordedText.h"
#include "support/TempHome.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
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
    WorldSession w;
    net::Client guest;
    net::PlayerState guestState;
    std::vector<std::string> chat;
    double now = 1.0;

    SteppedHostRig()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        w.seed = 4242;
        for (DimId id : {DimId::Overworld, DimId::Fractal, DimId::Jade, DimId::Inferno, DimId::Zodazed})
            w.dimensions[static_cast<size_t>(id)] =
                std::make_unique<Dimension>(id, w.seed, "", false, GenMode::Superflat, SuperflatConfig{});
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
        stepHost(w, dedicatedHostFacts(w));
        // The guest stands where the host last put it.
        for (const net::PlayerState& p : w.host->remoteStates())
            if (p.playerId == guest.myId())
                guestState.pos = p.pos;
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
    bool join()
    {
        return w.host->startDirect("127.0.0.1", 0, 5) &&
               guest.connect("127.0.0.1", w.host->transport().localPort(), "guest") &&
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

    std::string text = "welcome " + std::to_string(r.guest.welcomeReceived()) + " seed " +
                       std::to_string(r.guest.hostSeed()) + " dim " + std::to_string(r.guest.sourceDimension()) + "\n";
    text += "sync time " + fixed(r.guest.worldSyncTimeOfDay()) + " rain " + fixed(r.guest.worldSyncRain()) +
            " bytes " + std::to_string(!r.guest.takeWorldSyncBlob().empty()) + "\n";
    text += "environment fresh " + std::to_string(r.guest.worldEnvironmentFresh(r.now)) + " time " +
            fixed(static_cast<float>(r.guest.environmentTime())) + " rain " +
            fixed(r.guest.environmentRain()) + "\n";

    // The guest stands in chunk (2, 2): a chunk past its reach is not answered.
    r.guest.requestChunks({ChunkPos{2, 2}, ChunkPos{3, 1}, ChunkPos{2, 131}, ChunkPos{-126, 2}});
    std::vector<net::ChunkBlob> blobs;
    std::vector<ChunkPos> pristine;
    r.frameUntil(
        [&] {
            for (net::ChunkBlob& b : r.guest.drainChunks())
                blobs.push_back(std::move(b));
            for (const ChunkPos& p : r.guest.drainPristineChunks())
                pristine.push_back(p);
            return blobs.size() + pristine.size() >= 2;
        },
        200);
    r.frameUntil([] { return false; }, 10);
    for (net::ChunkBlob& b : r.guest.drainChunks())
        blobs.push_back(std::move(b));
    for (const ChunkPos& p : r.guest.drainPristineChunks())
        pristine.push_back(p);
    for (const net::ChunkBlob& b : blobs)
        text += "chunk " + std::to_string(b.cp.x) + " " + std::to_string(b.cp.z) + " bytes " +
                std::to_string(!b.bytes.empty()) + "\n";
    for (const ChunkPos& p : pristine)
        text += "pristine " + std::to_string(p.x) + " " + std::to_string(p.z) + "\n";

    // The fish and chickens as the farthest of each row taken.
    int fish = 0, chickens = 0;
    float farthestFish = 0.0f, farthestChicken = 0.0f;
    std::vector<std::string> mobs;
    for (const net::MobState& m : r.guest.mobSnapshot()) {
        if (m.type == static_cast<uint8_t>(EntityType::Fish)) {
            ++fish;
            farthestFish = std::max(farthestFish, m.pos.z);
        } else if (m.type == static_cast<uint8_t>(EntityType::Chicken)) {
            ++chickens;
            farthestChicken = std::max(farthestChicken, m.pos.x);
        } else {
            mobs.push_back("mob type " + std::to_string(m.type) + " dim " + std::to_string(m.dimension) + " at " +
                           vec(m.pos) + "\n");
        }
    }
    std::sort(mobs.begin(), mobs.end());
    for (const std::string& m : mobs)
        text += m;
    text += "fish " + std::to_string(fish) + " to z " + fixed(farthestFish) + ", chickens " +
            std::to_string(chickens) + " to x " + fixed(farthestChicken) + "\n";

    // The cow beside the guest may be caged; the pig out of its reach may not.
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
    // Feed for the sheep beside the guest; the pig stays out of reach.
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
    for (const uint8_t f : fed)
        text += "fed " + std::to_string(f) + "\n";
    for (const net::CageCaptureGrant& g : caged)
        text += "cage " + std::to_string(g.ok) + " type " + std::to_string(g.animal.type) + "\n";
    text += "cow left in the world " + std::to_string(over.entities->indexOfNetId(cow) >= 0) + "\n";

    // Blows: an ordinary one, one past what a bare hand may deal, one at nothing.
    r.guestState.held = 0xFFFF;
    r.frameUntil([] { return false; }, 5);
    r.guest.sendAttack(0, sheep, 3.0f, {1.0f, 0.0f, 0.0f}, false);
    r.guest.sendAttack(0, pig, 1000.0f, {0.0f, 0.0f, 1.0f}, false);
    r.guest.sendAttack(0, 999999, 3.0f, {0.0f, 0.0f, 1.0f}, false);
    r.frameUntil([] { return false; }, 10);
    for (const uint32_t id : {sheep, pig}) {
        const int i = over.entities->indexOfNetId(id);
        ASSERT_GE(i, 0);
        const Entity& e = over.entities->entities()[static_cast<size_t>(i)];
        text += "struck type " + std::to_string(static_cast<int>(e.type)) + " health " + fixed(e.health) +
                " pushed " + vec(e.vel) + "\n";
    }

    // A command the guest may run, answered to it alone.
    r.chat.clear();
    ASSERT_TRUE(r.guest.sendChat("/seed"));
    r.frameUntil([&] { return !r.chat.empty(); }, 100);
    for (const std::string& l : r.chat)
        text += "told " + l + "\n";
    testsupport::expectMatchesRecord("host_step_guest_view", text);
}

// Trips a guest asks for, one after another from where the last one left it:
// where the host puts it, which trips it refuses, and what the chat says.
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
    const struct Trip {
        DimId to;
        bool spawn;
    } trips[] = {
        {DimId::Fractal, false}, {DimId::Jade, false},     {DimId::Inferno, false},   {DimId::Overworld, false},
        {DimId::Zodazed, false}, {DimId::Jade, false},     {DimId::Overworld, false}, {DimId::Jade, false},
        {DimId::Overworld, false}, {DimId::NoahsArk, false}, {DimId::Dungeon, false},  {DimId::Jade, true},
        {DimId::Jade, false},      {DimId::Overworld, true},
    };
    std::string text;
    for (const Trip& t : trips) {
        const uint32_t before = r.guest.transitionEpoch();
        const bool asked = r.guest.requestWorldTravel(static_cast<uint8_t>(t.to), t.spawn);
        // A trip that lands is followed by the new world's sync, taken as the game takes it.
        if (r.frameUntilTheTripSettles(before, 200) && r.frameUntilInTime([&] { return r.guest.worldSyncReady(); }))
            r.guest.takeWorldSyncBlob();
        r.frameUntil([] { return false; }, 20);
        text += "to " + std::to_string(static_cast<int>(t.to)) + (t.spawn ? " spawn" : "") + " asked " +
                std::to_string(asked) + ": host puts it in " +
                std::to_string(r.w.host->clientDimension(r.guest.myId())) + " at " + vec(r.guestState.pos) +
                ", it thinks " + std::to_string(r.guest.sourceDimension()) + r.travelTables() + "\n";
    }
    for (const std::string& l : r.chat)
        text += "chat " + l + "\n";
    // The return gate built at the Inferno arrival, on the made ground.
    for (int y = 70; y <= 76; ++y)
        for (int z = -2; z <= 12; ++z)
            for (int x = -2; x <= 12; ++x) {
                const BlockId b = inferno.world.getBlock(x, y, z);
                if (b != BlockId::Air && !(y == 70 && b == BlockId::Stone))
                    text += "gate " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " " +
                            std::to_string(static_cast<int>(b)) + ":" +
                            std::to_string(inferno.world.getBlockState(x, y, z)) + "\n";
            }
    text += "first inferno trip kept " + std::to_string(r.w.level.infernoReturnValid) + " from " +
            vec({r.w.level.infernoReturnX, r.w.level.infernoReturnY, r.w.level.infernoReturnZ}) + "\n";
    testsupport::expectMatchesRecord("host_step_guest_trips", text);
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

    std::string text;
    const auto preview = [&](const char* what, const PortalOpening& far) {
        r.guest.preparePortal(here, far);
        std::vector<net::PortalPreview> got;
        r.frameUntil(
            [&] {
                for (net::PortalPreview& p : r.guest.drainPortalPreviews())
                    got.push_back(std::move(p));
                return !got.empty();
            },
            40);
        text += std::string(what) + ": previews " + std::to_string(got.size());
        for (const net::PortalPreview& p : got)
            text += " bytes " + std::to_string(p.bytes.size()) + " chunks " +
                    std::to_string(p.bytes.empty() ? 0 : p.bytes[0]) + " prepared " +
                    std::to_string(r.guest.portalPrepared(here, far));
        text += "\n";
    };
    preview("into a run", run);
    preview("to ground not made", nowhere);
    const size_t before = text.size();
    preview("to an opening on no block", unheld);
    EXPECT_NE(text.find("previews 0", before), std::string::npos) << text.substr(before);
    text.resize(before);
    preview("to the inferno", there);

    const auto cross = [&](const char* what, const PortalOpening& far, const glm::vec3& arrival) {
        const bool asked = r.guest.requestPortalTravel(here, far, arrival, true);
        r.frameUntil([] { return false; }, 20);
        text += std::string(what) + ": asked " + std::to_string(asked) + ", host puts it in " +
                std::to_string(r.w.host->clientDimension(r.guest.myId())) + " at " + vec(r.guestState.pos) + "\n";
    };
    cross("unprepared pair", nowhere, nowhere.center);
    cross("prepared pair", there, {4.5f, 70.0f, 21.5f});
    testsupport::expectMatchesRecord("host_step_guest_portal", text);
}

// The roster the game gives its host: joins and leaves said to everyone, and a
// guest that left from inside a run since ended comes back beside the run's gate.
TEST(HostStepGuestView, AGuestBackFromAnEndedRunRejoinsBesideItsGateAndTheRosterSaysSo)
{
    SteppedHostRig r;
    configureHost(r.w, r.w.host.get(), HostProfile{"host", "", "", 0}, net::PlayerSkinData{});
    r.w.hostPlayers.pendingDungeonRejoins["guest"] = HostPlayers::Rejoin{99, glm::ivec3(30, 75, 50)};
    ASSERT_TRUE(r.join());
    r.frameUntil([] { return false; }, 20);
    std::string text = "rejoined in " + std::to_string(r.w.host->clientDimension(r.guest.myId())) + " at " +
                       vec(r.guestState.pos) + ", still pending " +
                       std::to_string(r.w.hostPlayers.pendingDungeonRejoins.size()) + "\n";
    r.w.hostPlayers.fellings[r.guest.myId()];
    r.guest.disconnect();
    r.frameUntil([] { return false; }, 20);
    text += "fellings kept " + std::to_string(r.w.hostPlayers.fellings.size()) + "\n";
    for (const std::string& l : r.chat)
        text += "chat " + l + "\n";
    for (const WorldEvent& e : r.w.events.take())
        if (e.kind == WorldEventKind::Chat)
            text += "said " + e.text + "\n";
    testsupport::expectMatchesRecord("host_step_guest_rejoin", text);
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
        const bool warning = twister.state.phase == static_cast<uint8_t>(TornadoPhase::Warning);
        landed = twister.state.phase == static_cast<uint8_t>(TornadoPhase::Active);
        if (!warning)
            continue;
        ++warned;
        const net::TornadoState seen = r.guest.hostTornado();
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
    EXPECT_NEAR(last, 0.08f * twister.state.targetRadius, 0.01f * twister.state.targetRadius);
}
