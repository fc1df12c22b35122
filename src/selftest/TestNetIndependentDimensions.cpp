#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockId.h"
#include "net/Client.h"
#include "net/Host.h"
#include "world/DimId.h"
#include "world/themed/SchoolDoor.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace tevak2 {
namespace {

constexpr uint16_t kApartIronPickaxe = 459;

uint8_t apartDim(DimId d)
{
    return static_cast<uint8_t>(d);
}

} // namespace

// Clients in different dimensions of one host stay apart: each gets its own
// dimension's state, its requests are filed in its own dimension, pocket
// groups are separate worlds, and a shared dimension's edits reach everyone in it.
void testNetIndependentDimensions()
{
    selftest::describe("net independent simultaneous dimensions");
    net::Host host;
    if (!host.startDirect(selftest::kLoopbackAddress, 0, 53669)) {
        selftest::skip(selftest::kSkipTestPort);
        return;
    }
    const uint16_t port = host.transport().localPort();
    net::PlayerState hostState, aliceState, bobState;
    hostState.pos = {0.5f, 80.0f, 0.5f};
    aliceState.pos = {5.5f, 80.0f, 0.5f};
    bobState.pos = {-5.5f, 80.0f, 0.5f};
    net::MobState overworldMob;
    overworldMob.id = 101;
    overworldMob.pos = {8.5f, 80.0f, 0.5f};
    net::MobState revavAriMob;
    revavAriMob.id = 202;
    revavAriMob.type = 37;
    revavAriMob.pos = {208.5f, 90.0f, 300.5f};
    net::CataclysmSnapshot overworld, revavAri, zodazed;
    overworld.hostPosition = hostState.pos;
    revavAri.sourceDimension = apartDim(DimId::RevavAri);
    revavAri.hostPosition = {200.5f, 90.0f, 300.5f};
    zodazed.sourceDimension = apartDim(DimId::Zodazed);
    zodazed.hostPosition = {10.5f, 63.0f, 10.5f};
    net::VehicleState bus;
    bus.id = 1;
    bus.kind = 0;
    bus.mode = 0;
    bus.model = 255;
    bus.flags = 1;
    bus.pos = {-4.5f, 80.0f, 0.5f};
    bus.gauge = 100.0f;

    net::Client alice, bob;
    double t = 0.0;
    auto pump = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            t += 0.05;
            // The host's own world is the overworld, whose mob list is this one mob.
            host.setDimensionSnapshot(0, net::TornadoState{}, overworld, {overworldMob});
            host.update(t, hostState);
            alice.update(t, aliceState);
            bob.update(t, bobState);
            selftest::sleepOneMillisecond();
        }
    };
    CHECK(alice.connect(selftest::kLoopbackAddress, port, "Alice"));
    CHECK(bob.connect(selftest::kLoopbackAddress, port, "Bob"));
    for (int i = 0; i < 100 && !(alice.connected() && bob.connected()); ++i)
        pump(1);
    CHECK(alice.connected());
    CHECK(bob.connected());
    const uint8_t aliceId = alice.myId(), bobId = bob.myId();

    host.setDimensionSnapshot(apartDim(DimId::Overworld), net::TornadoState{}, overworld, {overworldMob});
    host.setDimensionSnapshot(apartDim(DimId::RevavAri), net::TornadoState{}, revavAri, {revavAriMob});
    host.setVehicleSnapshot(apartDim(DimId::Overworld), {bus});
    CHECK(host.transitionClient(aliceId, apartDim(DimId::RevavAri), revavAri.hostPosition));
    aliceState.pos = revavAri.hostPosition; // a guest goes where the host moved it
    pump(30);
    CHECK(host.clientDimension(aliceId) == apartDim(DimId::RevavAri));
    CHECK(host.clientDimension(bobId) == apartDim(DimId::Overworld));
    CHECK(alice.cataclysm().sourceDimension == 3);
    CHECK(bob.cataclysm().sourceDimension == 0);
    CHECK(alice.mobs().size() == 1);
    CHECK(bob.mobs().size() == 1);
    if (!alice.mobs().empty())
        CHECK(alice.mobs()[0].id == 202 && alice.mobs()[0].dimension == 3);
    if (!bob.mobs().empty())
        CHECK(bob.mobs()[0].id == 101 && bob.mobs()[0].dimension == 0);
    CHECK(alice.vehicles.empty());
    CHECK(bob.vehicles.size() == 1);
    if (!bob.vehicles.empty())
        CHECK(bob.vehicles[0].id == 1);

    alice.requestEdit(201, 90, 301, 7, 0, kApartIronPickaxe, 0);
    bob.requestEdit(-4, 80, 0, 8, 0, kApartIronPickaxe, 0);
    pump(20);
    bool aliceFiled = false, bobFiled = false;
    for (const net::ClientEdit& e : host.drainClientEdits()) {
        aliceFiled = aliceFiled || (e.clientId == aliceId && e.dimension == 3);
        bobFiled = bobFiled || (e.clientId == bobId && e.dimension == 0);
    }
    CHECK(aliceFiled);
    CHECK(bobFiled);

    CHECK(bob.requestVehicle(net::VehicleAction::Enter, bus.id, bus.pos, bus.yaw, 0));
    pump(8);
    const std::vector<net::InVehicleAction> actions = host.drainVehicleActions();
    CHECK(actions.size() == 1);
    if (!actions.empty()) {
        const net::InVehicleAction& a = actions[0];
        CHECK(a.clientId == bobId);
        CHECK(a.dimension == apartDim(DimId::Overworld));
        CHECK(a.action == 0);
        CHECK(a.vehicleId == 1);
        net::VehicleResult answer;
        answer.seq = a.seq;
        answer.action = a.action;
        answer.success = true;
        answer.vehicleId = 1;
        host.sendVehicleResult(bobId, answer);
    }
    bob.setVehicleInput(1, -0.5f, 1, 2);
    pump(8);
    bool controlled = false;
    for (const net::InVehicleControl& c : host.vehicleControls())
        controlled = controlled || (c.clientId == bobId && c.vehicleId == 1 && std::fabs(c.steer + 0.5f) <= 0.001f &&
                                    std::fabs(c.throttle - 1.0f) <= 0.001f && c.buttons == 2);
    CHECK(controlled);
    const std::vector<net::VehicleResult> results = bob.drainVehicleResults();
    CHECK(results.size() == 1);
    if (!results.empty())
        CHECK(results[0].success && results[0].vehicleId == 1);

    host.setClientDungeonGroup(aliceId, 111);
    host.setClientDungeonGroup(bobId, 222);
    CHECK(host.transitionClient(aliceId, apartDim(DimId::JorvPocket), {0.5f, 113.0f, 0.5f}));
    CHECK(host.transitionClient(bobId, apartDim(DimId::JorvPocket), {0.5f, 113.0f, 0.5f}));
    aliceState.pos = bobState.pos = {0.5f, 113.0f, 0.5f};
    net::MobState pocketA = overworldMob, pocketB = overworldMob;
    pocketA.id = 303;
    pocketB.id = 404;
    host.setClientDungeonSnapshot(aliceId, {pocketA}, apartDim(DimId::JorvPocket), net::TornadoState{});
    host.setClientDungeonSnapshot(bobId, {pocketB}, apartDim(DimId::JorvPocket), net::TornadoState{});
    pump(30);
    CHECK(!host.sameClientWorld(aliceId, bobId));
    CHECK(!host.sameClientWorld(0, aliceId));
    CHECK(alice.mobs().size() == 1 && alice.mobs()[0].id == 303);
    CHECK(bob.mobs().size() == 1 && bob.mobs()[0].id == 404);
    for (const net::PlayerState& p : alice.players())
        CHECK(p.id != bobId);
    for (const net::PlayerState& p : bob.players())
        CHECK(p.id != aliceId);

    alice.drainEdits();
    bob.drainEdits();
    host.recordEditForDungeonGroup(111, 3, 114, 3, static_cast<uint16_t>(BlockId::Stone), 0,
                                   apartDim(DimId::JorvPocket));
    host.recordEditForDungeonGroup(222, 3, 114, 3, static_cast<uint16_t>(BlockId::Dirt), 0,
                                   apartDim(DimId::JorvPocket));
    pump(12);
    const std::vector<net::EditRecord> aliceEdits = alice.drainEdits(), bobEdits = bob.drainEdits();
    CHECK(aliceEdits.size() == 1 && aliceEdits[0].block == 1);
    CHECK(bobEdits.size() == 1 && bobEdits[0].block == 3);

    host.setDimensionSnapshot(apartDim(DimId::Zodazed), net::TornadoState{}, zodazed, {});
    CHECK(host.transitionClient(aliceId, apartDim(DimId::Zodazed), zodazed.hostPosition));
    CHECK(host.transitionClient(bobId, apartDim(DimId::Zodazed), zodazed.hostPosition));
    aliceState.pos = bobState.pos = zodazed.hostPosition;
    pump(30);
    alice.drainEdits();
    bob.drainEdits();
    host.drainClientEdits();

    const uint16_t door = static_cast<uint16_t>(BlockId::ZodazedSchoolDoor);
    const uint8_t lower = 1 | SchoolDoor::kOpen;
    const uint8_t upper = lower | SchoolDoor::kUpper;
    alice.requestEdit(11, 63, 10, door, lower, kApartIronPickaxe, 0);
    alice.requestEdit(11, 64, 10, door, upper, kApartIronPickaxe, 0);
    pump(20);
    const std::vector<net::ClientEdit> doorRequests = host.drainClientEdits();
    CHECK(doorRequests.size() == 2);
    for (const net::ClientEdit& e : doorRequests) {
        CHECK(e.clientId == aliceId);
        CHECK(e.dimension == 12);
        host.recordEdit(apartDim(DimId::Zodazed), e.x, e.y, e.z, e.block, e.state);
    }
    pump(20);
    for (net::Client* c : {&alice, &bob}) {
        const std::vector<net::EditRecord> edits = c->drainEdits();
        CHECK(edits.size() == 2);
        for (size_t h = 0; h < edits.size(); ++h) {
            CHECK(edits[h].block == door);
            CHECK(edits[h].y == 63 + static_cast<int32_t>(h));
            CHECK(edits[h].state == (h == 0 ? lower : upper));
        }
    }
    CHECK(!host.sameClientWorld(0, aliceId));
    CHECK(host.sameClientWorld(aliceId, bobId));
    alice.disconnect();
    bob.disconnect();
    host.stop();
}

} // namespace tevak2
