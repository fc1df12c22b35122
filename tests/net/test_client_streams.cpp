// The client's ordered streams from a scripted host: chat lines delivered in
// the host's order, skins assembled frame by frame and uploaded in a window,
// and the preview of a portal preparation.

#include "ScriptedHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace tevak2::net {

namespace {

using testsupport::ClientOnLoopback;
using testsupport::ScriptedHost;

// Two numbers go into a line: seq is its place in the host's order, while sender and senderSeq
// tell the client whose line it was and which one, which is what clears an echoed line from the
// queue.
std::vector<uint8_t> streamChat(uint32_t seq, const std::string& text, uint8_t sender = 9, uint32_t senderSeq = 0)
{
    ByteWriter w = ScriptedHost::packet(packet::ChatLine);
    w.u32(seq);
    w.u8(sender);
    w.u32(senderSeq);
    w.str(text);
    return w.data;
}

// A frame with valid header fields: model 0, 16 frames, 1024 bytes. The payload repeats the index,
// so an assembled skin shows in its pixels which frame landed where.
std::vector<uint8_t> streamSkinFrame(uint8_t owner, uint8_t hashByte, uint8_t index)
{
    ByteWriter w = ScriptedHost::packet(packet::SkinFrame);
    w.u8(owner);
    for (int i = 0; i < 16; ++i)
        w.u8(hashByte);
    w.u8(0);
    w.u8(index);
    w.u8(16);
    w.u16(1024);
    w.data.resize(w.data.size() + 1024, index);
    return w.data;
}

// The length goes out as 16 bits and exactly that many bytes follow, so header and payload agree
// as long as length stays below 65536.
std::vector<uint8_t> streamPreviewFrame(uint32_t id, uint32_t index, uint32_t count, size_t length)
{
    ByteWriter w = ScriptedHost::packet(packet::PortalPreviewFrame);
    w.u32(id);
    w.u32(index);
    w.u32(count);
    w.u16(static_cast<uint16_t>(length));
    w.data.resize(w.data.size() + length, 3);
    return w.data;
}

// The frame counts of the client's acknowledgements of one type, in order.
std::vector<uint32_t> streamAcks(const ScriptedHost& h, uint8_t type, size_t at, bool wide)
{
    std::vector<uint32_t> out;
    // The offset counts from the start of the packet, marker and type included. A skin
    // acknowledgement has its count at 19 (2 + 1 owner + 16 hash bytes), a preview's follows a
    // four-byte id at 6. Packets that end before the offset are passed over.
    for (const auto& p : h.heard)
        if (p.size() > at && p[0] == kGamePacketMarker && p[1] == type) {
            ByteReader r(p.data() + at, p.size() - at);
            out.push_back(wide ? r.u32() : r.u8());
        }
    return out;
}

// Only the open flag, dimension and centre are set; the other fields keep their defaults.
PortalOpening streamOpening(int dim, const glm::vec3& centre)
{
    PortalOpening o;
    o.open = 1;
    o.dim = dim;
    o.center = centre;
    return o;
}

// Has the client prepare the pair and returns the id of the preparation the
// host heard, or nothing when no request reached the host.
std::optional<uint32_t> streamAskForPreview(ClientOnLoopback& s, const PortalOpening& entry, const PortalOpening& exit)
{
    s.client.preparePortal(entry, exit);
    // The request goes out while the client is stepped, not necessarily inside preparePortal, so
    // the id can be read only once the host has heard the message. It sits at bytes 6 to 9.
    if (!s.stepUntil([&] { return s.host.count(packet::PortalPreparation) > 0; }))
        return std::nullopt;
    ByteReader r(s.host.last(packet::PortalPreparation)->data() + 6, 4);
    return r.u32();
}

} // namespace

