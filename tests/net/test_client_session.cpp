// The joining client against a scripted host over a real sealed loopback
// session: connect and welcome, the world download with its progress, chunk
// transfers applied and lit, replicated edits, a dimension change, host
// silence and recovery, disconnect and reconnect.

#include "ScriptedHost.h"

#include "world/Chunk.h"
#include "world/Lighting.h"
#include "world/gen/WorldGen.h"
#include "world/ChunkRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tevak2::net {

namespace {

using testsupport::ClientOnLoopback;
using testsupport::ScriptedHost;

uint64_t sessionBytesHash(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// The frames of one chunk transfer; the sealed transport leaves room for about
// 1,340 game bytes a datagram, so a frame carries at most 1,200 data bytes.
std::vector<std::vector<uint8_t>> sessionChunkFrames(const ScriptedHost& host, ChunkPos cp, uint32_t base,
                                                     const std::vector<uint8_t>& data)
{
    const size_t per = 1200;
    const uint32_t frames = static_cast<uint32_t>((data.size() + per - 1) / per);
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t i = 0; i < frames; ++i) {
        ByteWriter w = ScriptedHost::packet(packet::ChunkFrame);
        w.u32(host.epoch);
        w.u8(host.dimension);
        w.i32(cp.x);
        w.i32(cp.z);
        w.u32(i);
        w.u32(frames);
        w.u32(base);
        const size_t at = i * per, n = std::min(per, data.size() - at);
        w.u16(static_cast<uint16_t>(n));
        w.data.insert(w.data.end(), data.begin() + static_cast<ptrdiff_t>(at),
                      data.begin() + static_cast<ptrdiff_t>(at + n));
        out.push_back(std::move(w.data));
    }
    return out;
}

std::vector<uint8_t> sessionSnapshot(const ScriptedHost& host, uint32_t tick, uint32_t acked, uint32_t head,
                                     uint32_t after, const std::vector<EditRecord>& edits)
{
    ByteWriter w = ScriptedHost::packet(packet::Snapshot);
    w.u32(tick);
    w.u32(host.epoch);
    w.u8(host.dimension);
    w.u32(acked);
    w.u32(head);
    w.u32(after);
    w.u16(static_cast<uint16_t>(edits.size()));
    for (const EditRecord& e : edits) {
        w.u32(e.id);
        w.i32(e.x);
        w.i32(e.y);
        w.i32(e.z);
        w.u16(e.block);
        w.u8(e.state);
    }
    writeTornado(w, TornadoState{});
    return w.data;
}

} // namespace

TEST(ClientSession, ConnectsThroughThePhasesToAWelcome)
{
    ClientOnLoopback s;
    EXPECT_EQ(s.client.statusLine(), "Not connected");
    EXPECT_EQ(s.client.myId(), 255);
    ASSERT_TRUE(s.join());
    s.step();
    EXPECT_EQ(s.client.phase(), ConnectionPhase::Live);
    EXPECT_EQ(s.client.statusLine(), "Connected");
    EXPECT_EQ(s.client.myId(), 3);
    EXPECT_EQ(s.client.seed(), 777u);
    EXPECT_EQ(s.client.spawn(), glm::vec3(8.0f, 70.0f, -4.0f));
    // The join names the protocol and the player.
    const std::vector<uint8_t>* join = s.host.last(packet::Join);
    ASSERT_NE(join, nullptr);
    ASSERT_GE(join->size(), 10u);
    EXPECT_EQ((*join)[2], kClientProtocolVersion);
    EXPECT_EQ(std::string(join->begin() + 5, join->begin() + 10), "guest");
    // Once welcomed and in a world, input goes out every 0.05 s with rising sequences.
    const size_t inputs = s.host.count(packet::Input);
    s.step(10);
    EXPECT_GE(s.host.count(packet::Input), inputs + 3);
    const std::vector<uint8_t>* input = s.host.last(packet::Input);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->size(), 170u);
}

