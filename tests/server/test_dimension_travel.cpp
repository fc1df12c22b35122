// Dimension travel of the local player: the round trip to the Inferno and back
// lands on safe ground with a return warp and the companions along, the rules
// refuse without changing anything, a failed landing rolls everything back, and
// the client, silent and follow-host forms keep to their shortcuts.

#include "support/EntityTestWorld.h"
#include "support/InfernoLedge.h"
#include "support/TempDir.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "server/DimensionTravel.h"
#include "entity/Player.h"
#include "input/Input.h"
#include "player/PlayerController.h"
#include "server/WorldEvents.h"
#include "world/ChunkManager.h"
#include "level/LevelData.h"
#include "dimension/PortalArrival.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

// Streams the current dimension around a spot until it is idle.
bool streamAround(DimensionTable& t, const glm::vec3& pos)
{
    // Streams whatever table.activeDim names, which is not always where the player is. A test that
    // wants another dimension loaded has to set that field first, as the release test does for
    // Jade.
    Dimension* d = currentDimension(t);
    // Up to 3000 rounds with a 2 ms sleep after each, so it waits at least six seconds before it
    // gives up and returns false.
    for (int i = 0; i < 3000; ++i) {
        d->cm->update(std::vector<glm::vec3>{pos}, 2, 64, false);
        // Idle counts only from the tenth update on. A chunk manager may look idle before its
        // first updates have given it any work, and the caller would then search ground that is
        // not there yet.
        if (i >= 9 && !d->cm->busy())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// A whole travel setup in a temporary folder: the dimension table, the player, the level record
// and the callbacks that travelToDimension reports through, each replaced by a counter or a list
// that tests can read. The constructor's callbacks capture this, so a rig must stay where it was
// built and not be copied or moved.
struct TravelRig {
    fs::path dir;
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    DimensionTable table{slots, runs, level, 1337u, "", GenMode::Overworld, superflat, DimId::Overworld, true, {}, {}};
    // The current dimension is held twice, here and in table.activeDim. A test that starts
    // somewhere other than the overworld has to set both, or the travel rules and the table
    // disagree on where the player is.
    DimId active = DimId::Overworld;
    Player player;
    WorldEvents events;
    TravelState travel;
    // Built from the members above it. Members are initialised in the order they are declared, so
    // table, player, events and travel have to stay ahead of this line.
    DimensionTravelRefs refs{table, active, level, player, nullptr, events, travel};
    int screens = 0;
    std::vector<int> achievements;
    bool warmUpFails = false;

    explicit TravelRig(const char* name) : dir(testsupport::freshTempDir(name))
    {
        BlockRegistry::init();
        ItemRegistry::init();
        // The folder is set before the first dimension is made, so the overworld is already
        // created with the temporary path.
        table.worldFolder = (dir / "world").string();
        getOrCreateDimension(table, DimId::Overworld, false);
        // The count is raised before it is compared, so the first call sees 1 and each call
        // returns true: the screen never stops a trip.
        refs.drawScreen = [this](float, const char*) { return ++screens > 0; };
        // With warmUpFails set, the first half of the condition is already false, so the warm-up
        // fails at once without streaming anything.
        refs.warmUp = [this](const glm::vec3& pos) { return !warmUpFails && streamAround(table, pos); };
        refs.achievement = [this](int id) { achievements.push_back(id); };
    }
    ~TravelRig()
    {
        // Members are destroyed only after this body has run, so without the reset the dimensions
        // would still be alive while their folder is deleted.
        for (auto& s : slots)
            s.reset();
        fs::remove_all(dir);
    }

    // Does not check the slot: the dimension must have been created, by the constructor, by
    // getOrCreateDimension or by a trip.
    Dimension& dim(DimId d) { return *slots[static_cast<size_t>(d)]; }
    // The newest line still pending, or an empty string if there is none. Since only the last one
    // is seen, a check on it also says that nothing was reported afterwards.
    std::string lastLine() const { return events.pending.empty() ? "" : events.pending.back().text; }
    // Puts the player on the overworld's ground near x, z.
    void standAt(float x, float z)
    {
        player.pos = glm::vec3(x, 120.0f, z);
        // Streams through the table, so table.activeDim must still be the overworld. The fatal
        // checks are also why this helper returns void, which ASSERT requires.
        ASSERT_TRUE(streamAround(table, player.pos));
        const Portal::SafeArrival a = Portal::findSafeArrival(dim(DimId::Overworld).world, player.pos, 4, 120, -1);
        ASSERT_TRUE(a.found);
        // feet is a whole cell. Adding half a block in x and z puts the player in the middle of
        // it, with the feet level on the floor.
        player.pos = glm::vec3(a.feet) + glm::vec3(0.5f, 0.0f, 0.5f);
    }
};

// Counts by the alive flag and not by the size of the list, since an entity that has left or died
// may still have its entry there.
size_t aliveCount(const EntityManager& m)
{
    size_t n = 0;
    for (const Entity& e : m.entities())
        n += e.alive ? 1 : 0;
    return n;
}

// True if the cell under the feet is solid and the feet and head cells are neither solid nor
// liquid, so water at head height is enough to fail. It uses floor and not a plain cast because
// coordinates can be negative: -3.5 belongs to cell -4, while a cast would give -3.
bool standable(const World& w, const glm::vec3& p)
{
    const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y)),
              z = static_cast<int>(std::floor(p.z));
    const auto open = [&](int cy) { return !w.isSolid(x, cy, z) && !w.isLiquid(x, cy, z); };
    return w.isSolid(x, y - 1, z) && open(y) && open(y + 1);
}

} // namespace

