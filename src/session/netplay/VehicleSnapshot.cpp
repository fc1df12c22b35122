/*
 * Mirrors the host's vehicles into the client's own cars and bus, and moves the local player in
 * and out of seats to match. applyVehicleSnapshot first copies the list, then drops cars that are
 * gone, then settles the seat, calling back into the boarding and leaving functions when it
 * changes. Those functions also serve a game without a client, where they set the driver directly.
 * VehicleSeat ties the two sides together: it holds the driven car's index, the saved camera flags
 * and the id of a vehicle being left.
 */
#include "session/netplay/VehicleSnapshot.h"

#include "game/progression/Achievements.h"
#include "game/sidemodes/Cars.h"
#include "audio/AudioManager.h"
#include "ui/Chat.h"
#include "world/SoundId.h"
#include "server/VehicleStates.h"
#include "server/WorldSession.h"
#include "session/netplay/NetplayRefs.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "dimension/Dimension.h"
#include "server/DimensionTable.h"
#include "server/HostVehicles.h"
#include "net/Client.h"
#include "entity/Player.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace tevak2 {

namespace {

constexpr uint8_t kPresent = 1;
constexpr uint8_t kFirstFlag = 2;
constexpr uint8_t kSecondFlag = 4;
constexpr uint8_t kLocalDriver = 0;
constexpr float kFullTank = 100.0f;
constexpr uint32_t kFirstDealershipId = 256;
constexpr uint32_t kLastDealershipId = 260;
constexpr auto kLeaveAction = static_cast<net::VehicleAction>(1);

// Finds the car or appends a new one. The reference lasts only until the vector next grows, so it
// must not be kept across calls.
Car& carWithId(std::vector<Car>& cars, uint32_t id)
{
    const auto it = std::find_if(cars.begin(), cars.end(), [id](const Car& c) { return static_cast<uint32_t>(c.id) == id; });
    if (it != cars.end())
        return *it;
    Car& c = cars.emplace_back();
    c.id = id;
    c.driver = kNoDriver;
    // Ids 256 to 260 become slots 0 to 4, so id 258 is slot 2; 255 marks a car of no dealership.
    c.slot = id >= kFirstDealershipId && id <= kLastDealershipId ? static_cast<uint8_t>(id - kFirstDealershipId) : 255;
    return c;
}

void mirrorCar(VehicleMirror& m, const net::VehicleState& v)
{
    Car& c = carWithId(m.cars, v.id);
    // For a car the state's model field carries the driver and its mode field the car model. A
    // mode of 3 or more falls back to model 0.
    c.driver = v.model;
    c.model = v.mode < 3 ? v.mode : 0;
    c.pos = v.pos;
    c.yaw = v.yaw;
    c.pitch = v.motion[0];
    c.roll = v.motion[1];
    c.speed = v.motion[2];
    c.steer = v.motion[3];
    c.nitro = v.gauge;
    c.boosting = (v.flags & kSecondFlag) != 0;
    // Slot 2 sets bit value 4. Bits are only added here, so a slot stays marked after its car
    // leaves the list.
    if (c.slot <= 4)
        m.takenCars = static_cast<uint8_t>(m.takenCars | (1u << c.slot));
}

void mirrorBus(BusDriveState& bus, const net::VehicleState& v)
{
    bus.active = true;
    bus.driver = v.model;
    bus.pos = v.pos;
    bus.yaw = v.yaw;
    bus.pitch = v.motion[0];
    bus.roll = v.motion[1];
    bus.speed = v.motion[2];
    bus.steer = v.motion[3];
    bus.vy = v.motion[4];
    bus.fuel = v.gauge;
    bus.flying = (v.flags & kFirstFlag) != 0;
    bus.boosting = (v.flags & kSecondFlag) != 0;
}

} // namespace

