// What a command line runs against and what a joined game takes from its host:
// the local and the guest command contexts (which world, clock, rules and
// hooks each may reach), the teleport's safe landing, the public-session rule,
// a guest's spawn inside a dungeon run, the caged animal the host released,
// and the bodies a joined game can pick and draw.

#include "support/GlTestSupport.h"
#include "support/LiveSession.h"
#include "block/ItemIds.h"
#include "game/commands/Commands.h"
#include "server/Args.h"
#include "session/netplay/ClientStep.h"
#include "session/play/ChatInput.h"
#include "session/play/ScreenInput.h"
#include "dimension/PortalArrival.h"
#include "session/play/CommandActions.h"
#include "session/play/TargetCommands.h"
#include "entity/EntityManager.h"
#include "session/run/FramePacing.h"
#include "session/run/GameLoop.h"
#include "session/run/NetplayWiring.h"
#include "session/run/PlayWiring.h"
#include "session/run/WorldEventDrain.h"
#include "session/state/GameState.h"
#include "server/GameplayRequests.h"
#include "session/state/HostStepState.h"
#include "session/netplay/HostStep.h"
#include "session/netplay/LocalPlayerState.h"
#include "session/Session.h"
#include "session/world/Streaming.h"
#include "net/Client.h"
#include "net/Host.h"
#include "inventory/Inventory.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

