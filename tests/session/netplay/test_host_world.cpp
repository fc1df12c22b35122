// The host's handling of a connected player's break and the shared edit path.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "server/LocalPlayerState.h"
#include "session/netplay/ClientChunks.h"
#include "server/HostWorld.h"
#include "server/GuestEdits.h"
#include "server/HostBreakEffects.h"
#include "net/InterpBuffer.h"
#include "net/Host.h"
#include "net/HostLoopback.h"
#include "player/PlayerSkin.h"
#include "world/dynamics/Fluid.h"
#include "world/machines/VoroRadeveve.h"
#include "server/WorldEvents.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "level/LevelData.h"
#include "block/ItemIds.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

using namespace tevak2;

namespace {

// Fixture for the edit tests: a dimension with loaded chunks, plus the context that
// applyClientEditEffects works through. Each test builds its own, so spawn anchors, graves and
// drops do not carry over between tests.
struct Host {
    Dimension dim{DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{}};
    LevelData level;
    WorldEvents events;
    std::mt19937 rng{5};
    std::vector<glm::ivec3> recorded;
    // Built from the members above it, with the address of events among them, so it has to be
    // declared after them. The constructor's callback also captures this, so a Host must stay
    // where it was built and not be copied.
    HostBreakContext ctx{dim, DimId::Overworld, level, &events, rng, 3, {}};

    Host()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        // Nine chunks around the origin cover blocks -16 to 31 on x and z. Every cell the tests
        // write, from x = -3 to z = 20, therefore lies in a chunk that is present.
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                c->setState(Chunk::State::Stitched);
                dim.world.insertChunk(c);
            }
        // Keeps the cells that an edit's side effects remove, such as the second half of a bed.
        // The block id and state are dropped because the tests compare positions only.
        ctx.recordRemoval = [this](const glm::ivec3& c, BlockId, uint8_t) { recorded.push_back(c); };
    }
    void set(const glm::ivec3& c, BlockId b, uint8_t s) { dim.world.setBlockWithState(c.x, c.y, c.z, b, s); }
    BlockId at(const glm::ivec3& c) const { return dim.world.getBlock(c.x, c.y, c.z); }
    // Counts spawned entities still waiting to be flushed. No test flushes this dimension, so the
    // number adds up over all edits of one test, and a stack counts as one whatever its size.
    size_t drops() const { return dim.entities->pending().size(); }
};

// By default a survival break (mode 0) with no tool; the creative cases pass mode 1.
ClientBreak byPlayer(glm::ivec3 cell, uint8_t mode = 0, ItemId tool = ITEM_NONE)
{
    return ClientBreak{cell, tool, mode, 3};
}

} // namespace

// The broken half is never placed in the world: its block and state are handed to
// applyClientEditEffects as arguments, as they were before the break. Only the other half has to
// exist, since that is the one to be found and removed.
TEST(HostWorld, BedHalvesAndTheirAnchor)
{
    // The head of a bed facing 2 at (10, 64, 10): its foot is (10, 64, 11).
    Host h;
    // State 2 * 2 = 4 is the foot of a bed facing 2. The head adds bit 8, giving 12, and from that
    // state the edit works out which neighbour is the other half.
    h.set({10, 64, 11}, BlockId::Bed, 2 * 2);
    // A bed's anchor is kept in the same campfireSpawn fields a campfire uses. Here it names the
    // foot at z = 11 while the head at z = 10 is broken, so clearing it must not depend on which
    // half was hit.
    h.level.campfireSpawnValid = true;
    h.level.campfireSpawnDim = 0;
    h.level.campfireSpawnX = 10;
    h.level.campfireSpawnY = 64;
    h.level.campfireSpawnZ = 11;
    applyClientEditEffects(h.ctx, byPlayer({10, 64, 10}), BlockId::Bed, 2 * 2 | 8);
    EXPECT_EQ(h.at({10, 64, 11}), BlockId::Air);
    // Just the other half is recorded; the cell the player broke is not reported through this
    // callback.
    ASSERT_EQ(h.recorded.size(), 1u);
    EXPECT_EQ(h.recorded[0], glm::ivec3(10, 64, 11));
    EXPECT_FALSE(h.level.campfireSpawnValid);
    ASSERT_FALSE(h.events.pending.empty());
    EXPECT_EQ(h.events.pending.back().text, "[SPAWN] Bed spawn cleared.");

    // Breaking the foot instead removes the head.
    Host f;
    // The mirror case on a fresh host: the head is the half left standing and the foot's state 4
    // is passed in, so the neighbour is now looked for in the opposite direction.
    f.set({10, 64, 10}, BlockId::Bed, 2 * 2 | 8);
    applyClientEditEffects(f.ctx, byPlayer({10, 64, 11}), BlockId::Bed, 2 * 2);
    EXPECT_EQ(f.at({10, 64, 10}), BlockId::Air);
}

