// A guest's item drop over a real loopback session: the host's world step makes
// the stack the guest threw, animal and all, and the guest is told what to
// remove.

#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/GameplayRequests.h"
#include "server/HostReplication.h"
#include "server/WorldSession.h"
#include "support/TempHome.h"
#include "world/Chunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace tevak2 {
namespace {

// Runs a host and one guest in a single process and checks what becomes of an animal cage the
// guest drops or empties. The session fixture holds both player states and one clock; its frame
// step lets the host read and answer, then lets the guest hear, and gathers the answers in a list.
// The session tests start the host, connect the guest, wait until the host sees the cage in its
// hand, book a capture for it and then ask. The last test calls the host's check directly.
// Outcomes are read from the answer, the host's count of the guest's pack and the world's
// entities.
struct DropSession {
    // Members are built in this order and destroyed in reverse, so the temporary home exists
    // before the world session is made and outlives both the session and the client.
    testsupport::TempHome home{"guest_drops"};
    WorldSession w;
    net::Client client;
    net::PlayerState hostState, guestState;
    GuestRequestReach reach;
    std::vector<net::GameplayResult> results;
    double now = 1.0;

    DropSession()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        w.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 3, "", false, GenMode::Superflat,
                                                      SuperflatConfig{});
        w.host = std::make_unique<net::Host>();
        hostState.pos = guestState.pos = {4.0f, 65.0f, -2.0f};
        guestState.held = items::AnimalCage;
    }
    void frame()
    {
        // Session time moves 20 ms a frame while the thread sleeps 0.2 ms, so 500 frames are 10 s
        // to host and client but can pass in little more than 0.1 s of real time.
        now += 0.02;
        w.host->update(now, hostState);
        handleGameplayRequests(w, reach);
        client.update(now, guestState);
        for (const net::GameplayResult& r : client.drainGameplayResults())
            results.push_back(r);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    bool frameUntil(const std::function<bool()>& done, int frames)
    {
        // The condition is tested before each frame and once more on return, so it must stay true
        // once met; one that holds at the start costs no frame.
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }
    const Entity* droppedCage() const
    {
        // A new entity may still wait in the pending list, so both lists are searched. The pointer
        // leads into one of those vectors, which a later frame may change: read it at once and
        // fetch it again after more frames.
        const EntityManager& em = *w.dimensions[0]->entities;
        for (const std::vector<Entity>* list : {&em.entities(), &em.pending()})
            for (const Entity& e : *list)
                if (e.alive && e.type == EntityType::DroppedItem && e.item.id == items::AnimalCage)
                    return &e;
        return nullptr;
    }
};

TEST(GuestDrops, ACagedAnimalDroppedByAGuestArrivesAlive)
{
    DropSession s;
    // Port 0 lets the system choose a free port, which the connect reads back, so the host has to
    // be started first.
    ASSERT_TRUE(s.w.host->startDirect("127.0.0.1", 0, 3));
    ASSERT_TRUE(s.client.connect("127.0.0.1", s.w.host->transport().localPort(), "guest"));
    ASSERT_TRUE(s.frameUntil([&] { return s.client.connected() && s.client.worldEpoch() != 0; }, 1500));
    // The host must have heard where the guest stands and what it holds.
    ASSERT_TRUE(s.frameUntil(
        [&] {
            for (const net::PlayerState& p : s.w.host->clientStates())
                if (p.held == items::AnimalCage)
                    return true;
            return false;
        },
        500));

    // Several fields get values of their own, so that the comparisons at the end can show one that
    // was lost between the guest, the host and the answer.
    CagedAnimalData cow;
    cow.type = static_cast<uint8_t>(EntityType::Cow);
    cow.health = 7.5f;
    cow.age = 2.0f;
    cow.familyId = 4242;
    cow.traits.meatYield = 130;
    // The cage in its pack: the host caught the cow for it.
    s.w.host->sendCageCapture(s.client.myId(), true, cow);
    net::GameplayRequest drop;
    drop.kind = static_cast<uint8_t>(net::GameplayActionKind::DropItem);
    drop.stack.id = items::AnimalCage;
    drop.stack.count = 1;
    drop.stack.caged = cow;
    // With the guest at (4, 65, -2) this is (4, 66.5, -1.5), close to where the host believes the
    // guest stands.
    drop.pos = s.guestState.pos + glm::vec3(0.0f, 1.5f, 0.5f);
    drop.velocity = glm::vec3(0.0f, 1.2f, 3.0f);
    ASSERT_TRUE(s.client.requestGameplay(drop));
    ASSERT_TRUE(s.frameUntil([&] { return !s.results.empty(); }, 500));

    ASSERT_EQ(s.results.size(), 1u);
    EXPECT_EQ(s.results[0].success, 1);
    EXPECT_EQ(s.results[0].consumeItem, items::AnimalCage);
    EXPECT_EQ(s.results[0].consumeCount, 1);
    EXPECT_EQ(s.results[0].consumeAnimal, cow) << "the answer names the cage the guest gave";
    const Entity* e = s.droppedCage();
    ASSERT_NE(e, nullptr) << "the host made the drop";
    EXPECT_EQ(e->item.count, 1);
    EXPECT_TRUE(e->item.hasCagedAnimal()) << "the cage came down empty";
    EXPECT_EQ(e->item.caged, cow) << "the animal is the one the guest threw";
}

