// The joining client on the wire: what it sends for each of its requests, byte
// for byte, with the local refusals beside them; the handshake and download
// time limits on a game clock already far along when the client starts; what
// it takes from a scripted stream of host messages (the world's clock, weather,
// rules and quest, edit pages, pristine chunks, the tornado, container states),
// each field at both sides of its range; and the motion smoothing over a
// scripted stream of samples: steps, teleports at the limit, late and repeated
// samples, rest and the ring's wrap.

#include "ScriptedHost.h"

#include "block/CagedAnimalData.h"
#include "collision/PortalOpening.h"
#include "net/InterpBuffer.h"
#include "support/RecordedText.h"
#include "world/themed/ScatlingCampaign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace tevak2::net {

namespace {

using testsupport::ClientOnLoopback;
using testsupport::ScriptedHost;

// Each byte becomes two lowercase digits, high half first, so 0x0A reads "0a" and the length of
// the text is twice that of the packet.
std::string outgoingHex(const std::vector<uint8_t>& p)
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (uint8_t b : p) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// A complete opening facing +z. Up comes from the cross product of normal and right, which gives
// (0, 1, 0). The cells are counted from the truncated centre: (10.5, 65, 0.5) gives low (9, 64, 0)
// and high (10, 66, 0), two cells wide and three high.
PortalOpening outgoingOpening(int32_t dim, glm::vec3 center, uint32_t world = 0)
{
    PortalOpening o;
    o.open = 1;
    o.dim = dim;
    o.address = world;
    o.center = center;
    o.normal = {0.0f, 0.0f, 1.0f};
    o.right = {1.0f, 0.0f, 0.0f};
    o.up = glm::cross(o.normal, o.right);
    o.cellLow = glm::ivec3(center) - glm::ivec3(1, 1, 0);
    o.cellHigh = glm::ivec3(center) + glm::ivec3(0, 1, 0);
    return o;
}

// Joined, then stepped to a clock that does not depend on how long the join took.
bool outgoingJoin(ClientOnLoopback& s)
{
    if (!s.join())
        return false;
    // The guard ends the loop after 1000 steps should the clock not get to 9 s.
    for (int guard = 0; guard < 1000 && s.now < 9.0; ++guard)
        s.step();
    return s.client.connected();
}

std::string incomingFloat(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// The defaults make up a message with every field in its range, so a row names only the field it
// is about. The two shifts are added to the host's own epoch and dimension, and 0 means the
// client's present world.
struct WorldStateFields {
    uint32_t tick = 10;
    int epochShift = 0;
    int dimShift = 0;
    float time = 0.25f;
    float rain = 0.5f;
    uint8_t spawnMobs = 1;
    uint8_t freeze = 0;
    int32_t speed = 4;
    uint8_t stage = 0;
    int32_t village[3] = {0, 0, 0};
    bool cut = false; // the quest's bytes left off
};

std::vector<uint8_t> incomingWorldState(const ScriptedHost& h, const WorldStateFields& f)
{
    ByteWriter w = ScriptedHost::packet(packet::DimensionWorldState);
    w.u32(f.tick);
    w.u32(h.epoch + f.epochShift);
    w.u8(static_cast<uint8_t>(h.dimension + f.dimShift));
    w.f32(f.time);
    w.f32(f.rain);
    w.u8(f.spawnMobs);
    w.u8(f.freeze);
    w.i32(f.speed);
    w.u8(f.stage);
    // The village's twelve bytes follow only a stage other than 0. With cut set, the stage still
    // announces them but the message ends there.
    if (f.stage != 0 && !f.cut)
        for (int32_t v : f.village)
            w.i32(v);
    return w.data;
}

// The tables fill this by position, so the order of the members matters: number, x, y, z, block,
// state.
struct IncomingEdit {
    uint32_t seq;
    int32_t x, y, z;
    uint16_t block;
    uint8_t state;
};

// Builds one page of edits. after is the number the page follows on from: a page with edits 4 and
// 5 has after 3. The numbers are written as given and not checked against the edits, so a row can
// leave a gap or break the order. A null tornado leaves its bytes off the end altogether, which is
// different from writing a calm one.
std::vector<uint8_t> incomingSnapshot(const ScriptedHost& h, uint32_t tick, uint32_t acked, uint32_t head,
                                      uint32_t after, const std::vector<IncomingEdit>& edits,
                                      const TornadoState* tornado, int epochShift = 0)
{
    ByteWriter w = ScriptedHost::packet(packet::Snapshot);
    w.u32(tick);
    w.u32(h.epoch + epochShift);
    w.u8(h.dimension);
    w.u32(acked);
    w.u32(head);
    w.u32(after);
    w.u16(static_cast<uint16_t>(edits.size()));
    for (const IncomingEdit& e : edits) {
        w.u32(e.seq);
        w.i32(e.x);
        w.i32(e.y);
        w.i32(e.z);
        w.u16(e.block);
        w.u8(e.state);
    }
    if (tornado != nullptr)
        writeTornado(w, *tornado);
    return w.data;
}

// The chunk's coordinates go out as full 32-bit values, so a row can name one at the far ends of
// the range.
std::vector<uint8_t> incomingPristine(const ScriptedHost& h, int32_t x, int32_t z, int epochShift = 0)
{
    ByteWriter w = ScriptedHost::packet(packet::PristineChunk);
    w.u32(h.epoch + epochShift);
    w.u8(h.dimension);
    w.i32(x);
    w.i32(z);
    return w.data;
}

struct IncomingContainer {
    uint32_t version;
    int dimShift;
    glm::ivec3 pos;
    uint16_t item;
};

// The announced count is independent of the list, and extra adds zero bytes at the end, so a row
// can announce more or fewer containers than it brings or leave bytes over.
std::vector<uint8_t> incomingContainers(const ScriptedHost& h, int announced, const std::vector<IncomingContainer>& list,
                                        size_t extra = 0)
{
    ByteWriter w = ScriptedHost::packet(packet::ContainerStates);
    w.u8(static_cast<uint8_t>(announced));
    for (const IncomingContainer& c : list) {
        w.u32(c.version);
        w.u32(0);
        w.u8(static_cast<uint8_t>(h.dimension + c.dimShift));
        w.i32(c.pos.x);
        w.i32(c.pos.y);
        w.i32(c.pos.z);
        // Only the first and last of the 27 slots are filled, with 3 and 64 items. A reader that
        // lost its place between them would show a wrong last slot.
        for (int i = 0; i < 27; ++i)
            writeItemStack(w, i == 0 ? ItemStack(c.item, 3) : i == 26 ? ItemStack(c.item, 64) : ItemStack());
    }
    w.data.resize(w.data.size() + extra, 0);
    return w.data;
}

// Writes down everything the messages can change. Edits, pristine chunks and containers are
// drained, so they show only what came since the last call, while environment, rules, quest, last
// edit number and tornado are the state as it stands. Calling this twice for one row would lose
// the drained part from the second text.
std::string incomingView(Client& c, double now)
{
    std::string s = "  env " + std::string(c.worldEnvironmentFresh(now) ? "fresh" : "none") + " time " +
                    incomingFloat(c.environmentTime()) + " rain " + incomingFloat(c.environmentRain());
    const GameRules& g = c.gameRules();
    s += " rules " + std::to_string(g.spawnMobs) + std::to_string(g.freezeTime) + " " +
         std::to_string(g.creativeBlockBreakingSpeed);
    const WinterQuest::State& q = c.winterQuest();
    s += " quest " + std::to_string(static_cast<int>(q.stage)) + " " + std::to_string(q.village[0]) + "," + std::to_string(q.village[1]) +
         "," + std::to_string(q.village[2]);
    s += "\n  edits last " + std::to_string(c.lastEditId());
    // Draining comes after the last edit number is read. A page that was not taken leaves the list
    // empty and the number unchanged.
    for (const EditRecord& e : c.drainEdits())
        s += " [" + std::to_string(e.id) + " d" + std::to_string(e.dimension) + " " + std::to_string(e.x) + "," +
             std::to_string(e.y) + "," + std::to_string(e.z) + " " + std::to_string(e.block) + ":" +
             std::to_string(e.state) + "]";
    s += "\n  pristine";
    for (const ChunkPos& p : c.drainPristineChunks())
        s += " " + std::to_string(p.x) + "," + std::to_string(p.z);
    const TornadoState t = c.tornado();
    s += "\n  tornado " + std::to_string(t.phase) + " " + std::to_string(t.kind) + " " + incomingFloat(t.pos.x) + "," +
         incomingFloat(t.pos.y) + "," + incomingFloat(t.pos.z) + " r " + incomingFloat(t.radius) + " v " +
         incomingFloat(t.velocity.x) + "\n";
    const std::vector<ContainerState> boxes = c.drainContainerStates();
    // The container line is written only when there is something to show, so a row without it is
    // one where no container was taken.
    if (!boxes.empty()) {
        s += "  containers";
        for (const ContainerState& b : boxes)
            s += " [v" + std::to_string(b.version) + " d" + std::to_string(b.dimension) + " " + std::to_string(b.pos.x) +
                 "," + std::to_string(b.pos.y) + "," + std::to_string(b.pos.z) + " " + std::to_string(b.slots[0].id) +
                 "x" + std::to_string(b.slots[0].count) + " " + std::to_string(b.slots[26].id) + "x" +
                 std::to_string(b.slots[26].count) + "]";
        s += "\n";
    }
    return s;
}

} // namespace

TEST(ClientOutgoing, EveryRequestPutsItsRecordedBytesOnTheWire)
{
    ClientOnLoopback s;
    ASSERT_TRUE(outgoingJoin(s));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const PortalOpening entry = outgoingOpening(0, {0.5f, 65.0f, 0.5f});
    const PortalOpening exitHere = outgoingOpening(0, {10.5f, 65.0f, 0.5f});
    const PortalOpening exitAway = outgoingOpening(1, {10.5f, 65.0f, 0.5f});
    PortalOpening carried = exitAway;
    // An exit anchored to entity 7 is otherwise the same as exitAway, so any difference between
    // the two prepare rows comes from the anchor.
    carried.anchorEntity = 7;
    CagedAnimalData pig;
    pig.type = 3;
    pig.variant = 2;
    pig.health = 7.5f;
    pig.familyId = 0x01020304;
    ItemStack stack(5, 12);
    std::array<ItemStack, 27> slots{};
    slots[0] = ItemStack(4, 3);
    slots[26] = ItemStack(9, 64);

    struct Call {
        const char* what;
        std::function<int()> run; // 1 taken, 0 refused, -1 nothing to say
    };
    // Wraps a call without a result so that it fits the table's int() signature; -1 keeps the
    // words taken and refused out of the record. The inner lambda copies f because it is kept in
    // the table after the parameter is gone.
    auto none = [](const std::function<void()>& f) {
        return [f] {
            f();
            return -1;
        };
    };
    Client& c = s.client;
    // Bytes the client carries unchanged: placing the bus, and a kind this layer leaves unnamed.
    constexpr auto kPlace = static_cast<VehicleAction>(2);
    constexpr auto kKind4 = static_cast<GameplayActionKind>(4);
    // The rows run in this order on one client and build on each other: "travel while one waits"
    // needs the travel before it, and "prepare again" needs the first prepare. Moving a row can
    // change what others send, and with it the record.
    const std::vector<Call> calls = {
        {"attack a mob", none([&] { c.sendAttack(0, 77, 12.5f, {0.25f, 9.0f, -0.5f}, true); })},
        {"attack a player", none([&] { c.sendAttack(1, 0, 40.0f, {1.0f, 0.0f, 0.0f}, false); })},
        {"shot", none([&] { c.sendProjectile(3, {1.0f, 65.5f, -2.0f}, {0.0f, 1.5f, 30.0f}, 0.75f, true); })},
        {"shot without flag", none([&] { c.sendProjectile(63, {0.0f, 0.0f, 0.0f}, {-1.0f, -2.0f, -3.0f}, -1.0f, false); })},
        {"chunks none", none([&] { c.requestChunks({}); })},
        {"chunks two", none([&] { c.requestChunks({{3, -4}, {-2147483647, 2147483647}}); })},
        {"chunks forty", none([&] {
             // Forty chunks in one request, from (0, 0) to (39, -39), with no two alike, so a
             // chunk lost or sent twice can be seen in the bytes.
             std::vector<ChunkPos> many;
             for (int i = 0; i < 40; ++i)
                 many.push_back({i, -i});
             c.requestChunks(many);
         })},
        {"cage capture 0", none([&] { c.requestCageCapture(0); })},
        {"cage capture", none([&] { c.requestCageCapture(0xA1B2C3D4u); })},
        {"feed 0", none([&] { c.requestAnimalFeed(0); })},
        {"feed", none([&] { c.requestAnimalFeed(5); })},
        {"phone 0", none([&] { c.requestPhoneAnswer(0); })},
        {"phone", none([&] { c.requestPhoneAnswer(6); })},
        {"release nothing", none([&] { c.requestCageRelease({1.0f, 2.0f, 3.0f}, CagedAnimalData{}); })},
        {"release a pig", none([&] { c.requestCageRelease({1.0f, 64.0f, 3.0f}, pig); })},
        {"vehicle", [&] { return int(c.requestVehicle(kPlace, 44, {3.0f, 65.0f, -3.0f}, 90.0f, 7)); }},
        {"vehicle nan yaw", [&] { return int(c.requestVehicle(kPlace, 44, {3.0f, 65.0f, -3.0f}, nan, 7)); }},
        {"vehicle inf place", [&] { return int(c.requestVehicle(kPlace, 44, {inf, 65.0f, -3.0f}, 0.0f, 7)); }},
        {"gameplay", [&] { return int(c.requestGameplay(kKind4, 9, 1234, stack, {1.0f, 64.0f, 2.0f}, {0.5f, 1.0f, 2.0f}, -45.0f)); }},
        {"gameplay nan angle", [&] { return int(c.requestGameplay(kKind4, 9, 1234, stack, {1.0f, 64.0f, 2.0f}, {}, nan)); }},
        {"ark query", [&] { return int(c.sendArkDeposit(0x1122334455667788ull, 99, 0, true)); }},
        {"ark socket 5", [&] { return int(c.sendArkDeposit(1, 100, 5, false)); }},
        {"ark socket 6", [&] { return int(c.sendArkDeposit(1, 101, 6, false)); }},
        {"ark no transaction", [&] { return int(c.sendArkDeposit(1, 0, 1, false)); }},
        {"container", [&] { return int(c.updateContainer({3, 64, -2}, slots, true)); }},
        {"container later", [&] { return int(c.updateContainer({-3, 255, 2}, slots, false)); }},
        {"container below", [&] { return int(c.updateContainer({3, -1, -2}, slots, true)); }},
        {"chat", [&] { return int(c.sendChat("hello\tthere")); }},
        {"chat blank", [&] { return int(c.sendChat("")); }},
        {"portal arrival too far", [&] { return int(c.requestPortalTravel(entry, exitHere, {15.0f, 65.0f, 0.5f}, true)); }},
        {"portal in this world", [&] { return int(c.requestPortalTravel(entry, exitHere, {12.5f, 66.0f, 1.5f}, true)); }},
        {"portal away unprepared", [&] { return int(c.requestPortalTravel(entry, exitAway, {10.5f, 65.0f, 1.5f}, true)); }},
        {"travel to 6", [&] { return int(c.requestWorldTravel(6, false)); }},
        {"travel to 15", [&] { return int(c.requestWorldTravel(15, false)); }},
        {"travel to 14", [&] { return int(c.requestWorldTravel(14, true)); }},
        {"travel while one waits", [&] { return int(c.requestWorldTravel(2, false)); }},
        {"prepare a carried exit", none([&] { c.preparePortal(entry, carried); })},
        {"prepare", none([&] { c.preparePortal(entry, exitAway); })},
        {"prepare again", none([&] { c.preparePortal(entry, exitAway); })},
        {"skin ack", none([&] {
             std::array<uint8_t, 16> hash{};
             // Multiples of 17 give 00, 11, 22 up to ff, which still fits a byte at 15 * 17 = 255.
             // In the hex text each hash byte then shows its own place.
             for (size_t i = 0; i < hash.size(); ++i)
                 hash[i] = static_cast<uint8_t>(i * 17);
             c.sendSkinAck(4, hash, 9);
         })},
    };

    // Each distinct message once, where it first went out; resends are counted
    // at the end.
    std::string text;
    // The set decides whether a packet is printed and the map counts every one by type. A resend
    // with the same bytes adds to the count but not to the text.
    std::set<std::vector<uint8_t>> seen;
    std::map<int, int> sent;
    const size_t first = s.host.heard.size();
    for (const Call& call : calls) {
        // Whatever the host hears from here until the four steps are over is written under this
        // row, including a resend that belongs to an earlier one.
        const size_t before = s.host.heard.size();
        const int answer = call.run();
        s.step(4);
        text += call.what;
        if (answer >= 0)
            text += answer ? " taken" : " refused";
        text += "\n";
        for (size_t i = before; i < s.host.heard.size(); ++i) {
            const std::vector<uint8_t>& p = s.host.heard[i];
            // Inputs and download status are not answers to a row. An input also carries a running
            // number, so each would count as a new message and fill the record.
            if (p.size() >= 2 && (p[1] == packet::Input || p[1] == packet::WorldSyncStatus))
                continue;
            // A packet too short to have a type is counted under -1, so it still shows in the
            // totals.
            ++sent[p.size() >= 2 ? p[1] : -1];
            if (seen.insert(p).second)
                text += "  " + outgoingHex(p) + "\n";
        }
    }

    EXPECT_GT(s.host.heard.size(), first);
    // The map is ordered by type, so these lines come out in the same order on every run.
    for (const auto& [type, n] : sent)
        text += "type " + std::to_string(type) + " sent " + std::to_string(n) + "\n";

    // The input after the edits and the drive axes, its sequence left out.
    c.requestEdit(1, 64, -1, 3, 2, 7, 1);
    // This second edit has coordinates at the edge, y 0 and z 255, and a block number of 0xFFFF
    // that fills all 16 bits.
    c.requestEdit(-5, 0, 255, 0, 0, 0xFFFF, 0);
    c.setVehicleInput(44, 3.0f, -2, 0xFF);
    PlayerState local;
    local.pos = {1.5f, 64.0f, -0.5f};
    local.yaw = 33.0f;
    local.held = 12;
    local.gameMode = 1;
    local.flags = 5;
    local.bodyShape = {1.0f, 1.0f, 1.0f};
    s.local = local;
    const size_t before = s.host.heard.size();
    s.step(4);
    for (size_t i = before; i < s.host.heard.size(); ++i) {
        // This works on a copy, since the bytes set to zero below must not change what the host
        // has recorded.
        std::vector<uint8_t> p = s.host.heard[i];
        // Bytes 7 to 10 are about to be overwritten, so a packet has to be at least 11 bytes long.
        if (p.size() < 11 || p[1] != packet::Input)
            continue;
        std::fill(p.begin() + 7, p.begin() + 11, 0);
        text += "input\n  " + outgoingHex(p) + "\n";
        // Only the first input is kept. How many go out in four steps is then of no importance to
        // the record.
        break;
    }
    testsupport::expectMatchesRecord("client_outgoing_requests", text);
}

// The clock starts at 1000 s: a limit measured against the wrong origin trips at
// once. Each phase is held short of its limit and let go just past it.
TEST(ClientOutgoing, EachConnectionPhaseHoldsItsLimitOnALateClock)
{
    // Steps a second at a time while the host keeps talking.
    auto wait = [](ClientOnLoopback& s, double seconds) {
        // Each stride adds 0.98 s and a step of 0.02 s, so the client and host still exchange
        // messages once a second: 40 s takes 40 steps instead of 2000. The rest is walked in
        // single steps, and the clock does not go past the end.
        const double until = s.now + seconds;
        while (s.now + 1.0 <= until) {
            s.now += 0.98;
            s.step();
        }
        while (s.now + 0.02 <= until)
            s.step();
    };

    // The host never answers the join.
    {
        ClientOnLoopback s;
        // The clock is set before the client connects, so that the phase starts at the late time
        // and not at 0.
        s.now = 1000.0;
        s.host.answerJoins = false;
        ASSERT_TRUE(s.host.start());
        ASSERT_TRUE(s.client.connect("127.0.0.1", s.host.port(), "guest"));
        // Reaching the phase takes a few steps by itself. The waits of 9 s and then 2 s leave
        // about a second on either side of the limit, which covers them.
        ASSERT_TRUE(s.stepUntil([&] { return s.client.phase() == ConnectionPhase::Handshaking; }, 100));
        wait(s, 9.0);
        EXPECT_EQ(s.client.phase(), ConnectionPhase::Handshaking);
        wait(s, 2.0);
        EXPECT_EQ(s.client.phase(), ConnectionPhase::Failed);
        EXPECT_EQ(s.client.failureReason(), "Host did not answer");
    }

    // A world download that moves, then stops.
    {
        ClientOnLoopback s;
        s.now = 1000.0;
        ASSERT_TRUE(s.join());
        // Three frames are announced and only 0 and 1 are ever sent, so the download cannot finish
        // and the stall limit is the only way out of the phase.
        const uint32_t frames = 3;
        ByteWriter begin = testsupport::ScriptedHost::packet(packet::WorldSyncBegin);
        begin.u32(s.host.epoch);
        begin.u8(s.host.dimension);
        begin.u32(frames);
        begin.u32(0);
        begin.f32(0.5f);
        begin.f32(0.0f);
        writeVec3(begin, {5.0f, 90.0f, 5.0f});
        begin.u32(0);
        // A frame repeats the epoch, dimension and frame count of the begin message, so it belongs
        // to the same download. Its 100 bytes hold the index plus one.
        auto frame = [&](uint32_t i) {
            ByteWriter f = testsupport::ScriptedHost::packet(packet::WorldSyncFrame);
            f.u32(s.host.epoch);
            f.u8(s.host.dimension);
            f.u32(i);
            f.u32(frames);
            f.u16(100);
            f.data.resize(f.data.size() + 100, static_cast<uint8_t>(i + 1));
            return f.data;
        };
        // The begin message has to come first, as it opens the download that the frame belongs to.
        s.deliver({begin.data, frame(0)});
        EXPECT_EQ(s.client.phase(), ConnectionPhase::Syncing);
        wait(s, 40.0);
        EXPECT_EQ(s.client.phase(), ConnectionPhase::Syncing) << "40 s without a frame";
        s.deliver({frame(1)});
        // Two frames counted shows that the second was taken, without which the next wait would
        // still be running on the first frame's time.
        EXPECT_EQ(s.client.syncDone(), 2u);
        // This makes 98 s since frame 0 but only 58 s since frame 1. A clock counted from the
        // start of the download would have run out by now.
        wait(s, 58.0);
        EXPECT_EQ(s.client.phase(), ConnectionPhase::Syncing) << "a frame restarts the stall clock";
        EXPECT_EQ(s.client.statusLine(), "Downloading the world");
        // Three seconds more make 61 s since the last frame, just over the limit.
        wait(s, 3.0);
        EXPECT_EQ(s.client.phase(), ConnectionPhase::Failed);
        EXPECT_EQ(s.client.failureReason(), "World transfer stalled");
    }
}

TEST(ClientIncoming, EachHostMessageIsTakenWholeOrLeftAsRecorded)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Starts from the defaults for every row, so a change made for one row does not carry over
    // into the next.
    auto state = [](const std::function<void(WorldStateFields&)>& set) {
        WorldStateFields f;
        set(f);
        return f;
    };
    TornadoState storm;
    storm.phase = 2;
    storm.kind = 3;
    storm.pos = {100.0f, 70.0f, -50.0f};
    storm.velocity = {500.0f, 0.0f, -2.0f};
    storm.radius = 12.0f;
    TornadoState tooFast = storm;
    // tooFast and wide each differ from storm in one field, by a half: 500.5 against the 500 that
    // storm has, and a radius of 4096.5. Both are exact as floats, so rounding cannot move them
    // back onto a limit.
    tooFast.velocity.x = 500.5f;
    TornadoState wide = storm;
    wide.radius = 4096.5f;

