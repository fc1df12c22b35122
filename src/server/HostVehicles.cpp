#include "server/HostVehicles.h"

#include "server/VehicleStates.h"
#include "block/ItemIds.h"
#include "game/sidemodes/Cars.h"
#include "server/BlockDrops.h"
#include "world/machines/JadeMachines.h"
#include "game/sidemodes/BusDrive.h"
#include "server/GuestChecks.h"
#include "server/GuestContainers.h"
#include "server/GuestEdits.h"
#include "server/GuestRefusals.h"
#include "server/SurvivalItems.h"
#include "entity/Player.h"
#include "server/HostWorld.h"
#include "server/HeistWorld.h"
#include "server/WorldSession.h"
#include "world/ContainerStore.h"
#include "dimension/Dimension.h"
#include "world/machines/MachineSimulation.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

namespace tevak2 {

namespace {

constexpr uint8_t kContainerState = 3;
constexpr uint8_t kMachineState = 1;
// How long a state the host showed a guest may still come back from its game.
constexpr double kEchoSeconds = 1.0;
// How far back a state the host sent may still be what the guest's game shows.
constexpr double kShownSeconds = 5.0;

} // namespace

namespace {

VehicleYard yardOf(WorldSession& w)
{
    VehicleYard y{w.bus, w.cars, w.level.dealershipCarsTaken, false, glm::ivec3(0), {}, {}, {}};
    y.siteFound = w.worldState.dealershipFound;
    y.site = w.worldState.dealershipSite;
    if (Dimension* d = w.dimensions[0].get()) {
        y.solidAt = [d](const glm::ivec3& c) { return vehicleSolidAt(d->world, c.x, c.y, c.z); };
        y.terrainHeight = [d](int x, int z) { return d->generator().terrainHeightAt(x, z); };
    }
    y.startHeist = [&w] { lockHeistDifficulty(w, HeistTarget::Car); };
    return y;
}

// A natural chest or locker a guest opens first gets its loot now.
void rollContainerLoot(Dimension& d, const glm::ivec3& pos, BlockId block, uint32_t worldSeed)
{
    if (block == BlockId::Chest)
        fillNaturalLoot(d, pos, worldSeed);
    else if (block == BlockId::ZodazedSchoolLocker)
        fillZodazedLocker(d, pos, std::nullopt);
}

VehicleSender overworldSender(const std::vector<net::PlayerState>& states, uint8_t client)
{
    for (const net::PlayerState& p : states)
        if (p.id == client && isDim(p.dimension, DimId::Overworld))
            return {true, p.pos, p.held};
    return {};
}

// The sender of an action, its pack bound outside Creative.
VehicleSender packedSender(net::Host& h, const std::vector<net::PlayerState>& states, uint8_t client)
{
    VehicleSender who = overworldSender(states, client);
    if (h.guestMode(client).value_or(0) == static_cast<uint8_t>(GameMode::Creative))
        return who;
    who.packCount = [&h, client](uint16_t item) { return h.givenCount(client, item); };
    who.pack = [&h, client](uint16_t item, int64_t n) { h.movePack(client, item, n); };
    return who;
}

} // namespace

namespace {

// The sender as the container judge reads it: where the host holds it in the
// update's world, its eye at its body's height, its granted mode and what it could hold.
ContainerSender containerSender(net::Host& h, const std::vector<net::PlayerState>& states,
                                const net::ContainerUpdate& u)
{
    ContainerSender s;
    for (const net::PlayerState& p : states)
        if (p.id == u.client && p.dimension == u.dim) {
            s.present = true;
            s.pos = p.pos;
        }
    // Made in a world it was just moved out of: where the host last held it there.
    if (!s.present)
        if (const std::optional<net::PlayerState> left = h.leftWorldState(u.client, u.dim)) {
            s.present = true;
            s.pos = left->pos;
        }
    const uint8_t mode = h.guestMode(u.client).value_or(0);
    s.eyeHeight = 1.62f * senderBodyScale(mode, 1.0f);
    s.creative = mode == static_cast<uint8_t>(GameMode::Creative);
    s.couldHold = [&h, client = u.client](ItemId item) { return survivalHoldable(item) || h.gaveItem(client, item); };
    s.packCount = [&h, client = u.client](ItemId item) { return h.givenCount(client, item); };
    s.holdsCaged = [&h, client = u.client](const std::vector<CagedAnimalData>& caged) {
        return h.holdsCagedAnimals(client, caged);
    };
    return s;
}

uint32_t containerGroup(WorldSession& w, const net::ContainerUpdate& u, const Dimension& d)
{
    if (isDim(u.dim, DimId::JorvPocket))
        return d.seed;
    if (isDim(u.dim, DimId::Dungeon))
        if (const auto run = w.hostPlayers.dungeonGroupOfPlayer.find(u.client); run != w.hostPlayers.dungeonGroupOfPlayer.end())
            return run->second;
    return 0;
}

// What a guest took out of a shared container the host gave it: it may hold
// that item, whatever the tables say, as it could the host's own grant. What
// it put in left its pack.
void noteTakenItems(net::Host& h, uint8_t client, BlockId block, const ContainerStore::Slots& before,
                    const ContainerStore::Slots& after)
{
    std::map<ItemId, int64_t> gained;
    for (size_t i = 0; i < before.size(); ++i) {
        // A machine's settings are no items to gain.
        if (!containerItemSlot(block, i))
            continue;
        if (!before[i].empty() && before[i].count > 0)
            gained[before[i].id] += before[i].count;
        if (!after[i].empty() && after[i].count > 0)
            gained[after[i].id] -= after[i].count;
    }
    for (const auto& [item, n] : gained)
        h.movePack(client, item, n);
    // The animals of the cages it took are its own now; those it put in are not.
    for (const CagedAnimalData& a : cagedAnimalsPut(block, after, before))
        h.noteCagedGiven(client, a);
    for (const CagedAnimalData& a : cagedAnimalsPut(block, before, after))
        h.noteCagedLeft(client, a);
}

// How many of an item a slot holds.
int64_t countIn(const ItemStack& s, ItemId item)
{
    return !s.empty() && s.id == item && s.count > 0 ? s.count : 0;
}

// A refused change leaves the pack as it was, but the guest's game already
// made it: what it put in comes back to it, as much as the pack holds, and
// what it took out goes from it again, the pack never having got it. A take is
// counted from the least the slot held in what the host showed it lately, so
// a view behind the host's costs the guest nothing it did not take.
void undoRefusedChange(net::Host& h, const net::ContainerUpdate& u, BlockId block, const ContainerStore::Slots& kept,
                       const std::vector<ToldContainer>& told)
{
    if (h.guestMode(u.client).value_or(0) == static_cast<uint8_t>(GameMode::Creative))
        return;
    std::map<ItemId, int64_t> put, took;
    for (size_t i = 0; i < u.slots.size() && i < kept.size(); ++i) {
        if (!containerItemSlot(block, i))
            continue;
        const ItemStack& sent = u.slots[i];
        if (!sent.empty() && sent.count > 0)
            put[sent.id] += sent.count;
        if (!kept[i].empty() && kept[i].count > 0) {
            const ItemId item = kept[i].id;
            put[item] -= kept[i].count;
            int64_t shown = kept[i].count;
            for (const ToldContainer& t : told)
                shown = std::min(shown, countIn(t.slots[i], item));
            took[item] += std::max<int64_t>(0, shown - countIn(sent, item));
        }
    }
    // A caged animal the guest holds comes back in its cage, as it went.
    std::vector<CagedAnimalData> caged;
    for (const CagedAnimalData& a : cagedAnimalsPut(block, kept, u.slots)) {
        caged.push_back(a);
        if (!h.holdsCagedAnimals(u.client, caged)) {
            caged.pop_back();
            continue;
        }
        ItemStack cage(items::AnimalCage, 1);
        cage.caged = a;
        h.sendRefund(u.client, cage);
        put[items::AnimalCage] -= 1;
    }
    for (const auto& [item, n] : put) {
        const int64_t held = int64_t{h.givenCount(u.client, item)} -
                             (item == items::AnimalCage ? static_cast<int64_t>(caged.size()) : 0);
        const int64_t back = std::min<int64_t>(n, held);
        if (back > 0)
            h.sendRefund(u.client, item, static_cast<uint16_t>(std::min<int64_t>(back, 0xFFFF)));
    }
    for (const auto& [item, n] : took) {
        // What it moved to another slot of the container it still holds there.
        int64_t moved = 0;
        for (size_t i = 0; i < u.slots.size() && i < kept.size(); ++i)
            if (containerItemSlot(block, i))
                moved += std::max<int64_t>(0, countIn(u.slots[i], item) - countIn(kept[i], item));
        const int64_t gone = std::min<int64_t>(n - moved, 0xFFFF);
        if (gone > 0)
            h.sendAdminAction(u.client, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Take), item,
                                                         static_cast<int32_t>(gone), 0});
    }
}

