// The host's dimension state as the joining client reads it: disasters and
// vehicles taken whole when every field is in range, and the whole state
// refused when any one count, flag, length or record is not.

#include "ScriptedHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tevak2::net {

namespace {

using testsupport::ClientOnLoopback;
using testsupport::ScriptedHost;

// Builds host dimension states byte by byte and hands them to a joined client, which must take a
// state complete or refuse it outright. A StateFrame is filled by activeFrame, altered by one
// row's change and turned into bytes by stateBytes; a value the fields cannot express is poked
// into those bytes at offsets worked out from the layout. The rows share one client, so a running
// sequence keeps each state newer than the last and leaves the row's own fault as the reason for a
// refusal. The closing steps test the sequence and the epoch themselves.
struct StateFrame {
    uint32_t sequence = 0;
    uint32_t epoch = 1;
    uint8_t dimension = 0;
    CataclysmSnapshot s;
    std::vector<VehicleState> vehicles;
};

TornadoState edgeTornado(float x)
{
    TornadoState t;
    t.pos = {x, 64.0f, 4.0f};
    t.radius = 6.0f;
    t.intensity = 0.5f;
    return t;
}

VehicleState edgeVehicle(uint32_t id)
{
    VehicleState v;
    v.id = id;
    v.flags = 1;
    v.kind = 1;
    v.pos = {static_cast<float>(id), 64.0f, 0.0f};
    return v;
}

// Tornado i stands at x = 10 * (i + 1) and vehicle i has id i + 1, the pattern the checks after
// each taken row rely on. Ids start at 1 because the client refuses id 0.
StateFrame activeFrame(uint8_t tornadoes, size_t vehicles)
{
    StateFrame f;
    f.s.valid = true;
    f.s.hostPosition = {3.0f, 70.0f, -3.0f};
    f.s.tornadoCount = tornadoes;
    for (uint8_t i = 0; i < tornadoes; ++i)
        f.s.tornadoes[i] = edgeTornado(10.0f * (i + 1));
    f.s.hurricane.active = 1;
    f.s.hurricane.radius = 40.0f;
    f.s.earthquake.magnitude = 3.0f;
    for (size_t i = 0; i < vehicles; ++i)
        f.vehicles.push_back(edgeVehicle(static_cast<uint32_t>(i + 1)));
    return f;
}

// Writes the fields in the order the client reads them and checks nothing, so a bad value goes out
// as it stands. The offset helpers below depend on this layout: a field added or moved here shifts
// them, and the pokes would then hit other bytes without any build error.
std::vector<uint8_t> stateBytes(const StateFrame& f)
{
    ByteWriter w = ScriptedHost::packet(packet::HostDimensionState);
    w.u32(f.sequence);
    w.u32(f.epoch);
    w.u8(f.dimension);
    writeVec3(w, f.s.hostPosition);
    w.u8(f.s.valid ? 1 : 0);
    w.u8(f.s.tornadoCount);
    if (f.s.valid) {
        // The count above goes out as given while at most four records follow, so a count of 5 is
        // sent with four tornadoes behind it.
        for (uint8_t i = 0; i < f.s.tornadoCount && i < 4; ++i)
            writeTornado(w, f.s.tornadoes[i]);
        const CataclysmHurricaneState& h = f.s.hurricane;
        w.u8(h.active);
        writeVec3(w, h.center);
        w.f32(h.radius);
        w.f32(h.intensity);
        w.f32(h.rotation);
        w.f32(h.ageSeconds);
        w.u32(h.seed);
        const CataclysmTsunamiState& t = f.s.tsunami;
        w.u8(t.active);
        writeVec3(w, t.origin);
        writeVec3(w, t.direction);
        writeVec3(w, t.front);
        w.f32(t.intensity);
        w.f32(t.ageSeconds);
        w.f32(t.secondsRemaining);
        w.u32(t.seed);
        const CataclysmEarthquakeState& e = f.s.earthquake;
        w.u8(e.active);
        writeVec3(w, e.epicenter);
        w.f32(e.magnitude);
        w.f32(e.intensity);
        w.f32(e.ageSeconds);
        w.f32(e.secondsRemaining);
        w.u32(e.seed);
    }
    w.u8(static_cast<uint8_t>(f.vehicles.size()));
    for (const VehicleState& v : f.vehicles)
        writeVehicleState(w, v);
    return w.data;
}

// Where a byte of the active state sits, for tornado count n.
size_t hurricaneFlagAt(size_t n) { return 25 + 60 * n; }
// Two header bytes, sequence 4, epoch 4, dimension 1, position 12, the active byte and the tornado
// count come to 25, then 60 for each tornado. The hurricane adds 1 + 12 + 16 + 4 = 33.
size_t tsunamiFlagAt(size_t n) { return hurricaneFlagAt(n) + 33; }
// Flag 1, three vectors 36, three floats 12 and the seed 4 make 53.
size_t quakeFlagAt(size_t n) { return tsunamiFlagAt(n) + 53; }
// Past the quake's 33 bytes and the vehicle count, at 49 bytes a vehicle. With two tornadoes the
// second vehicle starts at 25 + 120 + 33 + 53 + 33 + 1 + 49 = 314.
size_t vehicleAt(size_t n, size_t i) { return quakeFlagAt(n) + 33 + 1 + 49 * i; }

} // namespace

