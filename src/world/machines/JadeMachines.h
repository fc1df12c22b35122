#pragma once

// The Jade tech tree's machine blocks (ids 263 to 309): the catalogue, the
// recipes, the multiblock structures, the per-tick step and the automation
// network of the machine management hub. A machine's whole state lives in its
// 27-slot container; the hub's orders and vault in the dimension's
// AutomationVaultStore. Main thread only.

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tevak2 {

class AutomationVaultStore;
class ContainerStore;
class World;

// One block of a multiblock shape, relative to its controller.
struct StructurePreviewCell {
    glm::ivec3 offset{0};
    BlockId block = BlockId::Air;
};

// The multiblock structure the player is building, shown as ghost blocks.
struct JadeStructurePreview {
    bool active = false;
    glm::ivec3 anchor{0};
    BlockId block = BlockId::Air;
    uint8_t rotation = 0;
    std::vector<StructurePreviewCell> parts;
};

class JadeMachines {
public:
    using Slots = std::array<ItemStack, 27>;

    static constexpr int kOutputFirst = 12;
    static constexpr int kOutputLast = 19;
    static constexpr int kProgressSlot = 20;
    static constexpr int kAuxSlot = 21;
    static constexpr int kTypeSlot = 22;
    static constexpr int kBatteryModeSlot = 23;
    static constexpr int kOutputLimitSlot = 24;

    // Drops the hub topology cached for that world (keyed by its address).
    static void forgetWorld(const World& world);

    // One recipe of a machine as screens list it.
    struct MachineRecipeSummary {
        std::vector<std::pair<ItemId, int32_t>> inputs; // item and count; may be empty
        ItemId output = ITEM_NONE;
        int32_t outputCount = 0;
        // The first pair of inputs again; none and 0 without inputs.
        ItemId firstInput = ITEM_NONE;
        int32_t firstCount = 0;
    };

    // One machine of a hub's network. The position comes first: it keys a
    // selection across refreshes.
    struct MachineOverview {
        glm::ivec3 position{0};
        BlockId block = BlockId::Air;
        std::vector<MachineRecipeSummary> recipes;
        std::string name;
        bool busy = false;
        bool repeating = false;
        int32_t currentRecipe = 0;
        int32_t craftsLeft = 0; // -1 while repeating
        int32_t progress = 0;
    };

    // A hub's production order of one machine.
    struct MachineOrder {
        bool configured = false;
        bool active = false;
        bool repeating = false;
        int32_t recipe = 0;
        int32_t amount = 1;
        int32_t completed = 0;
    };

    // The recipe of the current tick, built fresh from the inputs, the
    // surroundings and the order (JadeRecipes.h).
    struct Recipe;
    static Recipe processorRecipe(const World& world, const glm::ivec3& pos, BlockId type, Slots& slots,
                                  const MachineOrder& order);
    static int countInputs(const Slots& slots, ItemId item);
    static bool hasInputs(const Slots& slots, const Recipe& recipe);
    static void consumeInputs(Slots& slots, const Recipe& recipe);
    static bool outputsFit(const Slots& slots, const Recipe& recipe);
    static void addProducts(Slots& slots, const Recipe& recipe);
    static ItemId firstInputMatching(const Slots& slots, const std::function<bool(ItemId)>& accept);

    struct TickOutcome {
        bool changed = false;
        bool produced = false;
        bool running = false;
        bool pollutes = false;
    };

    // Catalogue.
    static bool isMachine(BlockId id);
    static bool isProcessor(BlockId id);
    static bool isGenerator(BlockId id);
    static bool isBattery(BlockId id);
    static bool isMultiblockController(BlockId id);
    static bool storesElen(BlockId id);
    // Every Jade machine plus the four item-taking container machines; the
    // item transfer wire itself is not one.
    static bool acceptsItemTransferWire(BlockId id);
    // By id, or as a block of a complete multiblock structure.
    static bool acceptsItemTransferWire(const World& world, const glm::ivec3& cell);
    static int32_t elenCapacity(BlockId id);
    static int32_t generatorRate(BlockId id);
    static int inputSlots(BlockId id);
    static int outputSlots(BlockId id);
    static int recipeTicks(BlockId id);
    static int recipeElenPerTick(BlockId id);
    static std::string title(BlockId id);
    static std::string action(BlockId id);
    // The facing a machine placed now takes, turned toward a viewer looking along front.
    static uint8_t facingForView(const glm::vec3& front);
    // The machine's own id in slot 22, so it keeps working while its block cannot be read.
    static void rememberType(Slots& slots, BlockId id);
    static BlockId rememberedType(const Slots& slots);
    static BlockId typeAt(const World& world, const glm::ivec3& pos, const Slots& slots);

    // Battery settings in slots 23 and 24.
    enum class BatteryMode : int32_t { Charge = 0, Output = 1 };
    static BatteryMode batteryMode(const ItemStack* stacks);
    static void setBatteryMode(ItemStack* stacks, BatteryMode mode);
    static int batteryOutputLimit(const ItemStack* stacks);
    static void setBatteryOutputLimit(ItemStack* stacks, int limit);

    // Multiblock structures.
    static bool structureComplete(const World& world, const glm::ivec3& controller, BlockId block, int facing);
    // Every cell of the structure relative to the controller with the block it wants.
    static std::vector<StructurePreviewCell> structurePreview(BlockId block, int facing);
    // The blocks still missing, by ascending id, with how many.
    static std::vector<std::pair<BlockId, int32_t>> structureRemaining(const World& world, const glm::ivec3& cell,
                                                                       BlockId block, int facing);
    // The controller of the complete structure a cell belongs to.
    static bool multiblockControllerAt(const World& world, const glm::ivec3& cell, glm::ivec3& controller);
    static bool gadgetFactoryComplete(const World& world, const glm::ivec3& front);

    // Recipes.
    static const std::vector<MachineRecipeSummary>& recipeCatalog(BlockId id);

    // One machine tick of a Jade machine of that type.
    static TickOutcome tickOne(World& world, ContainerStore& containers, const glm::ivec3& pos, BlockId type,
                               Slots& slots, AutomationVaultStore* vaults);

    // Automation: hub commands ride in the hub's slots 25 and 26.
    enum class HubCommandType : uint8_t { SetOrder = 1, CancelOrder = 2, Rename = 3 };
    static void queueHubCommand(ItemStack* stacks, HubCommandType type, int32_t x, int32_t y, int32_t z, int recipe,
                                int amount, bool repeat, const std::string& name);
    static MachineOrder machineOrder(const AutomationVaultStore& vaults, const glm::ivec3& hub,
                                     const glm::ivec3& machine);
    static bool tickAutomationNetwork(const World& world, ContainerStore& containers, AutomationVaultStore& vaults,
                                      const glm::ivec3& hub, Slots& hubSlots);
    // The members of a hub's network, sorted by (y, x, z).
    static std::vector<glm::ivec3> scanAutomationNetwork(const World& world, const glm::ivec3& hub);
    static std::vector<MachineOverview> machineManagementOverview(const World& world, const ContainerStore& containers,
                                                                  const AutomationVaultStore& vaults,
                                                                  const glm::ivec3& hub);
    static std::string machineName(const AutomationVaultStore& vaults, const glm::ivec3& hub,
                                   const glm::ivec3& machine, BlockId type);
};

} // namespace tevak2