// The rule is a plain OR. The rows cover all switches off, each one alone and all on, so leaving
// any single switch out of the rule fails one row. The streamed bits, such as 010 for the second
// switch alone, tell which row it was.
TEST(GuestCommandRules, APublicSessionIsAnyOfItsThreeSwitches)
{
    struct Row {
        bool dedicated, cloudPublic, openedPublic, result;
    } rows[] = {
        {false, false, false, false}, {true, false, false, true}, {false, true, false, true},
        {false, false, true, true},   {true, true, true, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(publicSession(r.dedicated, r.cloudPublic, r.openedPublic), r.result)
            << r.dedicated << r.cloudPublic << r.openedPublic;
}

// The world handed to answerGameplayRequest consists of callbacks, so this runs without a session.
// The counters show which callbacks were reached: `spawned` is reset for each row, while `asked`
// adds up over all rows and only has to end above zero.
TEST(GuestGameplay, SpawnsInsideARunNeedTheMazeFloorAtSixtyOne)
{
    int asked = 0;
    int spawned = 0;
    auto request = [](float y) {
        net::GameplayRequest r;
        r.kind = 0;
        r.stack.id = ITEM_NONE;
        r.entityType = 126; // a dungeon brute, at home in the runs
        r.entityNetId = 1;
        r.pos = glm::vec3(4.5f, y, 4.5f);
        r.dimension = static_cast<uint8_t>(DimId::Dungeon);
        return r;
    };
    auto world = [&](bool floorCell) {
        GameplayWorld w;
        w.dim = static_cast<uint8_t>(DimId::Dungeon);
        w.privateSession = true;
        w.entityCount = [] { return size_t{0}; };
        // Cells up to y 60 are solid and 61 upwards is open. A request at 61.2 therefore stands in
        // open cell 61 on solid cell 60, while one at 62.5 is in cell 62 with nothing solid
        // directly under it.
        w.solidAt = [](const glm::ivec3& c) { return c.y < 61; };
        w.spawnMob = [&](uint8_t, const glm::vec3&, float, int32_t) {
            ++spawned;
            return 9u;
        };
        // `floorCell` is captured by value because it is a parameter of the enclosing lambda and
        // is gone by the time the callback runs. `asked` belongs to the test body, outlives every
        // world made here, and so may be taken by reference.
        w.runMobCell = [&asked, floorCell](int, int) {
            ++asked;
            return floorCell;
        };
        return w;
    };
    // The sender stands less than three blocks from the requested point in every row, about 2.6
    // away at y 61.2 and about 3.0 at y 62.5. The rows thus differ in height and in the floor's
    // answer, not in any real change of distance.
    const GameplaySender sender{true, glm::vec3(4.0f, 61.0f, 2.0f), ITEM_NONE, 0};
    struct Row {
        const char* what;
        float y;
        bool floorCell;
        bool ok;
    } rows[] = {
        {"on a floor cell at 61", 61.2f, true, true},
        {"on a column no mob may use", 61.2f, false, false},
        {"above the floor", 62.5f, true, false},
    };
    for (const Row& r : rows) {
        spawned = 0;
        // The reply and the side effect are checked together: a refusal must not have called
        // spawnMob, and a success must have called it exactly once.
        const net::GameplayResult res = answerGameplayRequest(request(r.y), sender, world(r.floorCell));
        EXPECT_EQ(res.success != 0, r.ok) << r.what;
        EXPECT_EQ(spawned, r.ok ? 1 : 0) << r.what;
    }
    EXPECT_GT(asked, 0) << "the run's own floor decides";
    // This repeats the request that succeeded in the first row and takes away only the floor
    // callback, so the refusal can come from nothing else. A missing callback counts as a no, not
    // as permission.
    GameplayWorld noRun = world(true);
    noRun.runMobCell = nullptr;
    EXPECT_EQ(answerGameplayRequest(request(61.2f), sender, noRun).success, 0)
        << "without the run's floor nothing spawns";
}

// The two cages share type 3 and differ only in familyId, 42 against 43, so matching by type alone
// would fail. The wrong cage sits in the earlier slot 0, which also catches a search that settles
// for the first cage it meets.
TEST(ClientCages, TheReleasedAnimalsCageComesBackEmpty)
{
    CagedAnimalData cat;
    cat.type = 3;
    cat.familyId = 42;
    CagedAnimalData other = cat;
    other.familyId = 43;

    Inventory inv;
    ItemStack held(items::AnimalCage, 1);
    held.caged = other;
    inv.slot(0) = held;
    held.caged = cat;
    inv.slot(4) = held;
    // The match turns the item in slot 4 into the empty cage and drops the animal data with it.
    // That is why the same call further down returns false: the only other cage holds family 43.
    EXPECT_TRUE(emptyCageForReleasedAnimal(inv, cat));
    EXPECT_EQ(inv.slot(4).id, items::EmptyAnimalCage);
    EXPECT_FALSE(inv.slot(4).hasCagedAnimal());
    EXPECT_EQ(inv.slot(0).caged, other) << "another animal's cage is left alone";
    EXPECT_FALSE(emptyCageForReleasedAnimal(inv, cat)) << "nothing left holds that animal";
}

// The output keeps a fixed order, entities from the host list first (kind 0) and players after
// them (kind 1), each in the order of its input. Of three entities and four players just three
// survive: balls 11 and 13 and player 2.
TEST(ClientProxies, BallsAndOtherLivingPlayersOfThisWorldOnly)
{
    std::vector<Entity> host(3);
    host[0].type = EntityType::PhysicsBall;
    host[0].netId = 11;
    host[1].type = EntityType::Zombie;
    host[1].netId = 12;
    host[2].type = EntityType::SoftbodyBall;
    host[2].netId = 13;
    std::vector<net::RemotePlayer> players(4);
    players[0].id = 2;
    players[0].dim = 0;
    players[0].pos = glm::vec3(10.0f, 70.0f, 0.0f);
    players[1].id = 3;
    players[1].dim = 1; // another world
    players[2].id = 4;
    players[2].dim = 0;
    players[2].pos = glm::vec3(NAN, 0.0f, 0.0f); // nothing to place it by
    players[3].id = 5;
    players[3].dim = 0;
    players[3].pos = glm::vec3(4.0f, 70.0f, 0.0f);
    players[3].health = 0.0f; // lying dead: no body to strike
    net::InterpBuffer interp(0.0);
    // Only player 2 gets a sample, and it says x 12 where the player record says x 10, so the
    // expected 12 proves which source was used. The sample's time equals the time asked for below,
    // 1.0, so no blending between samples enters the result.
    interp.push(2, glm::vec3(12.0f, 70.0f, 0.0f), 90.0f, 1.0);

    std::vector<ProxyEntity> out;
    buildProxies(out, host, players, 0, interp, 1.0);
    // The size is asserted, not merely expected, because the lines after it index three elements.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, 0);
    EXPECT_EQ(out[0].id, 11u);
    EXPECT_EQ(out[1].id, 13u);
    EXPECT_EQ(out[2].kind, 1);
    EXPECT_EQ(out[2].id, 2u);
    EXPECT_NEAR(out[2].entity.pos.x, 12.0f, 1e-4f) << "where the interpolation puts it";
    EXPECT_EQ(out[2].entity.size, glm::vec3(0.6f, 1.8f, 0.6f));
}

// A real session for the contexts and the landing.
class CommandSession : public ::testing::Test {
protected:
    // One session is built for the whole suite and shared by its tests. World, settings, player
    // and host or client pointers carry over from one test to the next, which is why the tests put
    // back what they change.
    static void SetUpTestSuite()
    {
        live = std::make_unique<testsupport::LiveSession>("tevak2-commands");
        session = live->session.get();
    }
    static void TearDownTestSuite()
    {
        // `session` points into the object that `live` owns, so it is cleared before the owner is
        // destroyed.
        session = nullptr;
        live.reset();
    }
    void SetUp() override
    {
        // Skipping here keeps the test body from running at all, which is what lets every test
        // dereference `session` without a check of its own.
        if (!session)
            GTEST_SKIP() << "no session (needs a display with OpenGL 4.1)";
    }

    static inline std::unique_ptr<testsupport::LiveSession> live;
    static inline Session* session = nullptr;
};

// Two contexts are filled from the same references, one before and one after a client object
// exists. The references see the later change, so they need not be rebuilt when the session joins
// a game.
TEST_F(CommandSession, ALocalLineOwnsTheWorldOnlyOutsideAJoinedGame)
{
    Session& s = *session;
    CommandRefs commands = commandRefs(playRefs(s));
    s.world.level.nightmareLocked = true;
    // The two halves get different values, 5 and 1, so that swapping the low and high words in the
    // context would show.
    s.world.level.achievements = 5;
    s.world.level.achievementsHigh = 1;
    s.settings.developerMode = true;
    CommandCtx ctx;
    fillLocalCommandContext(commands, ctx);
    EXPECT_EQ(ctx.player, &s.world.player);
    EXPECT_EQ(ctx.inventory, &s.world.inventory);
    EXPECT_EQ(ctx.weather, &s.world.weather);
    EXPECT_EQ(ctx.clock, &s.frame.clock);
    EXPECT_EQ(ctx.rules, &s.world.level.gameRules);
    EXPECT_EQ(ctx.level, &s.world.level);
    EXPECT_EQ(ctx.seed, s.world.seed);
    EXPECT_EQ(ctx.achievements[0], 5u);
    EXPECT_EQ(ctx.achievements[1], 1u);
    EXPECT_TRUE(ctx.difficultyLocked);
    EXPECT_FALSE(ctx.difficultyOfHost);
    EXPECT_TRUE(ctx.developerMode);
    EXPECT_EQ(ctx.fillLimit, 262144u);

    // The client is never connected. Its mere presence is enough for the context to treat the
    // session as joined and withhold the clock, the rules and the level.
    s.frame.client = std::make_unique<net::Client>();
    CommandCtx joined;
    fillLocalCommandContext(commands, joined);
    EXPECT_EQ(joined.clock, nullptr) << "the host owns the time speed";
    EXPECT_EQ(joined.rules, nullptr) << "and the rules";
    EXPECT_TRUE(joined.difficultyOfHost) << "and the difficulty";
    EXPECT_EQ(joined.level, nullptr);
    EXPECT_EQ(joined.weather, &s.world.weather);
    // The client goes first among the things put back, since any later test that found it would be
    // treated as a joined game.
    s.frame.client.reset();
    s.world.level.nightmareLocked = false;
    s.settings.developerMode = false;
}

// The guest context is filled on the hosting side. The second value of GuestCommand is the world
// the guest is in: 0 reaches the overworld here, and 1 is used below for a guest elsewhere.
TEST_F(CommandSession, AGuestsLineReachesOnlyItsOwnWorldThroughSixHooks)
{
    Session& s = *session;
    CommandRefs commands = commandRefs(playRefs(s));
    Dimension* d = currentDimension(s.world);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->id, DimId::Overworld);
    CommandCtx ctx;
    fillGuestCommandContext(commands, ctx, GuestCommand{3, 0, s.world.player.pos});
    EXPECT_EQ(ctx.clock, nullptr);
    EXPECT_EQ(ctx.rules, nullptr);
    EXPECT_EQ(ctx.level, nullptr);
    EXPECT_EQ(ctx.weather, &s.world.weather);
    // A guest may fill an eighth of what a local line may, 32768 cells against the 262144 checked
    // in the local test.
    EXPECT_EQ(ctx.fillLimit, 32768u);
    EXPECT_EQ(ctx.achievements[0], 0u);
    EXPECT_TRUE(ctx.targetCommand && ctx.teleport && ctx.travelToDimension && ctx.summon && ctx.startTornado &&
                ctx.setBlock);
    EXPECT_FALSE(ctx.openJournal || ctx.returnToSpawn || ctx.travelToArk || ctx.probe || ctx.techReadout ||
                 ctx.setPortalAnywhere || ctx.meshEdit)
        << "the host's own read-outs and travels are not a guest's";
    // The neighbour's read-out is the guest's own: the hunters around where the host has it.
    ASSERT_TRUE(ctx.neighborReadout);
    const std::vector<std::string> read = ctx.neighborReadout();
    ASSERT_FALSE(read.empty());
    // With a start position of 0, rfind can match only at index 0, so this is a test for a leading
    // "tells:" and not for the word somewhere in the line.
    EXPECT_EQ(read.front().rfind("tells:", 0), 0u) << read.front();

    // The floor comes before the cast because a plain cast rounds towards zero: x -3.5 lies in
    // cell -4, but the cast alone would give -3.
    const glm::ivec3 cell(static_cast<int>(std::floor(s.world.player.pos.x)) + 2, 120,
                          static_cast<int>(std::floor(s.world.player.pos.z)));
    // The old block is kept and put back after the check, because the world is shared with the
    // tests that follow.
    const BlockId before = d->world.getBlock(cell.x, cell.y, cell.z);
    ctx.setBlock(cell, BlockId::Stone, 0);
    EXPECT_EQ(d->world.getBlock(cell.x, cell.y, cell.z), BlockId::Stone) << "the guest's world is the host's overworld";
    d->world.setBlock(cell.x, cell.y, cell.z, before);

    EXPECT_FALSE(ctx.travelToDimension(15));
    EXPECT_FALSE(ctx.travelToDimension(-1));

    CommandCtx inferno;
    fillGuestCommandContext(commands, inferno, GuestCommand{3, 1, s.world.player.pos});
    EXPECT_FALSE(inferno.startTornado(s.world.player.pos, 1, 0)) << "tornadoes only in the overworld";
    // A dimension may have no tornado object, and then only the refusal above is tested. Rain is
    // switched off first so that finding it on afterwards shows that the start itself turned it
    // on, together with a change timer of 30.
    if (d->tornado) {
        s.world.weather.raining = false;
        EXPECT_TRUE(ctx.startTornado(s.world.player.pos + glm::vec3(80.0f, 0.0f, 0.0f), 1, 0));
        EXPECT_TRUE(s.world.weather.raining);
        EXPECT_FLOAT_EQ(s.world.weather.changeTimer, 30.0f);
    }
}

TEST_F(CommandSession, ATeleportLandsOnTheNearestPlaceToStand)
{
    Session& s = *session;
    World& w = currentDimension(s.world)->world;
    const int x = static_cast<int>(std::floor(s.world.player.pos.x));
    const int z = static_cast<int>(std::floor(s.world.player.pos.z));
    // A lone stone pillar high in the empty sky is the only place to stand near it.
    constexpr int kTop = 230;
    // All 9 by 9 columns from y 220 to 240 must be free before the two blocks go in. Terrain
    // inside that box would offer other places to land and make the expected results below
    // meaningless.
    for (int dz = -4; dz <= 4; ++dz)
        for (int dx = -4; dx <= 4; ++dx)
            for (int y = kTop - 10; y <= kTop + 10; ++y)
                ASSERT_FALSE(w.isSolid(x + dx, y, z + dz)) << "the sky here is not empty";
    w.setBlock(x, kTop, z, BlockId::Stone);
    w.setBlock(x + 3, kTop + 1, z, BlockId::Stone); // a stand a step higher, three columns off
    // The fractions 0.3 and 0.7 are off centre on purpose. A landing that keeps its column keeps
    // them, while a landing moved to another column comes out at the centre, 0.5 and 0.5, so the
    // rows can tell the two apart.
    const float fx = x + 0.3f, fz = z + 0.7f;
    // The order of preference shows in two rows. From column x+2 at 231, the raised block is one
    // column away but lands at 232; the pillar two columns away lands at 231 and wins, so equal
    // height beats nearness. From 232 above the pillar, the raised block's top is at that very
    // height, yet the player drops to 231, so the own column comes before both. From 220.5 the
    // stand at 231 is 10.5 up, which is out of reach, and the position comes back unchanged.
    struct Row {
        const char* what;
        glm::vec3 to;
        glm::vec3 lands;
    } rows[] = {
        {"standing on it is kept as it is", {fx, kTop + 1.0f, fz}, {fx, kTop + 1.0f, fz}},
        {"a little above it lands on it", {fx, kTop + 4.5f, fz}, {fx, kTop + 1.0f, fz}},
        {"inside it comes out on top", {fx, kTop + 0.2f, fz}, {fx, kTop + 1.0f, fz}},
        {"beside it steps onto it", {fx + 2.0f, kTop + 1.0f, fz}, {x + 0.5f, kTop + 1.0f, z + 0.5f}},
        {"nothing within reach: stays", {fx, kTop - 9.5f, fz}, {fx, kTop - 9.5f, fz}},
        {"a free cell over its own floor keeps its column", {fx, kTop + 2.0f, fz}, {fx, kTop + 1.0f, fz}},
    };
    for (const Row& r : rows) {
        const glm::vec3 got = safeLandingNear(w, r.to);
        EXPECT_NEAR(got.x, r.lands.x, 1e-4f) << r.what;
        EXPECT_NEAR(got.y, r.lands.y, 1e-4f) << r.what;
        EXPECT_NEAR(got.z, r.lands.z, 1e-4f) << r.what;
    }
    const glm::vec3 nan(NAN, 70.0f, 0.0f);
    // NaN compares unequal to itself, so an ordinary equality check could not confirm that the
    // position came back as it went in.
    EXPECT_TRUE(std::isnan(safeLandingNear(w, nan).x)) << "no search for a position that is not one";
    w.setBlock(x, kTop, z, BlockId::Air);
    w.setBlock(x + 3, kTop + 1, z, BlockId::Air);

    // Ground under a lake wider than the search, in the sky beside it: no dry place to
    // stand near a teleport into that ground.
    constexpr int kBed = kTop - 40, kLakeHalf = 6;
    // The lake is centred 24 columns from the pillar and spans x+18 to x+30, clear of the box used
    // above.
    const int lx = x + 24;
    // Lays 13 by 13 columns with stone from y 187 to 190 and the given block at 191 and 192. Every
    // cell is overwritten on each call, so the lake can change from water to lava without being
    // cleared in between.
    const auto lay = [&](BlockId liquid) {
        for (int dz = -kLakeHalf; dz <= kLakeHalf; ++dz)
            for (int dx = -kLakeHalf; dx <= kLakeHalf; ++dx)
                for (int y = kBed - 3; y <= kBed + 2; ++y)
                    w.setBlock(lx + dx, y, z + dz, y <= kBed ? BlockId::Stone : liquid);
    };
    for (int dz = -kLakeHalf; dz <= kLakeHalf; ++dz)
        for (int dx = -kLakeHalf; dx <= kLakeHalf; ++dx)
            for (int y = kBed - 5; y <= kBed + 8; ++y)
                ASSERT_FALSE(w.isSolid(lx + dx, y, z + dz)) << "the sky beside it is not empty";
    // At y 188.2 the point is inside the stone, with 190 as the topmost stone cell. Under water
    // the landing is 191, the first water cell of the same column with its fractions kept; under
    // lava the point must come back untouched.
    const glm::vec3 buried(lx + 0.3f, kBed - 1.8f, fz);
    struct LakeRow {
        const char* what;
        BlockId liquid;
        glm::vec3 lands;
    } lakes[] = {
        {"into the ground under water it comes up into the water", BlockId::Water, {lx + 0.3f, kBed + 1.0f, fz}},
        {"into the ground under lava it stays", BlockId::Lava, buried},
    };
    for (const LakeRow& r : lakes) {
        lay(r.liquid);
        const glm::vec3 got = safeLandingNear(w, buried);
        EXPECT_NEAR(got.x, r.lands.x, 1e-4f) << r.what;
        EXPECT_NEAR(got.y, r.lands.y, 1e-4f) << r.what;
        EXPECT_NEAR(got.z, r.lands.z, 1e-4f) << r.what;
    }
    // Laying air clears only the two liquid layers, because the helper still writes stone up to
    // the bed. The loop after it removes that stone.
    lay(BlockId::Air);
    for (int dz = -kLakeHalf; dz <= kLakeHalf; ++dz)
        for (int dx = -kLakeHalf; dx <= kLakeHalf; ++dx)
            for (int y = kBed - 3; y <= kBed; ++y)
                w.setBlock(lx + dx, y, z + dz, BlockId::Air);
}

// The hooks' travels go the way every other travel goes: a Jade-bound world
// returns to its Jade arrival point wherever the player stands, and a joined
// game asks its host instead of switching worlds on its own.
TEST_F(CommandSession, HookTravelsFollowTheJadeBindingAndTheHost)
{
    Session& s = *session;
    CommandRefs commands = commandRefs(playRefs(s));
    ASSERT_EQ(s.world.activeDim, DimId::Overworld);
    const glm::vec3 start = s.world.player.pos;
    s.world.level.jadeBound = true;
    // With no Jade spawn recorded there is nowhere to go, so the Jade route can be recognised by
    // its refusal alone, and neither the dimension nor the position changes.
    s.world.level.jadeSpawnValid = false;
    CommandCtx bound;
    fillLocalCommandContext(commands, bound);
    installCommandHooks(commands, bound, "/spawn");
    // The count is taken first so that the text checked below is known to be a new line and not
    // one left in the chat by an earlier test.
    const size_t linesBefore = s.chat.lines.size();
    bound.returnToSpawn();
    ASSERT_GT(s.chat.lines.size(), linesBefore);
    EXPECT_EQ(s.chat.lines.back().text, "[JADE] No safe Jade spawn has been recorded yet.");
    EXPECT_EQ(s.world.activeDim, DimId::Overworld);
    EXPECT_EQ(s.world.player.pos, start);
    s.world.level.jadeBound = false;

    s.frame.client = std::make_unique<net::Client>(); // never connected: the request cannot go out
    CommandCtx joined;
    fillLocalCommandContext(commands, joined);
    installCommandHooks(commands, joined, "/dim 1");
    EXPECT_FALSE(joined.travelToDimension(1));
    // The events are drained before the dimension is checked, so a switch that was only queued
    // would not go unnoticed.
    drainWorldEvents(s);
    EXPECT_EQ(s.world.activeDim, DimId::Overworld) << "only the host moves a joined player between worlds";
    EXPECT_EQ(s.chat.lines.back().text, "[MULTIPLAYER] Could not send the dimension request.");
    s.frame.client.reset();
}

// The target executor in a single-player game: every selector finds this
// machine's player, "@e" adds the live entities for the kinds that take them,
// and a guest of the Jade dimension is refused.
TEST_F(CommandSession, TargetSelectorsActOnThePlayerAndTheEntities)
{
    Session& s = *session;
    CommandRefs commands = commandRefs(playRefs(s));
    Dimension* d = currentDimension(s.world);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->entities);
    CommandCtx ctx;
    fillLocalCommandContext(commands, ctx);
    installCommandHooks(commands, ctx, "");
    // The check is on the difference, because the shared inventory may already hold diamonds.
    const int before = s.world.inventory.count(items::Diamond);
    Commands::run("/give @p diamond 4", ctx);
    EXPECT_EQ(s.world.inventory.count(items::Diamond), before + 4);
    EXPECT_EQ(ctx.out.back(), "Affected 1 target");

    const std::string name = s.settings.playerName;
    std::string shouted = name;
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII. The shouted form shows that player
    // names match regardless of case.
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Issuer 0 is this machine. Even "@e" affects just one target here, since Xp is not a kind
    // that takes entities.
    for (const std::string& sel : {std::string("@s"), std::string("@a"), std::string("@e"), shouted}) {
        TargetCommandRequest r;
        r.kind = TargetCommandKind::Xp;
        r.targets = sel;
        r.value = 1;
        EXPECT_EQ(executeTargetCommand(commands, r, 0, *d, d->id, s.world.player.pos).affected, 1) << sel;
    }
    TargetCommandRequest nobody;
    nobody.kind = TargetCommandKind::Heal;
    nobody.targets = "nobody_here";
    EXPECT_EQ(executeTargetCommand(commands, nobody, 0, *d, d->id, s.world.player.pos).message, "No matching targets: nobody_here");

    const glm::vec3 to = s.world.player.pos + glm::vec3(3.0f, 0.0f, 0.0f);
    Commands::run("/tp @s " + std::to_string(to.x) + " " + std::to_string(to.y) + " " + std::to_string(to.z), ctx);
    EXPECT_NEAR(s.world.player.pos.x, to.x, 4.01f) << "moved to the point, or the nearest place to stand by it";

    Entity& cow = d->entities->spawn(EntityType::Cow, s.world.player.pos + glm::vec3(2.0f, 0.0f, 0.0f));
    // The id is copied out because the kill may remove the entity, and the reference from spawn
    // must not be relied on after that. The later lookup by id accepts both outcomes, an entity
    // that is gone and one still listed but not alive.
    const uint32_t cowId = cow.netId;
    s.world.player.mode = GameMode::Creative;
    // The kill below also hits the player, so the health is saved here and written back
    // afterwards, with maxHealth standing in if the saved value was not above zero.
    const float health = s.world.player.health;
    TargetCommandRequest heal;
    heal.kind = TargetCommandKind::Heal;
    heal.targets = "@e";
    EXPECT_EQ(executeTargetCommand(commands, heal, 0, *d, d->id, s.world.player.pos).affected, 1) << "entities only for tp and kill";
    TargetCommandRequest kill;
    kill.kind = TargetCommandKind::Kill;
    kill.targets = "@e";
    const TargetCommandResult killed = executeTargetCommand(commands, kill, 0, *d, d->id, s.world.player.pos);
    // Only a lower bound can be checked, as the live world may hold other creatures besides the
    // cow.
    EXPECT_GE(killed.affected, 2) << "the player and the cow at least";
    const Entity* gone = d->entities->entityByNetId(cowId);
    EXPECT_TRUE(gone == nullptr || !gone->alive);
    s.world.player.health = health > 0.0f ? health : s.world.player.maxHealth;
    s.world.player.mode = GameMode::Survival;

    TargetCommandRequest guest;
    guest.kind = TargetCommandKind::Kill;
    guest.targets = "@a";
    // The dimension object is still the overworld one and only the id passed beside it says Jade,
    // so the refusal follows the id. The next request comes from the same issuer with the real id
    // and gets past that rule.
    EXPECT_EQ(executeTargetCommand(commands, guest, 3, *d, DimId::Jade, s.world.player.pos).message,
              "This dimension keeps its existing command restrictions.");
    guest.targets = "@a";
    guest.kind = TargetCommandKind::Heal;
    EXPECT_EQ(executeTargetCommand(commands, guest, 3, *d, d->id, s.world.player.pos).affected, 0)
        << "a guest never reaches this machine's player";
}