TEST(ClientStreams, ChatLinesArriveInOrderAndEchoesClearTheOwnQueue)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    // Numbers 2 and 3 arrive before 1, so the client has to hold them back and show nothing yet.
    s.deliver({streamChat(2, "two"), streamChat(3, "three")});
    EXPECT_TRUE(s.client.drainChatLines().empty());
    s.deliver({streamChat(1, "one"), streamChat(2, "again"), streamChat(4, " \t\x01 "), streamChat(5, std::string(293, 'x'))});
    EXPECT_EQ(s.client.drainChatLines(), (std::vector<std::string>{"one", "two", "three"}));

    // The client numbers its own lines from 1, so these six are 1 to 6, and an echo of number 5
    // clears every one up to it.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(s.client.sendChat("line " + std::to_string(i)));
    EXPECT_EQ(s.client.pendingChatCount(), 6u);
    s.deliver({streamChat(4, "echo", s.client.myId(), 5)});
    EXPECT_EQ(s.client.pendingChatCount(), 1u) << "messages 1 to 5 were echoed, 6 was not";
    EXPECT_EQ(s.client.drainChatLines(), (std::vector<std::string>{"echo"}));
}

TEST(ClientStreams, SkinsAssembleInOrderAndTheOwnSkinGoesUpInAWindow)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    // An acknowledgement holds the number of frames received without a gap. Frame 0 gives 1, frame
    // 2 comes too early and gives 1 again, frame 1 gives 2.
    s.deliver({streamSkinFrame(4, 1, 0), streamSkinFrame(4, 1, 2), streamSkinFrame(4, 1, 1)});
    EXPECT_EQ(streamAcks(s.host, packet::SkinAck, 19, false), (std::vector<uint32_t>{1, 1, 2}));
    std::vector<std::vector<uint8_t>> rest;
    // This starts at frame 2 although it was sent once already: a frame ahead of its turn is
    // answered but not kept.
    for (uint8_t i = 2; i < 16; ++i)
        rest.push_back(streamSkinFrame(4, 1, i));
    s.deliver(rest, 5);
    std::vector<PlayerSkinData> skins = s.client.drainSkins();
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0].owner, 4);
    // The first byte of the sixteenth block is 15 only if the last frame was put in its own place.
    EXPECT_EQ(skins[0].pixels[15 * 1024], 15);
    // A new hash starts over from frame 0.
    s.deliver({streamSkinFrame(4, 2, 5), streamSkinFrame(4, 2, 0)});
    EXPECT_EQ(streamAcks(s.host, packet::SkinAck, 19, false).back(), 1u);

    PlayerSkinData own;
    own.hash.fill(7);
    s.client.setLocalSkin(own);
    // A step is 0.02 s. Two steps send the two frames of the window, four more reach only 0.12 s
    // without an answer, and ten more make 0.32 s, past the 0.25 s after which both are sent
    // again.
    s.step(2);
    EXPECT_EQ(s.host.count(packet::SkinFrame), 2u) << "a window of two";
    s.step(4);
    EXPECT_EQ(s.host.count(packet::SkinFrame), 2u);
    s.step(10);
    EXPECT_EQ(s.host.count(packet::SkinFrame), 4u) << "frames 0 and 1 again after 0.25 s";
    // Only an acknowledgement under the client's own id and the skin's hash belongs to this
    // upload; a count of 16 covers all its frames.
    ByteWriter ack = ScriptedHost::packet(packet::SkinAck);
    ack.u8(s.client.myId());
    for (int i = 0; i < 16; ++i)
        ack.u8(7);
    ack.u8(16);
    s.deliver({ack.data});
    const size_t sent = s.host.count(packet::SkinFrame);
    // Twenty steps are 0.4 s, longer than the resend time, so an upload still running would show
    // up in the count.
    s.step(20);
    EXPECT_EQ(s.host.count(packet::SkinFrame), sent) << "the upload is done";
}

