// A guidance record cut short at every length is refused and leaves the
// reader's copy as it was, and a saved receipt is read only with a real
// transaction, one of the six sockets and a decided result; an offering is
// reserved only for one of the six sockets.
#include "game/progression/ArkProgression.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <array>

using namespace tevak2;

TEST(ArkGuidanceCuts, EveryShortRecordIsRefused)
{
    namespace AP = ArkProgression;
    const AP::Guidance written{AP::Target::Forge, 1, 0x1B, {true, {-40, 70, 1200}}, {true, {5, 64, -9}}};
    ByteWriter w;
    AP::writeGuidance(w, written);
    {
        ByteReader r(w.data);
        AP::Guidance back;
        ASSERT_TRUE(AP::readGuidance(r, back));
        EXPECT_EQ(back, written);
    }
    const AP::Guidance untouched{AP::Target::Raid, 0, 2, {}, {}};
    for (size_t cut = 0; cut < w.data.size(); ++cut) {
        ByteReader r(w.data.data(), cut);
        AP::Guidance g = untouched;
        EXPECT_FALSE(AP::readGuidance(r, g)) << cut;
        EXPECT_EQ(g, untouched) << cut;
    }
}

TEST(ArkGuidanceCuts, ReceiptFieldsAtTheirLimits)
{
    namespace AP = ArkProgression;
    struct Case {
        uint64_t transaction;
        uint8_t socket, result;
        bool reads;
    };
    const Case cases[] = {
        {0, 0, 1, false}, {1, 0, 1, true},  {7, 5, 2, true},  {7, 6, 1, false},
        {7, 0, 0, false}, {7, 0, 2, true},  {7, 0, 3, false}, {~uint64_t{0}, 5, 1, true},
    };
    for (const Case& c : cases) {
        AP::State s;
        s.world = 5;
        s.receipts.push_back({c.transaction, c.socket, static_cast<AP::Deposit>(c.result)});
        ByteWriter w;
        AP::write(w, s, true);
        ByteReader r(w.data);
        AP::State back;
        back.world = 99;
        EXPECT_EQ(AP::read(r, back, true), c.reads) << c.transaction << " " << int{c.socket} << " " << int{c.result};
        EXPECT_EQ(back.world, c.reads ? 5u : 99u);
    }
}

TEST(ArkGuidanceCuts, ReserveTakesEachOfTheSixSocketsOnly)
{
    namespace AP = ArkProgression;
    const std::array<uint32_t, 6> wallet{1, 1, 1, 1, 1, 1};
    for (int socket : {-1, 0, 5, 6}) {
        AP::Escrow e;
        EXPECT_EQ(AP::reserve(e, 77, 9, socket, wallet, {}), socket >= 0 && socket <= 5) << socket;
        EXPECT_EQ(e.active, socket >= 0 && socket <= 5) << socket;
    }
}
