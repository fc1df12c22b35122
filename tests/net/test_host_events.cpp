// The host's reliable events, gameplay requests and gate deposits over a
// sealed loopback session.

#include "HostLoopback.h"
#include "block/CagedAnimalData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

namespace tevak2::net {

namespace {

// A request the host accepts as it stands from a freshly joined guest: epoch 1, dimension 0 and a
// non-zero sequence. A test changes just the field it is about, so a refusal can be pinned on that
// field.
struct EventAsk {
    uint32_t epoch = 1;
    uint8_t dim = 0;
    uint32_t seq = 1;
    uint8_t kind = 0;
    glm::vec3 pos{1.0f, 64.0f, 1.0f};
    glm::vec3 velocity{0.0f};
    float yaw = 0.0f;
};

// Writes the fields in wire order. After the two header bytes come 4 + 1 + 4 + 1 + 1 + 4 = 15
// bytes, and then the item stack; the last test counts on this to reach a byte inside the stack,
// so a field added before the stack moves that offset.
std::vector<uint8_t> eventGameplay(const EventAsk& a)
{
    ByteWriter w = gamePacket(packet::GameplayRequest);
    w.u32(a.epoch);
    w.u8(a.dim);
    w.u32(a.seq);
    w.u8(a.kind);
    w.u8(0);
    w.u32(0);
    writeItemStack(w, ItemStack());
    writeVec3(w, a.pos);
    writeVec3(w, a.velocity);
    w.f32(a.yaw);
    return w.data;
}

// The epoch is fixed at 1, so a deposit can be stamped with another place only through the
// dimension. World and transaction are 64 bits wide, and query is sent as a raw byte so that a
// value other than 0 or 1 can be tried.
std::vector<uint8_t> eventDeposit(uint64_t world, uint64_t transaction, uint8_t socket, uint8_t query, uint16_t item,
                                  uint8_t dim = 0)
{
    ByteWriter w = gamePacket(packet::ArkDeposit);
    w.u32(1);
    w.u8(dim);
    w.u64(world);
    w.u64(transaction);
    w.u8(socket);
    w.u8(query);
    w.u16(item);
    return w.data;
}

// The acknowledgement is cumulative: one packet naming 8 settles 1 to 8, so a test needs no packet
// per event.
std::vector<uint8_t> eventAck(uint32_t seq)
{
    ByteWriter w = gamePacket(packet::ReliableAck);
    w.u32(seq);
    return w.data;
}

// Gives the envelope numbers in the order the guest holds them, resends included; a test clears
// the guest's packets first to see one period alone.
std::vector<uint32_t> eventSeqs(const ReplGuest& g)
{
    std::vector<uint32_t> out;
    for (const auto& p : g.ofType(packet::ReliableEnvelope)) {
        // An envelope is two header bytes, the sequence in bytes 2 to 5, then the carried packet
        // with its own header: marker at 6, type at 7, body from 8. The other tests index by these
        // offsets.
        ByteReader r(p.data() + 2, 4);
        out.push_back(r.u32());
    }
    return out;
}

} // namespace

TEST(HostEvents, EnvelopesAreNumberedBoundedAndAcknowledgedCumulatively)
{
    ReliableEvents e;
    // With the six bytes an envelope puts in front, 1194 bytes of payload make a packet of 1200;
    // one byte more is refused.
    EXPECT_TRUE(e.enqueue(std::vector<uint8_t>(1194, 1)));
    EXPECT_FALSE(e.enqueue(std::vector<uint8_t>(1195, 1)));
    EXPECT_EQ(e.queue.front().seq, 1u);
    EXPECT_EQ(e.nextSeq, 2u) << "a refused payload takes no number";
    // The first of the next two events takes 0xFFFFFFFF and the second takes 1: the numbering
    // steps over 0 when it wraps.
    e.nextSeq = 0xFFFFFFFFu;
    e.enqueue({kGamePacketMarker, packet::Loot});
    e.enqueue({kGamePacketMarker, packet::Loot});
    EXPECT_EQ(e.queue.back().seq, 1u);
    e.queue.clear();
    e.nextSeq = 1;
    for (int i = 0; i < 8; ++i)
        e.enqueue({kGamePacketMarker, packet::Loot});
    e.acknowledge(5);
    EXPECT_EQ(e.pendingCount(), 8u) << "never sent: nothing removed";
    // A non-zero send time marks an entry as sent, which is what lets an acknowledgement remove
    // it. The same acknowledgement of 5 then takes 1 to 5 and leaves 6, 7 and 8.
    for (auto& entry : e.queue)
        entry.lastSent = 1.0;
    e.acknowledge(5);
    EXPECT_EQ(e.pendingCount(), 3u);
    EXPECT_EQ(e.queue.front().seq, 6u);
}

TEST(HostEvents, TheWindowSendsEightResendsAndAnOverflowDropsTheClient)
{
    ReplBench b;
    ReplGuest& g = b.join("looter");
    // Fills the queue to the brim without a step between, so nothing has gone out yet and the
    // first step shows the window alone.
    for (size_t i = 0; i < ReliableEvents::kCapacity; ++i)
        b.host.sendLoot(1, 3, 1, 0);
    g.packets.clear();
    b.step(1);
    EXPECT_EQ(eventSeqs(g), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    g.packets.clear();
    // Only 0.1 s has passed since the sending, so the eight wait, and the ninth event does not go
    // out either while the window is full.
    b.step(1, 0.1);
    EXPECT_TRUE(eventSeqs(g).empty());
    // The two steps bring the time since the first sending to 0.16 s and then 0.22 s, so just the
    // second passes 0.2 s and the eight are seen once, not twice.
    b.step(2, 0.06);
    EXPECT_EQ(eventSeqs(g).size(), 8u) << "resent after 0.2 s";
    // Frees exactly the window. The count covers waiting and sent events alike, so it falls by
    // eight even as the next ones go out.
    g.sendGame(eventAck(8));
    b.step(1, 0.02);
    EXPECT_EQ(b.host.pendingEvents(1), ReliableEvents::kCapacity - 8);

    // A grant needs a stack; the first one carries id 1.
    b.host.sendStackGrant(1, ItemStack());
    EXPECT_EQ(b.host.pendingEvents(1), ReliableEvents::kCapacity - 8);
    // Back to exactly full, which is still allowed. The next event finds no room: it is not added,
    // the count stays, and the client is gone after the following step.
    for (int i = 0; i < 8; ++i)
        b.host.sendLoot(1, 3, 1, 0);
    EXPECT_EQ(b.host.pendingEvents(1), ReliableEvents::kCapacity);
    b.host.sendLoot(1, 3, 1, 0);
    EXPECT_EQ(b.host.pendingEvents(1), ReliableEvents::kCapacity);
    b.step(1);
    EXPECT_EQ(b.host.clientCount(), 0u) << "dropped like a silent client";
}

TEST(HostEvents, EventsCarryTheirFieldsAndSkipAQuietPeriod)
{
    ReplBench b;
    ReplGuest& g = b.join("target");
    // A stack of two, so the count read back differs from an unset or single one.
    ItemStack stack(static_cast<ItemId>(3), 2);
    b.host.sendStackGrant(1, stack);
    b.host.sendHurt(1, 4.0f, {1.0f, 2.0f, 3.0f}, 255);
    // The move opens the quiet period: the hurt sent after it is not queued, while the two events
    // queued before it stay and are still delivered. The hurt for client 9, who never joined, must
    // not land on client 1 either, hence a count of two.
    b.host.transitionClient(1, 0, {0.0f, 64.0f, 0.0f});
    b.host.sendHurt(1, 4.0f, {1.0f, 2.0f, 3.0f}, 255);
    b.host.sendHurt(9, 4.0f, {1.0f, 2.0f, 3.0f}, 255);
    EXPECT_EQ(b.host.pendingEvents(1), 2u);
    b.step(1);
    const auto envelopes = g.ofType(packet::ReliableEnvelope);
    ASSERT_EQ(envelopes.size(), 2u);
    EXPECT_EQ(envelopes[0][7], packet::StackGrant);
    // The body starts with the grant's id, which is 1 for the first grant, and the stack follows.
    ByteReader grant(envelopes[0].data() + 8, envelopes[0].size() - 8);
    EXPECT_EQ(grant.u32(), 1u);
    ItemStack read;
    ASSERT_TRUE(readItemStack(grant, read));
    EXPECT_EQ(read.count, 2);
    EXPECT_EQ(envelopes[1][7], packet::Hurt);
    ByteReader hurt(envelopes[1].data() + 8, envelopes[1].size() - 8);
    // The epoch is written when the event is queued, not when it is sent, so the later move does
    // not restamp it.
    EXPECT_EQ(hurt.u32(), 1u) << "the epoch before the move";
}

// The answers to a guest's animal requests: a peer reads the flag byte as the
// wire gives it (1 or 0), and the animal only after a 1.
TEST(HostEvents, AnimalResultsCarryTheirFlagAndTheAnimalOnlyOnSuccess)
{
    ReplBench b;
    ReplGuest& g = b.join("keeper");
    CagedAnimalData animal;
    animal.type = 12;
    animal.health = 7.5f;
    animal.familyId = 99;
    // One answer and the bytes it should put on the wire. The senders capture nothing, so they fit
    // a plain function pointer and get the host and the animal as arguments.
    struct Case {
        const char* what;
        void (*send)(Host&, const CagedAnimalData&);
        uint8_t type;
        std::vector<uint8_t> head; // the body's bytes before any animal record
        bool animalFollows;
    };
    const Case cases[] = {
        {"capture granted", [](Host& h, const CagedAnimalData& a) { h.sendCageCapture(1, true, a); },
         packet::CageCaptureResult, {1}, true},
        {"capture refused", [](Host& h, const CagedAnimalData& a) { h.sendCageCapture(1, false, a); },
         packet::CageCaptureResult, {0}, false},
        {"release done", [](Host& h, const CagedAnimalData&) { h.sendCageReleaseResult(1, true); },
         packet::CageReleaseResult, {1}, false},
        {"release refused", [](Host& h, const CagedAnimalData&) { h.sendCageReleaseResult(1, false); },
         packet::CageReleaseResult, {0}, false},
        {"feed outcome", [](Host& h, const CagedAnimalData&) { h.sendAnimalFeedResult(1, 5); },
         packet::AnimalFeedResult, {5}, false},
    };
    for (const Case& c : cases) {
        g.packets.clear();
        c.send(b.host, animal);
        b.step(1);
        const auto envelopes = g.ofType(packet::ReliableEnvelope);
        ASSERT_EQ(envelopes.size(), 1u) << c.what;
        const std::vector<uint8_t>& e = envelopes[0];
        // Guards the iterator range below: a shorter envelope would make it run past the end.
        ASSERT_GE(e.size(), 8u + c.head.size()) << c.what;
        EXPECT_EQ(e[7], c.type) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(e.begin() + 8, e.begin() + 8 + static_cast<long>(c.head.size())), c.head)
            << c.what;
        const size_t rest = e.size() - 8 - c.head.size();
        // The animal record is 32 bytes. A refused capture is handed the same animal but must end
        // right after its flag byte.
        EXPECT_EQ(rest, c.animalFollows ? 32u : 0u) << c.what;
        if (c.animalFollows && rest == 32) {
            ByteReader r(e.data() + 8 + c.head.size(), rest);
            CagedAnimalData read;
            ASSERT_TRUE(readCagedAnimal(r, read)) << c.what;
            EXPECT_EQ(read.type, 12) << c.what;
            EXPECT_EQ(read.familyId, 99u) << c.what;
        }
        // The sequence grows from case to case, so it is read from the envelope itself. Left
        // unacknowledged, the event would stay in the window and could be resent into a later
        // case's packets.
        g.sendGame(eventAck(ByteReader(e.data() + 2, 4).u32()));
        b.step(1, 0.02);
        EXPECT_EQ(b.host.pendingEvents(1), 0u) << c.what;
    }
}

TEST(HostEvents, GameplayRequestsAreCheckedCachedAndRefusedInAnotherWorld)
{
    ReplBench b;
    ReplGuest& g = b.join("asker");
    // Rows 1 to 5 keep sequence 1, and each is still judged afresh: a request refused for its
    // numbers does not make the next one with that sequence a repeat.
    EventAsk bad[6];
    bad[0].seq = 0;
    bad[1].kind = static_cast<uint8_t>(static_cast<uint8_t>(GameplayActionKind::LiquidParcel) + 1); // past the last kind
    bad[5].kind = 255; // the last a byte holds
    bad[2].yaw = std::numeric_limits<float>::infinity();
    bad[3].velocity = {100.5f, 0.0f, 0.0f};
    bad[4].pos.y = 5000.0f;
    // Each but the one naming no request is answered as refused and logged.
    const char* const reasons[6] = {nullptr, "of a kind the host does not know", "at a speed or heading no hand gives",
                                    "at a speed or heading no hand gives", "at a place outside the world",
                                    "of a kind the host does not know"};
    for (size_t i = 0; i < 6; ++i) {
        // Several rows expect the same reason, so each starts with the connection's log record
        // emptied and must produce its own line.
        b.host.connForRoute(Route::peer(g.link.localPeerId()))->intentLogs.clear();
        g.packets.clear();
        testing::internal::CaptureStderr();
        b.input(g, eventGameplay(bad[i]));
        const std::string log = testing::internal::GetCapturedStderr();
        const auto answers = g.ofType(packet::GameplayResult);
        // Sequence 0 names no request, so there is nothing an answer could refer to and none is
        // sent.
        ASSERT_EQ(answers.size(), reasons[i] != nullptr ? 1u : 0u) << "row " << i;
        if (reasons[i] == nullptr)
            continue;
        ByteReader answer(answers[0].data() + 2, answers[0].size() - 2);
        EXPECT_EQ(answer.u32(), bad[i].seq) << "row " << i;
        answer.u8();
        EXPECT_EQ(answer.u8(), 0) << "row " << i << ": refused";
        EXPECT_NE(log.find(std::string("net: client 1's gameplay request refused: ") + reasons[i]), std::string::npos)
            << "row " << i << ": " << log;
    }
    EXPECT_TRUE(b.host.drainGameplayRequests().empty());
    g.packets.clear();

    EventAsk ask;
    ask.seq = 5;
    b.input(g, eventGameplay(ask));
    // The repeat arrives while the first is still waiting; it is neither queued twice nor
    // answered.
    b.input(g, eventGameplay(ask));
    EXPECT_TRUE(g.ofType(packet::GameplayResult).empty()) << "not answered yet";
    const std::vector<GameplayRequest> queued = b.host.drainGameplayRequests();
    ASSERT_EQ(queued.size(), 1u);
    GameplayResult answer;
    answer.seq = 5;
    answer.success = 1;
    answer.entityNetId = 44;
    b.host.sendGameplayResult(1, answer);
    // Sequence 5 now has an answer, so the repeat gets the stored one, byte for byte, and does not
    // reach the game a second time.
    b.input(g, eventGameplay(ask));
    const auto results = g.ofType(packet::GameplayResult);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], results[1]);
    ask.seq = 4;
    b.input(g, eventGameplay(ask));
    EXPECT_EQ(g.ofType(packet::GameplayResult).size(), 2u) << "older: nothing";

    // Stamped with another world: answered at once with a failure.
    ask.seq = 6;
    // The guest is in epoch 1. The refusal comes from the host itself, so the game finds nothing
    // to drain.
    ask.epoch = 9;
    b.input(g, eventGameplay(ask));
    const std::vector<uint8_t> refused = g.ofType(packet::GameplayResult).back();
    ByteReader r(refused.data() + 2, refused.size() - 2);
    EXPECT_EQ(r.u32(), 6u);
    r.u8();
    EXPECT_EQ(r.u8(), 0);
    EXPECT_EQ(r.u16(), 0xFFFF);
    EXPECT_TRUE(b.host.drainGameplayRequests().empty());

    // The 65th queued request waits for the client's resend.
    ask.epoch = 1;
    // Sequences 10 to 74 arrive without a drain between them; the queue takes 64 and leaves out
    // the last, 74.
    for (uint32_t i = 0; i < 65; ++i) {
        ask.seq = 10 + i;
        g.sendGame(eventGameplay(ask));
    }
    b.step(4, 0.02);
    EXPECT_EQ(b.host.drainGameplayRequests().size(), 64u);

    // The later kinds, the heist's lock to the chambers' moves, are queued as the first ones are.
    for (const uint8_t kind : {36, 38}) {
        ask.kind = kind;
        ++ask.seq;
        b.input(g, eventGameplay(ask));
        const std::vector<GameplayRequest> later = b.host.drainGameplayRequests();
        ASSERT_EQ(later.size(), 1u) << "kind " << int(kind);
        EXPECT_EQ(later[0].kind, kind);
    }

    // Newer is larger, however far above the last: only a smaller sequence is stale.
    ask.kind = 0;
    // From 76 this jumps by more than half the 32-bit range, where a wrap-around comparison would
    // call it older. The plain comparison takes it as new, and 100 is then stale.
    ask.seq += 0x90000000u;
    b.input(g, eventGameplay(ask));
    EXPECT_EQ(b.host.drainGameplayRequests().size(), 1u) << "a larger sequence is a new request";
    ask.seq = 100;
    b.input(g, eventGameplay(ask));
    EXPECT_TRUE(b.host.drainGameplayRequests().empty()) << "a smaller one is stale";
}

