// A skin frame from the host on both sides of each field's limit: a frame the
// client takes is acknowledged, one it refuses is neither taken nor answered;
// nothing past a skin's last frame is taken.

#include "ScriptedHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace tevak2::net {

namespace {

using testsupport::ClientOnLoopback;
using testsupport::ScriptedHost;

// The length written in the header and the bytes really carried are separate arguments, so a row
// can promise 1024 bytes and bring 1023. Each carried byte holds the frame's index.
std::vector<uint8_t> skinEdgeFrame(uint8_t owner, uint8_t hashByte, uint8_t model, uint8_t index, uint8_t count,
                                   uint16_t length, size_t carried = 1024)
{
    ByteWriter w = ScriptedHost::packet(packet::SkinFrame);
    w.u8(owner);
    for (int i = 0; i < 16; ++i)
        w.u8(hashByte);
    w.u8(model);
    w.u8(index);
    w.u8(count);
    w.u16(length);
    w.data.resize(w.data.size() + carried, index);
    return w.data;
}

} // namespace

TEST(ClientSkinEdges, EachFieldOnBothSidesOfItsLimit)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    // Each row has its own owner and hash byte, so no row can pass as a further frame of another
    // row's skin, and a refused row breaks one limit at a time.
    const struct {
        const char* name;
        std::vector<uint8_t> frame;
        bool taken;
    } rows[] = {
        {"the last owner", skinEdgeFrame(31, 1, 0, 0, 16, 1024), true},
        {"an owner past it", skinEdgeFrame(32, 2, 0, 0, 16, 1024), false},
        {"the slim model", skinEdgeFrame(5, 3, 1, 0, 16, 1024), true},
        {"a model past it", skinEdgeFrame(6, 4, 2, 0, 16, 1024), false},
        {"fifteen frames", skinEdgeFrame(7, 5, 0, 0, 15, 1024), false},
        {"seventeen frames", skinEdgeFrame(8, 6, 0, 0, 17, 1024), false},
        {"a short frame", skinEdgeFrame(9, 7, 0, 0, 16, 1023), false},
        {"a long frame", skinEdgeFrame(10, 8, 0, 0, 16, 1025, 1025), false},
        {"bytes missing", skinEdgeFrame(11, 9, 0, 0, 16, 1024, 1023), false},
    };
    for (const auto& row : rows) {
        // The host's count runs on over all rows, so a row is judged by the difference it makes: 1
        // if taken, 0 if refused.
        const size_t acks = s.host.count(packet::SkinAck);
        s.deliver({row.frame});
        EXPECT_EQ(s.host.count(packet::SkinAck) - acks, row.taken ? 1u : 0u) << row.name;
    }

    std::vector<std::vector<uint8_t>> whole;
    for (uint8_t i = 0; i < 16; ++i)
        whole.push_back(skinEdgeFrame(12, 10, 0, i, 16, 1024));
    s.deliver(whole, 5);
    // This drain also empties the queue, so the second drain below can only show what the extra
    // frame added.
    ASSERT_EQ(s.client.drainSkins().size(), 1u);
    const size_t acks = s.host.count(packet::SkinAck);
    // Sixteen frames are numbered 0 to 15, so index 16 is the first past the end, sent here under
    // the finished skin's owner and hash.
    s.deliver({skinEdgeFrame(12, 10, 0, 16, 16, 1024)});
    EXPECT_EQ(s.host.count(packet::SkinAck), acks) << "a frame past the last";
    EXPECT_TRUE(s.client.drainSkins().empty());
}

} // namespace tevak2::net