TEST(GuestDrops, ADroppedCageHoldsOnlyAnAnimalTheHostHandedOver)
{
    DropSession s;
    ASSERT_TRUE(s.w.host->startDirect("127.0.0.1", 0, 3));
    ASSERT_TRUE(s.client.connect("127.0.0.1", s.w.host->transport().localPort(), "guest"));
    ASSERT_TRUE(s.frameUntil([&] { return s.client.connected() && s.client.worldEpoch() != 0; }, 1500));
    ASSERT_TRUE(s.frameUntil(
        [&] {
            for (const net::PlayerState& p : s.w.host->clientStates())
                if (p.held == items::AnimalCage)
                    return true;
            return false;
        },
        500));
    CagedAnimalData cow;
    cow.type = static_cast<uint8_t>(EntityType::Cow);
    cow.familyId = 4242;
    // The sheep differs from the cow in type alone and the bred animal in meat yield alone, so
    // refusing the latter shows that matching the type and family id is not enough.
    CagedAnimalData sheep = cow;
    sheep.type = static_cast<uint8_t>(EntityType::Sheep);
    CagedAnimalData bred = cow;
    bred.traits.meatYield = 220; // the cow as a tampered game tells it
    const uint8_t guest = s.client.myId();
    s.w.host->sendCageCapture(guest, true, cow);
    s.w.host->sendCageCapture(guest, true, sheep);
    // Clearing the results first makes the wait end on this drop's answer and not on the one
    // before. A missing answer fails the expectation but does not stop the lambda, hence the check
    // for an empty list before the first result is read.
    const auto dropped = [&](const CagedAnimalData& a) {
        s.results.clear();
        net::GameplayRequest drop;
        drop.kind = static_cast<uint8_t>(net::GameplayActionKind::DropItem);
        drop.stack.id = items::AnimalCage;
        drop.stack.count = 1;
        drop.stack.caged = a;
        drop.pos = s.guestState.pos + glm::vec3(0.0f, 1.5f, 0.5f);
        EXPECT_TRUE(s.client.requestGameplay(drop));
        EXPECT_TRUE(s.frameUntil([&] { return !s.results.empty(); }, 500));
        return !s.results.empty() && s.results[0].success == 1;
    };
    // The refused drop comes first, while both cages are still in the pack: the count must stay 2
    // and no entity may appear. The cow's drop then takes out its own record and leaves the
    // sheep's.
    EXPECT_FALSE(dropped(bred)) << "no cage of its pack holds that animal";
    EXPECT_EQ(s.droppedCage(), nullptr);
    EXPECT_EQ(s.w.host->givenCount(guest, items::AnimalCage), 2u) << "its pack keeps both cages";
    EXPECT_TRUE(dropped(cow));
    ASSERT_NE(s.droppedCage(), nullptr);
    EXPECT_EQ(s.droppedCage()->item.caged, cow);
    EXPECT_FALSE(s.w.host->holdsCagedAnimals(guest, {cow})) << "the cow left with its cage";
    EXPECT_TRUE(s.w.host->holdsCagedAnimals(guest, {sheep}));
}

