#pragma once

// The right-button actions of play: what the item in hand does (eating and
// placing stay with the controller's hands) and what the block under the
// cross-hair does when used. Both act on the objects one UseContext names, so
// that they can be checked on a small world without a running session; the
// input phase fills one from play's records each pass and tries the actions in
// their one fixed order until one applies, which ends the pass.

#include "block/BlockId.h"
#include "session/state/PlayState.h"
#include "block/ItemRegistry.h"
#include "player/Raycast.h"
#include "util/AABB.h"
#include "world/DimId.h"
#include "world/dynamics/Flora.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace tevak2 {

class AudioManager;
struct CagedAnimalData;
class VoroRadeveve;
class World;
struct JorvPortalShot;
class FishingGame;
struct LiquidGunState;
class Chat;
class Dimension;
class EntityManager;
class Inventory;
class InventoryScreen;
class ParticleSystem;
class PlayerController;
struct LevelData;
struct Player;
struct PlayRefs;
struct WorldEdits;
namespace net {
struct GameplayRequest;
enum class GameplayActionKind : uint8_t;
enum class VehicleAction : uint8_t;
}

struct UseContext {
    UseContext(Dimension& d, Player& p, Inventory& inv, LevelData& l, const WorldEdits& e, Chat& c, UseState& st)
        : dim(d), player(p), inventory(inv), level(l), edits(e), chat(c), state(st)
    {
    }

    Dimension& dim;
    Player& player;
    Inventory& inventory;
    LevelData& level;
    const WorldEdits& edits;
    Chat& chat;
    UseState& state;

    RaycastHit hit;          // the interaction ray of this pass
    bool usePressed = false; // as the game mode allows
    bool useHeld = false;
    bool attackPressed = false; // the left button, for the guns and the chisel
    bool attackHeld = false;
    bool sneak = false;
    bool inVehicle = false;
    bool client = false;  // joined to a host: ask, never change the world
    // The creatures this game shows of the dimension: the host's while joined.
    const std::vector<Entity>* shown = nullptr;
    bool gamepad = false; // the pad was used last
    double now = 0.0;
    uint32_t worldSeed = 0;
    float* timeOfDay = nullptr; // the live day clock, 0..1
    float* dashTimer = nullptr; // the fox-tail dash of the player's motion

    // Any may be null / empty.
    AudioManager* audio = nullptr;
    ParticleSystem* particles = nullptr;
    InventoryScreen* screen = nullptr;
    PlayerController* controller = nullptr;
    LiquidGunState* gun = nullptr; // the gel blobs in flight
    uint8_t gunMode = 0;           // the liquid dispersal gun's mode
    double* gunReadyAt = nullptr;  // its next volley
    JorvPortalShot* jorvShot = nullptr;
    FishingGame* fishing = nullptr;
    std::string jorvWheelKey; // the name of the key that opens the tuning wheel
    std::function<void(bool captured)> capturePointer;
    // The instrument keyboard and the bookcase page over play.
    std::function<void()> openInstrument;
    std::function<void()> openBookcasePage;
    // Dimension travel of the local player; false when refused.
    std::function<bool(DimId target, const glm::vec3& arrival)> travel;
    // A joined game's line for the end of the trip it asked for, said when the
    // host lands it in the target world.
    std::function<void(DimId target, const std::string& line)> afterLanding;
    // The same through a dungeon gate, which a Jade-bound player may take.
    std::function<bool(DimId target, const glm::vec3& arrival)> travelByDungeonGate;
    // A joined game's requests to its host; absent offline. entityType and
    // target are the request's entity kind and its variant or entity id.
    std::function<bool(net::GameplayActionKind kind, uint16_t item, int32_t count, const glm::vec3& pos, float yaw,
                       uint8_t entityType, uint32_t target)>
        requestGameplay;
    // A joined game's liquid-gun parcel for the host: the full bucket, the muzzle and the look.
    std::function<bool(uint16_t bucket, const glm::vec3& from, const glm::vec3& look)> requestParcel;
    // A joined game's chisel stroke for the host: the cell, the group's sub-cell
    // corner, the group size and the block item added (ITEM_NONE carves).
    std::function<bool(const glm::ivec3& cell, const glm::ivec3& group, int size, uint16_t addItem)>
        requestChiselStroke;
    // Joined: why the host would refuse material added in that box, as it
    // refuses a block in a body (the player's own or another's); null when none.
    std::function<const char*(const AABB& box)> chiselFillInTheWay;
    // Asks the host to release a caged animal at the position; false while an
    // earlier release still waits for the host's answer.
    std::function<bool(const glm::vec3& pos, const CagedAnimalData& animal)> requestCageRelease;
    std::function<void(net::VehicleAction action, uint32_t vehicle, const glm::vec3& pos, float yaw)> requestVehicle;
    // A joined game's shot of a held weapon, which the host launches: the
    // projectile kind, where it starts, its velocity and power.
    std::function<void(uint8_t kind, const glm::vec3& from, const glm::vec3& vel, float power)> sendShot;
    // The bus put down and boarded at a spot; false when it cannot be.
    std::function<bool(const glm::vec3& at, float yaw)> placeBus;
    // The vehicles' steps at their places in the order: the car or bus the
    // player sits in driven; a car in reach entered; the dealership's targets;
    // the placed bus in reach boarded. Each true when it applied.
    std::function<bool()> drive;
    std::function<bool()> enterCar;
    std::function<bool()> dealershipTargets;
    std::function<bool()> boardBus;
    // The carving step of an elemental tool's plan.
    std::function<void(const glm::ivec3& cell, uint16_t item)> carve;
    std::function<void()> openCraftingViewer;
    // The cat creator at the cell, editing the block's slot.
    std::function<void(ItemStack& slot, const glm::ivec3& cell)> openCatCreator;
    // A screen over play that the block opens (NES file chooser, gate status, ...).
    std::function<void()> openGateStatus;
    // The mini-games a block starts: the World Cup match, and at the weed
    // altar the school game (0) or Pong (1, as the altar's challenge or freeplay).
    std::function<void()> startWorldCup;
    // The portal gun's shot of one colour (0 blue, 1 orange).
    std::function<void(int side)> firePortal;
    // The test chamber's button at a cell; true when the button step took it.
    std::function<bool(const glm::ivec3& cell)> pressChamberButton;
    // The six-shard gate's offering at a socket and the altar's start of its fight.
    std::function<void(int socket)> offerAtSocket;
    std::function<bool(bool forceUnlock)> startEncounter;
    World* jade = nullptr;               // the Jade world, where a maze run returns to
    VoroRadeveve* dungeons = nullptr;    // the maze runs
    // Opens or joins the run of a charged Jade gate as the player's run: its id, 0 refused.
    std::function<uint32_t(const glm::ivec3& gate)> openDungeonRun;
    std::function<void(int game, const glm::ivec3& altar, bool challenge)> startAltarGame;