// The host's count of an item in a guest's pack is what its own hands gave
// less what it saw leave: every grant, a give and a container take add, an
// answered use that spends it, a container put and a clear take away; an
// answer sent again, a refusal or a guest's word change nothing.
TEST(HostEvents, TheHostCountsWhatItHandedAGuestLessWhatLeftThroughIt)
{
    ReplBench b;
    ReplGuest& g = b.join("carrier");
    b.join("other");
    constexpr uint16_t kItem = 731;
    // One full exchange: the guest asks, the game drains the request, and the host answers with
    // what the action spent. The count changes with the answer, and only if it reports success.
    const auto used = [&](uint32_t seq, uint8_t success, uint16_t item, uint16_t count) {
        EventAsk ask;
        ask.seq = seq;
        b.input(g, eventGameplay(ask));
        b.host.drainGameplayRequests();
        GameplayResult r;
        r.seq = seq;
        r.success = success;
        r.consumeItem = item;
        r.consumeCount = count;
        b.host.sendGameplayResult(1, r);
    };
    // The steps share one host and build on each other, so a count holds only in this order: 2 + 1
    // + 4 + 1 = 8, less 3 is 5, less 2 is 3.
    struct Step {
        const char* what;
        std::function<void()> act;
        uint32_t count; // the guest's count afterwards
    };
    const Step steps[] = {
        {"a pickup's stack of two", [&] { b.host.sendStackGrant(1, ItemStack(kItem, 2)); }, 2},
        {"a credited drop of one", [&] { b.host.sendLoot(1, kItem, 1, 0); }, 3},
        {"a host's give of four", [&] { b.host.sendAdminAction(1, AdminAction{0, 6, kItem, 4, 0}); }, 7},
        {"a take out of a chest", [&] { b.host.noteItemGiven(1, kItem, 1); }, 8},
        {"another item given", [&] { b.host.sendStackGrant(1, ItemStack(3, 5)); }, 8},
        {"a put into a chest", [&] { b.host.noteItemLeft(1, kItem, 3); }, 5},
        {"a drop the host answered", [&] { used(7, 1, kItem, 2); }, 3},
        {"that answer sent again", [&] { b.input(g, eventGameplay(EventAsk{1, 0, 7})); }, 3},
        {"a refused drop", [&] { used(8, 0, kItem, 2); }, 3},
        {"a use spending another item", [&] { used(9, 1, 3, 1); }, 3},
        {"the guest's own word on its hand", [&] {
             PlayerState st = replState(b.local.pos);
             // The guest claims to hold the item in its state packet; the count must not follow
             // that claim.
             st.held = kItem;
             g.sendGame(replInput(1, st, 0));
             b.step(2, 0.02);
         }, 3},
        {"a put of more than it holds", [&] { b.host.noteItemLeft(1, kItem, 9); }, 0},
        {"given again", [&] { b.host.sendStackGrant(1, ItemStack(kItem, 6)); }, 6},
        {"a host's clear", [&] { b.host.sendAdminAction(1, AdminAction{0, 3, 0, 0, 0}); }, 0},
        {"an earlier session's count", [&] { b.host.addGivenCounts(1, {{kItem, 4}, {3, 2}}); }, 4},
    };
    for (const Step& st : steps) {
        st.act();
        EXPECT_EQ(b.host.givenCount(1, kItem), st.count) << st.what;
        EXPECT_EQ(b.host.givenCount(2, kItem), 0u) << st.what << ": the other guest holds none";
    }
    // Item 3 was at 5 - 1 = 4 before the clear. Finding 2 here, not 6, shows that the clear
    // emptied every item and that the earlier session's counts were added to nothing.
    EXPECT_EQ(b.host.givenCounts(1), (std::map<uint16_t, uint32_t>{{3, 2}, {kItem, 4}}));
    EXPECT_TRUE(b.host.gaveItem(1, kItem));
}

