#pragma once

// Primed explosives and blasts of one dimension. Declared with no effect until
// world dynamics land: nothing is primed and nothing explodes.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

class World;
class EntityManager;
struct Player;

// One cell an explosion writes; yields: the destroyed block drops its items.
struct TntBlockEdit {
    glm::ivec3 pos{0};
    BlockId block = BlockId::Air;
    bool yields = false;
};

// One kind of charge as the fuse line names it.
struct TntSpec {
    const char* name = "TNT";
};

class TntSystem {
public:
    // The charges and their specs come with the explosives: until then no
    // block is a charge.
    static bool isTnt(BlockId block);
    static TntSpec spec(BlockId block);

    TntSystem(World& world, EntityManager& entities);
    TntSystem(const TntSystem&) = delete;
    TntSystem& operator=(const TntSystem&) = delete;

    // What the game hears of fuses and blasts; empty unless installed.
    std::function<void(const glm::ivec3& cell, BlockId block)> onBlockChanged;
    std::function<void(const std::vector<TntBlockEdit>& edits)> onEdits;
    std::function<void(const glm::ivec3& cell, BlockId old, uint8_t oldState, bool yields)> onBlockDestroyed;
    std::function<void(const glm::vec3& center, const glm::vec3& color)> onFuseTick;
    std::function<void(const glm::vec3& pos, const glm::vec3& color, int count, float size)> onFlash;
    std::function<void(const glm::vec3& pos, float power, float distance)> onBoom;

    // Lights the charge at a cell; false when there is none.
    bool ignite(const glm::ivec3& cell, float fuse);
    // One sub-step of fuses and blasts, and the camera shake they leave.
    void update(Player& player, float dt);
    float cameraShake() const;
};

} // namespace tevak2
