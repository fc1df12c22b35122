// The end of a mob's life: sounds and hooks, slime splits, and the loot,
// which goes into the world or, for a remote player's kill, into the queue
// the host sends on.

#include "block/ItemIds.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "world/DimId.h"

#include <algorithm>

namespace tevak2 {

namespace {

using K = EntityType;

constexpr uint16_t kBuffaloHoard[] = {items::DiamondHelmet,   items::DiamondChest, items::DiamondLegs,   items::DiamondBoots,
                                      items::DiamondPickaxe, items::DiamondAxe,   items::DiamondShovel, items::DiamondSword};

bool isMeatItem(uint16_t id)
{
    return id == items::RawBeef || id == items::RawPorkchop || id == items::RawMutton || id == items::GubbyMeat;
}

} // namespace

// Every drop in this file ends here. A creditedPlayer above zero gets a queue entry and nothing
// appears in the world; zero or less spawns the item 0.3 above the spot with no velocity.
void EntityManager::dropLoot(const glm::vec3& at, uint16_t item, int count, int creditedPlayer)
{
    if (creditedPlayer > 0)
        creditedLoot_.push_back({creditedPlayer, item, count, 0});
    else
        spawnDrop(at + glm::vec3(0.0f, 0.3f, 0.0f), item, count, glm::vec3(0.0f));
}

// The loot only some kinds carry; clears tableDrops for the kinds whose
// special drop replaces the table.
void EntityManager::dropKindLoot(const Entity& e, const glm::vec3& at, int creditedPlayer, bool& tableDrops)
{
    switch (canonicalEntityType(e.type)) {
    case K::Buffalo:
        // The whole hoard drops without a roll, and the table still follows because tableDrops
        // stays true.
        for (uint16_t id : kBuffaloHoard)
            dropLoot(at, id, 1, creditedPlayer);
        break;
    case K::DungeonBrute:
    case K::DungeonCaster:
    case K::DungeonSkitter:
        // One roll decides the drop, and the variant picks which of ten consecutive item ids from
        // FireGeode on; variants above 9 are held at 9.
        if (uniform() < 0.34f)
            dropLoot(at, static_cast<uint16_t>(items::FireGeode + std::min<int>(e.variant, 9)), 1, creditedPlayer);
        break;
    case K::Slime:
        // A slime of variant 3 leaves two of variant 2, and variant 1 leaves none. The children
        // wait in pending_, so entities_ does not grow here.
        if (e.variant > 1) {
            const int s = e.variant - 1;
            for (int i = 0; i < 2; ++i) {
                const float u = uniform();
                const float v = uniform();
                Entity child = makeMob(K::Slime, at + glm::vec3(u - 0.5f, 0.3f, v - 0.5f));
                child.variant = static_cast<uint8_t>(s);
                applySlimeSize(child);
                pending_.push_back(std::move(child));
            }
        }
        break;
    case K::Walrus:
        if (uniform() < 0.035f) {
            dropLoot(at, items::EggSack, 1, creditedPlayer);
            tableDrops = false;
        }
        break;
    case K::CornGuard: {
        // Id 529 comes up one time in five, otherwise 56; the low random bit makes the count 1 or
        // 2.
        const uint16_t id = uniform() < 0.2f ? 529 : 56;
        dropLoot(at, id, static_cast<int>(rng() & 1u) + 1, creditedPlayer);
        tableDrops = false;
        break;
    }
    default:
        break;
    }
}

void EntityManager::dropTableLoot(const Entity& e, const glm::vec3& at, int creditedPlayer)
{
    for (const MobDef::Drop& row : mobDef(e.type).drops) {
        // These two ids are skipped even when a table lists them; the walrus case above drops its
        // egg sack by its own roll.
        if (row.id == items::EggSack || row.id == items::WobbleToy)
            continue;
        // Rows without a positive chance go before the roll, since a roll of exactly 0 would pass
        // the comparison below.
        if (!shouldDropMobItem(canonicalEntityType(e.type), row.id, dim_) || row.chance <= 0.0f)
            continue;
        if (uniform() > row.chance)
            continue;
        int count = row.minN;
        // Both ends are included: minN 1 and maxN 3 give rng() % 3, so 1 to 3. A maxN not above
        // minN gives minN.
        if (row.maxN > row.minN)
            count = row.minN + static_cast<int>(rng() % static_cast<uint32_t>(row.maxN - row.minN + 1));
        if (isMeatItem(row.id) && count > 0 && hasAnimalGenetics(e.type))
            count = meatDropCount(e, count, rng());
        dropLoot(at, row.id, count, creditedPlayer);
    }
}

void EntityManager::killMob(int index, int creditedPlayer)
{
    // The alive test makes a second kill of the same index do nothing, so loot and hooks run once
    // per death.
    if (index < 0 || static_cast<size_t>(index) >= entities_.size() || !entities_[static_cast<size_t>(index)].alive)
        return;
    Entity& e = entities_[static_cast<size_t>(index)];
    const EntityType t = canonicalEntityType(e.type);
    // These mobs refuse to die: health goes back to the maximum and the call ends before any
    // sound, hook or loot.
    if (t == K::Tevak8dos || (t == K::Kith47 && (e.variant & 0x20) != 0)) {
        e.health = mobDef(t).maxHealth;
        return;
    }
    // A copy: the slime split below may grow the lists.
    const Entity dead = e;
    const glm::vec3 at = dead.pos;
    // Cleared before the hooks run, so a hook that kills this index again returns at the guard
    // above.
    e.alive = false;

    if (onMobSound)
        onMobSound(MobSound::Death, dead.type, at);
    if (onMobKilled)
        onMobKilled(dead.type, at, creditedPlayer);
    if (dim_ == DimId::Overworld && lastPlayerKnown &&
        (t == K::Zombie || t == K::Skeleton || t == K::Blastling || t == K::Spider)) {
        const float distance = glm::length(at - lastPlayerPos);
        if (distance < 40.0f)
            neighborBrain.noteMobDeath(at, distance);
    }

    bool tableDrops = true;
    dropKindLoot(dead, at, creditedPlayer, tableDrops);
    if (tableDrops)
        dropTableLoot(dead, at, creditedPlayer);

    if (t == K::Vezava || t == K::BoilerBot) {
        for (const ItemStack& s : dead.inventory) {
            // A BoilerBot gives up just its Ram stacks, while a Vezava drops every filled slot.
            if (s.id == ITEM_NONE || s.count <= 0 || (t == K::BoilerBot && s.id != items::Ram))
                continue;
            dropLoot(at, s.id, s.count, creditedPlayer);
        }
    }
    if (dead.equipMain != ITEM_NONE && uniform() < 0.15f)
        dropLoot(at, dead.equipMain, 1, creditedPlayer);
    for (uint16_t id : dead.equipArmor) {
        if (id != ITEM_NONE && uniform() < 0.12f)
            dropLoot(at, id, 1, creditedPlayer);
    }

    const int xp = static_cast<int>(mobDef(t).xpDrop);
    // A credited kill queues an experience entry even when xp is 0, with a marker in place of the
    // item id and the kind attached. An uncredited kill spawns experience only above 0.
    if (creditedPlayer > 0)
        creditedLoot_.push_back({creditedPlayer, CreditedLoot::kExperienceOnly, 0, xp, t});
    else if (xp > 0)
        spawnXp(at + glm::vec3(0.0f, 0.4f, 0.0f), xp);
}

} // namespace tevak2
