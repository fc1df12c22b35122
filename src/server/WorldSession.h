#pragma once

// The world a host runs: the open world's level record and dimensions, the
// systems that act on them, the network host and the clock of the world step.
// A dedicated host owns one; the client's session holds one beside its window,
// renderers and screens. What the world has to tell the player goes out through
// `events`, never through a call up into the client. Main thread only.

#include "server/ActiveWorld.h"
#include "server/Args.h"
#include "server/BlockChanges.h"
#include "server/ChangedContainers.h"
#include "server/ContainerMachines.h"
#include "server/DimensionDynamics.h"
#include "server/DimensionTable.h"
#include "server/GuestChamberRuns.h"
#include "server/HostState.h"
#include "server/HostWorld.h"
#include "server/OreGadget.h"
#include "server/StoryWorld.h"
#include "server/SurvivalStep.h"
#include "server/TechScanner.h"
#include "server/PlayerTravel.h"
#include "server/TravelStatus.h"
#include "server/WorldEvents.h"
#include "server/WorldEdits.h"
#include "server/WorldFiles.h"
#include "dimension/Dimension.h"
#include "entity/Player.h"
#include "game/portalguns/PortalGun.h"
#include "game/sidemodes/BusDrive.h"
#include "game/sidemodes/Cars.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "net/Host.h"
#include "world/ChunkManager.h"
#include "world/WorldClock.h"
#include "world/dynamics/Flora.h"
#include "world/dynamics/FloraSystem.h"
#include "world/dynamics/Weather.h"
#include "world/gen/WorldGen.h"
#include "world/machines/VoroRadeveve.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tevak2 {

struct PortalPair;

struct WorldSession {
    Args args;
    bool interactiveRun = true; // false in capture runs, whose worlds nobody keeps

    // The open world.
    std::string worldFolder;
    LevelData level;
    bool worldLoaded = false;
    uint32_t seed = 1337;
    GenMode genMode = GenMode::Overworld;
    SuperflatConfig superflat;
    Inventory inventory;
    Player player; // the host's own player; a dedicated host's stands idle
    PlayerSurvivalClocks survival; // its breath, burning, air warnings and blood soak
    VoroRadeveve dungeons;
    Weather weather;
    FloraSystem flora;
    std::array<std::unique_ptr<Dimension>, kDimCount> dimensions;
    WorldStepState worldState; // what the open, create and save steps keep per world
    DimensionRuns dimensionRuns;
    ContainerMachineState containerMachines; // the power plants' and campfires' clocks
    DimensionDynamicsState dynamics;         // the storms', the Weed car's and the raid's clocks
    HostPlayers hostPlayers;                 // the host's memory of remote players
    StoryWorldState story;                   // the gate, the story town and the journey's world fields
    ActiveWorldState activeWorld;            // the per-frame update of the surroundings
    GuestChamberRuns guestChambers;          // a host's runs of the chambers its guests stand in
    TechScannerState techScanner;
    OreSurveyState oreSurvey;                // the ore gadget's survey; the HUD draws its readout
    // The overworld's vehicles: the players drive them, guests ask for them and
    // the world file keeps them.
    BusDriveState bus;
    std::vector<Car> cars;
    // The path of every block change; the controller's hooks and the game's
    // interactions go through it.
    WorldEdits edits;
    BlockHookRefs blockHooks{edits, player, inventory, level, seed, events};

    // The network host while this world is shared.
    std::unique_ptr<net::Host> host;
    HostState hostState; // the host step's tables across frames

    // The world step's clock: the reading every stage of a frame sees (the
    // window's timer unless a driver or the dedicated host gives another), the
    // frame's delta and the simulation step (the delta capped at 0.0333 s).
    std::function<double()> clock;
    double now = 0.0;
    double frameDelta = 0.0;
    float stepLength = 0.0f;
    WorldClock::Step clockStep;
    DimId activeDim = DimId::Overworld;
    DimId previousDim = DimId::Overworld;

    // Streaming: the extra anchors of a dimension (portal previews, scenes), set
    // by the stages that want it kept; a dimension in the map streams through
    // them. And the containers machines changed, for the host's broadcast.
    std::map<Dimension*, std::vector<ChunkManager::StreamAnchor>> extraAnchors;
    std::vector<ChangedContainer> changedContainers;
    double lastContainerBroadcast = -1e9;

    std::mt19937 dropRandom;
    float machineClock = 0.0f;       // seconds of machine ticks not yet run
    float dungeonClock = 0.0f;       // seconds towards the next dungeon upkeep
    Flora::TickOutput floraOut;      // reused every frame
    float floraEditBudget = 8.0f;    // flora edits the game may still apply; refilled each frame

    bool saveRequested = false;
    double autosaveClock = 0.0;

    // The host's status file, rewritten while hosting.
    std::string statusFilePath;
    std::function<void()> writeStatusFile;
    double lastStatusWrite = 0.0;

    // The client's part of each dimension the world wires: chunk renders and the
    // reactions that need the client; dungeonRun: a run's dimension, whose edits
    // go to its group. A dedicated host leaves it empty.
    std::function<void(Dimension&, DimId, bool dungeonRun, uint32_t group)> attachView;
    // A mob fell in the player's dimension to the player or the world (killer <= 0):
    // the client's banner, item-use effects and story. Empty on a dedicated host.
    std::function<void(EntityType, const glm::vec3&, int killer)> playerDimensionKill;
    // The player's linked portals (the client's portal guns) that fluids route
    // through; null: none.
    const std::array<PortalPair, 9>* portalPairs = nullptr;
    // The local player's portal guns: their openings and links, which streaming,
    // travel and the entities' crossings read.
    PortalGunState portalGun;

    // The local player's travels across frames, and the hooks the client installs
    // for what only it has; a dedicated host leaves them empty.
    TravelState travel;
    TravelHooks travelHooks;

    WorldEvents events; // drained by the client each frame
};

} // namespace tevak2
