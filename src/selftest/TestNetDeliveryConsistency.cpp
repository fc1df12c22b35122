/*
 * Drives a host and one client through a relay that can drop and delay datagrams, and checks that
 * queued traffic still arrives once, whole and in order. A first part works on the preview and
 * outbox types alone, without a network. The session part shares one simulated clock, one player
 * state and one fault setting among its sections, so each starts from the link, position and epoch
 * the last one left. Its usual pattern is to cut the link, issue a request, show that nothing got
 * through, then restore the link and count what arrives.
 */
#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"
#include "collision/PortalOpening.h"
#include "block/ItemRegistry.h"
#include "net/CataclysmSnapshot.h"
#include "net/Client.h"
#include "net/DatagramTransport.h"
#include "net/GamePackets.h"
#include "net/Host.h"
#include "net/MobState.h"
#include "net/RelayServer.h"
#include "net/SessionRecords.h"
#include "world/DimId.h"

#include <cstdint>
#include <glm/geometric.hpp>
#include <map>
#include <vector>

namespace tevak2 {

namespace {

// Holds a reference, so the relay must outlive it. A setting stays in force until the next call,
// across section boundaries.
struct DeliveryLink {
    net::RelayServer& relay;
    // The test passes a dropEvery of 1 for a blackout, 0 for a clean link, and 7 or 11 for partial
    // loss.
    void set(uint32_t dropEvery, double maxDelay)
    {
        relay.faultDropEvery = dropEvery;
        relay.faultDelay = maxDelay;
    }
};

void deliveryPreviewAndOutbox()
{
    {
        const std::vector<uint8_t> bytes(1000, 42);
        net::PortalPreview preview;
        CHECK(preview.append(0, 2, bytes.data(), bytes.size()));
        CHECK(preview.next == 1);
        // The first chunk announced a total of 2, so one that claims 3 is refused. The refusal
        // must leave the preview intact: the correct second chunk is still accepted and brings the
        // size to 1000 + 3.
        CHECK(!preview.append(1, 3, bytes.data(), bytes.size()));
        CHECK(preview.append(1, 2, bytes.data(), 3));
        CHECK(preview.complete());
        CHECK(preview.bytes.size() == 1003);
    }

    const std::vector<uint8_t> payload = {0xA2, 27, 1};
    net::ReliableEvents outbox;
    for (size_t i = 0; i < net::ReliableEvents::kCapacity; ++i)
        CHECK(outbox.enqueue(payload));
    CHECK(!outbox.enqueue(payload));
    // Nothing has been sent yet, so this acknowledgement must release nothing, even though the
    // queue is full.
    outbox.acknowledge(8);
    CHECK(outbox.pendingCount() == net::ReliableEvents::kCapacity);
    size_t sent = 0;
    outbox.forEachDue(1.0, [&sent](const std::vector<uint8_t>& packet) {
        CHECK(packet.size() <= net::kSafePayload);
        ++sent;
    });
    CHECK(sent == net::ReliableEvents::kWindow);
    // Acknowledgements are cumulative and must not run past what was sent. With a window of 8, 9
    // names an unsent packet and is ignored, while 8 releases the first eight. A different kWindow
    // would need different numbers here.
    outbox.acknowledge(9);
    CHECK(outbox.pendingCount() == net::ReliableEvents::kCapacity);
    outbox.acknowledge(8);
    CHECK(outbox.pendingCount() == net::ReliableEvents::kCapacity - 8);
}

} // namespace

// What the host hands a relayed client arrives once, whole and in order,
// through a blackout and through bursts of loss and delay.
void testNetDeliveryConsistency()
{
    selftest::describe("multiplayer rewards survive blackout and burst pickups");
    deliveryPreviewAndOutbox();

    net::RelayConfig cfg;
    cfg.bindHost = selftest::kLoopbackAddress;
    cfg.port = 0;
    net::RelayServer relay;
    const bool relayStarted = relay.start(cfg);
    // A relay that did not start fails here and the session checks after it fail on their own.
    CHECK(relayStarted);
    const uint16_t relayPort = relay.localPort();
    DeliveryLink link{relay};
    net::RelaySessionOptions options;
    options.name = "delivery regression";
    net::Host host;
    host.transport().punchEnabled = false;
    CHECK(host.startRelay(selftest::kLoopbackAddress, relayPort, 44, options));
    // Every datagram goes through the relay, so its fault settings govern all of it.
    net::Client client;
    client.setPunchEnabled(false);

    double now = 0.0;
    const net::PlayerState hostState = selftest::fixturePlayerState({0.0f, 80.0f, 0.0f});
    net::PlayerState cs = selftest::fixturePlayerState({0.0f, 80.0f, 0.0f});
    bool moving = false;
    // Captures by reference, so a change to moving or cs between calls takes effect on the next
    // frame. The snapshot is set before host.update, so that same update already sees the mob's
    // new position.
    auto frame = [&] {
        now += 0.02;
        if (moving) {
            cs.pos.x += 0.04f;
            net::MobState mob;
            mob.id = 44;
            mob.pos = cs.pos;
            host.setDimensionSnapshot(static_cast<uint8_t>(DimId::Overworld), net::TornadoState{},
                                      net::CataclysmSnapshot{}, {mob});
        }
        relay.update(now);
        host.update(now, hostState);
        client.update(now, cs);
        selftest::sleepOneMillisecond();
    };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            frame();
    };
    for (int i = 0; i < 200 && !host.transport().relayReady(); ++i)
        frame();
    CHECK(host.transport().relayReady());
    CHECK(client.connectInvite(host.invite(), "", relayPort, "", "delivery", "delivery-id"));
    frames(150);
    CHECK(client.connected());
    const uint8_t me = client.myId();
    // A direct path on either side would carry traffic around the relay, and the blackouts below
    // would then prove nothing.
    CHECK(!host.transport().hasDirectPath(client.transport().localPeerId()) && !client.hostDirectPath());

