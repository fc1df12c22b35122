// The world room's hooks driven whole: an open hub screen following its
// machines, and the boss's car driven through the session's dimension hooks.

#include "support/AudioTestSupport.h"
#include "support/TempDir.h"

#include "audio/AudioManager.h"
#include "audio/MusicPlayer.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "dimension/Dimension.h"
#include "entity/Entity.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/FractalJourney.h"
#include "inventory/Inventory.h"
#include "render/ChunkArena.h"
#include "render/rhi/ArenaTestDevice.h"
#include "server/Args.h"
#include "server/DimensionReactions.h"
#include "session/Session.h"
#include "session/run/WorldWiring.h"
#include "session/world/DimensionReactions.h"
#include "session/world/DimensionRenders.h"
#include "session/world/LandingWarmup.h"
#include "session/world/Music.h"
#include "session/world/PortalSoundscape.h"
#include "session/state/FrameState.h"
#include "session/world/SessionServices.h"
#include "session/world/Streaming.h"
#include "world/ChunkManager.h"
#include "session/world/TechScanner.h"
#include "net/Client.h"
#include "settings/Settings.h"
#include "ui/Chat.h"
#include "ui/InventoryScreen.h"
#include "world/gen/WorldGen.h"
#include "world/machines/JadeMachines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

namespace tevak2 {
namespace {

std::string wholeFmt(const char* f, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0,
                     double g = 0, double h = 0, double i = 0)
{
    char buf[320];
    std::snprintf(buf, sizeof buf, f, a, b, c, d, e, g, h, i);
    return buf;
}

std::vector<JadeMachines::MachineOverview> sevenMachines()
{
    std::vector<JadeMachines::MachineOverview> out(7);
    for (int i = 0; i < 7; ++i) {
        out[static_cast<size_t>(i)].position = {100 + i, 64, 0};
    }
    return out;
}

// The open screen's overview is rebuilt from the world (a lone hub: one page)
// only while the screen shows the hub whose container it holds and the hub's
// block still stands; else the seven machines it opened with stay (three pages).
TEST(OpenHubWhole, AnOpenHubFollowsItsMachinesWhileItsBlockStands)
{
    BlockRegistry::init();
    Crafting::init();
    struct Case {
        const char* what;
        bool open;
        bool hubBlock;        // the hub's block stands at the container
        bool containerSlots;  // the screen shows the container's own slots
        bool hubScreen;       // the screen was opened as the hub
        bool hasDimension;
        int pagesBefore; // seven machines fill three pages; a screen that is no hub has one
        int pagesAfter;
    };
    const Case cases[] = {
        {"an open hub over its standing block", true, true, true, true, true, 3, 1},
        {"a closed screen", false, true, true, true, true, 3, 3},
        {"the hub's block broken", true, false, true, true, true, 3, 3},
        {"slots of no container", true, true, false, true, true, 3, 3},
        {"another machine's screen", true, true, true, false, true, 1, 1},
        {"no dimension", true, true, true, true, false, 3, 3},
    };
    const glm::ivec3 hub(3, 66, -5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        d->world.setBlock(hub.x, hub.y, hub.z, c.hubBlock ? BlockId::MachineManagementHub : BlockId::Stone);
        ContainerStore::Slots& slots = d->containers.at(hub);
        ContainerStore::Slots loose{};
        Inventory inventory;
        Settings settings;
        InventoryScreen screen(inventory, settings);
        ItemStack* shown = c.containerSlots ? slots.data() : loose.data();
        if (c.hubScreen)
            screen.openJadeMachine(shown, BlockId::MachineManagementHub, sevenMachines());
        else
            screen.openChest(shown);
        if (!c.open)
            screen.close();
        EXPECT_EQ(screen.hubOverviewPageCount(), c.pagesBefore) << "before the rebuild";
        rebuildOpenHub(&screen, c.hasDimension ? d.get() : nullptr);
        EXPECT_EQ(screen.hubOverviewPageCount(), c.pagesAfter) << "after the rebuild";
    }
}

// The boss's car as the car step sees it: its position and yaw, model 2, the
// fields kept on the boss, everything else zero.
Car bossCarOf(const Entity& b)
{
    Car car;
    car.model = 2;
    car.pos = b.pos;
    car.yaw = b.yaw;
    car.speed = b.carSpeed;
    car.steer = b.carSteer;
    car.pitch = b.carState.pitch;
    car.roll = b.carState.roll;
    car.nitro = b.carCondition;
    car.settled = (b.carGear & 1) != 0;
    return car;
}

// The boss's world probe worked by hand: the ground under (x, z) is the first
// solid cell from 5 above the hint down to 12 below it, else the hint itself.
VehicleWorldProbe handBossProbe(const Dimension& d)
{
    VehicleWorldProbe probe;
    probe.groundHeight = [&d](float x, float z, int hint) {
        const int cx = static_cast<int>(std::floor(x)), cz = static_cast<int>(std::floor(z));
        for (int y = std::min(hint + 5, 254); y >= std::max(hint - 12, 0); --y)
            if (BlockRegistry::get(d.world.getBlock(cx, y, cz)).solid)
                return static_cast<float>(y + 1);
        return static_cast<float>(std::max(hint, 1));
    };
    probe.solidAt = [&d](int x, int y, int z) { return BlockRegistry::get(d.world.getBlock(x, y, z)).solid; };
    return probe;
}

// A session's overworld (no chunks generated) and its hooks for the boss's car.
struct BossCarRig {
    std::unique_ptr<Session> s = std::make_unique<Session>();
    Dimension* d = nullptr;
    DimHookGame game;

