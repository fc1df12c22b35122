#pragma once

// Fire spread and burning bodies of one dimension. Declared with no effect until
// world dynamics land: no fire spreads and no kind counts as fire-immune yet.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace tevak2 {

class Chunk;
class World;
enum class EntityType : uint8_t;

class FireSystem {
public:
    FireSystem(World& world, uint32_t seed);
    FireSystem(const FireSystem&) = delete;
    FireSystem& operator=(const FireSystem&) = delete;

    // Every block and fire age the system writes, and every fire update (crackle:
    // this update may sound); empty unless installed.
    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onBlockChanged;
    std::function<void(const glm::ivec3& cell, bool crackle)> onFlicker;

    void scheduleAround(const glm::ivec3& cell, double now);
    void seedChunk(Chunk& chunk, double now);
    // One step of spread and burn-out at a simulation time: nothing burns yet.
    void tick(double time, bool raining);
};

// Whether flint and steel may put fire into the cell: the item, a game mode
// that may build (allowed), a loaded cell within reach of the eye, and a block
// there that fire may replace (never a liquid).
bool validFireIgnition(const World& world, const glm::ivec3& cell, const glm::vec3& eye, uint16_t item,
                       bool allowed, float reach = 6.0f);

bool isFireImmune(EntityType type);

// One step of a body's burn: the whole damage ticks due. Declared with no effect
// until world dynamics land: nothing burns down and no tick is due.
int tickBurning(float& burnTime, float& burnTick, float dt, bool inLiquid, bool rainExposed);

} // namespace tevak2
