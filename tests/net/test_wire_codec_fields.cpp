// Each shared record written with a distinct value in every field: its bytes
// held against the kept layout and read back whole; and each bound the host and
// clients apply, tried on both sides of its edge.

#include "net/WireCodecs.h"

#include "support/RecordedText.h"

#include "block/CagedAnimalData.h"
#include "block/ItemRegistry.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tevak2::net {

namespace {

// NaN fails every ordered comparison, so a bound written as "below the minimum or above the
// maximum" would let it through; the cases using it check that it is caught.
constexpr float kFieldNaN = std::numeric_limits<float>::quiet_NaN();

// One line of the layout record: the bytes 0A FF under the name x give "x 2: 0a ff". The length
// comes first so that a grown or shrunk record shows at once.
std::string hexRow(const char* name, const std::vector<uint8_t>& bytes)
{
    std::string row = std::string(name) + " " + std::to_string(bytes.size()) + ":";
    char cell[4];
    for (uint8_t b : bytes) {
        std::snprintf(cell, sizeof cell, " %02x", b);
        row += cell;
    }
    return row + "\n";
}

// Neighbouring fields hold different values so that two swapped in the codec would show, and the
// seed's four bytes differ so their order does too. The floats are exact in binary, which lets the
// copy be compared with ==. The values also lie inside the limits of cataclysmTornadoValid,
// because the bounds tests start from this tornado and change one field.
TornadoState fieldTornado()
{
    TornadoState t;
    t.phase = 2;
    t.category = 4;
    t.kind = 3;
    t.stage = 1;
    t.visualSeed = 0x01020304;
    t.rotation = -1.25f;
    t.pos = {10.5f, 70.25f, -30.75f};
    t.velocity = {3.0f, -0.5f, 7.0f};
    t.radius = 12.0f;
    t.targetRadius = 18.0f;
    t.height = 90.0f;
    t.intensity = 0.75f;
    t.secondsRemaining = 40.0f;
    t.ageSeconds = 5.5f;
    return t;
}

// The wide numbers are built of unequal bytes, such as 0x11223344, so a wrong byte order or a
// cut-off width does not pass for the right value.
MobState fieldMob()
{
    MobState m;
    m.id = 0x11223344;
    m.groupId = 0x55667788;
    m.dimension = 3;
    m.type = 41;
    m.flags = 0xA5;
    m.pos = {1.5f, 65.0f, -2.5f};
    m.yaw = 2.0f;
    m.pose = {0.25f, 0.5f, 0.75f};
    m.displayId = 0x0203;
    m.aux8 = 9;
    m.aux32 = 0xCAFE0001;
    m.effectColor = 0x00FF8040;
    m.ownerPlayer = 6;
    m.companionFlags = 5;
    return m;
}

VehicleState fieldVehicle()
{
    VehicleState v;
    v.id = 77;
    v.dimension = 2;
    v.kind = 1;
    v.mode = 2;
    v.model = 4;
    v.flags = 5;
    v.pos = {-8.0f, 66.5f, 12.0f};
    v.yaw = 0.5f;
    v.motion = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    v.gauge = 62.5f;
    return v;
}

// Starts out as a record the reader accepts: the portal's up and normal are unit vectors at right
// angles and its state is 6, which PortalGunVisualOnBothSidesOfEachEdge shows as valid. The range
// test changes one thing at a time from here.
PlayerState fieldPlayer()
{
    PlayerState s;
    s.id = 3;
    s.dimension = 5;
    s.pos = {100.5f, 72.0f, -50.25f};
    s.yaw = 1.5f;
    s.speed = 4.25f;
    s.flags = 0x0B;
    s.held = 321;
    s.health = 13.5f;
    s.maxHealth = 24.0f;
    for (size_t i = 0; i < s.skinHash.size(); ++i)
        s.skinHash[i] = static_cast<uint8_t>(0xF0 + i);
    s.skinModel = 1;
    s.gameMode = 2;
    s.level = 0x0304;
    s.solAction = 7;
    s.solActionTime = 0.125f;
    s.solPoseA = 0.25f;
    s.solPoseB = 0.375f;
    s.solSpinDeg = 45.0f;
    s.ridingMob = 0x0A0B0C0D;
    s.rideMove = {0.5f, -1.0f};
    s.rideJump = 1;
    s.jorvPortal.state = 6;
    s.jorvPortal.position = {2.0f, 3.0f, 4.0f};
    s.jorvPortal.normal = {1.0f, 0.0f, 0.0f};
    s.jorvPortal.up = {0.0f, 1.0f, 0.0f};
    s.jorvPortal.open = 0.5f;
    s.bodyShape = {1.0f, 2.0f, 0.5f};
    return s;
}

// Compares field by field, with exact equality for the floats as well. A field added to the record
// must be added here too, or its loss on the wire goes unnoticed by the round trip.
bool sameTornado(const TornadoState& a, const TornadoState& b)
{
    return a.phase == b.phase && a.category == b.category && a.kind == b.kind && a.stage == b.stage &&
           a.visualSeed == b.visualSeed && a.rotation == b.rotation && a.pos == b.pos && a.velocity == b.velocity &&
           a.radius == b.radius && a.targetRadius == b.targetRadius && a.height == b.height &&
           a.intensity == b.intensity && a.secondsRemaining == b.secondsRemaining && a.ageSeconds == b.ageSeconds;
}

bool sameMob(const MobState& a, const MobState& b)
{
    return a.id == b.id && a.groupId == b.groupId && a.dimension == b.dimension && a.type == b.type &&
           a.flags == b.flags && a.pos == b.pos && a.yaw == b.yaw && a.pose == b.pose && a.displayId == b.displayId &&
           a.aux8 == b.aux8 && a.aux32 == b.aux32 && a.effectColor == b.effectColor &&
           a.ownerPlayer == b.ownerPlayer && a.companionFlags == b.companionFlags;
}

bool sameVehicle(const VehicleState& a, const VehicleState& b)
{
    return a.id == b.id && a.dimension == b.dimension && a.kind == b.kind && a.mode == b.mode && a.model == b.model &&
           a.flags == b.flags && a.pos == b.pos && a.yaw == b.yaw && a.motion == b.motion && a.gauge == b.gauge;
}

} // namespace

