#pragma once

// The elen-powered machines of the oil chain: the derrick pumps oil blocks from
// a reservoir below, the refinery turns them into rubber, the electric smelter
// smelts. Input slot 0, output slot 2, progress slot 5, elen in slots 25/26.

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"

#include <glm/vec3.hpp>

#include <array>

namespace tevak2 {

class World;

class PoweredMachines {
public:
    static constexpr int kInputSlot = 0;
    static constexpr int kOutputSlot = 2;
    static constexpr int kProgressSlot = 5;
    static constexpr int kDerrickMaxDepth = 64;
    static constexpr int kDerrickTicks = 60;
    static constexpr int kDerrickElenPerTick = 8;
    static constexpr int kRefineryTicks = 80;
    static constexpr int kRefineryElenPerTick = 6;
    static constexpr int kSmelterTicks = 100;
    static constexpr int kSmelterElenPerTick = 4;

    struct ProcessResult {
        bool changed = false;  // progress moved or was reset
        bool produced = false; // a product was output
        bool drained = false;  // derrick: a reservoir cell was used up
        glm::ivec3 drainedCell{0};
    };

    // What the refinery makes of one item, and how many; none and 0 for the rest.
    static ItemId refineryResult(ItemId item);
    static int refineryResultCount(ItemId item);
    // The first oil block straight below, at most kDerrickMaxDepth down and never below y 1.
    static bool findReservoir(const World& world, const glm::ivec3& derrick, glm::ivec3& out);
    static bool findReservoir(const World& world, const glm::ivec3& derrick)
    {
        glm::ivec3 cell;
        return findReservoir(world, derrick, cell);
    }
    static ProcessResult tickDerrick(std::array<ItemStack, 27>& slots, const World& world, const glm::ivec3& pos);
    static ProcessResult tickRefinery(std::array<ItemStack, 27>& slots);
    static ProcessResult tickSmelter(std::array<ItemStack, 27>& slots);
};

} // namespace tevak2
