// From a guest's connect to its first world frame at render distance 8, over
// loopback in one process: a host session (its host, world and chunk serving,
// stepped once per pass of the guest's loop) and a real game joining it with
// the window and OpenGL device (run it under a display, for example xvfb-run).
// A capture run, so that no settings or world files are touched.
//
// The figure is the time until the guest has every chunk of the render
// distance around the spawn answered by the host and meshed on the GPU; the
// counters give the steps on the way: the welcome (with the joined world made
// in the same pass), the world state taken, the first frame that draws the
// world (the join's own loading waits for the nearest chunks only), every chunk
// in view meshed, every one answered. The answers are asked for twelve at a
// time at most ten times a second, so the last one comes some seconds in.

#include "dimension/Dimension.h"
#include "net/Client.h"
#include "net/Host.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "session/netplay/HostSetup.h"
#include "session/netplay/ClientChunks.h"
#include "session/netplay/HostStep.h"
#include "server/HostWorld.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "session/run/NetplayWiring.h"
#include "session/run/Startup.h"
#include "session/world/Streaming.h"
#include "world/gen/WorldGen.h"
#include "staging/StagedRuns.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

using namespace tevak2;

namespace {

constexpr uint16_t kJoinBenchPort = 25795;
constexpr uint32_t kJoinBenchSeed = 8088;
constexpr int kJoinBenchRd = 8;
constexpr double kJoinBenchGiveUp = 30.0; // seconds of wall time

double joinBenchClock()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The first safe column east of the origin, standing on its ground.
glm::vec3 joinBenchSpawn(const WorldGen& g)
{
    int x = 0;
    while (x < 4096 && !g.safeOverworldSpawnColumn(x, 0, 5))
        x += 8;
    return {static_cast<float>(x) + 0.5f, static_cast<float>(g.terrainHeightAt(x, 0) + 1), 0.5f};
}

// The hosting side: a world of its own with the host player standing on the
// ground at its spawn. Untouched chunks are answered as untouched, the way a
// hosted world answers for terrain nobody changed.
struct JoinBenchHost {
    Session s;

    bool start()
    {
        s.world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, kJoinBenchSeed, "", false, GenMode::Overworld, SuperflatConfig{});
        s.world.seed = kJoinBenchSeed;
        // No story town, as the host's level says; the guest's terrain then matches.
        s.world.dimensions[0]->generator().dodivuvTerrain.store(s.world.level.dodivuv.enabled);
        s.world.player.pos = joinBenchSpawn(s.world.dimensions[0]->generator());
        s.frame.gameState = GameState::Playing;
        s.world.stepLength = 1.0f / 60.0f;
        s.world.host = std::make_unique<net::Host>();
        NetplayRefs netplay = netplayRefs(s);
        configureHost(netplay, s.world.host.get());
        return s.world.host->start(kJoinBenchPort, kJoinBenchSeed);
    }
    void step()
    {
        s.world.now = joinBenchClock();
        NetplayRefs netplay = netplayRefs(s);
        hostStep(netplay);
    }
};

// The guest's milestones, in seconds from its connect.
struct JoinBenchMarks {
    double welcome = -1.0;
    double worldState = -1.0;
    double firstWorldFrame = -1.0;
    double meshed = -1.0;   // every chunk in view lit and on the GPU
    double answered = -1.0; // and every one of them answered by the host
    double landed = -1.0;   // both
    int32_t chunks = 0;
};

bool joinBenchAnswered(const Session& s, ChunkPos centre)
{
    const ClientChunkBook& book = s.hostState.client.book;
    for (int32_t dz = -kJoinBenchRd; dz <= kJoinBenchRd; ++dz)
        for (int32_t dx = -kJoinBenchRd; dx <= kJoinBenchRd; ++dx) {
            const ChunkPos p{centre.x + dx, centre.z + dz};
            if (book.receivedChunks.count(p) == 0 && book.pristineChunks.count(p) == 0)
                return false;
        }
    return true;
}

