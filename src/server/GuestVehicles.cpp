/*
 * Judges a guest's request to board, leave, place or take a vehicle against the host's own yard,
 * and changes the yard only once the tests have passed. answerVehicleAction picks one helper by
 * the action code, and that helper either returns false with yard and pack untouched or applies
 * its whole change. The driver byte of the bus and of each car is the shared state: the helpers
 * set or clear it, and dropSilentDrivers clears it for guests whose controls have stopped.
 */
#include "server/GuestVehicles.h"

#include "server/VehicleStates.h"
#include "block/ItemIds.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/Heist.h"
#include "server/GuestChecks.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kBusReach = 5.0f;
constexpr float kCarReach = 4.5f;
constexpr float kPlaceReach = 7.0f;
constexpr int kDealershipSlots = 5;
// The top bit of the action's arg says paid, the low seven bits give the slot: 0x83 is slot 3 paid
// for, 0x03 the same slot unpaid.
constexpr uint8_t kPaidBit = 0x80;

// These are the request's action byte, so renumbering them changes what a guest's request does;
// any other value falls to the default case.
enum Action : uint8_t { Enter = 0, Leave = 1, PlaceBus = 2, TakeCar = 3 };

// Height is left out, so a guest above or below the vehicle counts as near it.
float horizontal(const glm::vec3& a, const glm::vec3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Id 0 matches no car. The pointer leads into the vector, so it must not be kept across takeCar's
// push_back.
Car* carById(std::vector<Car>& cars, uint32_t id)
{
    for (Car& c : cars)
        if (id != 0 && static_cast<uint32_t>(c.id) == id)
            return &c;
    return nullptr;
}

// The current driver passes too, so entering twice succeeds instead of being refused.
bool freeFor(uint8_t driver, uint8_t client)
{
    return driver == kNoDriver || driver == client;
}

bool enter(const net::InVehicleAction& a, const VehicleSender& who, VehicleYard& y)
{
    if (a.vehicleId == kBusVehicleId) {
        if (!y.bus.active || !freeFor(y.bus.driver, a.clientId) || horizontal(who.pos, y.bus.pos) > kBusReach)
            return false;
        y.bus.driver = a.clientId;
        return true;
    }
    Car* car = carById(y.cars, a.vehicleId);
    if (car == nullptr || !freeFor(car->driver, a.clientId) || horizontal(who.pos, car->pos) > kCarReach)
        return false;
    car->driver = a.clientId;
    // Boarding starts the car from rest, whatever the last driver left behind.
    car->speed = car->steer = 0.0f;
    car->settled = false;
    car->nitro = 100.0f;
    car->rpm = 0.15f;
    return true;
}

bool leave(const net::InVehicleAction& a, VehicleYard& y)
{
    if (a.vehicleId == kBusVehicleId) {
        if (!y.bus.active || y.bus.driver != a.clientId)
            return false;
        y.bus.driver = kNoDriver;
        y.bus.speed = 0.0f;
        y.bus.vy = 0.0f;
        return true;
    }
    Car* car = carById(y.cars, a.vehicleId);
    // Only the driver can empty the seat; distance does not matter here. The car stays in the yard
    // and its slot stays taken.
    if (car == nullptr || car->driver != a.clientId)
        return false;
    car->driver = kNoDriver;
    car->boosting = false;
    car->rpm = car->speed = car->steer = car->pitch = car->roll = 0.0f;
    return true;
}

bool placeBus(const net::InVehicleAction& a, const VehicleSender& who, VehicleYard& y)
{
    // An active bus blocks a second one, and without solidAt the room cannot be tested, so that
    // refuses as well.
    if (who.heldItem != items::DovUreziviBus || y.bus.active || !finiteVec(a.pos) || !std::isfinite(a.yaw) ||
        glm::distance(who.pos, a.pos) > kPlaceReach || !y.solidAt)
        return false;
    // The hand is the guest's word; the bus comes out of the pack the host counts.
    if (who.packCount && who.packCount(items::DovUreziviBus) == 0)
        return false;
    // The bus needs two open cells, the one holding the position and the one above it.
    const glm::ivec3 cell = cellOf(a.pos);
    if (y.solidAt(cell) || y.solidAt(cell + glm::ivec3(0, 1, 0)))
        return false;
    // Taken only after every test, so a refused placement costs nothing.
    if (who.pack)
        who.pack(items::DovUreziviBus, -1);
    BusDriveState placed;
    placed.pos = a.pos;
    placed.yaw = a.yaw;
    placed.active = true;
    placed.fuel = 100.0f; // the guest who places it boards it
    placed.driver = a.clientId;
    y.bus = placed;
    return true;
}

bool takeCar(const net::InVehicleAction& a, const VehicleSender& who, VehicleYard& y, uint32_t& id)
{
    const int slot = a.arg & 0x7F;
    // The range test comes first because the slot can be as high as 127, too far for the shift.
    if (slot >= kDealershipSlots || (y.takenSlots & (1u << slot)) != 0 || !y.siteFound)
        return false;
    const glm::vec2 offset = dealershipCarOffset(slot);
    const glm::vec3 spot(static_cast<float>(y.site.x) + offset.x, who.pos.y, static_cast<float>(y.site.z) + offset.y);
    if (horizontal(who.pos, spot) > kCarReach)
        return false;
    // The price comes out of what the host counts in the pack, not the guest's word.
    if ((a.arg & kPaidBit) != 0 && who.packCount) {
        // An empty price means the counted pack cannot pay. With packCount unset the paid car is
        // handed over and nothing is taken.
        const auto price = evcoDrugPayment([&who](uint16_t item) { return int64_t{who.packCount(item)}; });
        if (price.empty())
            return false;
        if (who.pack)
            for (const auto& [item, n] : price)
                who.pack(item, -n);
    }
    // Slot 3 sets bit 0x08, and the test above then refuses that slot to later requests.
    y.takenSlots = static_cast<uint8_t>(y.takenSlots | (1u << slot));
    Car car;
    // The added 0x100 keeps slot 0 from getting id 0, which carById never finds; slot 3 becomes
    // 0x103.
    car.id = static_cast<uint32_t>(slot) | 0x100u;
    car.slot = static_cast<uint8_t>(slot);
    car.driver = a.clientId;
    const int ground = y.terrainHeight ? y.terrainHeight(static_cast<int>(std::floor(spot.x)),
                                                         static_cast<int>(std::floor(spot.z)))
                                       : 64;
    // Ground height 64 puts the car at 65.03.
    car.pos = glm::vec3(spot.x, static_cast<float>(ground) + 1.03f, spot.z);
    car.yaw = dealershipCarYaw(slot);
    car.model = static_cast<uint8_t>(dealershipCarModel(slot));
    car.nitro = 100.0f;
    y.cars.push_back(car);
    if ((a.arg & kPaidBit) == 0 && y.startHeist)
        y.startHeist();
    id = car.id;
    return true;
}

} // namespace