TEST(ClientHostStateEdges, TakenWholeOrRefusedWhole)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    // Otherwise the scripted host's own states would mix with the rows and could move the tick
    // being checked.
    s.host.sendStates = false;
    using Bytes = std::vector<uint8_t>;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Takes the frame by value, so a row changes its own copy and "two" stays intact for the rows
    // after it.
    auto with = [](StateFrame f, const std::function<void(StateFrame&)>& change) {
        change(f);
        return f;
    };
    auto poked = [](Bytes b, size_t at, uint8_t value) {
        b.at(at) = value;
        return b;
    };
    const StateFrame two = activeFrame(2, 2);
    const struct {
        const char* name;
        Bytes bytes;
        bool taken;
        uint8_t tornadoes;
        size_t vehicles;
    } rows[] = {
        {"two tornadoes and two vehicles", stateBytes(two), true, 2, 2},
        {"the most of both", stateBytes(activeFrame(4, 16)), true, 4, 16},
        {"a seventeenth vehicle", stateBytes(activeFrame(0, 17)), false, 0, 0},
        {"sixteen vehicles, no disasters",
         stateBytes(with(activeFrame(0, 16), [](StateFrame& f) { f.s = CataclysmSnapshot{}; })), true, 0, 16},
        {"a fifth tornado", stateBytes(with(activeFrame(4, 0), [](StateFrame& f) { f.s.tornadoCount = 5; })), false,
         0, 0},
        {"a tornado without disasters",
         stateBytes(with(activeFrame(0, 0),
                         [](StateFrame& f) {
                             f.s = CataclysmSnapshot{};
                             f.s.tornadoCount = 1;
                         })),
         false, 0, 0},
        {"an active byte of 2", poked(stateBytes(two), 23, 2), false, 0, 0},
        {"dimension 14", stateBytes(with(two, [](StateFrame& f) {
             // The vehicles move with the frame: a vehicle of another dimension is refused by
             // itself and would hide the limit tested here.
             f.dimension = 14;
             for (VehicleState& v : f.vehicles)
                 v.dimension = 14;
         })),
         true, 2, 2},
        {"dimension 15", stateBytes(with(two, [](StateFrame& f) {
             f.dimension = 15;
             for (VehicleState& v : f.vehicles)
                 v.dimension = 15;
         })),
         false, 0, 0},
        {"epoch 0", stateBytes(with(two, [](StateFrame& f) { f.epoch = 0; })), false, 0, 0},
        {"a hurricane flag of 2", poked(stateBytes(two), hurricaneFlagAt(2), 2), false, 0, 0},
        {"a tsunami flag of 2", poked(stateBytes(two), tsunamiFlagAt(2), 2), false, 0, 0},
        {"a quake flag of 2", poked(stateBytes(two), quakeFlagAt(2), 2), false, 0, 0},
        {"a vehicle of id 0", stateBytes(with(two, [](StateFrame& f) { f.vehicles[1].id = 0; })), false, 0, 0},
        {"a vehicle of another dimension", stateBytes(with(two, [](StateFrame& f) { f.vehicles[0].dimension = 1; })),
         false, 0, 0},
        {"a vehicle of kind 2", stateBytes(with(two, [](StateFrame& f) { f.vehicles[1].kind = 2; })), true, 2, 2},
        {"a vehicle of kind 3", stateBytes(with(two, [](StateFrame& f) { f.vehicles[1].kind = 3; })), false, 0, 0},
        {"a present byte of 2", poked(stateBytes(two), vehicleAt(2, 1) + 5, 2), false, 0, 0},
        {"a vehicle yaw not finite", stateBytes(with(two, [nan](StateFrame& f) { f.vehicles[0].yaw = nan; })), false,
         0, 0},
        {"a vehicle gauge not finite", stateBytes(with(two, [nan](StateFrame& f) { f.vehicles[1].gauge = nan; })),
         false, 0, 0},
        {"a vehicle out of the world",
         stateBytes(with(two, [](StateFrame& f) { f.vehicles[0].pos.y = 5000.0f; })), false, 0, 0},
        {"a tornado out of range", stateBytes(with(two, [](StateFrame& f) { f.s.tornadoes[1].phase = 3; })), false,
         0, 0},
        {"a byte too many", [&] {
             Bytes b = stateBytes(two);
             b.push_back(0);
             return b;
         }(),
         false, 0, 0},
        {"a byte too few", [&] {
             Bytes b = stateBytes(two);
             b.pop_back();
             return b;
         }(),
         false, 0, 0},
    };
    // Starts well above the sequences the host sent during the join, so the first row is already
    // newer.
    uint32_t sequence = s.host.stateSeq + 1000;
    for (const auto& row : rows) {
        // The sequence is written into each row's bytes just before it goes.
        Bytes bytes = row.bytes;
        ++sequence;
        // Low byte first, straight after the two header bytes: 1001 is 0x3E9 and goes in as E9 03
        // 00 00.
        for (int k = 0; k < 4; ++k)
            bytes[2 + k] = static_cast<uint8_t>(sequence >> (8 * k));
        s.deliver({bytes});
        const CataclysmSnapshot& got = s.client.cataclysm();
        if (!row.taken) {
            // A refused row leaves the tick of an earlier state in place. Its sequence is used up
            // all the same, since the next row raises it again.
            EXPECT_NE(got.tick, sequence) << row.name;
            continue;
        }
        ASSERT_EQ(got.tick, sequence) << row.name;
        EXPECT_EQ(got.tornadoCount, row.tornadoes) << row.name;
        EXPECT_EQ(s.client.vehicles.size(), row.vehicles) << row.name;
        for (uint8_t i = 0; i < got.tornadoCount; ++i)
            EXPECT_EQ(got.tornadoes[i].pos.x, 10.0f * (i + 1)) << row.name;
        for (size_t i = 0; i < s.client.vehicles.size(); ++i)
            EXPECT_EQ(s.client.vehicles[i].id, i + 1) << row.name;
    }

    // A state older than the last one taken is refused; so is an older world's.
    const uint32_t last = sequence + 10;
    s.deliver({stateBytes(with(two, [last](StateFrame& f) { f.sequence = last; }))});
    ASSERT_EQ(s.client.cataclysm().tick, last);
    s.deliver({stateBytes(with(two, [last](StateFrame& f) { f.sequence = last - 1; }))});
    EXPECT_EQ(s.client.cataclysm().tick, last);
    s.deliver({stateBytes(with(two, [last](StateFrame& f) {
        f.sequence = last + 1;
        f.epoch = 2;
    }))});
    EXPECT_EQ(s.client.worldEpoch(), 2u);
    // The frame's epoch is 1 again, so even with the newest sequence it is refused, and the tick
    // stays at last + 1.
    s.deliver({stateBytes(with(two, [last](StateFrame& f) { f.sequence = last + 2; }))});
    EXPECT_EQ(s.client.worldEpoch(), 2u);
    EXPECT_EQ(s.client.cataclysm().tick, last + 1);
}

} // namespace tevak2::net
