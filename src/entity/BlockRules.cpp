/*
 * Answers which blocks mobs may break, place or treat as parts of a tree, and where villagers
 * belong. The block rules combine fixed id lists with the registry's properties. The villager
 * rules tie each home to a nearby village centre and count residents by home or position.
 */
#include "entity/EntityManager.h"

#include "block/BlockRegistry.h"
#include "entity/ManagerMath.h"
#include "world/structures/Structures.h"

#include <algorithm>

namespace tevak2 {

using namespace detail;

namespace {

constexpr float kVillagerHomeRadius = 54.0f;

// Blocks that mobs and world forces never break, whatever their table row says.
constexpr uint16_t kUnminable[] = {
    0,   15,  16,  17,  25,  26,  27,  28,  30,  45,  46,  47,  48,  50,  51,  55,  58,  59,  60,  67,  73,  80,
    110, 115, 116, 118, 120, 127, 130, 131, 132, 134, 143, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158,
    159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 200, 202, 203, 204, 207, 208, 209, 210, 213, 217,
};
// Catches an id dropped or added by accident; an intended change to the list must update the
// number.
static_assert(std::size(kUnminable) == 66);

constexpr uint16_t kTreeLogs[] = {8, 9, 10, 76, 78, 96, 100, 125, 235, 237};
constexpr uint16_t kTreeLeaves[] = {11, 12, 13, 77, 79, 97, 101, 126, 236};

template <size_t N>
bool listed(const uint16_t (&list)[N], BlockId id)
{
    return std::find(std::begin(list), std::end(list), static_cast<uint16_t>(id)) != std::end(list);
}

} // namespace

// Writes center only on success, and reports no village when there is no generator.
bool EntityManager::villageCenterNear(const glm::vec3& pos, glm::vec3& center) const
{
    glm::ivec3 found;
    if (gen_ == nullptr || !Structures::villageNear(*gen_, floorInt(pos.x), floorInt(pos.z), 96, found))
        return false;
    center = glm::vec3(found);
    return true;
}

void EntityManager::refreshVillagerHome(Entity& e) const
{
    if (e.type != EntityType::Villager)
        return;
    // A village near the old home, else near the villager, becomes its home.
    glm::vec3 center;
    // The old home is tried first, so a villager that has wandered near another village keeps its
    // own.
    if ((e.homeRadius > 0.0f && villageCenterNear(e.homePos, center)) || villageCenterNear(e.pos, center)) {
        e.homePos = center;
        e.homeRadius = kVillagerHomeRadius;
        return;
    }
    // Without a village, only a homeless villager settles where it stands; an existing home is
    // left alone.
    if (e.homeRadius <= 0.0f) {
        e.homePos = e.pos;
        e.homeRadius = kVillagerHomeRadius;
    }
}

int EntityManager::villagerPopulationNear(const glm::vec3& center, float radius) const
{
    int n = 0;
    for (const std::vector<Entity>* list : {&entities_, &pending_}) {
        for (const Entity& e : *list) {
            if (!e.alive || e.type != EntityType::Villager)
                continue;
            const glm::vec3 home = e.homeRadius > 0.0f ? e.homePos : e.pos;
            // A villager away from the centre still counts if its home is within 6 blocks, and a
            // visitor counts if it is within radius.
            if (horizontalDistance(home, center) <= 6.0f || horizontalDistance(e.pos, center) <= radius)
                ++n;
        }
    }
    return n;
}

bool EntityManager::canMobMineBlock(BlockId id)
{
    // The range check comes before the registry lookup, which needs a real block id.
    if (static_cast<uint16_t>(id) >= kBlockCount)
        return false;
    if (listed(kUnminable, id))
        return false;
    const BlockDef& def = BlockRegistry::get(id);
    // Negative hardness marks a block as unbreakable.
    return def.solid && def.hardness >= 0.0f;
}

bool EntityManager::canMobBuildWith(BlockId id)
{
    const BlockDef& def = BlockRegistry::get(id);
    return canMobMineBlock(id) && def.shape == BlockShape::Cube && !def.liquid;
}

// The crafting table is accepted by name, whatever its shape or its place in the mining list.
bool EntityManager::canMobPlaceBlock(BlockId id) { return canMobBuildWith(id) || id == BlockId::CraftingTable; }

bool EntityManager::isTreeLog(BlockId id) { return listed(kTreeLogs, id); }

bool EntityManager::isTreeLeaf(BlockId id) { return listed(kTreeLeaves, id); }

} // namespace tevak2