TEST(DimensionTravel, InfernoAndBackLandsSafelyWithAWarpAndTheCompanions)
{
    TravelRig r("tevak2_travel_round");
    r.standAt(40.5f, 40.5f);
    const glm::vec3 home = r.player.pos;
    EntityManager& overworldMobs = *r.dim(DimId::Overworld).entities;
    Entity& cow = overworldMobs.spawn(EntityType::Cow, home + glm::vec3(2.0f, 0.0f, 0.0f));
    cow.leashed = true;
    // Stands two blocks away, just like the cow, so only the lead can explain why one goes along
    // and the other stays.
    Entity& stray = overworldMobs.spawn(EntityType::Pig, home + glm::vec3(0.0f, 0.0f, 2.0f));
    (void)stray;

    ASSERT_TRUE(travelToDimension(r.refs, DimId::Inferno, home, false, JadeTravel::Cause::Ordinary, false))
        << r.lastLine();
    EXPECT_EQ(r.active, DimId::Inferno);
    EXPECT_TRUE(fs::is_directory(r.dir / "world/DIM-INFERNO")) << "the Inferno gets its own folder";
    Dimension& inferno = r.dim(DimId::Inferno);
    EXPECT_TRUE(standable(inferno.world, r.player.pos)) << "on a solid floor with two open cells";
    EXPECT_LT(r.player.pos.y, Portal::kInfernoRoofSafeLimit);
    EXPECT_EQ(r.player.vel, glm::vec3(0.0f));
    // A fraction of 0.5 is the middle of a cell; nearer to an edge, the body would overlap the
    // next column.
    EXPECT_FLOAT_EQ(r.player.pos.x - std::floor(r.player.pos.x), 0.5f) << "centred in its cell";
    EXPECT_TRUE(r.level.infernoReturnValid);
    // The return point is the spot the player left, not the one it landed on. The level keeps it
    // in doubles, and a float converts to double without loss, so an exact comparison holds.
    EXPECT_DOUBLE_EQ(r.level.infernoReturnX, home.x);
    EXPECT_DOUBLE_EQ(r.level.infernoReturnY, home.y);
    // Fatal, because the block looked up next is at the saved warp position, which means something
    // only if the flag is set.
    ASSERT_TRUE(r.level.infernoWarpValid);
    EXPECT_EQ(inferno.world.getBlock(r.level.infernoWarp.x, r.level.infernoWarp.y, r.level.infernoWarp.z),
              BlockId::InfernoPortal);
    EXPECT_EQ(r.lastLine(), "[INFERNO] A return warp has formed beside your safe landing point.");
    EXPECT_EQ(r.achievements, std::vector<int>{14});
    EXPECT_GT(r.screens, 0);
    EXPECT_FALSE(r.travel.status.travelling);
    EXPECT_EQ(r.travel.status.label, "INFERNO");
    // Fatal too, as the next line reads entry 0 of the Inferno's list.
    ASSERT_EQ(aliveCount(*inferno.entities), 1u) << "the leashed cow follows, the stray pig stays";
    EXPECT_EQ(inferno.entities->entities()[0].type, EntityType::Cow);

    // Travels back to the point the level recorded instead of to home, so the saved values
    // themselves are put to use.
    const glm::vec3 back(static_cast<float>(r.level.infernoReturnX), static_cast<float>(r.level.infernoReturnY),
                         static_cast<float>(r.level.infernoReturnZ));
    ASSERT_TRUE(travelToDimension(r.refs, DimId::Overworld, back, false, JadeTravel::Cause::Ordinary, false))
        << r.lastLine();
    EXPECT_EQ(r.active, DimId::Overworld);
    EXPECT_TRUE(standable(r.dim(DimId::Overworld).world, r.player.pos));
    // Compares x and z only: the landing search picks the floor, so the height may differ, but the
    // column may shift by at most one block.
    EXPECT_LE(glm::length(glm::vec2(r.player.pos.x - home.x, r.player.pos.z - home.z)), 1.0f)
        << "back on the spot it left from";
    EXPECT_EQ(aliveCount(*inferno.entities), 0u) << "the cow comes home too";
    // The cow that came back and the pig that never left. An entry left behind by the cow's
    // departure must not count as alive.
    EXPECT_EQ(aliveCount(overworldMobs), 2u);
}