TEST(ClientStreams, AnUploadTheHostDroppedGoesUpAgainFromItsFirstFrame)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    PlayerSkinData own;
    own.hash.fill(7);
    auto ack = [&](uint8_t frames) {
        ByteWriter w = ScriptedHost::packet(packet::SkinAck);
        w.u8(s.client.myId());
        for (int i = 0; i < 16; ++i)
            w.u8(7);
        w.u8(frames);
        return w.data;
    };
    // Lists the indices of the skin frames the host heard, leaving out the first ones. The index
    // is byte 20, after marker, type, owner, 16 hash bytes and model. The min keeps the erase
    // inside the list when fewer frames were heard than are to be skipped.
    auto framesSentFrom = [&](size_t first) {
        std::vector<uint32_t> out;
        for (const auto& p : s.host.heard)
            if (p.size() > 20 && p[1] == packet::SkinFrame)
                out.push_back(p[20]);
        out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(first, out.size())));
        return out;
    };
    s.client.setLocalSkin(own);
    s.step(2);
    // A count of 15 says frames 0 to 14 are held, so the window moves on and only frame 15 is left
    // to send. The two frames skipped are the 0 and 1 sent at the start.
    s.deliver({ack(15)}, 2);
    EXPECT_EQ(framesSentFrom(2), (std::vector<uint32_t>{15}));

    // The host answers that it holds none of it: it dropped the upload.
    const size_t before = s.host.count(packet::SkinFrame);
    s.deliver({ack(0)}, 3);
    EXPECT_EQ(s.host.count(packet::SkinFrame), before) << "not again at once";
    // With the three steps above this makes 15 steps, or 0.3 s, enough for one resend after 0.25 s
    // and too little for a second.
    s.step(12);
    EXPECT_EQ(framesSentFrom(before), (std::vector<uint32_t>{0, 1})) << "from the first frame on the resend clock";
}

TEST(ClientStreams, APreviewIsAcknowledgedFrameByFrameAndDeliveredOnce)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    const PortalOpening entry = streamOpening(s.host.dimension, {2.0f, 64.0f, 2.0f});
    const PortalOpening exit = streamOpening(1, {40.0f, 64.0f, 40.0f});
    const std::optional<uint32_t> ask = streamAskForPreview(s, entry, exit);
    ASSERT_TRUE(ask.has_value());
    const uint32_t id = *ask;
    // Frames before the last must be full at 1000 bytes. Frame 1 with 999 gets no acknowledgement
    // at all, so the host hears only the 1 for frame 0.
    s.deliver({streamPreviewFrame(id, 0, 3, 1000), streamPreviewFrame(id, 1, 3, 999)});
    EXPECT_EQ(streamAcks(s.host, packet::PortalPreviewAck, 6, true), (std::vector<uint32_t>{1}))
        << "a short middle frame is refused";
    EXPECT_FALSE(s.client.portalPrepared(entry, exit));
    // The last frame may be short, here a single byte, which makes 1000 + 1000 + 1 = 2001. Its
    // repeat is answered with 3 again, so a host that missed the answer can go on, but it adds no
    // second preview.
    s.deliver({streamPreviewFrame(id, 1, 3, 1000), streamPreviewFrame(id, 2, 3, 1), streamPreviewFrame(id, 2, 3, 1)});
    EXPECT_EQ(streamAcks(s.host, packet::PortalPreviewAck, 6, true), (std::vector<uint32_t>{1, 2, 3, 3}));
    const std::vector<PortalPreview> previews = s.client.drainPortalPreviews();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].bytes.size(), 2001u);
    EXPECT_TRUE(s.client.portalPrepared(entry, exit));
}

TEST(ClientStreams, AnEarlyPreviewFrameFixesTheFrameCount)
{
    // This drives the assembly directly, without a connection, so that the return value (answer
    // the frame or not) can be told apart from what was stored.
    PortalPreview p;
    const std::vector<uint8_t> data(1000, 3);
    EXPECT_TRUE(p.append(1, 3, data.data(), 1000)) << "a frame ahead of its turn is answered";
    EXPECT_EQ(p.next, 0u) << "but not kept";
    EXPECT_FALSE(p.append(0, 4, data.data(), 1000)) << "a frame of another count is refused";
    EXPECT_TRUE(p.bytes.empty());
    EXPECT_TRUE(p.append(0, 3, data.data(), 1000));
    EXPECT_EQ(p.next, 1u);
    EXPECT_FALSE(p.complete());
}

