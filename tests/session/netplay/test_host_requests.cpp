// The host's decisions on guests' entity requests: every kind's acceptance and
// each of its refusals, on a real dimension's entities.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "session/netplay/ClientChunks.h"
#include "session/netplay/ClientStep.h"
#include "server/GameplayRequests.h"
#include "server/HostChunks.h"
#include "server/HostRequests.h"
#include "session/netplay/HostStep.h"
#include "server/GuestTravel.h"
#include "server/HostTravel.h"
#include "server/HostVehicles.h"
#include "session/state/HostStepState.h"
#include "game/sidemodes/Cars.h"
#include "game/progression/AdventureJournal.h"
#include "game/progression/Achievements.h"
#include "server/GuestCatches.h"
#include "server/WorldEvents.h"
#include "world/themed/LatteIslands.h"
#include "server/GuestJobs.h"
#include "server/MobReplication.h"
#include "session/travel/PortalPreviewStep.h"
#include "session/Session.h"
#include "session/run/NetplayWiring.h"
#include "server/RemoteWorlds.h"
#include "session/play/UseActions.h"
#include "session/run/PlayWiring.h"
#include "session/run/Startup.h"
#include "entity/Player.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "world/ChunkManager.h"
#include "server/HostWorld.h"
#include "net/Client.h"
#include "net/Host.h"
#include "world/Chunk.h"
#include "world/ChunkRecord.h"
#include "world/RegionManager.h"
#include "dimension/Dimension.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

using namespace tevak2;

namespace {

// Drives the host's answers to guests and the guest's handling of what the host sends back,
// without a network between them. On the host side a request record and a sender go into an answer
// function, and the result, the entities and the recorded hook calls are checked. On the guest
// side a ClientInbox is filled by hand and applied to a Session, whose inventory, world, chat and
// journal are then read. Many tables run their rows on one shared world, so a row can depend on
// those before it. Others build a fresh world a row to keep them apart.
constexpr uint8_t kGuest = 3;

// Joins real entities to hooks for all else the host would look up. The world record points at
// members of this object and its hooks capture this, so a Fixture must not be copied or moved.
// Hooks left unset here, such as packCount or winterStop, are filled in by the tests that need
// them.
struct Fixture {
    Dimension dim{DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{}};
    std::map<uint8_t, RemoteRide> rides;
    std::vector<std::pair<uint16_t, uint16_t>> granted;
    std::map<std::tuple<int, int, int>, uint16_t> blocks;
    GameplayWorld world;

    Fixture()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        world.dim = 0;
        world.entities = dim.entities.get();
        world.rides = &rides;
        world.grant = [this](uint16_t item, uint16_t n) { granted.emplace_back(item, n); };
        // All cells below y 64 count as ground, without any chunk being loaded. Entities and
        // senders at y 64 therefore stand right on it.
        world.solidAt = [](const glm::ivec3& c) { return c.y < 64; };
        // A cell not listed reads as block 0, so a test names just the blocks that matter to it.
        world.blockAt = [this](const glm::ivec3& c) {
            const auto it = blocks.find({c.x, c.y, c.z});
            return it == blocks.end() ? uint16_t{0} : it->second;
        };
    }
    // A live entity registered with the manager, set up by the caller; its net id.
    uint32_t add(EntityType type, glm::vec3 at = glm::vec3(2.0f, 64.0f, 0.0f),
                 const std::function<void(Entity&)>& setUp = {})
    {
        // Spawning queues the entity and the flush puts it last in the list, which is what makes
        // back() the new one. The order has to stay, and setUp must run before the id is handed
        // out so that requests see the finished entity.
        dim.entities->spawn(type, at);
        dim.entities->flushPending();
        Entity& e = dim.entities->mutableEntities().back();
        if (setUp)
            setUp(e);
        return e.netId;
    }
    Entity& get(uint32_t id) { return *dim.entities->entityByNetId(id); }
};

// The mode is the number the host granted: 0 is Survival, 1 Creative, 2 Adventure and 3 Spectator.
// Without arguments the sender has an empty hand and plays Survival.
GameplaySender at(glm::vec3 pos, uint16_t held = ITEM_NONE, uint8_t mode = 0)
{
    return GameplaySender{true, pos, held, mode};
}

// The target and type fields change meaning with the kind. A story request puts its revision and
// choice there, a chisel stroke its cube size, and the cat creator a colour, so the helper sets
// them without reading anything into them.
net::GameplayRequest req(uint8_t kind, uint32_t target, uint8_t type = 0)
{
    net::GameplayRequest r;
    r.seq = 40;
    r.kind = kind;
    r.clientId = kGuest;
    r.entityNetId = target;
    r.entityType = type;
    return r;
}

const glm::vec3 kHere(0.0f, 64.0f, 0.0f);

} // namespace

// Kind 2 asks to mount and kind 3 to leave. The rows share one world, and the first one seats the
// guest; the refusals after it must not unseat it, which the check after the loop confirms.
TEST(GuestEntityRequests, MountAndDismount)
{
    Fixture f;
    auto mine = [](Entity& e) {
        e.tamed = true;
        e.ownerPlayer = kGuest;
    };
    const uint32_t toskoId = f.add(EntityType::ToskoCube, glm::vec3(2.0f, 64.0f, 0.0f), mine);
    const uint32_t wildId = f.add(EntityType::Donkey);
    const uint32_t raftId = f.add(EntityType::ScatlingRaft, glm::vec3(4.0f, 64.0f, 0.0f));
    const uint32_t cowId = f.add(EntityType::Cow, glm::vec3(2.0f, 64.0f, 0.0f), mine);
    // The mount is 5.5 blocks from the sender and otherwise like the accepted one, so distance
    // alone decides this row.
    const uint32_t farId = f.add(EntityType::ToskoCube, glm::vec3(5.5f, 64.0f, 0.0f), mine);

    f.rides[9] = RemoteRide{0, raftId}; // another guest is on the raft
    struct Row {
        const char* what;
        uint32_t target;
        GameplaySender who;
        bool ok;
    } rows[] = {
        {"own tamed mount", toskoId, at(kHere), true},
        {"an untamed donkey", wildId, at(kHere), false},
        {"a raft someone rides", raftId, at(kHere), false},
        {"not rideable", cowId, at(kHere), false},
        {"5.5 blocks away", farId, at(kHere), false},
        {"no such entity", 999, at(kHere), false},
        {"sender not in this world", toskoId, GameplaySender{}, false},
    };
    for (const Row& row : rows) {
        const net::GameplayResult res = answerGameplayRequest(req(2, row.target), row.who, f.world);
        EXPECT_EQ(res.success != 0, row.ok) << row.what;
        // The sequence number comes back on refusals too, since the guest matches an answer to its
        // request by it.
        EXPECT_EQ(res.seq, 40u) << row.what;
        if (row.ok) {
            EXPECT_EQ(res.entityNetId, row.target) << row.what;
        }
    }
    ASSERT_TRUE(f.rides.count(kGuest));
    EXPECT_EQ(f.rides[kGuest].netId, toskoId);

    // With guest 9 gone the raft is free. Mounting it replaces the guest's present ride on the
    // cube, so no dismount is needed in between and the map still holds one ride for the guest.
    f.rides.erase(9);
    EXPECT_EQ(answerGameplayRequest(req(2, raftId), at(kHere), f.world).success, 1) << "a free raft needs no owner";
    EXPECT_EQ(f.rides[kGuest].netId, raftId);
    // A named target has to be the ridden one: the guest is on the raft by now, so naming the cube
    // is refused. Target 0 names none and ends whatever ride there is, even for a sender the host
    // does not place in this world.
    EXPECT_EQ(answerGameplayRequest(req(3, toskoId), at(kHere), f.world).success, 0) << "not the ridden one";
    EXPECT_EQ(answerGameplayRequest(req(3, 0), GameplaySender{}, f.world).success, 1) << "a ride ends from anywhere";
    EXPECT_FALSE(f.rides.count(kGuest));
    EXPECT_EQ(answerGameplayRequest(req(3, 0), at(kHere), f.world).success, 0) << "nothing to leave";
}

TEST(GuestEntityRequests, SpiritsCatsAndWands)
{
    Fixture f;
    const uint8_t zombieType = static_cast<uint8_t>(EntityType::Zombie);
    const uint32_t zombie = f.add(EntityType::Zombie);
    // The variant 0xFF marks this Wolfinia as a stray. Both the wolf spirit and the trinity must
    // refuse it, although the type named in the request is right.
    const uint32_t strayId =
        f.add(EntityType::Wolfinia, glm::vec3(2.0f, 64.0f, 0.0f), [](Entity& e) { e.variant = 0xFF; });
    const uint32_t farZombie = f.add(EntityType::Zombie, glm::vec3(9.0f, 64.0f, 0.0f));

    // Kind 4 is the wolf spirit, 10 the trinity and 6 the teaser wand. The accepted spirit row
    // does not use the zombie up, because the later trinity row succeeds on the same one.
    struct Row {
        const char* what;
        net::GameplayRequest r;
        GameplaySender who;
        bool ok;
    } rows[] = {
        {"wolf spirit on a zombie", req(4, zombie, zombieType), at(kHere, items::WolfSpiritTome), true},
        {"wolf spirit without the tome", req(4, zombie, zombieType), at(kHere, items::Lead), false},
        {"wolf spirit, wrong type named", req(4, zombie, static_cast<uint8_t>(EntityType::Cow)),
         at(kHere, items::WolfSpiritTome), false},
        {"wolf spirit on a stray wolfinia", req(4, strayId, static_cast<uint8_t>(EntityType::Wolfinia)),
         at(kHere, items::WolfSpiritTome), false},
        {"wolf spirit nine away", req(4, farZombie, zombieType), at(kHere, items::WolfSpiritTome), false},
        {"wolf spirit as a spectator", req(4, zombie, zombieType), at(kHere, items::WolfSpiritTome, 3), false},
        {"trinity on a zombie", req(10, zombie, zombieType), at(kHere, items::LunarTrinityGift), true},
        {"trinity without the gift", req(10, zombie, zombieType), at(kHere, items::WolfSpiritTome), false},
        {"trinity on a stray wolfinia", req(10, strayId, static_cast<uint8_t>(EntityType::Wolfinia)),
         at(kHere, items::LunarTrinityGift), false},
        {"teaser wand without cats", req(6, zombie), at(kHere, items::TeaserWand), false},
        {"teaser wand without the wand", req(6, zombie), at(kHere), false},
    };
    // Each row asks with the item the guest claims to hold. No pack count is set in this world, so
    // the hand alone is judged here.
    for (const Row& row : rows) {
        const net::GameplayResult res = answerGameplayRequest(row.r, row.who, f.world);
        EXPECT_EQ(res.success != 0, row.ok) << row.what;
    }
}

TEST(GuestEntityRequests, HologramCatCreatorAndPetting)
{
    Fixture f;
    f.world.dim = 4;
    // The creator lies in cell (1, 63, 0), straight under the asked position (1.5, 64, 0.5). The
    // host looks at the block below the new cat's feet, so this one entry makes the request valid.
    f.blocks[{1, 63, 0}] = static_cast<uint16_t>(BlockId::JadeCityCatCreator);
    // The target field carries the cat's colour here, not an entity. Its low byte is not used as
    // sent: 0x12345600 is stored as 0x123456FF.
    net::GameplayRequest make = req(5, 0x12345600u, static_cast<uint8_t>(EntityType::HologramCat));
    make.dimension = 4;
    make.pos = glm::vec3(1.5f, 64.0f, 0.5f);
    make.yaw = 1.0f;
    const net::GameplayResult made = answerGameplayRequest(make, at(kHere), f.world);
    ASSERT_EQ(made.success, 1);
    // The answer already names the new cat while it is still queued. Without the flush the lookup
    // by net id would find nothing.
    f.dim.entities->flushPending();
    Entity* cat = f.dim.entities->entityByNetId(made.entityNetId);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->cosmeticColor, 0x123456FFu);
    EXPECT_EQ(cat->variant, 1);
    EXPECT_EQ(cat->ownerPlayer, kGuest);

    net::GameplayRequest elsewhere = make;
    // Each of the next three requests is the accepted one with a single field changed, so the
    // position, the dimension and the type are each shown to be enough for a refusal.
    elsewhere.pos = glm::vec3(5.5f, 64.0f, 0.5f); // no creator below
    EXPECT_EQ(answerGameplayRequest(elsewhere, at(kHere), f.world).success, 0);
    net::GameplayRequest overworld = make;
    overworld.dimension = 0;
    EXPECT_EQ(answerGameplayRequest(overworld, at(kHere), f.world).success, 0) << "only in Jade";
    net::GameplayRequest otherType = make;
    otherType.entityType = static_cast<uint8_t>(EntityType::Cow);
    EXPECT_EQ(answerGameplayRequest(otherType, at(kHere), f.world).success, 0);

    EXPECT_EQ(answerGameplayRequest(req(7, made.entityNetId), at(kHere), f.world).success, 1) << "the owner pets";
    // Handing the cat to player 9 and back shows that ownership is read afresh on every petting.
    // It is restored so that the last refusal can come only from the distance.
    cat->ownerPlayer = 9;
    EXPECT_EQ(answerGameplayRequest(req(7, made.entityNetId), at(kHere), f.world).success, 0) << "another's cat";
    cat->ownerPlayer = kGuest;
    EXPECT_EQ(answerGameplayRequest(req(7, made.entityNetId), at(glm::vec3(7.0f, 64.0f, 0.0f)), f.world).success, 0)
        << "5.5 blocks from the cat";
}

TEST(GuestEntityRequests, BallsPickedUpAndPlaced)
{
    Fixture f;
    const uint8_t physics = static_cast<uint8_t>(EntityType::PhysicsBall);
    const uint8_t soft = static_cast<uint8_t>(EntityType::SoftbodyBall);
    // The ball's shape is kept in its variant. Shape 3 is paid out as SoftbodyI + 2, so the item
    // offset is one less than the shape.
    const uint32_t shapedId =
        f.add(EntityType::SoftbodyBall, glm::vec3(2.0f, 64.0f, 0.0f), [](Entity& e) { e.variant = 3; });
    const uint32_t ballId = f.add(EntityType::PhysicsBall);

    EXPECT_EQ(answerGameplayRequest(req(8, ballId, soft), at(kHere), f.world).success, 0) << "type must match";
    EXPECT_EQ(answerGameplayRequest(req(8, shapedId, soft), at(kHere), f.world).success, 1);
    // The first pickup removes the ball, so the same request sent twice must not pay a second
    // item. The check on the number of grants below relies on that.
    EXPECT_EQ(answerGameplayRequest(req(8, shapedId, soft), at(kHere), f.world).success, 0) << "already taken";
    // The type is right this time, but the sender is 9 blocks from the ball.
    EXPECT_EQ(answerGameplayRequest(req(8, ballId, physics), at(glm::vec3(11.0f, 64.0f, 0.0f)), f.world).success, 0);
    ASSERT_EQ(f.granted.size(), 1u);
    EXPECT_EQ(f.granted[0].first, static_cast<uint16_t>(items::SoftbodyI + 2)) << "the shape's own item";

    // A placement names no entity, so its target is 0. The ball's item and the spot travel in the
    // stack and the position.
    auto place = [](uint8_t type, uint16_t item, glm::vec3 pos) {
        net::GameplayRequest r = req(9, 0, type);
        r.stack.id = item;
        r.stack.count = 1;
        r.pos = pos;
        r.velocity = glm::vec3(0.0f, 1.0f, 0.0f);
        return r;
    };
    const glm::vec3 air(1.5f, 65.0f, 0.5f);
    // The row above the world moves the sender up to y 252, 4.5 blocks from the spot, so that
    // reach is not what refuses it. Creative succeeds with nothing consumed, and refused rows must
    // consume nothing either.
    struct Row {
        const char* what;
        net::GameplayRequest r;
        GameplaySender who;
        bool ok;
        uint16_t consumed;
    } rows[] = {
        {"a held physics ball", place(physics, items::PhysicsBall, air), at(kHere, items::PhysicsBall), true, 1},
        {"creative keeps it", place(physics, items::PhysicsBall, air), at(kHere, items::PhysicsBall, 1), true, 0},
        {"a shaped soft ball", place(soft, items::SoftbodyL, air), at(kHere, items::SoftbodyL), true, 1},
        {"the wrong ball item", place(physics, items::SoftbodyBall, air), at(kHere, items::SoftbodyBall), false, 0},
        {"not in hand", place(physics, items::PhysicsBall, air), at(kHere), false, 0},
        {"inside the ground", place(physics, items::PhysicsBall, glm::vec3(1.5f, 63.5f, 0.5f)),
         at(kHere, items::PhysicsBall), false, 0},
        {"above the world", place(physics, items::PhysicsBall, glm::vec3(1.5f, 256.5f, 0.5f)),
         at(glm::vec3(1.5f, 252.0f, 0.5f), items::PhysicsBall), false, 0},
        {"a cow is no ball", place(static_cast<uint8_t>(EntityType::Cow), items::PhysicsBall, air),
         at(kHere, items::PhysicsBall), false, 0},
    };
    for (const Row& row : rows) {
        const net::GameplayResult res = answerGameplayRequest(row.r, row.who, f.world);
        EXPECT_EQ(res.success != 0, row.ok) << row.what;
        EXPECT_EQ(res.consumeCount, row.consumed) << row.what;
    }
    // Placed balls wait in the queue like any spawn. The L piece was the last one accepted, so
    // after the flush it is the last entity and its variant can be read from there.
    f.dim.entities->flushPending();
    EXPECT_EQ(f.dim.entities->entities().back().variant, 7) << "the L piece is shape 7";
}