// Each case starts a trip that a rule must stop and then checks that nothing has moved: the
// dimension, the position, the whole level record and the travel status. Only the message, and for
// some cases a sound, may come out of it.
TEST(DimensionTravel, RefusalsChangeNothing)
{
    struct Case {
        const char* what;
        DimId from, target;
        bool bound;
        JadeTravel::Cause cause;
        const char* line;
    };
    // bound does two jobs: it sets the Jade binding before the trip and says whether the refusal
    // sound is expected, once for the two bound cases and not at all for the others.
    const Case cases[] = {
        {"retired skyblock", DimId::Overworld, DimId::Skyblock, false, JadeTravel::Cause::Ordinary,
         "[WORLD] That retired dimension is no longer available."},
        {"no such id", DimId::Overworld, static_cast<DimId>(15), false, JadeTravel::Cause::Ordinary,
         "[WORLD] That retired dimension is no longer available."},
        {"bound to Jade", DimId::Jade, DimId::Overworld, true, JadeTravel::Cause::Ordinary,
         "[JADE] The dimension holds you here. Craft and use a Jade Dimensional Gate to leave."},
        {"respawn out of the maze", DimId::Dungeon, DimId::Overworld, true, JadeTravel::Cause::Respawn,
         "[DUNGEON] The maze seals ordinary dimension travel. Use its central Dungeon Gate to return to Jade."},
        {"gate offerings not ready", DimId::Overworld, DimId::NoahsArk, false, JadeTravel::Cause::Ordinary,
         "[GATE] Saved offerings are not ready. Travel paused."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TravelRig r("tevak2_travel_refuse");
        r.active = c.from;
        // The rig has created only the overworld, so in the cases that start in Jade or the maze
        // the slot of the current dimension is empty. The refusal has to come before anything
        // touches that dimension.
        r.table.activeDim = c.from;
        r.level.jadeBound = c.bound;
        int sounds = 0;
        r.refs.refusalSound = [&] { ++sounds; };
        r.player.pos = glm::vec3(3.5f, 90.0f, 3.5f);
        // Taken after jadeBound is set. Comparing the whole record afterwards catches a change in
        // any field its comparison covers, without naming them here.
        const LevelData before = r.level;
        EXPECT_FALSE(travelToDimension(r.refs, c.target, glm::vec3(0.5f, 80.0f, 0.5f), false, c.cause, false));
        EXPECT_EQ(r.active, c.from);
        EXPECT_EQ(r.player.pos, glm::vec3(3.5f, 90.0f, 3.5f));
        EXPECT_TRUE(r.level == before);
        EXPECT_EQ(r.lastLine(), c.line);
        EXPECT_EQ(sounds, c.bound ? 1 : 0) << "the binding's refusal sounds";
        // No screen at all: the rules are asked before the first loading picture is drawn.
        EXPECT_EQ(r.screens, 0);
        EXPECT_FALSE(r.travel.status.travelling);
    }
}

TEST(DimensionTravel, JadeBindingTable)
{
    using C = JadeTravel::Cause;
    struct Case {
        DimId from, target;
        C cause;
        bool follow, passes;
    };
    const Case cases[] = {
        {DimId::Jade, DimId::Overworld, C::Ordinary, true, true},   // following the host passes
        {DimId::Jade, DimId::Overworld, C::Release, false, true},
        {DimId::Jade, DimId::Dungeon, C::DungeonGate, false, true},
        {DimId::Jade, DimId::Dungeon, C::Ordinary, false, false},
        {DimId::Dungeon, DimId::Jade, C::Respawn, false, true},
        {DimId::Dungeon, DimId::Jade, C::Ordinary, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target) * 10 + static_cast<int>(c.cause));
        TravelRig r("tevak2_travel_jade");
        r.active = c.from;
        r.table.activeDim = c.from;
        r.level.jadeBound = true;
        // No warm-up is given. The calls below are silent ones, and the cases that pass have to
        // get through without it.
        r.refs.warmUp = {};
        const bool moved = travelToDimension(r.refs, c.target, glm::vec3(0.5f, 80.0f, 0.5f), c.follow, c.cause, true);
        EXPECT_EQ(moved, c.passes);
        // The return value alone is not enough: a refused trip must also leave the current
        // dimension as it was.
        EXPECT_EQ(r.active, c.passes ? c.target : c.from);
    }
}

TEST(DimensionTravel, ReleaseEndsTheJadeBindingOnlyWhenLeavingJade)
{
    using C = JadeTravel::Cause;
    // Three trips show when the binding ends: into Jade, from Jade to Jade with the release cause,
    // and from Jade to the overworld with the same cause. Only the last may clear jadeBound and
    // the Jade spawn.
    TravelRig r("tevak2_travel_release");
    r.standAt(8.5f, 8.5f);
    const glm::vec3 home = r.player.pos;
    getOrCreateDimension(r.table, DimId::Jade, true);
    // Points the table at Jade so that streamAround loads Jade and a standing place can be looked
    // up before the trip. r.active stays on the overworld in the meantime.
    r.table.activeDim = DimId::Jade;
    const glm::vec3 probe(8.5f, 120.0f, 8.5f);
    ASSERT_TRUE(streamAround(r.table, probe));
    const Portal::SafeArrival a = Portal::findSafeArrival(r.dim(DimId::Jade).world, probe, 4, 120, -1);
    ASSERT_TRUE(a.found);
    const glm::vec3 jadeSpot = glm::vec3(a.feet) + glm::vec3(0.5f, 0.0f, 0.5f);
    // Has to be put back before the first trip, or the table would say Jade while r.active says
    // the overworld.
    r.table.activeDim = DimId::Overworld;

    // The binding holds a player who wants to leave. Set in the overworld, it must not stop the
    // trip into Jade below.
    r.level.jadeBound = true;
    ASSERT_TRUE(travelToDimension(r.refs, DimId::Jade, jadeSpot, false, C::Ordinary, false));
    EXPECT_TRUE(r.level.jadeSpawnValid);
    ASSERT_TRUE(travelToDimension(r.refs, DimId::Jade, jadeSpot, false, C::Release, false));
    EXPECT_TRUE(r.level.jadeBound) << "a release that stays in Jade keeps the binding";
    EXPECT_TRUE(r.level.jadeSpawnValid);
    ASSERT_TRUE(travelToDimension(r.refs, DimId::Overworld, home, false, C::Release, false));
    EXPECT_FALSE(r.level.jadeBound);
    EXPECT_FALSE(r.level.jadeSpawnValid);
}