void applyVehicleSnapshot(VehicleMirror& m, const std::vector<net::VehicleState>& vehicles, DimId active,
                          uint8_t localId)
{
    std::unordered_set<uint32_t> seen;
    bool busSeen = false;
    for (const net::VehicleState& v : vehicles) {
        // An entry skipped here is not marked as seen, so a car known by that id is dropped
        // further down.
        if (v.dimension != static_cast<uint8_t>(active) || (v.flags & kPresent) == 0)
            continue;
        if (v.kind != 0) {
            seen.insert(v.id);
            mirrorCar(m, v);
        } else {
            busSeen = true;
            mirrorBus(m.bus, v);
        }
    }
    // A driven car that leaves the list takes the seat index with it: keep it
    // pointing at the same car.
    const uint32_t drivenId = m.seat.drivenCar >= 0 && static_cast<size_t>(m.seat.drivenCar) < m.cars.size()
                                  ? m.cars[static_cast<size_t>(m.seat.drivenCar)].id
                                  : 0;
    // Cars with id 0 are kept whatever the list says.
    std::erase_if(m.cars, [&](const Car& c) { return c.id != 0 && !seen.contains(c.id); });
    if (m.seat.drivenCar >= 0) {
        const auto it = std::find_if(m.cars.begin(), m.cars.end(), [&](const Car& c) { return static_cast<uint32_t>(c.id) == drivenId; });
        // If the player drives index 2 and the car at index 0 was dropped, the index becomes 1. An
        // id of 0 means no driven car was found, and it must not match a kept car with id 0.
        m.seat.drivenCar = drivenId != 0 && it != m.cars.end() ? static_cast<int32_t>(it - m.cars.begin()) : -1;
    }

    // The vehicle the player is leaving stays left until the host's list has it free.
    uint32_t& leaving = m.seat.leaving;
    // A car that is no longer listed counts as left, as does one whose driver is now someone else.
    const auto leftAlready = [&](uint32_t id) {
        const auto it = std::find_if(m.cars.begin(), m.cars.end(), [id](const Car& c) { return static_cast<uint32_t>(c.id) == id; });
        return it == m.cars.end() || it->driver != localId;
    };
    if (leaving != 0 && (leaving == kBusVehicleId ? !busSeen || m.bus.driver != localId : leftAlready(leaving)))
        leaving = 0;
    int32_t mine = -1;
    // A list that still names the player as driver of the car being left must not seat the player
    // there again, so that id is passed over.
    for (size_t i = 0; i < m.cars.size(); ++i)
        if (m.cars[i].driver == localId && static_cast<uint32_t>(m.cars[i].id) != leaving)
            mine = static_cast<int32_t>(i);
    if (mine >= 0) {
        // The camera flag is saved only on entry; later snapshots find the index set and leave the
        // saved value alone.
        if (m.seat.drivenCar < 0) {
            m.seat.carCameraBefore = m.seat.vehicleCamera;
            if (m.enteredCar)
                m.enteredCar(m.cars[static_cast<size_t>(mine)]);
        }
        m.seat.drivenCar = mine;
        m.bus.driving = false;
        m.seat.vehicleCamera = m.vehicleCameraPreference;
    } else if (busSeen && m.bus.driver == localId && leaving != kBusVehicleId) {
        if (!m.bus.driving) {
            m.seat.busCameraBefore = m.seat.vehicleCamera;
            // boardBus zeroes the driving values and fills the tank after mirrorBus has copied the
            // host's, so the host's values show again with the next snapshot.
            if (m.boardBus)
                m.boardBus();
        }
        m.bus.driving = true;
        m.seat.drivenCar = -1;
        m.seat.vehicleCamera = true;
        return;
    } else {
        // leaveCar finds its car through drivenCar, which is why the index had to be corrected
        // after the erase above.
        if (m.seat.drivenCar >= 0 && m.leaveCar)
            m.leaveCar();
        if (m.bus.driving && m.leaveBus)
            m.leaveBus();
    }
    if (!busSeen) {
        m.bus.active = false;
        m.bus.driver = kNoDriver;
    }
}

void boardBus(VehicleSeat& seat, BusDriveState& bus, Player& player, bool client)
{
    // Boarding again while driving must not replace the saved flag with the bus's own camera
    // setting.
    if (!bus.driving)
        seat.busCameraBefore = seat.vehicleCamera;
    unlockAchievement(static_cast<int>(AchievementId::WheelsOnTheBus));
    bus.driving = true;
    // A client's seat is the host's to give; here the local player is id 0.
    if (!client)
        bus.driver = kLocalDriver;
    bus.speed = bus.steer = bus.vy = 0.0f;
    bus.flying = bus.boosting = bus.settled = false;
    bus.fuel = kFullTank;
    seat.vehicleCamera = true;
    player.flying = false;
    player.blocking = false;
}