// The creative edits come first and must leave the grave in place, because the survival half of
// the test then empties that same grave. Drop counts are running totals.
TEST(HostWorld, CreativeSpillsButEarnsNothing)
{
    Host h;
    ContainerStore::Slots slots;
    slots[0] = ItemStack(items::Coal, 2);
    // The store is keyed by the packed cell, so the contents are found from the broken position
    // alone; no chest block has to stand there.
    h.dim.containers.entries[positionKey({1, 64, 1})] = slots;
    applyClientEditEffects(h.ctx, byPlayer({1, 64, 1}, 1), BlockId::Chest, 0);
    EXPECT_EQ(h.drops(), 1u) << "the chest still spills";
    h.dim.graves.set({2, 64, 2}, {ItemStack(items::Stick, 3)});
    applyClientEditEffects(h.ctx, byPlayer({2, 64, 2}, 1), BlockId::Gravestone, 0);
    applyClientEditEffects(h.ctx, byPlayer({3, 64, 3}, 1), BlockId::Planks, 0);
    EXPECT_EQ(h.drops(), 1u) << "no ordinary drops and no grave contents in creative";
    EXPECT_TRUE(h.dim.graves.exists({2, 64, 2}));

    // In survival: the planks drop, the grave empties.
    applyClientEditEffects(h.ctx, byPlayer({3, 64, 3}), BlockId::Planks, 0);
    applyClientEditEffects(h.ctx, byPlayer({2, 64, 2}), BlockId::Gravestone, 0);
    // One coal stack from the chest, one planks drop and one stack of three sticks from the grave:
    // 1 + 1 + 1 = 3.
    EXPECT_EQ(h.drops(), 3u);
    EXPECT_FALSE(h.dim.graves.exists({2, 64, 2}));
}

// An anchor is cleared only if its dimension matches as well as its cell. The context is the
// Overworld, 0, so the anchor in dimension 1 survives a break at the very same coordinates. The
// second break uses the lit campfire, so both block ids are shown to be handled.
TEST(HostWorld, CampfireAnchorOfAnotherDimensionStays)
{
    Host h;
    h.level.campfireSpawnValid = true;
    h.level.campfireSpawnDim = 1;
    h.level.campfireSpawnX = 4;
    h.level.campfireSpawnY = 64;
    h.level.campfireSpawnZ = 4;
    applyClientEditEffects(h.ctx, byPlayer({4, 64, 4}), BlockId::Campfire, 0);
    EXPECT_TRUE(h.level.campfireSpawnValid);
    h.level.campfireSpawnDim = 0;
    applyClientEditEffects(h.ctx, byPlayer({4, 64, 4}), BlockId::CampfireLit, 0);
    EXPECT_FALSE(h.level.campfireSpawnValid);
    ASSERT_FALSE(h.events.pending.empty());
    EXPECT_EQ(h.events.pending.back().text, "[SPAWN] Campfire spawn cleared.");
}

// The three edits of cell (5, 70, 5) build on each other: the water has to be there already for
// the last one to be a change from fluid to air.
TEST(HostWorld, ApplyEditWritesOnceAndQueuesChiselRefetch)
{
    Host h;
    std::unordered_set<ChunkPos> refetch;
    EditTarget t{h.dim, true, &refetch};
    applyEdit(t, 5, 70, 5, BlockId::Planks, 0, 1.0);
    EXPECT_EQ(h.at({5, 70, 5}), BlockId::Planks);
    applyEdit(t, 5, 70, 5, BlockId::Water, 0, 1.0); // solid to fluid: the ordinary path
    EXPECT_EQ(h.at({5, 70, 5}), BlockId::Water);
    applyEdit(t, 5, 70, 5, BlockId::Air, 0, 1.0); // fluid to air: the fluid path
    EXPECT_EQ(h.at({5, 70, 5}), BlockId::Air);
    // The chunk is found by rounding down: with 16 blocks to a chunk, x = -3 falls in chunk -1 and
    // z = 20 in chunk 1. Rounding toward zero would give chunk 0 for x and queue the wrong one.
    applyEdit(t, -3, 70, 20, BlockId::ChiseledBlock, 0, 1.0);
    EXPECT_EQ(refetch.count(ChunkPos{-1, 1}), 1u);
}

// A loot message carries its count in 16 bits, so larger amounts are split: 150000 - 2 * 65535 =
// 18930 is left for the third piece. An amount of exactly 65535 gives one piece with no empty one
// after it, and zero or less gives none.
TEST(HostWorld, LootGoesOutInPieces)
{
    EXPECT_EQ(lootPieces(150000), (std::vector<uint16_t>{65535, 65535, 18930}));
    EXPECT_TRUE(lootPieces(0).empty());
    EXPECT_TRUE(lootPieces(-4).empty());
    EXPECT_EQ(lootPieces(65535).size(), 1u);
}