// Where the inputs the host has heard since the nth say the player stands.
std::vector<glm::vec3> statedPlaces(const ScriptedHost& host, size_t from)
{
    std::vector<glm::vec3> out;
    for (size_t i = from; i < host.heard.size(); ++i) {
        const std::vector<uint8_t>& p = host.heard[i];
        PlayerState state;
        ByteReader r(p.data() + 11, p.size() >= 11 ? p.size() - 11 : 0);
        if (p.size() >= 11 && p[1] == packet::Input && readPlayerStateBody(r, state))
            out.push_back(state.pos);
    }
    return out;
}

// The first input of a join states the spawn the welcome gave, not where the
// game's player stood before it took the welcome (in the world behind the
// title); the game's own place from the next on, and also at once when a
// silence makes it join again, standing in the host's world already.
TEST(ClientSession, TheFirstInputStatesThePlaceTheHostGave)
{
    ClientOnLoopback s;
    s.local.pos = glm::vec3(0.5f, 79.0f, 0.5f);
    ASSERT_TRUE(s.join());
    s.step(4);
    std::vector<glm::vec3> stated = statedPlaces(s.host, 0);
    ASSERT_GE(stated.size(), 2u);
    EXPECT_EQ(stated.front(), glm::vec3(8.0f, 70.0f, -4.0f));
    EXPECT_EQ(stated.back(), s.local.pos);

    s.host.answerJoins = false;
    s.host.sendStates = false;
    ASSERT_TRUE(s.stepUntil([&] { return s.client.phase() == ConnectionPhase::Recovering; }, 300));
    s.local.pos = glm::vec3(20.5f, 64.0f, -9.5f);
    const size_t mark = s.host.heard.size();
    s.host.answerJoins = true;
    s.host.sendStates = true;
    ASSERT_TRUE(s.stepUntil([&] { return s.client.phase() == ConnectionPhase::Live; }, 60));
    s.step(2);
    stated = statedPlaces(s.host, mark);
    ASSERT_FALSE(stated.empty());
    EXPECT_EQ(stated.front(), s.local.pos);
}

// The join sent with the connect cannot pass before the session is sealed; the
// next one goes out as soon as it is, not a retry interval later, and an
// unanswered join is still repeated at that interval.
TEST(ClientSession, TheJoinGoesOutAsSoonAsTheSessionIsSealed)
{
    ClientOnLoopback s;
    s.host.answerJoins = false;
    ASSERT_TRUE(s.host.start());
    const double start = s.now;
    ASSERT_TRUE(s.client.connect("127.0.0.1", s.host.port(), "guest"));
    ASSERT_TRUE(s.stepUntil([&] { return s.host.count(packet::Join) > 0; }, 100));
    EXPECT_LT(s.now - start, 0.2) << "the first join waited for the retry timer";
    const size_t first = s.host.count(packet::Join);
    s.step(50); // one second of the game clock
    EXPECT_GE(s.host.count(packet::Join), first + 2) << "an unanswered join is repeated";
    EXPECT_LE(s.host.count(packet::Join), first + 3) << "and only at the retry interval";
    EXPECT_FALSE(s.client.welcomeReceived());
}