void leaveVehicle(VehicleSeat& seat, BusDriveState& bus, Player& player, bool client,
                  const std::function<void()>& clearClientSeat)
{
    // Without this check a call from outside the bus would restore an old camera flag and stop the
    // player.
    if (!bus.driving)
        return;
    if (!client)
        bus.driver = kNoDriver;
    else if (clearClientSeat)
        clearClientSeat();
    bus.driving = false;
    seat.vehicleCamera = seat.busCameraBefore;
    bus.yaw = bus.pitch = bus.roll = 0.0f;
    bus.speed = bus.steer = bus.vy = bus.fuel = 0.0f;
    bus.flying = bus.boosting = false;
    player.vel = glm::vec3(0.0f);
    player.fallStartY = player.pos.y;
    player.syncCamera();
}

void applyVehicleSnapshot(NetplayRefs& s)
{
    net::Client* client = s.frame.client.get();
    if (client == nullptr)
        return;
    // The members are filled by position, and the three callbacks without arguments share one
    // type, so swapping them would still compile. The references let the mirror write straight
    // into the session.
    VehicleMirror m{s.world.cars,
                    s.world.bus,
                    s.vehicleSeat,
                    s.world.level.dealershipCarsTaken,
                    true,
                    [&s] { leaveCar(s); },
                    [&s] { leaveVehicle(s); },
                    [&s] { boardBus(s); },
                    [&s](const Car& car) {
                        // The host seated the player: it hears and reads what it would alone.
                        s.audio.play3D(SoundId::CarStart, car.pos, 0.8f);
                        s.chat.addLine(carEnteredLine(car.model));
                    }};
    applyVehicleSnapshot(m, client->vehicles, s.world.activeDim, client->localId);
}

void leaveCar(VehicleSeat& seat, WorldSession& w, net::Client* client)
{
    const int index = seat.drivenCar;
    // With a stale index no car or player is moved, but the seat and camera are still reset below.
    if (index >= 0 && static_cast<size_t>(index) < w.cars.size()) {
        Car& car = w.cars[static_cast<size_t>(index)];
        if (client) {
            client->requestVehicle(kLeaveAction, car.id, car.pos, car.yaw);
            client->clearDrivenVehicle();
            // Keeps later snapshots from seating the player here again until the host's list shows
            // the car free.
            seat.leaving = car.id;
        } else {
            car.driver = kNoDriver;
        }
        car.boosting = false;
        car.rpm = car.speed = car.steer = car.pitch = car.roll = 0.0f;
        const float yaw = glm::radians(car.yaw);
        const glm::vec3 heading{std::cos(yaw), 0.0f, std::sin(yaw)};
        // At yaw 0 the heading is +x and the cross product with up gives +z, so the player steps
        // out 2.2 blocks along +z.
        const glm::vec3 right = glm::cross(heading, glm::vec3(0.0f, 1.0f, 0.0f));
        glm::vec3 at = car.pos + right * 2.2f;
        // The 0.1 keeps a car resting just under a block boundary on the right level: y 63.95
        // probes from 64, not 63. With no current dimension the car's own height is used.
        if (const Dimension* d = currentDimension(w))
            at.y = vehicleWorldProbe(*d, false).groundHeight(at.x, at.z,
                                                             static_cast<int>(std::floor(car.pos.y + 0.1f)));
        w.player.pos = at;
        w.player.vel = glm::vec3(0.0f);
        w.player.fallStartY = at.y;
        w.player.syncCamera();
    }
    seat.drivenCar = -1;
    seat.vehicleCamera = seat.carCameraBefore;
    // Stays set if the bus is being driven, since only the car was left.
    w.player.inVehicle = w.bus.driving;
}

void leaveCar(NetplayRefs& s)
{
    leaveCar(s.vehicleSeat, s.world, s.frame.client.get());
    s.audio.setEngine(false, 1.0f, 0.0f);
    s.play.enginePlaying = false;
}

void boardBus(NetplayRefs& s)
{
    boardBus(s.vehicleSeat, s.world.bus, s.world.player, s.frame.client != nullptr);
}

void leaveVehicle(NetplayRefs& s)
{
    net::Client* client = s.frame.client.get();
    // The lambda may hold a null client, but it is called only when the client argument is true.
    leaveVehicle(s.vehicleSeat, s.world.bus, s.world.player, client != nullptr,
                 [client] { client->clearDrivenVehicle(); });
}

} // namespace tevak2
