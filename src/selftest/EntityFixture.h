#pragma once

// The small private world of the entity suites: an empty world with hand-laid
// blocks, a player, an inventory and one manager, stepped with fixed lengths.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace tevak2::selftest {

// The block and item tables every entity rule reads.
inline void initTables()
{
    BlockRegistry::init();
    ItemRegistry::init();
}

// Every cell of the inclusive box lo..hi becomes `id`.
inline void fillCells(World& world, glm::ivec3 lo, glm::ivec3 hi, BlockId id)
{
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                world.setBlock(x, y, z, id);
}

// Mobs edit only finished chunks: marks every loaded chunk as stitched.
inline void markChunksReady(World& world)
{
    for (const ChunkPos& p : world.loadedKeys())
        if (auto chunk = world.getChunk(p))
            chunk->setState(Chunk::State::Stitched);
}

// The neighbour suites' floor: stone three thick with its top at y 64 over
// x and z -24..24, every chunk ready for mob edits. The two numbers change
// nothing of the floor.
inline void neighborGround(World& world, int = 0, int = 0)
{
    fillCells(world, {-24, 62, -24}, {24, 64, 24}, BlockId::Stone);
    markChunksReady(world);
}

// Feet at `feet`, the camera at the eye above them.
inline void placePlayer(Player& player, const glm::vec3& feet)
{
    player.pos = feet;
    player.camera.pos = feet + glm::vec3(0.0f, 1.62f, 0.0f);
}

// The live entity with that net id, or null.
// A peaceful Survival player standing at feet.
inline std::unique_ptr<Player> peacefulFarmer(const glm::vec3& feet)
{
    auto p = std::make_unique<Player>();
    p->mode = GameMode::Survival;
    p->difficulty = Difficulty::Peaceful;
    placePlayer(*p, feet);
    return p;
}

inline Entity* findByNetId(EntityManager& em, uint32_t netId)
{
    const int i = em.indexOfNetId(netId);
    return i < 0 ? nullptr : &em.mutableEntities()[static_cast<size_t>(i)];
}

// One manager step as the suites take it: no anchors, a day time of 0.3.
inline void stepEntities(EntityManager& em, Player& player, Inventory& inventory, float dt, double now, bool night,
                         bool playerTargetable = true, bool raining = false)
{
    static const std::vector<EntityManager::ActivityAnchor> kNoAnchors;
    em.update(player, inventory, dt, now, night, playerTargetable, raining, kNoAnchors, 0.3f);
}

} // namespace tevak2::selftest