    struct Step {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The table is built from the host's epoch and dimension as they are after the join. The rows
    // with a shift are the ones meant for some other world.
    const ScriptedHost& h = s.host;
    // All rows go to one client in this order, and each starts from the state the rows before it
    // left. The rows with a bad time, rain or speed all use tick 13, which is newer than the 12
    // before them, so they are not old by their tick. The snapshots count their ticks separately,
    // from 50.
    const std::vector<Step> steps = {
        {"world state", incomingWorldState(h, {})},
        {"the same tick again", incomingWorldState(h, state([](auto& f) { f.time = 0.75f; }))},
        {"an older tick", incomingWorldState(h, state([](auto& f) { f.tick = 9; f.time = 0.75f; }))},
        {"time 0, rain 1", incomingWorldState(h, state([](auto& f) { f.tick = 11; f.time = 0.0f; f.rain = 1.0f; }))},
        {"time 1, rain 0", incomingWorldState(h, state([](auto& f) { f.tick = 12; f.time = 1.0f; f.rain = 0.0f; }))},
        {"time past 1", incomingWorldState(h, state([](auto& f) { f.tick = 13; f.time = 1.001f; }))},
        {"time below 0", incomingWorldState(h, state([](auto& f) { f.tick = 13; f.time = -0.001f; }))},
        {"rain past 1", incomingWorldState(h, state([](auto& f) { f.tick = 13; f.rain = 1.001f; }))},
        {"rain below 0", incomingWorldState(h, state([](auto& f) { f.tick = 13; f.rain = -0.001f; }))},
        {"time NaN", incomingWorldState(h, state([&](auto& f) { f.tick = 13; f.time = nan; }))},
        {"rain NaN", incomingWorldState(h, state([&](auto& f) { f.tick = 13; f.rain = nan; }))},
        {"breaking speed -1", incomingWorldState(h, state([](auto& f) { f.tick = 13; f.speed = -1; }))},
        {"breaking speed 0, rules flipped",
         incomingWorldState(h, state([](auto& f) { f.tick = 14; f.speed = 0; f.spawnMobs = 0; f.freeze = 2; }))},
        {"another world's epoch", incomingWorldState(h, state([](auto& f) { f.tick = 15; f.epochShift = 1; }))},
        {"another dimension", incomingWorldState(h, state([](auto& f) { f.tick = 15; f.dimShift = 1; }))},
        {"quest stage 5 at the edges", incomingWorldState(h, state([](auto& f) {
             // The village stands on its outermost values here: x and z at one thousand million
             // either way, y at 255.
             f.tick = 15;
             f.stage = 5;
             f.village[0] = -1000000000;
             f.village[1] = 255;
             f.village[2] = 1000000000;
         }))},
        {"quest stage 6", incomingWorldState(h, state([](auto& f) {
             f.tick = 16;
             f.stage = 6;
             f.village[1] = 64;
         }))},
        {"quest village row 10", incomingWorldState(h, state([](auto& f) {
             f.tick = 16;
             f.stage = 2;
             // Row 10 here and row 11 further down, in a row with a newer tick, stand on either
             // side of the lowest height.
             f.village[1] = 10;
         }))},
        {"quest village past the far edge", incomingWorldState(h, state([](auto& f) {
             f.tick = 16;
             f.stage = 2;
             // One more than the edge used above. It still fits 32 bits, so the client gets the
             // number as written and not a wrapped one.
             f.village[0] = 1000000001;
             f.village[1] = 64;
         }))},
        {"quest without its village", incomingWorldState(h, state([](auto& f) {
             f.tick = 16;
             f.stage = 2;
             // The message stops right after a stage of 2, where twelve bytes of village should
             // follow.
             f.cut = true;
         }))},
        {"quest stage 1, row 11", incomingWorldState(h, state([](auto& f) {
             // Tick 17 is newer than the 16 shared by the four rows above.
             f.tick = 17;
             f.stage = 1;
             f.village[0] = 7;
             f.village[1] = 11;
             f.village[2] = -7;
         }))},
        {"quest back to none", incomingWorldState(h, state([](auto& f) { f.tick = 18; }))},
        {"edits in order with a storm",
         incomingSnapshot(h, 50, 0, 0, 0, {{1, 4, 64, -4, 5, 2}, {2, -17, 0, 33, 0, 0}, {3, 0, 255, 0, 7, 255}},
                          &storm)},
        {"edits of another epoch", incomingSnapshot(h, 51, 0, 4, 3, {{4, 1, 1, 1, 1, 0}}, &storm, 1)},
        {"an edit below the world", incomingSnapshot(h, 51, 0, 4, 3, {{4, 1, -1, 1, 1, 0}}, &storm)},
        {"an edit above the world", incomingSnapshot(h, 51, 0, 4, 3, {{4, 1, 256, 1, 1, 0}}, &storm)},
        {"edits out of order", incomingSnapshot(h, 51, 0, 5, 3, {{5, 1, 1, 1, 1, 0}, {4, 1, 2, 1, 1, 0}}, &storm)},
        {"a page ahead of a gap", incomingSnapshot(h, 52, 0, 6, 5, {{6, 2, 2, 2, 2, 0}}, &storm)},
        {"the gap filled", incomingSnapshot(h, 53, 0, 6, 3, {{4, 3, 3, 3, 3, 0}, {5, 4, 4, 4, 4, 0}}, &storm)},
        {"an older tick", incomingSnapshot(h, 40, 0, 7, 6, {{7, 5, 5, 5, 5, 0}}, &storm)},
        {"edits already taken", incomingSnapshot(h, 54, 0, 6, 0, {{1, 9, 9, 9, 9, 0}, {6, 9, 9, 9, 9, 0}}, &storm)},
        {"a storm too fast", incomingSnapshot(h, 55, 0, 6, 6, {}, &tooFast)},
        {"a storm again", incomingSnapshot(h, 56, 0, 6, 6, {}, &storm)},
        {"a storm too wide", incomingSnapshot(h, 57, 0, 6, 6, {}, &wide)},
        {"no storm bytes", incomingSnapshot(h, 58, 0, 6, 6, {}, nullptr)},
        {"pristine chunks", incomingPristine(h, 3, -3)},
        {"the same pristine chunk", incomingPristine(h, 3, -3)},
        {"a pristine chunk of another epoch", incomingPristine(h, 4, 4, 1)},
        {"a far pristine chunk", incomingPristine(h, -2147483647, 2147483647)},
        {"two containers", incomingContainers(h, 2, {{5, 0, {1, 64, -1}, 4}, {1, 0, {1, 65, -1}, 9}})},
        {"an older version", incomingContainers(h, 1, {{4, 0, {1, 64, -1}, 7}})},
        {"the same version", incomingContainers(h, 1, {{5, 0, {1, 64, -1}, 7}})},
        {"a newer version", incomingContainers(h, 1, {{6, 0, {1, 64, -1}, 7}})},
        {"version 0", incomingContainers(h, 1, {{0, 0, {2, 64, 2}, 7}})},
        {"another dimension", incomingContainers(h, 1, {{9, 1, {2, 64, 2}, 7}})},
        {"dimension 15", incomingContainers(h, 1, {{9, 15, {2, 64, 2}, 7}})},
        {"one of two in another dimension", incomingContainers(h, 2, {{9, 0, {3, 64, 3}, 7}, {9, 1, {4, 64, 4}, 7}})},
        {"none announced", incomingContainers(h, 0, {{9, 0, {5, 64, 5}, 7}})},
        {"eight announced", incomingContainers(h, 8, {{9, 0, {5, 64, 5}, 7}})},
        {"fewer than announced", incomingContainers(h, 2, {{9, 0, {5, 64, 5}, 7}})},
        {"a byte left over", incomingContainers(h, 1, {{9, 0, {5, 64, 5}, 7}}, 1)},
        {"seven at once", incomingContainers(h, 7, {{1, 0, {0, 0, 0}, 1}, {1, 0, {0, 1, 0}, 2}, {1, 0, {0, 2, 0}, 3},
                                                     {1, 0, {0, 3, 0}, 4}, {1, 0, {0, 4, 0}, 5}, {1, 0, {0, 5, 0}, 6},
                                                     {1, 0, {0, 255, 0}, 7}})},
    };
    std::string text;
    // A quarter second a message: the world state reads fresh only in the row that took it.
    for (const Step& step : steps) {
        // Thirteen steps of 0.02 s make 0.26 s. Shortening this could let the environment still
        // read fresh in the row after the one that set it.
        s.deliver({step.bytes}, 13);
        text += std::string(step.what) + "\n" + incomingView(s.client, s.now);
    }
    // All rows are compared as one text, so a change in one row's outcome can also show in the
    // rows after it, where the state is printed again.
    testsupport::expectMatchesRecord("client_incoming_stream", text);
}

// Each push of one track, read 0.1 s behind: how many samples it keeps and
// where it shows the object at a few moments, worked by hand from the rules
// (a later sample appends, an older one is dropped, one at the same time within
// 8 overwrites, a jump past 8 starts over, a third equal sample only moves the
// last one's time; yaws wrap to -180..180 and turn the short way).
TEST(ClientIncoming, MotionSmoothingOverAScriptedStreamOfSamples)
{
    // What a reader should see at the moment now. With a delay of 0.1 s the buffer shows the time
    // now - 0.1. Height is left out, as it stays 64 in the table.
    struct Seen {
        double now;
        float x, z, yaw;
    };
    struct Push {
        const char* what;
        glm::vec3 pos;
        float yaw;
        double t;
        int samples;
        std::vector<Seen> seen;
    };
    // Each push works on the track the earlier ones left, so the order is part of the test. With
    // samples at 1.0 (x 0) and 1.2 (x 2), reading at 1.2 shows time 1.1, halfway, so x 1 and yaw
    // 20. Before the oldest sample the oldest is shown, after the newest the newest; nothing is
    // carried on beyond it. From 2.5 to 10.5 is exactly 8 and joins up, from 10.5 to 18.51 is 8.01
    // and starts over with one sample.
    const std::vector<Push> pushes = {
        {"start", {0.0f, 64.0f, 0.0f}, 10.0f, 1.0, 1, {{0.9, 0, 0, 10}, {3.1, 0, 0, 10}}},
        {"a step", {2.0f, 64.0f, 0.0f}, 30.0f, 1.2, 2,
         {{1.1, 0, 0, 10}, {1.2, 1, 0, 20}, {1.3, 2, 0, 30}, {3.1, 2, 0, 30}}},
        {"late, ignored", {50.0f, 64.0f, 0.0f}, 0.0f, 1.1, 2, {{1.2, 1, 0, 20}, {1.3, 2, 0, 30}}},
        {"same time, small move", {2.5f, 64.0f, 0.0f}, 40.0f, 1.2, 2,
         {{1.1, 0, 0, 10}, {1.2, 1.25f, 0, 25}, {1.3, 2.5f, 0, 40}}},
        {"a jump of exactly 8", {10.5f, 64.0f, 0.0f}, 40.0f, 1.4, 3,
         {{1.3, 2.5f, 0, 40}, {1.4, 6.5f, 0, 40}, {1.5, 10.5f, 0, 40}}},
        {"a jump just past 8", {18.51f, 64.0f, 0.0f}, 40.0f, 1.6, 1, {{0.9, 18.51f, 0, 40}, {1.7, 18.51f, 0, 40}}},
        {"same time, a jump past 8", {0.0f, 64.0f, 8.5f}, 40.0f, 1.6, 1, {{0.9, 0, 8.5f, 40}, {3.1, 0, 8.5f, 40}}},
        {"a yaw of 350 is -10", {0.0f, 64.0f, 9.0f}, 350.0f, 1.8, 2,
         {{1.7, 0, 8.5f, 40}, {1.8, 0, 8.75f, 15}, {1.9, 0, 9.0f, -10}}},
        {"a yaw of 730 is 10", {0.0f, 64.0f, 9.5f}, 730.0f, 2.0, 3, {{2.0, 0, 9.25f, 0}, {2.1, 0, 9.5f, 10}}},
        {"rest 1", {0.0f, 64.0f, 9.5f}, 10.0f, 2.2, 4, {{2.3, 0, 9.5f, 10}}},
        {"rest 2", {0.0f, 64.0f, 9.5f}, 10.0f, 2.4, 4, {{2.3, 0, 9.5f, 10}, {3.1, 0, 9.5f, 10}}},
        {"rest 3", {0.0f, 64.0f, 9.5f}, 10.0f, 2.6, 4, {{2.7, 0, 9.5f, 10}}},
        // The rest ended at 2.6, so halfway to 2.8 is 2.7; a half turn goes down.
        {"moves again", {1.0f, 64.0f, 9.5f}, -170.0f, 2.8, 5,
         {{2.6, 0, 9.5f, 10}, {2.8, 0.5f, 9.5f, -80}, {2.9, 1, 9.5f, -170}, {0.9, 0, 8.5f, 40}}},
    };
    InterpBuffer b(0.1);
    const auto expectSeen = [&b](uint64_t key, const Seen& s) {
        // Position and yaw start at -1, a value no row expects, so a sample call that returned
        // true without writing them would fail.
        glm::vec3 p(-1.0f);
        float yaw = -1.0f;
        // A failed ASSERT leaves only this lambda, so the other moments of the track are still
        // checked.
        ASSERT_TRUE(b.sample(key, s.now, p, yaw)) << "at " << s.now;
        EXPECT_NEAR(p.x, s.x, 1e-3f) << "at " << s.now;
        EXPECT_NEAR(p.z, s.z, 1e-3f) << "at " << s.now;
        EXPECT_NEAR(yaw, s.yaw, 1e-3f) << "at " << s.now;
    };
    for (const Push& p : pushes) {
        SCOPED_TRACE(p.what);
        // The table uses key 1 and the ring below key 2, so the two tracks do not mix.
        b.push(1, p.pos, p.yaw, p.t);
        EXPECT_EQ(b.sampleCount(1), p.samples);
        for (const Seen& s : p.seen)
            expectSeen(1, s);
    }
    // Twenty moving samples 0.1 s apart: the ring keeps the last twelve (from
    // x 4, yaw 56) and is read across its wrap.
    for (int i = 0; i < 20; ++i)
        b.push(2, glm::vec3(0.5f * static_cast<float>(i), 0.0f, 0.0f), 7.0f * static_cast<float>(i), 10.0 + 0.1 * i);
    {
        SCOPED_TRACE("the ring");
        // Samples 8 to 19 are left, at times 10.8 to 11.9. Reading at 10.95 shows 10.85, halfway
        // from sample 8 (x 4, yaw 56) to sample 9 (x 4.5, yaw 63), so x 4.25 and yaw 59.5. The
        // reads at 10.05 and 10.85 fall before sample 8 and stay on it; the one at 12.05 is past
        // the end and stays on sample 19.
        EXPECT_EQ(b.sampleCount(2), 12);
        for (const Seen& s : {Seen{10.05, 4, 0, 56}, Seen{10.85, 4, 0, 56}, Seen{10.95, 4.25f, 0, 59.5f},
                              Seen{11.55, 7.25f, 0, 101.5f}, Seen{11.95, 9.25f, 0, 129.5f}, Seen{12.05, 9.5f, 0, 133}})
            expectSeen(2, s);
    }
    // At 11.6 with an age of 1.5 s, the track from 2.8 is 8.8 s old and goes. The other was last
    // pushed at 11.9, later than the time given, and a push ahead of the clock must not count as
    // old.
    b.evictStale(11.6, 1.5);
    EXPECT_EQ(b.trackCount(), 1u) << "the track last pushed at 2.8 goes, the one at 11.9 stays";
    // Asking for a track that is gone gives 0 samples.
    EXPECT_EQ(b.sampleCount(1), 0);
    EXPECT_EQ(b.sampleCount(2), 12);
}

// The world info as a host writes it whole, to its village, and a current
// host's difficulty and heist lock after it: an older host's message (no
// difficulty) still reads its village, and leaves the guest's difficulty
// unsaid; a byte outside its range keeps the last one heard.
TEST(ClientIncoming, TheHostsDifficultyAndLockFollowItsVillageInTheWorldInfo)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    // The tick is raised before it is written, so the rows carry 21 to 27. Each must be newer than
    // the last, or the client would pass the message over because of its tick.
    uint32_t tick = 20;
    // The tail is written byte by byte after the village and can be empty, one byte or two, which
    // is how a row stands for an older host or a message cut short.
    const auto info = [&](int32_t standing, const std::vector<uint8_t>& tail) {
        ByteWriter w = ScriptedHost::packet(packet::DimensionWorldState);
        w.u32(++tick);
        w.u32(s.host.epoch);
        w.u8(s.host.dimension);
        w.f32(0.5f);
        w.f32(0.0f);
        w.u8(1);
        w.u8(0);
        w.i32(4);
        w.u8(0); // no quest
        ScatlingCampaign::write(w, ScatlingCampaignState{});
        w.f32(0.0f);
        w.i32(standing);
        w.u16(300);
        w.u16(2);
        for (uint8_t b : tail)
            w.u8(b);
        return w.data;
    };
    const auto said = [&] {
        const std::optional<WorldDifficulty>& d = s.client.hostDifficulty();
        const std::optional<VillageStanding>& v = s.client.hostVillage();
        std::string out = v ? "village " + std::to_string(v->reputation) : "no village";
        // Returning here also keeps the line below from reading a difficulty that has not been
        // set.
        if (!d)
            return out + ", no difficulty";
        return out + ", difficulty " + std::to_string(d->level) + (d->locked ? " locked" : " open");
    };
    struct Row {
        const char* what;
        int32_t standing;
        std::vector<uint8_t> tail;
        const char* expect;
    };
    // The order matters: no difficulty can be seen only before the first one is heard, and a
    // refused row shows what the row before it left. Level and lock are taken together or not at
    // all: {5, 0} does not open the lock, and {2, 2} does not bring level 2. The village changes
    // in every row, which shows that the rest of the message was still taken.
    const Row rows[] = {
        {"an older host's message, ending at its village", 40, {}, "village 40, no difficulty"},
        {"hard, open", 41, {3, 0}, "village 41, difficulty 3 open"},
        {"nightmare, locked by the heist", 42, {4, 1}, "village 42, difficulty 4 locked"},
        {"a level past nightmare", 43, {5, 0}, "village 43, difficulty 4 locked"},
        {"a lock byte of 2", 44, {2, 2}, "village 44, difficulty 4 locked"},
        {"one byte of it", 45, {1}, "village 45, difficulty 4 locked"},
        {"peaceful, open", 46, {0, 0}, "village 46, difficulty 0 open"},
    };
    for (const Row& row : rows) {
        s.deliver({info(row.standing, row.tail)}, 13);
        // The whole line is compared, so a row fails if the village, the level or the lock is off.
        EXPECT_EQ(said(), row.expect) << row.what;
    }
}

} // namespace tevak2::net
