// A joined game follows the host's word on its world, against a scripted host
// on loopback: a new world epoch or another dimension named by the host moves
// the player once, and the same word again moves nothing; the storms of the
// host's stormy world are felt only while the host's word on that world is fresh.

#include "net/ScriptedHost.h"

#include "block/BlockRegistry.h"
#include "level/WorldSync.h"
#include "entity/Player.h"
#include "session/Session.h"
#include "session/netplay/HostStep.h"
#include "session/netplay/HostStorms.h"
#include "session/netplay/NetplayRefs.h"
#include "session/run/NetplayWiring.h"
#include "session/state/HostStepState.h"
#include "world/dynamics/Tornado.h"
#include "world/gen/WorldGen.h"
#include "entity/EntityManager.h"
#include "game/storms/TornadoSystem.h"
#include "world/Chunk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

// A host dimension state with the storms record present and every storm calm.
std::vector<uint8_t> calmStormsState(testsupport::ScriptedHost& host, uint8_t dim)
{
    ByteWriter w = testsupport::ScriptedHost::packet(net::packet::HostDimensionState);
    w.u32(++host.stateSeq);
    w.u32(host.epoch);
    w.u8(dim);
    net::writeVec3(w, {1.0f, 64.0f, 2.0f});
    w.u8(1);
    w.u8(0);
    const glm::vec3 somewhere(0.0f, 64.0f, 0.0f);
    w.u8(0); // hurricane
    net::writeVec3(w, somewhere);
    for (float f : {0.0f, 0.0f, 1.0f, 0.0f})
        w.f32(f);
    w.u32(0);
    w.u8(0); // tsunami
    net::writeVec3(w, somewhere);
    net::writeVec3(w, {1.0f, 0.0f, 0.0f});
    net::writeVec3(w, somewhere);
    for (float f : {0.0f, 0.0f, 0.0f})
        w.f32(f);
    w.u32(0);
    w.u8(0); // earthquake
    net::writeVec3(w, somewhere);
    for (float f : {0.0f, 0.0f, 0.0f, 0.0f})
        w.f32(f);
    w.u32(0);
    w.u8(0); // no vehicles
    return w.data;
}

struct HostMove {
    DimId dim;
    glm::vec3 pos;
};

// A joined session against the scripted host on one game clock.
struct ScriptedJoin {
    bool blocks = (BlockRegistry::init(), true);
    std::unique_ptr<Session> s = std::make_unique<Session>();
    testsupport::ScriptedHost host;
    NetplayRefs refs;

    ScriptedJoin() : refs(netplayRefs(*s)) { s->frame.client = std::make_unique<net::Client>(); }
    bool connect()
    {
        s->world.now = 1.0;
        return host.start() && s->frame.client->connect("127.0.0.1", host.port(), "guest");
    }
    void frames(int n)
    {
        for (int i = 0; i < n && s->frame.client; ++i) {
            s->world.now += 0.02;
            host.pump(s->world.now);
            clientStep(refs);
            std::this_thread::sleep_for(std::chrono::microseconds(150));
        }
    }
    // Frames until the client holds the host's world, at most 200.
    bool holdsTheHostsWorld()
    {
        for (int i = 0; i < 200 && s->frame.client && s->frame.client->worldEpoch() != host.epoch; ++i)
            frames(1);
        return s->frame.client && s->frame.client->worldEpoch() == host.epoch;
    }
};

} // namespace

TEST(HostWord, TheHostsDimensionMovesThePlayerOncePerWord)
{
    ScriptedJoin j;
    auto& s = j.s;
    auto& host = j.host;
    std::vector<HostMove> moves;
    j.refs.travelTo = [&](DimId to, const glm::vec3& at, bool, int32_t, bool) {
        moves.push_back({to, at});
        s->world.activeDim = to;
        return true;
    };
    ASSERT_TRUE(j.connect());
    auto frames = [&j](int n) { j.frames(n); };
    frames(1);
    ASSERT_TRUE(j.holdsTheHostsWorld());
    frames(5);

    struct Step {
        const char* what;
        uint8_t hostDim;
        uint32_t epoch;
        size_t moves; // in all, after the word
        DimId at;
    };
    const Step steps[] = {
        {"the first word of this world", 0, 1, 1, DimId::Overworld},
        {"the same word again", 0, 1, 1, DimId::Overworld},
        {"a new epoch of the same world", 0, 2, 2, DimId::Overworld},
        {"another dimension", static_cast<uint8_t>(DimId::Inferno), 2, 3, DimId::Inferno},
        {"that dimension's word again", static_cast<uint8_t>(DimId::Inferno), 2, 3, DimId::Inferno},
    };
    for (const Step& st : steps) {
        host.dimension = st.hostDim;
        host.epoch = st.epoch;
        frames(6);
        ASSERT_EQ(moves.size(), st.moves) << st.what;
        EXPECT_EQ(moves.back().dim, st.at) << st.what;
        EXPECT_EQ(moves.back().pos, glm::vec3(1.0f, 64.0f, 2.0f)) << st.what;
    }
}