TEST(ClientSession, DownloadsTheWorldWithProgressAndHandsItOverOnce)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    std::vector<uint8_t> world(5000);
    for (size_t i = 0; i < world.size(); ++i)
        world[i] = static_cast<uint8_t>(i * 31 + 7);
    const uint32_t frames = 4;
    ByteWriter begin = ScriptedHost::packet(packet::WorldSyncBegin);
    begin.u32(s.host.epoch);
    begin.u8(s.host.dimension);
    begin.u32(frames);
    begin.u32(0);
    begin.f32(0.6f);
    begin.f32(0.25f);
    writeVec3(begin, {5.0f, 90.0f, 5.0f});
    begin.u32(12);
    s.deliver({begin.data});
    EXPECT_EQ(s.client.worldSyncProgress(), 0.0f);
    EXPECT_EQ(s.client.lastEditId(), 12u);
    std::vector<float> progress;
    for (uint32_t i = 0; i < frames; ++i) {
        ByteWriter f = ScriptedHost::packet(packet::WorldSyncFrame);
        f.u32(s.host.epoch);
        f.u8(s.host.dimension);
        f.u32(i);
        f.u32(frames);
        f.u16(1250);
        f.data.insert(f.data.end(), world.begin() + i * 1250, world.begin() + (i + 1) * 1250);
        s.deliver({f.data});
        // A resent earlier frame does not move the count.
        if (i == 1)
            s.deliver({f.data});
        progress.push_back(s.client.worldSyncProgress());
        if (i + 1 < frames) {
            EXPECT_EQ(s.client.phase(), ConnectionPhase::Syncing);
            EXPECT_EQ(s.client.statusLine(), "Downloading the world");
        }
    }
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    const std::vector<uint8_t>* status = s.host.last(packet::WorldSyncStatus);
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->size(), 11u);
    EXPECT_EQ((*status)[7], 4);
    ASSERT_TRUE(s.client.worldSyncReady());
    EXPECT_FLOAT_EQ(s.client.worldSyncTime(), 0.6f);
    EXPECT_EQ(s.client.worldSyncSpawn(), glm::vec3(5.0f, 90.0f, 5.0f));
    const std::vector<uint8_t> blob = s.client.takeWorldSyncBlob();
    EXPECT_EQ(sessionBytesHash(blob), sessionBytesHash(world));
    EXPECT_TRUE(s.client.takeWorldSyncBlob().empty());
    s.step();
    EXPECT_EQ(s.client.phase(), ConnectionPhase::Live);
}

TEST(ClientSession, ChunkTransfersArriveWholeAndMatchTheHostsLitChunks)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    WorldGen gen(4242u);
    std::vector<std::shared_ptr<Chunk>> hostChunks;
    for (ChunkPos cp : {ChunkPos{0, 0}, ChunkPos{-1, 2}}) {
        auto c = std::make_shared<Chunk>(cp);
        gen.generateChunk(*c);
        Lighting::computeChunk(*c);
        hostChunks.push_back(c);
    }
    s.client.requestChunks({ChunkPos{0, 0}, ChunkPos{-1, 2}});
    s.step();
    const std::vector<uint8_t>* request = s.host.last(packet::ChunkRequest);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->size(), 9u + 2 * 8);
    // An edit for the first chunk that arrives before the chunk travels with it.
    s.deliver({sessionSnapshot(s.host, 5, 0, 0, 0, {EditRecord{20, 0, 3, 40, 5, 1, 0}})});
    for (const auto& c : hostChunks) {
        const std::vector<uint8_t> bytes = RegionManager::serializeChunk(*c);
        auto frames = sessionChunkFrames(s.host, c->pos(), 10, bytes);
        ASSERT_GE(frames.size(), 1u);
        // Out-of-order frames are ignored; the host's resend fills them in.
        if (frames.size() > 2)
            s.deliver({frames[2]});
        s.deliver(frames, 4);
    }
    std::vector<ChunkBlob> blobs = s.client.drainChunks();
    ASSERT_EQ(blobs.size(), 2u);
    EXPECT_TRUE(s.client.drainChunks().empty());
    EXPECT_EQ(s.client.pendingChunkTransfers(), 0u);
    for (size_t i = 0; i < blobs.size(); ++i) {
        const Chunk& want = *hostChunks[i];
        ASSERT_EQ(blobs[i].cp, want.pos());
        Chunk got(blobs[i].cp);
        RegionManager::deserializeChunk(got, blobs[i].bytes);
        Lighting::computeChunk(got);
        EXPECT_EQ(sessionBytesHash(RegionManager::serializeChunk(got)),
                  sessionBytesHash(RegionManager::serializeChunk(want)))
            << "chunk " << i;
    }
    ASSERT_EQ(blobs[0].newerEdits.size(), 1u);
    EXPECT_EQ(blobs[0].newerEdits[0].id, 20u);
    EXPECT_TRUE(blobs[1].newerEdits.empty());
    // Each completed chunk was acknowledged with its whole frame count.
    EXPECT_GE(s.client.chunkAckPacketCount(), 2u);
}

