// Upgrades of a loaded level record from older game layouts. They change the
// record in memory only; the next save writes the upgraded record.

#include "world/crucible/CrucibleChambers.h"
#include "level/LevelData.h"

#include <algorithm>

namespace tevak2 {

namespace {

constexpr int32_t kSkyblock = 6;
constexpr int32_t kCrucible = 14;

bool carried(const ItemStack& s)
{
    return s.count > 0 && s.id != ITEM_NONE;
}

// Chamber props and fixtures of the old layout that must not outlive it.
bool oldChamberFixture(const LevelData::SavedMob& m)
{
    if (m.dim != kCrucible)
        return false;
    if (m.type == 149 || m.type == 151 || m.type == 152 || m.type == 153)
        return true;
    return m.type == 150 && m.homePos.y != 0.0f;
}

void moveToChamberStart(LevelData& d)
{
    int index = crucible::chamberAtX(d.px);
    if (index < 0)
        index = d.crucibleChamberReached;
    const crucible::Chamber& c = crucible::chamber(index);
    d.px = c.start.x;
    d.py = c.start.y;
    d.pz = c.start.z;
    d.yaw = c.startYaw;
    d.pitch = 0.0f;
}

// Graves left in the old wing give their items back through the backpack.
void emptyCrucibleGraves(LevelData& d)
{
    const auto inWing = [](const LevelData::Grave& g) { return g.dim == kCrucible; };
    if (std::none_of(d.graves.begin(), d.graves.end(), inWing))
        return;
    // Storage comes from the backpack once it is not empty, so the storage slots
    // join it first or they would be lost.
    if (d.backpack.empty())
        for (int i = 9; i <= 35; ++i)
            if (carried(d.inv[static_cast<size_t>(i)]))
                d.backpack.push_back(d.inv[static_cast<size_t>(i)]);
    for (const LevelData::Grave& g : d.graves)
        if (inWing(g))
            for (const ItemStack& s : g.slots)
                if (carried(s))
                    d.backpack.push_back(s);
    d.graves.erase(std::remove_if(d.graves.begin(), d.graves.end(), inWing), d.graves.end());
}

} // namespace

bool retireSkyblockSave(LevelData& d)
{
    if (d.activeDim != kSkyblock)
        return false;
    std::vector<ItemStack> gathered;
    for (const ItemStack& s : d.inv)
        if (carried(s))
            gathered.push_back(s);
    for (const ItemStack& s : d.backpack)
        if (carried(s))
            gathered.push_back(s);
    if (d.skyblockReturnValid) {
        d.inv = d.skyblockReturnInv;
        d.backpack = d.skyblockReturnBackpack;
        d.backpack.insert(d.backpack.end(), gathered.begin(), gathered.end());
    }
    d.skyblockReturnValid = false;
    d.skyblockReturnBackpack.clear();
    d.activeDim = 0;
    return true;
}

void upgradeCrucibleLayout(LevelData& d)
{
    if (d.crucibleLayoutRevision > 1)
        return;
    if (d.activeDim == kCrucible)
        moveToChamberStart(d);
    d.mobs.erase(std::remove_if(d.mobs.begin(), d.mobs.end(), oldChamberFixture), d.mobs.end());
    for (PortalPair& gun : d.portals.gun)
        for (PortalOpening& o : gun.p)
            if (o.open && o.dim == kCrucible)
                o = PortalOpening{};
    emptyCrucibleGraves(d);
    if (d.lastDeathDim == kCrucible)
        d.lastDeathValid = false;
    d.crucibleLayoutRevision = kLayoutRevision;
}

} // namespace tevak2