    BossCarRig()
    {
        BlockRegistry::init();
        s->world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        d = s->world.dimensions[0].get();
        ClientWorldRefs refs = clientWorldRefs(*s);
        game = sessionHookGame(refs, DimId::Overworld);
    }
};

// The session's hooks drive the boss's car with the side modes' physics on
// the boss's own fields: throttle, steering both ways, the handbrake and the
// boost, each field carried from frame to frame, the gear's other bits kept;
// the seat follows the car.
TEST(BossCarWhole, TheBossDrivesItsCarThroughTheSessionsHooks)
{
    BossCarRig rig;
    const DimHookGame& game = rig.game;
    Dimension& d = *rig.d;
    ASSERT_TRUE(game.driveBossCar && game.bossCarSeat);
    const VehicleWorldProbe probe = handBossProbe(d);

    // Each frame against one car step on a car made afresh from the boss's
    // fields: the hook must hand the step every input and keep every field.
    for (const uint8_t gear : {uint8_t{0}, uint8_t{6}, uint8_t{7}}) {
        SCOPED_TRACE(wholeFmt("gear %.0f", gear));
        Entity boss;
        boss.pos = glm::vec3(0.5f, 4.0f, 0.5f);
        boss.yaw = 0.3f;
        boss.carGear = gear;
        boss.carCondition = 60.0f;
        for (int frame = 0; frame < 40; ++frame) {
            SCOPED_TRACE(wholeFmt("frame %.0f", frame));
            EntityManager::ZuvovozCarInput in;
            in.forward = frame < 30;
            in.reverse = frame >= 33;
            in.steer = frame < 10 ? 0.0f : frame < 20 ? 1.0f : -0.6f;
            in.handbrake = frame >= 25 && frame < 28;
            in.boost = frame >= 5 && frame < 15;
            CarInput asked;
            asked.steer = in.steer;
            asked.throttle = in.forward;
            asked.brake = in.reverse;
            asked.handbrake = in.handbrake;
            asked.nitro = in.boost;
            Car want = bossCarOf(boss);
            const bool wantBlocked = stepCar(want, asked, probe, 1.0f / 20.0f).blocked;
            EXPECT_EQ(game.driveBossCar(boss, in, d, 1.0f / 20.0f), wantBlocked);
            EXPECT_EQ(boss.pos, want.pos);
            EXPECT_EQ(boss.yaw, want.yaw);
            EXPECT_EQ(boss.carSpeed, want.speed);
            EXPECT_EQ(boss.carSteer, want.steer);
            EXPECT_EQ(boss.carState.pitch, want.pitch);
            EXPECT_EQ(boss.carState.roll, want.roll);
            EXPECT_EQ(boss.carCondition, want.nitro) << "the nitro kept in the condition";
            EXPECT_EQ(boss.carGear, static_cast<uint8_t>((gear & ~1u) | (want.settled ? 1u : 0u)))
                << "the settled bit, the gear's other bits kept";
            EXPECT_EQ(game.bossCarSeat(boss), carSeatPosition(want));
        }
        EXPECT_GT(boss.pos.x, 20.0f) << "it drove";
        EXPECT_GT(boss.pos.z, 10.0f) << "and turned";
        EXPECT_NE(boss.carCondition, 60.0f) << "the boost spent and refilled nitro";
    }
}

// The boss's car in its world: a wall stops it, a step of one block is climbed
// and a higher one is not, and a car dropped over a floor lands on it.
TEST(BossCarWhole, AWallAStepAndAFloorBelowAsTheBossCarMeetsThem)
{
    BossCarRig rig;
    const DimHookGame& game = rig.game;
    Dimension& d = *rig.d;
    ASSERT_TRUE(game.driveBossCar);

    // Into a wall at x 6: the step says the car is blocked and it stays short of it.
    for (int z = -3; z <= 3; ++z)
        for (int y = 3; y <= 8; ++y)
            d.world.setBlock(6, y, z, BlockId::Stone);
    {
        Entity boss;
        boss.pos = glm::vec3(0.5f, 4.0f, 0.5f);
        int blocked = 0;
        for (int frame = 0; frame < 60; ++frame) {
            EntityManager::ZuvovozCarInput in;
            in.forward = true;
            blocked += game.driveBossCar(boss, in, d, 1.0f / 20.0f) ? 1 : 0;
        }
        EXPECT_GT(blocked, 30) << "blocked frame after frame";
        EXPECT_LT(boss.pos.x, 6.0f);
        EXPECT_FLOAT_EQ(boss.pos.y, 4.0f) << "no ground generated under it: the car keeps its height";
    }
    // Steps of one to five blocks across the way at x 6: one is climbed.
    struct Step {
        int high;
        bool climbed;
    };
    for (const Step st : {Step{1, true}, Step{2, false}, Step{3, false}, Step{4, false}, Step{5, false}}) {
        SCOPED_TRACE(wholeFmt("a step of %.0f", st.high));
        auto field = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        for (int z = -6; z <= 6; ++z)
            for (int x = 6; x <= 30; ++x)
                for (int y = 5; y < 5 + st.high; ++y)
                    field->world.setBlock(x, y, z, BlockId::Stone);
        Entity climber;
        climber.pos = glm::vec3(0.5f, 5.0f, 0.5f);
        for (int frame = 0; frame < 30; ++frame) {
            EntityManager::ZuvovozCarInput in;
            in.forward = true;
            game.driveBossCar(climber, in, *field, 1.0f / 20.0f);
        }
        if (st.climbed) {
            EXPECT_GT(climber.pos.x, 7.0f);
            EXPECT_NEAR(climber.pos.y, 6.0f, 1e-3f) << "on the step";
        } else {
            EXPECT_LT(climber.pos.x, 6.0f) << "short of the step";
            EXPECT_FLOAT_EQ(climber.pos.y, 5.0f);
        }
    }
    // Dropped from high over a floor raised one block (its top at 6), frame by
    // frame: the car comes down onto the floor and never sinks below its top.
    // From 18 the floor's block is past the 12 the car looks down: it finds no
    // ground and keeps its height.
    for (int z = 10; z <= 40; ++z)
        for (int x = -10; x <= 40; ++x)
            d.world.setBlock(x, 5, z, BlockId::Stone);
    for (const float high : {8.0f, 14.0f, 16.0f}) {
        SCOPED_TRACE(wholeFmt("dropped from %.0f", high));
        Entity dropped;
        dropped.pos = glm::vec3(0.5f, high, 20.5f);
        float lowest = high;
        for (int frame = 0; frame < 16; ++frame) {
            EntityManager::ZuvovozCarInput in;
            in.forward = frame < 8;
            game.driveBossCar(dropped, in, d, 1.0f / 20.0f);
            lowest = std::min(lowest, dropped.pos.y);
        }
        EXPECT_GE(lowest, 6.0f - 1e-4f) << "never inside the floor";
        EXPECT_NEAR(dropped.pos.y, 6.0f, 1e-3f) << "on the floor";
    }
    {
        Entity dropped;
        dropped.pos = glm::vec3(0.5f, 18.0f, 20.5f);
        EntityManager::ZuvovozCarInput in;
        in.forward = true;
        for (int frame = 0; frame < 8; ++frame)
            game.driveBossCar(dropped, in, d, 1.0f / 20.0f);
        EXPECT_FLOAT_EQ(dropped.pos.y, 18.0f) << "dropped from 18: no ground within reach";
    }
}

// The session's warm-up around the player: nothing without an arena; the
// square meshed around the player follows the run's distance (a plain warm-up
// at most 8 chunks out, a travel at most 3, a benchmark its own distance), a
// travel draws its screen through the travel hooks each pass at the meshed
// share, each pass runs the owner's step and ten passes come first, and a
// benchmark's warm-up that settles stays complete.
TEST(LandingWarmupWhole, TheSessionsWarmUpForEveryKindOfRun)
{
    BlockRegistry::init();
    struct Case {
        const char* what;
        bool arena;
        bool travelling;
        bool drawHook;
        int bench;
        int rd;
        bool idle;
        int meshes; // -1: none made
        float progress; // the last screen's, -1 for none
    };
    const Case cases[] = {
        {"no arena", false, false, false, 0, 2, false, -1, -1.0f},
        {"a plain warm-up", true, false, false, 0, 2, true, 5 * 5, -1.0f},
        {"a plain warm-up past its cap", true, false, false, 0, 9, true, 17 * 17, -1.0f},
        // 0.12 + 0.8 of the 7 x 7 square meshed.
        {"a travel with the travel screen", true, true, true, 0, 4, true, 7 * 7, 0.92f},
        {"a travel with no screen hook", true, true, false, 0, 1, true, 3 * 3, -1.0f},
        {"a benchmark", true, false, false, 5, 1, true, 3 * 3, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = std::make_unique<Session>();
        s->world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        rhi::ArenaTestDevice device;
        if (c.arena)
            s->arena = std::make_unique<ChunkArena>(&device);
        s->world.args.rd = c.rd;
        s->world.args.benchFrames = c.bench;
        s->world.travel.status.travelling = c.travelling;
        s->frame.bench.warmupComplete = true;
        int screens = 0;
        float lastProgress = -1.0f;
        std::string status;
        if (c.drawHook)
            s->world.travelHooks.drawScreen = [&](float progress, const char* line) {
                ++screens;
                lastProgress = progress;
                status = line;
                // A real travel screen presents a frame each pass: the chunk workers get that
                // time, however busy the machine is.
                for (int k = 0; k < 20 && s->world.dimensions[0]->cm->busy(); ++k)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return true;
            };
        int passes = 0;
        ClientWorldRefs refs = clientWorldRefs(*s);
        EXPECT_EQ(warmUpChunksAt(refs, glm::vec3(8.5f, 70.0f, 8.5f), [&passes] { ++passes; }), c.idle);
        if (c.arena) {
            EXPECT_GE(passes, 10) << "ten passes at least";
        } else {
            EXPECT_EQ(passes, 0);
        }
        const ChunkRenderMap* renders = chunkRendersOf(*s->world.dimensions[0]);
        EXPECT_EQ(renders ? static_cast<int>(renders->size()) : -1, c.meshes);
        if (c.drawHook) {
            EXPECT_EQ(screens, passes) << "a screen each pass";
            EXPECT_NEAR(lastProgress, c.progress, 1e-4f);
            EXPECT_EQ(status, "Preparing a safe landing...");
        } else {
            EXPECT_EQ(screens, 0);
        }
        EXPECT_TRUE(s->frame.bench.warmupComplete) << "a warm-up that settles leaves the benchmark complete";
        // The meshes go back to the arena before it goes, and it before its device.
        ensureChunkRenders(*s->world.dimensions[0]).clear();
        s->arena.reset();
    }
}

// The overworld's songs by the biome under the player (floor of x and z, read
// from the dimension's own generator and kept); no dimension reads as biome 255,
// any other biome's list; the whitespace look plays none of them.
TEST(MusicWhole, TheBiomeUnderThePlayerChoosesTheWorldsMusic)
{
    BlockRegistry::init();
    const char* const w[] = {"01 - Pocket Full of Tomorrow.flac", "02 - Glasswater.flac",
                             "03 - The Trees Remember.flac",      "04 - After the Last Bus.flac",
                             "05 - Lanterns Above the Clouds.flac", "06 - A Map of Little Fires.flac"};
    const char* const e[] = {"rovedurar/shared_pockets_of_light.mp3",     "rovedurar/shared_kettle_hill_morning.mp3",
                             "rovedurar/shared_the_long_way_round.mp3",   "rovedurar/shared_moth_radio.mp3",
                             "rovedurar/shared_saturday_never_ends.mp3",  "rovedurar/shared_faraway_kitchen_lights.mp3",
                             "rovedurar/shared_weather_over_nowhere.mp3"};
    const std::vector<const char*> water = {w[1], w[3], w[0], w[2], e[6], e[3], e[5]};
    const std::vector<const char*> woods = {w[2], w[0], w[3], w[1], e[6], e[0], e[1]};
    const std::vector<const char*> brimstone = {w[3], w[0], w[2], w[1], e[3], e[1]};
    const std::vector<const char*> other = {w[0], w[2], w[3], w[1], e[0], e[4], e[2], e[1]};
    struct Case {
        bool withDimension;
        glm::vec3 at;
        int biome; // kept, or -1 when nothing is kept
        const std::vector<const char*>* songs;
    };
    const Case cases[] = {
        {false, {0.5f, 70.0f, 0.5f}, -1, &other},
        {false, {12000.5f, 70.0f, 900.5f}, -1, &other},
        {true, {0.5f, 70.0f, 0.5f}, 52, &brimstone},
        {true, {-0.5f, 70.0f, 0.5f}, 52, &brimstone},
        {true, {3000.5f, 70.0f, -7000.5f}, 3, &woods},
        {true, {-7000.5f, 70.0f, 3000.5f}, 13, &water},
        {true, {12000.5f, 70.0f, 900.5f}, 13, &water},
        {true, {900.5f, 70.0f, 12000.5f}, 2, &other},
    };
    audiotest::ScratchDir sounds;
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(sounds.path.string(), true);
    audio->setMusicVolume(0.0f);
    auto d = std::make_unique<Dimension>(DimId::Overworld, 4242, "", false, GenMode::Overworld, SuperflatConfig{});
    Args args;
    FractalJourney journey;
    // A folder holding just the given songs, each a short tone; made once per list.
    std::map<std::vector<std::string>, std::string> folders;
    auto songFolder = [&](const std::vector<const char*>& names) {
        const std::vector<std::string> key(names.begin(), names.end());
        auto made = folders.find(key);
        if (made == folders.end()) {
            const std::filesystem::path dir = sounds.path / ("songs" + std::to_string(folders.size()));
            for (const char* name : names) {
                std::filesystem::create_directories((dir / name).parent_path());
                audiotest::writeMono((dir / name).string(), audiotest::tone(6615, 440.0f, 0.2f));
            }
            made = folders.emplace(key, dir.string() + "/").first;
        }
        audio->music().setSongFolder(made->second);
    };
    // What plays once the first silence (5 to 25 s) has passed.
    std::vector<int16_t> block(2u * 4410u);
    auto choose = [&](const Case& c, bool whitespace, uint8_t& kept) {
        int fractalTrack = 0;
        kept = 77;
        MusicChoice choice{args, *audio, audio->music(), journey, fractalTrack, kept};
        audio->music().stop();
        chooseMusic(choice, MusicPlace{DimId::Overworld, c.withDimension ? d.get() : nullptr, c.at}, false, whitespace);
        EXPECT_EQ(fractalTrack, -1);
        EXPECT_EQ(audio->music().ambientActive(), !whitespace);
        for (int i = 0; i < 300 && audio->music().ambientActive() && audio->music().ambientSilenceMs() > 0.0; ++i)
            audio->music().render(block.data(), 4410u, 44100);
        return audio->music().currentFile();
    };
    auto has = [](const std::vector<const char*>& list, const char* name) {
        return std::find_if(list.begin(), list.end(), [&](const char* n) { return std::string(n) == name; }) !=
               list.end();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.withDimension ? "at " : "no dimension, at ") + std::to_string(c.at.x) + " " +
                     std::to_string(c.at.z));
        uint8_t kept = 0;
        // Every song but the biome's: none of them may play, the live score does.
        std::vector<const char*> rest;
        for (const char* name : w)
            if (!has(*c.songs, name))
                rest.push_back(name);
        for (const char* name : e)
            if (!has(*c.songs, name))
                rest.push_back(name);
        songFolder(rest);
        EXPECT_EQ(choose(c, false, kept), "");
        EXPECT_EQ(kept, c.biome < 0 ? 77 : c.biome);
        // Only the biome's first song: it plays.
        songFolder({c.songs->front()});
        const std::string now = choose(c, false, kept);
        EXPECT_NE(now.find(c.songs->front()), std::string::npos) << now;
        // Every song there is: the whitespace look plays none, at once.
        std::vector<const char*> all(std::begin(w), std::end(w));
        all.insert(all.end(), std::begin(e), std::end(e));
        songFolder(all);
        EXPECT_EQ(choose(c, true, kept), "");
        EXPECT_EQ(kept, c.biome < 0 ? 77 : c.biome);
    }
    // West of the origin floor and truncation part: at a border between two
    // biomes the kept one is the western column's.
    int border = -1;
    while (border > -20000 && d->generator().biomeAt(border, 0) == d->generator().biomeAt(border + 1, 0))
        --border;
    ASSERT_GT(border, -20000);
    uint8_t kept = 0;
    choose(Case{true, {border + 0.5f, 70.0f, 0.5f}, 0, &other}, true, kept);
    EXPECT_EQ(kept, static_cast<uint8_t>(d->generator().biomeAt(border, 0))) << border;
    audio->shutdown();
}


// A world system's break through the session's hooks: a game of its own spills a
// chest's contents and then, when asked, drops the block's items; a joined client
// waits for its host's result and drops nothing.
TEST(DimensionReactionsWhole, ASystemBreakDropsOnlyInAGameOfItsOwn)
{
    BlockRegistry::init();
    ItemRegistry::init();
    using Drops = std::vector<std::pair<int, int>>;
    struct Case {
        bool joined;
        bool drop;
        BlockId block;
        Drops items; // (item, count) in the order spawned
    };
    const int planks = static_cast<int>(BlockId::Planks);
    const int chest = static_cast<int>(BlockId::Chest);
    const Case cases[] = {
        {false, false, BlockId::Planks, {}},
        {false, false, BlockId::Chest, {{items::Coal, 5}}},
        {false, true, BlockId::Planks, {{planks, 1}}},
        {false, true, BlockId::Chest, {{items::Coal, 5}, {chest, 1}}},
        {true, false, BlockId::Planks, {}},
        {true, false, BlockId::Chest, {}},
        {true, true, BlockId::Planks, {}},
        {true, true, BlockId::Chest, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wholeFmt("joined %.0f drop %.0f block %.0f", c.joined, c.drop, static_cast<int>(c.block)));
        auto s = std::make_unique<Session>();
        s->world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        Dimension& d = *s->world.dimensions[0];
        if (c.joined)
            s->frame.client = std::make_unique<net::Client>();
        s->world.dropRandom.seed(9);
        const glm::ivec3 pos(2, 66, 3);
        d.world.setBlock(pos.x, pos.y, pos.z, c.block);
        if (c.block == BlockId::Chest)
            d.containers.at(pos)[4] = ItemStack(items::Coal, 5);
        ClientWorldRefs refs = clientWorldRefs(*s);
        const DimHookGame game = sessionHookGame(refs, DimId::Overworld);
        ASSERT_TRUE(game.breakHandler);
        game.breakHandler(d, pos, c.block, 0, c.drop);
        Drops got;
        for (const Entity& e : d.entities->pending())
            got.emplace_back(e.item.id, e.item.count);
        EXPECT_EQ(got, c.items);
    }
}

// The session's tech scanner holds a tutorial run's stage where it was put
// and lets any other run's stage advance on what the player carries.
TEST(TechScannerWhole, ATutorialRunHoldsItsStage)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        int tutorial; // the start option's stage, negative when not given
        int stage;    // the stage after one tick carrying crude oil from stage 0
    };
    const Case cases[] = {{-2, 1}, {-1, 1}, {0, 0}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(wholeFmt("tutorial %.0f", c.tutorial));
        auto s = std::make_unique<Session>();
        s->world.dimensions[static_cast<size_t>(DimId::Jade)] =
            std::make_unique<Dimension>(DimId::Jade, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        s->world.activeDim = DimId::Jade;
        s->world.args.jadetut = c.tutorial;
        s->world.player.pos = glm::vec3(0.5f, 300.0f, 0.5f);
        s->world.level.jadeTechStage = 0;
        s->world.inventory.add(748, 1);
        tickTechScanner(s->world, 2.0);
        EXPECT_EQ(static_cast<int>(s->world.level.jadeTechStage), c.stage);
        EXPECT_TRUE(s->world.techScanner.signals.survey) << "carrying crude oil surveys in every run";
        EXPECT_EQ(techReadout(s->world, "on"), std::vector<std::string>{"tech outlines pinned on"});
    }
}


