#pragma once

// What a connected player's break of a block leaves behind on the host, before
// the host writes the edit. Main thread only.

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <random>

namespace tevak2 {

class Dimension;
struct LevelData;
struct WorldEvents;

// A connected player's break as the host received it.
struct ClientBreak {
    glm::ivec3 cell{0};
    ItemId tool = ITEM_NONE;
    uint8_t gameMode = 0; // 1: creative
    uint8_t playerId = 0; // 0: the host's own
};

struct HostBreakContext {
    Dimension& dim; // the edit's dimension
    DimId dimId = DimId::Overworld;
    LevelData& level; // the respawn anchor
    WorldEvents* events = nullptr; // the line a cleared anchor tells the player
    std::mt19937& rng; // the shared drop stream
    uint32_t worldSeed = 0;
    // Records the removal of a bed's or door's other half for the clients.
    std::function<void(const glm::ivec3&, BlockId, uint8_t)> recordRemoval;
};

// Spilled containers, the block's drops and a grave's items (not in creative),
// the other half of beds and doors, and the respawn anchor the block held. A
// carved block's materials come after its cell is overwritten, with the break.
void applyClientEditEffects(HostBreakContext& ctx, const ClientBreak& edit, BlockId oldBlock, uint8_t oldState);

} // namespace tevak2
