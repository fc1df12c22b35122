#pragma once

// Turns input into the local player's motion and world interaction once per
// frame. It owns no world data: main points it at the current dimension's
// world and fluids, the player's inventory, the settings and the world's game
// rules, and installs its hooks, through which alone it asks the game to act.
// A hook that was never installed is skipped; one that should answer counts
// as "nothing found" or "not handled". Main thread only.

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "player/PlayerRagdoll.h"
#include "player/Raycast.h"
#include "player/SlideWheels.h"
#include "player/SolMoveset.h"
#include "player/SwordCharge.h"
#include "player/TerraMoveset.h"
#include "player/UltraMoveset.h"
#include "world/ChunkPos.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

class Fluid;
class Inventory;
class World;
enum class Bind : int32_t;
enum class DimId : uint8_t;
enum class GameMode : int32_t;
struct GameRules;
struct Input;
struct Player;
struct Settings;

// Whether a tool of toolTier may mine a block that needs minTier.
bool toolTierCanMine(uint8_t toolTier, uint8_t minTier);
// The velocity after a bounce off a repulsion-coated wall with surface normal n.
glm::vec3 repulsionWallBounce(const glm::vec3& vel, const glm::vec3& n);

class PlayerController {
public:
    // The creature a Sol grab would take.
    struct SolGrabTarget {
        int32_t entity = -1;
        float holdSeconds = 0.0f;
        bool bird = false;
    };

    explicit PlayerController(Player& player);
    PlayerController(const PlayerController&) = delete;
    PlayerController& operator=(const PlayerController&) = delete;

    uint8_t zodazedPlacementDirection = 0;
    uint8_t compactPlacementDirection = 1;

    // The hooks, in their fixed order.
    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onBlockBroken;
    std::function<void(float speed)> onImpact;
    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onBlockPlaced;
    std::function<void(ChunkPos chunk)> onRemeshChunk;
    std::function<void(const glm::ivec3& cell, int32_t kind)> onPortalFrameUse;
    std::function<int32_t(const glm::vec3& eye, const glm::vec3& dir, float reach)> pickEntity;
    std::function<bool(int32_t entity)> useItem;
    std::function<bool(const glm::ivec3& cell, BlockId block)> useBlock;
    std::function<void(int32_t entity)> onCreativePick;
    std::function<bool(BlockId block)> openTierViewer;
    std::function<void(int32_t entity, float damage, const glm::vec3& knockback, bool critical, bool sweep)>
        attackEntity;
    std::function<void(uint16_t item)> onAte;
    std::function<void()> onPuff;
    std::function<void()> onSwordRushEnd;
    std::function<void(SolAction, const glm::vec3& pos, float, float, float)> solHit;
    std::function<void(SolAction)> solSound;
    std::function<void(float speed)> onSpeedBanner;
    std::function<void(UltraAction, const glm::vec3& pos, float, float, float)> ultraHit;
    std::function<void(UltraAction)> ultraSound;
    std::function<void(UltraRank oldRank, UltraRank newRank)> onUltraRankChange;
    std::function<void(const UltraFireEvent&, const glm::vec3& eye, const glm::vec3& dir)> ultraFire;
    std::function<int32_t(const glm::vec3& eye, const glm::vec3& look, float range)> parryProjectiles;
    std::function<bool(int32_t entity, const glm::vec3& dir)> deflectEntity;
    std::function<SolGrabTarget(const glm::vec3& origin, const glm::vec3& dir, float reach)> solGrabTarget;
    std::function<uint32_t(int32_t entity)> solGrab;
    std::function<bool(uint32_t netId, const glm::vec3& hands, float facingYaw)> solCarry;
    std::function<void(uint32_t netId, const glm::vec3& vel, bool thrown)> solRelease;
    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onBlockSmashed;
    std::function<void(const glm::vec3& from, const glm::vec3& vel, BlockId block)> onBlockThrown;

    Player& player;
    World* world = nullptr; // update does nothing while null
    const Settings* settings = nullptr; // null: the default key of each bind
    const GameRules* rules = nullptr;   // the world's rules; null until the game sets them
    PlayerRagdoll ragdoll;
    uint8_t ragdollMode = 0; // 0 ragdoll key off, 1 on, 2 on with soft bodies
    RaycastHit target;       // the block under the cross-hair this frame
    glm::ivec3 breakCell{1 << 30, 0, 0};
    float breakProgress = 0.0f;
    float jumpTapTimer = 1.0f;
    float attackTimer = 0.0f;
    float coyoteTimer = 0.0f;
    Slide::State slide;
    bool wasOnGround = true;
    float lastFeetY = 0.0f;
    float eatTimer = 0.0f;
    SwordCharge sword;
    bool useConsumed = false; // the current right-button press already did something
    bool rushHitWall = false;
    float creativeBreakCooldown = 0.0f;
    Fluid* fluid = nullptr;
    Inventory* inventory = nullptr;
    double now = 0.0;
    bool noclip = false;
    DimId dimension{};
    bool repeatPlace = true;
    float placeCooldown = 0.0f;
    bool rolling = false; // wheels rolling on asphalt
    int32_t aoeSize = 1;
    double aoeShownUntil = -100.0;
    int32_t spawnElement = 0;
    double spawnElementShownUntil = -100.0;
    float iceTimer = 0.0f;
    uint8_t gelContact = 0;
    bool portalMomentum = false;
    SolMoveset sol;
    UltraMoveset ultra;
    UltraArsenal arsenal;
    bool ultraEntered = false;
    TerraMoveset terra;
    bool terraEntered = false;

