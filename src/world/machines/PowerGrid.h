#pragma once

// Elen moves from sources to consumers over wire blocks once per machine tick.
// A machine's elen lives in its container (slot 25 + 30,000 x slot 26); the
// grid's only memory is a cache of wire topology per world, dropped on any
// block edit of that world. Main thread only.

#include "block/BlockId.h"
#include "block/ItemRegistry.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

class ContainerStore;
class World;

class PowerGrid {
public:
    // Drops the cached topology of that world (keyed by its address).
    static void forgetWorld(const World& world);

    // Connection bits of a wire, one per face neighbour.
    static constexpr uint8_t WirePosX = 1;
    static constexpr uint8_t WireNegX = 2;
    static constexpr uint8_t WirePosY = 4;
    static constexpr uint8_t WireNegY = 8;
    static constexpr uint8_t WirePosZ = 16;
    static constexpr uint8_t WireNegZ = 32;

    static constexpr int kElenLowSlot = 25;
    static constexpr int kElenHighSlot = 26;
    static constexpr int kCreativeSlot = 24;
    static constexpr int32_t kMachineElenCap = 20000;
    static constexpr int32_t kCreativeRate = 9999999;

    // The two wire blocks: wire and item_transfer_wire.
    static bool isWire(BlockId id);
    static bool isSource(BlockId id);
    static bool isConsumer(BlockId id);
    // Blocks that hold elen: machines, generators and batteries.
    static bool storesElen(BlockId id);
    static bool isCreativeBattery(const std::array<ItemStack, 27>& slots);
    static bool isCreativeSource(BlockId block, const std::array<ItemStack, 27>& slots);
    // Makes a wire a creative source: a creative battery in slot 24 of its container.
    static void attachCreativeBattery(std::array<ItemStack, 27>& slots);

    static uint8_t connectionMask(const World& world, const glm::ivec3& cell);
    // Recomputes the connection shape of a wire at the cell and of the wires beside it.
    static void refreshConnections(World& world, const glm::ivec3& cell);
    // The consumers the wires from a source reach, sorted by (y, x, z).
    static std::vector<glm::ivec3> reachableConsumers(const World& world, const glm::ivec3& source);
    // One tick of every source of the store; the total elen moved.
    static int64_t tick(const World& world, ContainerStore& containers);

    // The elen a machine's 27-slot container holds, each slot read as 0..29,999.
    static constexpr int32_t kMaxElen = 899999999;
    static int32_t elen(const std::array<ItemStack, 27>& slots);
    static void setElen(std::array<ItemStack, 27>& slots, int64_t amount);
    // Adds delta within 0..cap (a store above the cap is first cut to it);
    // returns the change made, negative when elen was taken.
    static int32_t addElen(std::array<ItemStack, 27>& slots, int64_t delta, int64_t cap = kMaxElen);
};

} // namespace tevak2
