#pragma once

// The authoritative machine step of one dimension, 20 ticks a second, and the
// rule book for container blocks: which blocks keep a container, which ones all
// players share through the host, how a guest's edit merges, what breaking
// one drops. Main thread only; a joined client never ticks.

#include "block/BlockId.h"
#include "block/ItemRegistry.h"
#include "world/ChunkPos.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

class AutomationVaultStore;
class ContainerStore;
class World;

class MachineSimulation {
public:
    struct DrainedOil {
        glm::ivec3 pos{0};
        BlockId replacement = BlockId::Air;
    };
    struct TickResult {
        // Machine containers whose slots changed, sorted by (y, x, z).
        std::vector<glm::ivec3> changedContainers;
        std::vector<DrainedOil> drainedOil;
        // Once per polluting Jade machine tick, and once per carbon cell.
        std::vector<ChunkPos> pollutingChunks;
        std::vector<ChunkPos> cleaningChunks;
        bool refinedRubber = false;
        bool transferredElen = false;
    };

    static TickResult tick(World& world, ContainerStore& containers, AutomationVaultStore* vaults);
    // The machine kind a container runs as: its block when that is in the tick
    // set, else the Jade machine it remembers, else air.
    static BlockId machineTypeAt(const World& world, const glm::ivec3& pos, const std::array<ItemStack, 27>& slots);

    static bool holdsContainer(BlockId block);
    static bool isSharedContainerBlock(BlockId block);
    // Merges a guest's view of a shared container into the stored one; true when it changed.
    static bool mergeClientSlots(BlockId block, std::array<ItemStack, 27>& authoritative,
                                 const std::array<ItemStack, 27>& submitted);
    static std::vector<ItemStack> breakDrops(BlockId block, const std::array<ItemStack, 27>& slots);
    // What breaking a container block drops; its container leaves the store.
    static std::vector<ItemStack> takeBrokenContents(BlockId block, const glm::ivec3& pos,
                                                     ContainerStore& containers, AutomationVaultStore* vaults);
};

} // namespace tevak2
