// The shared wire records: sizes, clamps, round trips and the bounds checks
// host and clients apply to them; and the two text cleaners.

#include "net/WireCodecs.h"

#include "block/CagedAnimalData.h"
#include "block/ItemRegistry.h"
#include "collision/PortalOpening.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <limits>

namespace tevak2::net {

// Sends stacks out and back, checking the byte count as well as the values. A plain stack takes 5
// bytes, the last of them the animal flag; a caged animal adds 32 more, which makes 37.
TEST(WireCodecs, ItemStacksClampCountsAndCarryOnlyACagedAnimal)
{
    // Counts are pinned to the 16 bits they travel in, not wrapped: 70000 goes out as 65535, where
    // wrapping would give 4464, and -3 goes out as 0. An animal of 255 reads back as an unoccupied
    // cage. Item 12 with animal 4 still takes 5 bytes, so the animal is dropped for an item that
    // does not carry one.
    struct Case {
        uint16_t id;
        int32_t count;
        uint8_t animal;
        size_t bytes;
        uint16_t wireCount;
    } cases[] = {
        {5, 70000, 255, 5, 65535}, {5, -3, 255, 5, 0}, {744, 1, 255, 5, 1}, {744, 1, 4, 37, 1}, {12, 1, 4, 5, 1},
    };
    for (const Case& c : cases) {
        ItemStack s(c.id, c.count);
        s.caged.type = c.animal;
        s.caged.familyId = 77;
        ByteWriter w;
        writeItemStack(w, s);
        ASSERT_EQ(w.data.size(), c.bytes) << c.id;
        ByteReader r(w.data);
        ItemStack back;
        ASSERT_TRUE(readItemStack(r, back));
        EXPECT_EQ(back.count, c.wireCount);
        EXPECT_EQ(back.caged.occupied(), c.bytes == 37);
        if (c.bytes == 37) {
            EXPECT_EQ(back.caged.familyId, 77u);
        }
    }
    // Unknown item ids and animal flags are refused.
    for (std::vector<uint8_t> bad : {std::vector<uint8_t>{0xD3, 0x03, 1, 0, 0}, std::vector<uint8_t>{5, 0, 1, 0, 2},
                                     std::vector<uint8_t>{5, 0, 1, 0}}) {
        // Read low byte first, 0xD3 0x03 is id 979. The second input carries the flag value 2, and
        // the third ends before its flag byte.
        ByteReader r(bad);
        ItemStack out;
        EXPECT_FALSE(readItemStack(r, out));
    }
}

TEST(WireCodecs, PortalOpeningsRoundTripAtTheirWireSize)
{
    PortalOpening closed;
    ByteWriter w;
    writePortalOpening(w, closed);
    EXPECT_EQ(w.data, std::vector<uint8_t>{0});
    PortalOpening o;
    o.open = 1;
    o.dim = 3;
    o.address = 9;
    o.center = {1.5f, 70.0f, -2.5f};
    o.supportCount = 3;
    o.supports[0] = {1, 69, -3};
    o.supports[1] = {1, 70, -3};
    o.supports[2] = {1, 69, -4};
    o.anchorEntity = 44;
    o.anchorOffset = {0.0f, 1.0f, 0.0f};
    o.anchorPending = 1; // not on the wire
    ByteWriter open;
    writePortalOpening(open, o);
    EXPECT_EQ(open.data.size(), 134u);
    ByteReader r(open.data);
    PortalOpening back;
    ASSERT_TRUE(readPortalOpening(r, back));
    EXPECT_EQ(r.remaining(), 0u);
    // The expected value is brought to what a reader can rebuild: the pending mark was 1 when the
    // record was written and must come back as 0.
    o.anchorPending = 0;
    o.openT = 1.0f; // a read opening stands fully open
    EXPECT_EQ(back, o);
    // A closed opening is its one byte, the last of a message as well; no byte at all is no opening.
    ByteReader lastByte(w.data);
    // Set beforehand, so that the check below shows the reader clearing the flag and not a field
    // that was 0 already.
    back.open = 1;
    EXPECT_TRUE(readPortalOpening(lastByte, back));
    EXPECT_FALSE(back.open);
    ByteReader nothing(w.data.data(), 0);
    EXPECT_FALSE(readPortalOpening(nothing, back));
    std::vector<uint8_t> notAFlag = open.data;
    notAFlag[0] = 2;
    ByteReader two(notAFlag);
    EXPECT_FALSE(readPortalOpening(two, back)) << "the open byte is 0 or 1";
    // Cut short, or more support cells than an opening has: refused.
    ByteReader cut(open.data.data(), 60);
    EXPECT_FALSE(readPortalOpening(cut, back));
    // Byte 81 is the support count, 3 until now. The edit is made in place, so it has to come
    // after the reads that need the intact record.
    open.data[81] = 13;
    ByteReader many(open.data);
    EXPECT_FALSE(readPortalOpening(many, back));
}

TEST(WireCodecs, PortalGunVisualBounds)
{
    EXPECT_TRUE(JorvPortalVisual{}.valid());
    // Applies one change to a fresh default, which the check above found valid, so a refusal can
    // only come from the changed field.
    auto with = [](auto change) {
        JorvPortalVisual v;
        change(v);
        return v.valid();
    };
    EXPECT_FALSE(with([](JorvPortalVisual& v) { v.state = 3; }));
    EXPECT_FALSE(with([](JorvPortalVisual& v) { v.state = 7; }));
    EXPECT_TRUE(with([](JorvPortalVisual& v) { v.state = 6; }));
    // A normal of length 0.98 is already refused, so the unit-length tolerance is tighter than
    // 0.02.
    EXPECT_FALSE(with([](JorvPortalVisual& v) { v.normal = {0.0f, 0.0f, 0.98f}; }));
    EXPECT_FALSE(with([](JorvPortalVisual& v) { v.progress = 1.5f; }));
    EXPECT_FALSE(with([](JorvPortalVisual& v) { v.position = {20000000.0f, 0.0f, 0.0f}; }));
    EXPECT_FALSE(with([](JorvPortalVisual& v) { v.up = v.normal; }));
    // A record cut after 5 bytes keeps what arrived and reads zeros after it.
    JorvPortalVisual v;
    v.state = 2;
    v.position = {3.0f, 4.0f, 5.0f};
    ByteWriter w;
    writeJorvPortalVisual(w, v);
    ASSERT_EQ(w.data.size(), 41u);
    // Five bytes are the state and the four bytes of x, so x keeps its 3 while y and z fall to 0.
    // The reader returns a record and no success flag; valid() is what refuses the result, whose
    // normal is all zeros.
    ByteReader cut(w.data.data(), 5);
    const JorvPortalVisual back = readJorvPortalVisual(cut);
    EXPECT_EQ(back.state, 2);
    EXPECT_EQ(back.position, glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_FALSE(back.valid());
}

TEST(WireCodecs, HostDimensionStateBounds)
{
    // One snapshot is changed step by step, so a check rests on the fields set before it. A
    // refused value has to be put right before the next step, or a later refusal would prove
    // nothing.
    CataclysmSnapshot s;
    EXPECT_TRUE(cataclysmSnapshotValid(s));
    s.tornadoCount = 1;
    EXPECT_FALSE(cataclysmSnapshotValid(s));
    s.tornadoCount = 0;
    s.hurricane.radius = 0.5f;
    EXPECT_TRUE(cataclysmSnapshotValid(s)); // an inactive state checks no event
    s.valid = true;
    EXPECT_TRUE(cataclysmSnapshotValid(s));
    s.hurricane.active = 1;
    EXPECT_FALSE(cataclysmSnapshotValid(s));
    s.hurricane.radius = 2.0f;
    EXPECT_TRUE(cataclysmSnapshotValid(s));
    s.tsunami.direction = {1.0f, 0.02f, 0.0f};
    EXPECT_FALSE(cataclysmSnapshotValid(s));
    s.tsunami.direction = {1.0f, 0.0f, 0.0f};
    // Negative zero compares equal to zero, so it passes as a magnitude; -0.5 is truly below the
    // range.
    s.earthquake.magnitude = -0.0f;
    EXPECT_TRUE(cataclysmSnapshotValid(s));
    s.earthquake.magnitude = -0.5f;
    EXPECT_FALSE(cataclysmSnapshotValid(s));
    EXPECT_FALSE(cataclysmPositionValid({0.0f, 4097.0f, 0.0f}));
    EXPECT_FALSE(cataclysmPositionValid({std::numeric_limits<float>::infinity(), 0.0f, 0.0f}));
    // The bounds include their ends: -4096 is an accepted height, while 4097 above is refused.
    EXPECT_TRUE(cataclysmPositionValid({-30000000.0f, -4096.0f, 30000000.0f}));
}

TEST(WireCodecs, RecordsKeepTheirWireSizes)
{
    ByteWriter t, m, p, v;
    writeTornado(t, TornadoState{});
    writeMobState(m, MobState{});
    writePlayerState(p, PlayerState{});
    writeVehicleState(v, VehicleState{});
    EXPECT_EQ(t.data.size(), kTornadoBytes);
    EXPECT_EQ(m.data.size(), kMobStateBytes);
    EXPECT_EQ(p.data.size(), kPlayerStateBytes);
    EXPECT_EQ(v.data.size(), kVehicleStateBytes);
    // A default player stands in the standing box, and comes back the same.
    EXPECT_EQ(PlayerState{}.bodySize(), glm::vec3(0.6f, 1.8f, 0.6f));
    // The body reader starts behind the first two bytes of the full record, so they are stepped
    // over here.
    ByteReader pr(p.data.data() + 2, p.data.size() - 2);
    PlayerState read;
    // Starts away from the default, so a match below shows that the shape came from the bytes.
    read.bodyShape = glm::vec3(2.0f);
    ASSERT_TRUE(readPlayerStateBody(pr, read));
    EXPECT_EQ(read.bodyShape, PlayerState{}.bodyShape);
    // The vehicle's flag bits survive the trip though the record has one flag byte.
    VehicleState car;
    car.id = 4;
    car.flags = 7;
    car.mode = 2;
    ByteWriter cw;
    writeVehicleState(cw, car);
    // Of the three bits in 7, this byte may hold bit 0 alone. The other two must travel elsewhere
    // in the record, and the mode is checked beside them to show that it is not disturbed.
    EXPECT_LE(cw.data[5], 1);
    ByteReader r(cw.data);
    const VehicleState back = readVehicleState(r);
    EXPECT_EQ(back.flags, 7);
    EXPECT_EQ(back.mode, 2);
}

TEST(WireCodecs, TextCleaners)
{
    // Runs of whitespace become one space and the ends are trimmed, but the cut to max can leave a
    // space at the end: "ab  cd" becomes "ab cd", and its first 3 characters are "ab ".
    const struct {
        const char* in;
        size_t max;
        const char* out;
    } chat[] = {
        {"  hello  ", 256, "hello"}, {"a\t   b", 256, "a b"}, {" \t\r\n", 256, ""}, {"ab  cd", 3, "ab "},
        {"abcdef", 4, "abcd"},
    };
    for (const auto& c : chat)
        EXPECT_EQ(sanitizeChatText(c.in, c.max), c.out) << c.in;
    EXPECT_EQ(sanitizeChatText(std::string(300, 'x'), 256).size(), 256u);
    // A profile text loses the tab entirely, where chat text would keep a space in its place.
    EXPECT_EQ(sanitizeProfileText("a\tb", 16), "ab");
    EXPECT_EQ(sanitizeProfileText(std::string(100, 'p'), 16).size(), 16u);
}

TEST(WireCodecs, PortalOpeningChecks)
{
    PortalOpening o;
    EXPECT_TRUE(validPortalOpening(o));
    o.open = 1;
    o.center = {0.5f, 64.0f, 0.5f};
    EXPECT_TRUE(validPortalOpening(o));
    PortalOpening sky = o;
    sky.dim = 6;
    EXPECT_FALSE(validPortalOpening(sky));
    PortalOpening skew = o;
    // The length is still about 1.00005, yet a tilt of 0.01 is enough for a refusal.
    skew.up = {0.0f, 1.0f, 0.01f};
    EXPECT_FALSE(validPortalOpening(skew));
    PortalOpening far = o;
    far.supportCount = 1;
    // The cell starts at x 10 and the centre is at 0.5, so the support lies 9.5 blocks off and is
    // refused.
    far.supports[0] = {10, 64, 0};
    EXPECT_FALSE(validPortalOpening(far));
}

} // namespace tevak2::net