// A kill credited to a guest reaches it as one loot message per item and a
// closing kill message with the kind's experience, the bytes guests read.
TEST(HostWorld, ACreditedKillReachesTheGuestAsItsItemsAndTheKill)
{
    net::ReplBench b;
    net::ReplGuest& g = b.join("hunter");
    ItemRegistry::init();
    // Two dimensions with the same seed go through the same spawn and kill, so they roll the same
    // loot. The twin is drained to learn what to expect, while the loot of the first stays
    // untouched for sendCredits.
    Dimension field(DimId::Overworld, 11, "", false, GenMode::Superflat, SuperflatConfig{});
    Dimension twin(DimId::Overworld, 11, "", false, GenMode::Superflat, SuperflatConfig{});
    for (Dimension* d : {&field, &twin}) {
        d->entities->spawn(EntityType::Cow, {0.5f, 65.0f, 0.5f});
        d->entities->killMob(0, 1);
    }
    std::vector<std::vector<uint8_t>> expected;
    for (const EntityManager::CreditedLoot& l : twin.entities->drainCreditedLoot()) {
        // The entry that closes a kill is marked by its item value and goes out with item 0xFFFF.
        // It carries the experience and one more byte for the kind of mob, so its body is 9 bytes
        // where an item's is 8.
        const bool kill = l.item == EntityManager::CreditedLoot::kExperienceOnly;
        if (!kill && l.count <= 0)
            continue; // a roll of none sends nothing
        ByteWriter w;
        w.u16(kill ? 0xFFFF : static_cast<uint16_t>(l.item));
        w.u16(static_cast<uint16_t>(l.count));
        w.i32(kill ? l.experience : 0);
        if (kill)
            w.u8(static_cast<uint8_t>(EntityType::Cow));
        expected.push_back(w.data);
    }
    ASSERT_GE(expected.size(), 2u) << "the cow's table always gives beef";
    // The bench is stepped once after sending, so the comparison below relies on every message
    // fitting into one window.
    ASSERT_LE(expected.size(), 8u) << "one window of reliable messages";

    // Drops what the guest received while joining, so that the envelopes counted below come from
    // this kill alone.
    g.packets.clear();
    sendCredits(b.host, *field.entities);
    b.step(1);
    std::vector<std::vector<uint8_t>> bodies;
    for (const auto& e : g.ofType(net::packet::ReliableEnvelope)) {
        // Byte 7 of an envelope is the type of the packet inside and the body starts at byte 8, so
        // anything of 8 bytes or fewer would leave nothing to compare.
        ASSERT_GT(e.size(), 8u);
        EXPECT_EQ(e[7], net::packet::Loot);
        bodies.emplace_back(e.begin() + 8, e.end());
    }
    ASSERT_EQ(bodies.size(), expected.size());
    EXPECT_EQ(bodies, expected);
    // Reads the last body field by field, so the closing message is checked against the mob's own
    // definition and not only against the twin's roll.
    ByteReader last(bodies.back().data(), bodies.back().size());
    EXPECT_EQ(last.u16(), 0xFFFF);
    EXPECT_EQ(last.u16(), 0);
    EXPECT_EQ(last.i32(), static_cast<int32_t>(mobDef(EntityType::Cow).xpDrop));
}

