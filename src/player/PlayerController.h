#pragma once

// Turns input into the local player's motion and world interaction once per
// frame. It owns no world data: main points it at the current dimension's
// world and fluids, the player's inventory, the settings and the world's game
// rules, and installs its hooks, through which alone it asks the game to act.
// A hook that was never installed is skipped; one that should answer counts
// as "nothing found" or "not handled". Main thread only.

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "util/AABB.h"
#include "player/PlayerRagdoll.h"
#include "player/Raycast.h"
#include "player/SlideWheels.h"
#include "player/SolMoveset.h"
#include "player/SwordCharge.h"
#include "player/TerraMoveset.h"
#include "player/UltraArsenal.h"
#include "player/UltraMoveset.h"
#include "world/ChunkPos.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

namespace Physics {
struct MoveContext;
struct PortalMotion;
}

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
// The least upward speed, blocks/s, a repulsion floor throws the player up with.
inline constexpr float kRepulsionMinBounce = 14.0f;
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
    std::function<void(const char* line)> onPlaceRefused; // why a fresh press placed nothing
    // Why the block held under the button will not break, or yields nothing to the held tool.
    std::function<void(const std::string& line)> onMiningRefused;
    // Joined: whether another player or a creature stands where the block's
    // boxes would go, which the host refuses. Unset: nobody else counts.
    std::function<bool(const glm::ivec3& cell, BlockId block, uint8_t state)> othersInTheWay;
    // A joined game's word on whether the column's ground has come from the
    // host; none means a generated column is ground enough.
    std::function<bool(int32_t blockX, int32_t blockZ)> groundArrived;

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
    // Seconds since the last melee swing; before the first one the hand is
    // fully charged, so a world opens with no charge meter under the cross-hair.
    float attackTimer = 1.0e4f;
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
    const char* placeRefusal = nullptr; // this frame's placement failed for a reason the player is told
    // The last mining refusal told, and the seconds since: the same one waits 30 s.
    // What it was told for lets a held button skip building the line each frame.
    std::string miningToldLine;
    float miningToldAge = 1.0e9f;
    GameMode miningToldMode{};
    BlockId miningToldBlock{};
    ItemId miningToldHeld = ITEM_NONE;
    DimId miningToldDim{};
    bool rolling = false; // wheels rolling on asphalt
    int32_t aoeSize = 1;
    double aoeShownUntil = -100.0;
    int32_t spawnElement = 0;
    double spawnElementShownUntil = -100.0;
    float iceTimer = 0.0f;
    uint8_t gelContact = 0;
    bool portalMomentum = false;
    // While set, the body's own moves go through linked portal openings (main
    // lends the record for the update and takes it back after).
    Physics::PortalMotion* portalMotion = nullptr;
    // The wall cells behind the current dimension's open openings, passable for
    // the body's moves (main lends them with the world they belong to).
    const std::vector<AABB>* portalHoles = nullptr;
    SolMoveset sol;
    UltraMoveset ultra;
    UltraArsenal arsenal;
    bool ultraEntered = false;
    bool worldUse = false; // Alt held: the right button uses the world, not the alternate fire
    float solCameraIdle = 0.0f;
    glm::ivec3 punchCell{1 << 30, 0, 0}; // the block punches are wearing down
    float punchProgress = 0.0f;
    uint32_t carriedMob = 0; // net id; at most one of carriedMob and carriedBlock is set
    BlockId carriedBlock = BlockId::Air;
    uint8_t carriedBlockState = 0;
    float carryTime = 0.0f;
    float carryHoldLimit = 0.0f; // seconds the creature tolerates; 0 = no limit
    bool carryingBird = false;
    int32_t grabHighlight = -1; // the entity a grab would take this frame
    bool grabLatch = false;     // the right button must be released before the next grab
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
    // The player was put where it stands (a trip, a teleport, the host's word):
    // its next fall is measured from here, by the walk and by every moveset.
    void fallStartsHere();
    bool repulsionFloorLaunch(const glm::vec3& vel);
    static float slimeBootsFallDistance(float fall);
    static float slimeBootsBounceVelocity(float fall);
    // Walking on adhesion coats; true when it moved the body this frame.
    bool doGelWalk(Input& input, float dt);

    static bool canBreakInMode(GameMode mode, BlockId block, ItemId held, DimId dim = static_cast<DimId>(0),
                               bool alternate = false);
    // Whether a player of this mode places blocks in that dimension.
    static bool buildsInMode(GameMode mode, DimId dim);
    static bool canHarvestDrop(BlockId block, ItemId held);
    // What the player is told on mining the block with the held item: that it
    // will not break, or drops nothing (and breaks slowly) without a better
    // tool; empty when the tool does the job or the mode breaks nothing at all.
    static std::string miningRefusal(GameMode mode, BlockId block, ItemId held, DimId dim);
    // A cell of a grown tree, which a fell takes with the log that was broken.
    static bool fellableCell(const World& world, const glm::ivec3& cell);
    // The cells a fell from that cell takes, in the order it breaks them.
    static std::vector<glm::ivec3> fellingCells(const World& world, const glm::ivec3& start);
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

    // The hands: aim, shield, eating, entity use, attack, breaking and placing.
    void doInteractHands(Input& input, float dt);
    void updateSwordCharge(Input& input, float dt);

    // Magic mushroom, PCP and fly agaric always; other food when in Creative
    // or when hunger or health is below its maximum.
    static bool canEatItem(const Player& p, ItemId item);
    // Eating uses up the item everywhere but in Creative.
    static bool consumesFoodItem(GameMode mode);
    // The placeable block of the selected hotbar slot; 0 without one,
    // cobblestone without an inventory.
    BlockId held() const;
    // The placeable block of any slot; 0 without one or without an inventory.
    BlockId blockInSlot(int32_t slot) const;
    // The slot a right click places from: the selected one, else the
    // offhand (Inventory::OFFHAND) unless the selected item has a use of its
    // own (food edible now, portal lighters, the dislocator); -1 for none.
    int32_t useSlotForPlacement() const;
    // The slot a right click eats from; -1 for none.
    int32_t useSlotForEating() const;
    // Marks the press used and, outside Creative, takes one item from the slot.
    void spendUse(int32_t slot);
    static bool shouldRepeatPlace(bool repeatEnabled, bool held, bool pressed, float cooldown);
    static float placeRepeatInterval(const Player& p, bool pressed);
    // Torches are placed lit.
    static BlockId placementBlockFor(BlockId block);
    // Whether a placement of the block by a pick can give it that state: a
    // facing, a slab's half, a stair's corner, a bed's or a door's half.
    static bool placementStateHolds(BlockId block, uint8_t state);
    // Whether a collision box of the block in that cell overlaps the player.
    bool wouldHitPlayer(const glm::ivec3& cell, BlockId block, uint8_t state) const;
    // 0..1: how far the held item's attack has recharged.
    float attackCharge() const;
    // 0..1 of the eating animation; 0 while not eating.
    float eatProgress() const;

    // Knocks the player over into the ragdoll; false, and nothing changed,
    // while ragdolls are off, one is running, the player rides or is dead.
    bool triggerRagdoll(const glm::vec3& impulse, bool fromImpact);

    // One frame of the Terra mode.
    void doTerraMovement(Input& input, float dt);
    // One frame of the Sol modes: the orbit camera, the moveset, its landing,
    // and the attacks, grabs and right-button use aimed along the body's facing.
    void doSolMovement(Input& input, float dt);
    void doSolRide(Input& input, float dt);
    void doSolInteract(Input& input, float dt, const SolStepOut& out);
    // The grab, carry and throw machine; true when it took the right button.
    bool doSolCarry(Input& input, float dt, const glm::vec3& origin, const glm::vec3& dir);
    // Wears a block down by punches; true when it broke.
    bool solPunchBlock(const glm::ivec3& cell, float power);
    bool carrying() const;

    // One frame of the Ultra mode: weapons, moveset, parries, whiplash and
    // punches, all aimed with the camera; Alt gives the right button back to
    // using the world.
    void doUltraMovement(Input& input, float dt);
    void doUltraRide(Input& input, float dt);
    void doUltraArsenal(Input& input, float dt);
    void doUltraInteract(Input& input, float dt, const UltraStepOut& out);

