#pragma once

// The ore gadget's survey of the chunks round the player: a square spiral,
// ring by ring outward from the player's chunk, keeping the nearest block of
// each of the 17 ore kinds. Unloaded chunks are read from the region files
// without loading them, never-generated ones predicted by the generator.
// Main thread only.

#include "block/BlockId.h"
#include "world/ChunkPos.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <vector>

namespace tevak2 {

class Dimension;
class Inventory;

struct OreFind {
    BlockId block = BlockId::Air;
    glm::ivec3 pos{0};
    int32_t distance = 0; // whole blocks
};

struct OreSurveyState {
    std::vector<OreFind> readout; // what the HUD draws
    bool panelOpen = false;       // set when the player uses the gadget
    double lastSurvey = -1e9;
    DimId dim = DimId::Overworld;
    uint32_t worldSeed = 0; // tells one pocket from another of the same number
    ChunkPos centre{};
    int ring = 0;
    std::vector<ChunkPos> queue; // taken from the back
    std::map<uint32_t, OreFind> nearest;
    std::vector<OreFind> working;
};

// The readout's kind of a block, -1 for anything that is no surveyed ore.
int oreSurveyKind(BlockId block);
// The gadget in hand or in the usable offhand, outside the Fractal and dungeon runs.
bool oreGadgetActive(const Inventory& inventory, DimId active);
// One frame of the survey; at most 8 chunks every 0.1 s. dimension may be null.
void tickOreGadget(OreSurveyState& survey, const Inventory& inventory, DimId active, const glm::vec3& playerPos,
                   Dimension* dimension, double now);

} // namespace tevak2