TEST(HostWorld, EditsAndLootGoToTheRightClients)
{
    // One call into the sink: kind 'd' went to a whole dimension, 'c' to one client and 'g' to a
    // group. The field who holds the client or group number and is 0 for a dimension. The
    // defaulted comparison lets the whole list be checked at once, order included.
    struct Sent {
        char kind;
        uint32_t who;
        int dim;
        glm::ivec3 cell;
        BlockId block;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;
    std::vector<uint16_t> loot;
    HostSink sink;
    sink.recordEdit = [&](DimId d, const glm::ivec3& c, BlockId b, uint8_t) {
        sent.push_back({'d', 0, static_cast<int>(d), c, b});
    };
    sink.recordEditForClient = [&](uint8_t p, DimId d, const glm::ivec3& c, BlockId b, uint8_t) {
        sent.push_back({'c', p, static_cast<int>(d), c, b});
    };
    sink.recordEditForGroup = [&](uint32_t g, const glm::ivec3& c, BlockId b, uint8_t, DimId d) {
        sent.push_back({'g', g, static_cast<int>(d), c, b});
    };
    sink.sendLoot = [&](uint8_t, ItemId, uint16_t n) { loot.push_back(n); };

    const glm::ivec3 c(1, 2, 3);
    // The dimension alone picks the route, as player 4 and group 0xAB are the same in all three
    // calls: a Dungeon edit goes to the client, a JorvPocket edit to the group, and an Inferno
    // edit to everyone in that dimension.
    replicateEdit(sink, 4, 0xAB, DimId::Dungeon, c, BlockId::Planks, 0);
    replicateEdit(sink, 4, 0xAB, DimId::JorvPocket, c, BlockId::Planks, 0);
    replicateEdit(sink, 4, 0xAB, DimId::Inferno, c, BlockId::Planks, 0);
    revertClientEdit(sink, 4, DimId::JorvPocket, c, BlockId::Stone, 0);
    revertClientEdit(sink, 4, DimId::Overworld, c, BlockId::Stone, 0);
    const std::vector<Sent> expected = {
        {'c', 4, 10, c, BlockId::Planks}, {'g', 0xAB, 13, c, BlockId::Planks}, {'d', 0, 1, c, BlockId::Planks},
        // A refusal reaches its sender alone (issue 118).
        {'c', 4, 13, c, BlockId::Stone},  {'c', 4, 0, c, BlockId::Stone},
    };
    EXPECT_EQ(sent, expected);

    creditLoot(&sink, 2, items::Coal, 150000);
    EXPECT_EQ(loot, (std::vector<uint16_t>{65535, 65535, 18930}));
    // Player 0, no item, a count of zero and a null sink each send nothing, so the list keeps the
    // three pieces of the call above.
    creditLoot(&sink, 0, items::Coal, 5);
    creditLoot(&sink, 2, ITEM_NONE, 5);
    creditLoot(&sink, 2, items::Coal, 0);
    creditLoot(nullptr, 2, items::Coal, 5);
    EXPECT_EQ(loot.size(), 3u);
}

// This roster has no accountOf hook, so a waiting run is found again by the player's name: Ada
// leaves as id 3 and is recognised when she returns as id 5.
TEST(HostWorld, PlayersLeavingARunComeBackToIt)
{
    HostPlayers players;
    std::vector<std::string> local, everyone;
    std::vector<std::pair<int, glm::vec3>> moves;
    std::vector<int> forgotten;
    // The run's number, the position a returning player is put at, and the source cell that is
    // used once the run is over.
    std::map<uint32_t, DungeonRunInfo> runs{{9, DungeonRunInfo{9, glm::vec3(1.0f, 50.0f, 2.0f), glm::ivec3(30, 60, -4)}}};
    HostRoster roster;
    roster.say = [&](const std::string& l) { local.push_back(l); };
    roster.broadcast = [&](const std::string& l) { everyone.push_back(l); };
    // An empty result means the run has ended, which is what sends a returning player to the
    // source cell instead.
    roster.findRun = [&](uint32_t n) -> std::optional<DungeonRunInfo> {
        const auto it = runs.find(n);
        return it == runs.end() ? std::nullopt : std::optional<DungeonRunInfo>(it->second);
    };
    uint32_t group = 0;
    roster.setClientDungeonGroup = [&](uint8_t, uint32_t g) { group = g; };
    roster.transitionClient = [&](uint8_t, DimId d, const glm::vec3& p) { moves.push_back({static_cast<int>(d), p}); };
    roster.forget = [&](uint8_t id) { forgotten.push_back(id); };

    onPlayerJoined(players, roster, 3, "Ada");
    EXPECT_EQ(local.back(), "Ada joined the game");
    EXPECT_EQ(everyone.back(), "Ada joined the game");
    EXPECT_TRUE(moves.empty());

    // Leaves during run 9, rejoins while it runs: back into it.
    players.dungeonGroupOfPlayer[3] = 9;
    // The run is remembered at this moment from dungeonGroupOfPlayer, which is why the entry is
    // set first. Leaving then clears it, so that nobody who gets id 3 later inherits the run.
    onPlayerLeft(players, roster, 3, "Ada");
    EXPECT_EQ(local.back(), "Ada left the game");
    EXPECT_EQ(forgotten, std::vector<int>{3});
    EXPECT_TRUE(players.dungeonGroupOfPlayer.empty());
    onPlayerJoined(players, roster, 5, "Ada");
    EXPECT_EQ(group, 9u);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].first, 10);
    EXPECT_EQ(moves[0].second, glm::vec3(1.0f, 50.0f, 2.0f));
    // The group is entered under the new id as well. Without it the second departure below would
    // leave no run to come back to.
    EXPECT_EQ(players.dungeonGroupOfPlayer[5], 9u);
    // A pending rejoin is used up when it is honoured, so joining once more would not send the
    // player into the run again.
    EXPECT_TRUE(players.pendingDungeonRejoins.empty());

    // Leaves again; the run ends before the rejoin: the Jade world at its source cell.
    onPlayerLeft(players, roster, 5, "Ada");
    runs.clear();
    onPlayerJoined(players, roster, 6, "Ada");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].first, 4);
    // The middle of the source cell, just above its top: 30 + 0.5, 60 + 1.01 and -4 + 0.5 = -3.5.
    EXPECT_EQ(moves[1].second, glm::vec3(30.5f, 61.01f, -3.5f));
    EXPECT_TRUE(players.pendingDungeonRejoins.empty());
}