// The hum's doppler follows a listener moving less than three blocks in a
// frame, and sets no pitch for a jump of three blocks or more. A frame counts
// at most a tenth of a second, so a steady approach is fast enough to reach the
// 1.06 cap, while a slow retreat lowers the pitch under one.
TEST(PortalHumWhole, TheDopplerFollowsOnlyASteadyApproach)
{
    audiotest::ScratchDir sounds;
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(sounds.path.string(), true);
    audio->setMusicVolume(0.0f);
    PortalSoundscape scape;
    const std::vector<PortalHumSource> sources{{PortalHum::Jade, {0.0f, 64.0f, 0.0f}, 1.0f}};
    struct Case {
        const char* what;
        float z; // the listener's distance to the source
        bool heard;
        float doppler;
    };
    // Each frame: doppler += 0.6 (target - doppler), target 343 / (step / 0.1 + 343) within 0.94..1.06.
    const Case cases[] = {
        {"at the Jade hum's 20-block edge, not heard", 20.0f, false, 0.0f},
        {"a new voice starts at one", 18.0f, true, 1.0f},
        {"a step of 3 is a jump", 15.0f, true, 1.0f},
        {"a step of 3.5 is a jump", 11.5f, true, 1.0f},
        {"a steady approach of 2, capped at 1.06", 9.5f, true, 1.036f},
        {"a jump of 3 eases back towards one", 6.5f, true, 1.0144f},
        {"a jump of 3 away eases back towards one", 9.5f, true, 1.00576f},
        {"a slow retreat of 1.5", 11.0f, true, 0.977164f},
        {"a slower retreat of 0.5", 11.5f, true, 0.982245f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PortalSoundscape::Frame f;
        f.dt = 0.25f;
        f.eye = glm::vec3(0.0f, 64.0f, c.z);
        f.sources = sources;
        audio->setListener(f.eye, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        scape.update(*audio, f);
        int used = 0;
        for (const PortalSoundscape::Slot& s : scape.slots())
            if (s.used) {
                ++used;
                EXPECT_NEAR(s.lastDistance, c.z, 1e-4f);
                EXPECT_NEAR(s.doppler, c.doppler, 2e-5f);
            }
        EXPECT_EQ(used, c.heard ? 1 : 0);
    }
    audio->shutdown();
}


// The session's streaming hooks: an anchored dimension's turn uploads its
// budget of finished meshes, a stalled frame only four more; machine ticks
// rebuild the open hub of the player's dimension.
TEST(StreamViewWhole, TheSessionsStreamingHooks)
{
    BlockRegistry::init();
    Crafting::init();
    for (const bool stalled : {false, true}) {
        rhi::ArenaTestDevice device;
        auto s = std::make_unique<Session>();
        s->arena = std::make_unique<ChunkArena>(&device);
        s->world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        Dimension& d = *s->world.dimensions[0];
        const glm::vec3 spot(8.5f, 70.0f, 8.5f);
        for (int i = 0; i < 20000 && d.cm->waitingResults() < 25; ++i) {
            d.cm->update(spot, 2, 64);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_GE(d.cm->waitingResults(), 25u);
        s->frame.stalled = stalled;
        s->frame.smoothedFps = 30.0;
        s->world.frameDelta = 1.0 / 30.0;
        ClientWorldRefs refs = clientWorldRefs(*s);
        const StreamView v = streamView(refs);
        v.syncMeshes(d, 3);
        const size_t synced = ensureChunkRenders(d).size();
        if (stalled)
            v.uploadActive(d);
        EXPECT_EQ(synced, 3u) << "a turn uploads its budget, stalled " << stalled;
        if (stalled) {
            EXPECT_EQ(ensureChunkRenders(d).size(), 7u) << "a stalled frame uploads four more";
        }
        ensureChunkRenders(d).clear();
        s->arena.reset();
    }
    {
        auto s = std::make_unique<Session>();
        s->world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        Dimension& d = *s->world.dimensions[0];
        const glm::ivec3 hub(1, 66, 1);
        d.world.setBlock(hub.x, hub.y, hub.z, BlockId::MachineManagementHub);
        s->inventoryScreen = std::make_unique<InventoryScreen>(s->world.inventory, s->settings);
        s->inventoryScreen->openJadeMachine(d.containers.at(hub).data(), BlockId::MachineManagementHub, sevenMachines());
        ClientWorldRefs refs = clientWorldRefs(*s);
        const int before = s->inventoryScreen->hubOverviewPageCount();
        streamView(refs).machinesTicked();
        EXPECT_EQ(before, 3) << "seven machines fill three pages";
        EXPECT_EQ(s->inventoryScreen->hubOverviewPageCount(), 1) << "the tick rebuilt the lone hub's overview";
    }
}


// A save that fails speaks in the chat only for a loaded world that keeps its
// saves; the interactive save runs only in an interactive run. A world that
// keeps no saves has nothing to write and reads as saved.
TEST(SessionServicesWhole, AFailedSaveSpeaksOnlyForALoadedWorldThatSaves)
{
    const std::string failure =
        "[SAVE] World not saved: level.dat: cannot create the file: Is a directory. The previous save is kept.";
    for (const bool loaded : {false, true})
        for (const bool saving : {false, true})
            for (const bool interactive : {false, true}) {
                SCOPED_TRACE(wholeFmt("loaded %.0f saving %.0f interactive %.0f", loaded, saving, interactive));
                const bool speaks = loaded && saving;
                const size_t interactiveLines = speaks && interactive ? 1 : 0;
                const size_t lines = speaks ? interactiveLines + 1 : 0;
                const std::filesystem::path dir = testsupport::freshTempDir("tevak2-services-whole");
                std::filesystem::create_directories(dir / "level.dat.tmp"); // the level file cannot be written
                auto s = std::make_unique<Session>();
                s->world.worldFolder = dir.string();
                s->world.worldLoaded = loaded;
                s->world.worldState.savingEnabled = saving;
                s->world.interactiveRun = interactive;
                ClientWorldRefs r = clientWorldRefs(*s);
                saveInteractiveWorld(r, false);
                EXPECT_EQ(s->chat.lines.size(), interactiveLines) << "after the interactive save";
                EXPECT_EQ(saveRunningWorld(r), !saving);
                ASSERT_EQ(s->chat.lines.size(), lines);
                for (const auto& line : s->chat.lines)
                    EXPECT_EQ(line.text, failure);
                std::filesystem::remove_all(dir);
            }
}

} // namespace
} // namespace tevak2
