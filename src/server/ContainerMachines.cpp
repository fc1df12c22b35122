/*
 * Runs the smelting, radiation, cooking and fuel burning of machine blocks whose state lives in
 * container slots. Each frame tickContainerMachines advances two clocks; a due clock starts a walk
 * over the containers of a world, and each step function first checks the block at the container's
 * position. The power plant step acts on its world at once, while the campfire step only collects
 * results that finishCampfirePass applies after the walk. Both passes find the local player's
 * world through localWorld, and plant passes also cover the guests' worlds when hosting.
 */
#include "server/ContainerMachines.h"

#include "entity/EntityManager.h"
#include "world/machines/Campfire.h"
#include "entity/Player.h"
#include "crafting/Crafting.h"
#include "net/SessionRecords.h"

#include <algorithm>

namespace tevak2 {

namespace {

constexpr float kPlantPeriod = 0.25f;
// At most two passes can be owed. After a 3 second frame the clock holds 0.5, so one pass runs in
// that frame and one in the next, and the rest of the time is dropped.
constexpr float kPlantClockCap = 0.5f;
constexpr float kRadiationRange = 8.0f;
constexpr float kRadiationSeconds = 12.0f;
// Shorter than the 12 second dose, so a guest who stays in range is sent the next one about 4
// seconds before the last runs out.
constexpr double kRadiationResend = 8.0;
constexpr int kGoingCritical = 18;

bool filled(const ItemStack& s)
{
    // Both tests count: a slot can keep its id after its count has dropped to 0, and that is still
    // an empty slot.
    return s.count >= 1 && s.id != ITEM_NONE;
}

ItemStack stackOf(ItemId id, int count)
{
    ItemStack s;
    s.id = id;
    s.count = count;
    return s;
}

// Output slot 2 takes the result when it is empty or holds the same item with room.
bool produce(ContainerStore::Slots& slots, ItemId result, int count)
{
    ItemStack& out = slots[2];
    if (!filled(out)) {
        out = stackOf(result, count);
        return true;
    }
    // All or nothing: with a maximum of 64, adding 2 to 63 is refused and the slot stays as it
    // was.
    if (out.id != result || out.count + count > ItemRegistry::get(result).maxStack)
        return false;
    out.count += count;
    return true;
}

// The world the local player stands in: a run or pocket the caller names, else its slot.
Dimension* localWorld(const ContainerMachineRefs& r)
{
    return r.current ? r.current : r.dimensions[static_cast<size_t>(r.currentDim)].get();
}

void irradiate(PowerPlantPass& pass, const glm::ivec3& pos)
{
    ContainerMachineRefs& r = pass.refs;
    const glm::vec3 centre = glm::vec3(pos) + glm::vec3(0.5f);
    // Worlds are compared by address, because several runs or pockets can share one dimension
    // number. The local player is dosed on every pass in range, without the resend limit used for
    // guests.
    if (&pass.dim == localWorld(r) && glm::distance(r.player.pos, centre) < kRadiationRange)
        r.player.addEffect(EffectType::Cancer, kRadiationSeconds, 0);
    if (!r.hosting || !r.sendRadiation)
        return;
    // A guest's game applies an effect action as (effect, strength, seconds).
    const net::AdminAction dose{0, static_cast<uint8_t>(net::AdminActionKind::Effect),
                                static_cast<int32_t>(EffectType::Cancer), 0, static_cast<int32_t>(kRadiationSeconds)};
    for (const RemotePlayerSpot& remote : r.remotes) {
        if (remote.world != &pass.dim || glm::distance(remote.pos, centre) >= kRadiationRange)
            continue;
        auto it = r.state.radiationSent.find(remote.id);
        // The time is kept per player, not per plant, so two plants in range share one dose. A
        // player with no entry yet is sent one at once.
        if (it != r.state.radiationSent.end() && r.clock - it->second < kRadiationResend)
            continue;
        r.state.radiationSent[remote.id] = r.clock;
        r.sendRadiation(remote.id, dose);
    }
}

// The worlds with a player in them: the player's own wherever it is held, the
// shared dimensions guests stand in and the runs and pockets the caller names
// for them (a guest in the maze or a pocket stands in its own, not the slot's).
std::vector<Dimension*> occupiedWorlds(const ContainerMachineRefs& r)
{
    std::vector<Dimension*> out;
    const auto add = [&out](Dimension* d) {
        // A world that holds both the host and a guest must be listed once, or its plants would
        // run twice in a pass.
        if (d != nullptr && std::find(out.begin(), out.end(), d) == out.end())
            out.push_back(d);
    };
    add(localWorld(r));
    if (!r.hosting)
        return out;
    for (int id = 0; id < kDimCount; ++id) {
        const auto dim = static_cast<DimId>(id);
        if (dim == DimId::Dungeon || dim == DimId::JorvPocket)
            continue;
        if (std::any_of(r.remotes.begin(), r.remotes.end(), [dim](const RemotePlayerSpot& p) { return p.dim == dim; }))
            add(r.dimensions[static_cast<size_t>(id)].get());
    }
    for (Dimension* d : r.guestWorlds)
        add(d);
    return out;
}

} // namespace

void powerPlantStep(PowerPlantPass& pass, const glm::ivec3& pos, ContainerStore::Slots& slots)
{
    ContainerMachineRefs& r = pass.refs;
    if (pass.dim.world.getBlock(pos.x, pos.y, pos.z) != BlockId::PowerPlant)
        return;
    // The rod only has to be present; nothing in this step lowers its count.
    if (slots[1].id != items::UraniumRod || slots[1].count < 1)
        return;
    if (r.unlock)
        r.unlock(kGoingCritical);
    const ItemId input = slots[0].count >= 1 ? slots[0].id : ITEM_NONE;
    const ItemId result = input == ITEM_NONE ? ITEM_NONE : Crafting::getSmeltResult(input);
    const int count = result == ITEM_NONE ? 0 : Crafting::getSmeltResultCount(input);
    // The call to produce comes last because it changes the output slot. Input is used up only
    // after the result has been stored, so a full output costs nothing.
    if (result != ITEM_NONE && count >= 1 && produce(slots, result, count)) {
        if (--slots[0].count <= 0)
            slots[0] = ItemStack{};
        if (pass.dim.entities)
            pass.dim.entities->spawnDrop(glm::vec3(pos) + glm::vec3(0.5f, 1.1f, 0.5f), items::NuclearWaste, 1,
                                         glm::vec3(0.0f, 2.5f, 0.0f));
        if (r.hosting && r.containerChanged)
            r.containerChanged(pass.dim, pos);
        // The open screen holds its own copy of the stacks, so it is refreshed after both slots
        // have changed.
        if (&pass.dim == localWorld(r) && r.view && r.view->open && r.view->pos == pos) {
            r.view->slots = slots;
            r.view->dirty = true;
        }
    }
    // Reached even when nothing was smelted: a plant with a rod radiates with an empty input or a
    // blocked output.
    irradiate(pass, pos);
}

void campfireStep(CampfirePass& pass, const glm::ivec3& pos, ContainerStore::Slots& slots)
{
    if (pass.world.getBlock(pos.x, pos.y, pos.z) != BlockId::CampfireLit)
        return;
    // Cooking comes before the fuel is deducted, so the pass that burns the last fuel still cooks
    // for its full length.
    for (ItemId cooked : Campfire::tickCooking(slots, pass.seconds))
        pass.cooked.emplace_back(pos, cooked);
    // Fuel is counted in the first slot's count, in seconds.
    const int64_t left = int64_t{slots[0].count} - pass.seconds;
    if (left < 1) {
        slots[0].count = 0;
        pass.burntOut.push_back(pos);
    } else {
        slots[0].count = static_cast<int32_t>(left);
    }
}

// Must run after the container walk has ended, since it can erase entries from the store being
// walked.
void finishCampfirePass(ContainerMachineRefs& refs, Dimension& dim, const CampfirePass& pass)
{
    for (const auto& [pos, item] : pass.cooked) {
        if (dim.entities)
            dim.entities->spawnDrop(glm::vec3(pos) + glm::vec3(0.5f, 1.1f, 0.5f), item, 1);
        if (refs.pickupSound)
            refs.pickupSound(glm::vec3(pos) + glm::vec3(0.5f, 1.0f, 0.5f));
    }
    for (const glm::ivec3& pos : pass.burntOut) {
        dim.world.setBlock(pos.x, pos.y, pos.z, BlockId::Campfire);
        if (ContainerStore::Slots* slots = dim.containers.get(pos)) {
            (*slots)[0] = ItemStack{};
            // Clearing the fuel slot may leave other state behind, and then the container stays.
            // The slots pointer must not be used after the erase.
            if (!Campfire::hasState(*slots))
                dim.containers.erase(pos);
        }
        if (refs.blockEdited)
            refs.blockEdited(dim, pos, BlockId::Campfire);
    }
}

bool takePowerPlantPass(ContainerMachineState& state, float dt)
{
    // A negative frame time counts as zero, so the clock never runs backwards.
    state.plantClock = std::min(state.plantClock + std::max(dt, 0.0f), kPlantClockCap);
    if (state.plantClock < kPlantPeriod)
        return false;
    state.plantClock -= kPlantPeriod;
    return true;
}

int takeCampfireSeconds(ContainerMachineState& state, float dt)
{
    state.campfireClock += std::max(dt, 0.0f);
    if (state.campfireClock < 1.0f)
        return 0;
    // The fraction is carried over: a clock at 2.3 gives 2 seconds and keeps 0.3. There is no cap
    // here, so a long frame is made up in one pass.
    const int seconds = static_cast<int>(state.campfireClock);
    state.campfireClock -= static_cast<float>(seconds);
    return seconds;
}

void tickContainerMachines(ContainerMachineRefs& refs, float dt)
{
    // Returns before either clock moves, so time spent joined to a host is not owed to the
    // machines later.
    if (refs.joined)
        return;
    if (takePowerPlantPass(refs.state, dt)) {
        for (Dimension* d : occupiedWorlds(refs)) {
            PowerPlantPass pass{*d, refs};
            d->containers.forEachMut(
                [&](const glm::ivec3& pos, ContainerStore::Slots& slots) { powerPlantStep(pass, pos, slots); });
        }
    }
    if (const int seconds = takeCampfireSeconds(refs.state, dt); seconds > 0) {
        Dimension* d = localWorld(refs);
        if (!d)
            return;
        CampfirePass pass{d->world, seconds, {}, {}};
        d->containers.forEachMut(
            [&](const glm::ivec3& pos, ContainerStore::Slots& slots) { campfireStep(pass, pos, slots); });
        finishCampfirePass(refs, *d, pass);
    }
}

} // namespace tevak2