// The hand is the guest's word: a ball comes into the world only out of the
// pack the host counts for it, outside Creative.
TEST(GuestEntityRequests, ABallIsPlacedOnlyOutOfThePackTheHostCounts)
{
    const uint8_t physics = static_cast<uint8_t>(EntityType::PhysicsBall);
    const uint8_t soft = static_cast<uint8_t>(EntityType::SoftbodyBall);
    struct Row {
        const char* what;
        uint8_t type;
        uint16_t item;
        uint32_t inPack;
        uint8_t mode;
        bool placed;
    } rows[] = {
        {"a physics ball the pack holds", physics, items::PhysicsBall, 1, 0, true},
        {"a physics ball the pack does not hold", physics, items::PhysicsBall, 0, 0, false},
        {"a shaped soft ball the pack does not hold", soft, items::SoftbodyL, 0, 0, false},
        {"an Adventure guest's ball, none in the pack", soft, items::SoftbodyBall, 0, 2, false},
        {"a Creative guest's ball, none in the pack", physics, items::PhysicsBall, 0, 1, true},
    };
    // A new world for each row lets the number of entities stand for "placed" by itself.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Fixture f;
        // With this hook set the host counts the pack instead of trusting the hand. The sender
        // still claims to hold the ball in each row, so an empty pack is the only thing that can
        // refuse it.
        f.world.packCount = [&row](uint16_t item) { return item == row.item ? row.inPack : 0u; };
        net::GameplayRequest r = req(9, 0, row.type);
        r.stack.id = row.item;
        r.stack.count = 1;
        r.pos = glm::vec3(1.5f, 65.0f, 0.5f);
        r.velocity = glm::vec3(0.0f, 1.0f, 0.0f);
        const net::GameplayResult res = answerGameplayRequest(r, at(kHere, row.item, row.mode), f.world);
        // The queue has to be emptied before the count, or a ball that was placed would not show
        // yet.
        f.dim.entities->flushPending();
        EXPECT_EQ(res.success != 0, row.placed);
        EXPECT_EQ(f.dim.entities->entities().size(), row.placed ? 1u : 0u);
        // Mode 1 is Creative, where the ball appears but none is taken. A refused row reports 0 as
        // well, since the guest would otherwise pay for nothing.
        EXPECT_EQ(res.consumeCount, row.placed && row.mode != 1 ? 1 : 0);
    }
}

TEST(GuestEntityRequests, LeadsAndTaming)
{
    Fixture f;
    const uint8_t cowType = static_cast<uint8_t>(EntityType::Cow);
    const uint8_t toskoType = static_cast<uint8_t>(EntityType::ToskoCube);
    const uint32_t cow = f.add(EntityType::Cow);
    // This cow is tamed and belongs to player 9, so a lead in hand is not enough for our guest.
    const uint32_t othersId = f.add(EntityType::Cow, glm::vec3(2.0f, 64.0f, 0.0f), [](Entity& e) {
        e.tamed = true;
        e.ownerPlayer = 9;
    });
    const uint32_t tosko = f.add(EntityType::ToskoCube);
    const uint16_t corn = itemOfBlock(BlockId::Corn);

    // The rows are steps of one story and their order matters. The lead goes on and comes off, so
    // the next empty-handed ask has nothing to release. The cube refuses the slimeball until corn
    // has tamed it, and after one slimeball it takes no other. A consumed value of 0xFFFF means
    // that no item is taken.
    struct Row {
        const char* what;
        net::GameplayRequest r;
        GameplaySender who;
        bool ok;
        uint16_t consumed;
    } rows[] = {
        {"leash a cow", req(14, cow, cowType), at(kHere, items::Lead), true, items::Lead},
        {"release it again", req(14, cow, cowType), at(kHere), true, 0xFFFF},
        {"leash without a lead", req(14, cow, cowType), at(kHere), false, 0xFFFF},
        {"leash another's tamed cow", req(14, othersId, cowType), at(kHere, items::Lead), false, 0xFFFF},
        {"named the wrong type", req(14, cow, toskoType), at(kHere, items::Lead), false, 0xFFFF},
        {"slimeball before taming", req(14, tosko, toskoType), at(kHere, items::Slimeball), false, 0xFFFF},
        {"tame a tosko with corn", req(14, tosko, toskoType), at(kHere, corn), true, corn},
        {"feed it a slimeball", req(14, tosko, toskoType), at(kHere, items::Slimeball), true, items::Slimeball},
        {"only once", req(14, tosko, toskoType), at(kHere, items::Slimeball), false, 0xFFFF},
        {"5.5 blocks away", req(14, cow, cowType), at(glm::vec3(-3.5f, 64.0f, 0.0f), items::Lead), false, 0xFFFF},
    };
    for (const Row& row : rows) {
        const net::GameplayResult res = answerGameplayRequest(row.r, row.who, f.world);
        EXPECT_EQ(res.success != 0, row.ok) << row.what;
        EXPECT_EQ(res.consumeItem, row.consumed) << row.what;
    }
    // Leashing consumes a lead and releasing grants one back, so a full round costs the guest
    // nothing. The other rows must grant nothing.
    ASSERT_EQ(f.granted.size(), 1u) << "the released lead comes back";
    EXPECT_EQ(f.granted[0].first, items::Lead);
}