TEST(ClientSession, AppliesEditPagesInOrderAndDropsAcknowledgedRequests)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    for (int i = 0; i < 3; ++i)
        s.client.requestEdit(i, 64, 0, 1, 0, 1, 0);
    EXPECT_EQ(s.client.pendingEditCount(), 3u);
    // Page 4..6 comes first and waits; page 1..3 lets both apply in order.
    s.deliver({sessionSnapshot(s.host, 7, 2, 0, 3, {{4, 0, 1, 60, 1, 2, 0}, {5, 0, 2, 60, 1, 2, 0}, {6, 0, 3, 60, 1, 2, 0}})});
    EXPECT_TRUE(s.client.drainEdits().empty());
    EXPECT_EQ(s.client.pendingEditCount(), 1u);
    s.deliver({sessionSnapshot(s.host, 8, 3, 0, 0, {{1, 0, 1, 61, 1, 3, 0}, {2, 0, 2, 61, 1, 3, 0}, {3, 0, 3, 61, 1, 3, 0}})});
    const std::vector<EditRecord> edits = s.client.drainEdits();
    ASSERT_EQ(edits.size(), 6u);
    for (size_t i = 0; i < edits.size(); ++i)
        EXPECT_EQ(edits[i].id, i + 1);
    EXPECT_EQ(s.client.pendingEditCount(), 0u);
    EXPECT_EQ(s.client.lastEditId(), 6u);
    // The input message carries the highest host edit id it holds.
    s.step(4);
    const std::vector<uint8_t>* input = s.host.last(packet::Input);
    ASSERT_NE(input, nullptr);
    ByteReader r(input->data() + 145, 4);
    EXPECT_EQ(r.u32(), 6u);
}

TEST(ClientSession, FollowsADimensionChangeAndHoldsInputThroughTheWindow)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    s.step(3); // an input has spoken for the first world
    s.client.requestEdit(1, 64, 1, 1, 0, 1, 0);
    const size_t before = s.host.heard.size();
    s.host.epoch = 2;
    s.host.dimension = 1;
    s.step(2);
    EXPECT_EQ(s.client.worldEpoch(), 2u);
    EXPECT_EQ(s.client.sourceDimension(), 1);
    // The inputs heard from a mark on, by the world they are stamped with, and
    // the edit ids each carries.
    struct Heard {
        uint32_t epoch;
        uint8_t dim;
        std::vector<uint32_t> edits;
    };
    const auto inputsSince = [&s](size_t mark) {
        std::vector<Heard> out;
        for (size_t i = mark; i < s.host.heard.size(); ++i) {
            const std::vector<uint8_t>& p = s.host.heard[i];
            if (p.size() < 151 || p[1] != packet::Input)
                continue;
            ByteReader stamp(p.data() + 2, 5);
            Heard h{stamp.u32(), stamp.u8(), {}};
            ByteReader edits(p.data() + 149, p.size() - 149);
            for (uint16_t n = edits.u16(); n > 0; --n, edits.pos += 18)
                h.edits.push_back(edits.u32());
            out.push_back(h);
        }
        return out;
    };
    // No input of the new world for 0.75 s after the change; the edit made
    // just before it still goes out, stamped with the world it was made in.
    s.step(30);
    const std::vector<Heard> window = inputsSince(before);
    ASSERT_FALSE(window.empty());
    for (const Heard& h : window) {
        EXPECT_EQ(h.epoch, 1u);
        EXPECT_EQ(h.dim, 0);
    }
    EXPECT_EQ(window.back().edits, std::vector<uint32_t>{1});
    const size_t resumed = s.host.heard.size();
    ASSERT_TRUE(s.stepUntil([&] {
        for (const Heard& h : inputsSince(resumed))
            if (h.epoch == 2 && h.dim == 1)
                return true;
        return false;
    }, 20));
    // Acknowledged by the host, the edit stops going out in either world.
    s.deliver({sessionSnapshot(s.host, 9, 1, 0, 0, {})});
    EXPECT_EQ(s.client.pendingEditCount(), 0u);
    const size_t acked = s.host.heard.size();
    s.step(6);
    const std::vector<Heard> after = inputsSince(acked);
    ASSERT_FALSE(after.empty());
    for (const Heard& h : after) {
        EXPECT_EQ(h.epoch, 2u);
        EXPECT_TRUE(h.edits.empty());
    }
    // A state of the older world is refused.
    s.host.epoch = 1;
    s.step(2);
    EXPECT_EQ(s.client.worldEpoch(), 2u);
}