// Writes each record, adds its bytes to one text, and reads records back. The round trip alone
// would miss a writer and reader that changed together; the recorded text catches that, so a
// deliberate change of layout needs the record changed too.
TEST(WireCodecFields, EveryRecordKeepsItsLayoutAndReadsBackWhole)
{
    std::string text;
    ByteWriter t;
    writeTornado(t, fieldTornado());
    text += hexRow("tornado", t.data);
    ByteReader tr(t.data);
    EXPECT_TRUE(sameTornado(readTornado(tr), fieldTornado()));

    ByteWriter m;
    writeMobState(m, fieldMob());
    text += hexRow("mob", m.data);
    ByteReader mr(m.data);
    EXPECT_TRUE(sameMob(readMobState(mr), fieldMob()));

    ByteWriter v;
    writeVehicleState(v, fieldVehicle());
    text += hexRow("vehicle", v.data);
    ByteReader vr(v.data);
    EXPECT_TRUE(sameVehicle(readVehicleState(vr), fieldVehicle()));

    const PlayerState player = fieldPlayer();
    ByteWriter p;
    writePlayerState(p, player);
    text += hexRow("player", p.data);
    // Without two bytes the subtraction below would wrap round to a huge length.
    ASSERT_GE(p.data.size(), 2u);
    EXPECT_EQ(p.data[0], player.id);
    EXPECT_EQ(p.data[1], player.dimension);
    // writePlayerState puts id and dimension ahead of the body, and readPlayerStateBody starts
    // after them; that is why the two are checked by position and are not compared on back.
    ByteReader pr(p.data.data() + 2, p.data.size() - 2);
    PlayerState back;
    ASSERT_TRUE(readPlayerStateBody(pr, back));
    EXPECT_EQ(pr.remaining(), 0u);
    // Comparing two converted states checks the fields that RemotePlayer carries; health, level,
    // riding and the portal's opening are compared on the states themselves further down.
    const RemotePlayer a = remoteFrom(player), b = remoteFrom(back);
    EXPECT_EQ(b.pos, a.pos);
    EXPECT_EQ(b.yaw, a.yaw);
    EXPECT_EQ(b.speed, a.speed);
    EXPECT_EQ(b.flags, a.flags);
    EXPECT_EQ(b.heldItem, a.heldItem);
    EXPECT_EQ(b.skin, a.skin);
    EXPECT_EQ(b.model, a.model);
    EXPECT_EQ(b.gameMode, a.gameMode);
    EXPECT_EQ(b.solAction, a.solAction);
    EXPECT_EQ(b.solParams, a.solParams);
    EXPECT_EQ(b.bodySize, a.bodySize);
    EXPECT_EQ(b.jorvPortal, a.jorvPortal);
    EXPECT_EQ(b.jorvPortalCenter, a.jorvPortalCenter);
    EXPECT_EQ(b.jorvPortalUp, a.jorvPortalUp);
    EXPECT_EQ(b.jorvPortalNormal, a.jorvPortalNormal);
    EXPECT_EQ(back.health, player.health);
    EXPECT_EQ(back.maxHealth, player.maxHealth);
    EXPECT_EQ(back.level, player.level);
    EXPECT_EQ(back.ridingMob, player.ridingMob);
    EXPECT_EQ(back.rideMove, player.rideMove);
    EXPECT_EQ(back.rideJump, player.rideJump);
    EXPECT_EQ(back.jorvPortal.open, player.jorvPortal.open);

    // One stack with an animal and one without, so the record holds both forms of an item. The
    // plain count of 300 would not fit in one byte.
    ItemStack cage(744, 2);
    cage.caged.type = 4;
    cage.caged.familyId = 0x0102;
    ByteWriter c;
    writeItemStack(c, cage);
    text += hexRow("caged item", c.data);
    ItemStack plain(321, 300);
    ByteWriter i;
    writeItemStack(i, plain);
    text += hexRow("item", i.data);
    ByteWriter g;
    writeJorvPortalVisual(g, jorvPortalVisual(player.jorvPortal));
    text += hexRow("portal gun", g.data);
    testsupport::expectMatchesRecord("wire_record_layouts", text);
}

