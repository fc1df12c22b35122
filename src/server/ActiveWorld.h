#pragma once

// The per-frame update of the local player's surroundings in the active
// dimension: the carried chamber prop, the armour's lubrication, the lift pads
// into the test-chamber wing, the announcer's queued line, the wing's clean-up
// once the player has left it and the chamber run inside it. What the player is
// to hear of it in the chat and see as particles goes out through the world's
// events. Main thread only; the session owns the state.

#include "block/BlockId.h"
#include "collision/PortalOpening.h"
#include "game/portalguns/PortalPlacement.h"
#include "server/ChamberQa.h"
#include "server/DimensionTable.h"
#include "util/AABB.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace tevak2 {

struct Entity;
struct Input;
class Inventory;
struct LiquidGunState;
class PlayerController;
struct LevelData;
struct Player;
struct WorldEvents;

// The test-chamber run of the local player.
struct ChamberRunState {
    int32_t chamber = -1; // -1: outside every chamber
    uint64_t linesPlayed = 0;
    uint32_t introPlayed = 0;
    uint32_t pressedButtons = 0;
    uint32_t openDoors = 0, latchedDoors = 0;
    std::array<double, 8> doorOpenUntil{};
    std::array<uint32_t, 8> timerTicks{};
    std::array<double, 8> platformClocks{};
    std::array<bool, 8> platformFlags{};
    std::array<uint32_t, 8> platformEntities{};
    std::array<bool, 24> cubeIssued{};
    std::array<bool, 24> buttonHeld{};
    double chamberClock = 0.0;
    uint32_t turretsIssued = 0;
    glm::vec3 lastPlayerPos{0.0f};
    double nextPipeDrip = 0.0;
    double busyUntil = 0.0;
    int32_t queuedLine = -1;
    double nextPropCheck = 0.0;
    int32_t fixedPairSlot = -1;
    crucible::LiftDeparture lift;
    int32_t clearedChamber = -1;
    double bannerUntil = 0.0;
    int32_t liftAsked = -1; // a joined game's lift the host has still to carry out
};

struct ActiveWorldState {
    int32_t shownChamber = -1;  // the chamber whose devices the last update ran; -1: none
    uint32_t carriedPropId = 0; // 0: none
    glm::vec3 carryAnchor{0.0f};
    std::map<uint32_t, glm::vec3> propTrails;
    ChamberRunState run;
    glm::vec3 lastSafeSpot{0.0f};
    bool containmentArmed = false;
    bool liftPadArmed = true;
    double returnAskedUntil = 0.0; // a joined game's ask to go back to the safe spot waits till then
    double liftCooldown = 0.0; // seconds; lowered by the frame loop before each call
    const char* lastIslandName = nullptr;
    double nextIslandCheck = 0.0, nextCageCheck = 0.0;
    double nextGelSplash = 0.0;
    uint32_t grillShimmer = 0; // grill visits; every other one sparkles
    std::vector<AABB> portalHoles; // behind the openings of the current dimension
    ChamberQaStaging qa;           // set by a staged start
};

// The wing's layout queries; the chamber module's unless a test lays its own.
struct ChamberLayout {
    int (*chamberAt)(const glm::vec3&) = crucible::chamberAt;
    int (*chamberAtX)(double) = crucible::chamberAtX;
    const crucible::Chamber& (*chamber)(int) = crucible::chamber;
    bool (*bodyContained)(const World&, const glm::vec3&, const glm::vec3&, bool) = crucible::bodyContained;
    PortalPlacement (*placePortal)(PortalOpening&, int, const glm::ivec3&, const glm::ivec3&, const glm::vec3&,
                                   const glm::vec3&, const PortalSurface&, const glm::vec3&,
                                   PortalPlacementMode) = tevak2::placePortal;
};

// A guest's body as the host last saw it.
struct GuestBody {
    glm::vec3 feet{0.0f};
    glm::vec3 size{0.6f, 1.8f, 0.6f};
    uint8_t id = 0;
    bool living = false; // plays a mode with damage and has health left: a turret's subject
};