// Fails a trip in three ways, first by the warm-up, then by a column with nowhere to land, then by
// an Inferno filled with rock, and looks at the player and the level once at the end. Anything
// that one of the failures forgot to undo is still there to be seen.
TEST(DimensionTravel, FailedLandingRollsEverythingBack)
{
    TravelRig r("tevak2_travel_rollback");
    r.standAt(8.5f, 8.5f);
    const glm::vec3 home = r.player.pos;
    // A completed trip sets the velocity to zero, as the round trip test checks. Values other than
    // the resting ones show whether the old state was really put back.
    r.player.vel = glm::vec3(1.0f, 0.0f, 0.0f);
    r.player.flying = true;
    r.player.fallStartY = 77.0f;
    Entity& cow = r.dim(DimId::Overworld).entities->spawn(EntityType::Cow, home + glm::vec3(2.0f, 0.0f, 0.0f));
    cow.leashed = true;
    // One snapshot for all three failures, so changes that add up over several attempts are caught
    // as well.
    const LevelData before = r.level;

    r.warmUpFails = true;
    EXPECT_FALSE(travelToDimension(r.refs, DimId::Inferno, home, false, JadeTravel::Cause::Ordinary, false));
    EXPECT_EQ(r.lastLine(), "[PORTAL] Travel aborted: the landing area did not finish loading");

    r.warmUpFails = false;
    // A landing high over the sea of an empty column: nothing within reach.
    EXPECT_FALSE(travelToDimension(r.refs, DimId::Fractal, glm::vec3(home.x, -500.0f, home.z), false,
                                   JadeTravel::Cause::Ordinary, false));
    EXPECT_EQ(r.lastLine(), "[PORTAL] Travel aborted: no protected two-block landing space was found");
    EXPECT_FALSE(r.travel.fractalReturn.valid) << "an aborted entry forgets where it came from";

    // An Inferno that is rock wherever it could land: no landing, no return warp.
    r.refs.warmUp = [&r](const glm::vec3& pos) {
        // The chunks must be loaded before the rock is written, or there would be nothing there
        // yet to fill.
        if (!streamAround(r.table, pos))
            return false;
        World& rock = currentDimension(r.table)->world;
        const glm::ivec3 c(glm::floor(pos));
        // Seventeen blocks to each side makes 35 by 35 columns, 230 cells high, 281,750 cells in
        // all. The box has to cover everything the landing search and the warp can reach; one open
        // pair of cells inside that reach would turn the failure into a landing.
        for (int z = c.z - 17; z <= c.z + 17; ++z)
            for (int x = c.x - 17; x <= c.x + 17; ++x)
                for (int y = 1; y <= 230; ++y)
                    rock.setBlockWithState(x, y, z, BlockId::Stone, 0);
        return true;
    };
    EXPECT_FALSE(travelToDimension(r.refs, DimId::Inferno, glm::vec3(home.x * 0.125f, 80.0f, home.z * 0.125f), false,
                                   JadeTravel::Cause::Ordinary, false));
    EXPECT_EQ(r.lastLine(), "[PORTAL] Travel aborted: no protected two-block landing space was found");
    EXPECT_FALSE(r.level.infernoWarpValid);

    // From here on the state is checked after all three attempts. The position is compared exactly
    // because it has to be the saved one, not a landing near it.
    EXPECT_EQ(r.active, DimId::Overworld);
    EXPECT_EQ(r.player.pos, home);
    EXPECT_EQ(r.player.vel, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(r.player.flying);
    EXPECT_EQ(r.player.fallStartY, 77.0f);
    EXPECT_TRUE(r.level == before) << "the Inferno return point is put back";
    EXPECT_TRUE(cow.alive) << "companions stay";
    EXPECT_FALSE(r.travel.status.travelling);
}

// One rig goes through three forms in turn: a client that asks its host, a client that follows the
// host's answer, and a silent trip without a host. Each part starts in the state the one before
// left, so the order matters.
TEST(DimensionTravel, ClientAsksTheHostAndSilentTravelKeepsThePosition)
{
    TravelRig r("tevak2_travel_forms");
    r.refs.client = true;
    // The callback reads this by reference, so setting it to true further down makes the next
    // request succeed without a new callback.
    bool sendWorks = false;
    std::vector<DimId> asked;
    r.refs.requestTravel = [&](DimId d) {
        asked.push_back(d);
        return sendWorks;
    };
    EXPECT_FALSE(travelToDimension(r.refs, DimId::Inferno, glm::vec3(0.5f), false, JadeTravel::Cause::Ordinary, false));
    EXPECT_EQ(r.lastLine(), "[MULTIPLAYER] Could not send the dimension request.");
    sendWorks = true;
    // True means here only that the request went out. The player stays in the overworld with
    // status.requested set until the host answers.
    EXPECT_TRUE(travelToDimension(r.refs, DimId::Inferno, glm::vec3(0.5f), false, JadeTravel::Cause::Ordinary, false));
    EXPECT_EQ(r.active, DimId::Overworld) << "the host decides";
    EXPECT_TRUE(r.travel.status.requested);
    EXPECT_EQ(r.travel.status.label, "THE NEXT DIMENSION");
    EXPECT_EQ(asked.size(), 2u);
    // Asked again while it waits (a portal it still stands in), the wait keeps
    // its start: a trip the host drops still times out.
    const double asking = r.travel.status.startTime;
    r.refs.now += 4.0;
    EXPECT_TRUE(travelToDimension(r.refs, DimId::Inferno, glm::vec3(0.5f), false, JadeTravel::Cause::Ordinary, false));
    EXPECT_EQ(r.travel.status.startTime, asking);
    EXPECT_EQ(asked.size(), 3u);

    // The host's answer: following it needs no warm-up and no landing search.
    r.refs.warmUp = [](const glm::vec3&) {
        ADD_FAILURE() << "no warm-up when following the host";
        return false;
    };
    // Off the middle of its cell and at height 300, so a landing search or a centring step would
    // change it. The exact comparison below shows that neither has run.
    const glm::vec3 there(12.25f, 300.0f, -7.75f);
    EXPECT_TRUE(travelToDimension(r.refs, DimId::Inferno, there, true, JadeTravel::Cause::Ordinary, false));
    EXPECT_EQ(r.active, DimId::Inferno);
    EXPECT_EQ(r.player.pos, there);
    EXPECT_FALSE(r.travel.status.requested);
    EXPECT_FALSE(r.travel.status.travelling) << "following the host leaves no travel running";
    EXPECT_EQ(r.lastLine(), "[MULTIPLAYER] Entering the destination dimension.");

    // No longer a client, but still in the Inferno where the last trip ended, which is why the
    // Fractal's way back names the Inferno and not the overworld.
    r.refs.client = false;
    // Earlier trips may have drawn screens, so the silent one is measured against the count so far
    // and not against 0.
    const int screens = r.screens;
    const glm::vec3 exact(1.25f, 500.0f, 2.75f);
    EXPECT_TRUE(travelToDimension(r.refs, DimId::Fractal, exact, false, JadeTravel::Cause::Ordinary, true));
    EXPECT_EQ(r.player.pos, exact) << "a silent travel keeps the exact position";
    EXPECT_EQ(r.screens, screens) << "and draws no screen";
    EXPECT_FALSE(r.travel.status.travelling) << "nor leaves a travel running";
    EXPECT_TRUE(r.travel.fractalReturn.valid);
    EXPECT_EQ(r.travel.fractalReturn.dim, static_cast<uint8_t>(DimId::Inferno));
}

// A pocket left for the Fractal keeps its contents on disk at once: its own
// state file is written as the player goes, not at the next world save.
TEST(DimensionTravel, APocketLeftIsSavedWithItsContents)
{
    TravelRig r("tevak2_travel_pocket");
    r.level.jorvPocketSeed = 0x5151u;
    Dimension* pocket = getOrCreateDimension(r.table, DimId::JorvPocket, true);
    ASSERT_NE(pocket, nullptr);
    ASSERT_FALSE(pocket->statePath.empty()) << "a pocket of a saved world keeps a state file";
    // Both records of the current dimension are set by hand, so the trip below starts in the
    // pocket without a trip into it first.
    r.active = DimId::JorvPocket;
    r.table.activeDim = DimId::JorvPocket;
    r.player.pos = glm::vec3(0.5f, 120.0f, 0.5f);
    // Makes sure that creating the pocket has not written the file, so its presence at the end can
    // only come from leaving.
    ASSERT_FALSE(fs::exists(pocket->statePath));
    ASSERT_TRUE(travelToDimension(r.refs, DimId::Fractal, glm::vec3(0.5f, 32.0f, 0.5f), false,
                                  JadeTravel::Cause::Ordinary, false))
        << r.lastLine();
    // Reads the path through the pocket's pointer after the trip, so the dimension must still be
    // loaded once the player has left it.
    EXPECT_TRUE(fs::exists(pocket->statePath));
}

// A landing searched down a column (here in Jade) puts the feet on the floor,
// and the player's controller moves with the player, there and back.
TEST(DimensionTravel, ColumnLandingStandsOnTheFloorAndTheControllerFollows)
{
    TravelRig r("tevak2_travel_column");
    // Works on the rig's own player, so a trip that moves the player moves the controller's body
    // too. refs keeps only a plain pointer, which is null in the tests that have no controller.
    PlayerController controller(r.player);
    r.refs.controller = &controller;
    r.standAt(24.5f, -16.5f);
    const glm::vec3 home = r.player.pos;
    ASSERT_TRUE(travelToDimension(r.refs, DimId::Jade, home, false, JadeTravel::Cause::Ordinary, false))
        << r.lastLine();
    Dimension& jade = r.dim(DimId::Jade);
    EXPECT_TRUE(standable(jade.world, r.player.pos)) << "feet at " << r.player.pos.y;
    // Compares addresses: the controller must look at the very world the player stands in. If it
    // kept the old one, the next update would collide with the blocks of the dimension just left.
    EXPECT_EQ(controller.world, &jade.world);
    EXPECT_EQ(controller.dimension, DimId::Jade);

    // Uses the release cause, which JadeBindingTable shows passing even for a bound player, so the
    // way home works whether or not the entry set the binding.
    ASSERT_TRUE(travelToDimension(r.refs, DimId::Overworld, home, false, JadeTravel::Cause::Release, false))
        << r.lastLine();
    EXPECT_EQ(controller.world, &r.dim(DimId::Overworld).world);
    EXPECT_EQ(controller.dimension, DimId::Overworld);
}

TEST(DimensionTravel, TheSecondBuildsItsFloor)
{
    TravelRig r("tevak2_travel_second");
    ASSERT_TRUE(travelToDimension(r.refs, DimId::Second, glm::vec3(5.5f, 140.0f, -3.5f), false,
                                  JadeTravel::Cause::Ordinary, false))
        << r.lastLine();
    const World& w = r.dim(DimId::Second).world;
    // The target (5.5, -3.5) lies in cell (5, -4), as floor takes -3.5 down to -4. The floor is
    // therefore 5 by 5 blocks, x from 3 to 7 and z from -6 to -2, all at height 62.
    for (int dz = -2; dz <= 2; ++dz)
        for (int dx = -2; dx <= 2; ++dx)
            EXPECT_EQ(w.getBlock(5 + dx, 62, -4 + dz), BlockId::Obsidian);
    // Feet at 63, on top of the floor at 62. The 140 asked for does not count here; x and z stay
    // as they were.
    EXPECT_EQ(r.player.pos, glm::vec3(5.5f, 63.0f, -3.5f));
    EXPECT_EQ(r.achievements, std::vector<int>{15});
}

TEST(DimensionTravel, LabelsByDimension)
{
    EXPECT_STREQ(travelLabel(DimId::Overworld), "OVERWORLD");
    EXPECT_STREQ(travelLabel(DimId::NoahsArk), "NOAH'S ARK");
    // A retired dimension and a number outside the table share one fallback text, so a caller gets
    // something to show for any id.
    EXPECT_STREQ(travelLabel(DimId::Skyblock), "ANOTHER DIMENSION");
    EXPECT_STREQ(travelLabel(DimId::Crucible), "CRUCIBLE LABS");
    EXPECT_STREQ(travelLabel(static_cast<DimId>(200)), "ANOTHER DIMENSION");
}

// The Ark: the arrival stands beside the return gate's site, found once and
// saved with the progression before the switch; without a site or a saved
// progression the travel stops where it was.
TEST(DimensionTravel, ArkArrivalNeedsASavedReturnSite)
{
    struct Case {
        const char* what;
        bool known;   // the level already holds the site
        bool found;   // the search finds one
        bool saves;   // the progression can be written
        bool arrives;
        int searches;
    };
    // The first column decides whether a search may run, the second what it would find. The last
    // case shows that a site found is not enough: if it cannot be written, the trip must stop as
    // well.
    const Case cases[] = {
        {"found and saved", false, true, true, true, 1},
        {"already known", true, false, true, true, 0},
        {"no site", false, false, true, false, 1},
        {"progression not written", false, true, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TravelRig r("tevak2_travel_ark");
        // Without this the trip would end at the rule checked in RefusalsChangeNothing, before any
        // site is looked for.
        r.travel.arkOfferingsReady = true;
        r.player.mode = GameMode::Creative;
        r.player.pos = glm::vec3(3.5f, 90.0f, 3.5f);
        const ArkProgression::Site site{true, glm::ivec3(-20, 64, 0)};
        if (c.known)
            r.level.progression.arkReturn = site;
        int searches = 0;
        std::vector<ArkProgression::State> saved;
        r.refs.locateArkReturn = [&](Dimension& ark) {
            EXPECT_EQ(ark.id, DimId::NoahsArk);
            ++searches;
            return c.found ? site : ArkProgression::Site{};
        };
        // Records each state offered, and takes it into the level only if the write succeeds, so
        // after a failed save the level still has no site.
        r.refs.saveArkProgression = [&](const ArkProgression::State& s) {
            saved.push_back(s);
            if (c.saves)
                r.level.progression = s;
            return c.saves;
        };
        r.refs.warmUp = [](const glm::vec3&) { return false; }; // stop right after the switch
        // The result is ignored: with this warm-up even the two good cases are rolled back. What
        // counts is what was searched for and saved before the switch.
        travelToDimension(r.refs, DimId::NoahsArk, glm::vec3(0.5f, 80.0f, 0.5f), false, JadeTravel::Cause::Ordinary,
                          false);
        EXPECT_EQ(searches, c.searches);
        // Both failures must end before the switch, in the same place and with the same line,
        // whether the search or the save was at fault.
        if (!c.arrives) {
            EXPECT_EQ(r.active, DimId::Overworld);
            EXPECT_EQ(r.player.pos, glm::vec3(3.5f, 90.0f, 3.5f));
            EXPECT_EQ(r.lastLine(), "[GATE] No safe return-gateway site is available. Travel paused.");
            EXPECT_FALSE(r.travel.status.travelling);
            continue;
        }
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0].arkReturn, site);
        // A site already known is saved again with its revision still at 0; one just found raises
        // it from 0 to 1.
        EXPECT_EQ(saved[0].revision, c.known ? 0u : 1u) << "a found site is a change";
        // The warm-up failed, so the travel rolled back; the way back was asked at the arrival point.
        EXPECT_EQ(r.level.progression.arkReturn, site);
    }
}