net::VehicleResult answerVehicleAction(const net::InVehicleAction& a, const VehicleSender& sender, VehicleYard& yard)
{
    net::VehicleResult out;
    out.seq = a.seq;
    out.action = a.action;
    out.vehicleId = a.vehicleId;
    if (!sender.present || !finiteVec(sender.pos))
        return out;
    switch (a.action) {
    case Enter: out.success = enter(a, sender, yard); break;
    case Leave: out.success = leave(a, yard); break;
    case PlaceBus:
        out.success = placeBus(a, sender, yard);
        out.vehicleId = kBusVehicleId;
        out.arg = out.success;
        break;
    case TakeCar: {
        uint32_t id = 0;
        out.success = takeCar(a, sender, yard, id);
        // The request named a slot, so the guest learns the new car's id from here; a refusal
        // keeps the id it sent.
        if (out.success)
            out.vehicleId = id;
        break;
    }
    default: break;
    }
    return out;
}

// The list has to hold the controls of all driving guests: an empty one unseats each of them. Only
// the seat is cleared, the vehicle stays where it is.
void dropSilentDrivers(VehicleYard& yard, const std::vector<net::InVehicleControl>& controls)
{
    const auto sends = [&controls](uint8_t driver) {
        for (const net::InVehicleControl& c : controls)
            if (c.clientId == driver)
                return true;
        return false;
    };
    // The host player (0) drives through its own input, never through a control.
    if (yard.bus.driver != kNoDriver && yard.bus.driver != 0 && !sends(yard.bus.driver))
        yard.bus.driver = kNoDriver;
    for (Car& car : yard.cars)
        if (car.driver != kNoDriver && car.driver != 0 && !sends(car.driver))
            car.driver = kNoDriver;
}

} // namespace tevak2
