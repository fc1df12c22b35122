/*
 * Drains what guests ask of shared containers and of the bus and cars, checks each request against
 * the host's world and the guest's replicated state, applies it and answers. Vehicle requests all
 * run against one VehicleYard, built from the session by yardOf, so the rules in
 * answerVehicleAction and dropSilentDrivers touch no session directly. The driver field ties the
 * parts together: enter, placeBus and takeCar set it, leave and dropSilentDrivers clear it, and
 * stepGuestVehicles moves a vehicle only for the guest it names. Container updates take a separate
 * path: fill natural loot, merge, then broadcast.
 */
#include "session/netplay/HostVehicles.h"

#include "block/ItemIds.h"
#include "game/sidemodes/Cars.h"
#include "session/sim/BlockDrops.h"
#include "world/machines/JadeMachines.h"
#include "session/netplay/GameplayRequests.h"
#include "session/netplay/GuestChecks.h"
#include "server/HostWorld.h"
#include "session/Session.h"
#include "session/play/VehicleDriving.h"
#include "session/story/DealershipHeist.h"
#include "world/ContainerStore.h"
#include "dimension/Dimension.h"
#include "world/machines/MachineSimulation.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

// Cannot collide with a dealership car, whose id is 0x100 or higher.
constexpr uint32_t kBusId = 1;
constexpr uint8_t kNoDriver = 255;
constexpr float kBusReach = 5.0f;
constexpr float kCarReach = 4.5f;
constexpr float kPlaceReach = 7.0f;
constexpr int kDealershipSlots = 5;
// Shares a byte with the slot number, which takes the low seven bits.
constexpr uint8_t kPaidBit = 0x80;
constexpr uint8_t kContainerState = 3;
constexpr uint8_t kMachineState = 1;

enum Action : uint8_t { Enter = 0, Leave = 1, PlaceBus = 2, TakeCar = 3 };