TEST(HostWord, StormsOfTheStormyWorldAreFeltOnlyOnTheHostsFreshWord)
{
    BlockRegistry::init();
    Dimension stormy(DimId::RevavAri, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    struct Case {
        const char* what;
        bool joined;
        uint8_t wordOf; // the dimension the host's storms record speaks of
        double later;   // seconds after the word
        bool felt;
    };
    constexpr uint8_t kStormy = static_cast<uint8_t>(DimId::RevavAri);
    const Case cases[] = {
        {"the host's word on the stormy world", true, kStormy, 0.0, true},
        {"that word gone stale", true, kStormy, net::kCataclysmSnapshotStaleSeconds + 0.5, false},
        {"the host's word on another world", true, static_cast<uint8_t>(DimId::Overworld), 0.0, false},
        {"no word from a host yet", false, 0, 0.0, false},
    };
    for (const Case& c : cases) {
        testsupport::ClientOnLoopback link;
        if (c.joined) {
            ASSERT_TRUE(link.join()) << c.what;
            link.host.sendStates = false;
            link.deliver({calmStormsState(link.host, c.wordOf)});
        }
        ClientStepState cs;
        TornadoState far;
        far.phase = TornadoPhase::Active;
        far.category = 1;
        far.pos = glm::vec3(400.0f, 64.0f, 400.0f);
        cs.disasters.tornadoes = {far};
        cs.tornadoPulses.fill(0.5f);
        cs.tsunamiPulse = cs.quakePulse = 0.5f;
        Player player;
        player.pos = glm::vec3(0.5f, 70.0f, 0.5f);
        float shake = 0.0f;
        HostStormTarget target{link.client, cs, player, shake, link.now + c.later, 0.05f};
        std::vector<TornadoState> shown;
        feelHostStorms(target, stormy, shown);

        EXPECT_EQ(shown.size(), c.felt ? 1u : 0u) << c.what;
        EXPECT_EQ(cs.tornadoPulses[1], c.felt ? 0.0f : 0.5f) << c.what << ": a slot no tornado holds restarts";
        EXPECT_EQ(cs.tsunamiPulse, c.felt ? 0.0f : 0.5f) << c.what << ": a calm sea restarts its clock";
    }
}

// A world sync after a trip carries the host's rain: the guest's sky rains when
// the host's does, as on joining, and clears when it does not.
TEST(HostWord, AWorldSyncAfterATripBringsTheHostsRainAndWhetherItRains)
{
    ScriptedJoin j;
    auto& s = j.s;
    auto& host = j.host;
    j.refs.travelTo = [&](DimId to, const glm::vec3&, bool, int32_t, bool) {
        s->world.activeDim = to;
        return true;
    };
    ASSERT_TRUE(j.connect());
    auto frames = [&j](int n) { j.frames(n); };
    ASSERT_TRUE(j.holdsTheHostsWorld());

    struct Row {
        float hostRain;
        float intensity;
        bool raining;
    };
    const Row rows[] = {{0.8f, 0.8f, true}, {0.2f, 0.2f, false}, {0.41f, 0.41f, true}, {0.4f, 0.4f, false}};
    const std::vector<uint8_t> blob = buildWorldSync(host.seed, {}, {}, {});
    for (const Row& row : rows) {
        // Each trip is a new world of the host's, heard once its changeover has passed.
        ++host.epoch;
        frames(45);
        s->world.weather.raining = !row.raining;
        ByteWriter begin = testsupport::ScriptedHost::packet(net::packet::WorldSyncBegin);
        begin.u32(host.epoch);
        begin.u8(host.dimension);
        begin.u32(1);
        begin.u32(0);
        begin.f32(0.5f);
        begin.f32(row.hostRain);
        net::writeVec3(begin, {1.0f, 64.0f, 2.0f});
        begin.u32(0);
        host.send(begin.data);
        ByteWriter f = testsupport::ScriptedHost::packet(net::packet::WorldSyncFrame);
        f.u32(host.epoch);
        f.u8(host.dimension);
        f.u32(0);
        f.u32(1);
        f.u16(static_cast<uint16_t>(blob.size()));
        f.data.insert(f.data.end(), blob.begin(), blob.end());
        host.send(f.data);
        frames(6);
        EXPECT_FLOAT_EQ(s->world.weather.rainIntensity, row.intensity) << "host rain " << row.hostRain;
        EXPECT_EQ(s->world.weather.raining, row.raining) << "host rain " << row.hostRain;
    }
}

// The host hurts a guest in its tornado's core once a second (the host's
// dimension step, through sendHurt); the guest's own game only feels the
// host's funnel as wind in the stormy world too, and never hits itself again.
TEST(HostWord, AGuestInTheStormyWorldsTornadoCoreLeavesTheHitsToTheHost)
{
    BlockRegistry::init();
    Dimension stormy(DimId::RevavAri, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
    chunk->setState(Chunk::State::Generated);
    stormy.world.insertGeneratedChunk(chunk);
    Player player;
    player.pos = glm::vec3(0.5f, 70.0f, 0.5f);
    stormy.world.setSky(0, 71, 0, 15); // under the open sky
    int hits = 0;
    stormy.entities->onPlayerHurt = [&hits](float, const glm::vec3&) { ++hits; };

    testsupport::ClientOnLoopback link;
    ASSERT_TRUE(link.join());
    link.host.sendStates = false;
    link.deliver({calmStormsState(link.host, static_cast<uint8_t>(DimId::RevavAri))});
    ClientStepState cs;
    TornadoState core;
    core.phase = TornadoPhase::Active;
    core.category = 1;
    core.kind = TornadoKind::Cone;
    core.radius = core.targetRadius = tornadoMatureRadius(1, TornadoKind::Cone);
    core.height = 70.0f;
    core.intensity = 1.0f;
    core.pos = glm::vec3(0.5f, 64.0f, 0.5f);
    ASSERT_TRUE(TornadoSystem::inDamagingCore(core, player.pos + glm::vec3(0.0f, 0.9f, 0.0f)));
    cs.disasters.tornadoes = {core};
    float shake = 0.0f;
    for (int frame = 0; frame < 40; ++frame) { // two seconds in the core
        HostStormTarget target{link.client, cs, player, shake, link.now, 0.05f};
        std::vector<TornadoState> shown;
        feelHostStorms(target, stormy, shown);
        ASSERT_EQ(shown.size(), 1u) << "the host's funnel is shown";
    }
    EXPECT_GT(player.vel.y, 0.0f) << "its wind still lifts the guest";
    EXPECT_EQ(hits, 0) << "the host's own hits are the only ones";
}

// The host's tsunami hurts a guest standing in its front by the rule the
// host's own player goes by: every game mode that takes damage, Scare
// included, and none that does not.
TEST(HostWord, AGuestInTheHostsTsunamiIsHurtInEveryModeThatTakesDamage)
{
    BlockRegistry::init();
    Dimension stormy(DimId::RevavAri, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    int hits = 0;
    stormy.entities->onPlayerHurt = [&hits](float, const glm::vec3&) { ++hits; };
    testsupport::ClientOnLoopback link;
    ASSERT_TRUE(link.join());
    link.host.sendStates = false;
    link.deliver({calmStormsState(link.host, static_cast<uint8_t>(DimId::RevavAri))});

    struct Row {
        GameMode mode;
        float health;
        bool hurt;
    };
    const Row rows[] = {
        {GameMode::Survival, 20.0f, true}, {GameMode::Creative, 20.0f, false}, {GameMode::Adventure, 20.0f, true},
        {GameMode::Spectator, 20.0f, false}, {GameMode::Scare, 20.0f, true},  {GameMode::DaloQuorrin, 20.0f, true},
        {GameMode::Ultra, 20.0f, true},      {GameMode::Terra, 20.0f, true},  {GameMode::Survival, 0.0f, false},
    };
    for (const Row& row : rows) {
        hits = 0;
        ClientStepState cs;
        cs.disasters.tsunami.active = true;
        cs.disasters.tsunami.intensity = 1.0f;
        cs.disasters.tsunami.direction = glm::vec3(1.0f, 0.0f, 0.0f);
        Player player;
        player.mode = row.mode;
        player.health = row.health;
        for (int frame = 0; frame < 40; ++frame) { // two seconds in the wave
            player.pos = glm::vec3(0.5f, 64.0f, 0.5f);
            player.vel = glm::vec3(0.0f);
            cs.disasters.tsunami.front = player.pos;
            float shake = 0.0f;
            HostStormTarget target{link.client, cs, player, shake, link.now, 0.05f};
            std::vector<TornadoState> shown;
            feelHostStorms(target, stormy, shown);
        }
        if (row.hurt)
            EXPECT_GE(hits, 2) << "mode " << static_cast<int>(row.mode) << " health " << row.health;
        else
            EXPECT_EQ(hits, 0) << "mode " << static_cast<int>(row.mode) << " health " << row.health;
    }
}