TEST(DimensionTravel, ScatlingArrivalStampsTheDockAndGreetsOnce)
{
    TravelRig r("tevak2_travel_scatling");
    int docks = 0;
    r.refs.ensureScatlingDock = [&] { ++docks; };
    // Reports success without loading anything. The results of the trips are not checked, only the
    // dock and the greeting.
    r.refs.warmUp = [](const glm::vec3&) { return true; };
    travelToDimension(r.refs, DimId::Poop, glm::vec3(0.5f, 80.0f, 0.5f), false, JadeTravel::Cause::Ordinary, false);
    EXPECT_EQ(docks, 1);
    // Goes through all pending lines instead of taking the last, because the greeting announces
    // three steps and other lines may follow it.
    const auto greeted = std::count_if(r.events.pending.begin(), r.events.pending.end(), [](const auto& l) {
        return l.text == "[SCATLING] You washed up on the arrival dock. Three steps clean this sea:";
    });
    EXPECT_EQ(greeted, 1);
    // Sets the mark by hand, so the second half does not depend on how far the first trip got.
    // Clearing the lines and going back to the overworld makes the next trip an arrival of its
    // own.
    r.level.scatlingArrived = true;
    r.events.pending.clear();
    r.active = DimId::Overworld;
    r.table.activeDim = DimId::Overworld;
    travelToDimension(r.refs, DimId::Poop, glm::vec3(0.5f, 80.0f, 0.5f), false, JadeTravel::Cause::Ordinary, false);
    EXPECT_EQ(docks, 2) << "the dock is checked on every arrival";
    // Starting rfind at position 0 makes it test only for a beginning: it gives 0 if the line
    // starts with the text and npos otherwise.
    for (const auto& l : r.events.pending)
        EXPECT_EQ(l.text.rfind("[SCATLING] You washed", 0), std::string::npos);
}

