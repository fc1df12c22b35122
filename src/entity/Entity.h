#pragma once

// One non-player thing of a dimension: mob, animal, character, projectile,
// dropped stack, flying block, orb, primed explosive, ball or chamber prop.
// A plain value: copies are deep, and entities refer to each other only by
// netId. Owned by the dimension's EntityManager; main thread only.

#include "block/ItemRegistry.h"
#include "entity/ActiveEffect.h"
#include "block/CagedAnimalData.h"
#include "block/EntityType.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

// "No goal" in every component of Entity::pathGoal.
inline constexpr int32_t kNoPathGoal = 1 << 30;

// The odd-card boss's car values kept between frames; the renderer tilts the
// car by the first two.
struct CarState {
    float pitch = 0.0f;
    float roll = 0.0f;
};

struct Entity {
    EntityType type = EntityType::Cow;
    bool alive = true;
    uint32_t netId = 0;          // 0: not yet registered with a manager
    uint8_t ownerPlayer = 0;     // shooter, tamer, summoner or lead holder; 0 the local player
    float projectileDamage = 1.0f;
    bool backlashArmed = false;  // the first hit returns a quarter of its damage to the shooter
    uint32_t shooterNetId = 0;
    bool playerShot = false;     // loosed by the player of slot ownerPlayer, whom it never strikes
    uint32_t spiritTarget = 0;
    glm::vec3 pos{0.0f};         // feet: the box spans pos.x +- w/2, pos.y .. pos.y + h, pos.z +- d/2
    glm::vec3 vel{0.0f};         // blocks per second
    glm::vec3 size{0.6f, 1.2f, 0.6f};
    float yaw = 0.0f;            // degrees; faces (cos yaw, 0, sin yaw)
    float health = 10.0f;
    bool onGround = false;
    float stunTime = 0.0f;     // an outside force flung the body; the brain waits
    float idleTimer = 0.0f;      // the current idle act
    float panicTime = 0.0f;
    glm::vec3 fleeDir{0.0f};
    float attackCooldown = 0.0f;
    float shootCd = 0.0f;
    float hurtTime = 0.0f;
    float burnTime = 0.0f;
    float burnTick = 0.0f;
    std::vector<ActiveEffect> effects; // at most one per EffectType
    uint32_t effectTint = 0;     // 0xRRGGBBAA shown without effects; alpha 0 = none
    float thunderFlash = 0.0f;
    float thunderTimer = 2.0f;
    float fuse = -1.0f;      // below 0: not lit
    float walkPhase = 0.0f;
    float softbodySquash = 0.0f;
    float wobble = 0.0f;         // a soft ball's wobble energy, raised by a knock from a hard ball
    int32_t softbodyStamp = -1;  // -1: lattice not yet synchronised
    float jumpTimer = 0.0f;
    float ambientTimer = 3.0f;
    float age = 0.0f;            // below 0: a baby
    float breedCooldown = 0.0f;
    float inLove = 0.0f;
    uint32_t familyId = 0;
    uint32_t parentFamilyA = 0;
    uint32_t parentFamilyB = 0;
    uint8_t familyGeneration = 0;
    bool grandparent = false;
    uint8_t steroidStacks = 0;
    AnimalTraits traits;
    uint8_t traitOriginDimension = 0xFF; // DimId; 0xFF none
    uint8_t traitOriginBiome = 0xFF;     // Biome; 0xFF none, 254 bred
    float manureTimer = 0.0f;
    float alert = 0.0f;          // seconds of pursuit left
    glm::vec3 wishDir{0.0f};     // the velocity the brain asks of the body
    glm::vec3 focusPos{0.0f};
    glm::vec3 homePos{0.0f};
    float homeRadius = 0.0f;     // -4096 marks a spawner's mob
    bool angry = false;
    uint8_t angeredBy = 0;       // the player slot of the last blow from a player; 0 the local player
    uint8_t variant = 0;
    uint32_t cosmeticColor = 0x66F7FFFF;
    bool tamed = false;
    bool ridden = false;
    uint32_t vehicleNetId = 0;
    bool leashed = false;
    bool shielded = false;
    bool summonedMinions = false;
    bool specialUsed = false;
    bool stickyTosko = false;
    glm::vec3 stickyUp{0.0f, 1.0f, 0.0f};
    std::vector<glm::ivec3> path; // waypoint feet cells, steered to at their centres
    uint64_t pathIndex = 0;
    float repathTimer = 0.0f;
    glm::ivec3 pathGoal{kNoPathGoal, kNoPathGoal, kNoPathGoal};
    // The point the body steers to this step, shown by the path overlay; stays
    // at the origin until a brain sets it.
    glm::vec3 steerTarget{0.0f};
    glm::vec3 progressPos{0.0f};
    int64_t progressIndex = -1;
    float stuckTime = 0.0f;
    glm::vec3 strollGoal{0.0f};
    bool strolling = false;
    float strollTime = 0.0f;
    float strollStall = 0.0f;
    bool idleLife = false;       // idle life drove the mob this frame
    uint8_t idleAct = 0;         // IdleAct
    uint8_t strollChain = 0;
    bool watching = false;
    float strollSpeed = 1.0f;
    float lookYaw = 0.0f;
    float grazeTimer = 0.0f;     // above 0 a shuffle step, below 0 a pause
    float watchCooldown = 0.0f;
    float watchCheckTimer = 0.0f;
    uint8_t grazePose = 0xFF;    // 1 grazing, 0 not, 0xFF unset
    uint16_t equipMain = ITEM_NONE;
    uint16_t displayMain = ITEM_NONE;
    std::array<uint16_t, 4> equipArmor{ITEM_NONE, ITEM_NONE, ITEM_NONE, ITEM_NONE}; // helmet first
    float lifetime = 0.0f;
    uint16_t itemId = ITEM_NONE; // a drop's, flying block's or primed explosive's item
    int32_t itemCount = 0;
    ItemStack item;              // the whole dropped stack, kept in step with itemId and itemCount
    int32_t xpValue = 0;
    float pickupDelay = 0.0f;
    bool debris = false;
    float debrisLife = 0.0f;
    bool heldByPlayer = false;
    float thrownTime = 0.0f;
    bool thrownBlock = false;
    float debrisHitCd = 0.0f;
    std::vector<ItemStack> inventory;
    bool isMining = false;
    glm::ivec3 miningTarget{0};
    float miningProgress = 0.0f;
    float actionCd = 0.0f;
    float craftCd = 0.0f;
    float tacticTimer = 0.0f;
    float specialCd = 0.0f;
    // A pack plan's own countdown, apart from the neighbour brain's tactic:
    // a skeleton's spider-pit cooldown, a zombie's siege hold. Not saved.
    float packPlanTimer = 0.0f;
    float springBoost = 0.0f;
    bool hasWorkTarget = false;
    glm::ivec3 workTarget{0};
    float actionTimer = 0.0f;
    bool felling = false;
    uint32_t lootTargetNetId = 0;
    float lootScanCd = 0.0f;
    bool hasCraftStation = false;
    glm::ivec3 craftStation{0};
    uint8_t neighborTactic = 0;
    glm::vec3 tacticPos{0.0f};
    float mirroredMaxHealth = 0.0f;
    float mirroredAttackMultiplier = 1.0f;
    float mirroredMiningMultiplier = 1.0f;
    uint32_t mirroredDefensePoints = 0;
    float carSpeed = 0.0f;
    float carSteer = 0.0f;
    float carCondition = 100.0f;
    CarState carState;
    uint8_t carGear = 0;
    float tacticClock = 0.0f;
    float zuvovozDriveRetry = 0.0f;
    int8_t flankSign = 0;
    // Animation clocks offset per spawn cell, so neighbours do not move in step.
    float animPhase = 0.0f;
    float idlePhase = 0.0f;
    // A pit dig ordered by a pack leader, separate from the mining task above.
    bool pitDigging = false;
    glm::ivec3 pitCell{0};
    uint32_t zuvovozArmor = 0;   // the Zuvovoz's armour points, which its phases change

    // The mean colour of the running effects (expired ones left out; black
    // when none runs); without effects the tint when its alpha is set.
    glm::vec3 averageEffectColor() const;
};

// The kinds that keep family ids: the livestock with genetics, Villager and Buffalo.
bool hasMobFamily(EntityType type);

// The box bodies collide with: its size, but a chamber platform's comes from
// the size code in its variant.
glm::vec3 entityBodySize(const Entity& e);

} // namespace tevak2
