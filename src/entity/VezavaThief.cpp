// The Vezava steals the player's biggest food stack, runs off and digests its
// loot one item a bite, healing and growing; it also eats food lying about.
// Scratch timer A paces the look for food, B the bites; tacticPos holds the
// food drop it walks to while strolling is set.

#include "entity/EntityManager.h"

#include "block/ItemRegistry.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>

namespace tevak2 {

using detail::horizontalLength;
using detail::yawOf;
using K = EntityType;

namespace {

bool vezavaEdible(ItemId id) { return id != ITEM_NONE && ItemRegistry::get(id).foodPoints > 0; }

void vezavaDigest(EntityManager& em, Entity& e, float maxHealth)
{
    e.specialCd = 6.0f;
    // A finished stack leaves the pouch; kept as an empty record it would
    // take a place, and a pouch of them has no room for another meal.
    std::erase_if(e.inventory, [](const ItemStack& s) { return s.id == ITEM_NONE || s.count <= 0; });
    if (e.inventory.empty())
        return;
    ItemStack& meal = e.inventory.front();
    if (--meal.count <= 0)
        e.inventory.erase(e.inventory.begin());
    e.health = std::min(maxHealth, e.health + 2.0f);
    if (e.variant < 3 && em.rng() % 3 == 0)
        ++e.variant;
}

// The largest food stack: hotbar, then storage, then offhand; a later one only when strictly larger.
ItemStack* vezavaLoot(Inventory& inventory)
{
    ItemStack* kept = nullptr;
    const auto consider = [&kept](ItemStack* s) {
        if (s != nullptr && s->count > 0 && vezavaEdible(s->id) && (kept == nullptr || s->count > kept->count))
            kept = s;
    };
    for (ItemStack* s : inventory.hotbarPointers())
        consider(s);
    for (ItemStack* s : inventory.storagePointers())
        consider(s);
    consider(&inventory.offhand());
    return kept;
}

void stepVezava(EntityManager& mobs, Entity& e, const Player& player, Inventory& inventory,
                const EntityManager::BrainFrame& f, float dt, bool playerTargetable)
{
    const MobDef& def = mobDef(e.type);
    const float speed = def.moveSpeed;

    e.specialCd -= dt;
    if (e.specialCd <= 0.0f)
        vezavaDigest(mobs, e, def.maxHealth);

    e.tacticTimer -= dt;
    if (e.tacticTimer <= 0.0f) {
        e.tacticTimer = 0.5f;
        e.tacticPos = glm::vec3(0.0f);
        e.strolling = false;
        float best = 10.0f;
        for (Entity& drop : mobs.mutableEntities()) {
            if (!drop.alive || drop.type != K::DroppedItem || !vezavaEdible(drop.itemId))
                continue;
            const float d = glm::length(drop.pos - e.pos);
            if (d < 1.4f && EntityManager::addMobItem(e, drop.itemId, std::max(drop.itemCount, 1))) {
                drop.alive = false;
                if (mobs.onMobSound)
                    mobs.onMobSound(MobSound::Ambient, K::Vezava, e.pos);
                continue;
            }
            if (d < best) {
                best = d;
                e.tacticPos = drop.pos;
                e.strolling = true;
            }
        }
    }

    const bool playerHasFood = EntityManager::playerCarriesFood(inventory, playerTargetable);
    if (e.panicTime > 0.0f) {
        e.panicTime -= dt;
        e.wishDir = mobs.smartGroundWish(e, -f.flatDir, 1.65f * speed);
    } else if (e.strolling) {
        const glm::vec3 to(e.tacticPos.x - e.pos.x, 0.0f, e.tacticPos.z - e.pos.z);
        const float len = horizontalLength(to);
        e.wishDir = mobs.smartGroundWish(e, len > 0.01f ? to / len : glm::vec3(0.0f), speed);
    } else if (!playerHasFood || f.flatDist >= 22.0f) {
        e.wishDir = mobs.wanderWish(e, 0.45f * speed, dt, 0.5f, 2.0f, 6.0f);
    } else {
        if (f.flatDist > 0.01f)
            e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
        e.wishDir = mobs.smartGroundWish(e, f.flatDir, speed);
        if (glm::length(player.pos - e.pos) < 1.6f && e.attackCooldown <= 0.0f) {
            if (ItemStack* stack = vezavaLoot(inventory)) {
                const int n = std::min(stack->count, 16);
                const ItemId id = stack->id;
                if (EntityManager::addMobItem(e, id, n)) {
                    stack->count -= n;
                    if (stack->count <= 0)
                        *stack = ItemStack{};
                    e.hurtTime = 0.2f;
                    if (mobs.onPickupSound)
                        mobs.onPickupSound();
                    if (mobs.onChatLine)
                        mobs.onChatLine("<Vezava> *chomp* Stole " + std::to_string(n) + " " +
                                        ItemRegistry::get(id).name + "!");
                    e.panicTime = 10.0f;
                }
            }
            e.attackCooldown = 2.0f;
        }
    }
    if (glm::length(e.wishDir) > 0.1f && horizontalLength(e.wishDir) > 0.01f)
        e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
}

} // namespace

void vezavaBrain(Entity& e, const MobBrainCall& c)
{
    stepVezava(c.mobs, e, c.player, c.inventory, c.frame, c.dt, c.playerTargetable);
}

} // namespace tevak2