    // Rewards through a blackout, then a lossy, reordering link.
    link.set(1, 0.0);
    // The count doubles as a sequence number: the grant at index i must carry i + 1, so a lost,
    // repeated or swapped grant shows up in the comparison after the loop.
    for (uint16_t n = 1; n <= 80; ++n)
        host.sendStackGrant(me, ItemStack(items::Diamond, n));
    host.sendLoot(me, 591, 3, 7);
    host.sendHurt(me, 6.0f, {1.0f, 80.0f, 0.0f}, 255);
    frames(40);
    // Confirms that the grants were still waiting when the link was cut, so what arrives later has
    // truly been through the blackout.
    CHECK(client.drainStackGrants().empty());
    link.set(7, 0.06);
    std::vector<ItemStack> itemsReceived;
    std::vector<net::LootGrant> lootReceived;
    std::vector<net::HurtEvent> hurtsReceived;
    // Runs all 600 frames, 12 simulated seconds, without stopping at the expected totals, so that
    // a late duplicate would still be collected and counted.
    for (int i = 0; i < 600; ++i) {
        frame();
        for (const ItemStack& s : client.drainStackGrants())
            itemsReceived.push_back(s);
        for (const net::LootGrant& l : client.drainLoot())
            lootReceived.push_back(l);
        for (const net::HurtEvent& h : client.drainHurts())
            hurtsReceived.push_back(h);
    }
    CHECK(client.connected());
    CHECK(itemsReceived.size() == 80);
    for (size_t i = 0; i < itemsReceived.size(); ++i)
        CHECK(itemsReceived[i].id == items::Diamond && itemsReceived[i].count == static_cast<int>(i + 1));
    CHECK(lootReceived.size() == 1);
    // A failed CHECK does not end the test, so the element is read only if it exists. The same
    // guard recurs below.
    if (!lootReceived.empty())
        CHECK(lootReceived[0].xp == 7 && lootReceived[0].count == 3);
    CHECK(hurtsReceived.size() == 1);
    if (!hurtsReceived.empty())
        CHECK(hurtsReceived[0].damage == 6.0f);

    // Movement through loss and reordering never steps back on the far side.
    moving = true;
    link.set(11, 0.18);
    float lastMobX = -1.0f;
    float lastPlayerX = -1.0f;
    int mobRewinds = 0;
    int playerRewinds = 0;
    // Keeps the highest x seen and counts every value below it. The sequence 5, 6, 5.5 leaves last
    // at 6 with one rewind, while a repeated 6 changes nothing.
    auto follow = [](float x, float& last, int& rewinds) {
        if (x < last)
            ++rewinds;
        else if (x > last)
            last = x;
    };
    for (int i = 0; i < 300; ++i) {
        frame();
        for (const net::MobState& m : client.mobs())
            if (m.id == 44)
                follow(m.pos.x, lastMobX, mobRewinds);
        for (const net::PlayerState& p : host.clientStates())
            if (p.id == me)
                follow(p.pos.x, lastPlayerX, playerRewinds);
    }
    moving = false;
    host.setDimensionSnapshot(static_cast<uint8_t>(DimId::Overworld), net::TornadoState{}, net::CataclysmSnapshot{},
                              {});
    // The player moves 300 * 0.04 = 12 units from x = 0, so a limit of 10 allows the far side to
    // lag by just under 2 units, or about one second.
    CHECK(lastMobX > 10.0f && lastPlayerX > 10.0f);
    glm::vec3 smoothed{0.0f};
    float smoothedYaw = 0.0f;
    // No frame has run since the host's mob list was emptied, so the client still knows mob 44.
    // Sampling after another frame could find it gone.
    CHECK(client.sampleMob(44, now, smoothed, smoothedYaw));
    // The smoothed position may trail the newest one received but must not run ahead of it. The 2
    // units of slack equal one second of movement.
    CHECK(smoothed.x <= lastMobX && smoothed.x > lastMobX - 2.0f);
    CHECK(mobRewinds == 0 && playerRewinds == 0);