TEST(WireCodecFields, PlayerStateReadsHoldTheirFieldsToTheirRange)
{
    // Each case alters a good state, writes and reads it, and looks at what came back. Some values
    // are pulled into range, as game mode 10 becomes 9 and a body component of 0.001 becomes 1/64;
    // a component that is NaN becomes 1 while its finite neighbour stays 2. Portal state 3 is not
    // mended but makes the read fail.
    const struct {
        const char* name;
        std::function<void(PlayerState&)> change;
        bool read;
        // Empty where the read must fail; it is called under c.read, since calling an empty
        // std::function throws.
        std::function<bool(const PlayerState&)> holds;
    } cases[] = {
        {"any slim byte reads as slim", [](PlayerState& s) { s.skinModel = 7; }, true,
         [](const PlayerState& s) { return s.skinModel == 1; }},
        {"game mode 9 kept", [](PlayerState& s) { s.gameMode = 9; }, true,
         [](const PlayerState& s) { return s.gameMode == 9; }},
        {"game mode past 9 held at 9", [](PlayerState& s) { s.gameMode = 10; }, true,
         [](const PlayerState& s) { return s.gameMode == 9; }},
        {"body at its bounds kept", [](PlayerState& s) { s.bodyShape = {1.0f / 64.0f, 64.0f, 1.0f}; }, true,
         [](const PlayerState& s) { return s.bodyShape == glm::vec3(1.0f / 64.0f, 64.0f, 1.0f); }},
        {"body past its bounds held", [](PlayerState& s) { s.bodyShape = {0.001f, 65.0f, 1.0f}; }, true,
         [](const PlayerState& s) { return s.bodyShape == glm::vec3(1.0f / 64.0f, 64.0f, 1.0f); }},
        {"a body that is not finite reads as 1", [](PlayerState& s) { s.bodyShape = {kFieldNaN, 2.0f, kFieldNaN}; },
         true, [](const PlayerState& s) { return s.bodyShape == glm::vec3(1.0f, 2.0f, 1.0f); }},
        {"an invalid gun state refuses the record", [](PlayerState& s) { s.jorvPortal.state = 3; }, false, nullptr},
    };
    for (const auto& c : cases) {
        PlayerState s = fieldPlayer();
        c.change(s);
        ByteWriter w;
        // The body alone is written, without id and dimension, so the reader can start at the
        // first byte.
        writePlayerStateBody(w, s);
        ByteReader r(w.data);
        PlayerState back;
        ASSERT_EQ(readPlayerStateBody(r, back), c.read) << c.name;
        if (c.read) {
            EXPECT_TRUE(c.holds(back)) << c.name;
        }
        // One byte short is always refused.
        ByteReader cut(w.data.data(), w.data.size() - 1);
        EXPECT_FALSE(readPlayerStateBody(cut, back)) << c.name;
    }
}