// Ignores height, so a guest standing above or below a vehicle can still be within reach of it.
float horizontal(const glm::vec3& a, const glm::vec3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Id 0 matches no car, even one that still carries 0. The pointer goes into the vector, so adding
// a car invalidates it.
Car* carById(std::vector<Car>& cars, uint32_t id)
{
    for (Car& c : cars)
        if (id != 0 && c.id == id)
            return &c;
    return nullptr;
}

// The current driver counts as free, so a repeated enter from the same guest succeeds.
bool freeFor(uint8_t driver, uint8_t client)
{
    return driver == kNoDriver || driver == client;
}

// Boards a vehicle that is within reach and has no other driver. Reach is measured from the
// sender's replicated position, not from anything in the action.
bool enter(const net::VehicleAction& a, const VehicleSender& who, VehicleYard& y)
{
    if (a.vehicle == kBusId) {
        if (!y.bus.active || !freeFor(y.bus.driver, a.client) || horizontal(who.pos, y.bus.pos) > kBusReach)
            return false;
        y.bus.driver = a.client;
        return true;
    }
    Car* car = carById(y.cars, a.vehicle);
    if (car == nullptr || !freeFor(car->driver, a.client) || horizontal(who.pos, car->pos) > kCarReach)
        return false;
    // A car starts from rest with full nitro whoever drove it before, while the bus above keeps
    // its state and only changes driver.
    car->driver = a.client;
    car->speed = car->steer = 0.0f;
    car->settled = false;
    car->nitro = 100.0f;
    car->rpm = 0.15f;
    return true;
}

// Only the recorded driver can leave a vehicle. There is no reach test, since the driver match
// already ties the guest to it.
bool leave(const net::VehicleAction& a, VehicleYard& y)
{
    if (a.vehicle == kBusId) {
        if (!y.bus.active || y.bus.driver != a.client)
            return false;
        y.bus.driver = kNoDriver;
        y.bus.speed = 0.0f;
        y.bus.vy = 0.0f;
        return true;
    }
    Car* car = carById(y.cars, a.vehicle);
    if (car == nullptr || car->driver != a.client)
        return false;
    // The motion values are cleared with the driver, so the parked car keeps no speed, pitch or
    // roll from its last step.
    car->driver = kNoDriver;
    car->boosting = false;
    car->rpm = car->speed = car->steer = car->pitch = car->roll = 0.0f;
    return true;
}

bool placeBus(const net::VehicleAction& a, const VehicleSender& who, VehicleYard& y)
{
    // The finite tests must come before the distance: a NaN distance compares false with the limit
    // and would pass as near. Without a solidAt probe the cells can't be checked, so the bus is
    // refused.
    if (who.heldItem != items::DovUreziviBus || y.bus.active || !finiteVec(a.pos) || !std::isfinite(a.yaw) ||
        glm::distance(who.pos, a.pos) > kPlaceReach || !y.solidAt)
        return false;
    // The bus needs its own cell and the one above it clear of solid blocks.
    const glm::ivec3 cell = cellOf(a.pos);
    if (y.solidAt(cell) || y.solidAt(cell + glm::ivec3(0, 1, 0)))
        return false;
    BusDriveState placed;
    placed.pos = a.pos;
    placed.yaw = a.yaw;
    placed.active = true;
    placed.fuel = 100.0f; // the guest who places it boards it
    placed.driver = a.client;
    y.bus = placed;
    return true;
}

// Takes one display car, once per slot. A slot byte of 0x83 means slot 3, paid: it sets bit 0x08
// in takenSlots and gives car id 0x103, and no heist starts.
bool takeCar(const net::VehicleAction& a, const VehicleSender& who, VehicleYard& y, uint32_t& id)
{
    const int slot = a.slot & 0x7F;
    if (slot >= kDealershipSlots || (y.takenSlots & (1u << slot)) != 0 || !y.siteFound)
        return false;
    const glm::vec2 offset = dealershipCarOffset(slot);
    // The guest's own height fills y only to complete the vector, as the reach test is horizontal.
    const glm::vec3 spot(static_cast<float>(y.site.x) + offset.x, who.pos.y, static_cast<float>(y.site.z) + offset.y);
    if (horizontal(who.pos, spot) > kCarReach)
        return false;
    // Marked only after every check has passed, so a refused request leaves the slot available.
    y.takenSlots = static_cast<uint8_t>(y.takenSlots | (1u << slot));
    Car car;
    car.id = static_cast<uint32_t>(slot) | 0x100u;
    car.slot = static_cast<uint8_t>(slot);
    car.driver = a.client;
    // Floor matters for negative coordinates: -3.5 lies in column -4, where a plain cast would
    // give -3. Without a terrain source the ground counts as 64, which puts the car at 65.03.
    const int ground = y.terrainHeight ? y.terrainHeight(static_cast<int>(std::floor(spot.x)),
                                                         static_cast<int>(std::floor(spot.z)))
                                       : 64;
    car.pos = glm::vec3(spot.x, static_cast<float>(ground) + 1.03f, spot.z);
    car.yaw = dealershipCarYaw(slot);
    car.model = static_cast<uint8_t>(dealershipCarModel(slot));
    car.nitro = 100.0f;
    y.cars.push_back(car);
    // A car taken without the paid bit starts the heist, once the car is already in the yard.
    if ((a.slot & kPaidBit) == 0 && y.startHeist)
        y.startHeist();
    id = car.id;
    return true;
}

} // namespace

// Echoes the request id and action so the guest can match the answer to its request. A sender who
// is absent or has a position that isn't finite gets that echo back with nothing applied, and so
// does an unknown action.
net::VehicleResult answerVehicleAction(const net::VehicleAction& a, const VehicleSender& sender, VehicleYard& yard)
{
    net::VehicleResult out;
    out.requestId = a.requestId;
    out.action = a.action;
    out.vehicle = a.vehicle;
    if (!sender.present || !finiteVec(sender.pos))
        return out;
    switch (a.action) {
    case Enter: out.ok = enter(a, sender, yard); break;
    case Leave: out.ok = leave(a, yard); break;
    case PlaceBus:
        out.ok = placeBus(a, sender, yard);
        // The answer names the bus even when placing fails, whatever vehicle the guest sent.
        out.vehicle = kBusId;
        out.placed = out.ok;
        break;
    case TakeCar: {
        uint32_t id = 0;
        out.ok = takeCar(a, sender, yard, id);
        // The new car's id replaces the requested one only on success.
        if (out.ok)
            out.vehicle = id;
        break;
    }
    default: break;
    }
    return out;
}

