#pragma once

// What the input phase of play keeps between passes: the interaction ray's
// hit, the use flags, the handheld portal device's sneak tap and placement
// mode, the placement facings, the liquid gun's mode, the portal motion
// record the player's moves lend to the physics, the dash, the hazard clock of
// The Second and the two network checks. Owned by the Session; main thread only.

#include "game/sidemodes/CarRadio.h"
#include "game/sidemodes/Cars.h"
#include "game/progression/CurseSoak.h"
#include "entity/Dislocator.h"
#include "game/portalguns/JorvPortalShot.h"
#include "collision/PortalOpening.h"
#include "game/sidemodes/Shotgun.h"
#include "ui/AdventureJournalScreen.h"
#include "player/Raycast.h"
#include "ui/GameModeWheel.h"
#include "collision/PortalMotion.h"
#include "world/machines/JadeMachines.h"
#include "game/WeedPong.h"
#include "ui/AchievementsScreen.h"
#include "ui/CatCreatorScreen.h"
#include "ui/ControllerUi.h"
#include "ui/CraftingViewerScreen.h"
#include "ui/JorvTuningWheel.h"
#include "ui/QuickHotbarSearch.h"
#include "ui/StatsScreen.h"
#include "ui/VillagerTradeScreen.h"
#include "ui/WorldCupMatch.h"
#include "ui/school/Tevak4Game.h"
#include "world/ChunkPos.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class AudioManager;
class ParticleSystem;
struct ModeGuideState;
struct Player;

// A sneak press while the handheld portal device is held: a short one that
// nothing else interrupted flips the placement mode.
struct SneakTap {
    double pressTime = -1.0; // -1: no press running
    bool spoiled = false;
};

// The scripted portal check of a joined game.
struct PortalNetCheck {
    int32_t phase = 0;
    double startTime = -1.0;
    int32_t crossings = 0;
    double readyTime = -1.0;
    int32_t expectedDim = 0;
    glm::ivec3 base{0};
    int32_t fillsSent = 0;   // of the fills that build the ground and the wall
    double echoedAt = -1.0; // when the host was first seen to have taken every line sent
    bool modeAsked = false;  // the host was asked for Creative, which holds the body in the air
};

// The scripted water check of a joined game.
struct FluidNetCheck {
    int32_t phase = 0;
    double startTime = -1.0;
    glm::ivec3 base{0};
    double fillTime = 0.0;
    double settleTime = -1.0;
    double lastWaitLine = -1.0;
    int32_t fillsSent = 0;   // of the fills that build the basin
    double echoedAt = -1.0; // when the host was first seen to have taken every line sent
    bool modeAsked = false;  // the host was asked for Creative, which holds the body in the air
    bool placed = false;     // the player hovers over the basin
    uint32_t placedInput = 0; // the last input sent before it was put there
};

// What the steps remember between passes.
struct PlayPassState {
    int32_t pollutionPhase = 0;
    DimId pollutionDim = DimId::Overworld;
    ChunkPos pollutionChunk{0, 0};
    int32_t pollutionPoints = 0; // the player's chunk in the Jade world; the sky reads it
    float dayFactor = 1.0f;      // the sun heart's daytime strength
    bool tripWasOn = false;      // the trip's intensity was above 0 last pass
    bool inFractal = false;      // the render inputs: the current dimension is the Fractal
    bool actionMenuHad = false;  // the controller's action menu took this pass's input
};

// What the use actions keep between passes: cooldowns and counters.
struct UseState {
    double travelReadyAt = 0.0; // retro weed, dimensional gun, flush bucket, Jade gate, kith09 stick
    double lastDuskShot = -1e9;
    double lastSpearThrow = -1e9;
    double lastBowShot = -1e9;
    double lastPebble = -1e9;
    double lastDash = -1e9;
    int32_t dashes = 0;
    uint8_t chiselTip = 0; // index: 1, 2, 4 or 8 bits
    glm::ivec3 openedContainer{0}; // the block of the container screen opened last
    double lastJorvShot = -1e9;
    double lastPortalShot = -1e9;
    double chiselReadyAt = 0.0;
    double lastElementalUse = -1e9;
    double liquidVolleyAt = -1e9; // the liquid gun's last volley left its nozzle
    uint32_t fishingCatches = 0; // the Scatling catches, for their loot draw
};

// The dealership's security warning waiting for the player's answer.
struct HeistWarning {
    bool pending = false;
    uint8_t target = 0; // HeistTarget: 1 car, 2 shotgun, 3 building, 4 stock
    int32_t slot = -1;  // the dealership car slot, for a car
    glm::ivec3 block{0};
    double raisedAt = 0.0;
};