    ItemStack& heldStack();
    ItemId held();
    DimId dimId() const;
};

// The held-item actions kept together by what they share; each group is one
// stretch of the common order and returns true when an action applied.
enum class ItemGroup {
    Latte,     // the liquid dispersal gun bottling latte water
    Soap,
    TestCube,
    ChiselTip,
    Farming,   // flint and steel fire, creative battery, spawn eggs, flush bucket, saturator, tiller
    RetroWeed,
    Tailless,
    Liquids,   // glass bottle, bucket on fluids, water and lava buckets
    Balls,     // physics and softbody balls
    Throwing,  // the dimensional gun, ranged weapons, fox tail
    Growing,   // stick on torch, seeds, bone meal, shovel paths
    Cage,      // the caged animal
};
bool heldItemAction(UseContext& c, ItemGroup group);
// Bone meal's changes on the world: each edit still expected and each growth
// stage is written, relit and recorded (a client only sends them); ripe
// saplings grow their trees from seed where the world is this game's.
void applyBoneMealOutput(UseContext& c, const Flora::TickOutput& out, uint32_t seed);

// The block actions in the same manner.
enum class BlockGroup {
    Pedestal,  // the crucible pedestal
    Forge,     // the forge inscription
    Blocks,    // school door, current blocks, bed, sewer blocks
    Gates,     // Jade dimensional gate
    Props,     // crystal bookcase, vibraphone, bucket block and yoga ball, kith09 stick
    Altars,    // the sleepy star altar
    Campfire,  // campfire food, spawn and biomass
    Machines,  // crafting table, containers, machines, gadget factory, multiblocks
};
bool blockUseAction(UseContext& c, BlockGroup group);

// Every action in the fixed order; true when one applied.
bool runUseActions(UseContext& c);

// Play's context of this pass (requires an active dimension); drove, when
// given, tells whether the action that applied was the driving step.
bool sessionUseActions(PlayRefs& s, bool* drove = nullptr);
// A press that did its work: the hands neither place from it nor repeat while
// it is held (the cooldown restarts once the button is released).
void spendUsePress(PlayRefs& s);

// Rules over plain values

// The school door panel of a door cell (state: bits 0-1 facing, bit 2 open) as
// a box; the panel is 0.125 thick on the side the facing gives.
void schoolDoorPanel(const glm::ivec3& cell, uint8_t state, glm::vec3& lo, glm::vec3& hi);
// The next facing of a placed current block (low three bits).
uint8_t nextCurrentFacing(uint8_t state);
// The cell a fluid or fire goes into: the face cell of the hit.
glm::ivec3 faceCell(const RaycastHit& hit);
// The chisel tip after one step, and its size in bits.
uint8_t nextChiselTip(uint8_t index);
int32_t chiselTipBits(uint8_t index);
// A joined game's chisel stroke as the host's request: the cell and the group
// corner travel as cell centres, so the host's flooring gives them back exactly;
// addItem ITEM_NONE carves.
net::GameplayRequest chiselStrokeRequest(uint8_t dim, const glm::ivec3& cell, const glm::ivec3& group, int size,
                                         uint16_t addItem);
// The Eye of the Second's line for a stronghold dx east and dz south.
std::string eyeVisionLine(int dx, int dz, int distance);
// Whether the Eye cracks after a vision, for a random draw.
bool eyeCracksAfterVision(uint32_t draw);
// Dimensions whose rules keep ordinary portals from opening.
bool sealsPortalTravel(DimId dim);
// Whether the cell can take a placed block: empty, or replaceable and not a liquid.
bool takesPlacement(BlockId block, bool allowLiquid);

} // namespace tevak2