void refuseContainer(WorldSession& w, const net::ContainerUpdate& u, ContainerRefusal why)
{
    char what[96];
    std::snprintf(what, sizeof what, "container update at (%d, %d, %d)", u.pos.x, u.pos.y, u.pos.z);
    noteGuestRefusal(w.hostPlayers.refusals, u.client, GuestRequestKind::Container, what, containerRefusalText(why),
                     w.now);
}

// The judged update: true when the container's state goes out (an open, a
// change, or the host's contents to undo a refused change).
bool judgeUpdate(WorldSession& w, net::Host& h, const std::vector<net::PlayerState>& states,
                 const net::ContainerUpdate& u, Dimension& d, BlockId block)
{
    ContainerSender sender = containerSender(h, states, u);
    sender.now = w.now;
    GuestContainers& open = w.hostPlayers.containers;
    if (u.closing) {
        judgeContainerClose(open, u);
        return false;
    }
    if (u.readOnly) {
        // Asked first: a judged open is remembered as the guest's.
        const ContainerRefusal why = block == BlockId::Chest && dealershipGuarded(w, d, u.pos)
                                         ? ContainerRefusal::DealershipUnlocked
                                         : judgeContainerOpen(open, u, d.world, sender);
        if (why != ContainerRefusal::None) {
            refuseContainer(w, u, why);
            return false;
        }
        rollContainerLoot(d, u.pos, block, w.seed);
        // A machine the world came with learns what it is when first opened, as
        // the host's own opening teaches it.
        if (JadeMachines::isMachine(block))
            JadeMachines::rememberType(d.containers.at(u.pos), block);
        return true;
    }
    ContainerStore::Slots* stored = d.containers.get(u.pos);
    const ContainerStore::Slots before = stored != nullptr ? *stored : ContainerStore::Slots{};
    ContainerSlots taken{};
    std::vector<ToldContainer> told;
    for (const net::Host::ContainerTold& t : h.containerStatesTold(u.client, u.dim, u.pos, w.now, kEchoSeconds))
        told.push_back({t.at, t.slots});
    std::map<ItemId, int32_t> beyond;
    const ContainerRefusal why = judgeContainerChange(open, u, d.world, block, before, told, sender, taken, &beyond);
    std::vector<ToldContainer> shown;
    for (const net::Host::ContainerTold& t : h.containerStatesTold(u.client, u.dim, u.pos, w.now, kShownSeconds))
        shown.push_back({t.at, t.slots});
    if (why != ContainerRefusal::None) {
        refuseContainer(w, u, why);
        undoRefusedChange(h, u, block, before, shown);
        // What the guest's game shows goes back to the host's contents; a
        // container the host never made stays unmade (its loot is still to roll).
        return stored != nullptr;
    }
    rollContainerLoot(d, u.pos, block, w.seed);
    stored = &d.containers.at(u.pos);
    const ContainerStore::Slots rolled = *stored;
    ContainerStore::Slots merged = rolled;
    MachineSimulation::mergeClientSlots(block, merged, taken);
    if (const ContainerRefusal beyond = judgeContainerPuts(sender, block, rolled, merged); beyond != ContainerRefusal::None) {
        refuseContainer(w, u, beyond);
        undoRefusedChange(h, u, block, rolled, shown);
        return true;
    }
    *stored = merged;
    noteTakenItems(h, u.client, block, rolled, merged);
    // What its game took that the slot no longer held goes from it again.
    if (!sender.creative)
        for (const auto& [item, n] : beyond)
            h.sendAdminAction(u.client, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Take), item,
                                                         std::min<int32_t>(n, 0xFFFF), 0});
    // Answered even when nothing changed: the guest's game holds its moves
    // until a state says the host has judged them.
    return true;
}

} // namespace