// An edit of the world left that the host never takes is given up a few
// seconds on, counted once for the game to tell the player, and sent no more.
TEST(ClientSession, AnEditOfAWorldLeftThatTheHostNeverTakesIsToldLost)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    s.step(3);
    s.client.requestEdit(1, 64, 1, 1, 0, 1, 0);
    s.host.epoch = 2;
    s.host.dimension = 1;
    s.step(2);
    EXPECT_EQ(s.client.pendingEditCount(), 1u);
    EXPECT_EQ(s.client.takeLostEdits(), 0u);
    ASSERT_TRUE(s.stepUntil([&] { return s.client.pendingEditCount() == 0; }, 250));
    EXPECT_EQ(s.client.takeLostEdits(), 1u);
    EXPECT_EQ(s.client.takeLostEdits(), 0u);
    const size_t mark = s.host.heard.size();
    s.step(6);
    for (size_t i = mark; i < s.host.heard.size(); ++i)
        if (s.host.heard[i].size() > 7 && s.host.heard[i][1] == packet::Input) {
            ByteReader stamp(s.host.heard[i].data() + 2, 4);
            EXPECT_EQ(stamp.u32(), 2u) << "the world left is spoken for no more";
        }
}

TEST(ClientSession, RecoversFromHostSilenceAndReconnectsAfterLeaving)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    s.host.answerJoins = false;
    s.host.sendStates = false;
    // The loopback host stays up but says nothing: after 5 s the client re-joins.
    ASSERT_TRUE(s.stepUntil([&] { return s.client.phase() == ConnectionPhase::Recovering; }, 300));
    EXPECT_EQ(s.client.statusLine(), "Reconnecting");
    s.host.answerJoins = true;
    s.host.sendStates = true;
    ASSERT_TRUE(s.stepUntil([&] { return s.client.phase() == ConnectionPhase::Live; }, 60));

    const size_t leaves = s.host.count(packet::Leave);
    s.client.disconnect();
    EXPECT_EQ(s.client.phase(), ConnectionPhase::Idle);
    EXPECT_EQ(s.client.worldEpoch(), 0u);
    s.step(3);
    EXPECT_EQ(s.host.count(packet::Leave), leaves + 3);
    ASSERT_TRUE(s.client.connect("127.0.0.1", s.host.port(), "guest"));
    EXPECT_EQ(s.client.phase(), ConnectionPhase::Resolving);
    ASSERT_TRUE(s.stepUntil([&] { return s.client.phase() == ConnectionPhase::Live; }, 200));
}

TEST(ClientSession, AConnectToNoHostFailsAfterTenSeconds)
{
    ScriptedHost silent;
    ASSERT_TRUE(silent.start());
    const uint16_t port = silent.port();
    silent.link.close();
    Client client;
    ASSERT_TRUE(client.connect("127.0.0.1", port, "guest"));
    PlayerState local;
    double now = 1.0;
    for (; now < 11.5 && !client.failed(); now += 0.25)
        client.update(now, local);
    EXPECT_EQ(client.phase(), ConnectionPhase::Failed);
    EXPECT_GT(now, 11.0);
    EXPECT_NE(client.statusLine().find("did not answer on the direct path"), std::string::npos);
    client.disconnect();
    EXPECT_EQ(client.phase(), ConnectionPhase::Idle);
    EXPECT_TRUE(client.failureReason().empty());
}

} // namespace tevak2::net