// Leaving and joining again with the host's fake: a guest is known again by
// the account it proved, never by its name. What it is given back and whether
// it waits to be put where it left; a run it left waits for its account.
TEST(HostWorld, GuestsAreKnownAgainByTheirAccountNotTheirName)
{
    net::Key32 ada{}, eve{};
    ada.fill(1);
    eve.fill(2);
    // What the fake host reports for one player id. The roster hooks read it at the time of the
    // call, so a seat has to be filled before the join or leave that depends on it.
    struct Seat {
        std::optional<net::Key32> account;
        net::PlayerState state;
        std::vector<uint16_t> given;
        std::map<uint16_t, uint32_t> counted;
    };
    std::map<uint8_t, Seat> seats;
    std::vector<uint8_t> held;
    std::map<uint8_t, std::vector<uint16_t>> givenBack;
    std::map<uint8_t, std::map<uint16_t, uint32_t>> countedBack;
    std::vector<std::pair<uint8_t, int>> moved;
    std::map<uint32_t, DungeonRunInfo> runs{{9, DungeonRunInfo{9, glm::vec3(1.0f, 50.0f, 2.0f), glm::ivec3(30, 60, -4)}}};
    HostRoster roster;
    roster.accountOf = [&](uint8_t id) { return seats[id].account; };
    roster.stateOf = [&](uint8_t id) { return std::optional<net::PlayerState>(seats[id].state); };
    roster.givenOf = [&](uint8_t id) { return seats[id].given; };
    roster.holdWelcome = [&](uint8_t id) { held.push_back(id); };
    roster.giveBack = [&](uint8_t id, const std::vector<uint16_t>& items) { givenBack[id] = items; };
    roster.heldOf = [&](uint8_t id) { return seats[id].counted; };
    roster.giveBackHeld = [&](uint8_t id, const std::map<uint16_t, uint32_t>& counts) { countedBack[id] = counts; };
    roster.findRun = [&](uint32_t n) -> std::optional<DungeonRunInfo> {
        const auto it = runs.find(n);
        return it == runs.end() ? std::nullopt : std::optional<DungeonRunInfo>(it->second);
    };
    roster.setClientDungeonGroup = [](uint8_t, uint32_t) {};
    roster.transitionClient = [&](uint8_t id, DimId d, const glm::vec3&) { moved.push_back({id, static_cast<int>(d)}); };
    roster.now = [] { return 12.0; };
    roster.wallClock = [] { return int64_t{1000}; };
    // Every seat reports the same items, including a count of two relics, so any difference in
    // what is given back comes from the account and not from the seat.
    const auto seat = [&](uint8_t id, std::optional<net::Key32> account, DimId dim, glm::vec3 pos, float health) {
        Seat& s = seats[id];
        s.account = account;
        s.state.dimension = static_cast<uint8_t>(dim);
        s.state.pos = pos;
        s.state.health = health;
        s.given = {items::Coal, items::PreFlushRelic};
        s.counted = {{items::PreFlushRelic, 2}};
    };
    HostPlayers players;

    // Ada leaves alive in the Inferno; a stranger leaves too and is kept by nobody.
    seat(1, ada, DimId::Inferno, {4.5f, 70.0f, 24.5f}, 12.0f);
    seat(2, std::nullopt, DimId::Overworld, {1.0f, 64.0f, 1.0f}, 20.0f);
    onPlayerLeft(players, roster, 1, "Ada");
    onPlayerLeft(players, roster, 2, "Ada");
    // Both players left under the name Ada, but only the one with an account is stored; a name is
    // no key here.
    ASSERT_EQ(players.guests.byAccount.size(), 1u);

    // Another account under her name is a stranger, holding what a new joined
    // world starts its player with; Ada herself waits for her place.
    seat(3, eve, DimId::Overworld, {0.0f, 64.0f, 0.0f}, 20.0f);
    onPlayerJoined(players, roster, 3, "Ada");
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(givenBack.count(3), 0u);
    // An account the host has no record of gets counts for a new player: one of each ball and one
    // of each of the seven tetromino pieces, whose item ids follow one another. That makes nine
    // entries.
    std::map<uint16_t, uint32_t> newStart{{items::PhysicsBall, 1}, {items::SoftbodyBall, 1}};
    for (int piece = 0; piece < 7; ++piece)
        newStart[static_cast<uint16_t>(items::SoftbodyTetrominoFirst + piece)] = 1;
    EXPECT_EQ(countedBack[3], newStart);
    seat(4, ada, DimId::Overworld, {0.0f, 64.0f, 0.0f}, 20.0f);
    onPlayerJoined(players, roster, 4, "Ada");
    EXPECT_EQ(held, std::vector<uint8_t>{4});
    EXPECT_EQ(givenBack[4], (std::vector<uint16_t>{items::Coal, items::PreFlushRelic}));
    EXPECT_EQ(countedBack[4], (std::map<uint16_t, uint32_t>{{items::PreFlushRelic, 2}})) << "the relics she held";
    // The join does not move her yet. Her stored place waits in returning under the new id,
    // stamped with the roster's clock, while her welcome is held.
    ASSERT_EQ(players.returning.count(4), 1u);
    EXPECT_EQ(players.returning[4].dim, DimId::Inferno);
    EXPECT_EQ(players.returning[4].pos, glm::vec3(4.5f, 70.0f, 24.5f));
    EXPECT_EQ(players.returning[4].since, 12.0);

    // Gone again while still held, standing at the joiners' place: her place stays.
    onPlayerLeft(players, roster, 4, "Ada");
    EXPECT_TRUE(players.returning.empty());
    EXPECT_EQ(players.guests.byAccount[ada].pos, glm::vec3(4.5f, 70.0f, 24.5f));

    // Dead when she leaves: she comes back as any joiner does.
    seat(5, ada, DimId::Inferno, {9.0f, 70.0f, 9.0f}, 0.0f);
    onPlayerLeft(players, roster, 5, "Ada");
    onPlayerJoined(players, roster, 6, "Ada");
    EXPECT_EQ(held, std::vector<uint8_t>{4});

    // A run Ada left waits for her account, not for her name.
    players.dungeonGroupOfPlayer[6] = 9;
    seat(6, ada, DimId::Dungeon, {1.0f, 50.0f, 2.0f}, 20.0f);
    onPlayerLeft(players, roster, 6, "Ada");
    EXPECT_FALSE(players.guests.byAccount[ada].placed) << "a run is left by its own way back";
    seat(7, eve, DimId::Overworld, {0.0f, 64.0f, 0.0f}, 20.0f);
    onPlayerJoined(players, roster, 7, "Ada");
    EXPECT_TRUE(moved.empty()) << "another account is not put into her run";
    seat(8, ada, DimId::Overworld, {0.0f, 64.0f, 0.0f}, 20.0f);
    onPlayerJoined(players, roster, 8, "Ada");
    // The way back into a run is a direct move to dimension 10, the Dungeon. It does not go
    // through the held welcome, so held still names id 4 alone.
    EXPECT_EQ(moved, (std::vector<std::pair<uint8_t, int>>{{8, 10}}));
    EXPECT_EQ(held, std::vector<uint8_t>{4});
}