TEST(WireCodecFields, ItemStackIdsAndAnimalFlagsAtTheirEdges)
{
    // Id 978 is read and 979 is refused, yet 0xFFFF is let through while 0xFFFE is not. An animal
    // byte of 2 is refused. With 744, animal type 2 is read and 255 refused, so a bad type spoils
    // the whole stack.
    const struct {
        uint16_t id;
        uint8_t animal;
        uint8_t cagedType;
        bool read;
    } cases[] = {
        {0, 0, 0, true},      {978, 0, 0, true},  {979, 0, 0, false},  {0xFFFE, 0, 0, false},
        {0xFFFF, 0, 0, true}, {5, 2, 0, false},   {744, 1, 2, true},   {744, 1, 255, false},
    };
    for (const auto& c : cases) {
        // Built by hand in wire order, id, count, animal flag, because the table holds values that
        // are meant to be refused.
        ByteWriter w;
        w.u16(c.id);
        w.u16(3);
        w.u8(c.animal);
        // The animal's data follows a flag of 1 alone; with 0 or 2 the record ends at the flag
        // byte.
        if (c.animal == 1) {
            CagedAnimalData a;
            a.type = c.cagedType;
            writeCagedAnimal(w, a);
        }
        ByteReader r(w.data);
        ItemStack s;
        EXPECT_EQ(readItemStack(r, s), c.read) << c.id << " " << int(c.animal);
        if (c.read) {
            EXPECT_EQ(s.id, c.id);
            EXPECT_EQ(s.count, 3);
            EXPECT_EQ(s.caged.occupied(), c.animal == 1);
        }
    }
}