    // Edits: the last state of each cell wins, clean and lossy.
    client.drainEdits();
    link.set(0, 0.0);
    // Keyed by x alone, since y and z are the same for all these edits. Entries are overwritten in
    // order of arrival, so an old state that came in after a newer one would stay visible.
    std::map<int32_t, uint8_t> water;
    auto drainWater = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frame();
            for (const net::EditRecord& e : client.drainEdits())
                water[e.x] = e.state;
        }
    };
    auto allWater = [&](uint8_t state) {
        bool all = true;
        for (const auto& [x, s] : water)
            all = all && s == state;
        return all;
    };
    // Records 2400 edits for 600 cells before a single frame runs. The client may see fewer than
    // four updates per cell, but each cell must end at 4.
    for (uint8_t s = 1; s <= 4; ++s)
        for (int32_t x = 0; x < 600; ++x)
            host.recordEdit(x, 70, 0, 15, s);
    drainWater(35);
    CHECK(water.size() == 600);
    for (const auto& cell : water)
        CHECK(cell.second == 4);
    link.set(7, 0.06);
    for (int32_t x = 0; x < 600; ++x)
        host.recordEdit(x, 70, 0, 15, 5);
    drainWater(200);
    CHECK(water.size() == 600);
    CHECK(allWater(5));
    // Read after the edit bursts so that the maximum includes them.
    CHECK(host.maxPacketSent() <= net::kMaxPacket);

    // A world travel request through a blackout arrives once.
    link.set(1, 0.0);
    CHECK(client.requestWorldTravel(static_cast<uint8_t>(DimId::Inferno), false));
    frames(30);
    CHECK(host.drainWorldTravelRequests().empty());
    link.set(0, 0.0);
    frames(60);
    const std::vector<net::InWorldTravel> recoveredTravel = host.drainWorldTravelRequests();
    CHECK(recoveredTravel.size() == 1);
    if (!recoveredTravel.empty())
        CHECK(recoveredTravel[0].target == static_cast<uint8_t>(DimId::Inferno));
    // Keeps going after the request was drained, so that a resend arriving late would be noticed
    // as a second request.
    frames(60);
    CHECK(host.drainWorldTravelRequests().empty());

    // A portal travel request through a blackout keeps its pair and arrival exactly.
    PortalOpening entrance;
    entrance.open = 1;
    entrance.dim = static_cast<int32_t>(DimId::Overworld);
    entrance.normal = {0.0f, 0.0f, 1.0f};
    entrance.up = {0.0f, 1.0f, 0.0f};
    entrance.right = {1.0f, 0.0f, 0.0f};
    entrance.center = cs.pos + glm::vec3(0.0f, 0.9f, 0.0f);
    PortalOpening exit = entrance;
    exit.dim = static_cast<int32_t>(DimId::Zodazed);
    exit.center = {100.0f, 80.0f, 100.0f};
    // Lies 0.9 below the exit's center and 1 unit along its normal. The host's copy is compared
    // with ==, so the coordinates must cross the network without rounding.
    const glm::vec3 arrival{100.0f, 79.1f, 101.0f};
    link.set(1, 0.0);
    CHECK(client.requestPortalTravel(entrance, exit, arrival, false));
    frames(30);
    CHECK(host.drainWorldTravelRequests().empty());
    link.set(0, 0.0);
    frames(60);
    const std::vector<net::InWorldTravel> portalTravel = host.drainWorldTravelRequests();
    CHECK(portalTravel.size() == 1);
    if (!portalTravel.empty()) {
        const net::InWorldTravel& r = portalTravel[0];
        CHECK(r.portal && r.target == static_cast<uint8_t>(DimId::Zodazed));
        CHECK(r.arrival == arrival && r.from.center == entrance.center);
    }
    frames(60);
    CHECK(host.drainWorldTravelRequests().empty());

    // A commit within one dimension, resent over a lossy link, commits once
    // and keeps the world epoch.
    int portalCommits = 0;
    // Runs when the host judges a crossing sent with the last argument true. Counting the calls
    // reveals a resend that is processed twice.
    host.portalTravelCheck = [&portalCommits](uint8_t, const PortalOpening&, const PortalOpening&, const glm::vec3&) {
        ++portalCommits;
        return true;
    };
    PortalOpening localExit = exit;
    localExit.dim = entrance.dim;
    const uint32_t beforePortalEpoch = client.worldEpoch();
    link.set(1, 0.0);
    CHECK(client.requestPortalTravel(entrance, localExit, arrival, true));
    // The test moves the player itself, as the game would on crossing, without waiting for the
    // host's answer.
    cs.pos = arrival;
    frames(20);
    CHECK(portalCommits == 0 && client.worldEpoch() == beforePortalEpoch);
    // This lossy link stays in place for all portal sections that follow, up to the flat portal
    // check.
    link.set(7, 0.04);
    frames(150);
    CHECK(portalCommits == 1);
    CHECK(host.clientWorldEpoch(me) == beforePortalEpoch);
    const std::vector<net::PlayerState> seen = host.clientStates();
    CHECK(!seen.empty() && glm::distance(seen[0].pos, arrival) < 0.01f);
    frames(80);
    CHECK(portalCommits == 1);
    // An accepted commit needs no correction: the player already stands there.
    CHECK(client.drainPortalCorrections().empty());

    // A prepared pair into another world: the preview arrives whole, the client
    // predicts each crossing at once, and a refused one is rolled back.
    entrance = localExit;
    entrance.center = cs.pos + glm::vec3(0.0f, 0.9f, 0.0f);
    exit.center = {200.0f, 90.0f, 200.0f};
    client.preparePortal(entrance, exit);
    frames(100);
    const std::vector<net::InPortalPrepare> previews = host.drainPortalPreparations();
    CHECK(previews.size() == 1);
    std::vector<uint8_t> previewBytes(4500);
    // As 17 is odd, the pattern passes through all 256 byte values before it repeats, so a chunk
    // put at the wrong offset shows unless it is off by a multiple of 256.
    for (size_t i = 0; i < previewBytes.size(); ++i)
        previewBytes[i] = static_cast<uint8_t>(17 * i);
    if (!previews.empty())
        host.finishPortalPreparation(me, previews[0].requestId, previewBytes);
    frames(180);
    const std::vector<net::PortalPreview> receivedPreviews = client.drainPortalPreviews();
    CHECK(receivedPreviews.size() == 1);
    if (!receivedPreviews.empty())
        CHECK(receivedPreviews[0].bytes == previewBytes);
    // One preparation must serve both directions, because the return trips below use the same pair
    // reversed.
    CHECK(client.portalPrepared(entrance, exit) && client.portalPrepared(exit, entrance));

    const glm::vec3 crossArrival = exit.center + glm::vec3(0.0f, -0.9f, 1.0f);
    CHECK(client.requestPortalTravel(entrance, exit, crossArrival, true));
    // Checked before any frame runs, so the new dimension and the raised epoch can only come from
    // the client's own prediction.
    CHECK(client.cataclysm().sourceDimension == static_cast<uint8_t>(DimId::Zodazed) &&
          client.worldEpoch() == beforePortalEpoch + 1);
    cs.pos = crossArrival;
    cs.dimension = static_cast<uint8_t>(DimId::Zodazed);
    frames(150);
    CHECK(portalCommits == 2);
    CHECK(host.clientDimension(me) == static_cast<uint8_t>(DimId::Zodazed));
    CHECK(client.drainPortalCorrections().empty());

    const glm::vec3 backArrival = entrance.center + glm::vec3(0.0f, -0.9f, 1.0f);
    // Three crossings are requested within one frame: back, out and back again. Added to the two
    // earlier commits they give 5, and added to the first epoch step they give +4. The player
    // state is set only to the final position.
    CHECK(client.requestPortalTravel(exit, entrance, backArrival, true));
    CHECK(client.requestPortalTravel(entrance, exit, crossArrival, true));
    CHECK(client.requestPortalTravel(exit, entrance, backArrival, true));
    cs.pos = backArrival;
    cs.dimension = static_cast<uint8_t>(DimId::Overworld);
    frames(250);
    // Each accepted crossing sends the next queued one: all three commit.
    CHECK(portalCommits == 5);
    CHECK(host.clientDimension(me) == static_cast<uint8_t>(DimId::Overworld));
    CHECK(client.worldEpoch() == beforePortalEpoch + 4);
    CHECK(client.drainPortalCorrections().empty());

    host.portalTravelCheck = [](uint8_t, const PortalOpening&, const PortalOpening&, const glm::vec3&) {
        return false;
    };
    // The player state stays in the Overworld here, while the client's predicted dimension changes
    // and must return once the refusal arrives.
    CHECK(client.requestPortalTravel(entrance, exit, crossArrival, true));
    frames(150);
    const std::vector<net::PortalCorrection> rollback = client.drainPortalCorrections();
    CHECK(rollback.size() == 1);
    CHECK(client.cataclysm().sourceDimension == static_cast<uint8_t>(DimId::Overworld));
    // Compared with the host's epoch instead of a fixed offset, since what matters after a
    // rollback is that both sides agree.
    CHECK(client.worldEpoch() == host.clientWorldEpoch(me));

    link.set(0, 0.0);
    PortalOpening flat = exit;
    // A zero normal gives the portal no facing direction, so the client must refuse the request
    // locally.
    flat.normal = glm::vec3(0.0f);
    CHECK(!client.requestPortalTravel(entrance, flat, arrival, false));

    // Gameplay requests: one in flight at a time, each answered once.
    auto ask = [&](int count) {
        return client.requestGameplay(net::GameplayActionKind::DropItem, 0, 0, ItemStack(items::Diamond, count), cs.pos,
                                      glm::vec3(0.0f), 0.0f);
    };
    // Echoes the sequence number and kind of the request, and returns its item count so that a
    // result can be matched to the ask that caused it.
    auto answer = [&](const net::GameplayRequest& r) {
        net::GameplayResult result;
        result.seq = r.seq;
        result.kind = r.kind;
        result.success = 1;
        result.consumeItem = r.stack.id;
        result.consumeCount = static_cast<uint16_t>(r.stack.count);
        host.sendGameplayResult(me, result);
    };
    for (int count = 1; count <= 3; ++count)
        CHECK(ask(count));
    // All three requests were made up front, yet each round must yield exactly one: the next
    // reaches the host only after the previous one has been answered.
    for (int i = 0; i < 3; ++i) {
        frames(30);
        const std::vector<net::GameplayRequest> requests = host.drainGameplayRequests();
        CHECK(requests.size() == 1);
        for (const net::GameplayRequest& r : requests)
            answer(r);
    }
    frames(30);
    CHECK(client.drainGameplayResults().size() == 3);

    // A request made before the host moves the client is never handed to the game.
    CHECK(ask(1));
    net::CataclysmSnapshot inferno;
    inferno.sourceDimension = static_cast<uint8_t>(DimId::Inferno);
    inferno.hostPosition = cs.pos;
    host.setDimensionSnapshot(static_cast<uint8_t>(DimId::Inferno), net::TornadoState{}, inferno, {});
    // No frame runs between the request and this move, so the request belongs to the dimension the
    // client is leaving.
    CHECK(host.transitionClient(me, static_cast<uint8_t>(DimId::Inferno), cs.pos));
    cs.dimension = static_cast<uint8_t>(DimId::Inferno);
    frames(100);
    CHECK(host.drainGameplayRequests().empty());
    // Discards whatever the dropped request produced, so the count of one result below starts from
    // empty.
    client.drainGameplayResults();

    // A result sent into a blackout still arrives once after the client moved back.
    CHECK(ask(2));
    frames(30);
    const std::vector<net::GameplayRequest> committed = host.drainGameplayRequests();
    CHECK(committed.size() == 1);
    if (!committed.empty()) {
        // The link is cut before the answer is sent, and the move back is also issued during the
        // blackout, so both have to be recovered once the link returns.
        link.set(1, 0.0);
        answer(committed[0]);
        frames(20);
        CHECK(host.transitionClient(me, static_cast<uint8_t>(DimId::Overworld), cs.pos));
        cs.dimension = static_cast<uint8_t>(DimId::Overworld);
        link.set(0, 0.0);
        frames(100);
        const std::vector<net::GameplayResult> results = client.drainGameplayResults();
        CHECK(results.size() == 1);
        if (!results.empty())
            CHECK(results[0].success && results[0].consumeCount == 2);
        CHECK(host.drainGameplayRequests().empty());
    }

    client.disconnect();
    host.stop();
    relay.stop();
}

} // namespace tevak2