// The result of configureHost tells whether the session info changed, which is the sign to send
// the roster. Calling it again with the same profile must therefore return false.
TEST(HostWorld, ConfiguringAHostTwiceSendsTheRosterOnce)
{
    net::Host host;
    std::vector<std::string> heard;
    HostCallbacks callbacks;
    callbacks.joined = [&](uint8_t, const std::string& name) { heard.push_back("joined " + name); };
    callbacks.left = [&](uint8_t, const std::string& name) { heard.push_back("left " + name); };
    callbacks.chatLine = [&](uint8_t, const std::string& line) { heard.push_back(line); };
    // Stands for a handler left on the host from before. Configuring has to replace it and not add
    // to it, or this text would turn up in the list checked at the end.
    host.onClientJoined = [&](uint8_t, const std::string&) { heard.push_back("an earlier session"); };
    PlayerSkin skin = PlayerSkin::makeDefault();
    skin.model = PlayerSkin::Model::Slim;
    const net::PlayerSkinData data = localSkinData(skin);
    EXPECT_EQ(data.owner, 0);
    EXPECT_EQ(data.model, 1);
    EXPECT_EQ(data.hash, skin.hash());
    EXPECT_EQ(data.pixels, skin.pixels);

    HostProfile profile{"ana", "", "", 0};
    // Taken before the first call, because the profile leads to exactly this info. If the host
    // already holds it, even the first call changes nothing and returns false.
    const bool defaultInfo = host.sessionInfo() == net::Host::SessionInfo{255, 0};
    EXPECT_EQ(configureHost(host, profile, data, callbacks), !defaultInfo);
    EXPECT_FALSE(configureHost(host, profile, data, callbacks)) << "nothing changed: the roster stays";
    profile.gameMode = 1;
    EXPECT_TRUE(configureHost(host, profile, data, callbacks)) << "the host player's mode changed";
    EXPECT_EQ(host.sessionInfo().spawnBiome, 255);
    EXPECT_EQ(host.sessionInfo().defaultGameMode, 1);

    host.onClientJoined(2, "bo");
    host.onClientLeft(2, "bo");
    host.onChat(2, "<bo> hi");
    EXPECT_EQ(heard, (std::vector<std::string>{"joined bo", "left bo", "<bo> hi"}));
}