TEST(WireCodecFields, TornadoBoundsOnBothSidesOfEachEdge)
{
    using Change = std::function<void(TornadoState&)>;
    // inside is at or near the last value allowed, and outside lies beyond it. Spin is bounded by
    // size, 0.5 to 1.5 in either direction, so -0.5 passes and 0.49 does not. "speed overall" has
    // every component under 512: three times 256 is about 443 long and passes, three times 300 is
    // about 520 and fails. A radius of -0.0 passes because it is not below zero.
    const struct {
        const char* name;
        // The largest age tried inside is 31,536,000 seconds, or 365 days. Floats of that size lie
        // 2 apart, so the outside value is set well beyond it instead of a fraction above.
        Change inside, outside;
    } cases[] = {
        {"phase", [](TornadoState& t) { t.phase = 2; }, [](TornadoState& t) { t.phase = 3; }},
        {"category", [](TornadoState& t) { t.category = 5; }, [](TornadoState& t) { t.category = 6; }},
        {"kind", [](TornadoState& t) { t.kind = 5; }, [](TornadoState& t) { t.kind = 6; }},
        {"stage", [](TornadoState& t) { t.stage = 2; }, [](TornadoState& t) { t.stage = 3; }},
        {"slow spin", [](TornadoState& t) { t.rotation = -0.5f; }, [](TornadoState& t) { t.rotation = 0.49f; }},
        {"fast spin", [](TornadoState& t) { t.rotation = 1.5f; }, [](TornadoState& t) { t.rotation = -1.51f; }},
        {"speed x", [](TornadoState& t) { t.velocity = {-512.0f, 0, 0}; },
         [](TornadoState& t) { t.velocity = {512.5f, 0, 0}; }},
        {"speed y", [](TornadoState& t) { t.velocity = {0, 512.0f, 0}; },
         [](TornadoState& t) { t.velocity = {0, -512.5f, 0}; }},
        {"speed z", [](TornadoState& t) { t.velocity = {0, 0, -512.0f}; },
         [](TornadoState& t) { t.velocity = {0, 0, 512.5f}; }},
        {"speed overall", [](TornadoState& t) { t.velocity = {256.0f, 256.0f, 256.0f}; },
         [](TornadoState& t) { t.velocity = {300.0f, 300.0f, 300.0f}; }},
        {"position", [](TornadoState& t) { t.pos = {0, 4096.0f, 0}; }, [](TornadoState& t) { t.pos = {0, 4097.0f, 0}; }},
        {"radius", [](TornadoState& t) { t.radius = 2048.0f; }, [](TornadoState& t) { t.radius = 2049.0f; }},
        {"negative radius", [](TornadoState& t) { t.radius = -0.0f; }, [](TornadoState& t) { t.radius = -0.5f; }},
        {"target radius", [](TornadoState& t) { t.targetRadius = 2048.0f; },
         [](TornadoState& t) { t.targetRadius = 2049.0f; }},
        {"height", [](TornadoState& t) { t.height = 4096.0f; }, [](TornadoState& t) { t.height = 4097.0f; }},
        {"intensity", [](TornadoState& t) { t.intensity = 1.5f; }, [](TornadoState& t) { t.intensity = 1.51f; }},
        {"time left", [](TornadoState& t) { t.secondsRemaining = 86400.0f; },
         [](TornadoState& t) { t.secondsRemaining = 86401.0f; }},
        {"age", [](TornadoState& t) { t.ageSeconds = 31536000.0f; },
         [](TornadoState& t) { t.ageSeconds = 31540000.0f; }},
        {"age not finite", [](TornadoState& t) { t.ageSeconds = 0.0f; },
         [](TornadoState& t) { t.ageSeconds = kFieldNaN; }},
    };
    for (const auto& c : cases) {
        // Fresh copies of an otherwise valid tornado, so a refusal can be put down to the one
        // field changed.
        TornadoState in = fieldTornado(), out = fieldTornado();
        c.inside(in);
        c.outside(out);
        EXPECT_TRUE(cataclysmTornadoValid(in)) << c.name;
        EXPECT_FALSE(cataclysmTornadoValid(out)) << c.name;
    }
}