// A trip begun in mid-fall (a jump into the portal, a drop down a shaft into
// it) lands with no fall behind it, walking or in a moveset of its own.
TEST(DimensionTravel, ATripTakenInMidFallLandsUnhurt)
{
    for (const GameMode mode : {GameMode::Survival, GameMode::Sol}) {
        SCOPED_TRACE(gmName(mode));
        TravelRig r("tevak2_travel_midfall");
        PlayerController controller(r.player);
        r.refs.controller = &controller;
        // The trips set the controller's world, but the frames before the first trip need one too,
        // so it is given here.
        controller.world = &r.dim(DimId::Overworld).world;
        r.player.mode = mode;
        r.standAt(40.5f, 40.5f);
        Input in;
        double now = 0.0;
        const auto step = [&](int frames) {
            for (int i = 0; i < frames; ++i)
                controller.update(in, 1.0 / 60.0, false, now += 1.0 / 60.0, 0.1f);
        };
        // Sixty blocks over the ground, falling for a moment.
        r.player.pos.y += 60.0f;
        // Lifting the player does not clear the flag left from standing. Without this the first
        // frames would start as if there were still ground below.
        r.player.onGround = false;
        step(10);
        // Ten frames are a sixth of a second. The check makes sure that the player is really
        // falling when the trip starts, or the test would show nothing.
        ASSERT_LT(r.player.vel.y, -1.0f);
        ASSERT_TRUE(travelToDimension(r.refs, DimId::Inferno, r.player.pos, false, JadeTravel::Cause::Ordinary, false))
            << r.lastLine();
        // Two seconds of frames, enough to settle on the floor and for damage from a fall to show
        // up.
        step(120);
        EXPECT_TRUE(r.player.onGround);
        // A fall height carried over from sixty blocks above the overworld's ground could cost
        // health on touching the Inferno's floor, so full health shows that it was dropped on the
        // way.
        EXPECT_EQ(r.player.health, r.player.maxHealth) << "landed at y " << r.player.pos.y;
    }
}