// The screens and mini-games over play that take the input before the world does.
struct ScreenInputState {
    bool bookcasePage = false;   // the page a crystal bookcase shows
    bool multiblockGuide = false; // the Jade multiblock guide overlay
    VillagerTradeScreen trade;
    StatsScreen stats;
    AchievementsScreen achievements;
    CraftingViewerScreen viewer;
    JorvTuningWheel jorvWheel;
    AdventureJournalScreen journal;
    CatCreatorScreen catCreator;
    glm::ivec3 catCreatorCell{0}; // the block whose slot the cat creator edits
    HeistWarning heist; // the dealership's warning waiting for an answer
    WorldCupMatch worldCup;
    WeedPongState pong;
    Tevak4Game school;
    glm::ivec3 schoolAltar{0}; // the altar whose challenge started the school game
    padui::ActionMenu actionMenu;
    QuickHotbarSearchState quick;
};

// The held liquid gun shows its spray while volleys keep coming (one every 0.05 s).
inline bool liquidGunSpraying(const UseState& use, double now)
{
    return now - use.liquidVolleyAt <= 0.1;
}

struct PlayState {
    // World input.
    RaycastHit hit;          // the interaction ray of this pass
    bool usePressed = false; // right button, as the game mode allows
    bool useHeld = false;
    SneakTap sneakTap;
    bool portalSnap = true; // the handheld portal device snaps to blocks
    double portalBannerUntil = 0.0;
    std::array<uint8_t, 2> facing{0, 1}; // placement facing of the two current blocks
    uint8_t gunMode = 0;
    bool gelView = false;       // the gel is shown beside a portal chamber
    bool liquidGunSeen = false; // the liquid gun was shown in the hand
    uint8_t lastShotColor = 0;   // the portal gun's last shot: a PortalColor
    double lastShotAt = -1.0e9;  // and its clock reading
    double gunBannerUntil = 0.0;
    double gunReadyAt = 0.0;
    double lastGiftUse = -1e9;
    bool chatOpenedThisPass = false;
    bool useEnded = false; // a use action ended this pass's input phase
    UseState use;          // the use actions' cooldowns and counters
    PlayPassState pass;    // the play-state steps before the input phase
    bool pvp = false; // attacks between players, switched by the host
    bool portalAnywhere = false; // openings may rest on any block (a command switches it)
    GameModeWheel modeWheel;
    ScreenInputState screens; // the screens and mini-games that take the input
    JadeStructurePreview jadeGuide; // the multiblock guide's structure, drawn while shown

    // Vehicles (the seat itself is the session's vehicleSeat).
    CarCamera carCamera = CarCamera::First;
    double lastSkidSound = -1e9;

    // Held weapons.
    std::array<bool, 9> portalGunSlots{}; // each hotbar slot held a portal gun at the last check
    DislocatorState dislocator;
    bool dislocatorInHand = false; // it was in hand last pass
    uint32_t weaponSeed = 0x2545F491u; // the pellet and glob seed of both guns
    std::vector<glm::vec3> weaponDirs;  // reused from shot to shot
    float lastYaw = 0.0f;
    float lastPitch = 0.0f;
    JorvPortalShot jorvShot;
    glm::vec3 lastJorvCentre{0.0f}; // the body's centre at the end of the last pass
    glm::vec3 jorvArrival{0.0f};    // a joined game's pocket arrival, for the host's transfer

    // Player motion.
    Physics::PortalMotion motion;
    std::array<PortalPair, 9> motionPairs; // a joined game's pairs as the host prepared them
    // The pair a crossing into this world came through, its exit second: a
    // joined game keeps it in the motion record while the body is still partly
    // through the exit, before the host has shown it the pair from this side.
    PortalPair crossedPair;
    float dashTimer = 0.0f;
    bool dashHit = false;
    double lastHazardDamage = -1e9;
    double lastStarfallTold = -1e9; // the chat's last word on the Second's starfall pulses
    double lastPocketCrossing = -1e9;

    // World dynamics.
    bool enginePlaying = false; // the engine loop sound runs for a driven vehicle
    float cameraShake = 0.0f;   // the largest shake of this frame's systems
    float inputShake = 0.0f;    // a shake the input phase asked for, taken by the world step
    double lastFoamSound = -1e9;

    PortalNetCheck portalCheck;
    FluidNetCheck fluidCheck;
};

// The school game, the pong game or the world-cup match runs.
bool miniGameRuns(const ScreenInputState& st);
// A screen that fills the view with its own text is open (stats, achievements,
// crafting viewer, journal, the mode guide, the bookcase page): the chat lines,
// hints and the frame-rate rows stay off it.
bool pageScreenOpen(const ScreenInputState& screens, const ModeGuideState& guide);
// The Jade pollution's phase for a chunk's points: 1 up to 1000, 2 up to 2000, 3 above.
int32_t pollutionPhase(int32_t points);
// The line of a fishing catch of grade 1 to 3 that brought count of the item,
// said where the catch lands (the host's answer, on a joined game).
std::string catchLine(int grade, ItemId item, int count);
// What a catch gives the angler wherever it lands: the health stat by its
// grade (held to 1 to 3, and returned) and the fishing achievement.
int catchGains(Player& angler, int grade);
// How a paid Scatling job shows, handed in alone or paid by the host: its
// sound and the sparks over the trader.
void scatlingJobCue(AudioManager& audio, ParticleSystem& particles, const glm::vec3& trader);

} // namespace tevak2