TEST(WireCodecFields, HostDimensionStateBoundsOnBothSidesOfEachEdge)
{
    using Change = std::function<void(CataclysmSnapshot&)>;
    // Positions reach 30,000,000 across and 4096 up or down. The tornado rows depend on the base
    // counting three: a bad one in slot 3 is not counted and passes, in slot 2 it is and fails. A
    // tsunami heading needs a length between 0.5 and 1.5 and almost no rise or fall, 0.01 passing
    // and 0.011 not.
    const struct {
        const char* name;
        Change inside, outside;
    } cases[] = {
        {"source dimension", [](CataclysmSnapshot& s) { s.sourceDimension = 14; },
         [](CataclysmSnapshot& s) { s.sourceDimension = 15; }},
        {"tornado count", [](CataclysmSnapshot& s) { s.tornadoCount = 4; },
         [](CataclysmSnapshot& s) { s.tornadoCount = 5; }},
        {"a bad tornado counted", [](CataclysmSnapshot& s) { s.tornadoes[3].phase = 3; },
         [](CataclysmSnapshot& s) { s.tornadoes[2].phase = 3; }},
        {"host x", [](CataclysmSnapshot& s) { s.hostPosition.x = -30000000.0f; },
         [](CataclysmSnapshot& s) { s.hostPosition.x = -30000100.0f; }},
        {"host z", [](CataclysmSnapshot& s) { s.hostPosition.z = 30000000.0f; },
         [](CataclysmSnapshot& s) { s.hostPosition.z = 30000100.0f; }},
        {"host y", [](CataclysmSnapshot& s) { s.hostPosition.y = -4096.0f; },
         [](CataclysmSnapshot& s) { s.hostPosition.y = -4097.0f; }},
        {"hurricane centre", [](CataclysmSnapshot& s) { s.hurricane.center.y = 4096.0f; },
         [](CataclysmSnapshot& s) { s.hurricane.center.y = 4097.0f; }},
        {"hurricane radius", [](CataclysmSnapshot& s) { s.hurricane.radius = 4096.0f; },
         [](CataclysmSnapshot& s) { s.hurricane.radius = 4097.0f; }},
        {"active hurricane radius",
         [](CataclysmSnapshot& s) {
             // The minimum radius of 1 is tried on an active hurricane, so both sides of this case
             // switch it on first.
             s.hurricane.active = 1;
             s.hurricane.radius = 1.0f;
         },
         [](CataclysmSnapshot& s) {
             s.hurricane.active = 1;
             s.hurricane.radius = 0.99f;
         }},
        {"hurricane intensity", [](CataclysmSnapshot& s) { s.hurricane.intensity = 1.5f; },
         [](CataclysmSnapshot& s) { s.hurricane.intensity = 1.51f; }},
        {"hurricane slow spin", [](CataclysmSnapshot& s) { s.hurricane.rotation = -0.5f; },
         [](CataclysmSnapshot& s) { s.hurricane.rotation = 0.49f; }},
        {"hurricane fast spin", [](CataclysmSnapshot& s) { s.hurricane.rotation = 1.5f; },
         [](CataclysmSnapshot& s) { s.hurricane.rotation = -1.51f; }},
        {"hurricane age", [](CataclysmSnapshot& s) { s.hurricane.ageSeconds = 31536000.0f; },
         [](CataclysmSnapshot& s) { s.hurricane.ageSeconds = 31540000.0f; }},
        {"tsunami origin", [](CataclysmSnapshot& s) { s.tsunami.origin.y = 4096.0f; },
         [](CataclysmSnapshot& s) { s.tsunami.origin.y = 4097.0f; }},
        {"tsunami front", [](CataclysmSnapshot& s) { s.tsunami.front.x = 30000000.0f; },
         [](CataclysmSnapshot& s) { s.tsunami.front.x = 30000100.0f; }},
        {"short tsunami heading", [](CataclysmSnapshot& s) { s.tsunami.direction = {0.0f, 0.0f, -0.5f}; },
         [](CataclysmSnapshot& s) { s.tsunami.direction = {0.0f, 0.0f, -0.49f}; }},
        {"long tsunami heading", [](CataclysmSnapshot& s) { s.tsunami.direction = {-1.5f, 0.0f, 0.0f}; },
         [](CataclysmSnapshot& s) { s.tsunami.direction = {-1.51f, 0.0f, 0.0f}; }},
        {"tsunami heading rising", [](CataclysmSnapshot& s) { s.tsunami.direction = {1.0f, -0.01f, 0.0f}; },
         [](CataclysmSnapshot& s) { s.tsunami.direction = {1.0f, -0.011f, 0.0f}; }},
        {"tsunami intensity", [](CataclysmSnapshot& s) { s.tsunami.intensity = 1.5f; },
         [](CataclysmSnapshot& s) { s.tsunami.intensity = 1.51f; }},
        {"tsunami age", [](CataclysmSnapshot& s) { s.tsunami.ageSeconds = 31536000.0f; },
         [](CataclysmSnapshot& s) { s.tsunami.ageSeconds = 31540000.0f; }},
        {"tsunami time left", [](CataclysmSnapshot& s) { s.tsunami.secondsRemaining = 86400.0f; },
         [](CataclysmSnapshot& s) { s.tsunami.secondsRemaining = 86401.0f; }},
        {"epicentre", [](CataclysmSnapshot& s) { s.earthquake.epicenter.y = 4096.0f; },
         [](CataclysmSnapshot& s) { s.earthquake.epicenter.y = 4097.0f; }},
        {"magnitude", [](CataclysmSnapshot& s) { s.earthquake.magnitude = 12.0f; },
         [](CataclysmSnapshot& s) { s.earthquake.magnitude = 12.01f; }},
        {"quake intensity", [](CataclysmSnapshot& s) { s.earthquake.intensity = 1.5f; },
         [](CataclysmSnapshot& s) { s.earthquake.intensity = 1.51f; }},
        {"quake age", [](CataclysmSnapshot& s) { s.earthquake.ageSeconds = 31536000.0f; },
         [](CataclysmSnapshot& s) { s.earthquake.ageSeconds = 31540000.0f; }},
        {"quake time left", [](CataclysmSnapshot& s) { s.earthquake.secondsRemaining = 86400.0f; },
         [](CataclysmSnapshot& s) { s.earthquake.secondsRemaining = 86401.0f; }},
    };
    CataclysmSnapshot base;
    base.valid = true;
    base.tornadoCount = 3;
    // All four slots are filled although three are counted, so raising the count to 4 brings in a
    // valid tornado and not an empty one.
    for (int i = 0; i < 4; ++i)
        base.tornadoes[i] = fieldTornado();
    // If the base were refused, the outside cases would pass without showing anything.
    ASSERT_TRUE(cataclysmSnapshotValid(base));
    for (const auto& c : cases) {
        CataclysmSnapshot in = base, out = base;
        c.inside(in);
        c.outside(out);
        EXPECT_TRUE(cataclysmSnapshotValid(in)) << c.name;
        EXPECT_FALSE(cataclysmSnapshotValid(out)) << c.name;
    }
    // A state without events checks only where it comes from, and counts no tornado.
    CataclysmSnapshot quiet;
    // Far above the 1.5 allowed in the cases above, yet accepted, because valid is left unset here
    // and the hurricane goes unchecked.
    quiet.hurricane.intensity = 5.0f;
    quiet.sourceDimension = 14;
    EXPECT_TRUE(cataclysmSnapshotValid(quiet));
    quiet.tornadoCount = 1;
    EXPECT_FALSE(cataclysmSnapshotValid(quiet));
}