// The Inferno beyond the frame is the rim of a ledge over a drop to a lava sea:
// the landing there has ground under every column round it, a few steps each
// way, and no fire or lava where the body goes.
TEST(DimensionTravel, ALandingOnALedgesRimInTheInfernoHasGroundRoundIt)
{
    TravelRig r("tevak2_travel_rim");
    r.standAt(40.5f, 40.5f);
    // An eighth of the overworld position: from x 40.5 the target is 5.0625, in cell 5.
    const glm::vec3 target(r.player.pos.x * 0.125f, 80.0f, r.player.pos.z * 0.125f);
    r.refs.warmUp = [&r, target](const glm::vec3& pos) {
        // Loads the target and two opposite corners 16 blocks away before shaping, so the chunks
        // the ledge reaches into are there when its blocks are set. If one of them does not load,
        // the trip fails instead of landing on half a ledge.
        if (!streamAround(r.table, pos) || !streamAround(r.table, target + glm::vec3(16.0f, 0.0f, 16.0f)) ||
            !streamAround(r.table, target - glm::vec3(16.0f, 0.0f, 16.0f)))
            return false;
        testsupport::shapeInfernoLedge(currentDimension(r.table)->world, target, 5);
        return true;
    };
    ASSERT_TRUE(travelToDimension(r.refs, DimId::Inferno, target, false, JadeTravel::Cause::Ordinary, false))
        << r.lastLine();
    const World& w = r.dim(DimId::Inferno).world;
    const glm::ivec3 feet(glm::floor(r.player.pos));
    EXPECT_EQ(feet.y, testsupport::kLedgeTop + 1) << "on the ledge";
    // The 5 is the one given to shapeInfernoLedge above. With the target in cell 5, the feet have
    // to be in cell 10.
    EXPECT_EQ(feet.x, static_cast<int>(std::floor(target.x)) + 5) << "at its rim, nearest where the frame leads";
    for (int dz = -2; dz <= 2; ++dz)
        for (int dx = -2; dx <= 2; ++dx) {
            const glm::ivec3 c = feet + glm::ivec3(dx, 0, dz);
            // The return warp stands beside the landing at feet height. Its column is left out,
            // since nobody can step off there.
            if (w.getBlock(c.x, c.y, c.z) == BlockId::InfernoPortal)
                continue;
            // Looks at the cell under foot level in the 25 columns round the landing. A single gap
            // would be a drop one or two steps away.
            EXPECT_TRUE(w.isSolid(c.x, c.y - 1, c.z)) << "no ground " << dx << "," << dz << " from the landing";
        }
    EXPECT_EQ(r.lastLine(), "[INFERNO] A return warp has formed beside your safe landing point.");
}