TEST(HostEvents, GateDepositsAreCheckedAndJudged)
{
    ReplBench b;
    ReplGuest& g = b.join("keeper");
    b.host.arkState.world = 42;
    const uint16_t shard = static_cast<uint16_t>(ArkProgression::shards()[2]);
    // Each differs from a good deposit in one field: socket 6, query 2, transaction 0, world 41.
    // These are dropped before the queue, so the game does not see them.
    for (const auto& bad : {eventDeposit(42, 1, 6, 0, shard), eventDeposit(42, 1, 2, 2, shard),
                            eventDeposit(42, 0, 2, 0, shard), eventDeposit(41, 1, 2, 0, shard)})
        g.sendGame(bad);
    b.step(3, 0.02);
    EXPECT_TRUE(b.host.drainArkDeposits().empty());

    // These three are well formed and reach the queue, where the host's verdict travels in the
    // valid flag. A wrong shard or dimension is therefore reported to the game, not silently
    // dropped.
    g.sendGame(eventDeposit(42, 1, 2, 0, shard));
    g.sendGame(eventDeposit(42, 2, 2, 0, static_cast<uint16_t>(shard + 1)));
    g.sendGame(eventDeposit(42, 3, 2, 1, shard, 5));
    b.step(3, 0.02);
    const std::vector<ArkDepositRequest> deposits = b.host.drainArkDeposits();
    ASSERT_EQ(deposits.size(), 3u);
    EXPECT_TRUE(deposits[0].valid);
    EXPECT_FALSE(deposits[1].valid) << "the wrong shard";
    EXPECT_FALSE(deposits[2].valid) << "stamped with another dimension";
    EXPECT_TRUE(deposits[2].query);

    // Transactions 1 to 3 were used above and are queued again: repeats are not filtered at this
    // stage. Of 129 deposits the queue keeps 128.
    for (uint64_t t = 1; t <= 129; ++t)
        g.sendGame(eventDeposit(42, t, 0, 1, 0));
    b.step(4, 0.02);
    EXPECT_EQ(b.host.drainArkDeposits().size(), 128u);

    b.host.sendArkReceipt(1, ArkDepositReceipt{42, 1, 2, 0});
    b.step(1);
    ASSERT_FALSE(g.ofType(packet::ArkDepositReceipt).empty());
    // Two header bytes and 18 for the receipt, which travels as a packet of its own and not inside
    // an envelope.
    EXPECT_EQ(g.ofType(packet::ArkDepositReceipt).back().size(), 20u);
}

} // namespace tevak2::net