TEST(GuestEntityRequests, StoryGateChiselAndQuestChecks)
{
    Fixture f;
    // The counters tell a refusal made by a hook from one made before it. A request stopped by the
    // general checks leaves its counter alone.
    int storyCalls = 0, gateCalls = 0, chiselCalls = 0;
    f.world.advanceStory = [&](uint32_t revision, uint8_t choice, const glm::vec3&) {
        ++storyCalls;
        return revision == 4 && choice == 1;
    };
    // The comparison is true from the first call on, so the hook accepts and counts in one
    // expression.
    f.world.startGateEncounter = [&](uint8_t) { return ++gateCalls > 0; };
    f.world.chisel = [&](const glm::ivec3&, const glm::ivec3&, int, uint16_t) {
        ++chiselCalls;
        return GameplayWorld::ChiselOutcome{true, 0xFFFF, {}};
    };
    // The revision travels in the target field and the choice in the type field, so this asks for
    // revision 4 with choice 1.
    net::GameplayRequest story = req(13, 4, 1);
    EXPECT_EQ(answerGameplayRequest(story, at(kHere, ITEM_NONE, 3), f.world).success, 1) << "spectators may read on";
    // Revision 3 passes the general checks and is turned down by the story hook itself. The
    // request for dimension 1 never gets that far, which is why two calls are counted for three
    // requests.
    story.entityNetId = 3;
    EXPECT_EQ(answerGameplayRequest(story, at(kHere), f.world).success, 0);
    story.dimension = 1;
    EXPECT_EQ(answerGameplayRequest(story, at(kHere), f.world).success, 0) << "only the overworld";
    EXPECT_EQ(storyCalls, 2);

    net::GameplayRequest gate = req(15, 0);
    gate.dimension = 7;
    // The gate is measured from (-12, 65, 0): a guest 6 blocks off may start it and one 7.5 off
    // may not. The Spectator stands right at it, so only its mode refuses it.
    EXPECT_EQ(answerGameplayRequest(gate, at(glm::vec3(-12.0f, 65.0f, 6.0f)), f.world).success, 1);
    EXPECT_EQ(answerGameplayRequest(gate, at(glm::vec3(-12.0f, 65.0f, 7.5f)), f.world).success, 0) << "7.5 away";
    EXPECT_EQ(answerGameplayRequest(gate, at(glm::vec3(-12.0f, 65.0f, 0.0f), ITEM_NONE, 3), f.world).success, 0);
    EXPECT_EQ(gateCalls, 1);

    // A chisel stroke borrows the general fields: the cube size goes in the type, the world cell
    // in the position and the sub-cell inside it in the velocity.
    auto stroke = [](int res, glm::vec3 sub, glm::vec3 cell = glm::vec3(1.0f, 64.0f, 0.0f)) {
        net::GameplayRequest r = req(16, 0, static_cast<uint8_t>(res));
        r.pos = cell;
        r.velocity = sub;
        return r;
    };
    const GameplaySender carver = at(kHere, items::Chisel);
    // A block is 16 sub-cells wide, numbered 0 to 15, and a stroke must start on a multiple of its
    // size. At size 4 the corner (8, 4, 12) fits and 6 does not. Size 3 is refused even at the
    // multiple 3, as it is no size the host accepts.
    struct Row {
        const char* what;
        net::GameplayRequest r;
        GameplaySender who;
        bool ok;
    } rows[] = {
        {"a carve at resolution 4", stroke(4, glm::vec3(8.0f, 4.0f, 12.0f)), carver, true},
        {"resolution 3", stroke(3, glm::vec3(3.0f, 0.0f, 0.0f)), carver, false},
        {"not on the grid", stroke(4, glm::vec3(6.0f, 0.0f, 0.0f)), carver, false},
        {"sub-cell 16", stroke(1, glm::vec3(16.0f, 0.0f, 0.0f)), carver, false},
        {"negative sub-cell", stroke(1, glm::vec3(-1.0f, 0.0f, 0.0f)), carver, false},
        {"not a number", stroke(1, glm::vec3(NAN, 0.0f, 0.0f)), carver, false},
        {"out of reach", stroke(1, glm::vec3(0.0f), glm::vec3(12.0f, 64.0f, 0.0f)), carver, false},
        {"no chisel in hand", stroke(1, glm::vec3(0.0f)), at(kHere), false},
        {"adventure", stroke(1, glm::vec3(0.0f)), at(kHere, items::Chisel, 2), false},
        {"adding without a block", [&] {
             // A target field of 1 turns the stroke from carving into adding. The lead in the
             // stack is no block, so there is no material to add.
             net::GameplayRequest r = stroke(1, glm::vec3(0.0f));
             r.entityNetId = 1;
             r.stack.id = items::Lead;
             r.stack.count = 1;
             return r;
         }(),
         carver, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(answerGameplayRequest(row.r, row.who, f.world).success != 0, row.ok) << row.what;
    // Nine of the ten rows are stopped by the checks. Only the first stroke may reach the hook
    // that changes the world.
    EXPECT_EQ(chiselCalls, 1);
    // What a joined client sends comes back to the host as the same stroke.
    struct Seen {
        glm::ivec3 cell, group;
        int size;
        uint16_t add;
    } seen{};
    f.world.chisel = [&](const glm::ivec3& cell, const glm::ivec3& group, int size, uint16_t add) {
        seen = {cell, group, size, add};
        return GameplayWorld::ChiselOutcome{true, 0xFFFF, {}};
    };
    // The strokes cover a negative cell, the last sub-cell 15 and the sizes 1, 4 and 8, so a sign,
    // a limit or a size lost on the way would show. The middle one adds block 5 and the others
    // only carve.
    const struct {
        glm::ivec3 cell, group;
        int size;
        uint16_t add;
    } sent[] = {{{1, 64, 0}, {8, 0, 12}, 4, ITEM_NONE}, {{0, 63, -1}, {15, 15, 15}, 1, 5}, {{-1, 64, 1}, {0, 8, 8}, 8, ITEM_NONE}};
    // Material added to a cell with no carving yet is the host world's placement to judge.
    int fillsJudged = 0;
    // A null reason means the placement is allowed. The hook captures this variable by reference,
    // so setting it later changes the host world's verdict without a new hook.
    const char* fillRefusal = nullptr;
    f.world.chiselFillRefusal = [&](const glm::ivec3&, const glm::ivec3&, int) {
        ++fillsJudged;
        return fillRefusal;
    };
    for (const auto& c : sent) {
        const net::GameplayRequest r = chiselStrokeRequest(0, c.cell, c.group, c.size, c.add);
        ASSERT_EQ(answerGameplayRequest(r, carver, f.world).success, 1) << c.size;
        EXPECT_EQ(seen.cell, c.cell);
        EXPECT_EQ(seen.group, c.group);
        EXPECT_EQ(seen.size, c.size);
        // A stroke that only carves reaches the hook with 0xFFFF as its material. The hook
        // therefore tells the two kinds of stroke apart by that value.
        EXPECT_EQ(seen.add, c.add == ITEM_NONE ? 0xFFFF : c.add);
    }
    EXPECT_EQ(fillsJudged, 1) << "only the stroke that adds";
    fillRefusal = "no face the guest could aim at holds the block";
    const char* why = nullptr;
    const net::GameplayRequest fill = chiselStrokeRequest(0, {0, 63, -1}, {15, 15, 15}, 1, 5);
    EXPECT_EQ(answerGameplayRequest(fill, carver, f.world, &why).success, 0);
    // The reason given by the hook is passed on unchanged through the optional last argument, so
    // the host's log can name it.
    EXPECT_STREQ(why, fillRefusal);
    // The refusal is still set here, yet the same fill succeeds: with a carving already in the
    // cell the placement hook is not asked. The count therefore stays at 2, one for the fill that
    // was allowed and one for the fill that was refused.
    f.blocks[{0, 63, -1}] = static_cast<uint16_t>(BlockId::ChiseledBlock);
    EXPECT_EQ(answerGameplayRequest(fill, carver, f.world).success, 1) << "a carving grows as it is";
    EXPECT_EQ(fillsJudged, 2);
    f.blocks.erase({0, 63, -1});
    net::GameplayRequest pocket = stroke(1, glm::vec3(0.0f));
    pocket.dimension = 13;
    EXPECT_EQ(answerGameplayRequest(pocket, carver, f.world).success, 0) << "no carving in pockets";

    // The winter quest refuses until its system answers.
    const auto clue = [](uint8_t stop, glm::vec3 at, uint32_t entity = 0) {
        net::GameplayRequest r = req(17, entity, stop);
        r.pos = at;
        return r;
    };
    // No winterStop hook is set yet, and an unset hook must read as a refusal, not be called.
    EXPECT_EQ(answerGameplayRequest(clue(1, kHere + glm::vec3(1, 0, 0)), at(kHere), f.world).success, 0);
    struct Stop {
        uint8_t stop;
        glm::vec3 at;
        uint32_t pet;
    };
    std::vector<Stop> stops;
    f.world.winterStop = [&](uint8_t stop, const glm::vec3& where, uint32_t pet) {
        stops.push_back({stop, where, pet});
        return stop == 4 ? 0x105 : stop + 1;
    };
    const glm::vec3 guideAt(2.0f, 64.0f, 0.0f), petAt(-2.0f, 64.0f, 1.0f);
    const uint32_t guide = f.add(EntityType::Winter, guideAt);
    const uint32_t cow = f.add(EntityType::Cow);
    // The lost and the found pet differ in a single variant bit, 0x20. The type and the place are
    // the same, so the rescue is decided by that bit.
    const uint32_t lost = f.add(static_cast<EntityType>(47), petAt, [](Entity& e) { e.variant = 0x60; });
    const uint32_t found = f.add(static_cast<EntityType>(47), petAt, [](Entity& e) { e.variant = 0x40; });
    const glm::vec3 block = kHere + glm::vec3(1.5f, 0.5f, 0.5f);
    EXPECT_EQ(answerGameplayRequest(clue(1, block), at(kHere), f.world).entityNetId, 2u);
    EXPECT_EQ(answerGameplayRequest(clue(4, block), at(kHere), f.world).entityNetId, 0x105u) << "the last stage";
    EXPECT_EQ(answerGameplayRequest(clue(1, kHere + glm::vec3(7, 0, 0)), at(kHere), f.world).success, 0)
        << "a clue beyond reach";
    // The request names the used block as its position, but the stop is recorded where the guide
    // stands. The host takes the place from its own entity when the stop concerns a creature.
    EXPECT_EQ(answerGameplayRequest(clue(0, block, guide), at(kHere), f.world).success, 1);
    EXPECT_EQ(answerGameplayRequest(clue(0, block, cow), at(kHere), f.world).success, 0)
        << "the first stop needs the guide";
    EXPECT_EQ(answerGameplayRequest(clue(3, block, lost), at(kHere), f.world).success, 1) << "the lost pet";
    EXPECT_EQ(answerGameplayRequest(clue(3, block, found), at(kHere), f.world).success, 0)
        << "a pet that is not lost";
    EXPECT_EQ(answerGameplayRequest(clue(3, block, guide), at(kHere), f.world).success, 0) << "Winter is no pet";
    EXPECT_EQ(answerGameplayRequest(clue(5, block, guide), at(kHere), f.world).success, 0) << "no sixth stop";
    // Refused stops never reach the hook, so the list holds stop 1, stop 4, the guide's stop 0 and
    // the rescue, in that order. The indexes below depend on it.
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_EQ(stops[0].at, block) << "a clue is made where the used block is";
    EXPECT_EQ(stops[2].at, guideAt) << "Winter's stop is made where she stands";
    EXPECT_EQ(stops[2].pet, 0u);
    EXPECT_EQ(stops[3].at, petAt) << "the rescue is made where the pet is";
    EXPECT_EQ(stops[3].pet, lost) << "and takes the pet along";
}

// A guest in a Sol mode grabs a creature by its hands or lifts a block with an
// empty hand; what it throws goes off no faster than the fastest throw. Each
// row is one request against the host's world; the hooks stand for the carry
// table the host keeps.
TEST(GuestEntityRequests, SolGrabsLiftsAndThrows)
{
    // A row is a grab, a lift or a throw. Kind 18 covers the first two and 19 the throw, and the
    // fields a kind does not use are left at zero.
    struct Row {
        const char* what;
        uint8_t kind;
        EntityType type;     // the creature reached for; none: a block
        glm::vec3 where;     // the creature's feet, or the block's cell
        uint8_t mode;
        uint16_t held;
        glm::vec3 velocity;
        bool ok;
        float thrownAt; // the speed the hook was given, for a throw
    };
    constexpr uint8_t kSol = 6, kSolQuorrin = 7;
    // This vector is about 16.2 long, under the limit of 64, so the hook must get it unchanged.
    // The throw of 900 is cut to 64. A velocity that is not a number becomes no speed at all, and
    // the throw still goes through.
    const glm::vec3 v16(0.0f, 2.5f, -16.0f);
    const Row rows[] = {
        {"a cow at the hands", 18, EntityType::Cow, {0.0f, 64.0f, -2.0f}, kSol, ITEM_NONE, {}, true, 0.0f},
        {"a cow at a small Sol's hands", 18, EntityType::Cow, {0.0f, 64.0f, -1.5f}, kSolQuorrin, ITEM_NONE, {}, true, 0.0f},
        {"a cow, not in a Sol mode", 18, EntityType::Cow, {0.0f, 64.0f, -2.0f}, 0, ITEM_NONE, {}, false, 0.0f},
        {"a cow beyond reach", 18, EntityType::Cow, {0.0f, 64.0f, -7.0f}, kSol, ITEM_NONE, {}, false, 0.0f},
        {"a chicken further off", 18, EntityType::Chicken, {0.0f, 64.0f, -5.0f}, kSol, ITEM_NONE, {}, true, 0.0f},
        {"a ridden donkey", 18, EntityType::Donkey, {0.0f, 64.0f, -2.0f}, kSol, ITEM_NONE, {}, false, 0.0f},
        {"a dropped item", 18, EntityType::DroppedItem, {0.0f, 64.0f, -2.0f}, kSol, ITEM_NONE, {}, false, 0.0f},
        {"dirt with an empty hand", 18, EntityType::DroppedItem, {0.0f, 63.0f, -2.0f}, kSol, ITEM_NONE, {}, true, 0.0f},
        {"dirt with a stick in hand", 18, EntityType::DroppedItem, {0.0f, 63.0f, -2.0f}, kSol, items::Stick, {}, false,
         0.0f},
        {"bedrock", 18, EntityType::DroppedItem, {0.0f, 62.0f, -2.0f}, kSol, ITEM_NONE, {}, false, 0.0f},
        {"dirt out of reach", 18, EntityType::DroppedItem, {0.0f, 63.0f, -12.0f}, kSol, ITEM_NONE, {}, false, 0.0f},
        {"a throw", 19, EntityType::Cow, {}, kSol, ITEM_NONE, v16, true, glm::length(v16)},
        {"a throw past the fastest", 19, EntityType::Cow, {}, kSol, ITEM_NONE, {0.0f, 0.0f, -900.0f}, true, 64.0f},
        {"a throw of a number that is none", 19, EntityType::Cow, {}, kSol, ITEM_NONE, {NAN, 0.0f, 0.0f}, true, 0.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Fixture f;
        // There is real dirt at the far cell as well, so the lift out of reach is refused for its
        // distance and not for a missing block.
        f.blocks[{0, 63, -2}] = static_cast<uint16_t>(BlockId::Dirt);
        f.blocks[{0, 63, -12}] = static_cast<uint16_t>(BlockId::Dirt);
        f.blocks[{0, 62, -2}] = static_cast<uint16_t>(BlockId::Bedrock);
        bool grabbed = false, lifted = false;
        // The start value is one no length can have, so a throw whose hook was never called does
        // not pass for a throw of speed 0.
        float thrownAt = -1.0f;
        f.world.solGrab = [&](uint32_t) { return grabbed = true; };
        f.world.solLift = [&](const glm::ivec3&) { return lifted = true; };
        f.world.solRelease = [&](uint32_t, const glm::vec3& v, bool) {
            thrownAt = glm::length(v);
            return true;
        };
        // In this table creatures have their feet at y 64 and blocks lie at 63 or 62, so the
        // height tells a lift from a grab. A lift sends no entity id and aims at the middle of its
        // cell.
        const bool block = r.kind == 18 && r.where.y < 64.0f;
        uint32_t id = 0;
        // Only the donkey is set as ridden, which is the reason its row is refused. Throws create
        // no creature, since they concern what is already carried.
        if (!block && r.kind == 18)
            id = f.add(r.type, r.where, [&r](Entity& e) { e.ridden = r.type == EntityType::Donkey; });
        net::GameplayRequest q = req(r.kind, id, static_cast<uint8_t>(r.type));
        q.pos = block ? r.where + glm::vec3(0.5f) : glm::vec3(0.0f);
        q.velocity = r.velocity;
        q.stack.count = 1;
        const net::GameplayResult res = answerGameplayRequest(q, at(kHere, r.held, r.mode), f.world);
        EXPECT_EQ(res.success != 0, r.ok);
        // A success must reach exactly the hook that fits it. A grab that also lifted a block, or
        // the reverse, fails one of these two checks.
        EXPECT_EQ(grabbed, r.ok && r.kind == 18 && !block);
        EXPECT_EQ(lifted, r.ok && block);
        if (r.kind == 19) {
            EXPECT_NEAR(thrownAt, r.thrownAt, 1e-3f);
        }
    }
}

// Sixteen kinds are each tried with three bad places and one unknown target, all against a single
// world. Nothing may be left behind by any of them, so the state is checked once at the end.
TEST(GuestEntityRequests, ForgedRequestsChangeNothing)
{
    Fixture f;
    const uint32_t id = f.add(EntityType::ToskoCube);
    const size_t before = f.dim.entities->entities().size();
    for (uint8_t kind = 2; kind <= 19; ++kind) {
        if (kind == 11 || kind == 12)
            continue;
        // The value 1e30 is a finite number, so a check for that alone would let it pass. The
        // sender is put at the same place, which makes the distance between the two 0 and leaves
        // the refusal to other checks.
        for (const glm::vec3 pos : {glm::vec3(NAN, 64.0f, 0.0f), glm::vec3(INFINITY, 64.0f, 0.0f),
                                    glm::vec3(1e30f, 64.0f, 0.0f)}) {
            net::GameplayRequest r = req(kind, id, static_cast<uint8_t>(EntityType::ToskoCube));
            r.pos = pos;
            r.velocity = pos;
            r.yaw = pos.x;
            r.stack.id = items::PhysicsBall;
            r.stack.count = 1;
            // A sender standing at a non-finite place is as good as absent.
            const net::GameplayResult res = answerGameplayRequest(r, at(pos, items::PhysicsBall), f.world);
            EXPECT_EQ(res.success, 0) << "kind " << int(kind);
        }
        net::GameplayRequest ghost = req(kind, 0xFFFFFFF0u, 255);
        EXPECT_EQ(answerGameplayRequest(ghost, at(kHere), f.world).success, 0) << "kind " << int(kind);
    }
    // The queue is flushed before counting, so an entity that a refused request had still spawned
    // would be noticed.
    f.dim.entities->flushPending();
    EXPECT_EQ(f.dim.entities->entities().size(), before);
    EXPECT_FALSE(f.get(id).tamed);
    EXPECT_TRUE(f.rides.empty());
    EXPECT_TRUE(f.granted.empty());
}

// Capture works on the entities, but release looks at the blocks of the dimension itself, so this
// test needs real ground where the others use hooks.
TEST(GuestAnimalRequests, CageCapturesReleasesAndFeeds)
{
    Fixture f;
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx) {
            // Nine finished chunks with a stone floor at y 63 surround the origin. They cover x
            // and z from -16 to 31, so the spots tried near the guest lie on loaded ground.
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            c->setState(Chunk::State::Stitched);
            for (int x = 0; x < 16; ++x)
                for (int z = 0; z < 16; ++z)
                    c->setBlock(x, 63, z, BlockId::Stone);
            f.dim.world.insertChunk(c);
        }
    EntityManager& em = *f.dim.entities;
    const uint32_t cow = f.add(EntityType::Cow, glm::vec3(2.0f, 64.0f, 0.0f));
    const uint32_t zombie = f.add(EntityType::Zombie, glm::vec3(2.0f, 64.0f, 0.0f));
    const uint32_t farCow = f.add(EntityType::Cow, glm::vec3(6.5f, 64.0f, 0.0f));
    const uint32_t kith = f.add(EntityType::Kith73, glm::vec3(1.0f, 64.0f, 0.0f));

    CagedAnimalData caught;
    EXPECT_FALSE(answerCageCapture(em, {kGuest, 0, zombie}, kHere, caught)) << "not cageable";
    EXPECT_FALSE(answerCageCapture(em, {kGuest, 0, farCow}, kHere, caught)) << "6.5 blocks away";
    EXPECT_FALSE(answerCageCapture(em, {kGuest, 0, 4242}, kHere, caught)) << "no such entity";
    EXPECT_FALSE(answerCageCapture(em, {kGuest, 0, cow}, glm::vec3(NAN), caught));
    // The caught data is filled only by this success, after four refusals. It is then the pattern
    // from which all the release rows are made.
    ASSERT_TRUE(answerCageCapture(em, {kGuest, 0, cow}, kHere, caught));
    EXPECT_TRUE(caught.occupied());

    auto release = [&](CagedAnimalData a, glm::vec3 at) {
        net::InCageRelease r;
        r.clientId = kGuest;
        r.pos = at;
        r.animal = a;
        return r;
    };
    const glm::vec3 open(3.5f, 64.0f, 0.5f);
    // A ceiling a block and a half over the feet: room for a calf, not for a cow.
    f.dim.world.setBlock(3, 65, -2, BlockId::Stone);
    // The spot falls in cell x 3, z -2, right under the stone set above. The grown cow must be
    // refused here and the calf accepted, so the room is measured for the animal's own size.
    const glm::vec3 low(3.5f, 64.0f, -1.5f);
    CagedAnimalData calf = caught;
    // A negative age is a young animal. An age of -100 is accepted and -4000 is refused, so the
    // host does not believe whatever age a guest sends.
    calf.age = -100.0f;
    CagedAnimalData young = caught;
    young.age = -4000.0f;
    CagedAnimalData sick = caught;
    sick.health = NAN;
    CagedAnimalData odd = caught;
    odd.traits.bodySize = 230;
    CagedAnimalData zombieData = caught;
    zombieData.type = static_cast<uint8_t>(EntityType::Zombie);
    // The caught cow is released twice in this table, once refused and once accepted, because the
    // host judges each record by itself. The rows with spoiled data all use the open spot, so the
    // data alone can refuse them.
    struct Row {
        const char* what;
        net::InCageRelease r;
        bool ok;
    } rows[] = {
        {"7.5 blocks away", release(caught, glm::vec3(7.5f, 64.0f, 0.0f)), false},
        {"inside the ground", release(caught, glm::vec3(3.5f, 63.0f, 0.5f)), false},
        {"in an unloaded chunk", release(caught, glm::vec3(0.5f, 64.0f, 60.0f)), false},
        {"too young to exist", release(young, open), false},
        {"health not a number", release(sick, open), false},
        {"a trait out of range", release(odd, open), false},
        {"not a cageable kind", release(zombieData, open), false},
        {"free ground nearby", release(caught, open), true},
        {"a cow under a low ceiling", release(caught, low), false},
        {"a calf under it", release(calf, low), true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(answerCageRelease(f.dim, row.r, kHere), row.ok) << row.what;

    // A fixed seed makes the random feeding answers the same on each run.
    std::mt19937 rng(7);
    EXPECT_EQ(answerAnimalFeed(em, {kGuest, 0, zombie, items::AnimalFeed}, kHere, rng), 0) << "a zombie eats no feed";
    EXPECT_EQ(answerAnimalFeed(em, {kGuest, 0, farCow, items::AnimalFeed}, kHere, rng), 0) << "out of reach";
    EXPECT_EQ(answerAnimalFeed(em, {kGuest, 0, kith, items::AnimalFeed}, kHere, rng), 0) << "kith73 eats berries";
    std::set<uint8_t> berry;
    // Feeding a berry gives answer 4 or 5 at random. Twenty tries collected in a set have to show
    // both and nothing else, which also proves that the creature is not used up by being fed.
    for (int i = 0; i < 20; ++i)
        berry.insert(answerAnimalFeed(em, {kGuest, 0, kith, items::Berry}, kHere, rng));
    EXPECT_EQ(berry, (std::set<uint8_t>{4, 5}));
    EXPECT_FALSE(phoneAnswerAllowed(em, {kGuest, 0, kith}, kHere)) << "only a retro phone answers";
}

TEST(GuestAnimalRequests, ShotsAreMadeOnlyFromSaneValues)
{
    Fixture f;
    EntityManager& em = *f.dim.entities;
    net::InProjectile shot;
    shot.clientId = kGuest;
    shot.origin = glm::vec3(0.0f, 65.0f, 0.0f);
    shot.velocity = glm::vec3(10.0f, 0.0f, 0.0f);
    shot.damage = 1.0f;
    EXPECT_TRUE(fireGuestProjectile(em, shot));
    // Each bad shot starts again from the good one, so a single spoiled field is what refuses it.
    net::InProjectile bad = shot;
    bad.velocity.x = INFINITY;
    EXPECT_FALSE(fireGuestProjectile(em, bad));
    bad = shot;
    bad.damage = NAN;
    EXPECT_FALSE(fireGuestProjectile(em, bad));
    bad = shot;
    bad.kind = 20; // neither a named shot nor an Ultra variant
    EXPECT_FALSE(fireGuestProjectile(em, bad));
    // Only the first shot was made, so exactly one entity may come out of the queue. A refused
    // shot that had been queued all the same would show here.
    em.flushPending();
    ASSERT_EQ(em.entities().size(), 1u);
    EXPECT_EQ(em.entities()[0].ownerPlayer, kGuest);
    // A guest's arrow and mint volley spare the guest that loosed them.
    for (const uint8_t kind : {0, 3}) {
        net::InProjectile own = shot;
        own.kind = kind;
        ASSERT_TRUE(fireGuestProjectile(em, own));
        ASSERT_FALSE(em.pending().empty());
        EXPECT_TRUE(em.pending().back().playerShot) << int(kind);
        EXPECT_EQ(em.pending().back().ownerPlayer, kGuest);
    }
}

// A chunk the host sent arrives lit, finished and not marked for saving; a
// record too large or empty is refused.
TEST(GuestChunks, HostChunkArrivesLitAndFinished)
{
    auto source = std::make_shared<Chunk>(ChunkPos{2, -1});
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            source->setBlock(x, 60, z, BlockId::Stone);
    // The record is made with the same routine that writes chunks to the region files, and the
    // guest reads it back from these bytes alone.
    const std::vector<uint8_t> bytes = RegionManager::serializeChunk(*source);

    Dimension dim(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
    ASSERT_TRUE(installReceivedChunk(dim, {2, -1}, bytes));
    const std::shared_ptr<Chunk> got = dim.world.getChunk(ChunkPos{2, -1});
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->state(), Chunk::State::Stitched);
    // A chunk marked as changed would be written into the guest's own save, so receiving one must
    // leave it unmarked.
    EXPECT_FALSE(got->dirty());
    EXPECT_EQ(got->getBlock(5, 60, 5), BlockId::Stone);
    // Chunk (2, -1) starts at x 32 and z -16, so the cell 5 in from each edge is at x 37 and z
    // -11. Full light above the stone and none below show that the sky light was worked out on
    // arrival, as the test sets none.
    EXPECT_EQ(dim.world.getSky(2 * 16 + 5, 61, -16 + 5), 15) << "open sky above the floor";
    EXPECT_EQ(dim.world.getSky(2 * 16 + 5, 59, -16 + 5), 0) << "under the floor";
    EXPECT_FALSE(installReceivedChunk(dim, {3, 3}, {}));
}

// An accepted chunk is no longer pristine and counts as received; one whose
// bytes are refused leaves the book as it was, so it is asked for again.
TEST(GuestChunks, AcceptedChunkCountsAsReceivedOnlyWhenInstalled)
{
    const std::vector<uint8_t> bytes = RegionManager::serializeChunk(Chunk(ChunkPos{1, 1}));
    Dimension dim(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
    ClientChunkBook book;
    // Both chunks start out as ones the host called untouched. One then gets good bytes and the
    // other none, which shows the book changing for the first and staying as it was for the
    // second.
    book.pristineChunks = {ChunkPos{1, 1}, ChunkPos{4, 4}};

    ASSERT_TRUE(acceptReceivedChunk(dim, book, {1, 1}, bytes));
    EXPECT_EQ(book.receivedChunks.count(ChunkPos{1, 1}), 1u);
    EXPECT_EQ(book.pristineChunks.count(ChunkPos{1, 1}), 0u);

    EXPECT_FALSE(acceptReceivedChunk(dim, book, {4, 4}, {}));
    EXPECT_EQ(book.receivedChunks.count(ChunkPos{4, 4}), 0u);
    EXPECT_EQ(book.pristineChunks.count(ChunkPos{4, 4}), 1u);
    // A refused record must not leave an empty chunk in the world either, since that would look
    // like land.
    EXPECT_EQ(dim.world.getChunk(ChunkPos{4, 4}), nullptr);
}

// Pristine tells the guest that the seed's own terrain stands there, so no bytes need to be sent.
// A chunk that differs from the seed has to go out as bytes, and one the host cannot vouch for
// gets no answer yet.
TEST(GuestChunks, PristineOrBytesOncePerStep)
{
    Dimension dim(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
    auto untouched = std::make_shared<Chunk>(ChunkPos{0, 0});
    untouched->setState(Chunk::State::Generated);
    dim.world.insertChunk(untouched);
    auto edited = std::make_shared<Chunk>(ChunkPos{1, 0});
    edited->setState(Chunk::State::Generated);
    edited->markEdited();
    dim.world.insertChunk(edited);
    ChunkServeCache cache;
    const std::vector<uint8_t>* bytes = nullptr;
    EXPECT_EQ(serveChunk(dim, DimId::Overworld, {0, 0}, cache, &bytes), ChunkReply::Pristine);
    EXPECT_EQ(serveChunk(dim, DimId::Overworld, {0, 0}, cache, &bytes), ChunkReply::Pristine) << "the second guest";
    EXPECT_EQ(serveChunk(dim, DimId::Overworld, {1, 0}, cache, &bytes), ChunkReply::Bytes) << "edited: always bytes";
    ASSERT_NE(bytes, nullptr);
    EXPECT_FALSE(bytes->empty());
    const std::vector<uint8_t>* again = nullptr;
    EXPECT_EQ(serveChunk(dim, DimId::Overworld, {1, 0}, cache, &again), ChunkReply::Bytes);
    // The second request returns the very same pointer, not just equal bytes, so the record was
    // not encoded again. The pointer leads into the cache and is good only as long as the cache
    // is.
    EXPECT_EQ(again, bytes) << "serialised once per step";
    // The chunk is not loaded and this dimension has no folder, so nothing can have changed it.
    // That makes it untouched terrain.
    EXPECT_EQ(serveChunk(dim, DimId::Overworld, {9, 9}, cache, &bytes), ChunkReply::Pristine) << "on no disk";
    // The block lies at x 131, in chunk 8, which is not loaded. The edit waits for the chunk, so
    // calling the land untouched would lose the edit for the guest.
    dim.world.setBlock(8 * 16 + 3, 40, 3, BlockId::Glass); // ahead of the generator
    EXPECT_EQ(serveChunk(dim, DimId::Overworld, {8, 0}, cache, &bytes), ChunkReply::None)
        << "an edit waiting for its land is neither untouched terrain nor sent without it";

    // A pocket's land does not come from the world's seed, so even an unedited chunk goes out as
    // bytes. One that is not loaded is answered with None, where the overworld would have said
    // Pristine.
    Dimension pocket(DimId::JorvPocket, 77, "", false, GenMode::Superflat, SuperflatConfig{});
    auto generated = std::make_shared<Chunk>(ChunkPos{0, 0});
    generated->setState(Chunk::State::Generated);
    pocket.world.insertChunk(generated);
    ChunkServeCache other;
    EXPECT_EQ(serveChunk(pocket, DimId::JorvPocket, {0, 0}, other, &bytes), ChunkReply::Bytes)
        << "a pocket's terrain is not the seed's";
    EXPECT_EQ(serveChunk(pocket, DimId::JorvPocket, {5, 5}, other, &bytes), ChunkReply::None);
}

// The records a step encodes together on the worker pool are, byte for byte,
// what encoding each chunk alone gives: edited loaded chunks and chunks read
// back from the region files alike; a chunk two guests ask for is encoded once.
TEST(GuestChunks, ABatchEncodedOnTheWorkersMatchesEachChunkAlone)
{
    const std::filesystem::path folder = testsupport::freshTempDir("tevak2_serve_batch");
    Dimension dim(DimId::Overworld, 3, folder.string(), false, GenMode::Superflat, SuperflatConfig{});
    // Region files exist only for a dimension that has a folder. The half of the test that reads
    // stored chunks depends on them.
    ASSERT_NE(dim.regions, nullptr);
    // Every chunk different, so that a record given to the wrong request shows.
    auto painted = [](ChunkPos pos, int salt) {
        auto c = std::make_shared<Chunk>(pos);
        // The salt changes both the height and the pattern, from 40 layers at salt 0 to 194 at
        // salt 22.
        for (int y = 0; y < 40 + salt * 7; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    if ((x * 3 + z * 5 + y + salt) % (2 + salt % 5) == 0)
                        c->setBlock(x, y, z, (x + salt) % 2 == 0 ? BlockId::Stone : BlockId::Dirt);
        c->setState(Chunk::State::Generated);
        // Without the edit mark these chunks would be reported as untouched and no bytes would be
        // compared.
        c->markEdited();
        return c;
    };
    std::unordered_map<ChunkPos, std::vector<uint8_t>> expected;
    std::vector<ChunkPos> asked;
    for (int i = 0; i < 12; ++i) {
        // The twelve positions run from -2 to 1 in x and from -1 to 1 in z. Chunk (0, 0) is among
        // them, at i = 6, and is the one a second guest asks for below.
        const ChunkPos pos{i % 4 - 2, i / 4 - 1};
        const auto c = painted(pos, i);
        expected[pos] = RegionManager::serializeChunk(*c);
        dim.world.insertChunk(c);
        asked.push_back(pos);
    }
    for (int i = 0; i < 3; ++i) {
        const ChunkPos pos{10 + i, 10};
        const auto c = painted(pos, 20 + i);
        // These three chunks are saved but never put into the world, so the host can only get them
        // from the region files. The expected record is made from the chunk as read back, because
        // that is what the host encodes.
        dim.regions->saveChunk(*c);
        Chunk back(pos); // the record as the host reads it back, encoded here alone
        ASSERT_TRUE(dim.regions->loadChunk(pos, back));
        expected[pos] = RegionManager::serializeChunk(back);
        asked.push_back(pos);
    }
    asked.push_back({0, 0}); // a second guest's ask for a chunk of the step
    asked.push_back({40, 40}); // neither loaded nor stored: untouched

    ChunkServeCache cache;
    ChunkEncodeBatch batch;
    std::vector<PlannedChunkReply> plans;
    for (const ChunkPos& pos : asked)
        plans.push_back(planChunkReply(dim, DimId::Overworld, pos, cache, batch));
    // One job a chunk however many ask; the unknown one is looked for in the regions too.
    EXPECT_EQ(batch.jobs.size(), 16u);
    // The records exist only after this call. Planning fills the batch, this step encodes it and
    // finishing hands the bytes out, so the three must keep this order.
    encodeChunkRecords(batch);
    for (size_t i = 0; i < asked.size(); ++i) {
        const std::vector<uint8_t>* bytes = nullptr;
        const ChunkReply reply = finishChunkReply(plans[i], dim, DimId::Overworld, asked[i], cache, batch, &bytes);
        const auto want = expected.find(asked[i]);
        if (want == expected.end()) {
            // The unknown chunk had a job, since the region files had to be searched for it.
            // Having found nothing, it ends as untouched terrain and not as an empty record.
            EXPECT_EQ(reply, ChunkReply::Pristine) << asked[i].x << "," << asked[i].z;
            continue;
        }
        ASSERT_EQ(reply, ChunkReply::Bytes) << asked[i].x << "," << asked[i].z;
        ASSERT_NE(bytes, nullptr);
        // The records are compared inside a truth check, so a mismatch prints the chunk's position
        // and not thousands of bytes.
        EXPECT_TRUE(*bytes == want->second) << asked[i].x << "," << asked[i].z;
    }
    std::filesystem::remove_all(folder);
}

// A step's requests go out nearest ring first around the guest that asked,
// the rings of several guests interleaved and the order of asking kept within
// a ring; a guest the host does not place goes last.
TEST(GuestChunks, RequestsAreAnsweredNearestRingFirst)
{
    const std::map<uint8_t, ChunkPos> at{{1, {0, 0}}, {2, {100, 100}}};
    // A client that is not in the map gives no place at all, which is different from standing at
    // chunk (0, 0).
    const auto where = [&at](uint8_t client) -> std::optional<ChunkPos> {
        const auto it = at.find(client);
        return it == at.end() ? std::nullopt : std::optional<ChunkPos>(it->second);
    };
    struct Case {
        const char* what;
        std::vector<net::InChunkRequest> requests;
        // The expected order lists indexes into the requests, not the requests themselves.
        std::vector<size_t> order;
    };
    // A ring is the larger of the x and z distances. In the first case the rings are 5, 2, 1 and
    // 0, so the order is reversed. In the second, (2, 0), (-2, 1) and (0, 2) are all ring 2 and
    // keep their order, though (-2, 1) is further off in a straight line. The third has rings 3,
    // 1, 2 and 0, measured from two guests.
    const std::vector<Case> cases = {
        {"one guest, far asked first", {{1, 0, {5, 0}}, {1, 0, {0, -2}}, {1, 0, {1, 1}}, {1, 0, {0, 0}}}, {3, 2, 1, 0}},
        {"ties keep the asking order", {{1, 0, {2, 0}}, {1, 0, {-2, 1}}, {1, 0, {0, 2}}}, {0, 1, 2}},
        {"two guests' rings interleave",
         {{1, 0, {3, 0}}, {1, 0, {1, 0}}, {2, 0, {102, 100}}, {2, 0, {100, 100}}},
         {3, 1, 2, 0}},
        {"a guest it cannot place goes last", {{9, 0, {0, 0}}, {1, 0, {7, 7}}}, {1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestRequestsFirst(c.requests, where), c.order) << c.what;
}

TEST(GuestTravel, RefusalsTargetsAndArrivals)
{
    // Any cause but 0 marks the trip as an exit to spawn and not a walk through a portal. The
    // usual position is chosen so that the scaling between worlds comes out in whole numbers.
    auto trip = [](uint8_t from, uint8_t to, uint8_t cause = 0, glm::vec3 pos = glm::vec3(800.0f, 70.0f, -400.0f)) {
        net::InWorldTravel r;
        r.clientId = kGuest;
        r.fromDimension = from;
        r.target = to;
        r.spawn = cause != 0;
        r.position = pos;
        return r;
    };
    // A player bound to Jade may not leave by a portal but is not refused at its exit. The exit
    // can be allowed because travelTarget turns that trip back to Jade for a bound world, as
    // checked below.
    struct Row {
        const char* what;
        net::InWorldTravel r;
        bool arkOpen;
        bool refused;
        bool jadeBound = false;
    } rows[] = {
        {"overworld to inferno", trip(0, 1), false, false},
        {"out of Jade", trip(4, 0), false, false},
        {"out of Jade, bound to it", trip(4, 0), false, true, true},
        {"out of Jade by its exit", trip(4, 0, 1), false, false},
        {"out of Jade by its exit, bound to it", trip(4, 0, 1), false, false, true},
        {"within Jade", trip(4, 4), false, false},
        {"within Jade, bound to it", trip(4, 4), false, false, true},
        {"into Jade, bound to it", trip(0, 4), false, false, true},
        {"out of a dungeon run", trip(10, 4), false, true},
        {"into a dungeon run", trip(0, 10), false, true},
        {"to the sky world", trip(0, 6), false, true},
        {"ark locked", trip(0, 7), false, true},
        {"ark open", trip(0, 7), true, false},
        {"no such dimension", trip(0, 40), true, true},
        {"from nowhere", trip(0, 1, 0, glm::vec3(NAN)), true, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(travelRefused(row.r, row.arkOpen, row.jadeBound), row.refused) << row.what;

    HostTravelState t;
    // The guest asked for 0 but ends in 4. The target is worked out by the host from where the
    // trip starts, and the asked one is used only when no rule applies.
    EXPECT_EQ(travelTarget(trip(10, 0, 1), t, false), 4) << "a run's exit is Jade";
    EXPECT_EQ(travelTarget(trip(2, 9, 1), t, false), 0) << "other exits go home";
    EXPECT_EQ(travelTarget(trip(4, 0, 1), t, false), 0) << "a return to spawn leaves Jade";
    EXPECT_EQ(travelTarget(trip(4, 0, 1), t, true), 4) << "a world bound to Jade keeps its players there";
    // The way back is kept for each guest. It beats the dimension asked for, so a request for 0
    // goes to 5, and the arrival below is the stored place without any scaling.
    t.zodazedReturns[kGuest] = JorvReturn{5, glm::vec3(1.0f, 2.0f, 3.0f)};
    EXPECT_EQ(travelTarget(trip(12, 0), t, false), 5) << "the Zodazed sends back where one came from";

    // A flat height of 70 makes the arrival heights readable: 86 is the ground plus 16 and 71 the
    // ground plus 1.
    auto height = [](int, int) { return 70; };
    const auto inferno = travelArrival(trip(0, 1), 1, t, height);
    ASSERT_TRUE(inferno);
    // Going into dimension 1 divides x and z by 8, so 800 and -400 become 100 and -50. The way
    // back multiplies by 8, so 10 and 5 become 80 and 40.
    EXPECT_EQ(*inferno, glm::vec3(100.0f, 80.0f, -50.0f));
    EXPECT_EQ(*travelArrival(trip(1, 0, 0, glm::vec3(10.0f, 60.0f, 5.0f)), 0, t, height), glm::vec3(80.0f, 86.0f, 40.0f));
    EXPECT_EQ(*travelArrival(trip(2, 0, 1), 0, t, height), glm::vec3(0.5f, 71.0f, 0.5f));
    EXPECT_EQ(*travelArrival(trip(12, 0), 5, t, height), glm::vec3(1.0f, 2.0f, 3.0f));
    // An empty answer means that this function has no place to give. The caller must check for it
    // before using the arrival.
    EXPECT_FALSE(travelArrival(trip(10, 4, 1), 4, t, height)) << "a run's way out is the host's to place";
    EXPECT_EQ(travelArrival(trip(0, 8), 8, t, height)->y, 32.0f);

    // The stored return applies only when the trip really goes back to its dimension, 4 here.
    // Bound for 0, the guest keeps the x and z it asked for and lands 16 above the ground. An exit
    // ignores the stored place altogether.
    t.wingReturns[kGuest] = JorvReturn{4, glm::vec3(-7.0f, 90.2f, 12.0f)};
    EXPECT_EQ(*travelArrival(trip(14, 4), 4, t, height), glm::vec3(-7.0f, 90.2f, 12.0f)) << "out of the wing as it came in";
    EXPECT_EQ(*travelArrival(trip(14, 0), 0, t, height), glm::vec3(800.0f, 86.0f, -400.0f)) << "elsewhere as asked";
    EXPECT_EQ(travelArrival(trip(14, 4, 1), 4, t, height)->y, 71.0f) << "an exit goes by its own rule";
}

// The Latte gate stands in the Zodazed: a walk through it goes on to the
// islands, and a walk back out of them ends where the guest came in.
TEST(GuestTravel, TheLatteGateLeadsOnFromTheZodazedAndBackToWhereTheGuestCameIn)
{
    // The block belongs to the pair of worlds in both directions. Air in the last row means that
    // no portal block stands for that trip.
    const struct {
        uint8_t from, to;
        BlockId portal;
    } portals[] = {
        {0, 12, BlockId::ZodazedPortal}, {12, 0, BlockId::ZodazedPortal}, {12, 11, BlockId::CirrusPortal},
        {11, 12, BlockId::CirrusPortal}, {11, 0, BlockId::CirrusPortal},  {0, 1, BlockId::InfernoPortal},
        {1, 0, BlockId::InfernoPortal},  {0, 2, BlockId::SecondPortal},   {0, 4, BlockId::Air},
    };
    for (const auto& p : portals)
        EXPECT_EQ(portalBlockOfTrip(p.from, p.to), p.portal) << int(p.from) << " to " << int(p.to);

    auto trip = [](uint8_t from, uint8_t to, uint8_t cause = 0) {
        net::InWorldTravel r;
        r.clientId = kGuest;
        r.fromDimension = from;
        r.target = to;
        r.spawn = cause != 0;
        r.position = glm::vec3(30.0f, 60.0f, -20.0f);
        return r;
    };
    auto height = [](int, int) { return 50; };
    HostTravelState t;
    t.zodazedReturns[kGuest] = JorvReturn{0, glm::vec3(41.0f, 70.0f, 40.0f)};
    // A return to dimension 0 is kept for this guest, yet the walk on to 11 must not use it.
    // Otherwise the guest could never get through the gate to the islands.
    EXPECT_EQ(travelTarget(trip(12, 11), t, false), 11) << "the Latte gate is no way back";
    EXPECT_EQ(travelArrival(trip(12, 11), 11, t, height)->x, 30.0f) << "nor its arrival";
    // True here means that the given arrival is only a starting point and a landing has to be
    // looked for from there.
    EXPECT_TRUE(arrivalLandsByScan(trip(12, 11), 11, t));
    EXPECT_EQ(travelTarget(trip(12, 0), t, false), 0) << "the return portal still is";

    // This has to come before the return is stored, as it shows the plain case: with nothing kept,
    // the asked dimension stands.
    EXPECT_EQ(travelTarget(trip(11, 12), t, false), 12) << "no way back kept: as asked";
    t.latteReturns[kGuest] = JorvReturn{12, glm::vec3(5.0f, 64.0f, 9.0f)};
    // Asked for 12 or for 0, the guest goes to the stored dimension and place. What the guest's
    // game names as the target makes no difference once a return is kept.
    for (uint8_t asked : {uint8_t{12}, uint8_t{0}}) {
        EXPECT_EQ(travelTarget(trip(11, asked), t, false), 12) << "asked " << int(asked);
        EXPECT_EQ(*travelArrival(trip(11, asked), 12, t, height), glm::vec3(5.0f, 64.0f, 9.0f));
        EXPECT_TRUE(arrivalLandsByScan(trip(11, asked), 12, t)) << "raised over the gate: a landing is looked for";
    }
    EXPECT_EQ(travelTarget(trip(11, 0, 1), t, false), 0) << "an exit goes home";
    EXPECT_EQ(travelTarget(trip(11, 11), t, false), 11) << "a trip within the islands is no way out";
}

TEST(GuestTravel, PocketArrivalNeedsGroundRoomAndTerrain)
{
    Dimension pocket(DimId::JorvPocket, 77, "", false, GenMode::Superflat, SuperflatConfig{});
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            // The land is loaded only from x -16 to 31. The try at x 40.5 therefore falls in a
            // chunk that is not there.
            c->setState(Chunk::State::Generated);
            pocket.world.insertChunk(c);
        }
    BlockRegistry::init();
    // This single stone is the ground under the arrival cell. The chunks are otherwise empty, so
    // the cell beside it is air.
    pocket.world.setBlockWithState(2, 63, 2, BlockId::Stone, 0);
    net::InWorldTravel r;
    r.pocketFlag = 1;
    r.arrival = glm::vec3(2.5f, 64.0f, 2.5f);
    // The footing lists the cells that have to be solid before the guest may stand there. One cell
    // of air among them is enough to hold the arrival back, as the added second cell shows.
    r.footing = {glm::ivec3(2, 63, 2)};
    EXPECT_TRUE(pocketArrivalReady(pocket, r));
    r.footing.push_back(glm::ivec3(3, 63, 2));
    EXPECT_FALSE(pocketArrivalReady(pocket, r)) << "a footing cell of air";
    r.footing.pop_back();
    // The feet are in y 64 and the head in y 65, so a stone there leaves the footing good but the
    // body without room.
    pocket.world.setBlockWithState(2, 65, 2, BlockId::Stone, 0);
    EXPECT_FALSE(pocketArrivalReady(pocket, r)) << "no head room";
    r.arrival = glm::vec3(40.5f, 64.0f, 2.5f);
    EXPECT_FALSE(pocketArrivalReady(pocket, r)) << "terrain not there";
    r.arrival = glm::vec3(NAN);
    EXPECT_FALSE(pocketArrivalReady(pocket, r));
}

TEST(GuestTravel, RespawnStandsOnDryGround)
{
    BlockRegistry::init();
    // The blocked rows all end at z 1.5, one cell from the arrival, on the same floor. The arrival
    // at y 78 keeps its x and z and comes down 14 blocks instead.
    struct Row {
        const char* what;
        std::vector<std::pair<glm::ivec3, BlockId>> cells;
        glm::vec3 arrival;
        glm::vec3 stand;
    } rows[] = {
        {"open ground stays", {}, {2.5f, 64.0f, 2.5f}, {2.5f, 64.0f, 2.5f}},
        {"high in the air drops to the ground", {}, {2.5f, 78.0f, 2.5f}, {2.5f, 64.0f, 2.5f}},
        {"lava at the feet", {{{2, 64, 2}, BlockId::Lava}}, {2.5f, 64.0f, 2.5f}, {2.5f, 64.0f, 1.5f}},
        {"a lava pool under the arrival",
         {{{2, 63, 2}, BlockId::Lava}, {{2, 62, 2}, BlockId::Lava}},
         {2.5f, 64.0f, 2.5f},
         {2.5f, 64.0f, 1.5f}},
        {"water at the head", {{{2, 65, 2}, BlockId::Water}}, {2.5f, 64.0f, 2.5f}, {2.5f, 64.0f, 1.5f}},
        {"inside a block", {{{2, 64, 2}, BlockId::Stone}}, {2.5f, 64.0f, 2.5f}, {2.5f, 64.0f, 1.5f}},
    };
    for (const Row& row : rows) {
        // Each row gets its own world, so the lava or water of one row cannot change the search in
        // the next.
        Dimension d(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                c->setState(Chunk::State::Generated);
                d.world.insertChunk(c);
            }
        // The floor reaches from -6 to 10 both ways, which leaves free ground on all sides of the
        // arrival cell. The row's own cells are set afterwards so that they can replace parts of
        // it.
        for (int z = -6; z <= 10; ++z)
            for (int x = -6; x <= 10; ++x)
                d.world.setBlockWithState(x, 63, z, BlockId::Stone, 0);
        for (const auto& [cell, block] : row.cells)
            d.world.setBlockWithState(cell.x, cell.y, cell.z, block, 0);
        const glm::vec3 at = respawnStand(d.world, row.arrival);
        EXPECT_EQ(at, row.stand) << row.what;
        // floor is used because a plain conversion to int rounds towards zero and would pick the
        // wrong cell for a negative coordinate.
        const glm::ivec3 feet(std::floor(at.x), std::floor(at.y), std::floor(at.z));
        // Besides the exact place, the rule itself is checked: solid ground below, and neither a
        // solid block nor a liquid in the two cells of the body.
        EXPECT_TRUE(BlockRegistry::get(d.world.getBlock(feet.x, feet.y - 1, feet.z)).solid) << row.what;
        for (int up = 0; up < 2; ++up) {
            const BlockDef& b = BlockRegistry::get(d.world.getBlock(feet.x, feet.y + up, feet.z));
            EXPECT_FALSE(b.solid || b.liquid) << row.what;
        }
    }
    // With no chunk loaded there is no ground to find. The search has to give up and return the
    // arrival unchanged, not walk away from it.
    Dimension empty(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    EXPECT_EQ(respawnStand(empty.world, glm::vec3(0.5f, 70.0f, 0.5f)), glm::vec3(0.5f, 70.0f, 0.5f))
        << "no terrain: the arrival stands";
}

TEST(RemoteWorlds, RidesAndPickups)
{
    Fixture f;
    EntityManager& em = *f.dim.entities;
    const uint32_t mount = f.add(EntityType::Donkey, glm::vec3(0.5f, 80.0f, 0.5f));
    const uint32_t cow = f.add(EntityType::Cow, glm::vec3(0.5f, 80.0f, 4.5f));
    net::PlayerState rider;
    rider.id = kGuest;
    // The move sent is far longer than any real input. The speed that comes out is four times the
    // donkey's own, so the cap follows the creature and not what the guest sends.
    rider.rideMove = glm::vec2(1000.0f, 0.0f);
    rider.yaw = 45.0f;
    EXPECT_TRUE(stepRemoteRide(em, rider, RemoteRide{0, mount}, 0.05f));
    const Entity& m = f.get(mount);
    EXPECT_NEAR(glm::length(glm::vec2(m.vel.x, m.vel.z)), 4.0f * mobDef(EntityType::Donkey).moveSpeed, 1e-3f)
        << "the guest's input is capped";
    EXPECT_EQ(m.yaw, 45.0f);
    EXPECT_FALSE(stepRemoteRide(em, rider, RemoteRide{0, cow}, 0.05f)) << "a cow is no mount";
    EXPECT_FALSE(stepRemoteRide(em, rider, RemoteRide{0, 999}, 0.05f));
    // The entity is still in the list but no longer alive. A false answer is what tells the caller
    // that the ride is over.
    f.get(mount).alive = false;
    EXPECT_FALSE(stepRemoteRide(em, rider, RemoteRide{0, mount}, 0.05f)) << "the mount died";

    em.spawnDrop(glm::vec3(10.0f, 64.0f, 10.0f), ItemStack(items::Lead, 2), glm::vec3(0.0f));
    em.spawnDrop(glm::vec3(10.5f, 64.0f, 10.0f), ItemStack(items::Berry, 1), glm::vec3(0.0f));
    em.flushPending();
    // A fresh drop cannot be picked up for a moment. Clearing the delay lets the pickups below
    // happen without running the entities forward.
    for (Entity& e : em.mutableEntities())
        e.pickupDelay = 0.0f;
    net::PlayerState guest;
    guest.id = kGuest;
    guest.pos = glm::vec3(10.0f, 64.0f, 11.0f);
    std::vector<ItemStack> got;
    const auto take = [&](const ItemStack& s) { got.push_back(s); };
    // The dead guest is tried first, while both drops lie about one block away, so the refusal
    // cannot come from an empty floor.
    guest.health = 0.0f;
    EXPECT_FALSE(remotePickup(em, guest, take)) << "a guest lying dead";
    EXPECT_TRUE(got.empty());
    guest.health = 20.0f;
    EXPECT_TRUE(remotePickup(em, guest, take));
    EXPECT_EQ(got.size(), 1u) << "one pickup a frame";
    // Two drops need two calls, and the third finds nothing left and says so. A caller that wants
    // more has to ask again on later frames.
    EXPECT_TRUE(remotePickup(em, guest, take));
    EXPECT_FALSE(remotePickup(em, guest, take));
    EXPECT_EQ(got.size(), 2u);
    EXPECT_FALSE(remoteTargetable(1, 20.0f)) << "creative";
    EXPECT_FALSE(remoteTargetable(0, 0.0f)) << "dead";
    EXPECT_TRUE(remoteTargetable(9, 1.0f));
}

// The admin records used here hold the action in their second field and its values after it.
// Action 6 gives items, 4 adds experience, 5 sets an effect, 0 a mode, 1 kills and 3 clears the
// inventory.
TEST(ClientResults, MessagesAdminActionsAndFeeds)
{
    EXPECT_EQ(gameplayResultLine(1, false), "[DROP] The host rejected the item drop; nothing was removed.");
    EXPECT_EQ(gameplayResultLine(2, true), "[RIDE] Mounted. Sneak to dismount.");
    EXPECT_EQ(gameplayResultLine(9, true), "");
    EXPECT_EQ(gameplayResultLine(15, false), "[SUMMON] The host rejected the spawn request.");
    EXPECT_EQ(gameplayResultLine(200, false), "") << "an unknown kind shows nothing";

    ItemRegistry::init();
    Player p;
    Inventory inv;
    const std::string line = "[HOST] A session command updated your player.";
    EXPECT_EQ(applyAdminAction(p, inv, {0, 6, 0, 5, 0}), line) << "item 0 gives nothing but the line";
    // No item has the number 60000. The line is still shown, so the message alone does not mean
    // that something was given.
    EXPECT_EQ(applyAdminAction(p, inv, {0, 6, 60000, 5, 0}), line);
    EXPECT_EQ(inv.count(items::Lead), 0);
    EXPECT_EQ(applyAdminAction(p, inv, {0, 6, items::Lead, 100000, 0}), line);
    EXPECT_EQ(inv.count(items::Lead), 6400) << "the count is capped";
    // Adding 100,000 would pass the largest 32-bit number, 2147483647, and must stop there, not
    // wrap to a negative value. The first subtraction then brings it to exactly 0 and the second
    // shows that it does not go below.
    p.xp = 2147483000;
    applyAdminAction(p, inv, {0, 4, 100000, 0, 0});
    EXPECT_EQ(p.xp, 2147483647);
    applyAdminAction(p, inv, {0, 4, -2147483647, 0, 0});
    applyAdminAction(p, inv, {0, 4, -2147483647, 0, 0});
    EXPECT_EQ(p.xp, 0);
    EXPECT_EQ(applyAdminAction(p, inv, {0, 5, 2, -1, 100}), "") << "a negative amplifier skips the line";
    // Mode 42 does not exist, so the player stays in Survival although the line is printed.
    EXPECT_EQ(applyAdminAction(p, inv, {0, 0, 42, 0, 0}), line);
    EXPECT_EQ(p.mode, GameMode::Survival) << "no eleventh mode";
    applyAdminAction(p, inv, {0, 1, 0, 0, 0});
    EXPECT_EQ(p.health, 0.0f);
    EXPECT_EQ(p.lastHarm, HarmKind::Command) << "the death names no creature nearby";
    applyAdminAction(p, inv, {0, 3, 0, 0, 0});
    EXPECT_EQ(inv.count(items::Lead), 0);

    // The codes say what the guest's own bag gives or gets: 5 gives a balloon, 4 takes a berry, 2
    // takes animal feed and 3 takes nothing, written 0xFFFF. A code it does not know reads like 0.
    EXPECT_EQ(feedResultEffect(5).give, items::Kith73Balloon);
    EXPECT_EQ(feedResultEffect(4).take, items::Berry);
    EXPECT_EQ(feedResultEffect(2).take, items::AnimalFeed);
    EXPECT_EQ(feedResultEffect(3).take, 0xFFFF);
    EXPECT_EQ(feedResultEffect(9).line, feedResultEffect(0).line);
}

TEST(MobReplicationHost, GuestRidersShowAsOwners)
{
    std::vector<net::MobState> mobs(2);
    mobs[0].id = 11;
    mobs[1].id = 12;
    // Rider 9 sits on an entity with id 11 too, but in dimension 1. An id is only good together
    // with its dimension, so mob 11 here must stay unmarked.
    std::map<uint8_t, RemoteRide> rides{{kGuest, RemoteRide{0, 12}}, {9, RemoteRide{1, 11}}};
    markRemoteRiders(mobs, rides, DimId::Overworld, {});
    EXPECT_EQ(mobs[0].companionFlags, 0) << "the other ride is in another world";
    EXPECT_EQ(mobs[1].ownerPlayer, kGuest);
    EXPECT_EQ(mobs[1].companionFlags & 4, 4);
    std::vector<net::MobState> pocket(1);
    pocket[0].id = 5;
    std::map<uint8_t, RemoteRide> pocketRides{{kGuest, RemoteRide{13, 5}}};
    // All pockets share the number 13, so the dimension does not say whose pocket a ride is in.
    // The last argument answers that for each guest: with false the mob is left alone, with true
    // it gets its rider.
    markRemoteRiders(pocket, pocketRides, DimId::JorvPocket, [](uint8_t) { return false; });
    EXPECT_EQ(pocket[0].companionFlags, 0) << "someone else's pocket";
    markRemoteRiders(pocket, pocketRides, DimId::JorvPocket, [](uint8_t g) { return g == kGuest; });
    EXPECT_EQ(pocket[0].ownerPlayer, kGuest);
}

TEST(PortalPreviewNet, AsksReplaceOlderOnesAndRulesRefuse)
{
    HostPreviewState st;
    auto ask = [](uint8_t player, uint32_t id, int32_t nearDim, int32_t farDim) {
        net::InPortalPrepare p;
        p.player = player;
        p.requestId = id;
        p.first.dim = nearDim;
        p.second.dim = farDim;
        return p;
    };
    // One ask is kept for each player. Player 1's request 12 removes its 10 and joins the end, so
    // 11 now comes first. The last argument says whether the ark is open.
    acceptPortalPreparations(st, {ask(1, 10, 0, 1), ask(2, 11, 0, 2), ask(1, 12, 0, 3)}, false);
    ASSERT_EQ(st.pending.size(), 2u);
    EXPECT_EQ(st.pending[0].requestId, 11u);
    EXPECT_EQ(st.pending[1].requestId, 12u) << "the newer ask replaces the older";
    const auto ids = [](const std::vector<net::InPortalPrepare>& asks) {
        std::vector<uint32_t> out;
        for (const net::InPortalPrepare& a : asks)
            out.push_back(a.requestId);
        return out;
    };
    // Player 2's older ask is dropped although the new one is refused. Keeping it would prepare a
    // view the player has already turned away from, so only request 12 is left.
    EXPECT_EQ(ids(acceptPortalPreparations(st, {ask(2, 13, 4, 0)}, false)), std::vector<uint32_t>{13})
        << "the refused asks come back for the host to answer";
    EXPECT_EQ(st.pending.size(), 1u) << "Jade into the overworld is refused, and the old ask is gone";
    // Requests 14 and 15 break a rule and come back. Request 16 stays within Jade and is added,
    // which makes two pending with 12 before it.
    EXPECT_EQ(ids(acceptPortalPreparations(st, {ask(3, 14, 0, 7), ask(4, 15, 10, 0), ask(5, 16, 4, 4)}, false)),
              (std::vector<uint32_t>{14, 15}));
    ASSERT_EQ(st.pending.size(), 2u) << "the locked ark and the dungeon are refused; Jade to Jade is not";
    EXPECT_EQ(st.pending[1].requestId, 16u);
    EXPECT_TRUE(acceptPortalPreparations(st, {ask(3, 17, 0, 7)}, true).empty());
    EXPECT_EQ(st.pending.back().requestId, 17u) << "the ark once open";
}

TEST(PortalPreviewNet, StagedChunksInstallTwoAFrame)
{
    Dimension there(DimId::Inferno, 3, "", false, GenMode::Superflat, SuperflatConfig{});
    Dimension here(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
    PortalPreviewState st;
    PortalOpening far;
    far.dim = 1;
    PortalOpening gone;
    gone.dim = 9;
    PortalOpening near;
    near.dim = 0;
    // Eighteen chunks belong to a world that exists. Two more follow them: one for a world that
    // does not, and one for a chunk already held here.
    for (int i = 0; i < 18; ++i)
        st.staged.push_back(PortalChunkStage{far, ChunkPos{i, 0}, {1, 2, 3}});
    st.staged.push_back(PortalChunkStage{gone, ChunkPos{0, 0}, {1}});
    st.staged.push_back(PortalChunkStage{near, ChunkPos{5, 5}, {1}});
    const auto dimOf = [&](const PortalOpening& o) -> Dimension* {
        return o.dim == 1 ? &there : o.dim == 0 ? &here : nullptr;
    };
    int installs = 0, frames = 0;
    const auto install = [&](Dimension&, ChunkPos, const std::vector<uint8_t>&) { ++installs; };
    // The limit of 100 ends the loop with a failed check, not a hang, should the installs ever
    // stall.
    while (installs < 18 && frames < 100) {
        // The check handed in here says that the local world holds whatever chunk it is asked
        // about. That is what keeps the chunk at (5, 5) from being installed over the one in use.
        installStagedPreviewChunks(st, dimOf, &here, [](ChunkPos) { return true; }, install);
        ++frames;
    }
    EXPECT_EQ(frames, 9) << "eighteen chunks take nine frames";
    // One more frame clears the two chunks left over. Neither may raise the count, and both have
    // to leave the queue or they would be looked at for ever.
    installStagedPreviewChunks(st, dimOf, &here, [](ChunkPos) { return true; }, install);
    EXPECT_EQ(installs, 18) << "a chunk without its world is dropped; one held here is not installed again";
    EXPECT_TRUE(st.staged.empty());
    EXPECT_EQ(st.installed[&there].size(), 18u);
    EXPECT_EQ(st.installed[&here].count(ChunkPos{5, 5}), 1u) << "but it is recorded";
}

TEST(ClientStepInbox, HostResultsReachTheLocalGame)
{
    Session s;
    NetplayRefs netplay = netplayRefs(s);
    BlockRegistry::init();
    ItemRegistry::init();
    s.world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
    Dimension& d = *s.world.dimensions[0];
    // Only chunk (0, 0) is loaded. Edits up to x 15 can be applied at once and those at x 40 and
    // 41, in chunk 2, have to wait.
    auto here = std::make_shared<Chunk>(ChunkPos{0, 0});
    here->setState(Chunk::State::Generated);
    d.world.insertChunk(here);
    s.world.inventory.addCollected(items::Lead, 3);
    s.world.inventory.addCollected(items::Berry, 2);

    ClientInbox in;
    in.results.push_back({1, 1, 1, items::Lead, 2, 0, {}});    // a drop the host took: two leads leave
    in.results.push_back({2, 1, 0, items::Lead, 1, 0, {}});    // refused: nothing leaves
    in.admin.push_back({0, 6, 0, 5, 0});                       // give of item 0
    in.edits.push_back({5, 0, 1, 70, 1, static_cast<uint16_t>(BlockId::Stone), 0});      // loaded: at once
    in.edits.push_back({6, 0, 40, 70, 1, static_cast<uint16_t>(BlockId::Stone), 0});     // chunk (2,0) missing
    in.edits.push_back({7, 0, 41, 70, 1, static_cast<uint16_t>(BlockId::Dirt), 0});      // chunk (2,0) missing
    // An unknown block is dropped on arrival and not kept for later. Three edits name the missing
    // chunk, but just two are held.
    in.edits.push_back({8, 0, 41, 70, 1, 60000, 0});                                      // no such block
    in.feeds.push_back(5);
    // This loot holds no item, written 0xFFFF, and 30 experience, so the inventory counts below
    // come from the results and the feeding alone.
    in.loot.push_back({0xFFFF, 0, 30});
    applyClientInbox(netplay, in);
    EXPECT_EQ(s.world.inventory.count(items::Lead), 1);
    EXPECT_EQ(d.world.getBlock(1, 70, 1), BlockId::Stone);
    ASSERT_EQ(s.hostState.client.book.pendingChunkEdits.count(ChunkPos{2, 0}), 1u);
    EXPECT_EQ((s.hostState.client.book.pendingChunkEdits[ChunkPos{2, 0}].size()), 2u);
    EXPECT_EQ(s.world.inventory.count(items::Berry), 1) << "the kith73 took a berry";
    EXPECT_EQ(s.world.inventory.count(items::Kith73Balloon), 1);
    EXPECT_EQ(s.world.player.xp, 30);

    // The chunk arrives carrying sequence 6: the held edit 7 is newer and applies,
    // 6 is already in the chunk's data.
    Chunk source(ChunkPos{2, 0});
    // Cell 8 of chunk 2 is world x 40, the cell of the held edit 6. The glass makes it visible
    // which of the two won.
    source.setBlock(8, 70, 1, BlockId::Glass);
    ClientInbox later;
    later.chunks.push_back({ChunkPos{2, 0}, RegionManager::serializeChunk(source), 6, {}});
    later.chunks.push_back({ChunkPos{3, 0}, {}, 0, {}}); // empty bytes: refused
    // The held edits are looked through as their chunk goes in, and the whole entry is then
    // removed, the skipped edit included. An entry left behind could be applied again to a later
    // copy of the chunk.
    applyClientInbox(netplay, later);
    EXPECT_EQ(d.world.getBlock(41, 70, 1), BlockId::Dirt);
    EXPECT_EQ(d.world.getBlock(40, 70, 1), BlockId::Glass) << "the chunk's own data, not the older held edit";
    EXPECT_TRUE(s.hostState.client.book.pendingChunkEdits.empty());
    EXPECT_EQ(s.hostState.client.book.receivedChunks.count(ChunkPos{2, 0}), 1u);
    EXPECT_EQ(d.world.getChunk(ChunkPos{3, 0}), nullptr);
}

// A Sol grab the host refused leaves the hands empty, and a block lifted out of
// this game's world goes back in; one the host took stays out.
TEST(ClientStepInbox, ARefusedSolGrabPutsTheLiftedBlockBack)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Row {
        const char* what;
        bool ok;
        BlockId after;
    };
    const Row rows[] = {{"refused", false, BlockId::Dirt}, {"taken", true, BlockId::Air}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Session s;
        // The carried block is kept in the controller, so it has to exist before the answer is
        // applied.
        makePlayerController(s);
        NetplayRefs netplay = netplayRefs(s);
        s.world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
        Dimension& d = *s.world.dimensions[0];
        auto here = std::make_shared<Chunk>(ChunkPos{0, 0});
        here->setState(Chunk::State::Generated);
        d.world.insertChunk(here);
        const glm::ivec3 cell(3, 70, 4);
        // The guest's game took the block out before asking, so the cell is already air and this
        // record is all that is left of it. It keeps the cell, the block and its state until the
        // answer decides.
        s.hostState.client.solLift = {true, cell, BlockId::Dirt, 0};
        s.controller->carriedBlock = BlockId::Dirt;
        ClientInbox in;
        in.results.push_back({9, static_cast<uint8_t>(net::GameplayActionKind::SolGrab), r.ok ? uint8_t{1} : uint8_t{0},
                              0xFFFF, 0, 0, {}});
        applyClientInbox(netplay, in);
        EXPECT_EQ(d.world.getBlock(cell.x, cell.y, cell.z), r.after);
        EXPECT_EQ(s.controller->carriedBlock, r.ok ? BlockId::Dirt : BlockId::Air);
        // Either answer settles the lift. A record still pending would let a later refusal put a
        // second block back.
        EXPECT_FALSE(s.hostState.client.solLift.pending);
    }
}

// A latte bottle the host filled is the guest's journal progress, as a bottle
// filled alone is; a refused fill or another vessel records nothing.
TEST(ClientStepInbox, OnlyALatteBottleTheHostFilledCountsForTheJournal)
{
    BlockRegistry::init();
    ItemRegistry::init();
    constexpr auto kFill = static_cast<uint8_t>(net::GameplayActionKind::FillVessel);
    // The vessel travels in the result's value field. The last row keeps the bottle's value but
    // changes the kind, so the value may be read as a vessel only for a fill.
    const struct {
        const char* what;
        uint8_t kind, ok;
        uint32_t vessel;
        bool counted;
    } rows[] = {
        {"a latte bottle filled", kFill, 1, kLatteBottle, true},
        {"a latte bottle refused", kFill, 0, kLatteBottle, false},
        {"a water bucket filled", kFill, 1, kWaterBucket, false},
        {"another kind of answer", static_cast<uint8_t>(net::GameplayActionKind::MoonFusion), 1, kLatteBottle, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Session s;
        NetplayRefs netplay = netplayRefs(s);
        s.world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
        ClientInbox in;
        in.results.push_back({4, row.kind, row.ok, 0xFFFF, 0, row.vessel, {}});
        applyClientInbox(netplay, in);
        EXPECT_EQ((s.world.level.journalSignals & JournalLatteBottled) != 0, row.counted);
    }
}

// A job the host paid shows in the guest's game as a job handed in alone: a
// Scatling job's green sparks go up; a refusal or a village job throws none.
TEST(ClientStepInbox, OnlyAScatlingJobTheHostPaidThrowsItsSparks)
{
    BlockRegistry::init();
    ItemRegistry::init();
    constexpr auto kJob = static_cast<uint8_t>(net::GameplayActionKind::JobDone);
    // The job is packed into one number, with the kind of job from bit 16 up and 3 in the low half
    // here. Both the answer's kind and the packed kind must fit before any sparks appear.
    const struct {
        const char* what;
        uint8_t kind, ok;
        uint32_t job;
        bool sparks;
    } rows[] = {
        {"a Scatling job paid", kJob, 1, 3u | (uint32_t{kScatlingJob} << 16), true},
        {"a Scatling job refused", kJob, 0, 3u | (uint32_t{kScatlingJob} << 16), false},
        {"a village job paid", kJob, 1, 3u | (uint32_t{kBulletinJob} << 16), false},
        {"a fill of another kind", static_cast<uint8_t>(net::GameplayActionKind::FillVessel), 1,
         3u | (uint32_t{kScatlingJob} << 16), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Session s;
        NetplayRefs netplay = netplayRefs(s);
        s.world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
        s.world.player.pos = glm::vec3(4.5f, 10.0f, -2.5f);
        ClientInbox in;
        in.results.push_back({4, row.kind, row.ok, 0xFFFF, 0, row.job, {}});
        applyClientInbox(netplay, in);
        int green = 0;
        // A spark counts as green when its green part is above red and red is above blue, and it
        // must lie within 3 blocks of the player. Each match adds 1 to the total.
        for (const ParticleSystem::P& p : s.particles.particles)
            green += p.color.y > p.color.x && p.color.x > p.color.z && glm::distance(p.pos, s.world.player.pos) < 3.0f;
        EXPECT_EQ(green > 0, row.sparks) << green << " green sparks";
    }
}

// A catch counts in the guest's game as a catch alone does (the health stat
// and the fishing achievement) only once the host's answer hands it.
TEST(ClientStepInbox, OnlyACatchTheHostHandedCountsForTheAngler)
{
    BlockRegistry::init();
    ItemRegistry::init();
    constexpr auto kCatch = static_cast<uint8_t>(net::GameplayActionKind::FishingCatch);
    constexpr int kFishingAchievement = 22;
    // The value packs the fish and two further numbers. With 3 and 3 the stat gains 0.6 and with 1
    // and 1 it gains 0.2, so the experience follows what the host packed and not a fixed amount.
    const struct {
        const char* what;
        uint8_t kind, ok;
        uint32_t value;
        float statXp;
    } rows[] = {
        {"a bullseye handed", kCatch, 1, catchValue(items::RawFish, 3, 3), 0.6f},
        {"a plain catch handed", kCatch, 1, catchValue(items::RawFish, 1, 1), 0.2f},
        {"a catch refused", kCatch, 0, catchValue(items::RawFish, 3, 3), 0.0f},
        {"another kind of answer", static_cast<uint8_t>(net::GameplayActionKind::AltarPrize), 1,
         catchValue(items::RawFish, 3, 3), 0.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Session s;
        NetplayRefs netplay = netplayRefs(s);
        s.world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
        // The binding ties the achievements to this row's level and is named so that it lives to
        // the end of the row. Otherwise the earned bit would not land in the level checked below.
        AchievementBinding bound(AchievementWorld{&s.world.level.achievements, &s.world.level.achievementsHigh, {}, {}, {}});
        ClientInbox in;
        in.results.push_back({4, row.kind, row.ok, 0xFFFF, 0, row.value, {}});
        applyClientInbox(netplay, in);
        EXPECT_NEAR(s.world.player.healthStat.xp, row.statXp, 1e-5f);
        EXPECT_EQ(((s.world.level.achievements >> kFishingAchievement) & 1u) != 0, row.statXp > 0.0f);
    }
}

// A kill the host credits the guest with counts in the guest's journal as the
// kill alone does: the watched creature anywhere, Vantosh only by its cage,
// with the lines of its defeat.
TEST(ClientStepInbox, AKillTheHostCreditsCountsInTheGuestsJournal)
{
    BlockRegistry::init();
    ItemRegistry::init();
    // The kill by the cage counts at 20 blocks and no longer at 97, while the watched creature
    // counts in a world without a cage. The cow shows that being in the right world is not enough.
    const struct {
        const char* what;
        EntityType killed;
        DimId where;
        float fromCage;
        uint32_t signals;
        bool toldDefeat;
    } rows[] = {
        {"the watched creature", static_cast<EntityType>(144), DimId::Overworld, 0.0f, 0x100000u, false},
        {"Vantosh by its cage", EntityType::Vantosh, DimId::Latte, 20.0f, 0x400000u, true},
        {"Vantosh far from its cage", EntityType::Vantosh, DimId::Latte, 97.0f, 0u, false},
        {"a cow", EntityType::Cow, DimId::Latte, 0.0f, 0u, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Session s;
        NetplayRefs netplay = netplayRefs(s);
        s.world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
        s.world.activeDim = row.where;
        // The cage's place follows from the world's seed, so it is worked out here as the game
        // does it and the player is put a set distance along x from it.
        s.world.player.pos =
            glm::vec3(latte::cageCenter(dimSeed(s.world.seed, DimId::Latte))) + glm::vec3(row.fromCage, 0.0f, 0.0f);
        s.world.level.journalSignals = 0;
        ClientInbox in;
        net::LootGrant kill;
        kill.killed = static_cast<uint8_t>(row.killed);
        in.loot.push_back(kill);
        applyClientInbox(netplay, in);
        // The mask 0x500000 covers the bits 0x100000 and 0x400000, one for each of the two kills,
        // so other signals cannot disturb the check.
        EXPECT_EQ(s.world.level.journalSignals & 0x500000u, row.signals);
        bool told = false;
        // Taking the events empties the queue, so they are gone through once and the finding is
        // kept in a flag.
        for (const WorldEvent& e : s.world.events.take())
            told = told || e.text == "[LIMINAL LATTE] Vantosh is defeated. Its cage on Torfeen stays empty.";
        EXPECT_EQ(told, row.toldDefeat);
    }
}

// The host's fluid moving counts for the guest's journal as the fluid step
// counts it for a game alone; the host's other edits do not.
TEST(ClientStepInbox, TheHostsFluidMovingCountsForTheGuestsJournal)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const struct {
        const char* what;
        BlockId block;
        bool counted;
    } rows[] = {
        {"water flowing in", BlockId::Water, true},
        {"lava flowing in", BlockId::Lava, true},
        {"stone set", BlockId::Stone, false},
        {"a cell cleared", BlockId::Air, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Session s;
        NetplayRefs netplay = netplayRefs(s);
        s.world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
        s.world.level.journalSignals = 0;
        ClientInbox in;
        // No chunk is loaded in this world, so the edit itself has to wait for its land. The
        // journal signal must be set all the same when the record arrives.
        net::EditRecord e;
        e.x = 2;
        e.y = 5;
        e.z = 3;
        e.block = static_cast<uint16_t>(row.block);
        in.edits.push_back(e);
        applyClientInbox(netplay, in);
        EXPECT_EQ((s.world.level.journalSignals & JournalFluidMoved) != 0, row.counted);
    }
}

namespace {

// The yard record refers to the bus, the cars and the taken slots, so what an answer changes can
// be read straight from this object. The three have to be declared before it, and a Yard must not
// be copied.
struct Yard {
    BusDriveState bus;
    std::vector<Car> cars;
    uint8_t taken = 0;
    int heists = 0;
    VehicleYard yard{bus, cars, taken, false, glm::ivec3(0), {}, {}, {}};

    Yard()
    {
        // The dealership stands at (100, 64, 0), far from the parked car at x 10, so the cases for
        // the one cannot touch the other.
        yard.siteFound = true;
        yard.site = glm::ivec3(100, 64, 0);
        yard.solidAt = [](const glm::ivec3& c) { return c.y < 64; };
        yard.terrainHeight = [](int, int) { return 63; };
        yard.startHeist = [this] { ++heists; };
        Car parked;
        parked.id = 7;
        parked.pos = glm::vec3(10.0f, 64.0f, 0.0f);
        cars.push_back(parked);
    }
};

// Action 0 enters, 1 leaves, 2 places the bus and 3 takes a car from the dealership. In these
// cases the bus is vehicle 1 and the parked car is 7.
net::InVehicleAction vehicle(uint8_t action, uint32_t id, uint8_t client = kGuest)
{
    net::InVehicleAction a;
    a.clientId = client;
    a.seq = 90;
    a.action = action;
    a.vehicleId = id;
    return a;
}

VehicleSender standing(glm::vec3 pos, uint16_t held = ITEM_NONE)
{
    return VehicleSender{true, pos, held};
}

} // namespace

TEST(GuestVehicles, EnterLeavePlaceAndTake)
{
    Yard y;
    net::InVehicleAction place = vehicle(2, 1);
    place.pos = glm::vec3(3.0f, 64.0f, 0.0f);
    place.yaw = 45.0f;
    const VehicleSender withBus = standing(glm::vec3(0.0f, 64.0f, 0.0f), items::DovUreziviBus);

    // Placing: the bus item in hand, within 7 and on two free cells.
    net::InVehicleAction inWall = place;
    // Each bad placement differs from the good one in one thing. At y 63 the bus would be in the
    // ground, and at x 7.5 it is half a block past the reach.
    inWall.pos.y = 63.0f;
    net::InVehicleAction far = place;
    far.pos.x = 7.5f;
    EXPECT_FALSE(answerVehicleAction(place, standing(glm::vec3(0.0f, 64.0f, 0.0f)), y.yard).success) << "no bus in hand";
    EXPECT_FALSE(answerVehicleAction(inWall, withBus, y.yard).success) << "inside the ground";
    EXPECT_FALSE(answerVehicleAction(far, withBus, y.yard).success) << "7.5 away";
    const net::VehicleResult placed = answerVehicleAction(place, withBus, y.yard);
    // The last field of the answer is set for a placed bus, and the guest's game reads it to
    // choose its message. Whoever places the bus also drives it at once, so no separate request to
    // enter is needed.
    EXPECT_TRUE(placed.success && placed.arg);
    EXPECT_EQ(placed.vehicleId, 1u);
    EXPECT_TRUE(y.bus.active);
    EXPECT_EQ(y.bus.driver, kGuest);
    EXPECT_EQ(y.bus.fuel, 100.0f);
    EXPECT_FALSE(answerVehicleAction(place, withBus, y.yard).success) << "one bus only";

    // The bus is driven: another guest cannot take it; once left it can.
    EXPECT_FALSE(answerVehicleAction(vehicle(0, 1, 5), standing(glm::vec3(4.0f, 64.0f, 0.0f)), y.yard).success);
    EXPECT_FALSE(answerVehicleAction(vehicle(1, 1, 5), standing(glm::vec3(4.0f, 64.0f, 0.0f)), y.yard).success)
        << "only the driver leaves";
    // The speed is set by hand so that leaving has something to clear. The value 255 stands for no
    // driver, because 0 is the host's own player.
    y.bus.speed = 12.0f;
    EXPECT_TRUE(answerVehicleAction(vehicle(1, 1), standing(glm::vec3(4.0f, 64.0f, 0.0f)), y.yard).success);
    EXPECT_EQ(y.bus.driver, 255);
    EXPECT_EQ(y.bus.speed, 0.0f);
    // The bus was placed at x 3, so a guest at 8.5 is 5.5 away. From x 4 the same request
    // succeeds.
    EXPECT_FALSE(answerVehicleAction(vehicle(0, 1, 5), standing(glm::vec3(8.5f, 64.0f, 0.0f)), y.yard).success)
        << "5.5 away";
    // Two guests in one frame: the first in queue order drives.
    EXPECT_TRUE(answerVehicleAction(vehicle(0, 1, 5), standing(glm::vec3(4.0f, 64.0f, 0.0f)), y.yard).success);
    EXPECT_FALSE(answerVehicleAction(vehicle(0, 1, 6), standing(glm::vec3(4.0f, 64.0f, 0.0f)), y.yard).success);
    EXPECT_EQ(y.bus.driver, 5);

    // Cars: within 4.5 horizontally, free or already the sender's.
    EXPECT_FALSE(answerVehicleAction(vehicle(0, 7), standing(glm::vec3(15.0f, 64.0f, 0.0f)), y.yard).success);
    EXPECT_TRUE(answerVehicleAction(vehicle(0, 7), standing(glm::vec3(13.0f, 90.0f, 0.0f)), y.yard).success)
        << "height does not count";
    EXPECT_FALSE(answerVehicleAction(vehicle(0, 8), standing(glm::vec3(10.0f, 64.0f, 0.0f)), y.yard).success)
        << "no such car";

    // The dealership: each of the five slots once, by its parking spot.
    const glm::vec2 spot = dealershipCarOffset(2);
    const VehicleSender atSpot = standing(glm::vec3(100.0f + spot.x, 64.0f, spot.y));
    net::InVehicleAction take = vehicle(3, 0);
    // The low bits name the slot and 0x80 says that the car was paid for. Without that bit the car
    // is still handed over, but the heist starts.
    take.arg = 2 | 0x80;
    const net::VehicleResult got = answerVehicleAction(take, atSpot, y.yard);
    EXPECT_TRUE(got.success);
    // A dealership car gets the id 0x100 plus its slot, so slot 2 becomes 0x102. Such ids stay
    // clear of the small ones used for the bus and the parked car.
    EXPECT_EQ(got.vehicleId, 0x102u);
    // The taken slots are bits of one byte. Slot 2 sets the value 4, and that bit is what refuses
    // the second request for the same car.
    EXPECT_EQ(y.taken, 1u << 2);
    EXPECT_EQ(y.heists, 0) << "paid";
    // The terrain height is 63, so the car is set at 64.03, just above the top of the ground
    // block.
    EXPECT_NEAR(y.cars.back().pos.y, 64.03f, 1e-4f);
    EXPECT_FALSE(answerVehicleAction(take, atSpot, y.yard).success) << "slot 2 twice";
    net::InVehicleAction unpaid = vehicle(3, 0);
    unpaid.arg = 3;
    const glm::vec2 spot3 = dealershipCarOffset(3);
    EXPECT_TRUE(answerVehicleAction(unpaid, standing(glm::vec3(100.0f + spot3.x, 64.0f, spot3.y)), y.yard).success);
    EXPECT_EQ(y.heists, 1) << "taken unpaid";
    net::InVehicleAction sixth = vehicle(3, 0);
    // The slots are 0 to 4, so 5 is the first number past them, even when marked as paid.
    sixth.arg = 5 | 0x80;
    EXPECT_FALSE(answerVehicleAction(sixth, atSpot, y.yard).success);
}

TEST(GuestVehicles, ForgedActionsChangeNothing)
{
    Yard y;
    y.bus.active = true;
    y.bus.pos = glm::vec3(0.0f, 64.0f, 0.0f);
    // This is a copy and not a reference, so it keeps the bus as it was before any action ran.
    const BusDriveState bus = y.bus;
    const size_t cars = y.cars.size();
    const glm::vec3 bad[] = {glm::vec3(NAN, 64.0f, 0.0f), glm::vec3(INFINITY, 64.0f, 0.0f)};
    // Each action is tried from a sender at a bad place and then from one that is absent. The bus
    // item is in hand for the first, so a missing item is not what refuses the placing.
    for (uint8_t action = 0; action <= 4; ++action) {
        for (const glm::vec3 pos : bad) {
            net::InVehicleAction a = vehicle(action, action == 3 ? 0 : 1);
            a.pos = pos;
            a.yaw = pos.x;
            a.arg = 1;
            EXPECT_FALSE(answerVehicleAction(a, standing(pos, items::DovUreziviBus), y.yard).success) << int(action);
            EXPECT_FALSE(answerVehicleAction(a, VehicleSender{}, y.yard).success) << "absent sender";
        }
    }
    EXPECT_EQ(y.bus.driver, bus.driver);
    EXPECT_EQ(y.cars.size(), cars);
    EXPECT_EQ(y.taken, 0);
    EXPECT_EQ(y.heists, 0);
}

TEST(GuestVehicles, DriversWithoutAControlLoseTheirSeat)
{
    Yard y;
    y.bus.active = true;
    y.bus.driver = 4;
    y.cars[0].driver = 5;
    Car mine;
    mine.id = 9;
    mine.driver = 0; // the host player drives with its own input
    y.cars.push_back(mine);
    // Only guest 5 sends a control, and it names the car it drives. Guest 4 sends none and loses
    // the bus. Driver 0 sends none either but keeps its car, since the host's player never goes
    // through these records.
    net::InVehicleControl c;
    c.clientId = 5;
    c.vehicleId = 7;
    dropSilentDrivers(y.yard, {c});
    EXPECT_EQ(y.bus.driver, 255);
    EXPECT_EQ(y.cars[0].driver, 5);
    EXPECT_EQ(y.cars[1].driver, 0);
}

TEST(HostDisasterRecords, ReceivedValuesArePutBackInRange)
{
    // The same bad number is put into several fields. Intensities are held between 0 and 1.5,
    // while sizes and ages are only kept from going below 0, so 7 stays 7 for them. Anything that
    // is not a number becomes 0.
    struct Row {
        float in, strength, size;
    } rows[] = {{7.0f, 1.5f, 7.0f}, {NAN, 0.0f, 0.0f}, {-3.0f, 0.0f, 0.0f}, {0.7f, 0.7f, 0.7f}};
    for (const Row& r : rows) {
        net::CataclysmHurricaneState h;
        h.intensity = r.in;
        h.radius = r.in;
        h.ageSeconds = r.in;
        h.seed = 0;
        const HurricaneState hl = fromNetHurricane(h);
        EXPECT_EQ(hl.intensity, r.strength) << r.in;
        EXPECT_EQ(hl.radius, r.size) << r.in;
        EXPECT_EQ(hl.ageSeconds, r.size) << r.in;
        // A seed of 0 is replaced by 1, and a sent 1 stays 1, as the check further down shows.
        EXPECT_EQ(hl.seed, 1u);
        net::CataclysmTsunamiState ts;
        ts.intensity = r.in;
        ts.ageSeconds = r.in;
        ts.secondsRemaining = r.in;
        const TsunamiState tl = fromNetTsunami(ts);
        EXPECT_EQ(tl.intensity, r.strength) << r.in;
        EXPECT_EQ(tl.secondsRemaining, r.size) << r.in;
        net::CataclysmEarthquakeState e;
        e.magnitude = r.in;
        e.intensity = r.in;
        e.ageSeconds = r.in;
        const EarthquakeState el = fromNetEarthquake(e);
        EXPECT_EQ(el.magnitude, r.size) << r.in;
        EXPECT_EQ(el.intensity, r.strength) << r.in;
    }
    net::CataclysmHurricaneState spin;
    // The speed of the turning is dropped on arrival: -0.6 becomes -1 and 0.8 becomes 1.
    spin.rotation = -0.6f;
    EXPECT_EQ(fromNetHurricane(spin).rotation, -1.0f);
    spin.rotation = 0.8f;
    EXPECT_EQ(fromNetHurricane(spin).rotation, 1.0f) << "the local storm keeps only the direction";
    spin.seed = 1;
    EXPECT_EQ(fromNetHurricane(spin).seed, 1u);

    // A count past the four slots reads only the four.
    net::CataclysmSnapshot snap;
    // The count comes from the host's record and is larger than its array. It must be cut to 4
    // before the loop, or the read would run past the end.
    snap.tornadoCount = 9;
    snap.tornadoes[3].kind = 8;
    HostDisasters out;
    readHostDisasters(snap, out);
    ASSERT_EQ(out.tornadoes.size(), 4u);
    // The kind 8 is not one this game knows, and it is read as a cone instead of being turned into
    // an invalid enum value.
    EXPECT_EQ(out.tornadoes[3].kind, TornadoKind::Cone);
}

TEST(HostGuestCommands, StoryChoiceParsesRevisionAndChoice)
{
    // The revision is an unsigned 32-bit number and the choice a signed one. So 4294967295 is
    // accepted and one more is refused, not wrapped to 0. A revision of -1 must be refused too,
    // though some number readers would turn it into a large one.
    struct Row {
        const char* line;
        bool ok;
        uint32_t revision;
        int32_t choice;
    } rows[] = {
        {"/dodivuv 4 2", true, 4, 2},        {"/dodivuv 4294967295 -3", true, 4294967295u, -3},
        {"/dodivuv 4", false, 0, 0},         {"/dodivuv", false, 0, 0},
        {"/dodivuv -1 2", false, 0, 0},      {"/dodivuv 4294967296 1", false, 0, 0},
        {"/dodivuv x 1", false, 0, 0},       {"/dodivuv 1 99999999999", false, 0, 0},
    };
    for (const Row& r : rows) {
        uint32_t revision = 0;
        int32_t choice = 0;
        EXPECT_EQ(parseStoryChoice(r.line, revision, choice), r.ok) << r.line;
        // The two outputs are read only after a success. A refused line makes no promise about
        // what they hold.
        if (r.ok) {
            EXPECT_EQ(revision, r.revision) << r.line;
            EXPECT_EQ(choice, r.choice) << r.line;
        }
    }
}

TEST(ClientStepInbox, HostMobsBecomeLocalStandIns)
{
    // Coding a face and reading it back must give the same face for all six directions, as the
    // host writes the code and the guest's game reads it.
    for (const glm::vec3 n : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, -1, 0),
                              glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)})
        EXPECT_EQ(surfaceNormalFromCode(surfaceCode(n)), n);
    EXPECT_EQ(surfaceNormalFromCode(7), glm::vec3(0, 1, 0)) << "an unknown code reads as up";

    auto mob = [](uint32_t id, uint8_t type, uint8_t dim, glm::vec3 pos = glm::vec3(1.0f, 64.0f, 1.0f)) {
        net::MobState m;
        m.id = id;
        m.type = type;
        m.dimension = dim;
        m.pos = pos;
        return m;
    };
    net::MobState ridden = mob(5, static_cast<uint8_t>(EntityType::ToskoCube), 0);
    ridden.companionFlags = 4;
    ridden.ownerPlayer = kGuest;
    // The surface the creature clings to sits in the flags from bit 4 up. Code 2 is the face
    // pointing to -x, which is what stickyUp has to show afterwards.
    ridden.flags = static_cast<uint8_t>(8 | (2 << 4));
    const std::vector<net::MobState> mobs = {
        mob(1, static_cast<uint8_t>(EntityType::Cow), 0),
        mob(2, static_cast<uint8_t>(EntityType::Cow), 1),                        // another world
        mob(3, static_cast<uint8_t>(EntityType::Cow), 0, glm::vec3(NAN, 64, 0)), // not a place
        mob(4, 156, 0),                                                           // primed explosive
        ridden,
    };
    ClientStepState cs;
    std::vector<Entity> out;
    rebuildHostMobs(out, mobs, DimId::Overworld, kGuest, cs);
    // Five records come in and two go out, in their old order. The other world's cow, the one
    // without a real place and the explosive are left out, so the ridden cube is second.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].netId, 1u);
    EXPECT_TRUE(out[0].alive);
    EXPECT_EQ(out[1].stickyUp, glm::vec3(-1, 0, 0));
    // The rider's mark and the owner's id together point at this player, so the guest's game
    // learns from the list which creature it rides.
    EXPECT_EQ(cs.ridden, 5u) << "the host marked this player as its rider";
    EXPECT_EQ(vehicleResultLine(net::VehicleResult{1, 2, true, 1, true}), "[BUS] The host placed your DovUrezivi Bus.");
    EXPECT_EQ(vehicleResultLine(net::VehicleResult{1, 0, false, 1, false}), "[VEHICLE] The host rejected that request.");
    // Entering needs no words, so a success other than placing the bus gives an empty line, while
    // a refusal of the same action does print one.
    EXPECT_EQ(vehicleResultLine(net::VehicleResult{1, 0, true, 1, false}), "");
}

TEST(ClientStepInbox, HurtsReachThePlayerAndShotsCarryTheirEffect)
{
    Session s;
    NetplayRefs netplay = netplayRefs(s);
    BlockRegistry::init();
    ItemRegistry::init();
    s.world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
    EntityManager& em = *s.world.dimensions[0]->entities;
    float hurt = 0.0f;
    std::vector<uint8_t> effects;
    // The two hooks show damage and effects apart, because each can come without the other: the
    // world's own hurt has no effect and the curse has no damage.
    em.onPlayerHurt = [&hurt](float damage, const glm::vec3&) { hurt += damage; };
    em.onProjectileEffect = [&effects](uint8_t kind, const glm::vec3&) { effects.push_back(kind); };
    ClientInbox in;
    in.hurts.push_back({3.0f, glm::vec3(1.0f), 4});    // a shot of kind 4
    in.hurts.push_back({2.0f, glm::vec3(1.0f), 255});  // the world itself
    in.hurts.push_back({NAN, glm::vec3(1.0f), 2});     // not a number: nothing
    in.hurts.push_back({0.0f, glm::vec3(1.0f), 3});    // a curse alone: its effect, no damage
    applyClientInbox(netplay, in);
    // Only the hurts of 3 and 2 add up. The hurt that is not a number has to be dropped whole, or
    // the sum would stop being a number too.
    EXPECT_EQ(hurt, 5.0f);
    EXPECT_EQ(effects, (std::vector<uint8_t>{4, 3}));
    EXPECT_EQ(s.world.player.burnTime, 0.0f);

    in = ClientInbox{};
    // This special kind sets the player alight in place of naming an effect, so the damage rises
    // from 5 to 11 while the list of effects keeps its two entries.
    in.hurts.push_back({6.0f, glm::vec3(1.0f), EntityManager::kRemoteHitSetsAlight}); // a fireball's fire
    applyClientInbox(netplay, in);
    EXPECT_EQ(hurt, 11.0f);
    EXPECT_GT(s.world.player.burnTime, 5.0f);
    EXPECT_EQ(effects.size(), 2u);
}

namespace {

// A wild cow: no family yet, so two of them differ only in their traits.
ItemStack cagedCow(uint8_t meatYield)
{
    ItemStack s(items::AnimalCage, 1);
    s.caged.type = static_cast<uint8_t>(EntityType::Cow);
    s.caged.traits.meatYield = meatYield;
    return s;
}

// Only the first nine slots are counted, which is enough because the tests put their cages in
// slots 0 and 1 or in the selected hotbar slot.
int cagesHolding(Inventory& inv)
{
    int n = 0;
    for (int i = 0; i < 9; ++i)
        n += inv.slot(i).hasCagedAnimal() ? 1 : 0;
    return n;
}

} // namespace

TEST(ClientStepInbox, CageReleaseAnswersEmptyTheAskedCageOnly)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Row {
        const char* name;
        bool asked;
        bool ok;
        GameMode mode;
        int cagesLeft;
        const char* line;
    };
    const Row rows[] = {
        {"released", true, true, GameMode::Survival, 1, "[CAGE] Animal released by the host."},
        {"released in Creative", true, true, GameMode::Creative, 2, "[CAGE] Animal released by the host."},
        {"refused", true, false, GameMode::Survival, 2,
         "[CAGE] The host rejected the release; your animal remains in its cage."},
        {"an answer nothing asked for", false, true, GameMode::Survival, 2, "[CAGE] Animal released by the host."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session s;
        NetplayRefs netplay = netplayRefs(s);
        s.world.player.mode = row.mode;
        s.world.inventory.slot(0) = cagedCow(90);
        s.world.inventory.slot(1) = cagedCow(140); // the same kind of wild cow, other traits
        if (row.asked)
            s.hostState.client.pendingRelease = s.world.inventory.slot(1).caged;
        ClientInbox in;
        in.releases.push_back(row.ok);
        applyClientInbox(netplay, in);
        EXPECT_EQ(cagesHolding(s.world.inventory), row.cagesLeft);
        // The cow in slot 0 is of the same kind and comes first, so a search by type would have
        // emptied its cage instead.
        EXPECT_EQ(s.world.inventory.slot(0), cagedCow(90)) << "the other cow stays caged";
        // A release leaves an empty cage in the slot. In Creative both cages stay full.
        if (row.cagesLeft == 1) {
            EXPECT_EQ(s.world.inventory.slot(1).id, items::EmptyAnimalCage);
        }
        // Each answer clears the release in waiting, a refusal as well, because the next one is
        // held back as long as something waits.
        EXPECT_FALSE(s.hostState.client.pendingRelease.has_value());
        const bool named = row.asked && row.ok;
        // The type 255 means that no animal is named. That holds for a refusal and for an answer
        // that nothing had asked for, which also empties no cage.
        EXPECT_EQ(s.hostState.client.released.type, named ? static_cast<uint8_t>(EntityType::Cow) : 255)
            << "the answer's animal is the one asked about";
        EXPECT_EQ(s.chat.transcript().back(), row.line);
    }
}

// A dropped cage the host made leaves the inventory: that cage, not the first
// one of the kind.
TEST(ClientStepInbox, ADroppedCageTakesThatCageOnly)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Row {
        const char* name;
        bool named;
        int slotEmptied;
    };
    // If the answer names an animal, the cage with that data is taken, here slot 1. If it names
    // none, the first cage of the kind has to do, which is slot 0.
    const Row rows[] = {{"the answer names the dropped cow", true, 1}, {"an answer naming none", false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session s;
        NetplayRefs netplay = netplayRefs(s);
        s.world.player.mode = GameMode::Survival;
        s.world.inventory.slot(0) = cagedCow(90);
        s.world.inventory.slot(1) = cagedCow(140);
        net::GameplayResult r;
        r.seq = 7;
        r.kind = static_cast<uint8_t>(net::GameplayActionKind::DropItem);
        r.success = 1;
        r.consumeItem = items::AnimalCage;
        r.consumeCount = 1;
        if (row.named)
            r.consumeAnimal = cagedCow(140).caged;
        ClientInbox in;
        in.results.push_back(r);
        applyClientInbox(netplay, in);
        EXPECT_EQ(cagesHolding(s.world.inventory), 1);
        // A dropped cage is gone as a whole, so the slot is empty and does not hold an empty cage
        // as it would after a release.
        EXPECT_TRUE(s.world.inventory.slot(row.slotEmptied).empty());
        EXPECT_EQ(s.world.inventory.slot(1 - row.slotEmptied), cagedCow(row.slotEmptied == 1 ? 90 : 140));
    }
}

TEST(ClientStepInbox, ACagedAnimalIsAskedForOnceUntilTheHostAnswers)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Session s;
    NetplayRefs netplay = netplayRefs(s);
    s.world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
    // The client exists but has no connection. That takes the game down the joined guest's path
    // without any request really leaving.
    s.frame.client = std::make_unique<net::Client>();
    s.world.inventory.slot(s.world.inventory.selectedHotbar()) = cagedCow(120);
    s.play.usePressed = true;
    s.play.hit.hit = true;
    // The use hits the top of the block at y 64, so the animal would be set down in the cell above
    // it, at y 65.
    s.play.hit.cell = {0, 64, 0};
    s.play.hit.normal = {0, 1, 0};
    const CagedAnimalData cow = cagedCow(120).caged;
    PlayRefs play = playRefs(s);

    // This game's client never joined: no ask goes out, and none waits.
    ASSERT_TRUE(sessionUseActions(play));
    EXPECT_EQ(s.chat.transcript().back(), "[CAGE] Asking the host to release this animal...");
    EXPECT_FALSE(s.hostState.client.pendingRelease.has_value());
    // One that went out holds the next until it is answered.
    s.hostState.client.pendingRelease = cow;
    ASSERT_TRUE(sessionUseActions(play));
    EXPECT_EQ(s.chat.transcript().back(), "[CAGE] Waiting for the host to finish the current release.");

    ClientInbox refused;
    refused.releases.push_back(false);
    applyClientInbox(netplay, refused);
    // The refusal must leave the cage full, since the same animal is asked for again right after
    // it.
    EXPECT_EQ(s.world.inventory.slot(s.world.inventory.selectedHotbar()), cagedCow(120));
    ASSERT_TRUE(sessionUseActions(play));
    EXPECT_EQ(s.chat.transcript().back(), "[CAGE] Asking the host to release this animal...")
        << "a refused release may be asked again";

    // The second animal differs from the one in waiting. The call has to report false and keep the
    // first, or the answer on its way would be matched to the wrong cage.
    std::optional<CagedAnimalData> pending = cow;
    EXPECT_FALSE(askCageRelease(*s.frame.client, pending, glm::vec3(0.5f, 65.05f, 0.5f), CagedAnimalData{}));
    EXPECT_EQ(pending, std::optional<CagedAnimalData>(cow)) << "the earlier release is kept";
}

// What the host took leaves the bag; the offhand pays only for a chisel stroke,
// whatever it holds.
TEST(ClientStepInbox, APaymentLeavesTheOffhandAloneUnlessItIsAChiselStroke)
{
    Session s;
    NetplayRefs netplay = netplayRefs(s);
    BlockRegistry::init();
    ItemRegistry::init();
    s.world.inventory.addCollected(items::Lead, 3);
    s.world.inventory.offhand() = ItemStack(items::Berry, 2);
    ClientInbox in;
    // The host's answer takes two leads, so one of three is left. The berries in the offhand show
    // that the payment is not looked for there.
    in.results.push_back({1, 1, 1, items::Lead, 2, 0, {}});
    applyClientInbox(netplay, in);
    EXPECT_EQ(s.world.inventory.count(items::Lead), 1);
    EXPECT_EQ(s.world.inventory.offhand().id, items::Berry);
    EXPECT_EQ(s.world.inventory.offhand().count, 2);
}

// A bus is placed out of the pack the host counts, not the hand the guest
// claims, and the placed bus leaves that pack; a Creative guest's is unbounded.
TEST(GuestVehicles, APlacedBusComesOutOfTheCountedPack)
{
    struct Case {
        const char* what;
        bool bounded;
        uint32_t buses;
        bool placed;
        uint32_t left;
    };
    // Two buses in the pack end as one, which shows that exactly one is taken. The refused row
    // leaves its count at 0, so nothing is taken below it either.
    for (const Case& c : {Case{"no bus in the pack", true, 0, false, 0}, Case{"one bus", true, 1, true, 0},
                          Case{"two buses", true, 2, true, 1}, Case{"creative", false, 0, true, 0}}) {
        Yard y;
        net::InVehicleAction place = vehicle(2, 1);
        place.pos = glm::vec3(3.0f, 64.0f, 0.0f);
        uint32_t buses = c.buses;
        VehicleSender who = standing(glm::vec3(0.0f, 64.0f, 0.0f), items::DovUreziviBus);
        // Without these hooks the sender's pack is unbounded, which is how a Creative guest is
        // shown. Its count stays 0 and the bus is placed all the same.
        if (c.bounded) {
            who.packCount = [&buses](uint16_t item) { return item == items::DovUreziviBus ? buses : 0u; };
            // The hook gets a signed change, negative for taking. The sum is made in 64 signed
            // bits so that a negative change works on the unsigned count.
            who.pack = [&buses](uint16_t item, int64_t n) {
                if (item == items::DovUreziviBus)
                    buses = static_cast<uint32_t>(static_cast<int64_t>(buses) + n);
            };
        }
        const net::VehicleResult r = answerVehicleAction(place, who, y.yard);
        EXPECT_EQ(r.success && r.arg, c.placed) << c.what;
        EXPECT_EQ(y.bus.active, c.placed) << c.what;
        EXPECT_EQ(buses, c.left) << c.what;
    }
}

// What the hand does with a tome, a gift, a lead or a tamer's food comes out
// of the pack the host counts: claimed in hand with none in the pack, nothing
// happens; a Creative guest's pack is unbounded.
TEST(GuestEntityRequests, AHandItemThePackDoesNotHoldDoesNothing)
{
    const uint8_t zombieType = static_cast<uint8_t>(EntityType::Zombie);
    const uint8_t cowType = static_cast<uint8_t>(EntityType::Cow);
    const uint8_t toskoType = static_cast<uint8_t>(EntityType::ToskoCube);
    const uint16_t corn = itemOfBlock(BlockId::Corn);
    struct Row {
        const char* what;
        uint8_t kind;
        EntityType target;
        uint8_t type;
        uint16_t held;
    };
    const Row rows[] = {
        {"wolf spirit", 4, EntityType::Zombie, zombieType, items::WolfSpiritTome},
        {"trinity", 10, EntityType::Zombie, zombieType, items::LunarTrinityGift},
        {"leash", 14, EntityType::Cow, cowType, items::Lead},
        {"tame a tosko", 14, EntityType::ToskoCube, toskoType, corn},
    };
    // Four uses, two pack counts and two modes give sixteen cases, each in a world of its own,
    // since an accepted use changes its target.
    for (const Row& row : rows)
        for (const uint32_t inPack : {0u, 1u})
            for (const uint8_t mode : {uint8_t{0}, uint8_t{1}}) {
                Fixture f;
                f.world.packCount = [&](uint16_t item) { return item == row.held ? inPack : 0u; };
                const uint32_t id = f.add(row.target);
                const net::GameplayResult res =
                    answerGameplayRequest(req(row.kind, id, row.type), at(kHere, row.held, mode), f.world);
                // The guest claims the right item each time. So the only refusal left is Survival
                // with nothing in the pack, and mode 1, Creative, succeeds even then.
                EXPECT_EQ(res.success != 0, inPack > 0 || mode == 1)
                    << row.what << ", " << inPack << " in the pack, mode " << int(mode);
            }
}