    // One frame of the player.
    void update(Input& input, double dt, bool lookEnabled, double now, float lookSensitivity);
    // (strafe, forward), at most length 1.
    glm::vec2 movementInput(const Input& input) const;
    // The hands and the sword charge.
    void doInteract(Input& input, float dt);
    bool adjustElementalAoe(int32_t step, double now);
    bool adjustDungeonSpawnElement(int32_t step, double now);
    int32_t dungeonSpawnElement() const { return spawnElement; }
    bool showDungeonSpawnElement(double t) const { return t < spawnElementShownUntil; }
    bool hasAsphaltJumpMomentum() const { return rolling; }
    bool hasPortalMomentum() const { return portalMomentum; }
    const SwordCharge& swordCharge() const { return sword; }

    // Walking, swimming and flying of every mode without a moveset of its own.
    void doMovement(Input& input, double dt);
    static float gravityAcceleration(DimId dim);
    // Caps fast motion toward terrain that is not loaded yet.
    glm::vec2 governStreamingSpeed(glm::vec2 horizontal) const;
    static bool asphaltSupports(const World& world, float x, float y, float z);
    void resetAfterSecondVoidWrap(float y);
    void launchTailless(float upSpeed);
    void launchPortalMomentum(const glm::vec3& vel);
    bool repulsionFloorLaunch(const glm::vec3& vel);
    static float slimeBootsFallDistance(float fall);
    static float slimeBootsBounceVelocity(float fall);
    // Walking on adhesion coats; true when it moved the body this frame.
    bool doGelWalk(Input& input, float dt);

    static bool canBreakInMode(GameMode mode, BlockId block, ItemId held, DimId dim = static_cast<DimId>(0),
                               bool alternate = false);
    static bool canHarvestDrop(BlockId block, ItemId held);
    static float miningSpeedFor(BlockId block, ItemId held);
    static float weaponDamageScale(ItemId held, DimId dim);
    float instantBreakInterval() const;
    static float creativeBreakInterval(float speed);
    float chiselCarveInterval() const;
    // The single block edit every player change goes through: stores the
    // block, remeshes, relights and wakes fluids. False when refused.
    bool editBlock(const glm::ivec3& cell, BlockId block, uint8_t state);
    static bool canEditLoadedCell(const World& world, const glm::ivec3& cell);
    // Removes the block (both halves of a bed) and reports it once.
    bool destroyBlockAndNotify(const glm::ivec3& cell);

    // The hands: aim, and breaking while the attack button is held.
    void doInteractHands(Input& input, float dt);
    void updateSwordCharge(Input& input, float dt);

private:
    friend class ControllerInputTestAccess;

    struct WalkFrame; // the per-frame values of one walking step

    bool bindDown(const Input& input, Bind bind) const;
    bool bindPressed(const Input& input, Bind bind) const;
    ItemId heldItem() const;
    ItemId offhandItem() const;
    ItemId armorItem(int i) const;
    bool columnReady(int blockX, int blockZ) const;
    void applyLook(const Input& input, float dt, float sensitivity);
    void clearIdleMovesets();
    void stepMovesetMode(Input& input, double dt);

    void freeFlight(const Input& input, float dt);
    void rideStep(const Input& input, float dt);
    void walkStep(Input& input, float dt);
    void walkSurroundings(const Input& input, WalkFrame& f, float dt);
    void walkSpeed(WalkFrame& f);
    void walkSlide(const Input& input, WalkFrame& f, float dt);
    bool walkCurrent(WalkFrame& f, float dt);
    bool walkFlight(WalkFrame& f, float dt);
    void walkHorizontal(WalkFrame& f, float dt);
    void walkEdges(WalkFrame& f, float dt);
    void walkVertical(WalkFrame& f, float dt);
    void walkMove(WalkFrame& f, float dt);
    void walkLanding(WalkFrame& f);

    void breakStep(const Input& input, float dt, bool entityTargeted);
    void breakAction(const Input& input);
    // The target and, for steel and elemental tools, the cells around it in
    // the plane of the hit face that share its tool class.
    std::vector<glm::ivec3> breakArea(ItemId held, BlockId block) const;
    bool fellTree(const Input& input);
};

} // namespace tevak2