TEST(WireCodecFields, PortalGunVisualOnBothSidesOfEachEdge)
{
    using Change = std::function<void(JorvPortalVisual&)>;
    // Facing and up must have a length close to 1: 0.992 and 1.008 pass, 0.99 and 1.01 do not. The
    // skew rows tilt up slightly along z, where 0.009 passes and 0.011 does not. States 2 and 6
    // pass, 3 and 7 fail.
    const struct {
        const char* name;
        Change inside, outside;
    } cases[] = {
        {"state", [](JorvPortalVisual& v) { v.state = 6; }, [](JorvPortalVisual& v) { v.state = 7; }},
        {"mode", [](JorvPortalVisual& v) { v.state = 2; }, [](JorvPortalVisual& v) { v.state = 3; }},
        {"far", [](JorvPortalVisual& v) { v.position = {0, 0, -9999000.0f}; },
         [](JorvPortalVisual& v) { v.position = {0, 0, -10000000.0f}; }},
        {"short facing", [](JorvPortalVisual& v) { v.normal = {0, 0, 0.992f}; },
         [](JorvPortalVisual& v) { v.normal = {0, 0, 0.99f}; }},
        {"long facing", [](JorvPortalVisual& v) { v.normal = {0, 0, -1.008f}; },
         [](JorvPortalVisual& v) { v.normal = {0, 0, -1.01f}; }},
        {"short up", [](JorvPortalVisual& v) { v.up = {0, -0.992f, 0}; },
         [](JorvPortalVisual& v) { v.up = {0, -0.99f, 0}; }},
        {"long up", [](JorvPortalVisual& v) { v.up = {0, 1.008f, 0}; }, [](JorvPortalVisual& v) { v.up = {0, 1.01f, 0}; }},
        {"skew", [](JorvPortalVisual& v) { v.up = {0, 1.0f, -0.009f}; },
         [](JorvPortalVisual& v) { v.up = {0, 1.0f, 0.011f}; }},
        {"progress low", [](JorvPortalVisual& v) { v.progress = 0.0f; },
         [](JorvPortalVisual& v) { v.progress = -0.01f; }},
        {"progress high", [](JorvPortalVisual& v) { v.progress = 1.0f; },
         [](JorvPortalVisual& v) { v.progress = 1.01f; }},
        {"progress not finite", [](JorvPortalVisual& v) { v.progress = 0.5f; },
         [](JorvPortalVisual& v) { v.progress = kFieldNaN; }},
        {"position not finite", [](JorvPortalVisual& v) { v.position = {1, 2, 3}; },
         [](JorvPortalVisual& v) { v.position = {1, kFieldNaN, 3}; }},
    };
    for (const auto& c : cases) {
        // Both start from the default visual, so its untouched fields have to be valid by
        // themselves.
        JorvPortalVisual in, out;
        c.inside(in);
        c.outside(out);
        EXPECT_TRUE(in.valid()) << c.name;
        EXPECT_FALSE(out.valid()) << c.name;
    }
    // The local gun's state reaches the wire with a unit up and a facing across it.
    const struct {
        // up is brought to length 1 and the normal is made square to it. With up along x, a normal
        // of {1, 0, 1} loses its x part and becomes {0, 0, 1}. When the two are parallel nothing
        // is left of the normal, and a substitute appears: {1, 0, 0} for the up along z, {0, 0, 1}
        // for the up along y.
        glm::vec3 up, normal, wantUp, wantNormal;
        // Opening is held between 0 and 1: 2 gives 1, -1 gives 0, and NaN gives 0.
        float open, wantProgress;
    } shown[] = {
        {{0, 2, 0}, {0, 0, 3}, {0, 1, 0}, {0, 0, 1}, 0.5f, 0.5f},
        {{0, 0, -4}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, 2.0f, 1.0f},
        {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}, -1.0f, 0.0f},
        {{3, 0, 0}, {1, 0, 1}, {1, 0, 0}, {0, 0, 1}, kFieldNaN, 0.0f},
    };
    for (const auto& c : shown) {
        JorvPortalState s;
        s.state = 5;
        s.position = {7, 8, 9};
        s.up = c.up;
        s.normal = c.normal;
        s.open = c.open;
        const JorvPortalVisual v = jorvPortalVisual(s);
        EXPECT_EQ(v.state, 5);
        EXPECT_EQ(v.position, glm::vec3(7, 8, 9));
        EXPECT_EQ(v.up, c.wantUp);
        // The normal is compared with a small tolerance, since making it square to up and of unit
        // length can leave rounding errors.
        EXPECT_NEAR(glm::distance(v.normal, c.wantNormal), 0.0f, 1e-5f);
        EXPECT_EQ(v.progress, c.wantProgress);
    }
}

