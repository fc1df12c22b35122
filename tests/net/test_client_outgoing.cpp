// What the joining client sends for each of its requests, byte for byte, with
// the local refusals beside them; and the handshake and download time limits on
// a game clock that is already far along when the client starts.

#include "ScriptedHost.h"

#include "block/CagedAnimalData.h"
#include "collision/PortalOpening.h"
#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace tevak2::net {

namespace {

using testsupport::ClientOnLoopback;

// Runs a real client against a scripted host and checks both what the client sends and when it
// gives up. The first test makes a fixed list of calls in order on one joined client, gathers each
// call's answer and the new messages the host heard into one text, and compares that text with a
// stored record. The second holds the handshake and the world download short of their time limits
// and then just past them. Both depend on the clock: the first brings it to a fixed point before
// the calls, the second starts it at 1000 s.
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

// Up comes out as z cross x = (0, 1, 0). The cell bounds come from the truncated centre: (0.5, 65,
// 0.5) becomes (0, 65, 0), giving (-1, 64, 0) to (0, 66, 0), two cells wide and three tall.
// Truncation goes toward zero, so a negative centre would round the other way.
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
    // The guard ends the loop after 1000 steps if the clock fails to reach 9 s; the result then
    // says whether the client is still connected.
    for (int guard = 0; guard < 1000 && s.now < 9.0; ++guard)
        s.step();
    return s.client.connected();
}

} // namespace