// The host's answer of no frames refuses the pair: the client asks again only
// seldom, since what the host judged by (where the guest is, the Ark) may change.
TEST(ClientStreams, ARefusedPreviewIsAskedForAgainSeldom)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    const PortalOpening entry = streamOpening(s.host.dimension, {2.0f, 64.0f, 2.0f});
    const PortalOpening exit = streamOpening(1, {40.0f, 64.0f, 40.0f});
    const std::optional<uint32_t> ask = streamAskForPreview(s, entry, exit);
    ASSERT_TRUE(ask.has_value());
    // A frame count of 0 is the refusal; nothing follows it, and the pair stays unprepared.
    s.deliver({streamPreviewFrame(*ask, 0, 0, 0)});
    const size_t asked = s.host.count(packet::PortalPreparation);
    // One hundred steps are 2 s, still inside the five-second pause. The next 200 bring it to 6 s,
    // room for exactly one more request.
    s.step(100);
    EXPECT_EQ(s.host.count(packet::PortalPreparation), asked) << "not every half second";
    s.step(200);
    EXPECT_EQ(s.host.count(packet::PortalPreparation), asked + 1) << "once in five seconds";
    EXPECT_FALSE(s.client.portalPrepared(entry, exit));
    EXPECT_TRUE(s.client.drainPortalPreviews().empty());
}

TEST(ClientStreams, ARefusedPredictedCrossingPutsTheClientBackInTheHostsWorld)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    const PortalOpening entry = streamOpening(s.host.dimension, {2.0f, 64.0f, 2.0f});
    const PortalOpening exit = streamOpening(1, {40.0f, 64.0f, 40.0f});
    const std::optional<uint32_t> ask = streamAskForPreview(s, entry, exit);
    ASSERT_TRUE(ask.has_value());
    // One frame of ten bytes is a whole preview. The pair has to be prepared first, as the
    // crossing below is predicted on the strength of it.
    s.deliver({streamPreviewFrame(*ask, 0, 1, 10)});
    ASSERT_TRUE(s.client.portalPrepared(entry, exit));
    const uint32_t epoch = s.client.worldEpoch();
    ASSERT_TRUE(s.client.requestPortalTravel(entry, exit, {40.0f, 63.1f, 41.0f}, true));
    // The client moves to the next epoch at once, before the host has answered. That prediction is
    // what the refusal has to undo.
    ASSERT_EQ(s.client.worldEpoch(), epoch + 1);
    s.step();
    const std::vector<uint8_t>* travel = s.host.last(packet::Travel);
    ASSERT_NE(travel, nullptr);
    // The answer must name the travel it belongs to, so the id is taken from the client's own
    // message, where it starts at byte 7.
    ByteReader id(travel->data() + 7, 4);
    ByteWriter w = ScriptedHost::packet(packet::DimensionTransition);
    w.u32(id.u32());
    w.u8(0);
    // The answer carries the epoch from before the crossing and the host's own dimension, so the
    // client must go back to that world instead of on to the exit's.
    w.u32(epoch);
    w.u8(s.host.dimension);
    w.u32(0);
    writeVec3(w, {2.0f, 63.0f, 3.0f});
    s.deliver({w.data});
    EXPECT_EQ(s.client.worldEpoch(), epoch);
    EXPECT_EQ(s.client.cataclysm().sourceDimension, s.host.dimension);
    const std::vector<PortalCorrection> corrections = s.client.drainPortalCorrections();
    ASSERT_EQ(corrections.size(), 1u);
    EXPECT_EQ(corrections[0].dim, s.host.dimension);
    EXPECT_EQ(s.client.queuedPortalTravels(), 0u);
}

// Another player's line that the host relays with its own sender number does
// not count as an echo of this client's lines: those stay queued until echoed.
TEST(ClientStreams, AnotherPlayersRelayedLineLeavesTheOwnQueue)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(s.client.sendChat("mine " + std::to_string(i)));
    ASSERT_EQ(s.client.pendingChatCount(), 3u);
    const uint8_t other = static_cast<uint8_t>(s.client.myId() + 1);
    // The sender number 3 would clear all three queued lines if the client did not compare the
    // sender's id first.
    s.deliver({streamChat(1, "theirs", other, 3)});
    EXPECT_EQ(s.client.pendingChatCount(), 3u);
    s.deliver({streamChat(2, "mine 0", s.client.myId(), 1)});
    EXPECT_EQ(s.client.pendingChatCount(), 2u);
    EXPECT_EQ(s.client.drainChatLines(), (std::vector<std::string>{"theirs", "mine 0"}));
}

} // namespace tevak2::net

