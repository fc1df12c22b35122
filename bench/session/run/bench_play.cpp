// The input phase of a pass and the world step while playing, with the real
// session (run it under a display, for example xvfb-run). A capture run, so
// that no settings or world files are touched; the world loads around the
// start pose before measuring.

#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "server/Args.h"
#include "session/view/FrameGrading.h"
#include "session/run/GameLoop.h"
#include "session/state/GameState.h"
#include "session/play/PlayInput.h"
#include "session/run/PlayWiring.h"
#include "session/view/Sky.h"
#include "session/run/Startup.h"
#include "session/run/ViewWiring.h"
#include "session/run/WorldWiring.h"
#include "session/world/Streaming.h"
#include "session/screens/WorldScreens.h"
#include "session/run/WorldStep.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "staging/StagedRuns.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <cmath>
#include <memory>
#include <thread>

using namespace tevak2;

namespace {

// A fresh folder under the temporary folder for the run's files.
struct BenchFolder {
    std::string path;
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tevak2-bench-play-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~BenchFolder()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
};

// One session for every benchmark of the program, loaded and playing.
Session* playingSession()
{
    static std::unique_ptr<Session> session;
    static bool tried = false;
    if (tried)
        return session.get();
    tried = true;
    auto s = std::make_unique<Session>();
    Args args;
    // A capture run, so that nothing of the player's is touched; its capture
    // path lies in a folder of its own, removed at exit.
    static const BenchFolder folder;
    if (folder.path.empty())
        return nullptr;
    args.screenshot = folder.path + "/capture.png";
    args.rd = 4;
    args.vsync = false;
    s->staging = stagedRuns();
    if (startUp(*s, args).has_value() || startSession(*s).has_value())
        return nullptr;
    s->input.device = nullptr; // scripted keys from here on
    s->frame.gameState = GameState::Playing;
    s->world.stepLength = 1.0f / 60.0f;
    Dimension* d = currentDimension(s->world);
    if (d == nullptr)
        return nullptr;
    const ChunkPos centre{static_cast<int32_t>(std::floor(s->world.player.pos.x)) >> 4,
                          static_cast<int32_t>(std::floor(s->world.player.pos.z)) >> 4};
    for (int i = 0; i < 600; ++i) {
        streamAround(*s, s->world.player.pos, 3);
        const ChunkCoverage c = chunkCoverage(*d, centre, 3);
        if (c.lit - c.holes >= c.total)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    session = std::move(s);
    return session.get();
}

// What a benchmark changes of the shared session, put back when it ends, so
// that the next benchmark starts from the same scene: the player's place,
// motion, mode and health, the game state, the time of day and the keys. The
// velocity matters most: a walk that ends in mid-fall hands the next world
// step a landing at full speed, the player dies, and a dead player's world
// step leaves every mob standing. The clock only goes forward (entity timers
// are kept against it).
class PlayScene {
public:
    explicit PlayScene(Session& s)
        : s_(s), pos_(s.world.player.pos), mode_(s.world.player.mode), health_(s.world.player.health), time_(s.world.weather.timeOfDay),
          state_(s.frame.gameState)
    {
        s.world.player.vel = glm::vec3(0.0f);
    }
    ~PlayScene()
    {
        s_.world.player.pos = pos_;
        s_.world.player.vel = glm::vec3(0.0f);
        s_.world.player.mode = mode_;
        s_.world.player.health = health_;
        s_.world.weather.timeOfDay = time_;
        s_.frame.gameState = state_;
        s_.input.scripted.keys.fill(0);
    }
    PlayScene(const PlayScene&) = delete;
    PlayScene& operator=(const PlayScene&) = delete;

private:
    Session& s_;
    glm::vec3 pos_;
    GameMode mode_;
    float health_;
    float time_;
    int32_t state_;
};

// Clears the store's mobs and lays 50 on the ground in a ring around the
// player: mob i at angle 0.7 i, radius r0 + step x (i mod bands), kinds in turn.
template <size_t N>
void layRing(Dimension& d, const glm::vec3& p, const EntityType (&kinds)[N], float r0, float step, int bands)
{
    EntityManager& em = *d.entities;
    for (Entity& e : em.mutableEntities())
        if (isMobType(e.type))
            e.alive = false;
    for (int i = 0; i < 50; ++i) {
        const float a = static_cast<float>(i) * 0.7f;
        const float r = r0 + static_cast<float>(i % bands) * step;
        const glm::vec3 at = p + glm::vec3(std::cos(a) * r, 0.0f, std::sin(a) * r);
        const int x = static_cast<int>(std::floor(at.x)), z = static_cast<int>(std::floor(at.z));
        int y = 200;
        while (y > 1 && !d.world.isSolid(x, y - 1, z))
            --y;
        em.spawn(kinds[static_cast<size_t>(i) % N], glm::vec3(at.x, static_cast<float>(y) + 0.05f, at.z));
    }
}

std::vector<glm::vec3> mobPositions(const EntityManager& em)
{
    std::vector<glm::vec3> out;
    for (const Entity& e : em.entities())
        out.push_back(e.alive && isMobType(e.type) ? e.pos : glm::vec3(NAN));
    return out;
}

// The mean distance the mobs alive at the start went since.
double meanMoved(const EntityManager& em, const std::vector<glm::vec3>& before)
{
    double sum = 0.0;
    int n = 0;
    const std::vector<Entity>& now = em.entities();
    for (size_t i = 0; i < before.size() && i < now.size(); ++i)
        if (!std::isnan(before[i].x) && now[i].alive) {
            sum += glm::length(now[i].pos - before[i]);
            ++n;
        }
    return n ? sum / n : 0.0;
}

} // namespace

// The chat closed, walking forward with the mouse moving: world input, the
// interaction ray and the player's motion step.
static void BM_InputPhaseWalking(benchmark::State& state)
{
    Session* s = playingSession();
    if (s == nullptr) {
        state.SkipWithError("no session (needs a display)");
        return;
    }
    const PlayScene scene(*s);
    PlayRefs play = playRefs(*s);
    const glm::vec3 start = s->world.player.pos;
    double now = s->world.now + 1.0;
    int n = 0;
    for (auto _ : state) {
        s->input.scripted.keys[87] = 1;
        s->input.scripted.cursor.x += 1.0;
        s->input.beginFrame(now);
        s->world.now = now;
        inputPhase(play);
        now += 1.0 / 60.0;
        if (++n % 240 == 0) { // back to the start now and then, to stay on loaded ground
            s->world.player.pos = start;
            s->world.player.vel = glm::vec3(0.0f);
        }
    }
}
BENCHMARK(BM_InputPhaseWalking)->Unit(benchmark::kMicrosecond);

// The world step with 50 mobs 3 to 12 blocks from the player, half of them
// pigs, half zombies, by day. The counter "moved" is the mean distance a mob
// went over the run: a step that leaves every mob standing measures nothing.
static void BM_WorldStepFiftyMobs(benchmark::State& state)
{
    Session* s = playingSession();
    if (s == nullptr) {
        state.SkipWithError("no session (needs a display)");
        return;
    }
    Dimension* d = currentDimension(s->world);
    if (d == nullptr || !d->entities) {
        state.SkipWithError("no entity store");
        return;
    }
    static constexpr EntityType kKinds[] = {EntityType::Zombie, EntityType::Pig};
    const PlayScene scene(*s);
    const glm::vec3 p = s->world.player.pos;
    layRing(*d, p, kKinds, 3.0f, 1.0f, 10);
    const std::vector<glm::vec3> before = mobPositions(*d->entities);
    const float dt = 1.0f / 60.0f;
    double now = s->world.now + 1.0;
    for (auto _ : state) {
        s->world.now = now;
        s->world.clockStep.subSteps = 1;
        s->world.clockStep.subStepLength = dt;
        s->world.player.pos = p;
        worldStep(*s);
        now += dt;
    }
    state.counters["entities"] = static_cast<double>(d->entities->count());
    state.counters["moved"] = meanMoved(*d->entities, before);
    if (s->frame.gameState != GameState::Playing)
        state.SkipWithError("the player died: the mobs stood still");
}
BENCHMARK(BM_WorldStepFiftyMobs)->Unit(benchmark::kMicrosecond);

// The world step at night with 50 hostile mobs 8 to 24 blocks away that chase
// the player along found paths: path searches (4 per step, as the entity
// update allows), path following, body physics and collisions all run. The
// hostile kinds' own chase behaviour is not in the entity brains yet, so the
// benchmark asks each of them for the path-following wish toward the player
// before every step, inside the timing, as that behaviour will. The ring is
// laid anew every 600 steps so that they keep coming; the player keeps full
// health so that the scene stays the same.
static void BM_WorldStepFiftyHostilesChasing(benchmark::State& state)
{
    Session* s = playingSession();
    if (s == nullptr) {
        state.SkipWithError("no session (needs a display)");
        return;
    }
    Dimension* d = currentDimension(s->world);
    if (d == nullptr || !d->entities) {
        state.SkipWithError("no entity store");
        return;
    }
    EntityManager& em = *d->entities;
    static constexpr EntityType kKinds[] = {EntityType::Zombie, EntityType::Skeleton, EntityType::Spider,
                                            EntityType::Zombie, EntityType::IceZombie};
    const PlayScene scene(*s);
    const glm::vec3 p = s->world.player.pos;
    auto meanDistance = [&] {
        double sum = 0.0;
        int n = 0;
        for (const Entity& e : em.entities())
            if (e.alive && isMobType(e.type)) {
                sum += glm::length(glm::vec2(e.pos.x - p.x, e.pos.z - p.z));
                ++n;
            }
        return n ? sum / n : -1.0;
    };
    s->world.weather.timeOfDay = 0.9f;
    s->world.player.mode = GameMode::Survival;
    const float dt = 1.0f / 60.0f;
    layRing(*d, p, kKinds, 8.0f, 2.0f, 9);
    const double startDistance = meanDistance();
    double now = s->world.now + 1.0;
    int64_t steps = 0;
    double endSum = 0.0;
    int rounds = 0;
    for (auto _ : state) {
        s->world.now = now;
        s->world.clockStep.subSteps = 1;
        s->world.clockStep.subStepLength = dt;
        s->world.player.pos = p;
        s->world.player.health = s->world.player.maxHealth;
        em.pathBudget = 4;
        for (Entity& e : em.mutableEntities())
            if (e.alive && isMobType(e.type))
                e.wishDir = em.pathFollowWish(e, p, 2.3f, dt, 0.8f);
        worldStep(*s);
        now += dt;
        if (++steps % 600 == 0) {
            state.PauseTiming();
            endSum += meanDistance();
            ++rounds;
            layRing(*d, p, kKinds, 8.0f, 2.0f, 9);
            state.ResumeTiming();
        }
    }
    state.counters["hostiles"] = 50;
    state.counters["startDist"] = startDistance;
    state.counters["distAfter10s"] = rounds ? endSum / rounds : -1.0;
}
BENCHMARK(BM_WorldStepFiftyHostilesChasing)->Unit(benchmark::kMicrosecond)->MinTime(4.0);

// The held map's 31 x 31 cells around the player: one column top and biome each.
static void BM_MinimapCells(benchmark::State& state)
{
    Session* s = playingSession();
    Dimension* d = s != nullptr ? currentDimension(s->world) : nullptr;
    if (d == nullptr) {
        state.SkipWithError("no session (needs a display)");
        return;
    }
    MinimapCells cells;
    const int bx = static_cast<int>(std::floor(s->world.player.pos.x)), bz = static_cast<int>(std::floor(s->world.player.pos.z));
    for (auto _ : state) {
        minimapCellColours(*d, bx, bz, cells);
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_MinimapCells)->Unit(benchmark::kMicrosecond);

// What each pass prepares after the frame head: the music theme and the graded sky.
static void BM_FrameGrading(benchmark::State& state)
{
    Session* s = playingSession();
    if (s == nullptr) {
        state.SkipWithError("no session (needs a display)");
        return;
    }
    ViewRefs view = viewRefs(*s);
    for (auto _ : state) {
        musicThemeStep(view);
        SkyParams sky;
        gradeFrameSky(view, sky);
        benchmark::DoNotOptimize(sky);
    }
}
BENCHMARK(BM_FrameGrading)->Unit(benchmark::kMicrosecond);