// Frees vehicles whose driver has no entry among the current controls, so a guest who vanished
// doesn't block the seat. Only the driver is cleared; speed and position stay.
void dropSilentDrivers(VehicleYard& yard, const std::vector<net::VehicleControl>& controls)
{
    const auto sends = [&controls](uint8_t driver) {
        for (const net::VehicleControl& c : controls)
            if (c.client == driver)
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

namespace {

// Gathers what the vehicle rules need. Without an Overworld the two probes stay empty: placeBus
// then refuses and takeCar falls back to its fixed ground height. The lambdas hold the session and
// the dimension by address, so a yard is for use within one call.
VehicleYard yardOf(Session& s)
{
    VehicleYard y{s.bus, s.cars, s.world.level.dealershipCarsTaken, false, glm::ivec3(0), {}, {}, {}};
    y.siteFound = s.world.worldState.dealershipFound;
    y.site = s.world.worldState.dealershipSite;
    if (Dimension* d = s.world.dimensions[0].get()) {
        y.solidAt = [d](const glm::ivec3& c) { return vehicleSolidAt(d->world, c.x, c.y, c.z); };
        y.terrainHeight = [d](int x, int z) { return d->generator().terrainHeightAt(x, z); };
    }
    y.startHeist = [&s] { lockHeistWorld(s.world, HeistTarget::Car); };
    return y;
}

// Position and held item come from the replicated state, so an action can't claim them. A guest in
// another dimension yields an empty sender.
VehicleSender overworldSender(const std::vector<net::PlayerState>& states, uint8_t client)
{
    for (const net::PlayerState& p : states)
        if (p.playerId == client && isDim(p.dimension, DimId::Overworld))
            return {true, p.pos, p.held};
    return {};
}

} // namespace

void handleContainerUpdates(Session& s)
{
    net::Host& h = *s.world.host;
    for (const net::ContainerUpdate& u : h.drainContainerUpdates()) {
        Dimension* d = requestDimension(s, u.client, u.dim);
        if (d == nullptr || u.pos.y < 0 || u.pos.y > 255)
            continue;
        const BlockId block = d->world.getBlock(u.pos.x, u.pos.y, u.pos.z);
        // Other blocks are ignored, so an update can't create a container where none stands.
        if (!MachineSimulation::isSharedContainerBlock(block))
            continue;
        // A natural chest or locker a guest opens first gets its loot now.
        if (block == BlockId::Chest)
            fillNaturalLoot(*d, u.pos, s.world.seed);
        else if (block == BlockId::ZodazedSchoolLocker)
            fillZodazedLocker(*d, u.pos, std::nullopt);
        // Read after the loot is filled in, so the merge sees the natural contents. A container
        // with no entry yet gets empty slots and is fetched again.
        ContainerStore::Slots* stored = d->containers.get(u.pos);
        if (stored == nullptr) {
            d->containers.set(u.pos, ContainerStore::Slots{});
            stored = d->containers.get(u.pos);
        }
        const bool hub = block == BlockId::MachineManagementHub;
        // A forced update skips the merge and just has the host's contents sent out. Otherwise a
        // merge that returns false ends here, except for the hub, whose machines are still sent.
        if (!u.force && !MachineSimulation::mergeClientSlots(block, *stored, u.slots) && !hub)
            continue;
        // Separates instances that share a dimension id: a pocket goes by its seed, a dungeon by
        // the sender's run. It stays 0 elsewhere and for a guest with no run.
        uint32_t group = 0;
        if (isDim(u.dim, DimId::JorvPocket))
            group = d->seed;
        else if (isDim(u.dim, DimId::Dungeon))
            if (const auto run = s.world.hostPlayers.dungeonGroupOfPlayer.find(u.client);
                run != s.world.hostPlayers.dungeonGroupOfPlayer.end())
                group = run->second;
        h.broadcastContainerState(u.dim, u.pos, *stored, kContainerState, group);
        if (!hub)
            continue;
        // The hub's machines follow, so the guests' overview shows their contents.
        for (const JadeMachines::MachineOverview& m :
             JadeMachines::machineManagementOverview(d->world, d->containers, d->automationVaults, u.pos)) {
            const glm::ivec3 at(m.x, m.y, m.z);
            if (const ContainerStore::Slots* machine = d->containers.get(at))
                h.broadcastContainerState(u.dim, at, *machine, kMachineState, group);
        }
    }
}

void handleVehicleActions(Session& s)
{
    net::Host& h = *s.world.host;
    const std::vector<net::VehicleAction> actions = h.drainVehicleActions();
    if (actions.empty())
        return;
    const std::vector<net::PlayerState> states = h.remoteStates();
    // One yard serves the whole batch in order, so when two guests ask for the same empty bus, the
    // second finds it taken.
    VehicleYard yard = yardOf(s);
    for (const net::VehicleAction& a : actions) {
        // An action aimed at another dimension gets an empty sender, so it is still answered but
        // changes nothing.
        const VehicleSender who = isDim(a.dim, DimId::Overworld) ? overworldSender(states, a.client) : VehicleSender{};
        h.sendVehicleResult(a.client, answerVehicleAction(a, who, yard));
    }
}

void stepGuestVehicles(Session& s)
{
    net::Host& h = *s.world.host;
    const std::vector<net::VehicleControl> controls = h.vehicleControls();
    VehicleYard yard = yardOf(s);
    // Runs before the Overworld test, so silent drivers lose their seats even when nothing can be
    // stepped.
    dropSilentDrivers(yard, controls);
    const Dimension* overworld = s.world.dimensions[0].get();
    if (overworld == nullptr)
        return;
    const std::vector<net::PlayerState> states = h.remoteStates();
    const VehicleWorldProbe carProbe = vehicleWorldProbe(*overworld, false);
    const VehicleWorldProbe busProbe = vehicleWorldProbe(*overworld, true);
    const float dt = s.world.stepLength;
    for (const net::VehicleControl& c : controls) {
        // Clamping doesn't remove a NaN, so such inputs are dropped before they can reach the
        // vehicle's motion.
        if (!overworldSender(states, c.client).present || !std::isfinite(c.steer) || !std::isfinite(c.throttle))
            continue;
        const float steer = std::clamp(c.steer, -1.0f, 1.0f);
        const float throttle = std::clamp(c.throttle, -1.0f, 1.0f);
        // The seat is checked again on each pass: naming a vehicle in a control moves nothing
        // unless the host has this guest as its driver.
        if (c.vehicle == kBusId && s.bus.active && s.bus.driver == c.client) {
            BusDriveInput in;
            in.steer = steer;
            in.throttle = throttle;
            in.brake = (c.flags & 1) != 0;
            in.boost = (c.flags & 2) != 0;
            in.lift = (c.flags & 4) != 0;
            stepBus(s.bus, in, busProbe, dt);
        }
        for (Car& car : s.cars) {
            if (car.id != c.vehicle || car.driver != c.client)
                continue;
            CarInput in;
            in.steer = steer;
            // Cars take on or off pedals instead of the bus's graded throttle: 0.5 accelerates,
            // -0.5 brakes and 0.05 does neither.
            in.throttle = throttle > 0.08f;
            in.brake = throttle < -0.08f;
            in.handbrake = (c.flags & 1) != 0;
            in.nitro = (c.flags & 2) != 0;
            stepCar(car, in, carProbe, dt);
        }
    }
}

} // namespace tevak2
