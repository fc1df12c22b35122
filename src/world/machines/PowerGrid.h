#pragma once

#include "block/BlockId.h"
#include "block/ItemRegistry.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tevak2 {

class World;

// Wires that carry elen and items between machines.
class PowerGrid {
public:
    // Drops what the process-wide system keeps for that world (keyed by its
    // address). Declared with no effect until machines and automation land.
    static void forgetWorld(const World& world);

    // Connection bits of a wire, one per face neighbour.
    static constexpr uint8_t WirePosX = 1;
    static constexpr uint8_t WireNegX = 2;
    static constexpr uint8_t WirePosY = 4;
    static constexpr uint8_t WireNegY = 8;
    static constexpr uint8_t WirePosZ = 16;
    static constexpr uint8_t WireNegZ = 32;

    // The two wire blocks: wire and item_transfer_wire.
    static bool isWire(BlockId id);
    // Blocks that hold elen: machines, generators and batteries. Declared with no
    // effect until the machines land: nothing stores elen yet.
    static bool storesElen(BlockId id);
    // Makes a wire a creative source: a creative battery in slot 24 of its
    // container. Declared with no effect until the power network lands.
    static void attachCreativeBattery(std::array<ItemStack, 27>& slots);
    // Recomputes the connection shape of a wire at the cell and of the wires
    // beside it, re-linking the grid there. Declared with no effect until the
    // power network lands.
    static void refreshConnections(World& world, const glm::ivec3& cell);

    // The elen a machine's 27-slot container holds: the count of slot 25 plus
    // 30,000 times that of slot 26, each read as 0..29,999.
    static constexpr int32_t kMaxElen = 899999999;
    static int32_t elen(const std::array<ItemStack, 27>& slots);
    static void setElen(std::array<ItemStack, 27>& slots, int64_t amount);
    // Adds delta within 0..cap (a store above the cap is first cut to it);
    // returns the change made, negative when elen was taken.
    static int32_t addElen(std::array<ItemStack, 27>& slots, int64_t delta, int64_t cap = kMaxElen);
};

} // namespace tevak2
