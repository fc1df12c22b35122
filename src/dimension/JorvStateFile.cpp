/*
 * Carries a pocket dimension's loose contents to its state file and back. Saving gathers fluid
 * parcels, chests, graves, vaults, machine controls and the kept entities into one LevelData, then
 * stores changed chunks and writes the file. Restoring reads that file, refuses it when its seed
 * differs from the dimension's, and refills the same stores before it spawns the entities. The
 * fluid and entity managers may be absent, and each side then skips that part.
 */
#include "dimension/Dimension.h"

#include "block/EntityType.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "level/LevelData.h"
#include "level/SavedMachineControl.h"
#include "level/SavedMobRecord.h"
#include "world/ChunkManager.h"
#include "world/dynamics/Fluid.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

namespace tevak2 {

namespace {

constexpr uint8_t kLastStateKind = 156;
constexpr uint8_t kWolfiniaSpirit = 255; // a Wolfinia of this variant is never kept

// Dead entities and those barred from this dimension go first. The two named types are then kept
// whether or not isMobType counts them as mobs.
bool keptInPocketState(const Entity& e, DimId id)
{
    if (!e.alive || !EntityManager::canExistInDimension(e.type, id))
        return false;
    if (e.type == EntityType::RetroPhone || e.type == EntityType::CrucibleCube)
        return true;
    return isMobType(e.type) && !(e.type == EntityType::Wolfinia && e.variant == kWolfiniaSpirit);
}

void collectPocketStores(const Dimension& d, LevelData& l)
{
    const auto dim = static_cast<int32_t>(d.id);
    // Each parcel is stored with both id and seed, because restoring matches on the pair.
    if (d.fluid)
        for (const FluidParcel& p : d.fluid->parcels())
            l.flyingFluids.push_back({static_cast<uint32_t>(d.id), d.seed, p});
    d.containers.forEach([&](const glm::ivec3& p, const ContainerStore::Slots& slots) {
        l.chests.push_back({dim, p.x, p.y, p.z, slots});
    });
    d.graves.forEach([&](const glm::ivec3& p, const std::vector<ItemStack>& items) {
        l.graves.push_back({dim, p.x, p.y, p.z, items});
    });
    d.automationVaults.forEach([&](const glm::ivec3& hub, const std::vector<AutomationVaultStore::Entry>& entries) {
        LevelData::SavedAutomationVault v{dim, hub.x, hub.y, hub.z, {}};
        for (const auto& e : entries)
            v.items.push_back({e.item, static_cast<uint64_t>(e.count)});
        l.automationVaults.push_back(std::move(v));
        // Controls are saved as a flat list in which each record repeats its hub, so restoring can
        // regroup them.
        for (const AutomationVaultStore::MachineControl& c : d.automationVaults.controls(hub)) {
            l.machineControls.push_back(savedMachineControl(dim, hub, c));
        }
    });
    if (!d.entities)
        return;
    for (const Entity& e : d.entities->entities()) {
        if (!keptInPocketState(e, d.id))
            continue;
        LevelData::SavedMob m = savedMobRecord(e, dim);
        // Clears one bit and keeps the others: flags 19 become 3.
        m.flags &= static_cast<uint8_t>(~16u); // no ride to come back to
        m.inventory = e.inventory;
        l.mobs.push_back(std::move(m));
    }
}

} // namespace

bool Dimension::saveJorvState()
{
    if (statePath.empty())
        return true;
    LevelData l;
    l.seed = seed;
    l.activeDim = static_cast<int32_t>(id);
    collectPocketStores(*this, l);

    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(statePath).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
        if (ec)
            return false;
    }
    // The result is held back so that a failed chunk save still lets the state file be written.
    // With the operands of the return swapped, a false here would skip saveLevel.
    const bool chunksStored = cm->saveDirty();
    return saveLevel(statePath, l) && chunksStored;
}

// Run this once on a fresh dimension: mobs are spawned and controls appended to what is there, so
// a second run would add them again.
void Dimension::restoreJorvState()
{
    LevelData l;
    if (!loadLevel(statePath, l) || l.seed != seed)
        return;
    jorvStateRestored = true;
    if (fluid) {
        // Each parcel names its pocket; files of earlier builds left the word 0.
        for (const LevelData::FlyingFluid& f : l.flyingFluids)
            if (f.dimension == static_cast<uint32_t>(id) && (f.instance == seed || f.instance == 0))
                fluid->launch(f.parcel, fluid->lastTickTime() - 1.0);
    }
    // Set for any accepted file, even with no fluid manager or no matching parcel.
    flyingFluidRestored = true;
    for (const LevelData::Chest& c : l.chests)
        containers.set({c.x, c.y, c.z}, c.slots);
    for (const LevelData::Grave& g : l.graves)
        graves.set({g.x, g.y, g.z}, g.slots);
    // Saved counts are unsigned and the store's are signed. Capping at the signed maximum keeps a
    // larger number from turning negative in the cast.
    constexpr uint64_t kMaxCount = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    for (const LevelData::SavedAutomationVault& v : l.automationVaults) {
        std::vector<AutomationVaultStore::Entry> entries;
        for (const auto& item : v.items)
            entries.push_back({item.item, static_cast<int64_t>(std::min(item.count, kMaxCount))});
        automationVaults.setEntries({v.x, v.y, v.z}, std::move(entries));
    }
    for (const LevelData::SavedMachineControl& r : l.machineControls) {
        const glm::ivec3 hub{r.hubX, r.hubY, r.hubZ};
        // Each record holds one machine, so the hub's list is read, extended by one and put back;
        // three records for a hub leave three controls.
        std::vector<AutomationVaultStore::MachineControl> list = automationVaults.controls(hub);
        AutomationVaultStore::MachineControl c;
        c.machine = {r.machineX, r.machineY, r.machineZ};
        c.recipe = r.recipe;
        c.amount = r.amount;
        c.completed = r.completed;
        c.name = r.name;
        // Flags of 5 mean configured and repeating but not active.
        c.configured = (r.flags & 1) != 0;
        c.active = (r.flags & 2) != 0;
        c.repeating = (r.flags & 4) != 0;
        list.push_back(std::move(c));
        automationVaults.setControls(hub, std::move(list));
    }
    if (!entities)
        return;
    for (const LevelData::SavedMob& m : l.mobs) {
        const auto type = static_cast<EntityType>(m.type);
        // Written as a negated comparison so that a NaN health is refused too; a test for health
        // <= 0 would let it through.
        if (m.type > kLastStateKind || !(m.health > 0.0f) || type == EntityType::Zorvek
            || !EntityManager::canExistInDimension(type, id))
            continue;
        Entity& e = entities->spawn(type, {m.x, m.y, m.z});
        restoreSavedMobFields(*entities, e, m);
        e.inventory = m.inventory;
    }
}

} // namespace tevak2
