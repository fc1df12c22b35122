/*
 * Copies one dimension's share of the level record into a live dimension, matching each record's
 * saved dimension number against the dimension's id. restoreDimension looks up the slot, and
 * restoreDimensionState runs the five steps in a fixed order. Containers have to go in before
 * vaults, because the vault step reads each hub's container slots to settle the page they show.
 * Containers, graves, vaults and mobs are left alone when jorvStateRestored is set, while
 * pollution is replaced either way.
 */
#include "server/DimensionRestore.h"

#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "dimension/Dimension.h"
#include "level/LevelData.h"
#include "level/SavedMobRecord.h"
#include "server/WorldSession.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tevak2 {

namespace {

constexpr uint8_t kLastKind = 156;
constexpr uint8_t kNeverRestored = 83; // the boss returns through its own encounter
constexpr uint8_t kRider = static_cast<uint8_t>(EntityType::Secondman);
// Bit 4 of a saved mob's flags; on a rider it means the mob was mounted when saved.
constexpr uint8_t kRodeFlag = 16;
constexpr float kMountReach = 4.0f;

// Guards the steps that would otherwise overwrite or duplicate what the dimension has already
// loaded for itself.
bool ownState(const Dimension& d)
{
    return d.jorvStateRestored;
}

bool isStack(const ItemStack& s)
{
    return s.id != ITEM_NONE && s.count > 0;
}

// The nearest live cube within reach, the first found on a tie; 0 for none.
uint32_t nearestMount(const EntityManager& em, uint32_t self, const glm::vec3& at)
{
    uint32_t best = 0;
    float bestDist = kMountReach * kMountReach;
    bool found = false;
    // The pending list is searched too, since mobs spawned earlier in the same restore may not
    // have joined the main list yet.
    for (const std::vector<Entity>* list : {&em.entities(), &em.pending()})
        for (const Entity& e : *list) {
            if (!e.alive || e.netId == self)
                continue;
            if (e.type != EntityType::ToskoCube && e.type != EntityType::LegacyOhioMob)
                continue;
            const glm::vec3 d = e.pos - at;
            const float dist = d.x * d.x + d.y * d.y + d.z * d.z;
            // Distances stay squared, so reach is 16. A first cube exactly 4 blocks away is
            // accepted through the second test; after that a cube must be strictly nearer, so of
            // two cubes at squared distance 9 the earlier one wins.
            if (dist < bestDist || (!found && dist <= bestDist)) {
                best = e.netId;
                bestDist = dist;
                found = true;
            }
        }
    return best;
}

} // namespace

// Works on the raw saved number, so it can be asked before any cast to EntityType. The gaps are 29
// to 34, 129, 136 to 141, 151 to 153 and everything from 156 up.
bool persistableMobKind(uint8_t type)
{
    if (type == 25)
        type = 6;
    return type <= 28 || (type >= 35 && type <= 128) || (type >= 130 && type <= 135) ||
           (type >= 142 && type <= 150) || type == 154 || type == 155;
}


void restoreContainers(const LevelData& level, Dimension& d)
{
    if (ownState(d))
        return;
    const auto dim = static_cast<int32_t>(d.id);
    for (const LevelData::Chest& c : level.chests)
        if (c.dim == dim)
            d.containers.set({c.x, c.y, c.z}, c.slots);
}

// Empty slots are dropped and the rest close up, so a stack's index in the restored grave can
// differ from its saved index. A grave with nothing left in it is not created.
void restoreGraves(const LevelData& level, Dimension& d)
{
    if (ownState(d))
        return;
    const auto dim = static_cast<int32_t>(d.id);
    for (const LevelData::Grave& g : level.graves) {
        if (g.dim != dim)
            continue;
        std::vector<ItemStack> kept;
        for (const ItemStack& s : g.slots)
            if (isStack(s))
                kept.push_back(s);
        if (!kept.empty())
            d.graves.set({g.x, g.y, g.z}, std::move(kept));
    }
}

// Has no ownState check on purpose of the rule that the level's list always applies. Clearing
// first means a chunk missing from the list ends up without points instead of keeping an old
// value.
void restorePollution(const LevelData& level, Dimension& d)
{
    const auto dim = static_cast<int32_t>(d.id);
    d.pollution.clear();
    for (const LevelData::SavedPollution& p : level.pollution)
        if (p.dim == dim && p.points > 0)
            d.pollution.setPoints({p.x, p.z}, p.points);
}

