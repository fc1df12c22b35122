#pragma once

// What the world does after the local player broke or placed a block: contents
// spilled, drops, the other half of beds and doors, wires, sounds and particles
// (as world events), achievements, special blocks, respawn points, and the edit
// sent on through the edit path. The controller has already changed the cell; these run once per
// cell on the main thread.
//
// Binding: the controller's onBlockBroken and onBlockPlaced call
// onBlockBroken(refs, ...) and onBlockPlaced(refs, ...) with one BlockHookRefs
// kept for the run.

#include "block/ItemRegistry.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tevak2 {

class Dimension;
class Inventory;
struct LevelData;
struct Player;
struct WorldEdits;
struct WorldEvents;

struct BlockHookRefs {
    BlockHookRefs(WorldEdits& e, Player& p, Inventory& inv, LevelData& l, uint32_t& s, WorldEvents& ev)
        : edits(e), player(p), inventory(inv), level(l), seed(s), events(ev)
    {
    }

    WorldEdits& edits;
    Player& player;
    Inventory& inventory;
    LevelData& level;
    uint32_t& seed;
    WorldEvents& events; // chat lines, sounds and debris of the change
    // Not a network client: single player or host. Empty: authoritative.
    std::function<bool()> authoritative;

    // The game session's rules; an empty one does nothing.
    std::function<void(Dimension&, const glm::ivec3&, BlockId, uint8_t, bool authoritative)> spillBrokenContainer;
    std::function<void(Dimension&, const glm::ivec3&)> dropChiselMaterials;
    std::function<std::vector<std::pair<ItemId, int>>(BlockId, uint8_t, ItemId held)> rollBlockDrops;
    std::function<ItemId(Dimension&, const glm::ivec3&, BlockId)> rollForageFind; // ITEM_NONE: nothing found
    std::function<void(Dimension&, const glm::ivec3&)> popUnsupportedPlants;
    std::function<int(Dimension&, const glm::ivec3&)> vacuumAround;
    // The wire connections of one cell.
    std::function<void(Dimension&, const glm::ivec3&)> refreshWires;
};

void onBlockBroken(BlockHookRefs& refs, const glm::ivec3& cell, BlockId block, uint8_t state);
void onBlockPlaced(BlockHookRefs& refs, const glm::ivec3& cell, BlockId block, uint8_t state);

} // namespace tevak2