void handleContainerUpdates(WorldSession& w)
{
    net::Host& h = *w.host;
    const std::vector<net::ContainerUpdate> updates = h.drainContainerUpdates();
    if (updates.empty())
        return;
    const std::vector<net::PlayerState> states = h.clientStates();
    for (const net::ContainerUpdate& u : updates) {
        h.answerContainerUpdate(u.client, u.seq);
        Dimension* d = requestDimension(w, u.client, u.dim);
        if (d == nullptr || u.pos.y < 0 || u.pos.y > 255)
            continue;
        const BlockId block = d->world.getBlock(u.pos.x, u.pos.y, u.pos.z);
        if (!MachineSimulation::isSharedContainerBlock(block) || !judgeUpdate(w, h, states, u, *d, block))
            continue;
        const ContainerStore::Slots* stored = d->containers.get(u.pos);
        if (stored == nullptr) {
            d->containers.set(u.pos, ContainerStore::Slots{});
            stored = d->containers.get(u.pos);
        }
        const uint32_t group = containerGroup(w, u, *d);
        h.broadcastContainerState(u.dim, u.pos, *stored, kContainerState, group);
        if (block != BlockId::MachineManagementHub)
            continue;
        // The hub's machines follow, so the guests' overview shows their contents.
        for (const JadeMachines::MachineOverview& m :
             JadeMachines::machineManagementOverview(d->world, d->containers, d->automationVaults, u.pos)) {
            const glm::ivec3 at = m.position;
            if (const ContainerStore::Slots* machine = d->containers.get(at))
                h.broadcastContainerState(u.dim, at, *machine, kMachineState, group);
        }
    }
}

