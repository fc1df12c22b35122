#pragma once

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class AutomationVaultStore;
class ContainerStore;
class World;

// The multiblock structure the player is building, shown as ghost blocks.
// Declared with no effect until the machines land: no preview is ever active.
struct JadeStructurePreview {
    struct Part {
        glm::ivec3 offset{0};
        BlockId expected = BlockId::Air;
    };
    bool active = false;
    glm::ivec3 anchor{0};
    BlockId block = BlockId::Air;
    uint8_t rotation = 0;
    std::vector<Part> parts;
};

// The catalogue of the Jade tech tree's machine blocks.
class JadeMachines {
public:
    // Drops what the process-wide system keeps for that world (keyed by its
    // address). Declared with no effect until machines and automation land.
    static void forgetWorld(const World& world);


    // One recipe of a machine as screens list it.
    struct MachineRecipeSummary {
        std::vector<std::pair<ItemId, int32_t>> inputs; // item and count; may be empty
        ItemId output = ITEM_NONE;
        int32_t outputCount = 0;
    };

    // One machine connected to a machine management hub. The position comes
    // first: it keys a selection across refreshes.
    struct MachineOverview {
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = 0;
        BlockId block = BlockId::Air;
        std::vector<MachineRecipeSummary> recipes;
        std::string name;
        bool busy = false;
        bool repeating = false;
        int32_t currentRecipe = -1; // negative when none
        int32_t craftsLeft = 0;     // -1 while repeating
    };

    // The Jade machine blocks, the hub included.
    static bool isMachine(BlockId id);
    // Every Jade machine plus the four item-taking container machines; the
    // item transfer wire itself is not one.
    static bool acceptsItemTransferWire(BlockId id);
    // Declared with no effect until the multiblocks land: no block is a
    // multiblock controller yet.
    static bool isMultiblockController(BlockId id);
    // The controller of the multiblock structure a cell belongs to, its structure
    // being complete, and the structure's cells relative to the controller.
    // Declared with no effect until the multiblocks land: no cell has one.
    static bool multiblockControllerAt(const World& world, const glm::ivec3& cell, glm::ivec3& controller);
    static bool structureComplete(const World& world, const glm::ivec3& controller, BlockId block, int facing);
    // The structure's cells relative to the controller with the block each wants.
    static std::vector<JadeStructurePreview::Part> structurePreview(BlockId block, int facing);
    // The cells of a placed controller's structure that still lack their block.
    static std::vector<JadeStructurePreview::Part> structureRemaining(const World& world, const glm::ivec3& cell,
                                                                      BlockId block, int facing);
    // The facing a controller placed now takes, turned toward a viewer looking along front.
    static uint8_t facingForView(const glm::vec3& front);
    // Stores the machine's block in its container's reserved slot. Declared
    // with no effect until the machine table lands.
    static void rememberType(std::array<ItemStack, 27>& slots, BlockId id);
    // Declared with the catalogue's defaults until the machine table lands: no
    // block processes or generates, a machine stores 20000 ELEN (the hub none),
    // a run takes 100 ticks and uses no ELEN.
    static bool isProcessor(BlockId id);
    static bool isGenerator(BlockId id);
    static int64_t elenCapacity(BlockId id)
    {
        return isMachine(id) && id != BlockId::MachineManagementHub ? 20000 : 0;
    }
    static int recipeTicks(BlockId id);
    static int recipeElenPerTick(BlockId id);

    // Declared with the defaults of blocks outside the machine table until the
    // machine table lands.
    static int inputSlots(BlockId id);
    static int outputSlots(BlockId id);

    // Hub commands and battery settings, kept in the machine's 27 stacks.
    // Declared with no effect until the machines land: no block is a battery
    // and no command is carried out.
    enum class HubCommandType : uint8_t { Start = 1, Cancel = 2, Rename = 3 };
    enum class BatteryMode : uint8_t { Input = 0, Output = 1 };
    static std::string title(BlockId id);
    static bool isBattery(BlockId id);
    static BatteryMode batteryMode(const ItemStack* stacks);
    static void setBatteryMode(ItemStack* stacks, BatteryMode mode);
    static int batteryOutputLimit(const ItemStack* stacks);
    static void setBatteryOutputLimit(ItemStack* stacks, int limit);
    static void queueHubCommand(ItemStack* stacks, HubCommandType type, int32_t x, int32_t y, int32_t z, int recipe,
                                int amount, bool repeat, const std::string& name);
    // The machines a hub oversees. Declared with no effect until the machine
    // network lands: none.
    static std::vector<MachineOverview> machineManagementOverview(const World& world, const ContainerStore& containers,
                                                                  const AutomationVaultStore& vaults);
};

} // namespace tevak2