// A guest knocked over and lying is placed by its host, into another world or
// across its own (a set-back): it stands where the host put it, and the body
// left lying where it was never drags it back there.
TEST(DimensionTravel, AHostPlacementOfALyingPlayerIsWhereItStays)
{
    struct Case {
        const char* what;
        DimId to;
        glm::vec3 offset; // from where it lies
    };
    for (const Case& c : {Case{"into another world", DimId::Inferno, glm::vec3(64.0f, 0.0f, -38.0f)},
                          Case{"across its own", DimId::Overworld, glm::vec3(-40.0f, 0.0f, 30.0f)}}) {
        SCOPED_TRACE(c.what);
        TravelRig r("tevak2_travel_lying");
        r.refs.client = true;
        PlayerController controller(r.player);
        // Set before triggerRagdoll, which the test needs to succeed: a player still on its feet
        // would not show whether a lying body pulls it back.
        controller.ragdollMode = 1;
        r.refs.controller = &controller;
        controller.world = &r.dim(DimId::Overworld).world;
        r.standAt(40.5f, 40.5f);
        Input in;
        double now = 0.0;
        const auto step = [&](int frames) {
            for (int i = 0; i < frames; ++i)
                controller.update(in, 1.0 / 60.0, false, now += 1.0 / 60.0, 0.1f);
        };
        ASSERT_TRUE(controller.triggerRagdoll(glm::vec3(0.0f, 9.0f, 6.0f), true));
        step(20);
        // Measured from where the body has got to after 20 frames, not from where it was knocked
        // over, so the offset is the real distance between body and placement.
        const glm::vec3 there = r.player.pos + c.offset;
        // Both follow and silent are set, so the player goes to the exact spot, with no landing
        // search to move it.
        ASSERT_TRUE(travelToDimension(r.refs, c.to, there, true, JadeTravel::Cause::Ordinary, true));
        step(30);
        EXPECT_FALSE(r.player.ragdolled);
        // Only x and z count, as the player may fall while the 30 frames run. The placements are
        // about 74 and 50 blocks from the body, so being dragged back would go far beyond the one
        // block allowed.
        EXPECT_LT(glm::distance(glm::vec2(r.player.pos.x, r.player.pos.z), glm::vec2(there.x, there.z)), 1.0f)
            << "at (" << r.player.pos.x << ", " << r.player.pos.y << ", " << r.player.pos.z << ")";
    }
}

// Entering the wing from elsewhere remembers the way back, wherever in the
// wing the trip lands (a lift pad takes the player straight into a chamber);
// a trip inside the wing keeps the way back it had.
TEST(DimensionTravel, EnteringTheWingRemembersTheWayBack)
{
    const glm::vec3 intoChamber = crucible::chamber(3).start;
    const glm::vec3 outsideEveryChamber(0.5f, 300.0f, -5000.5f);
    // Checks the two targets themselves: one must lie in a chamber and the other in none, or the
    // loop would test the same situation twice.
    ASSERT_GE(crucible::chamberAt(intoChamber), 0);
    ASSERT_LT(crucible::chamberAt(outsideEveryChamber), 0);
    for (const glm::vec3& to : {intoChamber, outsideEveryChamber}) {
        SCOPED_TRACE(crucible::chamberAt(to) >= 0 ? "into a chamber" : "outside every chamber");
        TravelRig r("tevak2_travel_wing_return");
        const glm::vec3 before(12.5f, 70.0f, -3.5f);
        r.player.pos = before;
        ASSERT_TRUE(travelToDimension(r.refs, DimId::Crucible, to, false, JadeTravel::Cause::Ordinary, true));
        EXPECT_TRUE(r.level.crucibleReturnValid);
        EXPECT_EQ(r.level.crucibleReturnDim, static_cast<uint8_t>(DimId::Overworld));
        // The way back is lifted 0.2 above the spot left, so 70 becomes 70.2. The expected value
        // is worked out with the same float sum, which lets it be compared exactly.
        EXPECT_EQ(r.level.crucibleReturnPoint, before + glm::vec3(0.0f, 0.2f, 0.0f));
        // Holds for the target outside every chamber too. Unlike the silent trip to the Fractal,
        // this one does not keep the position it was given but moves it into a chamber.
        EXPECT_GE(crucible::chamberAt(r.player.pos), 0) << "the trip lands in a chamber";
        // Starts inside the wing. If each entry recorded its origin, the way back would now lead
        // to the first chamber and the player could not return to the overworld by it.
        ASSERT_TRUE(travelToDimension(r.refs, DimId::Crucible, crucible::chamber(5).start, false,
                                      JadeTravel::Cause::Ordinary, true));
        EXPECT_EQ(r.level.crucibleReturnPoint, before + glm::vec3(0.0f, 0.2f, 0.0f)) << "moving inside the wing";
    }
}