namespace tevak2::net {

TEST(ClientSession, APortalTravelAnswerMovesTheClientAndStaleStatesStopWorldData)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    PortalOpening entry, exit;
    for (PortalOpening* o : {&entry, &exit}) {
        o->open = 1;
        o->normal = {0.0f, 0.0f, 1.0f};
        o->right = {1.0f, 0.0f, 0.0f};
        o->up = {0.0f, 1.0f, 0.0f};
    }
    entry.center = {0.5f, 65.0f, 0.5f};
    exit.center = {20.5f, 65.0f, 0.5f};
    ASSERT_TRUE(s.client.requestPortalTravel(entry, exit, {20.5f, 65.0f, 2.0f}, true));
    ASSERT_TRUE(s.client.requestPortalTravel(entry, exit, {20.5f, 65.0f, 2.0f}, true));
    s.step();
    const std::vector<uint8_t>* travel = s.host.last(packet::Travel);
    ASSERT_NE(travel, nullptr);
    ByteReader id(travel->data() + 7, 4);
    const uint32_t head = id.u32();
    auto answer = [&](uint32_t request, uint8_t accepted, uint32_t epoch) {
        ByteWriter w = ScriptedHost::packet(packet::DimensionTransition);
        w.u32(request);
        w.u8(accepted);
        w.u32(epoch);
        w.u8(0);
        w.u32(55);
        writeVec3(w, {20.5f, 65.0f, 2.0f});
        s.deliver({w.data});
    };
    // An accepted head sends the next queued crossing at once, with no correction.
    const size_t travelsBefore = s.host.count(packet::Travel);
    answer(head, 1, s.client.worldEpoch());
    EXPECT_EQ(s.client.queuedPortalTravels(), 1u);
    EXPECT_TRUE(s.client.drainPortalCorrections().empty());
    ASSERT_GT(s.host.count(packet::Travel), travelsBefore);
    ByteReader nextId(s.host.last(packet::Travel)->data() + 7, 4);
    const uint32_t second = nextId.u32();
    EXPECT_NE(second, head);
    // The host refuses it from its own world epoch: the client takes that world
    // back and the game gets one correction.
    s.host.epoch = 2;
    answer(second, 0, 2);
    EXPECT_EQ(s.client.worldEpoch(), 2u);
    EXPECT_EQ(s.client.queuedPortalTravels(), 0u);
    const std::vector<PortalCorrection> corrections = s.client.drainPortalCorrections();
    ASSERT_EQ(corrections.size(), 1u);
    EXPECT_EQ(corrections[0].pocketAddress, 55u);
    EXPECT_FALSE(s.client.portalRequestPending());

    // With the host's states stopped, world data of the held world is refused.
    s.step(40); // past the transition window
    s.host.sendStates = false;
    s.step(14);
    EXPECT_FALSE(s.client.hostDimensionFresh(s.now));
    ByteWriter pristine = ScriptedHost::packet(packet::PristineChunk);
    pristine.u32(2);
    pristine.u8(0);
    pristine.i32(4);
    pristine.i32(4);
    s.deliver({pristine.data});
    EXPECT_TRUE(s.client.drainPristineChunks().empty());
    s.host.sendStates = true;
    s.step();
    s.deliver({pristine.data});
    EXPECT_EQ(s.client.drainPristineChunks(), (std::vector<ChunkPos>{{4, 4}}));
}

// A direct join that never hears its host says so in terms of that host and
// the direct path; no relay was ever asked.
TEST(ClientSession, ADirectJoinNobodyAnswersNamesTheDirectPath)
{
    UdpSocket silent;
    ASSERT_TRUE(silent.open(0, "127.0.0.1"));
    Client c;
    ASSERT_TRUE(c.connect("127.0.0.1", silent.localPort(), "Joiner"));
    const PlayerState local;
    for (int i = 0; i < 40 && !c.failed(); ++i)
        c.update(1.0 + 0.5 * i, local);
    ASSERT_TRUE(c.failed());
    const std::string reason = c.failureReason();
    EXPECT_EQ(reason, "Session not found: the host at 127.0.0.1:" + std::to_string(silent.localPort()) +
                          " did not answer on the direct path");
    EXPECT_EQ(reason.find("relay"), std::string::npos) << reason;
}

} // namespace tevak2::net
