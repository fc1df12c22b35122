#pragma once

// The explosives of one dimension: the 21 kinds of charge, lit charges with
// their fuses and primed-charge entities, detonation with blast rays, the
// crater's dressing, the flash, and the bang that reaches the listener at the
// speed of sound.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace tevak2 {

class World;
class EntityManager;
struct Entity;
struct Player;

// One cell an explosion writes; yields: the destroyed block drops its items.
struct TntBlockEdit {
    glm::ivec3 pos{0};
    BlockId block = BlockId::Air;
    bool yields = false;
};

enum class TntEffect : uint8_t {
    Plain,
    Nuclear,
    Ohio,
    Inferno,
    Second,
    IceAge,
    Ocean,
    Lava,
    Mining,
    Cluster,
    Bouncy,
    Gravity,
    Lightning,
    Sludge,
    Coral,
    Sakura,
    Poop,
    Weed,
    Silicon,
    Zuvovoz,
    BlackHole,
};

// One kind of charge.
struct TntSpec {
    BlockId id = BlockId::Tnt;
    std::string_view name;
    TntEffect effect = TntEffect::Plain;
    float fuseSeconds = 0.0f;
    float terrainRadius = 0.0f;
    float damageRadius = 0.0f;
    float maxDamage = 0.0f;
    float knockback = 0.0f;
    float color[3] = {0.0f, 0.0f, 0.0f};

    glm::vec3 tint() const { return {color[0], color[1], color[2]}; }
};

// Figures of the last detonation.
struct BlastReport {
    float reach = 0.0f;
    float confinement = 0.0f;
    float chargeKg = 0.0f;
    bool submerged = false;
    int rays = 0;
    int destroyed = 0;
    int ejected = 0;
    int yielded = 0;
    int chained = 0;
};

// Main thread only.
class TntSystem {
public:
    struct Active {
        glm::ivec3 cell{0};
        BlockId block = BlockId::Tnt;
        float fuse = 0.0f;       // seconds left
        float blinkTimer = 0.0f; // seconds to the next fuse tick
        uint32_t seed = 0;
        uint32_t entityId = 0; // the primed-charge entity's netId, 0 for none
        glm::vec3 center{0.0f};
    };

    static std::span<const TntSpec> specs();
    // The "tnt" row for a block that is no charge.
    static const TntSpec& spec(BlockId block);
    static bool isTnt(BlockId block);
    static bool isZuvovozDebris(BlockId block);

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

    // Lights the charge at a cell; a negative fuse takes the kind's own. False
    // when there is no charge or it is already lit.
    bool ignite(const glm::ivec3& cell, float fuse);
    // One sub-step of fuses, blasts and bangs; the player is the listener.
    void update(Player& player, float dt);
    void cancelAll();
    void adoptOrphans();
    bool alreadyActive(const glm::ivec3& cell) const;
    Entity* chargeEntity(const Active& charge) const;
    glm::vec3 chargeCenter(size_t index) const;
    size_t activeCount() const { return actives_.size(); }
    float cameraShake() const { return cameraShake_; }
    const BlastReport& lastBlast() const { return report_; }

    void edit(const glm::ivec3& cell, BlockId id);
    void editBatch(const std::vector<TntBlockEdit>& edits);

    void detonate(Player& listener, const Active& charge);
    void blastRays(const glm::vec3& center, float reach, float confinement, TntEffect effect, uint32_t seed);
    void aftermath(const glm::vec3& center, const TntSpec& spec, uint32_t seed);

private:
    struct PendingBoom {
        glm::vec3 pos{0.0f};
        float power = 0.0f;
        float distance = 0.0f;
        float delay = 0.0f;
        float shake = 0.0f;
    };

    void dress(const glm::vec3& center, int r, uint32_t seed, BlockId block, int percent, bool fill);
    void blastSilicon(const glm::ivec3& cell, const TntSpec& spec);

    World& world_;
    EntityManager& entities_;
    std::vector<Active> actives_;
    std::vector<PendingBoom> booms_;
    BlastReport report_;
    float cameraShake_ = 0.0f;
    float orphanTimer_ = 0.0f;
    uint32_t ignitions_ = 1;
};

} // namespace tevak2