private:
    friend class ControllerInputTestAccess;

    struct WalkFrame; // the per-frame values of one walking step

    bool bindDown(const Input& input, Bind bind) const;
    bool bindPressed(const Input& input, Bind bind) const;
    ItemId heldItem() const;
    ItemId offhandItem() const;
    ItemId armorItem(int i) const;
    bool columnReady(int blockX, int blockZ) const;
    // The world of the body's own moves, with the lent portal record.
    Physics::MoveContext moveContext() const;
    void applyLook(const Input& input, float dt, float sensitivity);
    void clearIdleMovesets();
    void stepMovesetMode(Input& input, double dt);

    void freeFlight(const Input& input, float dt);
    // Steers the mount; the unit-or-shorter wish direction.
    glm::vec3 rideStep(const Input& input, float dt);
    void enterSol();
    void solAttack(const SolStepOut& out, const glm::vec3& origin, const glm::vec3& dir);
    void ultraAttack(const UltraStepOut& out, const glm::vec3& eye, const glm::vec3& dir);
    void hitCreature(int32_t entity, float damage, const glm::vec3& knockback, bool critical);
    bool solPickUp(const glm::vec3& origin, const glm::vec3& dir, float reach);
    void dropCarried(bool latch);
    glm::ivec3 cellUnderFeet() const;
    float landingHealthFloor() const;
    void applyLanding(bool landed, bool safe, float fallDistance);
    // Eating, entity use, block use and placing along a ray of the mode's own.
    void useWithRay(const Input& input, float dt, const glm::vec3& origin, const glm::vec3& dir);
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
    void tellMiningRefusal(BlockId block, ItemId held);
    bool buildingAllowed() const;
    bool eatStep(const Input& input, float dt);
    int32_t entityStep(const Input& input, const glm::vec3& eye, const glm::vec3& dir, bool& consumed);
    void attackStep(int32_t entity);
    void placeStep(const Input& input, float dt, bool consumed);
    bool placeOnTarget(int32_t slot, BlockId block);
    uint8_t placementState(BlockId block, const glm::ivec3& cell) const;
    uint8_t stairCorner(const glm::ivec3& cell, uint8_t state) const;
    bool placeBed(int32_t slot, const glm::ivec3& foot);
    bool placeDoor(int32_t slot, BlockId block, const glm::ivec3& lower, uint8_t state);
    bool cellTakesPlacement(const glm::ivec3& cell) const;
    // Both false, with placeRefusal saying why: the player is told on a fresh press.
    bool refusePlacement(const char* why);
    bool editableForPlacement(const glm::ivec3& cell);
    bool solidBelow(const glm::ivec3& cell) const;
    void breakAction(const Input& input);
    // The target and, for steel and elemental tools, the cells around it in
    // the plane of the hit face that share its tool class.
    std::vector<glm::ivec3> breakArea(ItemId held, BlockId block) const;
    bool fellTree(const Input& input);
};

} // namespace tevak2