TEST(HostWorld, RemotePlayersEyesDimensionsAndRides)
{
    std::vector<net::PlayerState> players(2);
    // Both states carry id 3 and differ in dimension, with the wrong one first. A lookup by id
    // alone would return the Inferno position at y = 50.
    players[0].id = 3, players[0].dimension = 1, players[0].pos = glm::vec3(1.0f, 50.0f, 1.0f);
    players[1].id = 3, players[1].dimension = 0, players[1].pos = glm::vec3(2.0f, 60.0f, 2.0f);
    const std::optional<glm::vec3> eye = clientEyePosition(players, 3, DimId::Overworld, 0.5f);
    ASSERT_TRUE(eye.has_value());
    // The eye height is scaled by the last argument: 60 + 1.62 * 0.5 = 60.81.
    EXPECT_NEAR(eye->y, 60.81f, 1e-4f);
    EXPECT_FALSE(clientEyePosition(players, 4, DimId::Overworld, 1.0f).has_value());
    EXPECT_FALSE(clientEyePosition(players, 3, DimId::Jade, 1.0f).has_value());

    // Dungeon and pocket ids fall back to the shared dimension when the player has none.
    HostPlayers hp;
    VoroRadeveve runs;
    std::vector<DimId> asked;
    Dimension shared(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
    // Notes each dimension it is asked for, so the test can tell an answer from the player's own
    // pocket from one that came from the shared world.
    auto fallback = [&](DimId d) {
        asked.push_back(d);
        return &shared;
    };
    auto pocket = std::make_shared<Dimension>(DimId::JorvPocket, 77, "", false, GenMode::Superflat, SuperflatConfig{});
    hp.pockets[5] = pocket;
    hp.dungeonGroupOfPlayer[5] = 9; // a run without a dimension yet
    EXPECT_EQ(dimensionForRemotePlayer(hp, runs, 5, DimId::JorvPocket, fallback), pocket.get());
    EXPECT_EQ(dimensionForRemotePlayer(hp, runs, 5, DimId::Dungeon, fallback), &shared);
    EXPECT_EQ(dimensionForRemotePlayer(hp, runs, 6, DimId::JorvPocket, fallback), &shared);
    // Two requests for three lookups: player 5's own pocket was found without asking. The Dungeon
    // lookup fell back because run 9 has no dimension, and the last one because player 6 has no
    // pocket.
    EXPECT_EQ(asked, (std::vector<DimId>{DimId::Dungeon, DimId::JorvPocket}));

    // A ridden mob crossing with its player keeps the ride current.
    Dimension to(DimId::Inferno, 3, "", false, GenMode::Superflat, SuperflatConfig{});
    for (int cz = 0; cz <= 1; ++cz)
        for (int cx = 0; cx <= 1; ++cx) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            c->setState(Chunk::State::Stitched);
            to.world.insertChunk(c);
        }
    // A stone floor at y = 63 around the arrival point (10, 64, 10), so the mount has solid ground
    // to be set down on.
    for (int x = 4; x < 16; ++x)
        for (int z = 4; z < 16; ++z)
            to.world.setBlockWithState(x, 63, z, BlockId::Stone, 0);
    Entity& horse = shared.entities->spawn(EntityType::Cow, glm::vec3(0.0f, 64.0f, 0.0f));
    horse.ownerPlayer = 5;
    shared.entities->flushPending();
    hp.rides[5] = RemoteRide{0, horse.netId};
    const uint32_t before = horse.netId;
    moveCompanions(hp, 5, *shared.entities, *to.entities, DimId::Inferno, glm::vec3(0.0f, 64.0f, 0.0f),
                   glm::vec3(10.0f, 64.0f, 10.0f));
    EXPECT_EQ(hp.rides[5].dim, static_cast<uint8_t>(DimId::Inferno)) << "the ride follows its mount";
    const Entity* moved = to.entities->entityByNetId(hp.rides[5].netId);
    ASSERT_NE(moved, nullptr) << "the ride names the mount's new net id";
    EXPECT_EQ(moved->type, EntityType::Cow);
    // The old entity may be gone already or still be listed as dead; either counts as having left.
    // Only a living one would mean that the mount exists in both worlds.
    EXPECT_FALSE(shared.entities->entityByNetId(before) != nullptr &&
                 shared.entities->entityByNetId(before)->alive) << "it left the old world";
}