TEST(WireCodecFields, PlayerNamesAndTheirLooks)
{
    // A plain name has 1 to 32 bytes, and a space is allowed singly between other characters.
    // Several rejects hold the ASCII neighbours of the allowed ranges: @ and [ around A to Z, `
    // and { around a to z, / and : around 0 to 9. A comparison off by one would let one of them
    // in. Accented letters are refused as well, since their UTF-8 bytes lie above 127.
    const struct {
        std::string name;
        bool plain;
    } names[] = {
        {"", false},
        {"a", true},
        {std::string(32, 'n'), true},
        {std::string(33, 'n'), false},
        {" lead", false},
        {"trail ", false},
        {"two  gaps", false},
        {"one gap", true},
        {"az_AZ-09.", true},
        {"bang!", false},
        {"tab\tname", false},
        {"\xc3\xa9t\xc3\xa9", false},
        {"@at", false},
        {"z[", false},
        {"`a", false},
        {"/", false},
        {"a:", false},
        {"a{", false},
    };
    for (const auto& c : names)
        EXPECT_EQ(plainPlayerName(c.name), c.plain) << "'" << c.name << "'";
    // Names that look alike must give the same look: case is dropped, 0 joins o, i and 1 join l,
    // and separators vanish. Pairs are folded from left to right without going back, so rrn
    // becomes rm and vvv becomes wv. A 2 is not taken for a z.
    const struct {
        const char* name;
        const char* look;
    } looks[] = {
        {"AbZ", "abz"},     {"o0O", "ooo"},     {"i1lI", "llll"},  {"rn", "m"},   {"vv", "w"},
        {"a_b-c.d e", "abcde"}, {"rnrn", "mm"}, {"rrn", "rm"},     {"vvv", "wv"}, {"r", "r"},
        {"2z", "2z"},
    };
    for (const auto& c : looks)
        EXPECT_EQ(nameLook(c.name), c.look) << c.name;
}

} // namespace tevak2::net
