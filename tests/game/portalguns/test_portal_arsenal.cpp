/*
 * Checks that a portal arsenal survives being written to bytes and read back, and that a damaged
 * section is refused whole. Both tests build openings with arsenalWallOpening, write them with
 * writePortalArsenal and feed the bytes, intact or altered, to readPortalArsenal, whose return
 * value tells whether the target arsenal was replaced.
 */
#include "game/portalguns/PortalArsenal.h"
#include "world/ByteIO.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

PortalOpening arsenalWallOpening(int dim, float x)
{
    PortalOpening o;
    o.open = 1;
    o.dim = dim;
    o.center = {x, 65.7f, 10.0f};
    o.normal = {0, 0, -1};
    o.up = {0, 1, 0};
    o.right = glm::cross(o.up, o.normal);
    // Floor rather than a plain cast, which would round a negative x toward zero and pick the
    // wrong cell.
    const int cx = static_cast<int>(std::floor(x));
    o.cellLow = {cx, 64, 10};
    o.cellHigh = {cx, 66, 10};
    for (int i = 0; i < 3; ++i)
        o.supports[i] = {cx, 64 + i, 10};
    o.supportCount = 3;
    return o;
}

TEST(PortalArsenalCodec, RoundTripsALinkedPairAcrossWorlds)
{
    PortalArsenal a;
    a.forSlot(8).p[0] = arsenalWallOpening(0, 0.5f);
    a.forSlot(8).p[1] = arsenalWallOpening(12, 3.5f);
    a.forSlot(8).p[1].anchorEntity = 41;
    EXPECT_EQ(&a.forSlot(-1), &a.gun[8]) << "a negative slot wraps to the top";
    ByteWriter w;
    writePortalArsenal(w, a);
    EXPECT_EQ(w.data.size(), 16u + 2u * 134u) << "16 closed openings of one byte, two open of 134";
    ByteReader r(w.data);
    PortalArsenal back;
    ASSERT_TRUE(readPortalArsenal(r, back));
    EXPECT_TRUE(back.forSlot(8).linked());
    EXPECT_EQ(back.forSlot(8).p[1].dim, 12);
    EXPECT_EQ(back.forSlot(8).p[0].center, a.forSlot(8).p[0].center);
    EXPECT_EQ(back.forSlot(8).p[1].openT, 1.0f);
    EXPECT_TRUE(back.forSlot(8).p[1].anchorPending);
    EXPECT_FALSE(back.forSlot(8).p[0].anchorPending);
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(PortalArsenalCodec, BadSectionsFailAndLeaveTheArsenal)
{
    PortalArsenal a;
    a.forSlot(2).p[0] = arsenalWallOpening(0, 0.5f);
    ByteWriter w;
    writePortalArsenal(w, a);
    PortalArsenal kept;
    kept.forSlot(5).p[1] = arsenalWallOpening(3, 2.5f);
    const PortalArsenal before = kept;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Slot 2's opening fills bytes 4 to 137 of 151, so cutting three bytes fails only after it has
    // been read; a reader that wrote straight into kept would show here.
    cases.push_back({"truncated", std::vector<uint8_t>(w.data.begin(), w.data.end() - 3)});
    std::vector<uint8_t> badFlag = w.data;
    badFlag[0] = 2;
    cases.push_back({"open byte above 1", badFlag});
    std::vector<uint8_t> hugeCount = w.data;
    // Four closed openings take bytes 0 to 3, so the record starts at 4 and its support count is
    // byte 85.
    hugeCount[4 + 81] = 13; // slots 0 and 1 are one byte each
    cases.push_back({"13 support cells", hugeCount});
    // The normal's length is about 1.118; the writer stores it unchecked and the reader refuses
    // it.
    PortalArsenal tilted = a;
    tilted.forSlot(2).p[0].normal = {0, 0.5f, -1};
    ByteWriter t;
    writePortalArsenal(t, tilted);
    cases.push_back({"normal not unit", t.data});
    for (const Case& c : cases) {
        ByteReader r(c.bytes);
        EXPECT_FALSE(readPortalArsenal(r, kept)) << c.what;
        EXPECT_EQ(kept, before) << c.what;
    }
}

} // namespace
} // namespace tevak2