TEST(HostWorld, RemotePlayerHooksGoOverTheNetwork)
{
    struct Hurt {
        uint8_t player;
        float amount;
        uint8_t kind;
        bool operator==(const Hurt&) const = default;
    };
    std::vector<Hurt> hurts;
    std::vector<std::pair<uint32_t, BlockId>> pocketEdits;
    HostSink sink;
    // One call carries every sort of hurt, told apart by its values: a negative amount is a hit
    // that cannot be blocked, and kind 255 means no particular kind.
    sink.sendHurt = [&](uint8_t p, float a, const glm::vec3&, uint8_t k) { hurts.push_back({p, a, k}); };
    sink.recordEditForGroup = [&](uint32_t g, const glm::ivec3&, BlockId b, uint8_t, DimId d) {
        EXPECT_EQ(d, DimId::JorvPocket);
        pocketEdits.emplace_back(g, b);
    };
    Dimension pocket(DimId::JorvPocket, 4242, "", false, GenMode::Superflat, SuperflatConfig{});
    EntityManager& em = *pocket.entities;
    // Player 7 is used by the hooks that name no player. The leaf and remote hit hooks bring their
    // own id, so those hurts go to 9 and 8.
    bindRemotePlayerHurts(em, 7, sink);
    em.onPlayerHurt(3.0f, glm::vec3(0.0f));
    em.onPlayerHitUnblockable(2.0f, glm::vec3(0.0f));
    em.onLeafBacklash(9, 1.5f, glm::vec3(0.0f));
    // A curse does no damage of its own: it travels as amount 0 with the curse number in the kind,
    // giving {7, 0, 4}.
    em.onElementalCurse(4, glm::vec3(0.0f));
    em.onRemotePlayerHit(8, 6.0f, glm::vec3(0.0f), 2);
    EXPECT_EQ(hurts, (std::vector<Hurt>{{7, 3.0f, 255}, {7, -2.0f, 255}, {9, -1.5f, 255}, {7, 0.0f, 4}, {8, 6.0f, 2}}));

    bindRemotePocket(pocket, sink, [] { return 1.0; });
    em.onMobBrokeBlock({1, 60, 1}, BlockId::Stone);
    em.onMobPlacedBlock({1, 61, 1}, BlockId::Dirt);
    pocket.fluid->onEdit({2, 60, 2}, BlockId::Water, 16);
    ASSERT_EQ(pocketEdits.size(), 3u);
    // The group number is the pocket's seed, 4242. The hook is told which block was broken, but
    // the edit sent is Air, since guests need what the cell holds now.
    EXPECT_EQ(pocketEdits[0], (std::pair<uint32_t, BlockId>{4242u, BlockId::Air}));
    EXPECT_EQ(pocketEdits[1].second, BlockId::Dirt);
    EXPECT_EQ(pocketEdits[2].second, BlockId::Water);
}

TEST(HostWorld, VehicleProbes)
{
    Host h;
    // Two stones in one column, with their top faces at y = 63 and y = 71, let the cases show
    // which one a given hint finds.
    h.set({5, 62, 5}, BlockId::Stone, 0);
    h.set({5, 70, 5}, BlockId::Stone, 0);
    const WorldGen& gen = h.dim.cm->gen();
    struct Case {
        int yHint;
        float ground;
    };
    // The search also looks above the hint and takes the highest block in reach: hint 66 finds the
    // stone at 70, four higher, and not the one at 62. Hint 60 is too low to reach 70 and gives 62
    // + 1 = 63.
    const Case cases[] = {{60, 63.0f}, {66, 71.0f}, {72, 71.0f}, {58, 63.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(vehicleGroundHeight(h.dim.world, gen, 5, 5, c.yHint), c.ground) << c.yHint;
    // Nothing solid in reach: the terrain's own height.
    EXPECT_FLOAT_EQ(vehicleGroundHeight(h.dim.world, gen, 8, 8, 200),
                    static_cast<float>(gen.terrainHeightAt(8, 8) + 1));
    EXPECT_TRUE(vehicleSolidAt(h.dim.world, 5, 62, 5));
    EXPECT_FALSE(vehicleSolidAt(h.dim.world, 5, 63, 5));
}

TEST(HostWorld, RemotePlayersFeedTheInterpolation)
{
    // Only the players of this dimension are tracked; silent ones drop out after 1.5 s.
    net::InterpBuffer buffer(0.1);
    std::vector<net::RemotePlayer> players(2);
    players[0].id = 2, players[0].dim = 0, players[0].pos = glm::vec3(1.0f, 64.0f, 1.0f);
    players[1].id = 3, players[1].dim = 1;
    feedRemotePlayers(buffer, players, DimId::Overworld, 1.0);
    glm::vec3 pos(0.0f);
    float yaw = 0.0f;
    EXPECT_TRUE(buffer.sample(2, 1.2, pos, yaw));
    EXPECT_EQ(pos, players[0].pos);
    EXPECT_FALSE(buffer.sample(3, 1.2, pos, yaw)) << "another dimension";
    // Player 2 was last heard at 1.0, so by 3.0 the silence is 2.0 s, past the limit of 1.5 s. The
    // empty list brings no newer position that would keep the entry.
    feedRemotePlayers(buffer, {}, DimId::Overworld, 3.0);
    EXPECT_FALSE(buffer.sample(2, 3.0, pos, yaw)) << "not heard from for two seconds";
}