TEST(GuestDrops, ACagedAnimalAskedOutTwiceInOneFrameComesOutOnce)
{
    DropSession s;
    Dimension& d = *s.w.dimensions[0];
    // Nine chunks around the origin get a stone layer at y 63, so there is ground under the guest
    // and both release spots. The guest's z of -2 lies in chunk row -1, which is why the chunk at
    // the origin would not do alone.
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            c->setState(Chunk::State::Stitched);
            for (int x = 0; x < 16; ++x)
                for (int z = 0; z < 16; ++z)
                    c->setBlock(x, 63, z, BlockId::Stone);
            d.world.insertChunk(c);
        }
    // Replaces the fixture's height of 65, since the top of the stone layer is at y 64.
    s.hostState.pos = s.guestState.pos = {4.0f, 64.0f, -2.0f};
    s.guestState.held = items::AnimalCage;
    ASSERT_TRUE(s.w.host->startDirect("127.0.0.1", 0, 3));
    ASSERT_TRUE(s.client.connect("127.0.0.1", s.w.host->transport().localPort(), "guest"));
    ASSERT_TRUE(s.frameUntil([&] { return s.client.connected() && s.client.worldEpoch() != 0; }, 1500));
    ASSERT_TRUE(s.frameUntil(
        [&] {
            for (const net::PlayerState& p : s.w.host->clientStates())
                if (p.held == items::AnimalCage)
                    return true;
            return false;
        },
        500));
    CagedAnimalData cow;
    cow.type = static_cast<uint8_t>(EntityType::Cow);
    cow.familyId = 4242;
    s.w.host->sendCageCapture(s.client.myId(), true, cow);
    const auto cows = [&] {
        size_t n = 0;
        for (const std::vector<Entity>* list : {&d.entities->entities(), &d.entities->pending()})
            for (const Entity& e : *list)
                n += e.alive && e.type == EntityType::Cow ? 1 : 0;
        return n;
    };
    // Both asks reach the host before it answers either.
    s.client.requestCageRelease({5.5f, 64.0f, -2.0f}, cow);
    // This spot is about 1.8 blocks from the guest and the first is 1.5, so both are near it and
    // the single cage is what sets the two asks apart.
    s.client.requestCageRelease({3.0f, 64.0f, -3.5f}, cow);
    std::vector<bool> answers;
    const GuestWorlds worlds = [&d](uint8_t, uint8_t dim) { return dim == 0 ? &d : nullptr; };
    // The fixture's frame step is not used here because these asks are answered by another call
    // and drained from another list. The loop ends at two answers or after 500 frames.
    for (int i = 0; i < 500 && answers.size() < 2; ++i) {
        s.now += 0.02;
        s.w.host->update(s.now, s.hostState);
        answerAnimals(s.w, *s.w.host, s.w.host->clientStates(), worlds);
        s.client.update(s.now, s.guestState);
        for (const bool ok : s.client.drainCageReleases())
            answers.push_back(ok);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(answers.size(), 2u);
    // Which of the two asks wins is left open; exactly one may.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), true), 1) << "one cage, one cow let out";
    EXPECT_EQ(cows(), 1u);
    EXPECT_EQ(s.w.host->givenCount(s.client.myId(), items::AnimalCage), 0u);
}

TEST(GuestDrops, ACageWithAnAnimalNoCageHoldsIsRefused)
{
    // The host's own check, without the network: the record must be one a cage holds.
    GameplaySender sender{true, glm::vec3(0.0f, 64.0f, 0.0f), items::AnimalCage, 0};
    // Counts the drops the check lets through: the accepted cow makes it 1, and it must still be 1
    // after both refusals.
    int spawned = 0;
    GameplayWorld world;
    world.spawnDrop = [&spawned](const net::GameplayRequest&) { ++spawned; };
    net::GameplayRequest r;
    r.seq = 5;
    r.kind = static_cast<uint8_t>(net::GameplayActionKind::DropItem);
    r.stack.id = items::AnimalCage;
    r.stack.count = 1;
    r.pos = glm::vec3(1.0f, 65.0f, 0.0f);
    r.stack.caged.type = static_cast<uint8_t>(EntityType::Cow);
    EXPECT_EQ(answerGameplayRequest(r, sender, world).success, 1) << "a caged cow";
    r.stack.caged.type = static_cast<uint8_t>(EntityType::Zorvek);
    EXPECT_EQ(answerGameplayRequest(r, sender, world).success, 0) << "a boss in a cage";
    // The type goes back to one just accepted, so the negative health is the sole reason left for
    // a refusal.
    r.stack.caged.type = static_cast<uint8_t>(EntityType::Cow);
    r.stack.caged.health = -1.0f;
    EXPECT_EQ(answerGameplayRequest(r, sender, world).success, 0) << "a dead animal";
    EXPECT_EQ(spawned, 1);
}

} // namespace
} // namespace tevak2
