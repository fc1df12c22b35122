#pragma once

// The container-block machines of one dimension, ticked at a fixed rate.
// Declared with no effect until machines and automation land: no machine runs,
// changes a block or a container, or earns an achievement.

#include "block/BlockId.h"
#include "block/ItemRegistry.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

class AutomationVaultStore;
class ContainerStore;
class World;

struct MachineTickResult {
    // The two flags that unlock the achievements 53 and 52.
    bool unlock53 = false;
    bool unlock52 = false;
    struct BlockChange {
        glm::ivec3 pos{0};
        BlockId block = BlockId::Air;
    };
    std::vector<BlockChange> blockChanges;
    std::vector<glm::ivec3> changedContainers;
};

class MachineSimulation {
public:
    static MachineTickResult tick(World& world, ContainerStore& containers, AutomationVaultStore& vault);

    // The blocks that keep a container. Until machines land: the plain containers,
    // furnaces and campfires; no Jade machine, power consumer or wire yet.
    static bool holdsContainer(BlockId block);
    // What breaking a container block drops; its container leaves the store. Until
    // machines land only the plain containers, furnaces and campfires release items.
    // Containers guests share through the host; none until machines land.
    static bool isSharedContainerBlock(BlockId block);
    // Merges a guest's view of a container into the stored one; true when it changed.
    static bool mergeClientSlots(std::array<ItemStack, 27>& stored, const std::array<ItemStack, 27>& client);
    static std::vector<ItemStack> takeBrokenContents(BlockId block, const glm::ivec3& pos,
                                                     ContainerStore& containers, AutomationVaultStore* vaults);
};

} // namespace tevak2