void noteJoinBench(Session& s, JoinBenchMarks& m, bool playingAtStart)
{
    const double t = s.world.clock() - s.frame.joinStartTime;
    const net::Client* c = s.frame.client.get();
    if (c == nullptr)
        return;
    if (m.welcome < 0.0 && c->welcomeReceived())
        m.welcome = t;
    if (m.worldState < 0.0 && s.frame.welcomeHandled && !s.frame.joinInProgress)
        m.worldState = t;
    if (!playingAtStart)
        return;
    if (m.firstWorldFrame < 0.0)
        m.firstWorldFrame = t;
    const Dimension* d = currentDimension(s.world);
    if (d == nullptr || m.landed >= 0.0)
        return;
    const ChunkPos centre{static_cast<int32_t>(std::floor(s.world.player.pos.x)) >> 4,
                          static_cast<int32_t>(std::floor(s.world.player.pos.z)) >> 4};
    const ChunkCoverage cover = chunkCoverage(*d, centre, kJoinBenchRd);
    m.chunks = cover.total;
    if (m.meshed < 0.0 && cover.lit - cover.holes >= cover.total)
        m.meshed = t;
    if (m.answered < 0.0 && joinBenchAnswered(s, centre))
        m.answered = t;
    if (m.meshed >= 0.0 && m.answered >= 0.0)
        m.landed = t;
}

void BM_JoinToFirstWorldFrame(benchmark::State& state)
{
    double welcome = 0.0, worldState = 0.0, firstFrame = 0.0, meshed = 0.0, answered = 0.0;
    int32_t chunks = 0;
    for (auto _ : state) {
        Args args;
        args.screenshot = "/tmp/tevak2_bench_join.png";
        args.rd = kJoinBenchRd;
        args.vsync = false;
        args.mute = true;
        args.windowWidth = 640;
        args.windowHeight = 360;
        args.joinAddress = "127.0.0.1";
        args.joinPort = kJoinBenchPort;
        Session guest;
        if (startUp(guest, args).has_value()) {
            state.SkipWithError("start-up failed");
            break;
        }
        JoinBenchHost host;
        if (!host.start()) {
            state.SkipWithError("the host could not bind its port");
            break;
        }
        guest.staging = stagedRuns();
        if (startSession(guest).has_value()) {
            state.SkipWithError("session start failed");
            break;
        }
        JoinBenchMarks marks;
        bool playingAtStart = false;
        const double began = joinBenchClock();
        LoopDriver driver;
        driver.afterEvents = [&](Session& s) {
            host.step();
            playingAtStart = s.frame.gameState == GameState::Playing;
            if (joinBenchClock() - began > kJoinBenchGiveUp)
                s.window->setShouldClose(true);
        };
        driver.afterFrame = [&](Session& s) {
            noteJoinBench(s, marks, playingAtStart);
            if (marks.landed >= 0.0)
                s.window->setShouldClose(true);
        };
        runFrameLoop(guest, driver);
        shutDown(guest);
        if (marks.landed < 0.0) {
            state.SkipWithError("the guest's view never filled");
            break;
        }
        state.SetIterationTime(marks.landed);
        welcome += marks.welcome;
        worldState += marks.worldState;
        firstFrame += marks.firstWorldFrame;
        meshed += marks.meshed;
        answered += marks.answered;
        chunks = marks.chunks;
    }
    const double perRun = 1000.0 / static_cast<double>(state.iterations());
    state.counters["welcome ms"] = welcome * perRun;
    state.counters["world state ms"] = worldState * perRun;
    state.counters["first world frame ms"] = firstFrame * perRun;
    state.counters["view meshed ms"] = meshed * perRun;
    state.counters["view answered ms"] = answered * perRun;
    state.counters["chunks"] = chunks;
}

} // namespace

BENCHMARK(BM_JoinToFirstWorldFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