// The host names a guest by the name the roster and the join line show; a
// guest's own line still reaches only itself.
TEST_F(CommandSession, AHostFindsAGuestByTheNameItJoinedWith)
{
    Session& s = *session;
    CommandRefs commands = commandRefs(playRefs(s));
    Dimension* d = currentDimension(s.world);
    ASSERT_NE(d, nullptr);
    s.world.host = std::make_unique<net::Host>();
    // Port 0 lets the system choose a free port, and the guests read it back through localPort(),
    // so the test does not depend on a particular port being free.
    ASSERT_TRUE(s.world.host->startDirect("127.0.0.1", 0, s.world.seed));
    // Two guests, so each name has to be its own guest's.
    net::Client guest, other;
    double clock = 1.0;
    ASSERT_TRUE(guest.connect("127.0.0.1", s.world.host->transport().localPort(), "quiet-fox"));
    ASSERT_TRUE(other.connect("127.0.0.1", s.world.host->transport().localPort(), "loud-owl"));
    NetplayRefs netplay = netplayRefs(s);
    const auto joined = [&] { return s.world.host->clientStates().size() == 2; };
    // connect() only begins the join; it completes as both sides are updated in turn. The
    // simulated clock moves 0.05 a round, at most 15 seconds in 300 rounds, while the one
    // millisecond sleep gives the loopback traffic real time to arrive.
    for (int i = 0; i < 300 && !joined(); ++i) {
        clock += 0.05;
        s.world.host->update(clock, buildLocalPlayerState(netplay));
        net::PlayerState state;
        state.pos = s.world.player.pos;
        guest.update(clock, state);
        other.update(clock, state);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(joined()) << "both guests joined and their states arrived";
    // Zero doubles as "not found", which works because 0 is the issuer number of the host itself
    // and the assertion below rejects it for a guest.
    uint8_t id = 0;
    for (const net::PlayerProfile& p : s.world.host->profiles())
        if (p.name == "quiet-fox")
            id = p.id;
    ASSERT_NE(id, 0);

    struct Case {
        std::string targets;
        uint8_t issuer;
        int affected;
    };
    // The whole name must match, in any case: the prefix "quiet" finds nobody, and neither does
    // "Player" with the guest's number. In the last two rows the guest is the issuer; its own name
    // finds one target, while the host player's name finds none.
    const Case cases[] = {
        {"quiet-fox", 0, 1},
        {"QUIET-FOX", 0, 1},
        {"loud-owl", 0, 1},
        {"quiet", 0, 0},
        {"Player " + std::to_string(id), 0, 0},
        {"quiet-fox", id, 1},
        {s.settings.playerName, id, 0},
    };
    for (const Case& c : cases) {
        TargetCommandRequest r;
        r.kind = TargetCommandKind::Xp;
        r.targets = c.targets;
        r.value = 1;
        EXPECT_EQ(executeTargetCommand(commands, r, c.issuer, *d, d->id, s.world.player.pos).affected, c.affected)
            << c.targets << " from " << static_cast<int>(c.issuer);
    }
    guest.disconnect();
    other.disconnect();
    s.world.host->stop();
    // The host is stopped and removed even though the test is over, since the next tests read the
    // same session and expect to set up their own.
    s.world.host.reset();
}

// A guest in its own pocket world may bring a creature of that pocket to
// itself: the creature stands in the guest's world, whatever world the host is in.
TEST_F(CommandSession, AGuestBringsACreatureOfItsOwnPocket)
{
    Session& s = *session;
    CommandRefs commands = commandRefs(playRefs(s));
    s.world.host = std::make_unique<net::Host>();
    ASSERT_TRUE(s.world.host->startDirect("127.0.0.1", 0, s.world.seed));
    net::Client guest;
    double clock = 1.0;
    ASSERT_TRUE(guest.connect("127.0.0.1", s.world.host->transport().localPort(), "pocket-wren"));
    NetplayRefs netplay = netplayRefs(s);
    for (int i = 0; i < 300 && s.world.host->clientStates().empty(); ++i) {
        clock += 0.05;
        s.world.host->update(clock, buildLocalPlayerState(netplay));
        net::PlayerState state;
        state.pos = s.world.player.pos;
        guest.update(clock, state);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(s.world.host->clientStates().empty()) << "the guest joined";
    const uint8_t id = s.world.host->clientStates().front().id;
    const glm::vec3 inside(4.5f, 90.0f, 4.5f);
    ASSERT_TRUE(s.world.host->transitionClient(id, static_cast<uint8_t>(DimId::JorvPocket), inside));
    s.world.host->setClientDungeonGroup(id, 0x5EED);

    // This pocket belongs to the test and is not among the session's worlds. The command can find
    // the cow only through the dimension passed to it, not through the world the host player is
    // in.
    Dimension pocket(DimId::JorvPocket, 0x5EED, "", false, GenMode::JorvPocket, SuperflatConfig{});
    ASSERT_TRUE(pocket.entities);
    const uint32_t cow = pocket.entities->spawn(EntityType::Cow, inside + glm::vec3(3.0f, 0.0f, 0.0f)).netId;
    // Two targets are expected because "@e" also selects the guest, who counts although it already
    // stands at the destination. "@s" resolves to the issuer, so the cow has to cross the three
    // blocks to `inside`, to within a hundredth of a block.
    TargetCommandRequest r;
    r.kind = TargetCommandKind::TeleportTarget;
    r.targets = "@e";
    r.destinationTarget = "@s";
    const TargetCommandResult went = executeTargetCommand(commands, r, id, pocket, DimId::JorvPocket, inside);
    EXPECT_EQ(went.affected, 2) << "the guest and its cow: " << went.message;
    const Entity* moved = pocket.entities->entityByNetId(cow);
    ASSERT_NE(moved, nullptr);
    EXPECT_LT(glm::distance(moved->pos, inside), 0.01f) << "the cow came to the guest";

    guest.disconnect();
    s.world.host->stop();
    s.world.host.reset();
}

// A joined player's own game mode is the host's to give: "/gamemode creative"
// goes to the host as a request for the sender alone and changes nothing here
// until the host answers; other lines keep their way.
TEST_F(CommandSession, AJoinedPlayersOwnModeChangeIsAskedOfTheHost)
{
    Session& s = *session;
    // The host is a separate local object, not the session's own, so that the session itself can
    // play the part of the joined guest.
    net::Host host;
    ASSERT_TRUE(host.startDirect("127.0.0.1", 0, s.world.seed));
    s.frame.client = std::make_unique<net::Client>();
    ASSERT_TRUE(s.frame.client->connect("127.0.0.1", host.transport().localPort(), "asker"));
    double clock = 1.0;
    const auto step = [&] {
        clock += 0.05;
        host.update(clock, net::PlayerState{});
        s.frame.client->update(clock, net::PlayerState{});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    for (int i = 0; i < 300 && host.clientStates().empty(); ++i)
        step();
    ASSERT_FALSE(host.clientStates().empty()) << "the client joined";

    const GameMode before = s.world.player.mode;
    struct Case {
        const char* typed;
        const char* sent; // empty: nothing reaches the host
    };
    // A mode change without a target gets " @s" appended, with the typed spelling kept, as "/GM"
    // shows. A line that already names a target, or that is another command, goes out unchanged.
    const Case cases[] = {
        {"/gamemode creative", "/gamemode creative @s"},
        {"/GM spectator", "/GM spectator @s"},
        {"/gamemode creative @a", "/gamemode creative @a"},
        {"/tp 0 80 0", "/tp 0 80 0"},
    };
    PlayRefs play = playRefs(s);
    for (const Case& c : cases) {
        // The reply loop may finish after a single step of 0.05, which is far too little for the
        // host to accept the next line. Moving the clock 0.6 ahead keeps each case from being
        // turned away because of the one before it.
        clock += 0.6; // the host takes one command line per half second
        submitChatLine(play, c.typed);
        std::vector<net::InCommand> got;
        for (int i = 0; i < 200 && got.empty(); ++i) {
            step();
            // The host only collects the line here and nothing executes it, so no answer ever
            // comes back. Any change of mode in the session would therefore have been made
            // locally.
            got = host.drainCommands();
        }
        ASSERT_EQ(got.size(), 1u) << c.typed;
        EXPECT_EQ(got.front().text, c.sent) << c.typed;
        EXPECT_EQ(s.world.player.mode, before) << c.typed << ": no change before the host answers";
    }
    s.frame.client->disconnect();
    s.frame.client.reset();
    host.stop();
}

// The other players of a session draw as player figures: a guest standing
// three blocks in front of the hosting game's camera fills the middle of the
// frame, where the same view without it shows the world behind.
TEST_F(CommandSession, AGuestInFrontOfTheHostsCameraIsDrawn)
{
    Session& s = *session;
    s.frame.gameState = GameState::Playing;
    s.frame.noticeFlag = false;
    s.frame.hudPanels.trailCardShown = true;
    s.frame.hudPanels.trailCardStart = -1.0;
    net::Client guest;
    double guestClock = 1.0;
    // Dropping the vertical part and normalising again puts the guest exactly three blocks away on
    // the level, whatever the pitch. It needs a view that is not straight up or down, since
    // nothing would be left to normalise.
    const auto inFront = [&s] {
        glm::vec3 ahead = s.world.player.camera.front();
        ahead.y = 0.0f;
        return s.world.player.pos + glm::normalize(ahead) * 3.0f;
    };
    const auto stepGuest = [&] {
        net::PlayerState state;
        state.pos = inFront();
        // Half a turn from the camera's yaw makes the guest face the camera.
        state.yaw = s.world.player.camera.yaw + 180.0f;
        state.bodyShape = glm::vec3(1.0f);
        guestClock += 0.05;
        guest.update(guestClock, state);
    };
    // Two passes of the loop with the camera level; the middle of the last frame.
    const auto middle = [&](bool withGuest) {
        std::vector<uint8_t> patch;
        int passes = 0;
        LoopDriver driver;
        driver.afterEvents = [&](Session& x) {
            x.world.player.camera.pitch = 0.0f;
            x.world.player.syncCamera();
            // The guest is updated from inside the loop, since the loop holds the thread until the
            // window closes and nothing else could keep the guest sending.
            if (withGuest)
                stepGuest();
        };
        driver.beforePresent = [&](Session& x) {
            // The first pass is left to run through, and only the second is read back, before it
            // is presented. Asking the window to close then ends the loop.
            if (++passes < 2)
                return;
            const int w = x.window->fbWidth, h = x.window->fbHeight;
            std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
            x.device->readbackBackbuffer(w, h, rgb.data());
            for (int y = h / 2 - 12; y < h / 2 + 12; ++y)
                for (int c = (w / 2 - 12) * 3; c < (w / 2 + 12) * 3; ++c)
                    patch.push_back(rgb[(static_cast<size_t>(y) * static_cast<size_t>(w)) * 3 + static_cast<size_t>(c)]);
            x.window->setShouldClose(true);
        };
        runFrameLoop(s, driver);
        // The close request is taken back, or the next run of the loop, here or in a later test,
        // would start with a window already asked to close.
        s.window->setShouldClose(false);
        return patch;
    };
    const std::vector<uint8_t> alone = middle(false);

    s.world.host = std::make_unique<net::Host>();
    ASSERT_TRUE(s.world.host->startDirect("127.0.0.1", 0, s.world.seed));
    ASSERT_TRUE(guest.connect("127.0.0.1", s.world.host->transport().localPort(), "guest"));
    // Being joined is not enough for the picture: the host must also have the guest's position,
    // within a tenth of a block of the spot in front of the camera.
    const auto standsInFront = [&] {
        const std::vector<net::RemotePlayer>& players = s.world.host->remotePlayers;
        return players.size() == 1 && glm::distance(players[0].pos, inFront()) < 0.1f;
    };
    NetplayRefs netplay = netplayRefs(s);
    for (int i = 0; i < 300 && !standsInFront(); ++i) {
        s.world.host->update(guestClock, buildLocalPlayerState(netplay));
        stepGuest();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(standsInFront()) << "the guest joined and its state arrived";
    const std::vector<uint8_t> accompanied = middle(true);
    guest.disconnect();
    s.world.host->stop();
    s.world.host.reset();

    // The pictures are compared byte by byte, so their sizes must agree, and the empty case is
    // ruled out because the length is the divisor of the average.
    ASSERT_EQ(alone.size(), accompanied.size());
    ASSERT_FALSE(alone.empty());
    long difference = 0;
    for (size_t i = 0; i < alone.size(); ++i)
        difference += std::abs(static_cast<int>(alone[i]) - static_cast<int>(accompanied[i]));
    // About 21 with the figure there (its face against a pale sky), 0 without.
    EXPECT_GT(static_cast<double>(difference) / static_cast<double>(alone.size()), 8.0) << "the guest is in the picture";
}


// What a joined player holds is the host's to hand out: a "/give" or "/clear"
// of its own goes to the host aimed at the sender, and the guest's bag stays
// as it was until the host's answer; a give aimed elsewhere keeps its line.
TEST_F(CommandSession, AJoinedPlayersOwnGiveAndClearAreAskedOfTheHost)
{
    Session& s = *session;
    net::Host host;
    ASSERT_TRUE(host.startDirect("127.0.0.1", 0, s.world.seed));
    s.frame.client = std::make_unique<net::Client>();
    ASSERT_TRUE(s.frame.client->connect("127.0.0.1", host.transport().localPort(), "holder"));
    double clock = 1.0;
    const auto step = [&] {
        clock += 0.05;
        host.update(clock, net::PlayerState{});
        s.frame.client->update(clock, net::PlayerState{});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    for (int i = 0; i < 300 && host.clientStates().empty(); ++i)
        step();
    ASSERT_FALSE(host.clientStates().empty()) << "the client joined";

    // The sticks give "/clear" something to take. With an empty bag the count would stay the same
    // even if the command had run here.
    s.world.inventory.add(items::Stick, 3);
    const int sticks = s.world.inventory.count(items::Stick);
    const int diamonds = s.world.inventory.count(items::Diamond);
    struct Case {
        const char* typed;
        const char* sent;
    };
    // For a give the "@s" goes between the command word and the item, as in "/give @s diamond 5",
    // while "/clear" has it at the end. The short form "/i" is treated like "/give", and a line
    // that already has "@a" is left alone.
    const Case cases[] = {
        {"/give diamond 5", "/give @s diamond 5"},
        {"/GIVE diamond", "/GIVE @s diamond"},
        {"/i diamond 2", "/i @s diamond 2"},
        {"/clear", "/clear @s"},
        {"/give @a diamond 3", "/give @a diamond 3"},
    };
    PlayRefs play = playRefs(s);
    for (const Case& c : cases) {
        clock += 0.6; // the host takes one command line per half second
        submitChatLine(play, c.typed);
        std::vector<net::InCommand> got;
        for (int i = 0; i < 200 && got.empty(); ++i) {
            step();
            got = host.drainCommands();
        }
        ASSERT_EQ(got.size(), 1u) << c.typed;
        EXPECT_EQ(got.front().text, c.sent) << c.typed;
        EXPECT_EQ(s.world.inventory.count(items::Diamond), diamonds) << c.typed << ": nothing given here";
        EXPECT_EQ(s.world.inventory.count(items::Stick), sticks) << c.typed << ": nothing cleared here";
    }
    // Only the three sticks added above are taken out again, leaving whatever the bag held before.
    s.world.inventory.remove(items::Stick, 3);
    s.frame.client->disconnect();
    s.frame.client.reset();
    host.stop();
}

// The mode wheel's choice is the player's own mode: alone it switches at once
// (flight kept only in Creative and Spectator); joined it is asked of the host
// for the sender alone and nothing changes here before the host answers.
TEST_F(CommandSession, TheModeWheelsChoiceIsTheHostsWhenJoined)
{
    Session& s = *session;
    PlayRefs play = playRefs(s);
    Player& p = s.world.player;
    const GameMode before = p.mode;
    // Starting from Creative in flight makes the one choice show both effects, the new mode and
    // the end of flying.
    p.mode = GameMode::Creative;
    p.flying = true;
    chooseGameMode(play, GameMode::Survival);
    EXPECT_EQ(p.mode, GameMode::Survival) << "alone: at once";
    EXPECT_FALSE(p.flying) << "no flight outside Creative and Spectator";

    net::Host host;
    ASSERT_TRUE(host.startDirect("127.0.0.1", 0, s.world.seed));
    s.frame.client = std::make_unique<net::Client>();
    ASSERT_TRUE(s.frame.client->connect("127.0.0.1", host.transport().localPort(), "wheeler"));
    double clock = 1.0;
    const auto step = [&] {
        clock += 0.05;
        host.update(clock, net::PlayerState{});
        s.frame.client->update(clock, net::PlayerState{});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    for (int i = 0; i < 300 && host.clientStates().empty(); ++i)
        step();
    ASSERT_FALSE(host.clientStates().empty()) << "the client joined";
    struct Case {
        GameMode chosen;
        const char* sent;
    };
    // The wheel sends the mode as a number where the chat line sends what was typed: Creative goes
    // out as 1 and Terra as 9, each aimed at the sender.
    const Case cases[] = {{GameMode::Creative, "/gamemode 1 @s"}, {GameMode::Terra, "/gamemode 9 @s"}};
    for (const Case& c : cases) {
        clock += 0.6; // the host takes one command line per half second
        chooseGameMode(play, c.chosen);
        std::vector<net::InCommand> got;
        for (int i = 0; i < 200 && got.empty(); ++i) {
            step();
            got = host.drainCommands();
        }
        ASSERT_EQ(got.size(), 1u) << c.sent;
        EXPECT_EQ(got.front().text, c.sent);
        // The mode is still the Survival chosen before joining, after both requests, because this
        // host passes no answer back.
        EXPECT_EQ(p.mode, GameMode::Survival) << c.sent << ": no change before the host answers";
    }
    s.frame.client->disconnect();
    s.frame.client.reset();
    host.stop();
    p.mode = before;
}

} // namespace
} // namespace tevak2