// What one update reads and changes. The hooks are optional.
struct ActiveWorldRefs {
    ActiveWorldRefs(DimensionTable& t, Player& p, Inventory& i, LevelData& l, WorldEvents& e, ActiveWorldState& s)
        : dims(t), player(p), inventory(i), level(l), events(e), state(s)
    {
    }

    DimensionTable& dims;
    Player& player;
    Inventory& inventory;
    LevelData& level;
    WorldEvents& events; // the chat lines and particles for the player
    ActiveWorldState& state;
    bool client = false;           // a joined game
    std::array<PortalPair, 9>* pairs = nullptr;
    PlayerController* controller = nullptr;
    const Input* input = nullptr;
    ChamberLayout layout;
    LiquidGunState* gun = nullptr; // the gel blobs in flight
    std::function<double()> windowTimer; // a fresh reading of the frame clock
    // Moves the player; later stages see the dimension it arrived in.
    std::function<bool(DimId, const glm::vec3&)> travel;
    std::function<void()> releaseProp;                  // drops the carried prop where it may land
    std::function<bool(int line, bool once)> announce; // true when the line started
    std::function<void(int sound, float volume)> sound;
    std::function<void(int sound, const glm::vec3& at, float volume)> soundAt;
    std::function<bool(const glm::vec3&)> warmUp; // false: the chunks there are not ready yet
    std::function<bool()> save;                  // the running world
    std::function<glm::vec3()> home;             // the world spawn in the overworld
    // A joined game asks its host to place the body: at the next chamber's
    // start after chamber c's lift, or back at the spot when c is -1. True
    // when asked.
    std::function<bool(int c, const glm::vec3& at)> askPlacement;
    std::function<void()> updateHoles;           // after openings changed
    // Fires the local player's portal shot of a colour (0 blue, 1 orange) along
    // the camera; true when that opening of the selected pair is open afterwards.
    std::function<bool(int colour)> firePortal;
    std::function<void()> endQaWalk;             // stops a scripted chamber walk, if one runs
    // Holds or lets go of a movement key of a staged check: 0 forward, 1 back,
    // 2 right, 3 jump.
    std::function<void(int move, bool down)> qaKey;
    std::function<uint32_t()> instance;          // of the current dimension
    // The block-edit replicator: a coat written by a gel splat.
    std::function<void(DimId, const glm::ivec3& cell, BlockId block, uint8_t state)> recordEdit;
    // A hosting game's guests standing in the current dimension: the islands'
    // boss waits at its cage for them as for the player.
    std::vector<glm::vec3> guestsHere;
    // Of those, the ones that play (no spectator): in a test chamber they press
    // its buttons and hold its closing doors as the player does.
    std::vector<GuestBody> guestBodies;
    // A chamber turret's hit on one of those guests, by its id.
    std::function<void(uint8_t id, float damage, const glm::vec3& from)> hurtGuest;
    // A joined game's view of the host's mobs here: its chambers' cubes.
    const std::vector<Entity>* hostMobs = nullptr;
};

// Journal signal bits this update sets.
inline constexpr uint32_t kSignalGelSplat = 1u << 23;
inline constexpr uint32_t kSignalArmourLube = 1u << 24;
inline constexpr uint32_t kSignalAllTestsCleared = 1u << 26;

// The dimension the update runs in: the current one, else the active id.
DimId activeWorldDim(const ActiveWorldRefs& r);
// The update runs in the test-chamber wing.
bool inChamberWing(const ActiveWorldRefs& r);

// The face centre of a splat lies on an open opening of this dimension and
// instance, so no coat is written there.
struct GelSplat;
bool splatOnOpenPortal(const GelSplat& splat, const std::array<PortalPair, 9>& pairs, DimId dim, uint32_t instance);

// The islands' boss stands at its cage while its lock says it is there and a
// player, the host's own or a guest, is within reach of the cage: caged while
// the lock is shut, free and angry once it is open. True when one was made.
bool keepIslandBossAtCage(Dimension& latte, const std::vector<glm::vec3>& players);

// The stages of one frame in their order; now is the frame clock, dt the step.
void updateActiveWorld(ActiveWorldRefs& r, double now, float dt, double& liftCooldown);

} // namespace tevak2