namespace tevak2::net {

// A gameplay request whose stack reads is heard from the guest, whatever its
// numbers say after that; one whose stack does not read is not.
TEST(HostEvents, AReadableGameplayRequestKeepsTheGuestHeard)
{
    ReplBench b;
    ReplGuest& g = b.join("asker");
    // The rows separate being heard from being accepted: the first two requests are refused for
    // their numbers but still prove the guest is there.
    struct Row {
        const char* what;
        uint32_t seq;
        uint8_t kind;
        bool badStack;
        bool heard;
    };
    const Row rows[] = {
        {"naming no request", 0, 0, false, true},
        {"of an unknown kind", 3, 255, false, true},
        {"with a stack that does not read", 4, 0, true, false},
    };
    for (const Row& row : rows) {
        EventAsk ask;
        ask.seq = row.seq;
        ask.kind = row.kind;
        std::vector<uint8_t> bytes = eventGameplay(ask);
        if (row.badStack)
            bytes[2 + 15 + 4] = 2; // no stack carries this animal flag
        Host::Conn* c = b.host.connForRoute(Route::peer(g.link.localPeerId()));
        ASSERT_NE(c, nullptr);
        // Set well back, so that any refresh during the step shows as a later time.
        const double before = b.now - 10.0;
        c->lastHeard = before;
        g.sendGame(bytes);
        b.step(1, 0.02);
        // Looked up again because a step can drop a client, which would leave the earlier pointer
        // dangling.
        c = b.host.connForRoute(Route::peer(g.link.localPeerId()));
        ASSERT_NE(c, nullptr) << row.what;
        EXPECT_EQ(c->lastHeard > before, row.heard) << row.what;
    }
}

} // namespace tevak2::net