void handleVehicleActions(WorldSession& w)
{
    net::Host& h = *w.host;
    const std::vector<net::InVehicleAction> actions = h.drainVehicleActions();
    if (actions.empty())
        return;
    const std::vector<net::PlayerState> states = h.clientStates();
    VehicleYard yard = yardOf(w);
    for (const net::InVehicleAction& a : actions) {
        const VehicleSender who = isDim(a.dimension, DimId::Overworld) ? packedSender(h, states, a.clientId) : VehicleSender{};
        h.sendVehicleResult(a.clientId, answerVehicleAction(a, who, yard));
    }
}

void stepGuestVehicles(WorldSession& w)
{
    BusDriveState& bus = w.bus;
    std::vector<Car>& cars = w.cars;
    net::Host& h = *w.host;
    const std::vector<net::InVehicleControl> controls = h.vehicleControls();
    VehicleYard yard = yardOf(w);
    dropSilentDrivers(yard, controls);
    const Dimension* overworld = w.dimensions[0].get();
    if (overworld == nullptr)
        return;
    const std::vector<net::PlayerState> states = h.clientStates();
    const VehicleWorldProbe carProbe = vehicleWorldProbe(*overworld, false);
    const VehicleWorldProbe busProbe = vehicleWorldProbe(*overworld, true);
    const float dt = w.stepLength;
    for (const net::InVehicleControl& c : controls) {
        if (!overworldSender(states, c.clientId).present || !std::isfinite(c.steer) || !std::isfinite(c.throttle))
            continue;
        const float steer = std::clamp(c.steer, -1.0f, 1.0f);
        const float throttle = std::clamp(c.throttle, -1.0f, 1.0f);
        if (c.vehicleId == kBusVehicleId && bus.active && bus.driver == c.clientId) {
            BusDriveInput in;
            in.steer = steer;
            in.throttle = throttle;
            in.brake = (c.buttons & 1) != 0;
            in.boost = (c.buttons & 2) != 0;
            in.lift = (c.buttons & 4) != 0;
            stepBus(bus, in, busProbe, dt);
        }
        for (Car& car : cars) {
            if (static_cast<uint32_t>(car.id) != c.vehicleId || car.driver != c.clientId)
                continue;
            stepCar(car, carInputOf(steer, throttle, c.buttons), carProbe, dt);
        }
    }
}

VehicleWorldProbe vehicleWorldProbe(const Dimension& d, bool bus)
{
    VehicleWorldProbe probe;
    if (bus) {
        probe.groundHeight = [&d](float x, float z, int yHint) {
            return vehicleGroundHeight(d.world, d.generator(), static_cast<int>(std::floor(x)),
                                       static_cast<int>(std::floor(z)), yHint);
        };
    } else {
        // A car looks less far up and down its column than the bus.
        probe.groundHeight = [&d](float x, float z, int yHint) {
            const int cx = static_cast<int>(std::floor(x)), cz = static_cast<int>(std::floor(z));
            for (int y = yHint + 3; y >= yHint - 8; --y)
                if (d.world.isSolid(cx, y, cz))
                    return static_cast<float>(y + 1);
            return static_cast<float>(d.generator().terrainHeightAt(cx, cz) + 1);
        };
    }
    probe.solidAt = [&d](int x, int y, int z) { return vehicleSolidAt(d.world, x, y, z); };
    return probe;
}

} // namespace tevak2