void restoreVaults(const LevelData& level, Dimension& d)
{
    if (ownState(d))
        return;
    const auto dim = static_cast<int32_t>(d.id);
    // Starts from an empty store, unlike containers and graves, which are added to what is there.
    d.automationVaults = AutomationVaultStore{};
    constexpr uint64_t kMaxCount = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    for (const LevelData::SavedAutomationVault& v : level.automationVaults) {
        if (v.dim != dim)
            continue;
        std::vector<AutomationVaultStore::Entry> entries;
        // Saved counts are unsigned 64-bit but the store holds signed ones. Without the clamp a
        // count of 2^63 would turn negative; with it, it becomes 2^63 - 1.
        for (const auto& item : v.items)
            if (item.item != ITEM_NONE && item.count != 0)
                entries.push_back({item.item, static_cast<int64_t>(std::min(item.count, kMaxCount))});
        d.automationVaults.setEntries({v.x, v.y, v.z}, std::move(entries));
    }
    // One list per hub, in the saved order of its first appearance.
    std::vector<std::pair<glm::ivec3, std::vector<AutomationVaultStore::MachineControl>>> hubs;
    for (const LevelData::SavedMachineControl& r : level.machineControls) {
        if (r.dim != dim)
            continue;
        const glm::ivec3 hub{r.hubX, r.hubY, r.hubZ};
        const uint64_t key = positionKey(hub);
        auto it = std::find_if(hubs.begin(), hubs.end(), [&](const auto& h) { return positionKey(h.first) == key; });
        // The iterator is taken anew from insert, because growing the vector can move its elements
        // and leave the old one dangling.
        if (it == hubs.end())
            it = hubs.insert(hubs.end(), {hub, {}});
        AutomationVaultStore::MachineControl c;
        c.machine = {r.machineX, r.machineY, r.machineZ};
        c.recipe = r.recipe;
        c.amount = r.amount;
        c.completed = r.completed;
        c.name = r.name;
        // The three switches share one number: flags 5 reads as configured and repeating but not
        // active.
        c.configured = (r.flags & 1u) != 0;
        c.active = (r.flags & 2u) != 0;
        c.repeating = (r.flags & 4u) != 0;
        it->second.push_back(std::move(c));
    }
    for (auto& [hub, controls] : hubs)
        d.automationVaults.setControls(hub, std::move(controls));
    // A hub's page slots, saved with its container, only show its vault.
    std::vector<glm::ivec3> vaultHubs;
    // Hub positions are collected first so that adoptShownPage does not work on the store in the
    // middle of its own forEach.
    d.automationVaults.forEach([&](const glm::ivec3& hub, const auto&) { vaultHubs.push_back(hub); });
    for (const glm::ivec3& hub : vaultHubs)
        if (const ContainerStore::Slots* slots = d.containers.get(hub))
            d.automationVaults.adoptShownPage(hub, *slots);
}

void restoreMobs(const LevelData& level, Dimension& d)
{
    if (ownState(d) || !d.entities)
        return;
    EntityManager& em = *d.entities;
    const auto dim = static_cast<int32_t>(d.id);
    std::vector<uint32_t> riders;
    for (const LevelData::SavedMob& m : level.mobs) {
        // The range test comes before the casts to EntityType. Writing the health test as a
        // negated comparison also drops a NaN health, which a plain check for zero or less would
        // let through.
        if (m.dim != dim || m.type > kLastKind || m.type == kNeverRestored || !(m.health > 0.0f) ||
            !persistableMobKind(m.type) || !EntityManager::canExistInDimension(static_cast<EntityType>(m.type), d.id))
            continue;
        Entity& e = em.spawn(static_cast<EntityType>(m.type), {m.x, m.y, m.z});
        restoreSavedMobFields(em, e, m);
        // Net ids are kept instead of references, since entities live in vectors that later spawns
        // can grow.
        if (m.type == kRider && (m.flags & kRodeFlag) != 0)
            riders.push_back(e.netId);
    }
    // Riders find their cube once every saved mob is back, whichever came first.
    for (const uint32_t id : riders) {
        Entity* rider = em.entityByNetId(id);
        if (rider == nullptr)
            continue;
        const glm::vec3 at = rider->pos;
        // A rider with no cube in reach gets no mount here and stays in the world on foot.
        if (const uint32_t mount = nearestMount(em, id, at); mount != 0)
            em.entityByNetId(id)->vehicleNetId = mount;
    }
}

void restoreDimensionState(const LevelData& level, Dimension& d)
{
    restoreContainers(level, d);
    restoreGraves(level, d);
    restorePollution(level, d);
    restoreVaults(level, d);
    restoreMobs(level, d);
}

// Looks only at the slot and never creates a dimension, so get-or-create can call it from its
// restore callback without recursing.
void restoreDimension(WorldSession& w, DimId id)
{
    // The restore steps fill slots only.
    const auto i = static_cast<size_t>(id);
    if (Dimension* d = i < w.dimensions.size() ? w.dimensions[i].get() : nullptr)
        restoreDimensionState(w.level, *d);
}

} // namespace tevak2