// The labels, the answers and the message counts all go into the compared text, so renaming,
// adding or reordering a call changes it just as a changed byte does.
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
    carried.anchorEntity = 7;
    CagedAnimalData pig;
    pig.type = 3;
    pig.variant = 2;
    pig.health = 7.5f;
    // Four different bytes, so the order they are written in shows up in the text: low byte first
    // reads 04030201.
    pig.familyId = 0x01020304;
    ItemStack stack(5, 12);
    std::array<ItemStack, 27> slots{};
    slots[0] = ItemStack(4, 3);
    slots[26] = ItemStack(9, 64);

    struct Call {
        const char* what;
        std::function<int()> run; // 1 taken, 0 refused, -1 nothing to say
    };
    // Wraps calls that return nothing so they fit the same list; the -1 keeps "taken" and
    // "refused" out of their line. The wrapper holds its own copy of f, because the function
    // passed in is gone once the list is built.
    auto none = [](const std::function<void()>& f) {
        return [f] {
            f();
            return -1;
        };
    };
    Client& c = s.client;
    // The calls share one client, and what one leaves behind reaches the next: the second travel
    // row needs an earlier request still waiting, and the portal travel marked unprepared has to
    // run before the prepare rows. Keep the order.
    const std::vector<Call> calls = {
        {"attack a mob", none([&] { c.sendAttack(0, 77, 12.5f, {0.25f, 9.0f, -0.5f}, true); })},
        {"attack a player", none([&] { c.sendAttack(1, 0, 40.0f, {1.0f, 0.0f, 0.0f}, false); })},
        {"shot", none([&] { c.sendProjectile(3, {1.0f, 65.5f, -2.0f}, {0.0f, 1.5f, 30.0f}, 0.75f, true); })},
        {"shot without flag", none([&] { c.sendProjectile(63, {0.0f, 0.0f, 0.0f}, {-1.0f, -2.0f, -3.0f}, -1.0f, false); })},
        {"chunks none", none([&] { c.requestChunks({}); })},
        {"chunks two", none([&] { c.requestChunks({{3, -4}, {-2147483647, 2147483647}}); })},
        {"chunks forty", none([&] {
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
        {"vehicle", [&] { return int(c.requestVehicle(2, 44, {3.0f, 65.0f, -3.0f}, 90.0f, 7)); }},
        {"vehicle nan yaw", [&] { return int(c.requestVehicle(2, 44, {3.0f, 65.0f, -3.0f}, nan, 7)); }},
        {"vehicle inf place", [&] { return int(c.requestVehicle(2, 44, {inf, 65.0f, -3.0f}, 0.0f, 7)); }},
        {"gameplay", [&] { return int(c.requestGameplay(4, 9, 1234, stack, {1.0f, 64.0f, 2.0f}, {0.5f, 1.0f, 2.0f}, -45.0f)); }},
        {"gameplay nan angle", [&] { return int(c.requestGameplay(4, 9, 1234, stack, {1.0f, 64.0f, 2.0f}, {}, nan)); }},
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
             // Gives 00, 11, 22 and so on up to ff, since 15 * 17 = 255 still fits a byte; a
             // shifted or cut hash is easy to spot in hex.
             for (size_t i = 0; i < hash.size(); ++i)
                 hash[i] = static_cast<uint8_t>(i * 17);
             c.sendSkinAck(4, hash, 9);
         })},
    };

    // Each distinct message once, where it first went out; resends are counted
    // at the end.
    std::string text;
    // Kept across all the calls: a message resent while a later call runs is counted again but not
    // printed again.
    std::set<std::vector<uint8_t>> seen;
    std::map<int, int> sent;
    const size_t first = s.host.heard.size();
    for (const Call& call : calls) {
        const size_t before = s.host.heard.size();
        const int answer = call.run();
        // Four steps give the message time to reach the host before the next call, so it is listed
        // under the call that caused it.
        s.step(4);
        text += call.what;
        if (answer >= 0)
            text += answer ? " taken" : " refused";
        text += "\n";
        for (size_t i = before; i < s.host.heard.size(); ++i) {
            const std::vector<uint8_t>& p = s.host.heard[i];
            // Inputs and sync status go out as the client steps, whatever was called, and would
            // fill the text with lines that belong to no request.
            if (p.size() >= 2 && (p[1] == packet::Input || p[1] == packet::WorldSyncStatus))
                continue;
            ++sent[p.size() >= 2 ? p[1] : -1];
            if (seen.insert(p).second)
                text += "  " + outgoingHex(p) + "\n";
        }
    }

    EXPECT_GT(s.host.heard.size(), first);
    for (const auto& [type, n] : sent)
        text += "type " + std::to_string(type) + " sent " + std::to_string(n) + "\n";

    // The input after the edits and the drive axes, its sequence left out.
    c.requestEdit(1, 64, -1, 3, 2, 7, 1);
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
        std::vector<uint8_t> p = s.host.heard[i];
        if (p.size() < 11 || p[1] != packet::Input)
            continue;
        // Bytes 7 to 10 hold the sequence, which grows with the inputs sent before; zeroed, the
        // line depends only on the contents. The size check above keeps the fill inside the
        // packet.
        std::fill(p.begin() + 7, p.begin() + 11, 0);
        text += "input\n  " + outgoingHex(p) + "\n";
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
        // Goes second by second instead of in one jump, so messages keep flowing between the two
        // sides. 0.98 plus the 0.02 of a step makes one second; the second loop walks what is left
        // in single steps and does not pass the target.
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
        s.now = 1000.0;
        s.host.answerJoins = false;
        ASSERT_TRUE(s.host.start());
        ASSERT_TRUE(s.client.connect("127.0.0.1", s.host.port(), "guest"));
        ASSERT_TRUE(s.stepUntil([&] { return s.client.phase() == ConnectionPhase::Handshaking; }, 100));
        // Nine seconds must still be within the limit and eleven past it. Measured from zero, the
        // wait would already read over 1000 s and fail here.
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
        // The third frame is never sent, so the download can only end by stalling.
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
        // The stated length and the bytes appended must agree at 100. Frame 0 is filled with 1 and
        // frame 1 with 2.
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
        s.deliver({begin.data, frame(0)});
        EXPECT_EQ(s.client.phase(), ConnectionPhase::Syncing);
        wait(s, 40.0);
        EXPECT_EQ(s.client.phase(), ConnectionPhase::Syncing) << "40 s without a frame";
        s.deliver({frame(1)});
        EXPECT_EQ(s.client.syncDone(), 2u);
        // By the end of this wait some 98 s have passed since the first frame but only 58 since
        // the second, so the client is still syncing only if the limit runs from the last frame.
        wait(s, 58.0);
        EXPECT_EQ(s.client.phase(), ConnectionPhase::Syncing) << "a frame restarts the stall clock";
        EXPECT_EQ(s.client.statusLine(), "Downloading the world");
        // This makes about 61 s since the last frame, so the stall limit has to lie between 58 and
        // 61 s.
        wait(s, 3.0);
        EXPECT_EQ(s.client.phase(), ConnectionPhase::Failed);
        EXPECT_EQ(s.client.failureReason(), "World transfer stalled");
    }
}

} // namespace tevak2::net
